package com.Tarnwick.spades.desktoptest;

import com.Tarnwick.spades.desktop.EngineQueue;
import com.Tarnwick.spades.free.MainActivity;

/** Raises natives the way the platform's own threads do, for the tests of their delivery. */
public final class RaiseNatives {
  private RaiseNatives() {}

  /** From a thread of its own, which has ended when this returns: every text as an opponent, then a state. */
  public static void fromThread(String[] texts, int state) throws InterruptedException {
    Thread raiser = new Thread(() -> {
      for (String text : texts) {
        EngineQueue.post("nativeOpponentFind", () -> MainActivity.nativeOpponentFind(text));
      }
      EngineQueue.post("nativeSetMultiplayerGameState", () -> MainActivity.nativeSetMultiplayerGameState(state));
    }, "raiser");
    raiser.start();
    raiser.join();
  }

  /** A native whose call raises the next one, as an answer that leads to another would. */
  public static void chained(String first, String second) {
    EngineQueue.post("nativeOpponentFind", () -> {
      MainActivity.nativeOpponentFind(first);
      EngineQueue.post("nativeOpponentFind", () -> MainActivity.nativeOpponentFind(second));
    });
  }
}
