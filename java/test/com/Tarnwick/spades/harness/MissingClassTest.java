package com.Tarnwick.spades.harness;

import java.nio.charset.StandardCharsets;

/**
 * Runs on a class path without the platform class: the load hook says so on standard error (the runner checks
 * that), still creates the application, and every outgoing call answers its default without reaching Java.
 */
public final class MissingClassTest {
  private MissingClassTest() {}

  public static void main(String[] arguments) {
    Checks checks = new Checks();
    try {
      Class.forName("com.Tarnwick.spades.free.MainActivity");
      checks.check(false, "the platform class must be missing from this class path");
    } catch (ClassNotFoundException expected) {
      checks.check(true, "the platform class is missing");
    }
    NativeHooks.load();
    checks.check(NativeHooks.applicationCreated(), "the load hook created the application object anyway");

    String[][] defaults = {
        {"systemGetVersion", ""},
        {"systemGetVersionCode", "0"},
        {"systemGetVisibleFrameHeight", "-1"},
        {"getSdPath", ""},
        {"systemTagManagerGetLong", "0", "interstitialRound"},
        {"systemGetBannerAdHeightPercent", "0"},
        {"systemCanShowInterstitial", "false"},
        {"systemConsentNeed", "false"},
        {"systemConsentFormCanShow", "false"},
        {"systemGetNetworkState", "-1"},
        {"systemGetOldSave", "null length=0", "/data/files/"},
    };
    for (String[] row : defaults) {
      String[] args = new String[row.length - 2];
      System.arraycopy(row, 2, args, 0, args.length);
      checks.equal(row[1], NativeHooks.call(row[0], args), row[0] + " without the class");
    }
    // Calls without an answer do nothing. Each failed lookup leaves a NoClassDefFoundError behind; one left pending
    // would make the checker warn (and the VM refuse) at the next JNI call of the same native frame.
    String[] silent = {"systemStartAd", "systemRewardedVideoComplete", "systemGamePlayDeleteAccount",
        "systemMultiplayerLeaveGame", "systemLogEventName"};
    for (String function : silent) {
      checks.equal(2, NativeHooks.repeat(function, 2, "DialogShow"), function + " without the class");
    }
    byte[] version = NativeHooks.callBytes("systemGetVersion");
    checks.equal("", new String(version, StandardCharsets.UTF_8), "the version stays empty");
    checks.finish();
  }
}
