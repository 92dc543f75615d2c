/*
 * Builds the table scene for a fresh single game, and fills the robot's plan with the player that
 * suits the chosen start.
 */
#include "desktop/StartScreens.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "desktop/AppRobot.h"
#include "desktop/RobotUser.h"
#include "desktop/TableRobot.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/Game.h"
#include "game/rules/Transcript.h"
#include "storage/Profile.h"
#include "ui/CommandType.h"

namespace desktop {

engine::Scene* createTableScene() {
  Game::isMultiplayer = false;
  // A new game, whatever the scores store brought back.
  Game::saveReset();
  return Game::scene(0);
}

void planSelfPlay(StartScreen start, RobotUser& robot, std::string* transcript, bool online) {
  if (start == StartScreen::Table) {
    auto player = std::make_shared<TableRobot>(robot, transcript);
    player->start();
    return;
  }
  auto player = std::make_shared<AppRobot>(robot, transcript, online);
  // The robot keeps this player beyond the call; the table's player needs no such hold, because
  // each waiting step it plans captures a shared pointer to it.
  robot.keep(player);
  player->start();
}

}  // namespace desktop
