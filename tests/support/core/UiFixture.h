#pragma once
// The engine fixture's running scene with the shared atlas loaded, and the UI's process-wide state (layer
// registry, pause list, atlas counts) back at its start values.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/InputDispatcher.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "support/TestPaths.h"
#include "support/engine/SceneFixture.h"
#include "ui/Layer1.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/PauseDelegate.h"

namespace uitest {

using scenetest::TestApp;
using testsupport::Transcript;

class UiFixture : public scenetest::SceneFixture {
 protected:
  explicit UiFixture(engine::Size frame = {1920, 1080}) : SceneFixture(frame, "ui-test") {}

  void SetUp() override {
    Layer1::layerNameCounter = 0;
    Layer1::textureCache.clear();
    PauseDelegate::pauseVector.clear();
    SceneFixture::SetUp();
  }

  void afterLaunch() override {
    engine::Files* files = engine::Files::getInstance();
    files->setNotifyMissingFiles(false);
    files->setResourceRoot(testsupport::assetsDir());
    files->setSearchPaths({"sprites", "Images", "fonts"});
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addFramesFromAtlas("common.plist"));
  }

  void TearDown() override {
    SceneFixture::TearDown();
    EXPECT_TRUE(Layer1::layers.empty()) << "a layer outlived the engine";
    Layer1::textureCache.clear();
    PauseDelegate::pauseVector.clear();
  }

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
};

// A button of the shared atlas, 1:1 with its picture.
inline MenuItemImageZoom2* makeButton(engine::MenuCallback callback, const char* normal = "panel_menu.png",
                                      const char* selected = "panel_menu_back.png") {
  return MenuItemImageZoom2::create(normal, selected, nullptr, std::move(callback));
}

}  // namespace uitest
