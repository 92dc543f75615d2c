# Helpers that keep the per-folder CMake files short.

# spades_sources(<var> <dir>...): every .cpp directly in the given folders, re-globbed on each build
# so a new file needs no CMake edit.
function(spades_sources var)
  set(found "")
  foreach(dir IN LISTS ARGN)
    file(GLOB files CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND found ${files})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# spades_add_unit_tests(<name> LIBS <lib>...): one GoogleTest executable from every .cpp in the
# calling folder, registered with CTest test by test. LIBS names the library under test and the
# test-support library of its layer.
function(spades_add_unit_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  spades_sources(test_sources ${CMAKE_CURRENT_SOURCE_DIR})
  add_executable(${name} ${test_sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main spades_warnings)
  # Every test source parses GoogleTest's headers; parsing them once per executable saves a fifth of the build.
  # GCC 12 loses the system-header status of a precompiled header's inlined string code and then reports
  # its known false array-bounds and stringop-overflow warnings there, so the tests go without those two.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# spades_forbid_links(<target> <library>...): the configure step fails when <target> reaches one of the
# libraries anywhere in its link graph, so a layer's tests cannot pick up a layer above by accident.
# Checked once every folder has added its links.
function(spades_forbid_links target)
  # A deferred call reads its arguments when it runs, so they are spelled out now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL spades_check_forbidden_links ${target} ${ARGN})")
endfunction()

function(spades_check_forbidden_links target)
  set(forbidden ${ARGN})
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current IN_LIST forbidden)
      message(FATAL_ERROR "${target} links ${current}; its tests must not reach that layer")
    endif()
    set(links "")
    get_target_property(type ${current} TYPE)
    get_target_property(imported ${current} IMPORTED)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT imported)
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(usage ${current} INTERFACE_LINK_LIBRARIES)
    if(usage)
      list(APPEND links ${usage})
    endif()
    foreach(link IN LISTS links)
      # A static library's private links arrive as $<LINK_ONLY:name>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET "${link}")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
endfunction()

# spades_add_benchmark(<name> LIBS <lib>...): one Google Benchmark executable from the calling folder.
function(spades_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  spades_sources(bench_sources ${CMAKE_CURRENT_SOURCE_DIR})
  add_executable(${name} ${bench_sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main spades_warnings)
endfunction()
