#pragma once
// The one VM of the test binary (a process can make only one), with the desktop platform class connected to
// a private broker; it goes when the tests are done.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Broker.h"
#include "DumpReading.h"
#include "TempFolder.h"
#include "desktop/JavaPlatform.h"

namespace javatest {

inline desktop::JavaPlatformSettings testSettings(const std::string& folder, int port = 1) {
  desktop::JavaPlatformSettings settings;
  settings.jvmLibrary = SPADES_JVM_LIBRARY;
  settings.platformJar = SPADES_PLATFORM_JAR;
  settings.extraClassPath = {SPADES_TEST_CLASSES};
  settings.dataDir = folder;
  settings.logFile = folder + "/platform.log";
  // Port 1: nothing listens, the online part stays without a connection.
  settings.mqttPort = port;
  return settings;
}

class SharedPlatform : public testing::Environment {
 public:
  desktop::JavaPlatform* get() {
    if (!platform_ && !tried_) {
      tried_ = true;
      EXPECT_TRUE(broker_.running()) << "mosquitto did not start";
      std::string error;
      platform_ = desktop::JavaPlatform::start(testSettings(folder_.path(), broker_.port()), error);
      EXPECT_TRUE(platform_) << error;
    }
    return platform_.get();
  }
  std::string log() const { return desktoptest::readText(folder_.path() + "/platform.log"); }
  // The service identity the platform made in its data directory.
  std::string deviceId() const {
    std::string id = desktoptest::readText(folder_.path() + "/online-id");
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    return id;
  }
  int brokerPort() const { return broker_.port(); }
  void TearDown() override { platform_.reset(); }

 private:
  Broker broker_;
  desktoptest::TempFolder folder_{"java-platform"};
  std::unique_ptr<desktop::JavaPlatform> platform_;
  bool tried_ = false;
};

inline SharedPlatform* const kShared =
    static_cast<SharedPlatform*>(testing::AddGlobalTestEnvironment(new SharedPlatform));

}  // namespace javatest
