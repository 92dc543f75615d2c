#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "app/AppFixture.h"
#include "engine/Audio.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/View.h"
#include "game/rules/Mt19937.h"

namespace {

constexpr int64_t kDayMillis = 86400000;

// A layer that keeps the layer base's per-frame duties running and logs the layer messages it hears.
class DutyLayer : public Layer1 {
 public:
  static DutyLayer* create(std::string* log) {
    auto* layer = new DutyLayer(log);
    layer->init();
    layer->autorelease();
    layer->scheduleThink();
    return layer;
  }
  bool procLayer(ProcLayerType type, int value) override {
    *log_ += "proc " + std::to_string(type) + " " + std::to_string(value) + "\n";
    return Layer1::procLayer(type, value);
  }

 private:
  explicit DutyLayer(std::string* log) : log_(log) {}
  std::string* log_;
};

class Launch : public apptest::LaunchedApp {
 protected:
  // Launch, the loading steps to their end, and a layer in the first screen doing the per-frame duties.
  void launchToFirstScreen(engine::Size frame) {
    launch(frame);
    framesToFirstScreen_ = runLoading();
    ASSERT_GT(framesToFirstScreen_, 0);
    host_->stepFrame();  // the first screen's scene takes over
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    scene->addChild(DutyLayer::create(&log_));
    host_->stepFrame();  // pending saves written
  }

  // The process ends: the application goes, the engine is reset, the data directory stays.
  void endProcess() {
    app_.reset();
    host_.reset();
    engine::Director::getInstance()->shutdown();
    apptest::resetAppStatics();
    prepareFiles();
  }

  int framesToFirstScreen_ = 0;
  std::string log_;
};

TEST_F(Launch, FirstLaunchRunsTheLoadingStepsToThePrivacyScreen) {
  launch({1080, 1920});
  EXPECT_EQ(app, app_.get());
  EXPECT_EQ(game, nullptr);
  EXPECT_EQ(Layer1::textureCache["splash"], 1);
  EXPECT_NE(engine::SpriteFrameCache::getInstance()->getFrame("logo.png"), nullptr);
  // A fresh data directory: no scores yet, so the store stays unloaded and asks for a first write.
  EXPECT_FALSE(Scores::loaded);
  EXPECT_GT(Scores::needSave, 0);
  EXPECT_EQ(Profile::sessionsCount, 1);
  EXPECT_GT(Profile::needSave, 0);
  // No platform, so no old settings: this generation is installed now.
  EXPECT_EQ(Profile::installTime, host_->clock().wallMillis() / 1000);

  const double startSeconds = host_->clock().getElapsedSeconds();
  const int frames = runLoading();
  // The loading scene starts running in the first frame, then steps 0 .. 17 take one frame each.
  EXPECT_EQ(frames, 19);
  EXPECT_EQ(app_->getFirstScreen(), SCENE_PRIVACY);
  // Sixteen paced steps of 200 ms: the virtual clock shows the pacing, the test did not wait for it.
  EXPECT_GE(host_->clock().getElapsedSeconds() - startSeconds, 3.2 - 1e-6);
  EXPECT_EQ(GameApp::texts.size(), 114u);
  EXPECT_EQ(Layer1::textureCache["common"], 1);
  EXPECT_EQ(host_->audio().getCalls().at(0).kind, engine::AudioCall::Kind::Preload);
}

TEST_F(Launch, SecondLaunchCountsTheSessionAndImportsOnlyOnce) {
  launchToFirstScreen({1920, 1080});
  const time_t installTime = Profile::installTime;
  EXPECT_TRUE(std::filesystem::exists(dataDir_ + "profile.json"));
  EXPECT_TRUE(std::filesystem::exists(dataDir_ + "scores.bin"));
  endProcess();

  host_ = std::make_unique<engine::HeadlessHost>(engine::Size(1920, 1080), "test");
  // A day later: an import that ran again would give a new install time.
  host_->clock().advance(kDayMillis / 1000.0);
  app_ = std::make_unique<GameApp>();
  ASSERT_TRUE(host_->launch(*app_));
  EXPECT_TRUE(Scores::loaded);
  EXPECT_TRUE(Profile::loaded);
  EXPECT_EQ(Profile::sessionsCount, 2);
  EXPECT_EQ(Profile::installTime, installTime);
}

TEST_F(Launch, AcceptedTermsOpenTheMainMenu) {
  launchToFirstScreen({1920, 1080});
  Profile::termsAccepted = 1;
  Profile::saveReal();
  endProcess();

  launch({1920, 1080});
  EXPECT_GT(runLoading(), 0);
  EXPECT_EQ(app_->getFirstScreen(), SCENE_MAIN_MENU);
}

TEST_F(Launch, BackgroundBeforeTheScoresLoadedSavesNothingAndKeepsRunning) {
  launch({1920, 1080});
  ASSERT_FALSE(Scores::loaded);
  const int32_t profileSaves = Profile::needSave;
  app_->onEnterBackground();
  EXPECT_TRUE(engine::Director::getInstance()->isFrameLoopRunning());
  EXPECT_FALSE(engine::Director::getInstance()->isPaused());
  EXPECT_FALSE(std::filesystem::exists(dataDir_ + "scores.bin"));
  EXPECT_EQ(Profile::needSave, profileSaves);
}

TEST_F(Launch, BackgroundWritesThePendingScoresAndPausesTheEngine) {
  launchToFirstScreen({1920, 1080});
  endProcess();
  launch({1920, 1080});
  ASSERT_TRUE(Scores::loaded);
  ASSERT_GT(runLoading(), 0);
  host_->stepFrame();
  engine::Director::getInstance()->getRunningScene()->addChild(DutyLayer::create(&log_));
  host_->stepFrame();
  ASSERT_EQ(Scores::needSave, 0);

  Scores::best_scores = {250};
  Scores::save();
  Profile::needSave = 0;
  host_->enterBackground();
  EXPECT_EQ(Scores::needSave, 0);
  // Written at once: the process may be killed in the background.
  auto doc = engine::JsonDoc::parse(apptest::readFile(dataDir_ + "scores.bin"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->root().get("best_scores").at(0).asInt(), 250);
  // The profile is only asked for; the layer base writes it on the first frame back.
  EXPECT_EQ(Profile::needSave, 1);
  engine::Director* director = engine::Director::getInstance();
  EXPECT_FALSE(director->isFrameLoopRunning());
  EXPECT_TRUE(director->isPaused());
  EXPECT_TRUE(engine::Audio::getInstance()->isMusicPaused());
  EXPECT_EQ(host_->audio().getCalls().back().kind, engine::AudioCall::Kind::StopAll) << "no effect plays on";
  EXPECT_EQ(log_, "proc 0 0\n");

  host_->enterForeground();
  EXPECT_TRUE(director->isFrameLoopRunning());
  EXPECT_FALSE(director->isPaused());
  EXPECT_EQ(log_, "proc 0 0\nproc 1 0\n");
  host_->stepFrame();
  EXPECT_EQ(Profile::needSave, 0);
}

TEST_F(Launch, DestructionWritesAPendingScoresSave) {
  launchToFirstScreen({1920, 1080});
  Scores::best_scores = {180};
  Scores::save();
  app_.reset();
  EXPECT_EQ(Scores::needSave, 0);
  auto doc = engine::JsonDoc::parse(apptest::readFile(dataDir_ + "scores.bin"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->root().get("best_scores").at(0).asInt(), 180);
  EXPECT_EQ(app, nullptr);
}

TEST_F(Launch, FixedSeedMakesLaunchesDrawAlike) {
  GameApp::setSeed(12345);
  launch({1920, 1080});
  const int32_t guest = Profile::userId;
  const int next = Mt19937::rnd();
  endProcess();
  std::filesystem::remove(dataDir_ + "profile.json");

  GameApp::setSeed(12345);
  host_ = std::make_unique<engine::HeadlessHost>(engine::Size(1920, 1080), "test");
  // A later wall clock, which would change a clock seed.
  host_->clock().advance(3600);
  app_ = std::make_unique<GameApp>();
  ASSERT_TRUE(host_->launch(*app_));
  EXPECT_EQ(Profile::userId, guest);
  EXPECT_EQ(Mt19937::rnd(), next);
}

TEST(Seed, SeedingMatchesTheStandardGenerator) {
  GameApp::setSeed(12345);
  GameApp::seedRandom();
  std::mt19937 reference(12345);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Mt19937::rnd(), std::abs(static_cast<int32_t>(reference())));
  GameApp::clearSeed();
}

TEST(Seed, FromTheClockUnlessFixed) {
  engine::VirtualClock clock(0x1234'5678'9ABCLL);
  engine::setTimeSource(&clock);
  GameApp::clearSeed();
  EXPECT_FALSE(GameApp::hasSeed());
  EXPECT_EQ(GameApp::randomSeed(), 0x5678'9ABCu);
  GameApp::setSeed(7);
  EXPECT_TRUE(GameApp::hasSeed());
  EXPECT_EQ(GameApp::randomSeed(), 7u);
  clock.advance(10);
  EXPECT_EQ(GameApp::randomSeed(), 7u);
  GameApp::clearSeed();
  EXPECT_EQ(GameApp::randomSeed(), 0x5678'9ABCu + 10000u);
  engine::setTimeSource(nullptr);
}

TEST(Seed, SameSeedSameSequence) {
  GameApp::setSeed(99);
  GameApp::seedRandom();
  const int a = Mt19937::rnd();
  const int b = Mt19937::rnd();
  GameApp::seedRandom();
  EXPECT_EQ(Mt19937::rnd(), a);
  EXPECT_EQ(Mt19937::rnd(), b);
  GameApp::clearSeed();
}

}  // namespace
