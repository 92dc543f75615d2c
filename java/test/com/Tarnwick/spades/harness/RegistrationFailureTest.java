package com.Tarnwick.spades.harness;

/**
 * Runs with a platform class that declares none of the natives: registration fails (the runner checks the message
 * on standard error), yet the class was found and kept, so outgoing calls still reach it.
 */
public final class RegistrationFailureTest {
  private RegistrationFailureTest() {}

  public static void main(String[] arguments) {
    Checks checks = new Checks();
    NativeHooks.load();
    checks.check(NativeHooks.applicationCreated(), "the load hook created the application object anyway");
    checks.equal("77", NativeHooks.call("systemGetVersionCode"), "the stub class answers the version code");
    checks.equal("-1", NativeHooks.call("systemGetNetworkState"), "a method the stub lacks gives its default");
    checks.finish();
  }
}
