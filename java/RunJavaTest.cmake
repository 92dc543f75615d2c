# Runs one harness class in a JVM with -Xcheck:jni and judges the run. Fails when the JVM exits non-zero, when
# any output line holds "WARNING" (the JNI checker's way of reporting leaks and misuse), or when EXPECT_STDERR
# is given and standard error lacks that text. With EXPECT_WARNING the run must instead show a warning line
# holding that text.
# cmake -DJAVA=... -DCLASS_PATH=a:b -DLIBRARY_DIR=... -DMAIN=pkg.Class [-DARGUMENT=...] [-DEXPECT_STDERR=...]
#       [-DEXPECT_WARNING=...] [-DPRELOAD=libasan.so] -P RunJavaTest.cmake
foreach(required JAVA CLASS_PATH LIBRARY_DIR MAIN)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunJavaTest: ${required} is not set")
  endif()
endforeach()

# A sanitizer-built library only loads into a launcher that started with the sanitizer runtime.
set(launcher "")
if(PRELOAD)
  # The VM catches its own SIGSEGVs (null checks, safepoints) and allocates for good: the sanitizer must
  # leave both alone.
  set(launcher ${CMAKE_COMMAND} -E env "LD_PRELOAD=${PRELOAD}"
               "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
endif()

execute_process(
  COMMAND ${launcher} "${JAVA}" -Xcheck:jni "-Djava.library.path=${LIBRARY_DIR}" -cp "${CLASS_PATH}" "${MAIN}" ${ARGUMENT}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE result)
message("--- standard output\n${out}--- standard error\n${err}---")

set(problems "")
if(NOT result EQUAL 0)
  string(APPEND problems "the JVM exited with ${result}\n")
endif()
string(REGEX MATCHALL "[^\n]*WARNING[^\n]*" warnings "${out}\n${err}")
if(DEFINED EXPECT_WARNING)
  string(FIND "${warnings}" "${EXPECT_WARNING}" at)
  if(at EQUAL -1)
    string(APPEND problems "the JNI checker printed no warning with: ${EXPECT_WARNING}\n")
  endif()
elseif(warnings)
  string(REPLACE ";" "\n" warnings "${warnings}")
  string(APPEND problems "the JNI checker warned:\n${warnings}\n")
endif()
if(DEFINED EXPECT_STDERR)
  string(FIND "${err}" "${EXPECT_STDERR}" at)
  if(at EQUAL -1)
    string(APPEND problems "standard error lacks: ${EXPECT_STDERR}\n")
  endif()
endif()
if(problems)
  message(FATAL_ERROR "FAILED ${MAIN}\n${problems}")
endif()
message("PASSED ${MAIN}")
