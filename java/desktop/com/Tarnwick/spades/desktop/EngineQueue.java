package com.Tarnwick.spades.desktop;

import java.util.concurrent.ConcurrentLinkedQueue;

/**
 * The natives waiting for the engine thread. The core runs everything on that thread, so no native may be called
 * from the platform's own threads (the broker client's, timers): they post here, and the host drains the queue
 * between frames on the engine thread.
 */
public final class EngineQueue {
  private EngineQueue() {}

  private static final class Pending {
    final String description;
    final String raisedOn;
    final Runnable call;

    Pending(String description, String raisedOn, Runnable call) {
      this.description = description;
      this.raisedOn = raisedOn;
      this.call = call;
    }
  }

  private static final ConcurrentLinkedQueue<Pending> pending = new ConcurrentLinkedQueue<>();
  private static volatile Thread engineThread;

  /** The thread that starts the platform is the engine thread. */
  public static void setEngineThread(Thread thread) {
    engineThread = thread;
  }

  public static boolean onEngineThread() {
    return Thread.currentThread() == engineThread;
  }

  /** Where a thread stands for the log: the engine thread, or another by its name. */
  public static String describeThread() {
    return onEngineThread() ? "engine thread" : "thread " + Thread.currentThread().getName();
  }

  /** Queues one native call; it runs at the next delivery, also when posted from the engine thread itself. */
  public static void post(String description, Runnable call) {
    pending.add(new Pending(description, describeThread(), call));
  }

  /**
   * Runs what was queued before this delivery began, first in first out, on the calling thread. Natives that
   * those calls queue wait for the next delivery, so one delivery always ends. Returns how many ran.
   */
  public static int deliver() {
    int count = pending.size();
    int ran = 0;
    while (ran < count) {
      Pending next = pending.poll();
      if (next == null) break;
      PlatformLog.line("native " + next.description + " raised on " + next.raisedOn + ", delivered on "
          + describeThread());
      try {
        next.call.run();
      } catch (RuntimeException e) {
        // One failing callback must not keep the others from the core.
        PlatformLog.line("native " + next.description + " failed: " + e);
      }
      ++ran;
    }
    return ran;
  }

  /** Drops what waits (the platform is stopping). */
  public static void clear() {
    pending.clear();
  }

  public static int size() {
    return pending.size();
  }
}
