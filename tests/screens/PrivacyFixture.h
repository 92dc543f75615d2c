#pragma once
// The app launched on the headless host with a stand-in platform and run through its loading steps to the
// privacy screen, as a first launch does. The main menu is not built: asking for it records the request and
// shows an empty scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "screens/Privacy.h"
#include "support/core/AppFixture.h"
#include "support/core/FakeJava.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"

namespace privacytest {

class PrivacyFixture : public apptest::LaunchedApp {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  static std::vector<SceneType>& requestedScenes() {
    static std::vector<SceneType> scenes;
    return scenes;
  }
  static engine::Scene* recordScene(SceneType type) {
    requestedScenes().push_back(type);
    return type == SCENE_PRIVACY ? Privacy::scene() : engine::Scene::create();
  }

  void SetUp() override {
    java_.ints["getNetworkState"] = -1;
    LaunchedApp::SetUp();
    requestedScenes().clear();
  }

  void TearDown() override {
    Layer1::setSceneFactory(nullptr);
    LaunchedApp::TearDown();
  }

  // The platform asks for its consent form (and can show it), or not.
  void needConsent(bool needed) {
    java_.booleans["javaConsentNeed"] = needed;
    java_.booleans["javaConsentFormCanShow"] = needed;
  }

  // A first launch at that frame size up to the privacy screen, and one frame of it.
  Privacy* open(engine::Size frame) {
    Layer1::setSceneFactory(recordScene);
    launch(frame);
    if (runLoading() < 0) return nullptr;
    host_->stepFrame(kFrame);
    if (requestedScenes() != std::vector<SceneType>{SCENE_PRIVACY}) return nullptr;
    requestedScenes().clear();
    java_.calls.clear();
    return Privacy::instance;
  }

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) host_->stepFrame(dt);
  }

  static engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->nodeToWorld(engine::Vec2(size.width / 2, size.height / 2));
  }
  // A finger down and up at the node's centre, between two frames, with nothing run afterwards.
  void tapOnly(const engine::Node* node) {
    const engine::Vec2 at = centreOf(node);
    host_->touchWorld(engine::TouchPhase::Began, 0, at);
    host_->touchWorld(engine::TouchPhase::Ended, 0, at);
  }
  // A tap, then the frames the deferred command needs to run.
  void press(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    tapOnly(node);
    frames(2);
  }

  static MenuItemImageZoom2* button(const Privacy* screen, CommandType command) {
    if (screen == nullptr || screen->getMenu() == nullptr) return nullptr;
    return dynamic_cast<MenuItemImageZoom2*>(screen->getMenu()->getChildByTag(command));
  }

  // How many times the platform's method was called since the screen opened.
  int platformCalls(const std::string& method) const {
    int count = 0;
    for (const std::string& line : java_.invocations()) count += line == method + "()";
    return count;
  }

  std::string profileText() const { return apptest::readFile(dataDir_ + "profile.json"); }

  // Constructed before the launch, so the application talks to it from the start.
  platformtest::FakeJava java_;
};

}  // namespace privacytest
