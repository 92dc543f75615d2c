// Test-only natives of the Java harness (class com.Tarnwick.spades.harness.NativeHooks), bound by their exported
// names rather than registered, so the production registration list stays exactly the platform's 19 natives.
// They launch the application the load hook created on a headless host, step frames, run any outgoing call by
// name (once or many times in one native frame) and hand back what the handlers and layers recorded.
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformNatives.h"
#include "platform/TextEncoding.h"
#include "ui/Layer1.h"
#include "ui/ProcLayerType.h"

namespace {

using Arguments = std::vector<std::string>;
using Call = std::function<std::string(const Arguments&)>;

// Lines stay here in the order they were recorded, each already carrying its thread mark, until
// takeLog joins them and empties the vector.
std::vector<std::string> recorded;
// The last name cppGamePlayIsLoggedIn delivered, as its handler received it.
std::string loggedInName;
// Set by launch to its calling thread. Until then it holds the default id, which no running thread
// has, so anything recorded earlier is marked "other thread".
std::thread::id engineThread;
// Lives for the rest of the process, like the application it drives.
engine::HeadlessHost* host = nullptr;

// Compares at the moment of the call, so it has to run on the thread that delivers the event, not
// later when the log is read.
std::string threadMark() { return std::this_thread::get_id() == engineThread ? "engine thread" : "other thread"; }

// A finished line reads, for example, "procLayer PROC_ACCOUNT 1 on engine thread". The mark lets a
// test check which thread a handler ran on as well as what it received.
void record(const std::string& line) { recorded.push_back(line + " on " + threadMark()); }

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new message type that lacks a name here.
const char* procLayerName(ProcLayerType type) {
  switch (type) {
    case PROC_BACKGROUND:
      return "PROC_BACKGROUND";
    case PROC_FOREGROUND:
      return "PROC_FOREGROUND";
    case PROC_LANGUAGE:
      return "PROC_LANGUAGE";
    case PROC_REWARD_VERIFIED:
      return "PROC_REWARD_VERIFIED";
    case PROC_ONLINE_STARTED:
      return "PROC_ONLINE_STARTED";
    case PROC_ONLINE_STATE:
      return "PROC_ONLINE_STATE";
    case PROC_ACCOUNT:
      return "PROC_ACCOUNT";
    case PROC_CONSENT_READY:
      return "PROC_CONSENT_READY";
  }
  // Reached by a value that matches no case, such as an integer cast to the enum; the event still
  // gets a line in the log.
  return "PROC_UNKNOWN";
}

// Writes down every layer message it hears and consumes none.
class RecordingLayer : public Layer1 {
 public:
  // The result can be null when init fails, so launch tests it before adding the layer to the
  // scene.
  static RecordingLayer* create() {
    auto* layer = new RecordingLayer();
    return engine::autoreleasedOrNull(layer, layer->init());
  }
  bool procLayer(ProcLayerType type, int value) override {
    record(std::string("procLayer ") + procLayerName(type) + " " + std::to_string(value));
    return false;
  }
};

// Each handler writes its own name before the value, so a log line shows which callback was
// reached. The lambdas capture nothing and use only namespace-level state, so they stay valid
// however long they are kept.
void installRecordingCallbacks() {
  OnlineCallbacks callbacks;
  callbacks.onNativeStartMultiplayerGame = [](const std::string& text) {
    record("onNativeStartMultiplayerGame " + text);
  };
  callbacks.onNativeSetMultiplayerState = [](const std::string& text) {
    record("onNativeSetMultiplayerState " + text);
  };
  callbacks.onNativeSetMultiplayerGameState = [](int state) {
    record("onNativeSetMultiplayerGameState " + std::to_string(state));
  };
  callbacks.onNnativeOpponentFind = [](const std::string& text) { record("onNnativeOpponentFind " + text); };
  callbacks.onGamePlayIsLoggedIn = [](const std::string& name) {
    // Kept apart from the log line so that systemInitMultiplayerGameWithLoggedInName can send back
    // exactly this text, even after takeLog has emptied the log.
    loggedInName = name;
    record("onGamePlayIsLoggedIn " + name);
  };
  callbacks.onNativeAccount = [](const std::string& text) { record("onNativeAccount " + text); };
  callbacks.onNativeGetCurrentTournament = [](const std::string& text) {
    record("onNativeGetCurrentTournament " + text);
  };
  callbacks.onNativeGetLastTournament = [](const std::string& text) { record("onNativeGetLastTournament " + text); };
  setOnlineCallbacks(std::move(callbacks));
}

// An index past the end reads as an empty string, so a call given too few arguments still runs:
// integer() then yields 0 and flag() yields false.
std::string argument(const Arguments& arguments, size_t index) {
  return index < arguments.size() ? arguments[index] : std::string();
}

// Reads a leading decimal number and does not throw: "12abc" gives 12, while "abc" and an empty
// text give 0. A typing error in a test's argument therefore shows up as a 0, not as a failure.
int integer(const Arguments& arguments, size_t index) {
  return static_cast<int>(std::strtol(argument(arguments, index).c_str(), nullptr, 10));
}

// The match is exact, so "True" and "1" both count as false.
bool flag(const Arguments& arguments, size_t index) { return argument(arguments, index) == "true"; }

std::string text(bool value) { return value ? "true" : "false"; }

// Adapts a function that takes no arguments to the Call signature. Supplied arguments are ignored,
// and the empty result reaches Java as an empty array.
template <typename Function>
Call none(Function function) {
  return [function](const Arguments&) {
    function();
    return std::string();
  };
}

// "length=N " and the buffer's N + 1 bytes (the record and its terminating zero), or "null length=N".
std::string oldSave(const Arguments& arguments) {
  // Starting at -1 makes an untouched length visible: if the call returns null without setting it,
  // the answer is "null length=-1".
  int length = -1;
  uint8_t* buffer = systemGetOldSave(length, argument(arguments, 0));
  if (buffer == nullptr) return "null length=" + std::to_string(length);
  std::string result = "length=" + std::to_string(length) + " ";
  // The explicit byte count keeps zero bytes inside the record, where a plain C string append
  // would stop at the first one. For a length of 3, four bytes are copied.
  result.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length) + 1);
  // The buffer belongs to this caller and is released with the array form of delete, after its
  // bytes have been copied into the result.
  delete[] buffer;
  return result;
}

std::string bannerHeight() {
  char buffer[32];
  // %g writes up to six significant digits without trailing zeros, so 0.125 becomes "0.125" and
  // zero becomes "0"; std::to_string would give "0.125000".
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(systemGetBannerAdHeightPercent()));
  return buffer;
}

// Gives every outgoing call the same shape, texts in and text out, so that call and repeat can
// find it by name. The table is built on first use. A key must match the string the Java side
// passes, and a new outgoing call needs an entry here to be reachable.
const std::map<std::string, Call>& outgoingCalls() {
  static const std::map<std::string, Call> kCalls = {
      {"systemGetVersion", [](const Arguments&) { return systemGetVersion(); }},
      {"systemGetVersionCode", [](const Arguments&) { return std::to_string(systemGetVersionCode()); }},
      {"systemLoadingStep",
       [](const Arguments& a) {
         // The number is cast without a range check, so a test can also pass values outside the
         // enumerators. A missing argument becomes 0.
         systemLoadingStep(static_cast<SystemLoadingStep>(integer(a, 0)));
         return std::string();
       }},
      {"systemPingPongPause",
       [](const Arguments& a) {
         systemPingPongPause(flag(a, 0));
         return std::string();
       }},
      {"systemGetVisibleFrameHeight", [](const Arguments&) { return std::to_string(systemGetVisibleFrameHeight()); }},
      {"getSdPath", [](const Arguments&) { return getSdPath(); }},
      {"systemGetOldSave", oldSave},
      {"systemCallRateGame", none(systemCallRateGame)},
      {"systemOpenPrivacy", none(systemOpenPrivacy)},
      {"systemLogEvent",
       [](const Arguments& a) {
         // This entry and the next three reach the same C++ name with different argument lists. A
         // map key cannot be overloaded, so each form has a key of its own.
         systemLogEvent(argument(a, 0), argument(a, 1), argument(a, 2), integer(a, 3));
         return std::string();
       }},
      {"systemLogEventTexts",
       [](const Arguments& a) {
         systemLogEvent(argument(a, 0), argument(a, 1), argument(a, 2));
         return std::string();
       }},
      {"systemLogEventInt",
       [](const Arguments& a) {
         systemLogEvent(argument(a, 0), argument(a, 1), integer(a, 2));
         return std::string();
       }},
      {"systemLogEventName",
       [](const Arguments& a) {
         systemLogEvent(argument(a, 0));
         return std::string();
       }},
      {"systemTagManagerGetLong",
       [](const Arguments& a) { return std::to_string(systemTagManagerGetLong(argument(a, 0))); }},
      {"systemStartAd", none(systemStartAd)},
      {"systemSetBannerAdVisible",
       [](const Arguments& a) {
         systemSetBannerAdVisible(flag(a, 0));
         return std::string();
       }},
      {"systemGetBannerAdHeightPercent", [](const Arguments&) { return bannerHeight(); }},
      {"systemCanShowInterstitial", [](const Arguments&) { return text(systemCanShowInterstitial()); }},
      {"systemShowInterstitial", none(systemShowInterstitial)},
      {"systemRewardedVideoComplete", none(systemRewardedVideoComplete)},
      {"systemConsentNeed", [](const Arguments&) { return text(systemConsentNeed()); }},
      {"systemConsentFormCanShow", [](const Arguments&) { return text(systemConsentFormCanShow()); }},
      {"systemConsentFormShow", none(systemConsentFormShow)},
      {"systemGetNetworkState", [](const Arguments&) { return std::to_string(systemGetNetworkState()); }},
      {"systemSendGenerateLead", none(systemSendGenerateLead)},
      {"systemMyNetworkProfileRequest",
       [](const Arguments& a) {
         systemMyNetworkProfileRequest(integer(a, 0));
         return std::string();
       }},
      {"systemGamePlayDeleteAccount", none(systemGamePlayDeleteAccount)},
      {"systemStartMultiplayerGame",
       [](const Arguments& a) {
         systemStartMultiplayerGame(integer(a, 0));
         return std::string();
       }},
      {"systemInitMultiplayerGame",
       [](const Arguments& a) {
         systemInitMultiplayerGame(argument(a, 0));
         return std::string();
       }},
      {"systemMultiplayerSendState",
       [](const Arguments& a) {
         systemMultiplayerSendState(integer(a, 0), integer(a, 1), integer(a, 2), integer(a, 3));
         return std::string();
       }},
      // A text the core received from Java going back out unchanged.
      {"systemInitMultiplayerGameWithLoggedInName",
       [](const Arguments&) {
         // Takes no text from the caller. The name is empty until onGamePlayIsLoggedIn has run, so
         // a test has to deliver a login first.
         systemInitMultiplayerGame(loggedInName);
         return std::string();
       }},
      {"systemMultiplayerLeaveGame", none(systemMultiplayerLeaveGame)},
      {"systemMultiplayerSetNewRating",
       [](const Arguments& a) {
         systemMultiplayerSetNewRating(integer(a, 0), integer(a, 1), integer(a, 2));
         return std::string();
       }},
      {"systemGetCurrentTournament",
       [](const Arguments& a) {
         systemGetCurrentTournament(integer(a, 0), integer(a, 1));
         return std::string();
       }},
      {"systemMultiplayerGetLast",
       [](const Arguments& a) {
         systemMultiplayerGetLast(integer(a, 0));
         return std::string();
       }},
  };
  // The table is static, so the reference and the iterators that callers take from it stay valid.
  return kCalls;
}

// The Java side passes every text as its UTF-8 bytes, so characters outside the basic plane arrive unchanged.
std::string utf8(JNIEnv* env, jbyteArray bytes) {
  // A null array reads as an empty text, the same as an array of length zero.
  if (bytes == nullptr) return std::string();
  std::string result(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
  if (!result.empty()) {
    // Copies straight into the string's own storage, so no array elements are held and there is
    // nothing to release afterwards.
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(result.size()), reinterpret_cast<jbyte*>(result.data()));
  }
  return result;
}

// For real Java strings. JNI hands these out in modified UTF-8, where a character outside the
// basic plane is two three-byte surrogates, so they are converted to standard UTF-8 before use.
std::string utf8(JNIEnv* env, jstring text) {
  if (text == nullptr) return std::string();
  const char* chars = env->GetStringUTFChars(text, nullptr);
  // Null here means the VM could not provide the characters; there is then nothing to release.
  if (chars == nullptr) return std::string();
  std::string result = fromModifiedUtf8(chars);
  // Must follow the conversion, since chars is invalid once released.
  env->ReleaseStringUTFChars(text, chars);
  return result;
}

Arguments arguments(JNIEnv* env, jobjectArray array) {
  Arguments result;
  if (array == nullptr) return result;
  const jsize count = env->GetArrayLength(array);
  for (jsize i = 0; i < count; ++i) {
    // The cast is unchecked: the Java side has to pass an array of byte arrays, not of strings.
    auto element = static_cast<jbyteArray>(env->GetObjectArrayElement(array, i));
    // A null element still adds an empty text, so later arguments keep their positions.
    result.push_back(utf8(env, element));
    // Each element fetched creates a local reference. Dropping it at once keeps the count steady
    // however long the list is, so this helper does not add to what the leak check measures.
    if (element != nullptr) env->DeleteLocalRef(element);
  }
  return result;
}

// Answers travel as a byte array because they may hold zero bytes, as an old save does, and
// because NewStringUTF expects modified UTF-8. Returns null if the array cannot be allocated.
jbyteArray bytes(JNIEnv* env, const std::string& data) {
  jbyteArray array = env->NewByteArray(static_cast<jsize>(data.size()));
  if (array != nullptr && !data.empty()) {
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(data.size()), reinterpret_cast<const jbyte*>(data.data()));
  }
  return array;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_Tarnwick_spades_harness_NativeHooks_applicationCreated(JNIEnv*, jclass) {
  // A dynamic_cast of a null pointer is null, so this is false both when no application exists and
  // when it is of another type.
  return dynamic_cast<GameApp*>(engine::Application::getInstance()) != nullptr ? JNI_TRUE : JNI_FALSE;
}

// Launches the application on a headless host, runs the first frame so the loading scene is running, and puts a
// recording layer into it. The calling thread becomes the engine thread.
JNIEXPORT jboolean JNICALL Java_com_Tarnwick_spades_harness_NativeHooks_launch(JNIEnv* env, jclass, jstring assetsDir,
                                                                               jstring dataDir, jint width,
                                                                               jint height) {
  auto* application = dynamic_cast<GameApp*>(engine::Application::getInstance());
  // The host is stored before its launch is attempted and is not reset, so a process gets one
  // attempt: a later call returns false even if the first one failed.
  if (application == nullptr || host != nullptr) return JNI_FALSE;
  // Set before the callbacks are installed and the host launched, so events delivered during
  // launch already carry the right mark.
  engineThread = std::this_thread::get_id();
  engine::Files* files = engine::Files::getInstance();
  // Both paths are set before the host launches, so that the application starts up with the
  // harness's directories.
  files->setResourceRoot(utf8(env, assetsDir));
  files->setWritablePath(utf8(env, dataDir));
  files->setNotifyMissingFiles(false);
  installRecordingCallbacks();
  host = new engine::HeadlessHost(engine::Size{static_cast<float>(width), static_cast<float>(height)}, "harness");
  if (!host->launch(*application)) return JNI_FALSE;
  host->stepFrame();
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  RecordingLayer* layer = RecordingLayer::create();
  if (scene == nullptr || layer == nullptr) return JNI_FALSE;
  scene->addChild(layer);
  layer->scheduleThink();
  return JNI_TRUE;
}

// Does nothing before launch, or for a count of zero or less. Call it on the thread that called
// launch, or events from these frames are marked "other thread".
JNIEXPORT void JNICALL Java_com_Tarnwick_spades_harness_NativeHooks_stepFrames(JNIEnv*, jclass, jint count) {
  if (host == nullptr) return;
  for (jint i = 0; i < count; ++i) host->stepFrame();
}

// The recorded lines since the last call, one per line, as UTF-8.
JNIEXPORT jbyteArray JNICALL Java_com_Tarnwick_spades_harness_NativeHooks_takeLog(JNIEnv* env, jclass) {
  std::string joined;
  for (const std::string& line : recorded) joined += line + "\n";
  // Cleared after joining, so a line is handed over once. With nothing recorded the answer is an
  // empty array, not null.
  recorded.clear();
  return bytes(env, joined);
}

// One outgoing call by its C++ name with UTF-8 arguments; its answer as UTF-8, null for an unknown name.
JNIEXPORT jbyteArray JNICALL Java_com_Tarnwick_spades_harness_NativeHooks_call(JNIEnv* env, jclass, jstring function,
                                                                               jobjectArray args) {
  const auto& calls = outgoingCalls();
  const auto found = calls.find(utf8(env, function));
  // Null is kept for an unknown name, so Java can tell it from a call without a result, which
  // gives an empty array.
  if (found == calls.end()) return nullptr;
  return bytes(env, found->second(arguments(env, args)));
}

// The same call `times` times inside this one native frame, where a leaked local reference would pile up; the
// number of calls made, -1 for an unknown name.
JNIEXPORT jint JNICALL Java_com_Tarnwick_spades_harness_NativeHooks_repeat(JNIEnv* env, jclass, jstring function,
                                                                           jobjectArray args, jint times) {
  const auto& calls = outgoingCalls();
  const auto found = calls.find(utf8(env, function));
  if (found == calls.end()) return -1;
  // Converted once, ahead of the loop, so that the repetitions add no references except those made
  // by the outgoing call itself.
  const Arguments values = arguments(env, args);
  jint made = 0;
  // The answers are dropped. A count of zero or less makes no call and returns 0, distinct from
  // the -1 for an unknown name.
  for (; made < times; ++made) found->second(values);
  return made;
}

// Leaks `count` local references on purpose, so the harness can show that its leak check fails when it should.
JNIEXPORT void JNICALL Java_com_Tarnwick_spades_harness_NativeHooks_leakLocalReferences(JNIEnv* env, jclass,
                                                                                        jint count) {
  // The references are neither kept nor deleted, so they pile up until this native returns to
  // Java, when the VM frees them.
  for (jint i = 0; i < count; ++i) env->NewStringUTF("leaked");
}

}  // extern "C"
