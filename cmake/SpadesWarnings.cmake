# Warnings for our own code only; third-party headers come in as SYSTEM includes.
add_library(spades_warnings INTERFACE)
target_compile_options(spades_warnings INTERFACE
  -Wall     # the usual suspects
  -Wextra   # unused parameters, sign comparisons, missing initialisers
  -Werror   # a warning is a build failure, so none accumulate
)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports a false -Wrestrict inside libstdc++ for `"text" + std::string` at -O2 and above
  # (fixed in GCC 13); the pattern is everywhere, so the check is off for that compiler only.
  target_compile_options(spades_warnings INTERFACE -Wno-restrict)
endif()
