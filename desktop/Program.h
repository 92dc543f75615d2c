#pragma once
// One run of the program: set up the data and assets folders, launch the application on a host, run frames
// until the run stops (frame limit, the robot's plan, a signal, the engine ending), then write what was asked
// and close the application as it closes for a person.
#include <memory>
#include <string>

#include "desktop/Options.h"

class GameApp;

namespace desktop {

inline constexpr int kExitFailure = 1;

// The exit code: 0, kExitFailure (the robot failed, a file could not be written, a folder is missing), or
// kExitUsage (the options ask for something the program cannot do yet).
int runProgram(const Options& options, const std::string& executableDir);

// Steps of a run
// The loading steps all at once, without the splash's frames, so that the first frame can show the table.
void runLoadingSteps(GameApp& app);
// As when the program is closed: the scenes go (a live table saves its game on the way), the application object
// writes the pending scores save, and the profile save it requests is written, as the next frame would have.
void closeApplication(std::unique_ptr<GameApp>& app);

}  // namespace desktop
