// The handlers of the platform's callbacks, their JNI entry points and their registration.
#include "platform/PlatformNatives.h"

#include <jni.h>

#include <cstdio>
#include <utility>

#include "app/GameApp.h"
#include "platform/AppEventQueue.h"
#include "platform/JniBridge.h"
#include "platform/PlatformCalls.h"
#include "platform/TextEncoding.h"
#include "storage/Scores.h"
#include "ui/ProcLayerType.h"

namespace {

// Built on first use, so setOnlineCallbacks can run at any point of start-up. Until it does, every
// function in the set is empty and forward drops what arrives.
OnlineCallbacks& onlineCallbacks() {
  static OnlineCallbacks callbacks;
  return callbacks;
}

// The test matters: calling an empty std::function throws std::bad_function_call, and these calls
// run beneath a JNI entry point.
template <typename Callback, typename Value>
void forward(const Callback& callback, const Value& value) {
  if (callback) callback(value);
}

// The VM hands out modified UTF-8; the handlers get the standard UTF-8 every other text of the core is in, as a
// copy, so the string's characters are released before the handler runs.
template <void (*Handler)(const std::string&)>
void JNICALL withText(JNIEnv* env, jobject, jstring text) {
  // A null Java string still reaches the handler, as empty text, so the handler cannot tell it
  // from an empty string.
  if (env == nullptr || text == nullptr) {
    Handler(std::string());
    return;
  }
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (chars == nullptr) return;  // Out of memory: an OutOfMemoryError is already pending for the caller.
  // Building a std::string from a C string loses nothing here, because modified UTF-8 spells the
  // zero character C0 80. A pair such as U+1F600 arrives as ED A0 BD ED B8 80 and leaves as F0 9F
  // 98 80.
  const std::string received = fromModifiedUtf8(chars);
  env->ReleaseStringUTFChars(text, chars);
  Handler(received);
}

// The handler is a template argument, so each instance is a plain function whose address can go
// into the native table.
template <void (*Handler)()>
void JNICALL withNothing(JNIEnv*, jobject) {
  Handler();
}

template <void (*Handler)(bool)>
void JNICALL withBool(JNIEnv*, jobject, jboolean value) {
  Handler(value != JNI_FALSE);
}

void JNICALL adsShowedEntry(JNIEnv*, jobject, jfloat value) { cppAdsShowed(value); }

void JNICALL multiplayerGameStateEntry(JNIEnv*, jobject, jint state) { nativeSetMultiplayerGameState(state); }

// The cast erases the function's type, so the compiler cannot compare it with the signature text.
// An "(F)V" entry must take a jfloat after the environment and the object; a mismatch would
// compile and misread its arguments when called.
template <typename Function>
JNINativeMethod native(const char* name, const char* signature, Function function) {
  return JNINativeMethod{const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

}  // namespace

bool JNIOnLoad(JNIEnv* env) {
  // This lookup also fills the class cache that outgoing calls use later. On Android a natively
  // attached thread may not find app classes by name, so the load hook is the place to do it.
  jclass platformClass = FindClass(env);
  if (platformClass == nullptr) {
    std::fprintf(stderr, "Native registration unable to find class '%s'\n", jniClassName);
    return false;
  }
  const JNINativeMethod methods[] = {
      native("cppAdsShowed", "(F)V", adsShowedEntry),
      native("cppNetworkConnected", "(Z)V", withBool<cppNetworkConnected>),
      native("cppTagManagerResult", "()V", withNothing<cppTagManagerResult>),
      native("cppRewardedVideoVerified", "()V", withNothing<cppRewardedVideoVerified>),
      native("nativeConsentVerified", "()V", withNothing<nativeConsentVerified>),
      native("nativeConsentError", "()V", withNothing<nativeConsentError>),
      native("nativeConsentStateReady", "()V", withNothing<nativeConsentStateReady>),
      native("nativeMultiplayerNeedsUpdate", "()V", withNothing<nativeMultiplayerNeedsUpdate>),
      native("nativeStartMultiplayerGame", "(Ljava/lang/String;)V", withText<nativeStartMultiplayerGame>),
      native("nativeSetMultiplayerState", "(Ljava/lang/String;)V", withText<nativeSetMultiplayerState>),
      native("nativeSetMultiplayerGameState", "(I)V", multiplayerGameStateEntry),
      native("nativeOpponentFind", "(Ljava/lang/String;)V", withText<nativeOpponentFind>),
      native("cppGamePlayIsLoggedIn", "(Ljava/lang/String;)V", withText<cppGamePlayIsLoggedIn>),
      native("nativeUserJson", "(Ljava/lang/String;)V", withText<nativeUserJson>),
      native("nativeLeaderboardJson", "(Ljava/lang/String;)V", withText<nativeLeaderboardJson>),
      native("nativeOnPreviousTournamentJson", "(Ljava/lang/String;)V", withText<nativeOnPreviousTournamentJson>),
      native("nativeOnDeleteAccount", "(Z)V", withBool<nativeOnDeleteAccount>),
      native("nativeSelfImageLoaded", "()V", withNothing<nativeSelfImageLoaded>),
      native("nativeSelfImageLoadedS", "()V", withNothing<nativeSelfImageLoadedS>),
  };
  // The count passed to RegisterNatives is the header's constant, so adding a row without raising
  // it stops the build instead of leaving the last row unregistered.
  static_assert(sizeof methods / sizeof methods[0] == kNativeMethodCount, "JNIOnLoad(): native table size");
  if (env->RegisterNatives(platformClass, methods, kNativeMethodCount) != JNI_OK) {
    // A name or signature the class lacks leaves a NoSuchMethodError pending, which must not
    // outlive this call.
    if (env->ExceptionCheck()) env->ExceptionClear();
    std::fprintf(stderr, "RegisterNatives failed for '%s'\n", jniClassName);
    return false;
  }
  return true;
}

// Replaces the whole set, without merging: a function left empty in the new set silences that
// callback even if the old set had one.
void setOnlineCallbacks(OnlineCallbacks callbacks) { onlineCallbacks() = std::move(callbacks); }

void cppAdsShowed(float value) {
  if (app != nullptr) app->adsShowed(value);
}

void cppNetworkConnected(bool connected) {
  // A report that comes before the scores are loaded is dropped, not kept for later.
  if (app != nullptr && Scores::loaded) app->networkConnected(connected);
}

// Remote values are read when needed, so their arrival changes nothing.
void cppTagManagerResult() {}

void cppRewardedVideoVerified() {
  // The layers see this at the next queue drain, not inside the callback.
  if (app != nullptr) GameApp::pushEvent(EVENT_PROC_LAYERS, PROC_REWARD_VERIFIED, 1);
  // The platform waits for this answer even when no screen can hand out the reward yet.
  systemRewardedVideoComplete();
}

void nativeConsentVerified() {
  // Unlike the consent-ready event, this runs in the application at once, bypassing the queue.
  if (app != nullptr) app->concentAccept();
}

void nativeConsentError() {
  if (app != nullptr) app->concentError();
}

void nativeConsentStateReady() {
  if (app != nullptr) GameApp::pushEvent(EVENT_PROC_LAYERS, PROC_CONSENT_READY, 0);
}

// Registered although empty: Java throws UnsatisfiedLinkError when it calls a native method that
// has no implementation.
void nativeMultiplayerNeedsUpdate() {}

// The text belongs to the entry point and dies when this returns, so a callback that keeps it must
// copy it.
void nativeStartMultiplayerGame(const std::string& text) {
  forward(onlineCallbacks().onNativeStartMultiplayerGame, text);
}

void nativeSetMultiplayerState(const std::string& text) {
  forward(onlineCallbacks().onNativeSetMultiplayerState, text);
}

void nativeSetMultiplayerGameState(int state) { forward(onlineCallbacks().onNativeSetMultiplayerGameState, state); }

void nativeOpponentFind(const std::string& text) { forward(onlineCallbacks().onNnativeOpponentFind, text); }

void cppGamePlayIsLoggedIn(const std::string& name) { forward(onlineCallbacks().onGamePlayIsLoggedIn, name); }

void nativeUserJson(const std::string& text) { forward(onlineCallbacks().onNativeAccount, text); }

// The names differ across this step: leaderboard text goes to the current-tournament callback, as
// user text goes to the account one.
void nativeLeaderboardJson(const std::string& text) { forward(onlineCallbacks().onNativeGetCurrentTournament, text); }

void nativeOnPreviousTournamentJson(const std::string& text) {
  forward(onlineCallbacks().onNativeGetLastTournament, text);
}

void nativeOnDeleteAccount(bool) {}

void nativeSelfImageLoaded() {}

// The player's picture is not shown anywhere, so its arrival changes nothing.
void nativeSelfImageLoadedS() {}
