package com.Tarnwick.spades.free;

import com.Tarnwick.spades.desktop.EngineQueue;
import com.Tarnwick.spades.desktop.Identity;
import com.Tarnwick.spades.desktop.OnlineClient;
import com.Tarnwick.spades.desktop.PlatformLog;
import java.nio.file.Path;

/**
 * The platform class of the desktop program, loaded into the VM the program starts inside itself: the natives
 * the core registers, every static method the core calls (with the desktop's answers: no adverts, no consent
 * form, no remote configuration; the online game service through OnlineClient), and the host's hooks to start,
 * stop and deliver queued natives.
 */
public final class MainActivity {
  private MainActivity() {}

  // Natives registered by the core once the VM is up. Only the engine thread calls them, through EngineQueue.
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

  static final String VERSION = "desktop";
  static final int VERSION_CODE = 1;

  // The game service's client; null until the platform has started.
  private static OnlineClient online;

  private static void called(String name, Object... arguments) {
    PlatformLog.line("call " + name + PlatformLog.describe(arguments) + " on " + EngineQueue.describeThread());
  }

  // The host's hooks.

  /**
   * Called by the program on its engine thread once the natives are registered. The broker settings are for the
   * online part; the credentials file is read here and its password goes nowhere but to the broker.
   */
  public static boolean desktopStart(
      String dataDir, String mqttHost, int mqttPort, String credentialsFile, String logFile) {
    EngineQueue.setEngineThread(Thread.currentThread());
    if (!PlatformLog.open(logFile)) return false;
    Identity identity;
    try {
      identity = credentialsFile.isEmpty() ? Identity.kept(Path.of(dataDir))
                                           : Identity.fromCredentials(Path.of(credentialsFile));
      online = new OnlineClient(identity, mqttHost, mqttPort);
    } catch (Exception e) {
      System.err.println("spades platform: the online part cannot start: " + e.getMessage());
      PlatformLog.close();
      return false;
    }
    PlatformLog.line("online: service identity " + identity.id + ", broker " + mqttHost + ":" + mqttPort);
    // A device with credentials is signed in under its user name.
    if (!credentialsFile.isEmpty()) {
      String name = identity.name;
      EngineQueue.post("cppGamePlayIsLoggedIn", () -> cppGamePlayIsLoggedIn(name));
    }
    online.start();
    return true;
  }

  /** Runs the natives the platform's threads queued; the program calls it between frames. */
  public static int deliverQueued() {
    return EngineQueue.deliver();
  }

  /** The program is closing: what still waits is dropped. */
  public static void desktopStop() {
    if (online != null) online.stop();
    online = null;
    EngineQueue.clear();
    PlatformLog.close();
  }

  // Device, app and start-up.
  public static String javaGetVersion() {
    called("javaGetVersion");
    return VERSION;
  }

  public static int javaGetVersionCode() {
    called("javaGetVersionCode");
    return VERSION_CODE;
  }

  public static void javaLoadingStep(int step) {
    called("javaLoadingStep", step);
  }

  public static void anrPingPongPause(boolean paused) {
    called("anrPingPongPause", paused);
  }

  // A desktop window has no on-screen keyboard: the core's own default.
  public static int getVisibleFrameHeight() {
    called("getVisibleFrameHeight");
    return -1;
  }

  // There is no previous generation on the desktop.
  public static String getSdPath() {
    called("getSdPath");
    return "";
  }

  public static byte[] getOldSave(String name) {
    called("getOldSave", name);
    return null;
  }

  public static void javaCallRateGame() {
    called("javaCallRateGame");
  }

  public static void openPrivacy() {
    called("openPrivacy");
  }

  // Analytics: the log is the desktop's only record.
  public static void javaLogEventParam0(String name, String text1, String text2, int number) {
    called("javaLogEventParam0", name, text1, text2, number);
  }

  // Remote configuration: none on the desktop, so every key answers 0 as an unknown key does.
  public static long tagManager_getLong(String key) {
    called("tagManager_getLong", key);
    return 0L;
  }

  // Adverts: none on the desktop.
  public static void javaStartAd() {
    called("javaStartAd");
  }

  public static void changeBannerAdVisibility(boolean visible) {
    called("changeBannerAdVisibility", visible);
  }

  public static float getBannerAdHeightPercent() {
    called("getBannerAdHeightPercent");
    return 0.0f;
  }

  public static boolean canShowSmartInterstitial() {
    called("canShowSmartInterstitial");
    return false;
  }

  public static void smart_interstitial_show() {
    called("smart_interstitial_show");
  }

  public static void rewardedVideoComplete() {
    called("rewardedVideoComplete");
  }

  // Consent: the desktop collects nothing that needs it, and has no form to show.
  public static boolean javaConsentNeed() {
    called("javaConsentNeed");
    return false;
  }

  public static boolean javaConsentFormCanShow() {
    called("javaConsentFormCanShow");
    return false;
  }

  public static void javaConsentFormShow() {
    called("javaConsentFormShow");
    EngineQueue.post("nativeConsentError()", MainActivity::nativeConsentError);
  }

  // Network: the connection that counts is the one to the game service's broker.
  public static int getNetworkState() {
    called("getNetworkState");
    return online != null && online.isConnected() ? 1 : -1;
  }

  public static void javaSendGenerateLead() {
    called("javaSendGenerateLead");
  }

  // Online game service.
  public static void getUserJson(int value) {
    called("getUserJson", value);
    if (online != null) online.requestAccount();
  }

  public static void gamePlayDeleteAccount() {
    called("gamePlayDeleteAccount");
    if (online != null) online.deleteAccount();
  }

  public static void startMultiplayerGame(int value) {
    called("startMultiplayerGame", value);
    if (online != null) online.search();
  }

  public static void systemInitMultiplayerGame(String deal) {
    called("systemInitMultiplayerGame", deal);
    if (online != null) online.sendDeal(deal);
  }

  public static void systemMultiplayerSendState(int value1, int value2, int value3, int value4) {
    called("systemMultiplayerSendState", value1, value2, value3, value4);
    if (online != null) online.sendMove(value1, value2, value3, value4);
  }

  public static void systemMultiplayerLeaveGame() {
    called("systemMultiplayerLeaveGame");
    if (online != null) online.leave();
  }

  public static void setNewRating(int value1, int value2, int value3) {
    called("setNewRating", value1, value2, value3);
    if (online != null) online.reportResult(value2, value3);
  }

  public static void getCurrentTournament(int value1, int value2) {
    called("getCurrentTournament", value1, value2);
    if (online != null) online.requestLeaderboard();
  }

  public static void getLastTournament(int value) {
    called("getLastTournament", value);
    if (online != null) online.requestLastTournament(value);
  }
}
