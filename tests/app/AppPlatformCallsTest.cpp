// The application object's own platform calls, through the stand-in Java VM: the first screen under the terms and
// the consent form, starting the adverts, the remote interstitial round, and the pause ping on background and
// foreground.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ParamName.h"
#include "support/core/AppFixture.h"
#include "support/core/FakeJava.h"

namespace {

using Lines = std::vector<std::string>;

// Launches the application in SetUp, so each test body calls one loading step or lifecycle event
// directly and checks what reached Java.
class AppPlatformCalls : public apptest::LaunchedApp {
 protected:
  void SetUp() override {
    LaunchedApp::SetUp();
    launch({1920, 1080});
    host_->stepFrame();
    // The tests compare whole call lists, so anything recorded during the launch and the first
    // frame must be gone before a body starts.
    java_.calls.clear();
  }

  // The calls of one platform method, in order.
  Lines callsOf(const std::string& method) const {
    Lines found;
    for (const std::string& line : java_.invocations()) {
      // The opening bracket is part of the prefix, so a longer method name that begins with the
      // same letters is not counted.
      if (line.rfind(method + "(", 0) == 0) found.push_back(line);
    }
    return found;
  }

  // Constructed before the launch, so the application talks to it from the start.
  platformtest::FakeJava java_;
};

struct FirstScreenCase {
  const char* name;
  int32_t termsAccepted;
  bool consentNeed;
  bool formCanShow;
  SceneType screen;
  bool startsAdverts;
};

// The privacy screen is due when the terms are not accepted, or when consent is needed and the
// form can show. The adverts depend on the terms alone: 1, true, true opens the privacy screen and
// still starts them.
const FirstScreenCase kFirstScreenCases[] = {
    {"NewPlayerSeesThePrivacyScreenWithoutAdverts", 0, false, false, SCENE_PRIVACY, false},
    {"AcceptedTermsOpenTheMenuAndStartTheAdverts", 1, false, false, SCENE_MAIN_MENU, true},
    {"ADueConsentFormOpensThePrivacyScreenButTheAdvertsStart", 1, true, true, SCENE_PRIVACY, true},
    {"ConsentNeededWithoutAFormOpensTheMenu", 1, true, false, SCENE_MAIN_MENU, true},
    {"AFormThatIsNotNeededOpensTheMenu", 1, false, true, SCENE_MAIN_MENU, true},
    {"NewPlayerWithAFormDueSeesThePrivacyScreenWithoutAdverts", 0, true, true, SCENE_PRIVACY, false},
};

class AppFirstScreen : public AppPlatformCalls, public testing::WithParamInterface<FirstScreenCase> {};

TEST_P(AppFirstScreen, FollowsTheTermsAndTheConsentForm) {
  const FirstScreenCase& c = GetParam();
  Profile::termsAccepted = c.termsAccepted;
  java_.booleans["javaConsentNeed"] = c.consentNeed;
  java_.booleans["javaConsentFormCanShow"] = c.formCanShow;
  EXPECT_EQ(app_->startStep(GameApp::kFirstScreenStep), 0);
  EXPECT_EQ(app_->getFirstScreen(), c.screen);
  // Comparing the whole list also fails on a second start, and the empty list proves that none was
  // made.
  EXPECT_EQ(callsOf("javaStartAd"), c.startsAdverts ? Lines{"javaStartAd()"} : Lines{});
}

INSTANTIATE_TEST_SUITE_P(AppPlatformCalls, AppFirstScreen, testing::ValuesIn(kFirstScreenCases),
                         testsupport::ParamName());

struct RemoteRoundCase {
  const char* name;
  jlong remote;
  int32_t kept;
};

// The value is cut to 32 bits before its sign is judged. 2^32 + 4 leaves 4, which is taken;
// 0x80000000 is positive as a jlong but reads as -2147483648, so the default 2 stays.
const RemoteRoundCase kRemoteRoundCases[] = {
    {"APositiveValueIsTaken", 5, 5},
    {"OneIsTaken", 1, 1},
    {"ZeroKeepsTheDefault", 0, 2},
    {"ANegativeValueKeepsTheDefault", -3, 2},
    {"TheLowThirtyTwoBitsCount", (jlong{1} << 32) + 4, 4},
    {"LowBitsThatReadNegativeKeepTheDefault", jlong{0x80000000}, 2},
};

class AppRemoteInterstitialRound : public AppPlatformCalls, public testing::WithParamInterface<RemoteRoundCase> {};

TEST_P(AppRemoteInterstitialRound, IsAppliedByItsLoadingStep) {
  // The rows that keep the default expect 2, so they would prove nothing from another starting
  // value.
  ASSERT_EQ(Profile::interstitialRound, 2);
  java_.longs["tagManager_getLong"] = GetParam().remote;
  EXPECT_EQ(app_->startStep(8), 1);
  EXPECT_EQ(java_.invocations(), Lines{"tagManager_getLong(\"interstitialRound\")"});
  EXPECT_EQ(Profile::interstitialRound, GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(AppPlatformCalls, AppRemoteInterstitialRound, testing::ValuesIn(kRemoteRoundCases),
                         testsupport::ParamName());

TEST_F(AppPlatformCalls, LoadingStepOneReportsTheStart) {
  EXPECT_EQ(app_->startStep(1), 1);
  EXPECT_EQ(java_.invocations(), Lines{"javaLoadingStep(0)"});
}

TEST_F(AppPlatformCalls, BackgroundAndForegroundPingThePlatform) {
  host_->enterBackground();
  EXPECT_EQ(callsOf("anrPingPongPause"), Lines{"anrPingPongPause(true)"});
  host_->enterForeground();
  // The recorded calls are not cleared in between, so the list holds both pings and fixes their
  // order.
  EXPECT_EQ(callsOf("anrPingPongPause"), (Lines{"anrPingPongPause(true)", "anrPingPongPause(false)"}));
}

TEST_F(AppPlatformCalls, BackgroundBeforeTheScoresLoadedStillPings) {
  // Pins the precondition: with the scores already loaded, this would no longer test the early
  // case.
  ASSERT_FALSE(Scores::loaded);
  app_->onEnterBackground();
  EXPECT_EQ(callsOf("anrPingPongPause"), Lines{"anrPingPongPause(true)"});
}

}  // namespace
