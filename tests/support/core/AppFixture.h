#pragma once
// A real GameApp on the headless host: assets from the repository, a fresh writable directory per test, the
// stores' and the application's statics back at their process-start values.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "engine/TimeSource.h"
#include "engine/backend/null/NullAudioBackend.h"
#include "game/Game.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "support/TempFiles.h"
#include "support/TestPaths.h"
#include "support/core/StoreStatics.h"
#include "ui/Layer1.h"

namespace apptest {

// A virtual clock that also keeps every sleep it was asked for.
class RecordingClock : public engine::VirtualClock {
 public:
  void sleepMillis(int64_t millis) override {
    sleeps.push_back(millis);
    VirtualClock::sleepMillis(millis);
  }
  std::vector<int64_t> sleeps;
};

using testsupport::makeTempDir;
using testsupport::readFile;
using testsupport::writeFile;

// Process-start values of everything a launch reads or writes.
inline void resetAppStatics() {
  testsupport::resetStoreStatics();
  Profile::reset();
  Profile::lang = "en";
  Profile::installTime = 0;
  Profile::needSave = 0;
  Profile::interstitialRound = 2;
  Layer1::textureCache.clear();
  GameApp::texts.clear();
  GameApp::clearSeed();
  docFullPathCache.clear();
  isLandscape = false;
  isTablet = false;
  srect = {};
  crect = {};
}

// The engine pointed at the repository's assets and a fresh data directory; nothing launched yet.
class EngineFixture : public testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = makeTempDir("app-test");
    ASSERT_FALSE(dataDir_.empty());
    resetAppStatics();
    prepareFiles();
  }

  void TearDown() override {
    // The application writes pending saves when destroyed: it must go while the data directory is still set.
    app_.reset();
    engine::Director::getInstance()->shutdown();
    resetAppStatics();
    std::filesystem::remove_all(dataDir_);
  }

  void prepareFiles() {
    engine::Files* files = engine::Files::getInstance();
    files->setResourceRoot(testsupport::assetsDir());
    files->setWritablePath(dataDir_);
    files->setNotifyMissingFiles(false);
  }

  std::string dataDir_;
  std::unique_ptr<GameApp> app_;
};

// A GameApp launched on a headless host of the given frame size.
class LaunchedApp : public EngineFixture {
 protected:
  void launch(engine::Size frame) {
    host_ = std::make_unique<engine::HeadlessHost>(frame, "test");
    app_ = std::make_unique<GameApp>();
    ASSERT_TRUE(host_->launch(*app_));
  }

  // Frames until the loading steps have opened the first screen; the number of frames run, or -1.
  int runLoading(int maxFrames = 100) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      host_->stepFrame();
      if (app_->getFirstScreen() != SCENE_NONE) return frame;
    }
    return -1;
  }

  void TearDown() override {
    app_.reset();
    host_.reset();
    EngineFixture::TearDown();
  }

  std::unique_ptr<engine::HeadlessHost> host_;
};

}  // namespace apptest
