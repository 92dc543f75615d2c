# Warnings for our own code only; third-party headers come in as SYSTEM includes.
add_library(spades_warnings INTERFACE)
target_compile_options(spades_warnings INTERFACE
  -Wall     # the usual suspects
  -Wextra   # unused parameters, sign comparisons, missing initialisers
  -Werror   # a warning is a build failure, so none accumulate
)
