package com.Tarnwick.spades.harness;

import java.nio.charset.StandardCharsets;

/** The library's test-only natives, and the loading of the library itself. */
final class NativeHooks {
  private NativeHooks() {}

  static final String LIBRARY = "spades_core_jni";

  /** Loads the library, which runs its load hook with this class's loader. */
  static void load() {
    System.loadLibrary(LIBRARY);
  }

  static native boolean applicationCreated();

  /** Launches the application on a headless host; the calling thread becomes the engine thread. */
  static native boolean launch(String assetsDir, String dataDir, int width, int height);

  static native void stepFrames(int count);

  private static native byte[] takeLog();

  private static native byte[] call(String function, byte[][] arguments);

  private static native int repeat(String function, byte[][] arguments, int times);

  static native void leakLocalReferences(int count);

  private static byte[][] utf8(String... texts) {
    byte[][] bytes = new byte[texts.length][];
    for (int i = 0; i < texts.length; ++i) bytes[i] = texts[i].getBytes(StandardCharsets.UTF_8);
    return bytes;
  }

  /** What the handlers and the recording layer wrote down since the last call, line by line. */
  static String log() {
    return new String(takeLog(), StandardCharsets.UTF_8);
  }

  /** Runs an outgoing call of the core by its C++ name; its answer as raw UTF-8 bytes. */
  static byte[] callBytes(String function, String... arguments) {
    return call(function, utf8(arguments));
  }

  /** The same with the arguments' bytes as given, which need not be well-formed UTF-8. */
  static byte[] callRaw(String function, byte[]... arguments) {
    return call(function, arguments);
  }

  static String call(String function, String... arguments) {
    byte[] answer = callBytes(function, arguments);
    return answer == null ? null : new String(answer, StandardCharsets.UTF_8);
  }

  /** The same call many times within one native frame; the number made. */
  static int repeat(String function, int times, String... arguments) {
    return repeat(function, utf8(arguments), times);
  }
}
