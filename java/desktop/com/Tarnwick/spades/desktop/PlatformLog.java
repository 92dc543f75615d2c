package com.Tarnwick.spades.desktop;

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStreamWriter;
import java.io.PrintWriter;
import java.nio.charset.StandardCharsets;

/**
 * The platform part's own log: every call from the core and every native delivered, one line each, in a file
 * the host names (nothing is written without one). No password ever reaches it: the credentials are read from
 * their file and go only to the broker.
 */
public final class PlatformLog {
  private PlatformLog() {}

  private static PrintWriter out;

  public static synchronized boolean open(String path) {
    close();
    if (path == null || path.isEmpty()) return true;
    try {
      out = new PrintWriter(new OutputStreamWriter(new FileOutputStream(path, false), StandardCharsets.UTF_8), true);
      return true;
    } catch (IOException e) {
      System.err.println("spades platform: cannot write the log " + path + ": " + e.getMessage());
      return false;
    }
  }

  public static synchronized void line(String text) {
    if (out != null) out.println(text);
  }

  public static synchronized void close() {
    if (out != null) out.close();
    out = null;
  }

  /** A call's arguments as the log shows them: texts quoted, the rest as Java prints them. */
  public static String describe(Object... arguments) {
    StringBuilder text = new StringBuilder("(");
    for (int i = 0; i < arguments.length; ++i) {
      if (i > 0) text.append(", ");
      Object value = arguments[i];
      text.append(value instanceof String ? "\"" + value + "\"" : String.valueOf(value));
    }
    return text.append(')').toString();
  }
}
