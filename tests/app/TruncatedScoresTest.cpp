// A "scores.bin" cut short at every byte of a real mid-game document, as a write interrupted by a full disk or a
// lost power could leave it without the atomic replace: each launch of the app reaches its first screen with the
// defaults, reports the damage, and keeps the cut bytes as "scores.bin.damaged" before it writes a fresh document.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "platform/PlatformCalls.h"
#include "support/core/AppFixture.h"
#include "support/core/StoreFixture.h"

namespace {

constexpr size_t kToFirstScreenEvery = 64;

// A document the scores store wrote for a game in its second round, with best results beside it.
std::string midGameDocument() {
  const std::string dir = apptest::makeTempDir("truncated-scores-source");
  engine::Files::getInstance()->setWritablePath(dir);
  testsupport::resetStoreStatics();
  const std::vector<GameState> saves = storagetest::realSaves(20261226, 1);
  for (const GameState& save : saves) {
    if (save.round == 1 && save.step == 4 && save.history.size() == 6) Game::gstate = save;
  }
  Game::save();
  Scores::best_scores = {240, 130};
  Scores::saveReal();
  const std::string bytes = apptest::readFile(dir + "scores.bin");
  testsupport::resetStoreStatics();
  std::filesystem::remove_all(dir);
  return bytes;
}

class TruncatedScores : public apptest::LaunchedApp {
 protected:
  void SetUp() override {
    LaunchedApp::SetUp();
    // Thousands of launches each flush three documents to the disk: in memory, where one is offered, the flush
    // costs nothing and the test seconds instead of a minute.
    char memory[] = "/dev/shm/truncated-scores-XXXXXX";
    if (mkdtemp(memory) != nullptr) {
      std::filesystem::remove_all(dataDir_);
      dataDir_ = std::string(memory) + "/";
      prepareFiles();
    }
    setLogEventObserver([this](const std::string& name, const std::string& a, const std::string& b, int) {
      events_.push_back(name + "|" + a + "|" + b);
    });
  }
  void TearDown() override {
    setLogEventObserver({});
    LaunchedApp::TearDown();
  }

  // The process ends and the next one starts from the same files.
  void endProcess() {
    app_.reset();
    host_.reset();
    engine::Director::getInstance()->shutdown();
    apptest::resetAppStatics();
    prepareFiles();
  }

  std::vector<std::string> events_;
};

TEST_F(TruncatedScores, EveryCutLaunchesWithDefaultsAndKeepsTheCutBytes) {
  const std::string whole = midGameDocument();
  ASSERT_NE(whole.find("\"g_exist\":1"), std::string::npos);
  ASSERT_GT(whole.size(), 1000u);
  RecordProperty("documentBytes", static_cast<int>(whole.size()));
  prepareFiles();
  // The whole document first: the game is there to continue, so each cut below really loses it.
  apptest::writeFile(dataDir_ + "scores.bin", whole);
  launch({1920, 1080});
  ASSERT_TRUE(Game::saveIsExist());
  ASSERT_TRUE(events_.empty());
  endProcess();

  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut at byte " + std::to_string(cut));
    const std::string kept = whole.substr(0, cut);
    std::filesystem::remove(dataDir_ + "scores.bin.damaged");
    apptest::writeFile(dataDir_ + "scores.bin", kept);
    events_.clear();
    launch({1920, 1080});
    EXPECT_FALSE(Scores::loaded);
    EXPECT_FALSE(Game::saveIsExist());
    // Every launch could be quit at once, which writes the pending scores save; a sample runs on to the first
    // screen, whose layer base writes it instead.
    if (cut % kToFirstScreenEvery == 0) {
      ASSERT_GT(runLoading(), 0);
      EXPECT_EQ(app_->getFirstScreen(), SCENE_PRIVACY);
      host_->stepFrame();
      host_->stepFrame();
      EXPECT_EQ(Scores::needSave, 0);
    }
    endProcess();

    const std::string reason = cut == 0 ? "load text.empty" : "load json = NULL";
    ASSERT_EQ(events_,
              (std::vector<std::string>{"ErrorSave|scores.bin|" + reason, "ErrorSave|scores.bin|load damaged kept"}));
    ASSERT_EQ(apptest::readFile(dataDir_ + "scores.bin.damaged"), kept);
    const auto fresh = engine::JsonDoc::parse(apptest::readFile(dataDir_ + "scores.bin"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->root().get("g_exist").isNull());
    EXPECT_EQ(fresh->root().get("best_scores").size(), 0);
  }
}

}  // namespace
