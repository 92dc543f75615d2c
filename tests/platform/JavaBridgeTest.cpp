// The bridge against a stand-in Java VM: Java names and signatures, argument and answer conversion, reference
// hygiene, the cached class, and the registration and entry points of the natives.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/Application.h"
#include "platform/AppEventQueue.h"
#include "platform/JniBridge.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformNatives.h"
#include "storage/Profile.h"
#include "support/ParamName.h"
#include "support/core/FakeJava.h"
#include "ui/ProcLayerType.h"

// Runs the C++ platform calls against FakeJava, which logs class lookups, method lookups and calls
// as lines of text and answers from maps keyed by method name. Tables of cases feed the
// parameterised fixtures, which all build on JavaBridge and so share its checks after each test.
// Most calls use a class reference cached by the first lookup, while the online ones look the
// class up each time and leave the cache alone. The last tests go the other way: they register the
// natives and call them through their function pointers, with callbacks and the event queue
// showing what arrived.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

using platformtest::FakeJava;
using Lines = std::vector<std::string>;

// The exact line FakeJava logs for a lookup of the platform class.
const std::string kFindClass = std::string("FindClass ") + jniClassName;

// The log of one call after the first lookup of the class, which the fixture makes before each case.
struct CallCase {
  const char* name;
  // Runs the C++ function and ignores its answer; these cases compare only the log.
  std::function<void()> call;
  const char* method;
  // In JNI notation, with the arguments in brackets and the result after them: "(IIII)V" takes
  // four ints and returns nothing, "(Ljava/lang/String;)[B" takes a String and returns a byte
  // array.
  const char* signature;
  // The call as FakeJava prints it, with strings in quotes, so the text "-12" can be told from the
  // number -12.
  const char* invocation;
  // True for the online calls, which log a class lookup of their own even when the cache is
  // filled.
  bool freshClass;
};

// The three forms of systemLogEvent all end in the same Java method: left-out texts become "", a
// left-out number becomes 0, and an int given as the value is sent as text, so -12 arrives as
// "-12" followed by 0.
const CallCase kCallCases[] = {
    {"GetVersion", [] { systemGetVersion(); }, "javaGetVersion", "()Ljava/lang/String;", "javaGetVersion()", false},
    {"GetVersionCode", [] { systemGetVersionCode(); }, "javaGetVersionCode", "()I", "javaGetVersionCode()", false},
    {"LoadingStep", [] { systemLoadingStep(LOADING_STEP_STARTED); }, "javaLoadingStep", "(I)V", "javaLoadingStep(0)",
     false},
    {"PingPongPause", [] { systemPingPongPause(true); }, "anrPingPongPause", "(Z)V", "anrPingPongPause(true)", false},
    {"PingPongResume", [] { systemPingPongPause(false); }, "anrPingPongPause", "(Z)V", "anrPingPongPause(false)",
     false},
    {"VisibleFrameHeight", [] { systemGetVisibleFrameHeight(); }, "getVisibleFrameHeight", "()I",
     "getVisibleFrameHeight()", false},
    {"SdPath", [] { getSdPath(); }, "getSdPath", "()Ljava/lang/String;", "getSdPath()", false},
    {"OldSave",
     [] {
       // The length is an output, and the buffer belongs to the caller, who frees it with
       // delete[]; that accepts nullptr as well.
       int length = 0;
       delete[] systemGetOldSave(length, "/data/files/");
     },
     "getOldSave", "(Ljava/lang/String;)[B", "getOldSave(\"/data/files/\")", false},
    {"CallRateGame", [] { systemCallRateGame(); }, "javaCallRateGame", "()V", "javaCallRateGame()", false},
    {"OpenPrivacy", [] { systemOpenPrivacy(); }, "openPrivacy", "()V", "openPrivacy()", false},
    {"LogEvent", [] { systemLogEvent("ErrorSave", "scores.bin", "rename", 4); }, "javaLogEventParam0",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
     "javaLogEventParam0(\"ErrorSave\", \"scores.bin\", \"rename\", 4)", false},
    {"LogEventWithInt", [] { systemLogEvent("MultiplayerLose", "rating", -12); }, "javaLogEventParam0",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
     "javaLogEventParam0(\"MultiplayerLose\", \"rating\", \"-12\", 0)", false},
    {"LogEventNameOnly", [] { systemLogEvent("DialogShow"); }, "javaLogEventParam0",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", "javaLogEventParam0(\"DialogShow\", \"\", \"\", 0)",
     false},
    {"TagManagerGetLong", [] { systemTagManagerGetLong("multiplayerTimer"); }, "tagManager_getLong",
     "(Ljava/lang/String;)J", "tagManager_getLong(\"multiplayerTimer\")", false},
    {"StartAd", [] { systemStartAd(); }, "javaStartAd", "()V", "javaStartAd()", false},
    {"SetBannerAdVisible", [] { systemSetBannerAdVisible(true); }, "changeBannerAdVisibility", "(Z)V",
     "changeBannerAdVisibility(true)", false},
    {"BannerAdHeightPercent", [] { systemGetBannerAdHeightPercent(); }, "getBannerAdHeightPercent", "()F",
     "getBannerAdHeightPercent()", false},
    {"CanShowInterstitial", [] { systemCanShowInterstitial(); }, "canShowSmartInterstitial", "()Z",
     "canShowSmartInterstitial()", false},
    {"ShowInterstitial", [] { systemShowInterstitial(); }, "smart_interstitial_show", "()V",
     "smart_interstitial_show()", false},
    {"RewardedVideoComplete", [] { systemRewardedVideoComplete(); }, "rewardedVideoComplete", "()V",
     "rewardedVideoComplete()", false},
    {"ConsentNeed", [] { systemConsentNeed(); }, "javaConsentNeed", "()Z", "javaConsentNeed()", false},
    {"ConsentFormCanShow", [] { systemConsentFormCanShow(); }, "javaConsentFormCanShow", "()Z",
     "javaConsentFormCanShow()", false},
    {"ConsentFormShow", [] { systemConsentFormShow(); }, "javaConsentFormShow", "()V", "javaConsentFormShow()", false},
    {"NetworkState", [] { systemGetNetworkState(); }, "getNetworkState", "()I", "getNetworkState()", false},
    {"SendGenerateLead", [] { systemSendGenerateLead(); }, "javaSendGenerateLead", "()V", "javaSendGenerateLead()",
     false},
    {"MyNetworkProfileRequest", [] { systemMyNetworkProfileRequest(5); }, "getUserJson", "(I)V", "getUserJson(5)",
     true},
    {"GamePlayDeleteAccount", [] { systemGamePlayDeleteAccount(); }, "gamePlayDeleteAccount", "()V",
     "gamePlayDeleteAccount()", true},
    {"StartMultiplayerGame", [] { systemStartMultiplayerGame(2); }, "startMultiplayerGame", "(I)V",
     "startMultiplayerGame(2)", true},
    {"InitMultiplayerGame", [] { systemInitMultiplayerGame("AS KH 2C"); }, "systemInitMultiplayerGame",
     "(Ljava/lang/String;)V", "systemInitMultiplayerGame(\"AS KH 2C\")", true},
    {"MultiplayerSendState", [] { systemMultiplayerSendState(1, -2, 3, 40); }, "systemMultiplayerSendState", "(IIII)V",
     "systemMultiplayerSendState(1, -2, 3, 40)", true},
    {"MultiplayerLeaveGame", [] { systemMultiplayerLeaveGame(); }, "systemMultiplayerLeaveGame", "()V",
     "systemMultiplayerLeaveGame()", true},
    {"MultiplayerSetNewRating", [] { systemMultiplayerSetNewRating(1500, 1, 0); }, "setNewRating", "(III)V",
     "setNewRating(1500, 1, 0)", true},
    {"GetCurrentTournament", [] { systemGetCurrentTournament(7, 20); }, "getCurrentTournament", "(II)V",
     "getCurrentTournament(7, 20)", true},
    {"MultiplayerGetLast", [] { systemMultiplayerGetLast(7); }, "getLastTournament", "(I)V", "getLastTournament(7)",
     true},
};

// Gives each test its own FakeJava. The tests count on starting with an empty class cache, since
// one of them expects exactly one class lookup and another expects no global reference at all.
class JavaBridge : public testing::Test {
 protected:
  void TearDown() override {
    // Java frees local references when a native method returns to it. Calls made from a thread
    // that stays in C++ have to delete their own, or they pile up.
    EXPECT_EQ(java_.liveLocalRefs(), 0) << "a local reference leaked";
    EXPECT_EQ(java_.badDeletes(), 0);
    // With an exception pending, most JNI functions must not be called, so one left over would
    // spoil the next call.
    EXPECT_FALSE(java_.exceptionPending());
    // The queue is static, and natives called by a test may have filled it.
    AppEventQueue::clear();
  }
  FakeJava java_;
};

// JavaBridge is a plain fixture that the TEST_F cases use directly, so the parameter comes in
// through a second base class.
class JavaBridgeCalls : public JavaBridge, public testing::WithParamInterface<CallCase> {};

TEST_P(JavaBridgeCalls, UseTheirJavaNameSignatureAndArguments) {
  // The first call caches the class; what a case adds after that is its own lookup and call.
  ASSERT_NE(FindClass(), nullptr);
  // Drops the warm-up lookup from the log, leaving only what the case itself causes.
  java_.calls.clear();
  GetParam().call();
  Lines expected;
  // A cached call such as StartAd should log two lines, the method lookup and the call; an online
  // one such as MultiplayerLeaveGame logs three, starting with the class.
  if (GetParam().freshClass) expected.push_back(kFindClass);
  expected.push_back(std::string("GetStaticMethodID ") + GetParam().method + " " + GetParam().signature);
  expected.push_back(GetParam().invocation);
  EXPECT_EQ(java_.calls, expected);
  // The reference comes from the warm-up. Online cases must not add a second one for the class
  // they look up themselves.
  EXPECT_EQ(java_.liveGlobalRefs(), 1) << "only the cached class is held";
}

// The exception a failed lookup raises is dropped by the call (TearDown checks that none is left).
TEST_P(JavaBridgeCalls, AMissingMethodIsNeverCalled) {
  java_.missingMethods.push_back(GetParam().method);
  GetParam().call();
  // The class was not looked up beforehand here, so the log may begin with that lookup; only its
  // last line is compared. It must be the failed method lookup, with no call after it.
  EXPECT_EQ(java_.calls.back(), std::string("GetStaticMethodID ") + GetParam().method + " " + GetParam().signature);
  EXPECT_TRUE(java_.invocations().empty());
}

INSTANTIATE_TEST_SUITE_P(Calls, JavaBridgeCalls, testing::ValuesIn(kCallCases), testsupport::ParamName());

// A query whose method the platform class lacks, and the neutral answer the caller gets instead.
struct DefaultCase {
  const char* name;
  // The Java method that is taken away from the platform class.
  const char* method;
  // Returns the answer as text, so that numbers, booleans, strings and buffers fit in one table.
  std::function<std::string()> ask;
  // Written the way ask() prints it: std::to_string gives a float six decimals, hence "0.000000".
  const char* fallback;
};

// std::to_string would print a bool as 0 or 1.
std::string text(bool value) { return value ? "true" : "false"; }

// The defaults differ between the int queries: the version code falls back to 0, but the frame
// height and the network state to -1. Java can answer 0 for the network state, as
// AnswersAreConverted shows, so -1 keeps "no answer" apart from it.
const DefaultCase kDefaultCases[] = {
    {"Version", "javaGetVersion", [] { return systemGetVersion(); }, ""},
    {"VersionCode", "javaGetVersionCode", [] { return std::to_string(systemGetVersionCode()); }, "0"},
    {"VisibleFrameHeight", "getVisibleFrameHeight", [] { return std::to_string(systemGetVisibleFrameHeight()); }, "-1"},
    {"SdPath", "getSdPath", [] { return getSdPath(); }, ""},
    {"OldSave", "getOldSave",
     [] {
       // Starts at a value other than 0, so the 0 in the expected text proves that the call wrote
       // it.
       int length = 5;
       uint8_t* buffer = systemGetOldSave(length, "/data/files/");
       const std::string answer = (buffer == nullptr ? "null " : "buffer ") + std::to_string(length);
       delete[] buffer;
       return answer;
     },
     "null 0"},
    {"RemoteLong", "tagManager_getLong", [] { return std::to_string(systemTagManagerGetLong("interstitialRound")); },
     "0"},
    {"BannerHeight", "getBannerAdHeightPercent", [] { return std::to_string(systemGetBannerAdHeightPercent()); },
     "0.000000"},
    {"CanShowInterstitial", "canShowSmartInterstitial", [] { return text(systemCanShowInterstitial()); }, "false"},
    {"ConsentNeed", "javaConsentNeed", [] { return text(systemConsentNeed()); }, "false"},
    {"ConsentFormCanShow", "javaConsentFormCanShow", [] { return text(systemConsentFormCanShow()); }, "false"},
    {"NetworkState", "getNetworkState", [] { return std::to_string(systemGetNetworkState()); }, "-1"},
};

class JavaBridgeDefaults : public JavaBridge, public testing::WithParamInterface<DefaultCase> {};

TEST_P(JavaBridgeDefaults, AMissingMethodAnswersTheNeutralDefault) {
  // Were the method there, it would answer something else.
  const std::string method = GetParam().method;
  // The row does not say which type its method returns, so every type gets an answer under the
  // same name. Each differs from the default of its type, such as 7 against 0 or -1, so a call
  // that went through would be noticed.
  java_.ints[method] = 7;
  java_.booleans[method] = JNI_TRUE;
  java_.floats[method] = 0.5f;
  java_.longs[method] = 9;
  java_.strings[method] = "answer";
  java_.byteArrays[method] = "xy";
  java_.missingMethods.push_back(method);
  EXPECT_EQ(GetParam().ask(), GetParam().fallback);
  // The default has to come from the failed lookup, without any call into Java.
  EXPECT_TRUE(java_.invocations().empty());
}

INSTANTIATE_TEST_SUITE_P(Calls, JavaBridgeDefaults, testing::ValuesIn(kDefaultCases), testsupport::ParamName());

TEST_F(JavaBridge, AnswersAreConverted) {
  java_.ints["javaGetVersionCode"] = 412;
  java_.ints["getVisibleFrameHeight"] = 1794;
  // Differs from the -1 used when the method is missing, so the check below sees a real answer.
  java_.ints["getNetworkState"] = 0;
  // 0.125 is a power of two and exact in a float, which allows the comparison with EXPECT_EQ.
  java_.floats["getBannerAdHeightPercent"] = 0.125f;
  java_.booleans["canShowSmartInterstitial"] = JNI_TRUE;
  java_.booleans["javaConsentNeed"] = JNI_TRUE;
  java_.strings["getSdPath"] = "/sdcard/Tarnwick/spades";
  EXPECT_EQ(systemGetVersionCode(), 412);
  EXPECT_EQ(systemGetVisibleFrameHeight(), 1794);
  EXPECT_EQ(systemGetNetworkState(), 0);
  EXPECT_EQ(systemGetBannerAdHeightPercent(), 0.125f);
  EXPECT_TRUE(systemCanShowInterstitial());
  EXPECT_TRUE(systemConsentNeed());
  // No answer was set for this method, so it shows that the true of the other two queries is not
  // simply what every boolean call returns.
  EXPECT_FALSE(systemConsentFormCanShow());
  EXPECT_EQ(getSdPath(), "/sdcard/Tarnwick/spades");
  // One entry, because only one call here returns a string. JNI's own UTF functions give modified
  // UTF-8, which splits characters above U+FFFF into two surrogate halves; getBytes("UTF-8") gives
  // the standard form.
  EXPECT_EQ(java_.conversions, Lines{"UTF-8"}) << "strings come back through getBytes(\"UTF-8\")";
}

TEST_F(JavaBridge, NullStringAnswersAreEmptyText) {
  // std::nullopt makes FakeJava answer a Java null, as opposed to an empty string.
  java_.strings["getSdPath"] = std::nullopt;
  java_.strings["javaGetVersion"] = std::nullopt;
  EXPECT_EQ(getSdPath(), "");
  EXPECT_EQ(systemGetVersion(), "");
  // No getBytes call may be made on a null reference.
  EXPECT_TRUE(java_.conversions.empty());
}

struct VersionCase {
  const char* name;
  // What Java returns.
  const char* answer;
  // What is left of it after the cut.
  const char* kept;
};

class JavaBridgeVersion : public JavaBridge, public testing::WithParamInterface<VersionCase> {};

TEST_P(JavaBridgeVersion, KeepsAtMostNineteenCharacters) {
  java_.strings["javaGetVersion"] = std::string(GetParam().answer);
  EXPECT_EQ(systemGetVersion(), GetParam().kept);
}

// The limit counts UTF-8 bytes. In the last row "4.2.0 " takes 6 bytes and each spade 3, so four
// spades end at byte 18, and the fifth would need bytes 19 to 21 and is dropped whole. In the row
// before it the text is plain ASCII, so exactly 19 characters remain.
const VersionCase kVersionCases[] = {
    {"Empty", "", ""},
    {"Short", "3.1.4", "3.1.4"},
    {"ExactlyNineteen", "1234567890123456789", "1234567890123456789"},
    {"Twenty", "12345678901234567890", "1234567890123456789"},
    {"Long", "4.2.0 (build 2026-12-23 release)", "4.2.0 (build 2026-1"},
    // Whole characters only: the spade that would straddle the limit goes.
    {"CharacterAcrossTheLimit", "4.2.0 \xE2\x99\xA0\xE2\x99\xA0\xE2\x99\xA0\xE2\x99\xA0\xE2\x99\xA0",
     "4.2.0 \xE2\x99\xA0\xE2\x99\xA0\xE2\x99\xA0\xE2\x99\xA0"},
};
INSTANTIATE_TEST_SUITE_P(Version, JavaBridgeVersion, testing::ValuesIn(kVersionCases), testsupport::ParamName());

struct LongCase {
  const char* name;
  // The 64-bit value as Java returns it.
  jlong answer;
  // The 32-bit value the caller gets.
  int32_t kept;
};

class JavaBridgeRemoteLong : public JavaBridge, public testing::WithParamInterface<LongCase> {};

// The value is cut, not clamped: one too large for 32 bits does not become INT32_MAX.
TEST_P(JavaBridgeRemoteLong, KeepsTheLowThirtyTwoBits) {
  java_.longs["tagManager_getLong"] = GetParam().answer;
  EXPECT_EQ(systemTagManagerGetLong("interstitialRound"), GetParam().kept);
}

// Only the lower half counts: 2^32 + 5 becomes 5. The result is then read as signed, so
// 0x80000000, a positive number in 64 bits, becomes INT32_MIN, and 0x1ffffffff, whose low 32 bits
// are all set, becomes -1.
const LongCase kLongCases[] = {
    {"Small", 3, 3},
    {"MinusOne", -1, -1},
    {"AboveTwoToTheThirtyTwo", (jlong{1} << 32) + 5, 5},
    {"TwoToTheThirtyOne", jlong{0x80000000}, INT32_MIN},
    {"LargestInt", jlong{0x7fffffff}, INT32_MAX},
    {"AllLowBitsSet", jlong{0x1ffffffff}, -1},
};
INSTANTIATE_TEST_SUITE_P(RemoteLong, JavaBridgeRemoteLong, testing::ValuesIn(kLongCases), testsupport::ParamName());

TEST_F(JavaBridge, OldSaveIsCopiedWithATerminatingZero) {
  // The length is given because the second byte is zero; without it the string would end after one
  // byte.
  const std::string record("\x01\x00\x02\x03\x04\x05\x06\x07\x08\x09\xff", 11);
  java_.byteArrays["getOldSave"] = record;
  int length = 0;
  uint8_t* buffer = systemGetOldSave(length, "/data/files/");
  ASSERT_NE(buffer, nullptr);
  // Counts the record only. The buffer holds one byte more, so reading buffer[11] below stays
  // inside it.
  EXPECT_EQ(length, 11);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 11), record);
  EXPECT_EQ(buffer[11], 0);
  delete[] buffer;
}

TEST_F(JavaBridge, OldSaveAnsweredNullIsNull) {
  java_.byteArrays["getOldSave"] = std::nullopt;
  // Not 0 at the start, so that the check shows the call resetting it when there is no save.
  int length = 5;
  EXPECT_EQ(systemGetOldSave(length, "/data/files/"), nullptr);
  EXPECT_EQ(length, 0);
}

TEST_F(JavaBridge, UnicodeTextRoundTripsAsUtf8) {
  // Covers two-byte letters and three-byte katakana on the way from Java; the call below sends a
  // two-byte letter and a three-byte symbol the other way.
  java_.strings["getSdPath"] = "/sdcard/Jürgen/トランプ";
  EXPECT_EQ(getSdPath(), "/sdcard/Jürgen/トランプ");
  systemInitMultiplayerGame("Zoë ♠");
  EXPECT_EQ(java_.calls.back(), "systemInitMultiplayerGame(\"Zoë ♠\")");
}

TEST_F(JavaBridge, TheClassIsLookedUpOnceAndKeptAsAGlobalReference) {
  systemStartAd();
  systemConsentNeed();
  systemGetVersion();
  int finds = 0;
  // The comparison adds 1 for each lookup of the class and 0 for any other line.
  for (const std::string& line : java_.calls) finds += line == kFindClass;
  EXPECT_EQ(finds, 1);
  // A class reference kept between calls has to be global; a local one is valid only in its thread
  // and until control returns to Java.
  EXPECT_EQ(java_.liveGlobalRefs(), 1);
}

TEST_F(JavaBridge, OnlineCallsLookTheClassUpEveryTime) {
  systemMultiplayerLeaveGame();
  systemMultiplayerLeaveGame();
  // Both calls log the same three lines, so the second gained nothing from the first.
  EXPECT_EQ(java_.calls,
            (Lines{kFindClass, "GetStaticMethodID systemMultiplayerLeaveGame ()V", "systemMultiplayerLeaveGame()",
                   kFindClass, "GetStaticMethodID systemMultiplayerLeaveGame ()V", "systemMultiplayerLeaveGame()"}));
  EXPECT_EQ(java_.liveGlobalRefs(), 0) << "online calls never fill the cache";
}

TEST_F(JavaBridge, MissingClassGivesDefaultsAndIsLookedUpAgainLater) {
  java_.classExists = false;
  EXPECT_EQ(systemGetNetworkState(), -1);
  EXPECT_EQ(systemGetVisibleFrameHeight(), -1);
  systemStartAd();
  systemMultiplayerLeaveGame();
  // Four calls, four class lookups and no method lookup: a failure is not remembered, and each
  // call gives up before it asks for a method.
  EXPECT_EQ(java_.calls, (Lines{kFindClass, kFindClass, kFindClass, kFindClass}));
  EXPECT_EQ(java_.liveGlobalRefs(), 0);
  java_.classExists = true;
  java_.ints["getNetworkState"] = 2;
  EXPECT_EQ(systemGetNetworkState(), 2);
  // The first lookup that succeeds fills the cache.
  EXPECT_EQ(java_.liveGlobalRefs(), 1);
}

// The engine thread never returns to Java between calls, so a thrown exception must not linger.
TEST_F(JavaBridge, AThrowingPlatformMethodLeavesNoExceptionForTheNextCall) {
  java_.throwingMethods = {"javaStartAd", "getNetworkState", "getSdPath"};
  java_.ints["getNetworkState"] = 3;
  systemStartAd();
  EXPECT_FALSE(java_.exceptionPending());
  // The method exists, so the -1 for a missing one does not apply. The 3 set above does not arrive
  // either, because the method throws, and the caller gets 0.
  EXPECT_EQ(systemGetNetworkState(), 0);
  EXPECT_EQ(getSdPath(), "");
  EXPECT_FALSE(java_.exceptionPending());
  // An ordinary call afterwards shows that the bridge still works after the exceptions.
  java_.ints["javaGetVersionCode"] = 9;
  EXPECT_EQ(systemGetVersionCode(), 9);
}

TEST_F(JavaBridge, ADetachedThreadIsAttachedOnce) {
  // Makes FakeJava treat the calling thread as unknown to the VM, so the bridge has to attach it
  // before it can use JNI.
  java_.attached = false;
  systemStartAd();
  systemStartAd();
  // The thread stays attached after the first call, so the second must not attach it again.
  EXPECT_EQ(java_.attachCount(), 1);
  EXPECT_EQ(java_.calls.back(), "javaStartAd()");
}

TEST_F(JavaBridge, RewardVerifiedIsConfirmedEvenBeforeTheApplicationExists) {
  // The case depends on this global being null, so tests that set it have to put it back.
  ASSERT_EQ(app, nullptr);
  cppRewardedVideoVerified();
  EXPECT_EQ(java_.calls.back(), "rewardedVideoComplete()");
  // Without an application no event is queued, yet Java is still told that the reward was handled.
  // With one, both happen, as RegisteredEntryPointsReachTheHandlers shows.
  EXPECT_EQ(AppEventQueue::size(), 0u);
}

TEST_F(JavaBridge, AnalyticsGoToTheObserverAndToJava) {
  Lines observed;
  setLogEventObserver(
      [&observed](const std::string& name, const std::string&, const std::string&, int) { observed.push_back(name); });
  systemLogEvent("StartMultiplayer");
  // The observer is kept outside this test and refers to a local vector, so it has to be removed
  // before that goes out of scope.
  setLogEventObserver(nullptr);
  EXPECT_EQ(observed, Lines{"StartMultiplayer"});
  EXPECT_EQ(java_.calls.back(), "javaLogEventParam0(\"StartMultiplayer\", \"\", \"\", 0)");
}

// What JNIOnLoad must put on the platform class, in this order.
const std::pair<const char*, const char*> kNatives[] = {
    {"cppAdsShowed", "(F)V"},
    {"cppNetworkConnected", "(Z)V"},
    {"cppTagManagerResult", "()V"},
    {"cppRewardedVideoVerified", "()V"},
    {"nativeConsentVerified", "()V"},
    {"nativeConsentError", "()V"},
    {"nativeConsentStateReady", "()V"},
    {"nativeMultiplayerNeedsUpdate", "()V"},
    {"nativeStartMultiplayerGame", "(Ljava/lang/String;)V"},
    {"nativeSetMultiplayerState", "(Ljava/lang/String;)V"},
    {"nativeSetMultiplayerGameState", "(I)V"},
    {"nativeOpponentFind", "(Ljava/lang/String;)V"},
    {"cppGamePlayIsLoggedIn", "(Ljava/lang/String;)V"},
    {"nativeUserJson", "(Ljava/lang/String;)V"},
    {"nativeLeaderboardJson", "(Ljava/lang/String;)V"},
    {"nativeOnPreviousTournamentJson", "(Ljava/lang/String;)V"},
    {"nativeOnDeleteAccount", "(Z)V"},
    {"nativeSelfImageLoaded", "()V"},
    {"nativeSelfImageLoadedS", "()V"},
};

TEST_F(JavaBridge, LoadRegistersTheNineteenNatives) {
  ASSERT_TRUE(JNIOnLoad(java_.env()));
  // Has to be an ASSERT: the loop below indexes registered by the length of the table.
  ASSERT_EQ(java_.registered.size(), std::size(kNatives));
  // Fails the build when the bridge's own count and this table no longer agree.
  static_assert(std::size(kNatives) == kNativeMethodCount);
  for (size_t i = 0; i < std::size(kNatives); ++i) {
    EXPECT_EQ(java_.registered[i].name, kNatives[i].first);
    EXPECT_EQ(java_.registered[i].signature, kNatives[i].second);
    EXPECT_NE(java_.registered[i].function, nullptr);
  }
}

TEST_F(JavaBridge, LoadWithoutTheClassSaysSoAndRegistersNothing) {
  java_.classExists = false;
  // Starts the capture that GetCapturedStderr() ends; the two calls must come in pairs.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(JNIOnLoad(java_.env()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string("Native registration unable to find class '") + jniClassName + "'\n");
  EXPECT_TRUE(java_.registered.empty());
}

TEST_F(JavaBridge, FailedRegistrationSaysSo) {
  // The class is found here and only RegisterNatives reports an error, which gives a different
  // message from the case above.
  java_.registerResult = JNI_ERR;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(JNIOnLoad(java_.env()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("RegisterNatives failed for '") + jniClassName + "'\n");
}

TEST_F(JavaBridge, LibraryLoadHookInstallsTheVmRegistersAndCreatesTheApplication) {
  // Cleared first, so that the later check proves the hook itself stored the VM.
  engine::Application::setJavaVM(nullptr);
  // The value returned tells the VM which JNI version the library needs.
  EXPECT_EQ(JNI_OnLoad(java_.vm(), nullptr), JNI_VERSION_1_4);
  EXPECT_EQ(engine::Application::getJavaVM(), java_.vm());
  EXPECT_EQ(java_.registered.size(), std::size(kNatives));
  // The hook's application would live for the process; it goes here so later tests can make their own.
  auto* created = dynamic_cast<GameApp*>(engine::Application::getInstance());
  EXPECT_NE(created, nullptr);
  // If the cast failed this is nullptr, which delete accepts.
  delete created;
}

// A GameApp that does nothing at launch. Its unnamed namespace keeps it apart from classes of the
// same name in other test sources.
class BareGameApp : public GameApp {
 public:
  bool onLaunch() override { return true; }
};

// The registered entry points, called as Java would: they convert and reach the handlers.
TEST_F(JavaBridge, RegisteredEntryPointsReachTheHandlers) {
  ASSERT_TRUE(JNIOnLoad(java_.env()));
  // Finds a registered function by its Java name. The result is an untyped pointer, so each caller
  // must cast it to the type that fits the signature in kNatives: "(I)V" becomes IntArgument, for
  // example.
  auto entry = [this](const std::string& name) -> void* {
    for (const auto& native : java_.registered)
      if (native.name == name) return native.function;
    ADD_FAILURE() << name << " not registered";
    return nullptr;
  };
  using NoArguments = void (*)(JNIEnv*, jobject);
  using TextArgument = void (*)(JNIEnv*, jobject, jstring);
  using IntArgument = void (*)(JNIEnv*, jobject, jint);

  Lines online;
  OnlineCallbacks callbacks;
  // Each handler puts its own word in front, so a text that reached the wrong one would show in
  // the log.
  callbacks.onNativeSetMultiplayerState = [&online](const std::string& text) { online.push_back("move " + text); };
  callbacks.onGamePlayIsLoggedIn = [&online](const std::string& text) { online.push_back("player " + text); };
  callbacks.onNativeSetMultiplayerGameState = [&online](int state) {
    online.push_back("state " + std::to_string(state));
  };
  // The callbacks are kept globally and refer to the local vector, so they are replaced with empty
  // ones before the test ends.
  setOnlineCallbacks(std::move(callbacks));

  {
    // Lives only for the two calls that queue events; the global is set back to null before it is
    // destroyed.
    BareGameApp application;
    app = &application;
    reinterpret_cast<NoArguments>(entry("nativeConsentStateReady"))(java_.env(), nullptr);
    reinterpret_cast<NoArguments>(entry("cppRewardedVideoVerified"))(java_.env(), nullptr);
    app = nullptr;
  }
  // Static, so it is reset to keep a pending save from carrying over into later tests.
  Profile::needSave = 0;
  jstring move = java_.newString("2,3,14,1");
  reinterpret_cast<TextArgument>(entry("nativeSetMultiplayerState"))(java_.env(), nullptr, move);
  // The test created this local reference and has to delete it itself, or TearDown would count it
  // as a leak.
  java_.deleteLocal(move);
  // A null string must reach the handler as empty text, which gives the entry "player " with
  // nothing after it.
  reinterpret_cast<TextArgument>(entry("cppGamePlayIsLoggedIn"))(java_.env(), nullptr, nullptr);
  // What the VM hands out for "Zoë 😀": the emoji as two three-byte surrogate halves.
  jstring name = java_.newString("Zo\xC3\xAB \xED\xA0\xBD\xED\xB8\x80");
  reinterpret_cast<TextArgument>(entry("cppGamePlayIsLoggedIn"))(java_.env(), nullptr, name);
  java_.deleteLocal(name);
  reinterpret_cast<IntArgument>(entry("nativeSetMultiplayerGameState"))(java_.env(), nullptr, 4);
  setOnlineCallbacks({});

  // The name arrives as standard UTF-8. The halves D83D and DE00 are joined as 0x10000 + (0x3D <<
  // 10) + 0x200 = 0x1F600, which is encoded in the four bytes F0 9F 98 80.
  EXPECT_EQ(online, (Lines{"move 2,3,14,1", "player ", "player Zo\xC3\xAB \xF0\x9F\x98\x80", "state 4"}));
  EXPECT_EQ(java_.utfCharsHeld(), 0) << "the characters of a text native are released after the call";
  Lines heard;
  // The consent and reward natives only queued their events, which are still waiting here, while
  // the online natives called their handlers at once.
  AppEventQueue::drain([&heard](int32_t value1, int32_t value2) {
    heard.push_back(std::to_string(value1) + " " + std::to_string(value2));
  });
  EXPECT_EQ(heard, (Lines{std::to_string(PROC_CONSENT_READY) + " 0", std::to_string(PROC_REWARD_VERIFIED) + " 1"}));
  // The reward confirmation is still the last call into Java, so none of the online natives called
  // back into it.
  EXPECT_EQ(java_.calls.back(), "rewardedVideoComplete()");
}

}  // namespace
