#pragma once
// A launched app with a new single game's table on the virtual clock, and a finger that touches real nodes at
// their on-screen centres.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Director.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "game/Game.h"
#include "storage/Scores.h"
#include "support/core/AppFixture.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"

namespace tabletest {

class TableFixture : public apptest::LaunchedApp {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void TearDown() override {
    Layer1::setSceneFactory(nullptr);
    Game::saveReset();
    LaunchedApp::TearDown();
  }

  // The app launched and loaded at that frame size; no table yet.
  void launchAt(engine::Size frame, unsigned seed = 3) {
    GameApp::setSeed(seed);
    launch(frame);
    ASSERT_GT(runLoading(), 0);
    // Leaving the table builds an empty scene instead of the menu, which does not exist yet.
    menuScenes() = 0;
    Layer1::setSceneFactory([](SceneType type) -> engine::Scene* {
      if (type == SCENE_GAME) return Game::scene(0);
      ++menuScenes();
      return engine::Scene::create();
    });
  }
  static int& menuScenes() {
    static int count = 0;
    return count;
  }
  // A table for the game in Game::gstate (a new one when none exists), running from the next frame.
  Game* openTable() {
    Game::isMultiplayer = false;
    engine::Scene* scene = Game::scene(0);
    EXPECT_NE(scene, nullptr);
    engine::Director::getInstance()->replaceScene(scene);
    Game* table = game;
    host_->stepFrame();
    return table;
  }
  Game* newTable(engine::Size frame, unsigned seed = 3) {
    launchAt(frame, seed);
    Game::saveReset();
    return openTable();
  }

  static GameState& g() { return Game::gstate; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) host_->stepFrame(kFrame);
  }
  // Frames until the condition holds; false after maxFrames.
  bool until(const std::function<bool()>& condition, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      host_->stepFrame(kFrame);
    }
    return condition();
  }
  // A finger down and up at the point (world space), then the frames for the deferred command to run.
  void tapAt(engine::Vec2 world) {
    host_->touchWorld(engine::TouchPhase::Began, 0, world);
    host_->stepFrame(kFrame);
    host_->touchWorld(engine::TouchPhase::Ended, 0, world);
    host_->stepFrame(kFrame);
    host_->stepFrame(kFrame);
  }
  static engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Rect box = node->getWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
    return {box.getMidX(), box.getMidY()};
  }
  void tap(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    tapAt(centreOf(node));
  }
  engine::Node* bidArrow(Game* table, CommandType command) {
    engine::Node* frame = table->getChildByTag(Game::kTagBidFrame);
    if (frame == nullptr) return nullptr;
    for (engine::Node* child : frame->getChildren())
      if (engine::Node* arrow = child->getChildByTag(command)) return arrow;
    return nullptr;
  }
  static bool humanMayPlay(Game* table) {
    const PlayerState& b = g().players[PLAYER_BOTTOM];
    return g().step == 4 && g().turn == PLAYER_BOTTOM && b.card_id == -1 && b.hand.size() >= 2 &&
           !table->isWaitingOpponents() && table->getCardsMenu()->isEnabled();
  }
  bool humanMayBid(Game* table) {
    return g().step == 1 && bidArrow(table, CMD_BID_UP) != nullptr && !table->hasPendingCommand();
  }
  // Bids 1 through the panel (up, confirm).
  void bidOne(Game* table) {
    ASSERT_TRUE(until([&] { return g().step == 1 && bidArrow(table, CMD_BID_UP) != nullptr; }));
    tap(bidArrow(table, CMD_BID_UP));
    tap(table->getSelectButton());
    ASSERT_EQ(g().step, 4);
  }
  // Plays as a person would, until the condition holds: the computer's card for the human by touching it,
  // a bid of 1, a tap on each round's results.
  bool playUntil(Game* table, const std::function<bool()>& condition, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      if (humanMayPlay(table)) {
        const int index = Game::chooseCard(PLAYER_BOTTOM);
        tap(g().players[PLAYER_BOTTOM].hand[index].node);
        continue;
      }
      if (humanMayBid(table)) {
        bidOne(table);
        continue;
      }
      if (engine::Node* sheet = table->getChildByTag(Game::kTagResults); sheet != nullptr && g().step == 5) {
        tap(sheet);
        continue;
      }
      host_->stepFrame(kFrame);
    }
    return condition();
  }
  // The saved game of the last save moment, read back into gstate as a launch would.
  static bool reloadSaved() {
    std::string doc;
    Scores::addJsonBegin(doc);
    doc += Game::gstate_save;
    Scores::addJsonEnd(doc);
    auto parsed = engine::JsonDoc::parse(doc);
    if (!parsed) return false;
    Game::saveReset();
    return Game::saveFromJson(parsed->root()) && Game::saveIsExist();
  }
};

}  // namespace tabletest
