// One device is this process's VM with the desktop platform class, signed in with broker credentials; the
// other is a test device. Through the real broker (its password file and access rules) and spades-service,
// the two are paired, exchange their match texts both ways and the service's verdict follows a leave.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BrokerHarness.h"
#include "desktop/JavaPlatform.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformNatives.h"
#include "support/TempFiles.h"

namespace {

using namespace std::chrono_literals;

// The broker, the service and the VM for the whole binary: a process can make one VM only.
class Online : public testing::Environment {
 public:
  // Each step needs the one before: the service and the platform both connect to the broker, and
  // the service must be ready before the device comes online and sends requests.
  void SetUp() override {
    broker_ = std::make_unique<servicetest::Broker>(std::vector<std::string>{"spades-service", "devA", "devB"});
    ASSERT_GT(broker_->port(), 0) << "mosquitto did not start";
    // A short search limit keeps the test without an opponent quick, but both devices of the
    // pairing test must search within these two seconds.
    service_ = std::make_unique<servicetest::ServiceProcess>(*broker_, serviceData_.path(),
                                                             std::vector<std::string>{"--search-seconds", "2"});
    ASSERT_TRUE(service_->ready()) << service_->log();
    desktop::JavaPlatformSettings settings;
    settings.jvmLibrary = SPADES_JVM_LIBRARY;
    settings.platformJar = SPADES_PLATFORM_JAR;
    settings.dataDir = deviceData_.path();
    settings.mqttPort = broker_->port();
    settings.mqttCredentialsFile = broker_->credentialsFile("devA");
    settings.logFile = deviceData_.file("platform.log");
    std::string error;
    platform_ = desktop::JavaPlatform::start(settings, error);
    ASSERT_TRUE(platform_) << error;
    // The sign-in is raised once, at the start.
    OnlineCallbacks callbacks;
    callbacks.onGamePlayIsLoggedIn = [this](const std::string& name) { signedIn_ = name; };
    setOnlineCallbacks(callbacks);
    // Callbacks run only inside deliverQueued, so the wait has to pump the queue. Running out of
    // time is not a failure here; the name then stays empty and the sign-in test reports it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (signedIn_.empty() && std::chrono::steady_clock::now() < deadline) {
      platform_->deliverQueued();
      std::this_thread::sleep_for(5ms);
    }
    // Leaves the callbacks free for the fixture, which sets its own for each test.
    setOnlineCallbacks({});
  }
  // Goes in the reverse order of SetUp, so the device and the service end while their broker is
  // still running.
  void TearDown() override {
    platform_.reset();
    service_.reset();
    broker_.reset();
  }

  desktop::JavaPlatform* platform() { return platform_.get(); }
  const servicetest::Broker& broker() { return *broker_; }
  const std::string& signedIn() const { return signedIn_; }
  std::string platformLog() const { return testsupport::readFile(deviceData_.file("platform.log")); }

 private:
  // The folders are declared before the processes that use them and so are destroyed after them;
  // keep that order.
  testsupport::TempDir serviceData_{"java-service-data"};
  testsupport::TempDir deviceData_{"java-service-device"};
  std::unique_ptr<servicetest::Broker> broker_;
  std::unique_ptr<servicetest::ServiceProcess> service_;
  std::unique_ptr<desktop::JavaPlatform> platform_;
  std::string signedIn_;
};

// GoogleTest owns the environment and deletes it. Registering it in a static initializer puts it
// in place before the tests run.
Online* const kOnline = static_cast<Online*>(testing::AddGlobalTestEnvironment(new Online));

// Gives 104 bytes, a value and a suit for each of 52 cards, none of them zero.
std::string firstDeal() {
  std::string deal;
  for (int suit = 1; suit <= 4; ++suit) {
    for (int value = 2; value <= 14; ++value) {
      deal.push_back(static_cast<char>(value));
      deal.push_back(static_cast<char>(suit));
    }
  }
  return deal;
}

// A member of a flat JSON text, without its quotes; empty when missing.
std::string member(const std::string& json, const std::string& name) {
  // The search takes the key with its quotes and colon, so the value must follow the colon without
  // a space. In {"dealer":1,"send":"x"} the name dealer gives 1, cut at the comma, and send gives
  // x, cut at the closing quote. A value with an escaped quote would be cut short.
  const std::string key = "\"" + name + "\":";
  const size_t at = json.find(key);
  if (at == std::string::npos) return {};
  size_t start = at + key.size();
  const bool quoted = json[start] == '"';
  if (quoted) ++start;
  const size_t end = json.find_first_of(quoted ? "\"" : ",}", start);
  return json.substr(start, end - start);
}

class ServiceMatch : public testing::Test {
 protected:
  void SetUp() override {
    platform_ = kOnline->platform();
    ASSERT_NE(platform_, nullptr);
    OnlineCallbacks callbacks;
    callbacks.onNativeStartMultiplayerGame = [this](const std::string& t) { record("start", t); };
    callbacks.onNativeSetMultiplayerState = [this](const std::string& t) { record("text", t); };
    callbacks.onNativeSetMultiplayerGameState = [this](int v) { record("verdict", std::to_string(v)); };
    callbacks.onNnativeOpponentFind = [this](const std::string& t) { record("opponent", t); };
    callbacks.onNativeAccount = [this](const std::string& t) { record("account", t); };
    setOnlineCallbacks(callbacks);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The state is read directly and needs no delivery, so this loop only sleeps. A negative state
    // means not connected.
    while (systemGetNetworkState() < 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_GE(systemGetNetworkState(), 0) << "the device never connected";
  }
  void TearDown() override { setOnlineCallbacks({}); }

  void record(const std::string& kind, const std::string& text) {
    // The fixture is built on the thread that runs the test, so that thread's id stands for the
    // engine thread.
    EXPECT_EQ(std::this_thread::get_id(), engineThread_) << kind << " ran off the engine thread";
    received_.push_back({kind, text});
  }

  // Delivers between "frames" until a native of that kind arrives; its text, or "(none)".
  std::string next(const std::string& kind, std::chrono::milliseconds wait = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
      // Entries ahead of the match are dropped with it, so kinds must be asked for in the order
      // they arrive. With opponent and start waiting, next("start") removes both, and a later
      // next("opponent") would wait in vain.
      for (size_t i = 0; i < received_.size(); ++i) {
        if (received_[i].first == kind) {
          // This has to be a copy, because the erase below destroys the entry.
          const std::string text = received_[i].second;
          received_.erase(received_.begin(), received_.begin() + static_cast<long>(i) + 1);
          return text;
        }
      }
      // Checked after the scan, so what the last delivery brought is still looked at before giving
      // up.
      if (std::chrono::steady_clock::now() >= deadline) return "(none)";
      platform_->deliverQueued();
      std::this_thread::sleep_for(5ms);
    }
  }

  desktop::JavaPlatform* platform_ = nullptr;
  const std::thread::id engineThread_ = std::this_thread::get_id();
  std::vector<std::pair<std::string, std::string>> received_;
};

TEST_F(ServiceMatch, TheSignedInDeviceIsPairedPlaysItsTextsBothWaysAndTheOtherWinsWhenItLeaves) {
  systemMyNetworkProfileRequest(0);
  const std::string account = next("account");
  EXPECT_EQ(member(account, "id"), "devA") << account;
  EXPECT_EQ(member(account, "name"), "devA") << account;

  servicetest::Device other(kOnline->broker(), "devB");
  // Zero is MQTT's code for an accepted connection; a refused login gives another.
  ASSERT_EQ(other.connectCode(), 0);
  systemStartMultiplayerGame(0);
  ASSERT_EQ(other.request(R"({"op":"search","name":"Other"})"), 0);
  const std::string opponent = next("opponent");
  EXPECT_EQ(member(opponent, "id"), "devB") << opponent;
  const std::optional<std::string> match = other.takeDown("match");
  ASSERT_TRUE(match) << "the other device was not paired";
  // These topics come from the other device's document, so they are seen from its side: it
  // publishes on send, which this device receives, and listens on receive.
  const std::string send = member(*match, "send");
  const std::string receive = member(*match, "receive");
  ASSERT_FALSE(send.empty());

  // The service decides who deals, so both outcomes are handled. Each branch ends with the deal
  // exchanged, and the rest of the test is the same for both.
  if (member(*match, "dealer") == "1") {
    // The other device deals: its first text starts this device's match.
    ASSERT_EQ(other.publish(send, firstDeal()), 0);
    EXPECT_EQ(next("start"), firstDeal());
  } else {
    // An empty text is a real start here; a start that never came would read "(none)" and fail.
    EXPECT_EQ(next("start"), "") << "the dealer's match starts with the empty text";
    systemInitMultiplayerGame(firstDeal());
    EXPECT_EQ(other.take(receive), firstDeal());
  }
  ASSERT_EQ(other.publish(send, "\x05\x02\x05\x03"), 0);
  EXPECT_EQ(next("text"), "\x05\x02\x05\x03");
  systemMultiplayerSendState(6, 2, 3, 11);
  EXPECT_EQ(other.take(receive), "\x06\x02\x03\x0b");

  // The verdict goes to the device that stayed, so it is read from the other device and not
  // through a callback.
  systemMultiplayerLeaveGame();
  EXPECT_EQ(other.takeDown("state"), "1") << "the service gave the one who stayed no win";
}

TEST_F(ServiceMatch, ASearchWithoutAnOpponentEndsWithTheServicesAnswer) {
  systemStartMultiplayerGame(0);
  // Waits well beyond the two-second search limit, which leaves room for a slow machine.
  EXPECT_EQ(next("verdict", 15s), "3");
}

TEST_F(ServiceMatch, TheDeviceWithCredentialsIsSignedInUnderItsUserNameAndItsPasswordIsLoggedNowhere) {
  // The name was caught by the environment at the start, since a callback set in this test would
  // come too late.
  EXPECT_EQ(kOnline->signedIn(), "devA");
  const std::string password = kOnline->broker().password("devA");
  // An empty password would be found at position 0 of any log, so the search below would say
  // nothing about the log.
  ASSERT_FALSE(password.empty());
  EXPECT_EQ(kOnline->platformLog().find(password), std::string::npos);
}

}  // namespace
