#pragma once
// A private mosquitto on a free loopback port for one test binary, and a peer on it that plays the game
// service's and the opponent's part: it collects what arrives on its subscriptions and publishes as they do.
#include <arpa/inet.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DumpReading.h"
#include "TempFolder.h"

extern char** environ;

namespace javatest {

inline int freeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

// Waits until the predicate holds or the time is up; the predicate's last answer.
inline bool waitUntil(const std::function<bool()>& done, double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Anonymous clients and any user name are let in: access rules are the service's scripts' business, and these
// tests are about what the device sends and how it takes what arrives.
class Broker {
 public:
  // On a free port, or on the given one (a broker started again where devices look for it).
  explicit Broker(int port = 0) {
    for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) {
      port_ = port > 0 ? port : freeLoopbackPort();
      const std::string conf = folder_ / "mosquitto.conf";
      // Run as root, mosquitto would switch to its own user, who may not write in the test's folder.
      const passwd* self = getpwuid(getuid());
      std::ofstream(conf) << "user " << (self != nullptr ? self->pw_name : "root") << "\nlistener " << port_
                          << " 127.0.0.1\nallow_anonymous true\npersistence false\n"
                          << "log_dest file " << (folder_ / "log") << "\nlog_type all\n";
      std::vector<std::string> args = {"/usr/sbin/mosquitto", "-c", conf};
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
      if (pid_ > 0 &&
          !waitUntil([this] { return log().find("Opening ipv4 listen socket on port") != std::string::npos; }, 5)) {
        stop();
      }
    }
  }
  ~Broker() { stop(); }
  Broker(const Broker&) = delete;
  Broker& operator=(const Broker&) = delete;

  bool running() const { return pid_ > 0; }
  int port() const { return port_; }
  std::string log() const { return desktoptest::readText(folder_ / "log"); }

 private:
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  desktoptest::TempFolder folder_{"java-broker"};
  int port_ = -1;
  pid_t pid_ = -1;
};

struct Message {
  std::string topic;
  std::string payload;
  int qos = -1;
  bool retain = false;
};

class Peer {
 public:
  Peer(int port, const std::string& id, const std::vector<std::string>& subscriptions) {
    mosquitto_lib_init();
    client_ = mosquitto_new(id.c_str(), true, this);
    mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_message_callback_set(client_, [](mosquitto*, void* self, const mosquitto_message* message) {
      static_cast<Peer*>(self)->arrived(*message);
    });
    mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
      auto* peer = static_cast<Peer*>(self);
      std::lock_guard<std::mutex> lock(peer->mutex_);
      ++peer->subscribed_;
    });
    if (mosquitto_connect(client_, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS) return;
    mosquitto_loop_start(client_);
    for (const std::string& topic : subscriptions) mosquitto_subscribe(client_, nullptr, topic.c_str(), 1);
    const size_t wanted = subscriptions.size();
    ready_ = waitUntil([this, wanted] {
      std::lock_guard<std::mutex> lock(mutex_);
      return subscribed_ >= wanted;
    });
  }
  ~Peer() {
    mosquitto_disconnect(client_);
    mosquitto_loop_stop(client_, true);
    mosquitto_destroy(client_);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool ready() const { return ready_; }

  void publish(const std::string& topic, const std::string& payload) {
    mosquitto_publish(client_, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1, false);
  }

  // Waits for the n-th message (counting from 1) since the last take and hands out all that arrived by then.
  std::vector<Message> take(size_t n, double seconds = 10) {
    waitUntil(
        [this, n] {
          std::lock_guard<std::mutex> lock(mutex_);
          return messages_.size() >= n;
        },
        seconds);
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Message> out;
    out.swap(messages_);
    return out;
  }

 private:
  void arrived(const mosquitto_message& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(
        {message.topic, std::string(static_cast<const char*>(message.payload), static_cast<size_t>(message.payloadlen)),
         message.qos, message.retain});
  }

  mosquitto* client_ = nullptr;
  bool ready_ = false;
  std::mutex mutex_;
  size_t subscribed_ = 0;
  std::vector<Message> messages_;
};

}  // namespace javatest
