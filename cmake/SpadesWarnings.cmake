# Warnings for our own code only; third-party headers come in as SYSTEM includes.
add_library(spades_warnings INTERFACE)
target_compile_options(spades_warnings INTERFACE
  -Wall                 # the usual suspects
  -Wextra               # unused parameters, sign comparisons, missing initialisers
  -Wshadow              # a name hiding another in an enclosing scope, usually a mix-up waiting to happen
  -Wnon-virtual-dtor    # a class with virtual functions deleted through a base pointer must not leak
  -Woverloaded-virtual  # an overload in a derived class hiding the base's virtual of the same name
  -Werror               # a warning is a build failure, so none accumulate
)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports a false -Wrestrict inside libstdc++ for `"text" + std::string` at -O2 and above
  # (fixed in GCC 13); the pattern is everywhere, so the check is off for that compiler only.
  target_compile_options(spades_warnings INTERFACE -Wno-restrict)
endif()
