#pragma once
// The real thing for the service's tests: a private mosquitto started by scripts/online-broker, spades-service
// as a child process, and MQTT 5 test devices that record what they receive.
#include <mosquitto.h>

#include <sys/types.h>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/TempFiles.h"

namespace servicetest {

using namespace std::chrono_literals;

class Broker {
 public:
  explicit Broker(const std::vector<std::string>& users);
  ~Broker();
  Broker(const Broker&) = delete;
  Broker& operator=(const Broker&) = delete;

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string credentialsFile(const std::string& user) const { return dir_.file("credentials/" + user); }
  std::string password(const std::string& user) const;
  const std::string& dir() const { return dir_.path(); }

 private:
  testsupport::TempDir dir_{"service-broker"};
  int port_ = 0;
};

class ServiceProcess {
 public:
  ServiceProcess(const Broker& broker, const std::string& dataDir, const std::vector<std::string>& extra);
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // True once the service said it listens.
  bool ready() const { return ready_; }
  void kill(int signal);
  std::string log() const { return testsupport::readFile(logPath_); }
  std::string commandLine() const;

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
  std::string logPath_;
  testsupport::TempDir dir_{"service-process"};
};

class Device {
 public:
  // Connects as user with the password from the broker's credentials file, or with the given one.
  Device(const Broker& broker, const std::string& user, std::optional<std::string> password = std::nullopt);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  const std::string& id() const { return id_; }
  // The broker's CONNACK reason code; 0 when accepted.
  int connectCode() const { return connectCode_; }
  // Publishes at QoS 1 and returns the PUBACK reason code (0 accepted, 135 not authorised), -1 on no answer.
  int publish(const std::string& topic, const std::string& payload);
  int request(const std::string& json) { return publish("spades/up/" + id_, json); }
  // The first message not yet taken on exactly this topic.
  std::optional<std::string> take(const std::string& topic, std::chrono::milliseconds wait = 5s);
  std::optional<std::string> takeDown(const std::string& kind, std::chrono::milliseconds wait = 5s) {
    return take("spades/down/" + id_ + "/" + kind, wait);
  }
  bool subscribe(const std::string& pattern);
  // Ends the TCP connection without DISCONNECT, so the broker publishes the will.
  void dropConnection();

 private:
  static void onConnect(mosquitto*, void*, int, int, const mosquitto_property*);
  static void onPublish(mosquitto*, void*, int, int, const mosquitto_property*);
  static void onSubscribe(mosquitto*, void*, int, int, const int*, const mosquitto_property*);
  static void onMessage(mosquitto*, void*, const mosquitto_message*, const mosquitto_property*);

  std::string id_;
  mosquitto* client_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  int connectCode_ = -1;
  std::map<int, int> acks_;
  std::vector<int> subscribed_;
  std::vector<std::pair<std::string, std::string>> received_;
};

}  // namespace servicetest
