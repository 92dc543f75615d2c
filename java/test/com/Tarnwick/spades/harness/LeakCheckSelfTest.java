package com.Tarnwick.spades.harness;

/**
 * Leaks local references inside one native call on purpose. Its runner expects the -Xcheck:jni warning, which
 * shows that the warning check of the other runs catches a leak like the ones the bridge must not have.
 */
public final class LeakCheckSelfTest {
  private LeakCheckSelfTest() {}

  public static void main(String[] arguments) {
    NativeHooks.load();
    NativeHooks.leakLocalReferences(100);
    System.out.println("leaked 100 local references in one native frame");
  }
}
