package com.Tarnwick.spades.desktop;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.security.NoSuchAlgorithmException;
import java.security.SecureRandom;
import java.util.List;
import java.util.regex.Pattern;

/**
 * Who this device is to the game service: its broker user name when it has credentials, else a random id drawn
 * from the system's random source at its first online start and kept in the data directory. The account, the
 * MQTT client id and the topics are keyed by it; the name is only shown.
 */
public final class Identity {
  static final String ID_FILE = "online-id";
  static final Pattern VALID_ID = Pattern.compile("[A-Za-z0-9_-]{1,64}");

  public final String id;
  public final String name;
  // Null without credentials: the broker is reached anonymously.
  final String password;

  private Identity(String id, String name, String password) {
    this.id = id;
    this.name = name;
    this.password = password;
  }

  /** The user line and the password line of the file; an IOException names what is wrong, never the password. */
  public static Identity fromCredentials(Path file) throws IOException {
    List<String> lines = Files.readAllLines(file, StandardCharsets.UTF_8);
    if (lines.size() < 2 || lines.get(1).isEmpty()) {
      throw new IOException(file + " needs a user line and a password line");
    }
    String user = lines.get(0).trim();
    if (!VALID_ID.matcher(user).matches()) {
      throw new IOException(file + ": the user name must be 1 to 64 of A-Z, a-z, 0-9, _ and -");
    }
    return new Identity(user, user, lines.get(1));
  }

  /** The id kept in the data directory, made on the first call; a damaged file is replaced by a new id. */
  public static Identity kept(Path dataDir) throws IOException {
    Path file = dataDir.resolve(ID_FILE);
    String id = null;
    if (Files.isRegularFile(file)) {
      String text = Files.readString(file, StandardCharsets.UTF_8).trim();
      if (VALID_ID.matcher(text).matches()) id = text;
    }
    if (id == null) {
      id = randomId();
      // Written whole or not at all, so a crash cannot leave half an id behind.
      Path temporary = dataDir.resolve(ID_FILE + ".new");
      Files.writeString(temporary, id + "\n", StandardCharsets.UTF_8);
      Files.move(temporary, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
    }
    return new Identity(id, guestName(id), null);
  }

  static String randomId() {
    SecureRandom random;
    try {
      // The kernel's source directly (/dev/urandom), never a generator a seed could repeat.
      random = SecureRandom.getInstance("NativePRNGNonBlocking");
    } catch (NoSuchAlgorithmException e) {
      random = new SecureRandom();
    }
    byte[] bytes = new byte[12];
    random.nextBytes(bytes);
    StringBuilder id = new StringBuilder("d");
    for (byte b : bytes) id.append(String.format("%02x", b & 0xff));
    return id.toString();
  }

  // A guest's shown name; two guests may show the same one and stay two players.
  static String guestName(String id) {
    return "Guest_" + id.substring(1, Math.min(id.length(), 7));
  }
}
