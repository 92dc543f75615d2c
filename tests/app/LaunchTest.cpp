#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/View.h"
#include "game/rules/Mt19937.h"
#include "support/core/AppFixture.h"
#include "support/core/FakeJava.h"
#include "ui/TextId.h"

namespace {

constexpr int64_t kDayMillis = 86400000;

// A layer that logs the layer messages it hears; it runs no per-frame duties, so it writes no store.
class MessageLogLayer : public Layer1 {
 public:
  static MessageLogLayer* create(std::string* log) {
    auto* layer = new MessageLogLayer(log);
    layer->init();
    layer->autorelease();
    return layer;
  }
  bool procLayer(ProcLayerType type, int value) override {
    *log_ += "proc " + std::to_string(type) + " " + std::to_string(value) + "\n";
    return Layer1::procLayer(type, value);
  }

 private:
  explicit MessageLogLayer(std::string* log) : log_(log) {}
  std::string* log_;
};

class Launch : public apptest::LaunchedApp {
 protected:
  // Launch, the loading steps to their end, and the first frames of the first screen.
  void launchToFirstScreen(engine::Size frame) {
    launch(frame);
    framesToFirstScreen_ = runLoading();
    ASSERT_GT(framesToFirstScreen_, 0);
    host_->stepFrame();  // the first screen's scene takes over
    ASSERT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
    host_->stepFrame();  // its layer base writes the pending saves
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
  EXPECT_EQ(GameApp::texts.size(), static_cast<size_t>(TEXT_COUNT));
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

TEST_F(Launch, TheFirstScreenWritesTheStoresItself) {
  launch({1920, 1080});
  ASSERT_GT(runLoading(), 0);
  EXPECT_FALSE(std::filesystem::exists(dataDir_ + "profile.json"));
  host_->stepFrame();
  host_->stepFrame();
  EXPECT_EQ(Profile::needSave, 0);
  EXPECT_EQ(Scores::needSave, 0);
  const auto profile = engine::JsonDoc::parse(apptest::readFile(dataDir_ + "profile.json"));
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->root().getInt("sessionsCount", 0), 1);
  EXPECT_NE(engine::JsonDoc::parse(apptest::readFile(dataDir_ + "scores.bin")), nullptr);
}

TEST_F(Launch, ALaunchCountAtItsTopStaysThere) {
  apptest::writeFile(dataDir_ + "profile.json", "{\"sessionsCount\":2147483647,\"installTime\":\"5\"}");
  launch({1920, 1080});
  EXPECT_TRUE(Profile::loaded);
  EXPECT_EQ(Profile::sessionsCount, 2147483647);
}

// The old generation's settings and scores, as the platform hands them over.
class OldGenerationLaunch : public Launch {
 protected:
  void SetUp() override {
    Launch::SetUp();
    engine::Application::setDeviceLanguageCode("en");
    sdDir_ = apptest::makeTempDir("app-test-sd");
    ASSERT_FALSE(sdDir_.empty());
    std::string oldScores;
    Scores::addJsonBegin(oldScores);
    Scores::addIntsToJson(oldScores, "best_scores", {999});
    Scores::addJsonEnd(oldScores);
    apptest::writeFile(sdDir_ + "scores.bin", oldScores);
    // French, installed on day 17424, terms accepted.
    java_.byteArrays["getOldSave"] = std::string("\x01\x05\x07\x10\x44\x00\x00\x00\x00\x01\x00", 11);
    java_.strings["getSdPath"] = sdDir_;
  }
  void TearDown() override {
    Launch::TearDown();
    std::filesystem::remove_all(sdDir_);
    engine::Application::setDeviceLanguageCode("");
  }
  bool askedForTheOldSave() const {
    for (const std::string& call : java_.calls) {
      if (call.rfind("getOldSave(", 0) == 0) return true;
    }
    return false;
  }

  platformtest::FakeJava java_;
  std::string sdDir_;
};

TEST_F(OldGenerationLaunch, AFirstStartImportsIt) {
  launch({1920, 1080});
  EXPECT_TRUE(askedForTheOldSave());
  EXPECT_EQ(Profile::lang, "fr");
  EXPECT_EQ(Profile::installTime, 1505433600);
  EXPECT_EQ(Scores::best_scores, std::vector<int32_t>{999});
}

TEST_F(OldGenerationLaunch, ADamagedProfileDoesNotImportItAgain) {
  std::string own;
  Scores::addJsonBegin(own);
  Scores::addIntsToJson(own, "best_scores", {310});
  Scores::addJsonEnd(own);
  apptest::writeFile(dataDir_ + "scores.bin", own);
  apptest::writeFile(dataDir_ + "profile.json", "{\"installTime\":\"1600000000\",\"lang\":\"de\"");
  launchToFirstScreen({1920, 1080});
  EXPECT_FALSE(askedForTheOldSave());
  EXPECT_EQ(Profile::lang, "en");
  EXPECT_EQ(Profile::installTime, 0);
  EXPECT_EQ(Scores::best_scores, std::vector<int32_t>{310});
  EXPECT_EQ(apptest::readFile(dataDir_ + "profile.json.damaged"), "{\"installTime\":\"1600000000\",\"lang\":\"de\"");
  const auto scores = engine::JsonDoc::parse(apptest::readFile(dataDir_ + "scores.bin"));
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(scores->root().get("best_scores").at(0).asInt(), 310);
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
  engine::Director::getInstance()->getRunningScene()->addChild(MessageLogLayer::create(&log_));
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

TEST_F(Launch, BackgroundKeepsAScoresSaveThatFailed) {
  launchToFirstScreen({1920, 1080});
  endProcess();
  launch({1920, 1080});
  ASSERT_TRUE(Scores::loaded);
  engine::Files::getInstance()->setWritablePath(dataDir_ + "gone/");
  Scores::save();
  host_->enterBackground();
  EXPECT_EQ(Scores::needSave, 1);
  // Back with room on the disk: a frame of the first screen writes it, once the second's wait is over.
  engine::Files::getInstance()->setWritablePath(dataDir_);
  host_->enterForeground();
  ASSERT_GT(runLoading(), 0);
  host_->stepFrame();
  host_->clock().advance(1.0);
  host_->stepFrame();
  EXPECT_EQ(Scores::needSave, 0);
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
