package com.Tarnwick.spades.free;

/**
 * A platform class without the natives: the library finds it, cannot register on it, and still calls it.
 */
public final class MainActivity {
  private MainActivity() {}

  public static final int VERSION_CODE = 77;

  public static int javaGetVersionCode() {
    return VERSION_CODE;
  }
}
