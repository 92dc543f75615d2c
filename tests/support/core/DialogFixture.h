#pragma once
// A launched GameApp on the headless host with the shared and table atlases, the English texts, a stand-in
// platform, and a running scene holding an opener layer that joined the pause list as the main menu does. Scene
// switches are recorded instead of building real screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "screens/OnlineDialogs.h"
#include "support/core/AppFixture.h"
#include "support/core/FakeJava.h"
#include "ui/Dialog.h"
#include "ui/Layer1.h"
#include "ui/MenuItemImageZoom.h"
#include "ui/PauseDelegate.h"
#include "ui/TextId.h"

namespace uitest {

// The layer a dialog is opened from: logs its pause calls and the touches that reach it.
class Opener : public Layer1 {
 public:
  static Opener* create() {
    auto* layer = new Opener();
    return engine::autoreleasedOrNull(layer, layer->init());
  }
  void pause(bool paused) override {
    Layer1::pause(paused);
    log.push_back(paused ? "pause" : "resume");
  }
  bool onTouchBegan(engine::Touch*, engine::Event*) override {
    log.push_back("touch");
    return false;
  }
  std::vector<std::string> log;

 protected:
  Opener() = default;
};

// The text of a button's caption, or a marker saying what is missing.
inline std::string captionText(const engine::Node* item) {
  if (item == nullptr) return "<no item>";
  auto* label = dynamic_cast<engine::Label*>(item->getChildByTag(MenuItemImageZoom::kCaptionTag));
  return label != nullptr ? label->getString() : "<no caption>";
}

// The dialogs opened on top of a node, in child order.
inline std::vector<Dialog*> dialogsOn(const engine::Node* node) {
  std::vector<Dialog*> found;
  for (engine::Node* child : node->getChildren()) {
    if (auto* dialog = dynamic_cast<Dialog*>(child)) found.push_back(dialog);
  }
  return found;
}

class DialogFixture : public apptest::LaunchedApp {
 protected:
  static std::vector<SceneType>& requestedScenes() {
    static std::vector<SceneType> scenes;
    return scenes;
  }
  static engine::Scene* recordScene(SceneType type) {
    requestedScenes().push_back(type);
    return engine::Scene::create();
  }

  virtual engine::Size frameSize() const { return {1920, 1080}; }

  void SetUp() override {
    // Without a network, and the frame height answered, so that only the dialogs' own calls reach the platform.
    java_.ints["getNetworkState"] = -1;
    java_.ints["getVisibleFrameHeight"] = 1080;
    LaunchedApp::SetUp();
    PauseDelegate::pauseVector.clear();
    requestedScenes().clear();
    launch(frameSize());
    Profile::lang = "en";
    GameApp::loadStrings();
    ASSERT_EQ(GameApp::texts.size(), static_cast<size_t>(TEXT_COUNT));
    Layer1::textureLoad("common");
    Layer1::textureLoad("game");
    Layer1::setSceneFactory(recordScene);
    scene_ = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(scene_);
    opener_ = Opener::create();
    ASSERT_NE(opener_, nullptr);
    opener_->createMenus();
    opener_->touchesEnable();
    opener_->pauseVectorAddThis("MainMenu");
    scene_->addChild(opener_);
    ASSERT_TRUE(host_->stepFrame(0));
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), scene_);
    java_.calls.clear();
  }

  void TearDown() override {
    Layer1::setSceneFactory(nullptr);
    LaunchedApp::TearDown();
    PauseDelegate::pauseVector.clear();
    Dialog::searchOpponentIsComputer = nullptr;
    Dialog::onlineGameOverRatingGain = ::onlineGameOverRatingGain;
  }

  // Frames of dt seconds.
  void step(int frames, float dt = 1.0f / 60) {
    for (int i = 0; i < frames; ++i) host_->stepFrame(dt);
  }

  static bool isLive(const Layer1* layer) {
    for (const Layer1* live : Layer1::layers) {
      if (live == layer) return true;
    }
    return false;
  }

  // A full tap at the node's world centre, then the frames the deferred command needs.
  void press(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 at = node->nodeToWorld(engine::Vec2(size.width / 2, size.height / 2));
    host_->touchWorld(engine::TouchPhase::Began, 0, at);
    host_->touchWorld(engine::TouchPhase::Ended, 0, at);
    step(2);
  }

  // The stand-in platform; constructed before the launch, so the application talks to it from the start.
  platformtest::FakeJava java_;
  engine::Scene* scene_ = nullptr;
  Opener* opener_ = nullptr;
};

class PortraitDialogFixture : public DialogFixture {
 protected:
  engine::Size frameSize() const override { return {1080, 1920}; }
};

}  // namespace uitest
