#pragma once
// The callbacks the platform part makes into the core, as plain C++ handlers (the registered JNI natives only
// convert their arguments and call these), and the registration of the natives on the platform class.
// The platform delivers every callback on the engine thread.
#include <functional>
#include <string>

struct JNIEnv_;

// Registers the 19 natives on jniClassName; false (with a line on stderr) when the class or registration fails.
bool JNIOnLoad(JNIEnv_* env);
// How many natives JNIOnLoad registers.
inline constexpr int kNativeMethodCount = 19;

// Where the online subsystem receives its callbacks; an empty function drops that callback.
struct OnlineCallbacks {
  std::function<void(const std::string& text)> onNativeStartMultiplayerGame;
  std::function<void(const std::string& text)> onNativeSetMultiplayerState;
  std::function<void(int state)> onNativeSetMultiplayerGameState;
  std::function<void(const std::string& text)> onNnativeOpponentFind;
  // The name of the signed-in player.
  std::function<void(const std::string& name)> onGamePlayIsLoggedIn;
  std::function<void(const std::string& text)> onNativeAccount;
  std::function<void(const std::string& text)> onNativeGetCurrentTournament;
  std::function<void(const std::string& text)> onNativeGetLastTournament;
};
void setOnlineCallbacks(OnlineCallbacks callbacks);

// Adverts, network and remote configuration
void cppAdsShowed(float value);
void cppNetworkConnected(bool connected);
void cppTagManagerResult();
// Queues PROC_REWARD_VERIFIED for the layers and always confirms the reward to the platform.
void cppRewardedVideoVerified();

// Consent
void nativeConsentVerified();
void nativeConsentError();
void nativeConsentStateReady();

// Online game service
void nativeMultiplayerNeedsUpdate();
void nativeStartMultiplayerGame(const std::string& text);
void nativeSetMultiplayerState(const std::string& text);
void nativeSetMultiplayerGameState(int state);
void nativeOpponentFind(const std::string& text);
void cppGamePlayIsLoggedIn(const std::string& name);
void nativeUserJson(const std::string& text);
void nativeLeaderboardJson(const std::string& text);
void nativeOnPreviousTournamentJson(const std::string& text);
void nativeOnDeleteAccount(bool deleted);
void nativeSelfImageLoaded();
void nativeSelfImageLoadedS();
