package com.Tarnwick.spades.desktop;

import com.Tarnwick.spades.free.MainActivity;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import com.google.gson.JsonPrimitive;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import org.fusesource.hawtbuf.Buffer;
import org.fusesource.hawtbuf.UTF8Buffer;
import org.fusesource.mqtt.client.Callback;
import org.fusesource.mqtt.client.CallbackConnection;
import org.fusesource.mqtt.client.Listener;
import org.fusesource.mqtt.client.MQTT;
import org.fusesource.mqtt.client.QoS;
import org.fusesource.mqtt.client.Topic;

/**
 * The online part: a client of the game service over its MQTT broker (topics and payloads in docs/online.md).
 * The platform calls become requests and match texts; the service's documents and the opponent's texts become
 * natives, posted for the engine thread. Every field below is touched only on the connection's dispatch queue.
 */
public final class OnlineClient {
  // Texts of a match that arrive before its match document are kept, up to this many, and replayed with it.
  static final int EARLY_TEXTS_KEPT = 32;

  private final Identity identity;
  private final CallbackConnection connection;
  // The broker took the connection; connected: and the subscriptions stand, so the device is reachable.
  private volatile boolean linked;
  private volatile boolean connected;

  // The current match; null between matches.
  private String matchId;
  private String opponent;
  private String sendTopic;
  private boolean dealer;
  // The non-dealer's first text of a match is the first deal, which starts the match.
  private boolean started;
  // The match of the last match document, named by a result report after the match was left.
  private String lastMatchId = "";
  private final List<String[]> earlyTexts = new ArrayList<>();

  // Listener is the library's only way to hear of connections and messages; it is marked deprecated in favour of
  // a sub-interface that needs it all the same.
  @SuppressWarnings("deprecation")
  public OnlineClient(Identity identity, String host, int port) throws Exception {
    this.identity = identity;
    MQTT mqtt = new MQTT();
    // The library builds a URI of the two, where an IPv6 address needs its brackets.
    mqtt.setHost(host.indexOf(':') >= 0 ? "[" + host + "]" : host, port);
    mqtt.setVersion("3.1.1");
    mqtt.setClientId(identity.id);
    if (identity.password != null) {
      mqtt.setUserName(identity.id);
      mqtt.setPassword(identity.password);
    }
    // A fresh session at every connection: a stale session's documents could start a match that is long over.
    mqtt.setCleanSession(true);
    mqtt.setKeepAlive((short) 20);
    mqtt.setWillTopic(upTopic());
    mqtt.setWillMessage("{\"op\":\"gone\"}");
    mqtt.setWillQos(QoS.AT_LEAST_ONCE);
    mqtt.setWillRetain(false);
    mqtt.setReconnectDelay(200);
    mqtt.setReconnectDelayMax(5000);
    connection = mqtt.callbackConnection();
    connection.listener(new Listener() {
      @Override
      public void onConnected() {
        linked = true;
        // Subscribed again at every connection, as the session starts clean.
        connection.subscribe(new Topic[] {new Topic("spades/down/" + identity.id + "/#", QoS.AT_LEAST_ONCE),
                                 new Topic("spades/match/+/" + identity.id + "/+", QoS.AT_LEAST_ONCE)},
            new Callback<byte[]>() {
              @Override
              public void onSuccess(byte[] granted) {
                setConnected(true);
              }

              @Override
              public void onFailure(Throwable failure) {
                PlatformLog.line("online: subscribing failed: " + failure);
              }
            });
      }

      @Override
      public void onDisconnected() {
        linked = false;
        setConnected(false);
      }

      @Override
      public void onPublish(UTF8Buffer topic, Buffer body, Runnable ack) {
        try {
          received(topic.toString(), body.toByteArray());
        } finally {
          ack.run();
        }
      }

      @Override
      public void onFailure(Throwable failure) {
        PlatformLog.line("online: connection failed: " + failure);
        setConnected(false);
      }
    });
  }

  public void start() {
    connection.connect(new Callback<Void>() {
      @Override
      public void onSuccess(Void nothing) {
        PlatformLog.line("online: connected as " + identity.id);
      }

      @Override
      public void onFailure(Throwable failure) {
        PlatformLog.line("online: cannot connect: " + failure);
      }
    });
  }

  /**
   * Leaves the match if one runs, as a device that quits in order does, then disconnects, waiting a moment for
   * the broker; without a connection there is nobody to tell, and nothing is waited for.
   */
  public void stop() {
    CountDownLatch done = new CountDownLatch(1);
    // A VM that ends before the DISCONNECT is out would look to the broker like a lost device, and its will
    // would tell the service so: with a connection, the DISCONNECT is waited for.
    boolean wasLinked = linked;
    connection.getDispatchQueue().execute(() -> {
      if (matchId != null && connected) publishUp(request("leave"));
      connection.disconnect(new Callback<Void>() {
        @Override
        public void onSuccess(Void nothing) {
          done.countDown();
        }

        @Override
        public void onFailure(Throwable failure) {
          done.countDown();
        }
      });
    });
    if (!wasLinked) return;
    try {
      done.await(3, TimeUnit.SECONDS);
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
    }
  }

  public boolean isConnected() {
    return connected;
  }

  public String id() {
    return identity.id;
  }

  // Platform calls, from the engine thread: each becomes work on the connection's queue.

  public void requestAccount() {
    later(() -> publishUp(named("account")));
  }

  public void search() {
    later(() -> {
      endMatch();
      earlyTexts.clear();
      publishUp(named("search"));
    });
  }

  public void sendDeal(String deal) {
    later(() -> sendText(deal.getBytes(StandardCharsets.ISO_8859_1)));
  }

  public void sendMove(int kind, int seat, int value, int extra) {
    later(() -> sendText(new byte[] {(byte) kind, (byte) seat, (byte) value, (byte) extra}));
  }

  public void leave() {
    later(() -> {
      endMatch();
      publishUp(request("leave"));
    });
  }

  public void reportResult(int rating, int win) {
    later(() -> {
      JsonObject result = request("result");
      result.addProperty("match", lastMatchId);
      result.addProperty("rating", rating);
      result.addProperty("win", win);
      publishUp(result);
    });
  }

  public void requestLeaderboard() {
    later(() -> publishUp(request("leaderboard")));
  }

  public void requestLastTournament(int tournament) {
    later(() -> {
      JsonObject last = request("last-tournament");
      last.addProperty("tournament", tournament);
      publishUp(last);
    });
  }

  public void deleteAccount() {
    later(() -> publishUp(request("delete-account")));
  }

  // What the broker brings, on the connection's queue.

  void received(String topic, byte[] payload) {
    String[] levels = topic.split("/", -1);
    if (levels.length == 4 && levels[0].equals("spades") && levels[1].equals("down")
        && levels[2].equals(identity.id)) {
      document(levels[3], new String(payload, StandardCharsets.UTF_8));
    } else if (levels.length == 5 && levels[0].equals("spades") && levels[1].equals("match")
        && levels[3].equals(identity.id)) {
      // One character per byte: the codes of a match text are small numbers, never 0.
      matchText(levels[2], levels[4], new String(payload, StandardCharsets.ISO_8859_1));
    } else {
      PlatformLog.line("online: dropped a message on " + topic);
    }
  }

  private void document(String kind, String text) {
    switch (kind) {
      case "account":
        post("nativeUserJson", () -> MainActivity.nativeUserJson(text));
        break;
      case "opponent":
        post("nativeOpponentFind", () -> MainActivity.nativeOpponentFind(text));
        break;
      case "match":
        matchDocument(text);
        break;
      case "state":
        int state;
        try {
          state = Integer.parseInt(text.trim());
        } catch (NumberFormatException e) {
          PlatformLog.line("online: dropped a state that is no number");
          return;
        }
        // The service's verdict ends the match here too: texts that arrive later belong to nothing.
        if (state == 1 || state == 2) endMatch();
        post("nativeSetMultiplayerGameState", () -> MainActivity.nativeSetMultiplayerGameState(state));
        break;
      case "leaderboard":
        post("nativeLeaderboardJson", () -> MainActivity.nativeLeaderboardJson(text));
        break;
      case "last-tournament":
        post("nativeOnPreviousTournamentJson", () -> MainActivity.nativeOnPreviousTournamentJson(text));
        break;
      case "deleted":
        post("nativeOnDeleteAccount", () -> MainActivity.nativeOnDeleteAccount(true));
        break;
      default:
        PlatformLog.line("online: dropped a document of kind " + kind);
    }
  }

  private void matchDocument(String text) {
    JsonObject match = parseObject(text);
    String id = match == null ? null : textOf(match, "match");
    String other = match == null ? null : textOf(match, "opponent");
    String send = match == null ? null : textOf(match, "send");
    Integer dealerFlag = match == null ? null : intOf(match, "dealer");
    if (id == null || other == null || send == null || dealerFlag == null || other.equals(identity.id)) {
      PlatformLog.line("online: dropped a match document that is not whole");
      return;
    }
    // A repeated delivery of the running match's document changes nothing.
    if (id.equals(matchId)) return;
    matchId = id;
    lastMatchId = id;
    opponent = other;
    sendTopic = send;
    dealer = dealerFlag == 1;
    started = dealer;
    if (dealer) post("nativeStartMultiplayerGame", () -> MainActivity.nativeStartMultiplayerGame(""));
    List<String[]> waiting = new ArrayList<>(earlyTexts);
    earlyTexts.clear();
    for (String[] early : waiting) matchText(early[0], early[1], early[2]);
  }

  private void matchText(String match, String from, String text) {
    if (matchId == null) {
      // Perhaps ahead of its match document; a text of no match is dropped with the next search.
      if (earlyTexts.size() < EARLY_TEXTS_KEPT) earlyTexts.add(new String[] {match, from, text});
      return;
    }
    if (!match.equals(matchId) || !from.equals(opponent)) {
      PlatformLog.line("online: dropped a text of match " + match + " from " + from);
      return;
    }
    if (!started) {
      started = true;
      post("nativeStartMultiplayerGame", () -> MainActivity.nativeStartMultiplayerGame(text));
    } else {
      post("nativeSetMultiplayerState", () -> MainActivity.nativeSetMultiplayerState(text));
    }
  }

  // Helpers.

  private void endMatch() {
    matchId = null;
    opponent = null;
    sendTopic = null;
    started = false;
  }

  private void sendText(byte[] bytes) {
    if (sendTopic == null) {
      PlatformLog.line("online: a match text outside a match is not sent");
      return;
    }
    publish(sendTopic, bytes);
  }

  private void setConnected(boolean now) {
    if (connected == now) return;
    connected = now;
    post("cppNetworkConnected", () -> MainActivity.cppNetworkConnected(now));
  }

  private String upTopic() {
    return "spades/up/" + identity.id;
  }

  private JsonObject request(String op) {
    JsonObject request = new JsonObject();
    request.addProperty("op", op);
    return request;
  }

  private JsonObject named(String op) {
    JsonObject request = request(op);
    request.addProperty("name", identity.name);
    return request;
  }

  private void publishUp(JsonObject request) {
    publish(upTopic(), request.toString().getBytes(StandardCharsets.UTF_8));
  }

  private void publish(String topic, byte[] payload) {
    connection.publish(topic, payload, QoS.AT_LEAST_ONCE, false, new Callback<Void>() {
      @Override
      public void onSuccess(Void nothing) {}

      @Override
      public void onFailure(Throwable failure) {
        PlatformLog.line("online: publishing on " + topic + " failed: " + failure);
      }
    });
  }

  private void later(Runnable work) {
    connection.getDispatchQueue().execute(work);
  }

  private static void post(String name, Runnable call) {
    EngineQueue.post(name, call);
  }

  static JsonObject parseObject(String text) {
    try {
      JsonElement element = JsonParser.parseString(text);
      return element.isJsonObject() ? element.getAsJsonObject() : null;
    } catch (RuntimeException e) {
      return null;
    }
  }

  private static String textOf(JsonObject object, String key) {
    JsonElement value = object.get(key);
    if (value == null || !value.isJsonPrimitive() || !value.getAsJsonPrimitive().isString()) return null;
    return value.getAsString();
  }

  private static Integer intOf(JsonObject object, String key) {
    JsonElement value = object.get(key);
    if (value == null || !value.isJsonPrimitive()) return null;
    JsonPrimitive primitive = value.getAsJsonPrimitive();
    if (!primitive.isNumber()) return null;
    try {
      return primitive.getAsInt();
    } catch (NumberFormatException e) {
      return null;
    }
  }
}
