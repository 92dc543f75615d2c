#pragma once
// A headless engine on the virtual clock with a running scene, the shared atlas loaded, and the UI's
// process-wide state (layer registry, pause list, atlas counts) back at its start values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/HeadlessHost.h"
#include "engine/InputDispatcher.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "support/BareApplication.h"
#include "support/TestPaths.h"
#include "support/Transcript.h"
#include "ui/Layer1.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/PauseDelegate.h"

namespace uitest {

using TestApp = testsupport::BareApplication;
using testsupport::Transcript;

class UiFixture : public testing::Test {
 protected:
  explicit UiFixture(engine::Size frame = {1920, 1080}) : host_(frame, "ui-test") {}

  void SetUp() override {
    Layer1::layerNameCounter = 0;
    Layer1::textureCache.clear();
    PauseDelegate::pauseVector.clear();
    ASSERT_TRUE(host_.launch(app_));
    engine::Files* files = engine::Files::getInstance();
    files->setNotifyMissingFiles(false);
    files->setResourceRoot(testsupport::assetsDir());
    files->setSearchPaths({"sprites", "Images", "fonts"});
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addFramesFromAtlas("common.plist"));
    director()->runFrame(0);
    scene_ = engine::Scene::create();
    director()->startWithScene(scene_);
    ASSERT_TRUE(host_.stepFrame(0));
    ASSERT_EQ(director()->getRunningScene(), scene_);
  }

  void TearDown() override {
    director()->shutdown();
    EXPECT_TRUE(Layer1::layers.empty()) << "a layer outlived the engine";
    Layer1::textureCache.clear();
    PauseDelegate::pauseVector.clear();
  }

  engine::Director* director() { return engine::Director::getInstance(); }

  // A full tap at the node's world centre: began, then ended, both dispatched at once.
  void tap(const engine::Node* node, int id = 0) {
    const engine::Vec2 at = centreOf(node);
    host_.touchWorld(engine::TouchPhase::Began, id, at);
    host_.touchWorld(engine::TouchPhase::Ended, id, at);
  }
  static engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->nodeToWorld(engine::Vec2(size.width / 2, size.height / 2));
  }

  TestApp app_;
  engine::HeadlessHost host_;
  engine::Scene* scene_ = nullptr;
  Transcript log_;
};

// A button of the shared atlas, 1:1 with its picture.
inline MenuItemImageZoom2* makeButton(engine::MenuCallback callback, const char* normal = "panel_menu.png",
                                      const char* selected = "panel_menu_back.png") {
  return MenuItemImageZoom2::create(normal, selected, nullptr, std::move(callback));
}

}  // namespace uitest
