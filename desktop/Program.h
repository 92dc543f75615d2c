#pragma once
// One run of the program: set up the data and assets folders, launch the application on a host, run frames
// until the run stops (frame limit, the robot's plan, a signal, the engine ending), then write what was asked
// and close the application as it closes for a person.
#include <string>

#include "desktop/Options.h"

namespace desktop {

inline constexpr int kExitFailure = 1;

// The exit code: 0, kExitFailure (the robot failed, a file could not be written, a folder is missing), or
// kExitUsage (the options ask for something the program cannot do yet).
int runProgram(const Options& options, const std::string& executableDir);

}  // namespace desktop
