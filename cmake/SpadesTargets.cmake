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
# calling folder, registered with CTest test by test.
function(spades_add_unit_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  spades_sources(test_sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name} ${test_sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} spades_test_support GTest::gtest GTest::gmock GTest::gtest_main
                                        spades_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# spades_add_benchmark(<name> LIBS <lib>...): one Google Benchmark executable from the calling folder.
function(spades_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  spades_sources(bench_sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT bench_sources)
    return()
  endif()
  add_executable(${name} ${bench_sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main spades_warnings)
endfunction()
