package com.Tarnwick.spades.harness;

import com.Tarnwick.spades.free.MainActivity;
import java.io.ByteArrayOutputStream;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;

/**
 * The platform bridge in a real Java VM: the library's load hook, every outgoing call with its Java name,
 * signature, arguments and converted answer, every registered native and its handler on the engine thread, the
 * app event queue drained by the next frame, and 10,000 calls of each kind without a local reference left behind
 * (the VM runs with -Xcheck:jni, whose warnings the runner turns into a failure).
 * Argument: the assets directory.
 */
public final class BridgeTest {
  private BridgeTest() {}

  private static final Checks checks = new Checks();
  private static final int BULK_CALLS = 10_000;
  private static final String ON_ENGINE = " on engine thread";

  /** One outgoing call: what the double answers, the one Java call expected and the answer the core returns. */
  private static final class OutgoingCase {
    final String function;
    final String[] arguments;
    final Runnable answer;
    final String expectedCall;
    final byte[] expectedResult;

    OutgoingCase(String function, String[] arguments, Runnable answer, String expectedCall, byte[] expectedResult) {
      this.function = function;
      this.arguments = arguments;
      this.answer = answer;
      this.expectedCall = expectedCall;
      this.expectedResult = expectedResult;
    }

    String javaName() {
      return expectedCall.substring(0, expectedCall.indexOf('('));
    }
  }

  private static final Runnable NO_ANSWER = () -> {};

  private static String[] args(String... values) {
    return values;
  }

  private static byte[] utf8(String text) {
    return text.getBytes(StandardCharsets.UTF_8);
  }

  private static byte[] concat(byte[]... parts) {
    ByteArrayOutputStream out = new ByteArrayOutputStream();
    for (byte[] part : parts) out.writeBytes(part);
    return out.toByteArray();
  }

  private static OutgoingCase call(String function, String[] arguments, Runnable answer, String expectedCall,
      String expectedResult) {
    return new OutgoingCase(function, arguments, answer, expectedCall, utf8(expectedResult));
  }

  private static final String LOG_EVENT = "javaLogEventParam0(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
  private static final byte[] OLD_RECORD = {1, 7, 42, 0x10, 0x44, 0, 0, 0, (byte) 0xFF, 1, 2};

  private static List<OutgoingCase> outgoingCases() {
    List<OutgoingCase> cases = new ArrayList<>();
    // Device, app and start-up.
    cases.add(call("systemGetVersion", args(), () -> MainActivity.version = "1.2.3-beta+build.20260101",
        "javaGetVersion()Ljava/lang/String; []", "1.2.3-beta+build.20"));
    cases.add(call("systemGetVersion", args(), () -> MainActivity.version = "4.2.0 ♠♠♠♠♠",
        "javaGetVersion()Ljava/lang/String; []", "4.2.0 ♠♠♠♠"));
    cases.add(call("systemGetVersion", args(), () -> MainActivity.version = "4.0.1",
        "javaGetVersion()Ljava/lang/String; []", "4.0.1"));
    cases.add(call("systemGetVersion", args(), () -> MainActivity.version = null,
        "javaGetVersion()Ljava/lang/String; []", ""));
    cases.add(call("systemGetVersionCode", args(), () -> MainActivity.versionCode = 4711, "javaGetVersionCode()I []",
        "4711"));
    cases.add(call("systemLoadingStep", args("0"), NO_ANSWER, "javaLoadingStep(I)V [0]", ""));
    cases.add(call("systemPingPongPause", args("true"), NO_ANSWER, "anrPingPongPause(Z)V [true]", ""));
    cases.add(call("systemPingPongPause", args("false"), NO_ANSWER, "anrPingPongPause(Z)V [false]", ""));
    cases.add(call("systemGetVisibleFrameHeight", args(), () -> MainActivity.visibleFrameHeight = 1794,
        "getVisibleFrameHeight()I []", "1794"));
    cases.add(call("getSdPath", args(), () -> MainActivity.sdPath = "/storage/emulated/0/Spädes Öld/",
        "getSdPath()Ljava/lang/String; []", "/storage/emulated/0/Spädes Öld/"));
    cases.add(call("getSdPath", args(), () -> MainActivity.sdPath = null, "getSdPath()Ljava/lang/String; []", ""));
    cases.add(new OutgoingCase("systemGetOldSave", args("/data/user/0/ärger/files/"),
        () -> MainActivity.oldSave = OLD_RECORD.clone(), "getOldSave(Ljava/lang/String;)[B [\"/data/user/0/ärger/files/\"]",
        concat(utf8("length=11 "), OLD_RECORD, new byte[] {0})));
    cases.add(new OutgoingCase("systemGetOldSave", args("/data/files/"), () -> MainActivity.oldSave = new byte[0],
        "getOldSave(Ljava/lang/String;)[B [\"/data/files/\"]", concat(utf8("length=0 "), new byte[] {0})));
    cases.add(call("systemGetOldSave", args("/data/files/"), () -> MainActivity.oldSave = null,
        "getOldSave(Ljava/lang/String;)[B [\"/data/files/\"]", "null length=0"));
    cases.add(call("systemCallRateGame", args(), NO_ANSWER, "javaCallRateGame()V []", ""));
    cases.add(call("systemOpenPrivacy", args(), NO_ANSWER, "openPrivacy()V []", ""));
    // Analytics: one Java method for every form.
    cases.add(call("systemLogEvent", args("ErrorSave", "profile.json", "Zoë 😀 ♠", "-3"), NO_ANSWER,
        LOG_EVENT + " [\"ErrorSave\", \"profile.json\", \"Zoë 😀 ♠\", -3]", ""));
    cases.add(call("systemLogEventTexts", args("ErrorSave", "scores.bin", "rename"), NO_ANSWER,
        LOG_EVENT + " [\"ErrorSave\", \"scores.bin\", \"rename\", 0]", ""));
    cases.add(call("systemLogEventInt", args("MultiplayerLose", "rating", "-12"), NO_ANSWER,
        LOG_EVENT + " [\"MultiplayerLose\", \"rating\", \"-12\", 0]", ""));
    cases.add(call("systemLogEventName", args("DialogShow"), NO_ANSWER, LOG_EVENT + " [\"DialogShow\", \"\", \"\", 0]",
        ""));
    // Remote configuration: the low 32 bits of the long.
    cases.add(call("systemTagManagerGetLong", args("interstitialRound"),
        () -> MainActivity.remoteLongs.put("interstitialRound", 5L),
        "tagManager_getLong(Ljava/lang/String;)J [\"interstitialRound\"]", "5"));
    cases.add(call("systemTagManagerGetLong", args("multiplayerTimer"),
        () -> MainActivity.remoteLongs.put("multiplayerTimer", (1L << 32) + 30),
        "tagManager_getLong(Ljava/lang/String;)J [\"multiplayerTimer\"]", "30"));
    cases.add(call("systemTagManagerGetLong", args("generate_lead_days"),
        () -> MainActivity.remoteLongs.put("generate_lead_days", 0x8000_0001L),
        "tagManager_getLong(Ljava/lang/String;)J [\"generate_lead_days\"]", "-2147483647"));
    cases.add(call("systemTagManagerGetLong", args("generatde_lead_hands_played"),
        () -> MainActivity.remoteLongs.put("generatde_lead_hands_played", 0xFFFF_FFFF_0000_0007L),
        "tagManager_getLong(Ljava/lang/String;)J [\"generatde_lead_hands_played\"]", "7"));
    cases.add(call("systemTagManagerGetLong", args("schlüssel"), NO_ANSWER,
        "tagManager_getLong(Ljava/lang/String;)J [\"schlüssel\"]", "0"));
    // Adverts.
    cases.add(call("systemStartAd", args(), NO_ANSWER, "javaStartAd()V []", ""));
    cases.add(call("systemSetBannerAdVisible", args("true"), NO_ANSWER, "changeBannerAdVisibility(Z)V [true]", ""));
    cases.add(call("systemGetBannerAdHeightPercent", args(), () -> MainActivity.bannerAdHeightPercent = 0.125f,
        "getBannerAdHeightPercent()F []", "0.125"));
    cases.add(call("systemCanShowInterstitial", args(), () -> MainActivity.canShowInterstitial = true,
        "canShowSmartInterstitial()Z []", "true"));
    cases.add(call("systemShowInterstitial", args(), NO_ANSWER, "smart_interstitial_show()V []", ""));
    cases.add(call("systemRewardedVideoComplete", args(), NO_ANSWER, "rewardedVideoComplete()V []", ""));
    // Consent.
    cases.add(call("systemConsentNeed", args(), () -> MainActivity.consentNeed = true, "javaConsentNeed()Z []",
        "true"));
    cases.add(call("systemConsentNeed", args(), () -> MainActivity.consentNeed = false, "javaConsentNeed()Z []",
        "false"));
    cases.add(call("systemConsentFormCanShow", args(), () -> MainActivity.consentFormCanShow = true,
        "javaConsentFormCanShow()Z []", "true"));
    cases.add(call("systemConsentFormShow", args(), NO_ANSWER, "javaConsentFormShow()V []", ""));
    // Network and the new-player event.
    cases.add(call("systemGetNetworkState", args(), () -> MainActivity.networkState = 2, "getNetworkState()I []",
        "2"));
    cases.add(call("systemGetNetworkState", args(), () -> MainActivity.networkState = -1, "getNetworkState()I []",
        "-1"));
    cases.add(call("systemSendGenerateLead", args(), NO_ANSWER, "javaSendGenerateLead()V []", ""));
    // Online game service.
    cases.add(call("systemMyNetworkProfileRequest", args("3"), NO_ANSWER, "getUserJson(I)V [3]", ""));
    cases.add(call("systemGamePlayDeleteAccount", args(), NO_ANSWER, "gamePlayDeleteAccount()V []", ""));
    cases.add(call("systemStartMultiplayerGame", args("1"), NO_ANSWER, "startMultiplayerGame(I)V [1]", ""));
    cases.add(call("systemInitMultiplayerGame", args("{\"deal\":\"AS KH 2C\",\"name\":\"Jürgen ♠ 東京\"}"), NO_ANSWER,
        "systemInitMultiplayerGame(Ljava/lang/String;)V [\"{\"deal\":\"AS KH 2C\",\"name\":\"Jürgen ♠ 東京\"}\"]", ""));
    cases.add(call("systemMultiplayerSendState", args("1", "-2", "3", "2147483647"), NO_ANSWER,
        "systemMultiplayerSendState(IIII)V [1, -2, 3, 2147483647]", ""));
    cases.add(call("systemMultiplayerLeaveGame", args(), NO_ANSWER, "systemMultiplayerLeaveGame()V []", ""));
    cases.add(call("systemMultiplayerSetNewRating", args("1500", "-12", "3"), NO_ANSWER, "setNewRating(III)V [1500, -12, 3]",
        ""));
    cases.add(call("systemGetCurrentTournament", args("4", "20"), NO_ANSWER, "getCurrentTournament(II)V [4, 20]", ""));
    cases.add(call("systemMultiplayerGetLast", args("6"), NO_ANSWER, "getLastTournament(I)V [6]", ""));
    return cases;
  }

  private static void checkOutgoingCalls(Thread engineThread) {
    for (OutgoingCase c : outgoingCases()) {
      MainActivity.resetCalls();
      c.answer.run();
      byte[] result = NativeHooks.callBytes(c.function, c.arguments);
      String what = c.function + String.join(",", c.arguments);
      checks.equal(List.of(c.expectedCall), MainActivity.calls, what + ": the Java call");
      checks.equal(c.expectedResult, result, what + ": the answer");
      checks.check(MainActivity.callThreads.stream().allMatch(t -> t == engineThread),
          what + ": arrives on the engine thread");
    }
  }

  // Every native declared on the class is bound: a missing registration would throw UnsatisfiedLinkError.
  private static void checkEveryNativeIsRegistered() {
    int natives = 0;
    for (Method method : MainActivity.class.getDeclaredMethods()) {
      if (!Modifier.isNative(method.getModifiers())) continue;
      ++natives;
      Class<?>[] types = method.getParameterTypes();
      Object[] values = new Object[types.length];
      for (int i = 0; i < types.length; ++i) {
        if (types[i] == float.class) values[i] = 0.5f;
        else if (types[i] == boolean.class) values[i] = true;
        else if (types[i] == int.class) values[i] = 7;
        else values[i] = "{}";
      }
      try {
        method.invoke(null, values);
        checks.check(true, method.getName());
      } catch (InvocationTargetException e) {
        checks.check(false, method.getName() + " is not registered: " + e.getCause());
      } catch (IllegalAccessException e) {
        checks.check(false, method.getName() + ": " + e);
      }
    }
    checks.equal(19, natives, "natives declared on the platform class");
    // The reward and consent natives queued events: let a frame take them.
    NativeHooks.stepFrames(1);
    NativeHooks.log();
  }

  /** One native call and what its handler must have written down (nothing, for those that only listen). */
  private static final class NativeCase {
    final String name;
    final Runnable invoke;
    final String expectedLog;

    NativeCase(String name, Runnable invoke, String expectedLog) {
      this.name = name;
      this.invoke = invoke;
      this.expectedLog = expectedLog;
    }
  }

  private static String line(String text) {
    return text + ON_ENGINE + "\n";
  }

  private static List<NativeCase> nativeCases() {
    List<NativeCase> cases = new ArrayList<>();
    cases.add(new NativeCase("nativeStartMultiplayerGame",
        () -> MainActivity.nativeStartMultiplayerGame("{\"opponent\":\"Zoë Ødegård\"}"),
        line("onNativeStartMultiplayerGame {\"opponent\":\"Zoë Ødegård\"}")));
    cases.add(new NativeCase("nativeStartMultiplayerGame null", () -> MainActivity.nativeStartMultiplayerGame(null),
        line("onNativeStartMultiplayerGame ")));
    cases.add(new NativeCase("nativeSetMultiplayerState", () -> MainActivity.nativeSetMultiplayerState("3,1,12,0"),
        line("onNativeSetMultiplayerState 3,1,12,0")));
    cases.add(new NativeCase("nativeSetMultiplayerGameState", () -> MainActivity.nativeSetMultiplayerGameState(-4),
        line("onNativeSetMultiplayerGameState -4")));
    cases.add(new NativeCase("nativeOpponentFind", () -> MainActivity.nativeOpponentFind("東京の友達 ♠"),
        line("onNnativeOpponentFind 東京の友達 ♠")));
    cases.add(new NativeCase("cppGamePlayIsLoggedIn", () -> MainActivity.cppGamePlayIsLoggedIn("Jürgen Groß"),
        line("onGamePlayIsLoggedIn Jürgen Groß")));
    // The handlers get standard UTF-8: the log comes back through a UTF-8 decoder, which would turn the VM's
    // three-byte surrogate halves into replacement characters.
    cases.add(new NativeCase("cppGamePlayIsLoggedIn emoji", () -> MainActivity.cppGamePlayIsLoggedIn("Zoë 😀 ♠"),
        line("onGamePlayIsLoggedIn Zoë 😀 ♠")));
    cases.add(new NativeCase("nativeSetMultiplayerState zero character",
        () -> MainActivity.nativeSetMultiplayerState("a\u0000b"), line("onNativeSetMultiplayerState a\u0000b")));
    cases.add(new NativeCase("nativeOpponentFind half a surrogate pair",
        () -> MainActivity.nativeOpponentFind("A\uD83DB"), line("onNnativeOpponentFind A\uFFFDB")));
    cases.add(new NativeCase("nativeUserJson", () -> MainActivity.nativeUserJson("{\"name\":\"Çağrı\",\"rating\":1500}"),
        line("onNativeAccount {\"name\":\"Çağrı\",\"rating\":1500}")));
    cases.add(new NativeCase("nativeLeaderboardJson", () -> MainActivity.nativeLeaderboardJson("[\"Ωmega\"]"),
        line("onNativeGetCurrentTournament [\"Ωmega\"]")));
    cases.add(new NativeCase("nativeOnPreviousTournamentJson",
        () -> MainActivity.nativeOnPreviousTournamentJson("{\"place\":2}"),
        line("onNativeGetLastTournament {\"place\":2}")));
    cases.add(new NativeCase("cppAdsShowed", () -> MainActivity.cppAdsShowed(1.5f), ""));
    cases.add(new NativeCase("cppNetworkConnected", () -> MainActivity.cppNetworkConnected(true), ""));
    cases.add(new NativeCase("cppTagManagerResult", MainActivity::cppTagManagerResult, ""));
    cases.add(new NativeCase("nativeConsentVerified", MainActivity::nativeConsentVerified, ""));
    cases.add(new NativeCase("nativeConsentError", MainActivity::nativeConsentError, ""));
    cases.add(new NativeCase("nativeMultiplayerNeedsUpdate", MainActivity::nativeMultiplayerNeedsUpdate, ""));
    cases.add(new NativeCase("nativeOnDeleteAccount", () -> MainActivity.nativeOnDeleteAccount(true), ""));
    cases.add(new NativeCase("nativeSelfImageLoaded", MainActivity::nativeSelfImageLoaded, ""));
    cases.add(new NativeCase("nativeSelfImageLoadedS", MainActivity::nativeSelfImageLoadedS, ""));
    return cases;
  }

  private static void checkNativeHandlers() {
    for (NativeCase c : nativeCases()) {
      MainActivity.resetCalls();
      c.invoke.run();
      checks.equal(c.expectedLog, NativeHooks.log(), c.name + ": what the handler received");
      checks.equal(List.of(), MainActivity.calls, c.name + ": no call back to the platform");
    }
    // Nothing of the above went through the event queue.
    NativeHooks.stepFrames(1);
    checks.equal("", NativeHooks.log(), "the handlers queued no layer message");
  }

  private static void checkQueuedEventsReachTheLayersNextFrame() {
    MainActivity.resetCalls();
    MainActivity.cppRewardedVideoVerified();
    MainActivity.nativeConsentStateReady();
    checks.equal(List.of("rewardedVideoComplete()V []"), MainActivity.calls, "the reward is confirmed at once");
    checks.equal("", NativeHooks.log(), "layers hear nothing before the next frame");
    NativeHooks.stepFrames(1);
    checks.equal(line("procLayer PROC_REWARD_VERIFIED 1") + line("procLayer PROC_CONSENT_READY 0"), NativeHooks.log(),
        "the next frame broadcasts both messages in the order queued");
    NativeHooks.stepFrames(1);
    checks.equal("", NativeHooks.log(), "a drained message is not heard again");
  }

  /** Bytes of an outgoing text and the Java string they must arrive as. */
  private static final class TextCase {
    final String name;
    final byte[] bytes;
    final String expected;

    TextCase(String name, byte[] bytes, String expected) {
      this.name = name;
      this.bytes = bytes;
      this.expected = expected;
    }
  }

  // The VM reads new strings as modified UTF-8; what the core sends is standard UTF-8 and must arrive as the
  // same characters.
  private static void checkOutgoingTextEncodings() {
    TextCase[] cases = {
        new TextCase("four-byte character", utf8("deal 🂡 for Zoë"), "deal 🂡 for Zoë"),
        new TextCase("zero character", new byte[] {'a', 0, 'b'}, "a\u0000b"),
        new TextCase("malformed byte", new byte[] {'A', (byte) 0xFF, 'B'}, "A\uFFFDB"),
        new TextCase("cut-off sequence", new byte[] {'x', (byte) 0xF0, (byte) 0x9F}, "x\uFFFD\uFFFD"),
        new TextCase("overlong slash", new byte[] {(byte) 0xC0, (byte) 0xAF}, "\uFFFD\uFFFD"),
    };
    for (TextCase c : cases) {
      MainActivity.resetCalls();
      NativeHooks.callRaw("systemInitMultiplayerGame", c.bytes);
      checks.equal(List.of("systemInitMultiplayerGame(Ljava/lang/String;)V [\"" + c.expected + "\"]"), MainActivity.calls,
          "outgoing text with a " + c.name);
    }
    // A text that came in through a native and goes back out through an outgoing call arrives unchanged.
    for (String name : new String[] {"Zoë 😀 ♠", "Jürgen ♠ 東京", "a\u0000b"}) {
      MainActivity.cppGamePlayIsLoggedIn(name);
      NativeHooks.log();
      MainActivity.resetCalls();
      NativeHooks.call("systemInitMultiplayerGameWithLoggedInName");
      checks.equal(List.of("systemInitMultiplayerGame(Ljava/lang/String;)V [\"" + name + "\"]"), MainActivity.calls,
          "a received name goes back out unchanged: " + name);
    }
  }

  private static void checkBulkCallsLeaveNoReferences() {
    for (OutgoingCase c : outgoingCases()) {
      MainActivity.resetCalls();
      MainActivity.keepCalls = false;
      c.answer.run();
      int made = NativeHooks.repeat(c.function, BULK_CALLS, c.arguments);
      checks.equal(BULK_CALLS, made, c.function + ": calls made in one native frame");
      checks.equal(BULK_CALLS, MainActivity.count(c.javaName()), c.function + ": calls that reached Java");
    }
    MainActivity.resetCalls();
    MainActivity.keepCalls = false;
    for (int i = 0; i < BULK_CALLS; ++i) {
      MainActivity.cppRewardedVideoVerified();
      MainActivity.nativeUserJson("{\"name\":\"Zoë\"}");
      MainActivity.nativeSetMultiplayerGameState(i);
    }
    checks.equal(BULK_CALLS, MainActivity.count("rewardedVideoComplete"), "every reward confirmed");
    String handled = NativeHooks.log();
    checks.equal(2 * BULK_CALLS, handled.split("\n").length, "every text and state native handled");
    NativeHooks.stepFrames(1);
    checks.equal(BULK_CALLS, NativeHooks.log().split("\n").length, "every queued reward heard by the next frame");
  }

  // The remaining steps, up to the first screen, which replaces the loading scene.
  private static void checkLoadingStepsCallThePlatform() {
    MainActivity.resetCalls();
    MainActivity.remoteLongs.put("interstitialRound", 3L);
    NativeHooks.stepFrames(20);
    checks.check(MainActivity.calls.contains("tagManager_getLong(Ljava/lang/String;)J [\"interstitialRound\"]"),
        "the loading steps read the remote interstitial round");
  }

  private static void deleteTree(java.nio.file.Path root) {
    try (java.util.stream.Stream<java.nio.file.Path> paths = Files.walk(root)) {
      paths.sorted(java.util.Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
    } catch (java.io.IOException e) {
      // A folder left in the temporary directory is harmless.
    }
  }

  public static void main(String[] arguments) throws Exception {
    String assetsDir = arguments.length > 0 ? arguments[0] : ".";
    java.nio.file.Path dataPath = Files.createTempDirectory("spades-jni");
    // The stores write into the folder; it goes when the JVM ends, however the checks end.
    Runtime.getRuntime().addShutdownHook(new Thread(() -> deleteTree(dataPath)));
    String dataDir = dataPath.toString() + "/";
    Thread engineThread = Thread.currentThread();

    NativeHooks.load();
    checks.check(NativeHooks.applicationCreated(), "the load hook created the application object");

    // Before launch the application is not yet the app, but the platform still hears of the reward.
    MainActivity.resetCalls();
    MainActivity.cppRewardedVideoVerified();
    checks.equal(List.of("rewardedVideoComplete()V []"), MainActivity.calls,
        "a reward before launch is still confirmed");

    MainActivity.resetCalls();
    MainActivity.bannerAdHeightPercent = 0.1f;
    MainActivity.oldSave = OLD_RECORD.clone();
    MainActivity.sdPath = "";
    checks.check(NativeHooks.launch(assetsDir, dataDir, 1080, 1920), "the application launches");
    checks.check(MainActivity.calls.contains("getBannerAdHeightPercent()F []"), "launch asks for the banner height");
    int oldSave = MainActivity.calls.indexOf("getOldSave(Ljava/lang/String;)[B [\"" + dataDir + "\"]");
    checks.check(oldSave >= 0, "launch asks for the old settings with the writable directory: " + MainActivity.calls);
    checks.check(oldSave >= 0 && MainActivity.calls.indexOf("getSdPath()Ljava/lang/String; []") > oldSave,
        "the whole old record arrived, so launch asks for the old directory next");
    // The loading scene runs from the first frame on; its step 1 reports the start to the platform.
    MainActivity.resetCalls();
    NativeHooks.stepFrames(2);
    checks.equal("", NativeHooks.log(), "the reward before launch queued nothing");
    checks.equal(List.of("javaLoadingStep(I)V [0]"), MainActivity.calls, "the loading steps report step 0");

    checkOutgoingCalls(engineThread);
    checkOutgoingTextEncodings();
    checkEveryNativeIsRegistered();
    checkNativeHandlers();
    checkQueuedEventsReachTheLayersNextFrame();
    checkBulkCallsLeaveNoReferences();
    checkLoadingStepsCallThePlatform();
    checks.finish();
  }
}
