#include "desktop/StartScreens.h"

namespace desktop {

// The table scene does not exist yet.
engine::Scene* createTableScene() { return nullptr; }

// Neither the table nor the menu screens exist yet, so the robot has nothing to play through.
bool planSelfPlay(StartScreen, const Options&, RobotUser&) { return false; }

}  // namespace desktop
