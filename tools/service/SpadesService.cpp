// spades-service: the online game service on an MQTT broker. Pairs devices, decides abandoned matches, counts
// results both devices agree on with its own rating rule, and runs the tournaments; docs/online.md has the
// protocol. The broker password comes from a file, never from the command line, and is never logged.
#include <mosquitto.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "service/Service.h"

namespace {

// Set by the signal handler and read by the main loop on each pass.
std::atomic<bool> stopRequested{false};

// Only sets the flag, as little else is allowed in a signal handler; the main loop does the actual
// stopping.
void requestStop(int) { stopRequested = true; }

// Wall-clock milliseconds since 1970. Both handle and tick get their time from here, so the
// service sees one time base.
long long nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Writes UTC time stamps to stderr, which leaves stdout to the ready line that scripts wait for.
void logLine(const std::string& text) {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
  std::cerr << stamp << " spades-service: " << text << std::endl;
}

struct Credentials {
  std::string user;
  std::string password;
};

// The first line is the user, the second the password. A carriage return at the end is removed, so
// files with Windows line endings work. The password line may be empty but must exist; an empty
// user is refused.
bool readCredentials(const std::string& path, Credentials& credentials) {
  std::ifstream in(path);
  if (!in || !std::getline(in, credentials.user) || !std::getline(in, credentials.password)) return false;
  for (std::string* line : {&credentials.user, &credentials.password}) {
    if (!line->empty() && line->back() == '\r') line->pop_back();
  }
  return !credentials.user.empty();
}

// Splits at the last colon. "localhost:1883" passes; ":1883" has no host, and "localhost:1883x"
// leaves a character unread, so both fail. A port that is no number or too large makes stoi throw,
// which also counts as failure. The host may be set already when the result is false.
bool splitAddress(const std::string& address, std::string& host, int& port) {
  const size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = address.substr(0, colon);
  try {
    size_t used = 0;
    port = std::stoi(address.substr(colon + 1), &used);
    return used == address.size() - colon - 1 && port > 0 && port < 65536;
  } catch (const std::exception&) {
    return false;
  }
}

// The user data of the client, through which the callbacks reach the service.
struct Loop {
  Service* service = nullptr;
  mosquitto* client = nullptr;
  // Keeps the ready line to a single appearance, although each reconnect subscribes again.
  bool subscribed = false;
};

// Sends in the given order with QoS 1, not retained. A message that cannot be sent is logged and
// dropped, and the rest still go out.
void publishAll(mosquitto* client, const std::vector<Outgoing>& messages) {
  for (const Outgoing& message : messages) {
    const int rc = mosquitto_publish(client, nullptr, message.topic.c_str(), static_cast<int>(message.payload.size()),
                                     message.payload.data(), 1, false);
    if (rc != MOSQ_ERR_SUCCESS) logLine("could not publish on " + message.topic + ": " + mosquitto_strerror(rc));
  }
}

void onConnect(mosquitto* client, void* data, int rc) {
  if (rc != 0) {
    logLine(std::string("broker refused the connection: ") + mosquitto_connack_string(rc));
    return;
  }
  (void)data;
  // Subscribing here rather than once in main restores the subscription after a reconnect, as the
  // client uses a clean session. The + stands for exactly one topic level, the device's id.
  mosquitto_subscribe(client, nullptr, "spades/up/+", 1);
}

void onSubscribe(mosquitto*, void* data, int, int, const int*) {
  auto* loop = static_cast<Loop*>(data);
  if (!loop->subscribed) {
    // Tests and scripts wait for this line before any device talks to the service.
    std::cout << "spades-service: ready" << std::endl;
    loop->subscribed = true;
  }
}

// The payload is viewed in place, which holds only while the callback runs. The service's answers
// are published from within the callback, before the next message is handled.
void onMessage(mosquitto* client, void* data, const mosquitto_message* message) {
  auto* loop = static_cast<Loop*>(data);
  const std::string_view payload(static_cast<const char*>(message->payload),
                                 message->payloadlen > 0 ? static_cast<size_t>(message->payloadlen) : 0);
  publishAll(client, loop->service->handle(message->topic, payload, nowMs()));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"spades-service: matchmaking, results, ratings and tournaments over MQTT"};
  std::string address = "127.0.0.1:1883";
  std::string credentialsFile;
  std::string dataDir = ".";
  double tournamentSeconds = 7 * 24 * 3600;
  double searchSeconds = 30;
  app.add_option("--mqtt", address, "Broker address HOST:PORT")->capture_default_str();
  app.add_option("--mqtt-credentials", credentialsFile, "File with the broker user line and password line")
      ->check(CLI::ExistingFile);
  app.add_option("--data-dir", dataDir, "Directory of the service's database")->check(CLI::ExistingDirectory);
  app.add_option("--tournament-seconds", tournamentSeconds, "Length of a tournament")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--search-seconds", searchSeconds, "How long a search waits for an opponent")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  std::string host;
  int port = 0;
  if (!splitAddress(address, host, port)) {
    logLine("--mqtt wants HOST:PORT, got " + address);
    return 2;
  }
  Credentials credentials;
  // Without a credentials file the user stays empty, and the client connects without a user name.
  if (!credentialsFile.empty() && !readCredentials(credentialsFile, credentials)) {
    logLine("could not read a user line and a password line from " + credentialsFile);
    return 2;
  }

  std::string error;
  const std::unique_ptr<Store> store = Store::open(dataDir + "/spades-service.db", &error);
  if (!store) {
    logLine("could not open the store in " + dataDir + ": " + error);
    return 1;
  }
  // The service works on the store by reference, so the store is created first and destroyed last.
  // The options are in milliseconds: a search time of 30 s becomes 30000.
  Service service(
      *store,
      ServiceOptions{static_cast<long long>(searchSeconds * 1000), static_cast<long long>(tournamentSeconds * 1000)},
      logLine);

  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  mosquitto_lib_init();
  Loop loop;
  loop.service = &service;
  mosquitto* client = mosquitto_new("spades-service", true, &loop);
  if (client == nullptr) {
    logLine("could not create the MQTT client");
    return 1;
  }
  loop.client = client;
  mosquitto_connect_callback_set(client, onConnect);
  mosquitto_subscribe_callback_set(client, onSubscribe);
  mosquitto_message_callback_set(client, onMessage);
  if (!credentials.user.empty()) {
    mosquitto_username_pw_set(client, credentials.user.c_str(), credentials.password.c_str());
  }
  // A broker that cannot be reached at the start ends the program; a connection lost later is
  // retried in the loop below.
  int rc = mosquitto_connect(client, host.c_str(), port, 30);
  if (rc != MOSQ_ERR_SUCCESS) {
    logLine("could not reach the broker at " + address + ": " + mosquitto_strerror(rc));
    mosquitto_destroy(client);
    mosquitto_lib_cleanup();
    return 1;
  }
  logLine("connected to " + address + ", data in " + dataDir);

  // Zero makes the first pass run a tick at once.
  long long lastTick = 0;
  while (!stopRequested) {
    // The callbacks run inside this call on the main thread, so messages and ticks never touch the
    // service at the same time. The wait of at most 100 ms also bounds how long a stop request
    // goes unnoticed when the broker is quiet.
    rc = mosquitto_loop(client, 100, 1);
    if (rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_CONN_REFUSED) {
      logLine(std::string("lost the broker (") + mosquitto_strerror(rc) + "); reconnecting");
      std::this_thread::sleep_for(std::chrono::seconds(1));
      // The result needs no look here: if it fails, the next mosquitto_loop reports the missing
      // connection and this branch runs again after another second. Ticks pause meanwhile.
      mosquitto_reconnect(client);
      continue;
    }
    // The timers need no finer step than the loop's own wait; a busy broker must not cost a transaction per message.
    const long long now = nowMs();
    if (now - lastTick >= 100) {
      publishAll(client, service.tick(now));
      lastTick = now;
    }
  }
  logLine("stopping");
  mosquitto_disconnect(client);
  mosquitto_loop(client, 100, 1);
  mosquitto_destroy(client);
  mosquitto_lib_cleanup();
  return 0;
}
