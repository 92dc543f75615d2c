/*
 * Drives the app's numbered loading steps by hand and checks their pacing, their side effects and
 * the first screen they lead to. Step 0 marks the start; steps 1 to 16 have slots 200 ms apart,
 * and startStep() sleeps towards the slot of its step. The fixture launches the app, runs a frame
 * and then swaps in a recording clock, which the app and the tests share. A test that cares about
 * pacing calls runStepZero() first and may then move the clock with startAt().
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "support/ParamName.h"
#include "support/core/AppFixture.h"
#include "ui/TextId.h"

namespace {

// The loading steps on a launched app, with a clock that records every sleep.
class LoadingSteps : public apptest::LaunchedApp {
 protected:
  void SetUp() override {
    LaunchedApp::SetUp();
    launch({1920, 1080});
    host_->stepFrame();
    // The host's clock paces the loading scene; these tests call the steps themselves on their own clock.
    engine::setTimeSource(&clock_);
  }
  // Steps 0 .. 16 run through, then advances so that the next call comes at the given time since step 0.
  void startAt(int64_t millisAfterStart) {
    // The advance is relative, so the time already spent is subtracted: a target of 5000 ms with 0
    // elapsed advances 5.0 seconds. The target must not lie before the current time.
    clock_.advance(static_cast<double>(millisAfterStart - elapsedMillis()) / 1000.0);
  }
  int64_t elapsedMillis() { return clock_.monotonicNanos() / 1000000 - startMillis_; }
  // Reads the start before the call, as the slots are counted from step 0. A failing ASSERT leaves
  // this helper, not the calling test.
  void runStepZero() {
    startMillis_ = clock_.monotonicNanos() / 1000000;
    ASSERT_EQ(app_->startStep(0), 1);
  }

  apptest::RecordingClock clock_;
  int64_t startMillis_ = 0;
};

struct PaceCase {
  const char* name;
  int step;
  int64_t calledAtMillis;
  int64_t sleptMillis;  // 0: no sleep
};

// The sleep is the time left to step * 200 ms, held between 0 and 500. Step 3 called at 100 ms has
// 600 - 100 = 500 left; step 10 at 1000 ms has 1000 left and sleeps 500; step 5 at 1200 ms is past
// its slot at 1000.
const PaceCase kPaceCases[] = {
    {"StepOneRightAway", 1, 0, 200},
    {"IdleStepIsPacedToo", 3, 100, 500},
    {"SleepIsCappedAtHalfASecond", 10, 1000, 500},
    {"LateStepDoesNotSleep", 5, 1200, 0},
    {"OnTimeStepDoesNotSleep", 2, 400, 0},
    {"OneMillisecondEarly", 2, 399, 1},
    {"LastPacedStep", 16, 3000, 200},
};

class StepPacing : public LoadingSteps, public testing::WithParamInterface<PaceCase> {};

TEST_P(StepPacing, SleepsUntilTheStepsSlot) {
  const PaceCase& c = GetParam();
  runStepZero();
  ASSERT_TRUE(clock_.sleeps.empty());
  startAt(c.calledAtMillis);
  EXPECT_EQ(app_->startStep(c.step), 1);
  if (c.sleptMillis == 0) {
    EXPECT_TRUE(clock_.sleeps.empty());
  } else {
    ASSERT_EQ(clock_.sleeps.size(), 1u);
    EXPECT_EQ(clock_.sleeps[0], c.sleptMillis);
    EXPECT_EQ(elapsedMillis(), c.calledAtMillis + c.sleptMillis);
  }
}

INSTANTIATE_TEST_SUITE_P(LoadingSteps, StepPacing, testing::ValuesIn(kPaceCases), testsupport::ParamName());

TEST_F(LoadingSteps, WholeSequenceTakesThreeSecondsAndOpensTheFirstScreenOnce) {
  engine::Scene* loading = engine::Director::getInstance()->getRunningScene();
  runStepZero();
  // No time passes between the calls but the sleeps, so step n wakes at n * 200 ms and the last
  // one at 3200.
  for (int step = 1; step <= 16; ++step) {
    ASSERT_EQ(app_->startStep(step), 1) << step;
    EXPECT_EQ(app_->getFirstScreen(), SCENE_NONE) << step;
  }
  for (int64_t sleep : clock_.sleeps) EXPECT_LE(sleep, 500);
  EXPECT_EQ(elapsedMillis(), 16 * 200);

  EXPECT_EQ(app_->startStep(17), 0);
  EXPECT_EQ(app_->getFirstScreen(), SCENE_PRIVACY);
  EXPECT_EQ(app_->startStep(18), 0);
  EXPECT_EQ(app_->startStep(40), 0);
  // The first-screen step is not paced.
  EXPECT_EQ(elapsedMillis(), 16 * 200);
  host_->stepFrame(0);
  EXPECT_NE(engine::Director::getInstance()->getRunningScene(), loading);
}

TEST_F(LoadingSteps, StepsDoTheirWork) {
  runStepZero();
  ASSERT_EQ(app_->startStep(1), 1);
  EXPECT_TRUE(GameApp::texts.empty());
  ASSERT_EQ(app_->startStep(4), 1);
  EXPECT_EQ(GameApp::texts.size(), static_cast<size_t>(TEXT_COUNT));
  // count() is asked before operator[] is used, as operator[] would insert the missing key.
  EXPECT_EQ(Layer1::textureCache.count("common"), 0u);
  ASSERT_EQ(app_->startStep(6), 1);
  EXPECT_EQ(Layer1::textureCache["common"], 1);
  // Without a platform the remote value is 0, which keeps the default.
  ASSERT_EQ(app_->startStep(8), 1);
  EXPECT_EQ(Profile::interstitialRound, 2);
}

TEST_F(LoadingSteps, StepZeroPreloadsTheClickUnderTheSoundSwitch) {
  // Drops what the launch may have logged, so the calls counted below belong to step 0.
  host_->audio().clearCalls();
  Profile::sounds = false;
  runStepZero();
  EXPECT_TRUE(host_->audio().getCalls().empty());
  Profile::sounds = true;
  runStepZero();
  ASSERT_EQ(host_->audio().getCalls().size(), 1u);
  EXPECT_NE(host_->audio().getCalls()[0].path.find("sounds/click.ogg"), std::string::npos);
}

// Without the restart step 1 would be due at 200 ms, long past at 5000, and would not sleep at
// all.
TEST_F(LoadingSteps, StepZeroRestartsThePacing) {
  runStepZero();
  startAt(5000);
  runStepZero();
  EXPECT_EQ(app_->startStep(1), 1);
  ASSERT_EQ(clock_.sleeps.size(), 1u);
  EXPECT_EQ(clock_.sleeps[0], 200);
}

struct FirstScreenCase {
  const char* name;
  int32_t termsAccepted;
  SceneType screen;
};

const FirstScreenCase kFirstScreenCases[] = {
    {"TermsNotAcceptedOpensPrivacy", 0, SCENE_PRIVACY},
    {"TermsAcceptedOpensMainMenu", 1, SCENE_MAIN_MENU},
    {"OnlyExactlyOneCountsAsAccepted", 2, SCENE_PRIVACY},
};

class FirstScreen : public LoadingSteps, public testing::WithParamInterface<FirstScreenCase> {};

TEST_P(FirstScreen, ChosenFromTheTerms) {
  Profile::termsAccepted = GetParam().termsAccepted;
  EXPECT_EQ(GameApp::chooseFirstScreen(), GetParam().screen);
  EXPECT_EQ(app_->startStep(17), 0);
  EXPECT_EQ(app_->getFirstScreen(), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(LoadingSteps, FirstScreen, testing::ValuesIn(kFirstScreenCases), testsupport::ParamName());

TEST(GameAppDeathTest, NegativeStepAsserts) {
  // A debug build expects the process to die here; with NDEBUG the statement just runs.
  EXPECT_DEBUG_DEATH(
      {
        GameApp application;
        application.startStep(-1);
      },
      "startStep");
}

}  // namespace
