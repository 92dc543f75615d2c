// The steps of a run around its frames, on the real application: the loading steps at once for a start at the
// table, and closing as the program does after its last frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/Program.h"
#include "engine/Node.h"
#include "screens/Splash.h"
#include "support/Transcript.h"
#include "support/core/AppFixture.h"

namespace {

// Stands for a table: its destructor asks for the scores save that keeps the game in progress.
class SavingNode : public engine::Node {
 public:
  static SavingNode* create(testsupport::Transcript& log) {
    auto* node = new SavingNode(log);
    node->init();
    node->autorelease();
    return node;
  }

 protected:
  explicit SavingNode(testsupport::Transcript& log) : log_(log) {}
  ~SavingNode() override {
    log_.add("saving node destroyed");
    Scores::save();
  }

 private:
  testsupport::Transcript& log_;
};

class RunSteps : public apptest::LaunchedApp {};

TEST_F(RunSteps, LoadingStepsOpenTheFirstScreenWithoutAFrame) {
  launch({1920, 1080});
  desktop::runLoadingSteps(*app_);
  EXPECT_EQ(engine::Director::getInstance()->getFrameCount(), 0u);
  EXPECT_EQ(app_->getFirstScreen(), SCENE_PRIVACY) << "a fresh profile has not accepted the terms";
  EXPECT_FALSE(GameApp::texts.empty()) << "the string tables are loaded";
  host_->stepFrame();
  for (const engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
    EXPECT_EQ(dynamic_cast<const Splash*>(child), nullptr) << "the first frame shows the first screen, not the splash";
  }
}

TEST_F(RunSteps, ClosingLetsTheScenesGoFirstAndMovesNothingOn) {
  launch({1920, 1080});
  host_->runFor(0.5);
  testsupport::Transcript log;
  SavingNode* table = SavingNode::create(log);
  table->schedule([&log](float) { log.add("ticked"); }, "tick");
  engine::Director::getInstance()->getRunningScene()->addChild(table);
  // Nothing pending from the launch: only the closing table's request can write the scores.
  Scores::needSave = 0;
  std::filesystem::remove(dataDir_ + "scores.bin");
  std::filesystem::remove(dataDir_ + "profile.json");

  desktop::closeApplication(app_);
  EXPECT_EQ(app_, nullptr);
  EXPECT_EQ(log.text(), "saving node destroyed\n") << "destroyed before the application, without another tick";
  EXPECT_TRUE(std::filesystem::is_regular_file(dataDir_ + "scores.bin")) << "the table's save request was written";
  EXPECT_TRUE(std::filesystem::is_regular_file(dataDir_ + "profile.json")) << "the profile save was written";
  EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

}  // namespace
