#pragma once
// Outgoing calls on the app's platform part. Without a Java VM every call answers its neutral default.
#include <cstdint>
#include <functional>
#include <string>

// The Java class every call and every registered native lives on.
inline constexpr const char jniClassName[] = "com/Tarnwick/spades/free/MainActivity";

// The start-up stages reported to the platform, as their numbers.
enum SystemLoadingStep : int32_t {
  LOADING_STEP_STARTED = 0,
};

// The analytics event: name, two texts and a number, in that order.
void systemLogEvent(const std::string& name, const std::string& text1, const std::string& text2, int number);
// The stores' form: the number is 0.
void systemLogEvent(const std::string& name, const std::string& text1, const std::string& text2);
// The int is sent as its "%d" text in the second place, the number is 0.
void systemLogEvent(const std::string& name, const std::string& text, int value);
// Two empty texts and 0.
void systemLogEvent(const std::string& name);

// Sees every analytics event before it goes to the platform, so hosts without one (desktop, tests) can log them.
// An empty function removes the observer.
using LogEventObserver =
    std::function<void(const std::string& name, const std::string& text1, const std::string& text2, int number)>;
void setLogEventObserver(LogEventObserver observer);

// Device, app and start-up
// The app's version text, cut to 19 characters; empty without a platform.
std::string systemGetVersion();
int systemGetVersionCode();
void systemLoadingStep(SystemLoadingStep step);
// true on the way to the background, false on return.
void systemPingPongPause(bool paused);
// Pixels of the window left visible (shrinks under the on-screen keyboard); -1 without a platform.
int systemGetVisibleFrameHeight();
// The previous generation's directory; empty without a platform.
std::string getSdPath();
// The previous generation's settings record as a new[] buffer with one zero byte after the `length` bytes,
// or null (length 0) when there is none. The caller delete[]s it.
uint8_t* systemGetOldSave(int& length, const std::string& name);
void systemCallRateGame();
void systemOpenPrivacy();

// Remote configuration: the low 32 bits of the platform's long; 0 for an unknown key or without a platform.
int32_t systemTagManagerGetLong(const std::string& key);

// Adverts
void systemStartAd();
void systemSetBannerAdVisible(bool visible);
// The banner's height as a fraction of the screen height; 0 while no banner shows.
float systemGetBannerAdHeightPercent();
bool systemCanShowInterstitial();
void systemShowInterstitial();
void systemRewardedVideoComplete();

// Consent and privacy
bool systemConsentNeed();
bool systemConsentFormCanShow();
// The answer comes back as nativeConsentVerified or nativeConsentError.
void systemConsentFormShow();

// Negative without a connection (and without a platform), 0 or more with one.
int systemGetNetworkState();
void systemSendGenerateLead();

// Online game service; answers arrive as natives.
void systemMyNetworkProfileRequest(int value);
void systemGamePlayDeleteAccount();
void systemStartMultiplayerGame(int value);
void systemInitMultiplayerGame(const std::string& deal);
void systemMultiplayerSendState(int value1, int value2, int value3, int value4);
void systemMultiplayerLeaveGame();
void systemMultiplayerSetNewRating(int value1, int value2, int value3);
void systemGetCurrentTournament(int value1, int value2);
void systemMultiplayerGetLast(int value);
