#pragma once
// The desktop's headless host with a bare application, the repository's assets and a running empty scene whose
// design space differs from the frame (1024 x 768 fixed height on 1920 x 1080), so that a mix-up of world
// points and frame pixels shows.
#include <gtest/gtest.h>

#include "desktop/HeadlessDesktopHost.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/View.h"
#include "support/TestPaths.h"
#include "support/engine/BareApplication.h"
#include "ui/Layer1.h"
#include "ui/PauseDelegate.h"

namespace desktoptest {

class StageFixture : public testing::Test {
 protected:
  static constexpr float kDesignWidth = 1024;
  static constexpr float kDesignHeight = 768;

  StageFixture() : host_(engine::Size(1920, 1080)) {}

  void SetUp() override {
    Layer1::layerNameCounter = 0;
    Layer1::textureCache.clear();
    PauseDelegate::pauseVector.clear();
    engine::Files* files = engine::Files::getInstance();
    files->setNotifyMissingFiles(false);
    files->setResourceRoot(testsupport::assetsDir());
    files->setSearchPaths({"sprites", "Images", "fonts"});
    ASSERT_TRUE(host_.launch(app_));
    director()->getView()->setDesignResolution(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FixedHeight);
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addFramesFromAtlas("common.plist"));
    scene_ = engine::Scene::create();
    director()->startWithScene(scene_);
    ASSERT_TRUE(host_.runFrame());
    ASSERT_EQ(director()->getRunningScene(), scene_);
  }

  void TearDown() override {
    director()->shutdown();
    EXPECT_TRUE(Layer1::layers.empty()) << "a layer outlived the engine";
    Layer1::textureCache.clear();
    PauseDelegate::pauseVector.clear();
  }

  static engine::Director* director() { return engine::Director::getInstance(); }

  testsupport::BareApplication app_;
  desktop::HeadlessDesktopHost host_;
  engine::Scene* scene_ = nullptr;
};

}  // namespace desktoptest
