/*
 * Runs a private broker and the service as child processes and connects MQTT clients to them. A
 * Broker comes first, because its script leaves the port and the credentials files that
 * ServiceProcess and Device read. Failed starts show as port 0, ready() false or a connect code
 * other than 0, which the tests check. Each Device is used by two threads: mosquitto's network
 * thread records answers and messages under mutex_ and signals changed_, while the test's thread
 * sends and then waits there with a time limit.
 */
#include "BrokerHarness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace servicetest {

namespace {

// Held as a function-local static in Device's constructor, so the library is initialised once,
// before the first client is made.
struct LibraryInit {
  LibraryInit() { mosquitto_lib_init(); }
};

// index counts from 0. A file that cannot be opened gives an empty string, which the port lookup
// turns into 0.
std::string lineOf(const std::string& path, int index) {
  std::ifstream in(path);
  std::string line;
  for (int i = 0; i <= index && std::getline(in, line); ++i) {
  }
  return line;
}

}  // namespace

Broker::Broker(const std::vector<std::string>& users) {
  std::string command = std::string(SPADES_BROKER_SCRIPT) + " start " + dir_.path();
  for (const std::string& user : users) command += " " + user;
  command += " >/dev/null";
  // system() returns when the script does, so the port file has to be written by then. On failure
  // port_ stays 0.
  if (std::system(command.c_str()) == 0) port_ = std::atoi(lineOf(dir_.file("port"), 0).c_str());
}

Broker::~Broker() {
  // dir_ is destroyed after this body, so the script still finds the broker's directory.
  const std::string command = std::string(SPADES_BROKER_SCRIPT) + " stop " + dir_.path();
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not stop the broker in %s\n", dir_.path().c_str());
}

std::string Broker::password(const std::string& user) const { return lineOf(credentialsFile(user), 1); }

ServiceProcess::ServiceProcess(const Broker& broker, const std::string& dataDir,
                               const std::vector<std::string>& extra) {
  // Set here and not in an initialiser: logPath_ is declared before dir_, so dir_ would not be
  // constructed yet.
  logPath_ = dir_.file("service.log");
  std::vector<std::string> args{
      SPADES_SERVICE_PATH, "--mqtt", broker.address(), "--mqtt-credentials", broker.credentialsFile("spades-service"),
      "--data-dir",        dataDir};
  args.insert(args.end(), extra.begin(), extra.end());
  int out[2];
  if (pipe(out) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // A test run that dies or is killed takes its service with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(out[1], STDOUT_FILENO);
    const int log = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(log, STDERR_FILENO);
    close(out[0]);
    // argv points into the strings of args, which live until execv replaces the process; execv
    // needs the closing null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
  }
  // With the parent's write end closed, read() returns 0 once the child exits, so a service that
  // dies early ends the loop before the deadline.
  close(out[1]);
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!ready_ && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    // The short timeout lets the loop check its deadline even when the service prints nothing.
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    // Output is collected because the ready line may arrive split over several reads.
    seen.append(buffer, static_cast<size_t>(n));
    ready_ = seen.find("spades-service: ready") != std::string::npos;
  }
  close(out[0]);
}

ServiceProcess::~ServiceProcess() { kill(SIGTERM); }

// Signals the child and waits until it is gone, so a new service can then open the same data
// directory. Setting pid_ to -1 makes later calls, such as the destructor's, do nothing.
void ServiceProcess::kill(int signal) {
  if (pid_ <= 0) return;
  ::kill(pid_, signal);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string ServiceProcess::commandLine() const {
  std::string line = testsupport::readFile("/proc/" + std::to_string(pid_) + "/cmdline");
  // /proc separates the arguments with zero bytes; spaces make it one readable line.
  std::replace(line.begin(), line.end(), '\0', ' ');
  return line;
}

Device::Device(const Broker& broker, const std::string& user, std::optional<std::string> password) : id_(user) {
  static LibraryInit init;
  client_ = mosquitto_new(user.c_str(), true, this);
  mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
  // The callbacks are set before the network thread starts, so the CONNACK cannot arrive
  // unnoticed.
  mosquitto_connect_v5_callback_set(client_, onConnect);
  mosquitto_publish_v5_callback_set(client_, onPublish);
  mosquitto_subscribe_v5_callback_set(client_, onSubscribe);
  mosquitto_message_v5_callback_set(client_, onMessage);
  const std::string secret = password.value_or(broker.password(user));
  mosquitto_username_pw_set(client_, user.c_str(), secret.c_str());
  const std::string will = R"({"op":"gone"})";
  // The will is part of the CONNECT packet and so has to be set before connecting. The broker
  // publishes it on the device's own request topic.
  mosquitto_will_set(client_, ("spades/up/" + user).c_str(), static_cast<int>(will.size()), will.data(), 1, false);
  if (mosquitto_connect_bind_v5(client_, "127.0.0.1", broker.port(), 30, nullptr, nullptr) != MOSQ_ERR_SUCCESS) return;
  mosquitto_loop_start(client_);
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, 5s, [&] { return connectCode_ >= 0; });
  if (connectCode_ == 0) {
    // subscribe() locks the same mutex, which is not recursive.
    lock.unlock();
    subscribe("spades/down/" + user + "/#");
    // Match topics end in receiver, then sender: dev-b gets spades/match/m1/dev-b/dev-a.
    subscribe("spades/match/+/" + user + "/+");
  }
}

Device::~Device() {
  // The disconnect lets the network thread end, loop_stop joins it, and only then may the client
  // be freed.
  mosquitto_disconnect(client_);
  mosquitto_loop_stop(client_, false);
  mosquitto_destroy(client_);
}

void Device::onConnect(mosquitto*, void* self, int rc, int, const mosquitto_property*) {
  auto* device = static_cast<Device*>(self);
  std::lock_guard lock(device->mutex_);
  device->connectCode_ = rc;
  device->changed_.notify_all();
}

void Device::onPublish(mosquitto*, void* self, int mid, int reason, const mosquitto_property*) {
  auto* device = static_cast<Device*>(self);
  std::lock_guard lock(device->mutex_);
  device->acks_[mid] = reason;
  device->changed_.notify_all();
}

void Device::onSubscribe(mosquitto*, void* self, int mid, int, const int*, const mosquitto_property*) {
  auto* device = static_cast<Device*>(self);
  std::lock_guard lock(device->mutex_);
  // Just the arrival of the SUBACK is kept, not its reason codes, so subscribe() returns true for
  // a refused pattern too.
  device->subscribed_.push_back(mid);
  device->changed_.notify_all();
}

void Device::onMessage(mosquitto*, void* self, const mosquitto_message* message, const mosquitto_property*) {
  auto* device = static_cast<Device*>(self);
  std::lock_guard lock(device->mutex_);
  // Copied with its length, because the library frees the message after the callback.
  device->received_.emplace_back(message->topic, std::string(static_cast<const char*>(message->payload),
                                                             static_cast<size_t>(std::max(0, message->payloadlen))));
  device->changed_.notify_all();
}

bool Device::subscribe(const std::string& pattern) {
  int mid = 0;
  if (mosquitto_subscribe_v5(client_, &mid, pattern.c_str(), 1, 0, nullptr) != MOSQ_ERR_SUCCESS) return false;
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, 5s,
                           [&] { return std::find(subscribed_.begin(), subscribed_.end(), mid) != subscribed_.end(); });
}

int Device::publish(const std::string& topic, const std::string& payload) {
  int mid = 0;
  if (mosquitto_publish_v5(client_, &mid, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1, false,
                           nullptr) != MOSQ_ERR_SUCCESS)
    return -1;
  std::unique_lock lock(mutex_);
  // The PUBACK may come before the lock is taken; it is then already in acks_, and the predicate
  // is checked before any waiting.
  if (!changed_.wait_for(lock, 5s, [&] { return acks_.count(mid) != 0; })) return -1;
  return acks_[mid];
}

std::optional<std::string> Device::take(const std::string& topic, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  std::optional<std::string> found;
  // The predicate also removes the message it finds. That happens once, as wait_for returns on the
  // first true. Messages on other topics stay for later calls.
  changed_.wait_for(lock, wait, [&] {
    const auto it = std::find_if(received_.begin(), received_.end(), [&](const auto& m) { return m.first == topic; });
    if (it == received_.end()) return false;
    found = it->second;
    received_.erase(it);
    return true;
  });
  return found;
}

void Device::dropConnection() {
  // The network thread stays (cancelling it could leave the client's locks held) but waits an hour before it
  // reconnects; the destructor's disconnect wakes it and ends it.
  mosquitto_reconnect_delay_set(client_, 3600, 3600, false);
  const int fd = mosquitto_socket(client_);
  // shutdown() ends the connection but leaves the descriptor to the library, which still owns it.
  if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

}  // namespace servicetest
