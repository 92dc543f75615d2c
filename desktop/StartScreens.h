#pragma once
// Where --start and --self-play lead: the scenes and the robot's plans the program knows. The table and the
// screens register theirs here as they arrive; until then the options that need them refuse to run.
#include "desktop/Options.h"
#include "engine/EngineFwd.h"

namespace desktop {

class RobotUser;

// A new single game's table, or null while the program has none.
engine::Scene* createTableScene();
// Fills the robot's plan from that start to the end of a game; false when there is no plan for it yet.
bool planSelfPlay(StartScreen start, const Options& options, RobotUser& robot);

}  // namespace desktop
