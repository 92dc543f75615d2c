#pragma once
// Where --start and --self-play lead: the scenes and the robot's plans the program knows.
#include <string>

#include "desktop/Options.h"
#include "engine/EngineFwd.h"

namespace desktop {

class RobotUser;

// A new single game's table (any saved game is set aside), or null when it cannot be built.
engine::Scene* createTableScene();
// Fills the robot's plan from that start: at the table, to the end of the game; from the launch, through the
// whole app to its exit. The transcript goes to transcript when it is not null, else to standard output as the
// game goes.
// Online, the robot goes from the main menu to an online match instead of a single game.
void planSelfPlay(StartScreen start, RobotUser& robot, std::string* transcript = nullptr, bool online = false);

}  // namespace desktop
