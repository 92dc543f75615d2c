// The natives' C++ handlers: what they queue for the screens, what waits for the application object, and what
// they hand to the online subsystem.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "platform/AppEventQueue.h"
#include "platform/PlatformNatives.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "support/ParamName.h"
#include "ui/ProcLayerType.h"

namespace {

// Calls the C++ handlers directly and checks their two outlets: the AppEventQueue, drained into
// text lines, and the online callbacks, replaced by recorders. The global app pointer decides
// whether application events are queued, so the same calls run once without it and once with a
// bare GameApp. The queue, the callbacks and app outlive a test, so the fixture resets them. The
// online natives run from one table, first with their callback set and then with it missing.
class BareGameApp : public GameApp {
 public:
  bool onLaunch() override { return true; }
};

// Empties the queue and keeps each event as "value1 value2", so one comparison covers the events,
// their count and their order.
std::vector<std::string> drainAll() {
  std::vector<std::string> heard;
  AppEventQueue::drain([&heard](int32_t value1, int32_t value2) {
    heard.push_back(std::to_string(value1) + " " + std::to_string(value2));
  });
  return heard;
}

// Must build the same text as drainAll(), since expected and heard events are compared as strings.
std::string event(ProcLayerType type, int value) { return std::to_string(type) + " " + std::to_string(value); }

// Every native that could reach the application, called while there is none.
void callEveryNative() {
  cppAdsShowed(0.5f);
  cppNetworkConnected(true);
  cppTagManagerResult();
  cppRewardedVideoVerified();
  nativeConsentVerified();
  nativeConsentError();
  nativeConsentStateReady();
  nativeMultiplayerNeedsUpdate();
  nativeOnDeleteAccount(true);
  nativeSelfImageLoaded();
  nativeSelfImageLoadedS();
}

class PlatformNatives : public testing::Test {
 protected:
  // The queue is static, so events left by an earlier test in the process would spoil the size
  // checks.
  void SetUp() override { AppEventQueue::clear(); }
  void TearDown() override {
    // The application is a local of the test body and already destroyed here, so the pointer must
    // not reach the next test.
    app = nullptr;
    AppEventQueue::clear();
    // Drops the recorders, whose log was a local of the finished test.
    setOnlineCallbacks({});
    Profile::needSave = 0;
  }
};

TEST_F(PlatformNatives, BeforeTheApplicationExistsNothingIsQueued) {
  ASSERT_EQ(app, nullptr);
  callEveryNative();
  EXPECT_EQ(AppEventQueue::size(), 0u);
}

TEST_F(PlatformNatives, WithTheApplicationRewardAndConsentReadyAreQueuedInOrder) {
  BareGameApp application;
  app = &application;
  Scores::loaded = true;
  callEveryNative();
  Scores::loaded = false;
  // Consent verified or failed with no privacy screen live changes nothing, so only two events result.
  EXPECT_EQ(drainAll(), (std::vector<std::string>{event(PROC_REWARD_VERIFIED, 1), event(PROC_CONSENT_READY, 0)}));
}

struct OnlineCase {
  const char* name;
  std::function<void()> call;
  // The whole log after the call: the recorder's word, a space, then the payload. An empty payload
  // still leaves the space, as in "last ".
  const char* expected;
  // Takes away the callback this native reaches.
  void (*unset)(OnlineCallbacks& callbacks);
};

// Every online callback, each writing its own line.
OnlineCallbacks recordingCallbacks(std::vector<std::string>& log) {
  // The inner lambda copies which, a parameter that ends with this call, but refers to log, which
  // therefore has to outlive the callbacks.
  auto record = [&log](const char* which) {
    return [&log, which](const std::string& text) { log.push_back(std::string(which) + " " + text); };
  };
  OnlineCallbacks callbacks;
  callbacks.onNativeStartMultiplayerGame = record("start");
  callbacks.onNativeSetMultiplayerState = record("move");
  callbacks.onNativeSetMultiplayerGameState = [&log](int state) { log.push_back("state " + std::to_string(state)); };
  callbacks.onNnativeOpponentFind = record("opponent");
  callbacks.onGamePlayIsLoggedIn = record("player");
  callbacks.onNativeAccount = record("account");
  callbacks.onNativeGetCurrentTournament = record("current");
  callbacks.onNativeGetLastTournament = record("last");
  return callbacks;
}

class OnlineNatives : public PlatformNatives, public testing::WithParamInterface<OnlineCase> {};

TEST_P(OnlineNatives, ReachTheirOnlineCallbackOnly) {
  std::vector<std::string> log;
  setOnlineCallbacks(recordingCallbacks(log));
  GetParam().call();
  // Comparing the whole log catches a missing call, a repeated call and a call to another callback
  // alike.
  EXPECT_EQ(log, (std::vector<std::string>{GetParam().expected}));
  // The online subsystem queues its own events; the bridge adds none.
  EXPECT_EQ(AppEventQueue::size(), 0u);
}

// With its own callback missing, a native reaches no other callback and queues nothing.
TEST_P(OnlineNatives, WithoutTheirCallbackAreDropped) {
  std::vector<std::string> log;
  OnlineCallbacks callbacks = recordingCallbacks(log);
  // The other seven recorders stay in place, so a native that fell back to one of them would show
  // in the log.
  GetParam().unset(callbacks);
  setOnlineCallbacks(std::move(callbacks));
  GetParam().call();
  EXPECT_EQ(log, std::vector<std::string>{});
  EXPECT_EQ(AppEventQueue::size(), 0u);
}

// The unset lambdas capture nothing, which they need in order to convert to a plain function
// pointer. Payloads are expected unchanged, including the non-ASCII "Zoë" and the empty text.
const OnlineCase kOnlineCases[] = {
    {"StartMultiplayerGame", [] { nativeStartMultiplayerGame("{\"server\":1}"); }, "start {\"server\":1}",
     [](OnlineCallbacks& c) { c.onNativeStartMultiplayerGame = nullptr; }},
    {"SetMultiplayerState", [] { nativeSetMultiplayerState("3,1,12,0"); }, "move 3,1,12,0",
     [](OnlineCallbacks& c) { c.onNativeSetMultiplayerState = nullptr; }},
    {"SetMultiplayerGameState", [] { nativeSetMultiplayerGameState(-2); }, "state -2",
     [](OnlineCallbacks& c) { c.onNativeSetMultiplayerGameState = nullptr; }},
    {"OpponentFind", [] { nativeOpponentFind("{\"name\":\"Ana\"}"); }, "opponent {\"name\":\"Ana\"}",
     [](OnlineCallbacks& c) { c.onNnativeOpponentFind = nullptr; }},
    {"GamePlayIsLoggedIn", [] { cppGamePlayIsLoggedIn("Zoë"); }, "player Zoë",
     [](OnlineCallbacks& c) { c.onGamePlayIsLoggedIn = nullptr; }},
    {"UserJson", [] { nativeUserJson("{}"); }, "account {}", [](OnlineCallbacks& c) { c.onNativeAccount = nullptr; }},
    {"LeaderboardJson", [] { nativeLeaderboardJson("[1]"); }, "current [1]",
     [](OnlineCallbacks& c) { c.onNativeGetCurrentTournament = nullptr; }},
    {"OnPreviousTournamentJson", [] { nativeOnPreviousTournamentJson(""); }, "last ",
     [](OnlineCallbacks& c) { c.onNativeGetLastTournament = nullptr; }},
};

// The last argument names the instances; GoogleTest requires those names to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Natives, OnlineNatives, testing::ValuesIn(kOnlineCases), testsupport::ParamName());

}  // namespace
