package com.Tarnwick.spades.free;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The platform class as the native core sees it: the natives the core registers on load, and every static method
 * the core calls, here as a recording test double. Each call is written down as "name signature [arguments]" and
 * answers with the value a test put in the matching field.
 */
public final class MainActivity {
  private MainActivity() {}

  // Natives registered by the library's load hook.
  public static native void cppAdsShowed(float value);

  public static native void cppNetworkConnected(boolean connected);

  public static native void cppTagManagerResult();

  public static native void cppRewardedVideoVerified();

  public static native void nativeConsentVerified();

  public static native void nativeConsentError();

  public static native void nativeConsentStateReady();

  public static native void nativeMultiplayerNeedsUpdate();

  public static native void nativeStartMultiplayerGame(String text);

  public static native void nativeSetMultiplayerState(String text);

  public static native void nativeSetMultiplayerGameState(int state);

  public static native void nativeOpponentFind(String text);

  public static native void cppGamePlayIsLoggedIn(String name);

  public static native void nativeUserJson(String text);

  public static native void nativeLeaderboardJson(String text);

  public static native void nativeOnPreviousTournamentJson(String text);

  public static native void nativeOnDeleteAccount(boolean deleted);

  public static native void nativeSelfImageLoaded();

  public static native void nativeSelfImageLoadedS();

  // What the core asked for, in order; turned off for bulk runs, which only count.
  public static final List<String> calls = new ArrayList<>();
  public static boolean keepCalls = true;
  // Calls per method name, including those not kept.
  public static final Map<String, Integer> callCounts = new HashMap<>();
  // The thread of every kept call, in the same order.
  public static final List<Thread> callThreads = new ArrayList<>();

  // Answers.
  public static String version = "";
  public static int versionCode;
  public static int visibleFrameHeight;
  public static String sdPath = "";
  public static byte[] oldSave;
  // Unknown keys answer 0, as the platform does.
  public static final Map<String, Long> remoteLongs = new HashMap<>();
  public static float bannerAdHeightPercent;
  public static boolean canShowInterstitial;
  public static boolean consentNeed;
  public static boolean consentFormCanShow;
  public static int networkState;

  public static void resetCalls() {
    calls.clear();
    callCounts.clear();
    callThreads.clear();
    keepCalls = true;
  }

  public static int count(String name) {
    return callCounts.getOrDefault(name, 0);
  }

  private static String describe(Object value) {
    if (value == null) return "null";
    if (value instanceof String) return "\"" + value + "\"";
    return String.valueOf(value);
  }

  private static void record(String name, String signature, Object... arguments) {
    callCounts.merge(name, 1, Integer::sum);
    if (!keepCalls) return;
    StringBuilder line = new StringBuilder(name).append(signature).append(" [");
    for (int i = 0; i < arguments.length; ++i) {
      if (i > 0) line.append(", ");
      line.append(describe(arguments[i]));
    }
    calls.add(line.append(']').toString());
    callThreads.add(Thread.currentThread());
  }

  // Device, app and start-up.
  public static String javaGetVersion() {
    record("javaGetVersion", "()Ljava/lang/String;");
    return version;
  }

  public static int javaGetVersionCode() {
    record("javaGetVersionCode", "()I");
    return versionCode;
  }

  public static void javaLoadingStep(int step) {
    record("javaLoadingStep", "(I)V", step);
  }

  public static void anrPingPongPause(boolean paused) {
    record("anrPingPongPause", "(Z)V", paused);
  }

  public static int getVisibleFrameHeight() {
    record("getVisibleFrameHeight", "()I");
    return visibleFrameHeight;
  }

  public static String getSdPath() {
    record("getSdPath", "()Ljava/lang/String;");
    return sdPath;
  }

  public static byte[] getOldSave(String name) {
    record("getOldSave", "(Ljava/lang/String;)[B", name);
    return oldSave;
  }

  public static void javaCallRateGame() {
    record("javaCallRateGame", "()V");
  }

  public static void openPrivacy() {
    record("openPrivacy", "()V");
  }

  // Analytics.
  public static void javaLogEventParam0(String name, String text1, String text2, int number) {
    record("javaLogEventParam0", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", name, text1, text2,
        number);
  }

  // Remote configuration.
  public static long tagManager_getLong(String key) {
    record("tagManager_getLong", "(Ljava/lang/String;)J", key);
    return remoteLongs.getOrDefault(key, 0L);
  }

  // Adverts.
  public static void javaStartAd() {
    record("javaStartAd", "()V");
  }

  public static void changeBannerAdVisibility(boolean visible) {
    record("changeBannerAdVisibility", "(Z)V", visible);
  }

  public static float getBannerAdHeightPercent() {
    record("getBannerAdHeightPercent", "()F");
    return bannerAdHeightPercent;
  }

  public static boolean canShowSmartInterstitial() {
    record("canShowSmartInterstitial", "()Z");
    return canShowInterstitial;
  }

  public static void smart_interstitial_show() {
    record("smart_interstitial_show", "()V");
  }

  public static void rewardedVideoComplete() {
    record("rewardedVideoComplete", "()V");
  }

  // Consent and privacy.
  public static boolean javaConsentNeed() {
    record("javaConsentNeed", "()Z");
    return consentNeed;
  }

  public static boolean javaConsentFormCanShow() {
    record("javaConsentFormCanShow", "()Z");
    return consentFormCanShow;
  }

  public static void javaConsentFormShow() {
    record("javaConsentFormShow", "()V");
  }

  // Network and the new-player event.
  public static int getNetworkState() {
    record("getNetworkState", "()I");
    return networkState;
  }

  public static void javaSendGenerateLead() {
    record("javaSendGenerateLead", "()V");
  }

  // Online game service.
  public static void getUserJson(int value) {
    record("getUserJson", "(I)V", value);
  }

  public static void gamePlayDeleteAccount() {
    record("gamePlayDeleteAccount", "()V");
  }

  public static void startMultiplayerGame(int value) {
    record("startMultiplayerGame", "(I)V", value);
  }

  public static void systemInitMultiplayerGame(String deal) {
    record("systemInitMultiplayerGame", "(Ljava/lang/String;)V", deal);
  }

  public static void systemMultiplayerSendState(int value1, int value2, int value3, int value4) {
    record("systemMultiplayerSendState", "(IIII)V", value1, value2, value3, value4);
  }

  public static void systemMultiplayerLeaveGame() {
    record("systemMultiplayerLeaveGame", "()V");
  }

  public static void setNewRating(int value1, int value2, int value3) {
    record("setNewRating", "(III)V", value1, value2, value3);
  }

  public static void getCurrentTournament(int value1, int value2) {
    record("getCurrentTournament", "(II)V", value1, value2);
  }

  public static void getLastTournament(int value) {
    record("getLastTournament", "(I)V", value);
  }
}
