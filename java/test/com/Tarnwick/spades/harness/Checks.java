package com.Tarnwick.spades.harness;

import java.util.Arrays;
import java.util.Objects;

/** A tiny check recorder: failures are printed as they happen, the summary line and exit code at the end. */
final class Checks {
  private int passed;
  private int failed;

  void check(boolean ok, String what) {
    if (ok) {
      ++passed;
    } else {
      ++failed;
      System.out.println("FAIL: " + what);
    }
  }

  void equal(Object expected, Object actual, String what) {
    boolean same = expected instanceof byte[] && actual instanceof byte[]
        ? Arrays.equals((byte[]) expected, (byte[]) actual)
        : Objects.equals(expected, actual);
    check(same, what + "\n    expected: " + show(expected) + "\n    actual:   " + show(actual));
  }

  private static String show(Object value) {
    return value instanceof byte[] ? Arrays.toString((byte[]) value) : String.valueOf(value);
  }

  /** Prints "N passed, N failed" and ends the JVM, non-zero when anything failed. */
  void finish() {
    System.out.println(passed + " passed, " + failed + " failed");
    System.exit(failed == 0 && passed > 0 ? 0 : 1);
  }
}
