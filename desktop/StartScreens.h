#pragma once
// Where --start and --self-play lead: the scenes and the robot's plans the program knows. The screens register
// theirs here as they arrive; until then the options that need them refuse to run.
#include <string>

#include "desktop/Options.h"
#include "engine/EngineFwd.h"

namespace desktop {

class RobotUser;

// A new single game's table (any saved game is set aside), or null when it cannot be built.
engine::Scene* createTableScene();
// Fills the robot's plan from that start to the end of a game; false when there is no plan for it yet.
bool planSelfPlay(StartScreen start, const Options& options, RobotUser& robot);
// The robot's game from a running table to the game-over dialog: the computer bid for the bottom seat through
// the bid panel, the computer's card by touching it, a tap after each round's results. The transcript goes to
// transcript when it is not null, else to standard output as the game goes.
void planTableSelfPlay(const Options& options, RobotUser& robot, std::string* transcript);

}  // namespace desktop
