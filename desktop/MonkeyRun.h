#pragma once
// --monkey: the monkey user over a launched headless app for the run's frames, with copies of the data
// directory taken at random frames for the robot user to finish later.
#include <string>

#include "desktop/Options.h"

namespace desktop {

class HeadlessDesktopHost;

// Copies of the data directory a run with --monkey-samples takes along the way.
inline constexpr int kMonkeySamples = 3;

// The frames of the run; the exit code: 0, or kExitFailure when an invariant broke or the app ended by itself.
// Prints the failure with its seed and frame, or at the end the run's figures and whether a game is saved.
int runMonkey(const Options& options, HeadlessDesktopHost& host, const std::string& dataDir);

}  // namespace desktop
