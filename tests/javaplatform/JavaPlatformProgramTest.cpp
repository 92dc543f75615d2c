// The program with --platform java: the robot's whole run from the splash through the main menu and a game
// is the same as without a platform, every call the core makes arrives in the Java class on the engine thread,
// and a platform that cannot start stops the run before it begins.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "DumpReading.h"
#include "ProgramFixture.h"

namespace {

using JavaPlatformProgram = desktoptest::ProgramFixture;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(JavaPlatformProgram, PlaysTheSameGameAsWithoutAPlatformAndEveryCallArrivesOnTheEngineThread) {
  const std::vector<std::string> game = {"--self-play", "--seed", "3", "--difficulty", "1"};
  std::vector<std::string> plainArgs = game;
  plainArgs.insert(plainArgs.end(), {"--data-dir", folder_ + "/plain"});
  const desktoptest::ProgramResult plain = run(plainArgs);
  std::vector<std::string> withJava = game;
  const std::string log = folder_ + "/logs/platform.log";
  // No broker listens on port 1: the online part stays unconnected and the game is played offline.
  withJava.insert(withJava.end(), {"--platform", "java", "--platform-log", log, "--mqtt", "127.0.0.1:1"});
  const desktoptest::ProgramResult java = run(withJava);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(java.exitCode, 0) << java.err;
  EXPECT_FALSE(java.out.empty());
  EXPECT_EQ(java.out, plain.out) << "the platform changed the game";

  const std::vector<std::string> lines = linesOf(desktoptest::readText(log));
  // The launch, the main menu's start and the end of the game each ask the platform.
  for (const char* expected : {"call javaLoadingStep(0) on engine thread", "call javaConsentNeed() on engine thread",
                               "call getOldSave(\"", "call canShowSmartInterstitial() on engine thread"}) {
    bool found = false;
    for (const std::string& line : lines) found = found || line.rfind(expected, 0) == 0;
    EXPECT_TRUE(found) << "no call starting " << expected;
  }
  for (const std::string& line : lines) {
    if (line.rfind("call ", 0) != 0) continue;
    EXPECT_NE(line.find(" on engine thread"), std::string::npos) << "off the engine thread: " << line;
  }
}

TEST_F(JavaPlatformProgram, AJavaHomeWithoutAVmFallsBackToTheVmTheBuildFound) {
  const desktoptest::ProgramResult result =
      run({"--headless", "--frames", "5", "--platform", "java"}, {"JAVA_HOME=" + folder_});
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(JavaPlatformProgram, APlatformThatCannotStartStopsTheRunBeforeItBegins) {
  // The log's path is a folder, so the platform class refuses to start.
  const desktoptest::ProgramResult result =
      run({"--headless", "--frames", "5", "--platform", "java", "--platform-log", folder_});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("spades: --platform java: the platform class did not start"), std::string::npos)
      << result.err;
  EXPECT_FALSE(std::filesystem::exists(inData("profile.json"))) << "the run went on without its platform";
}

}  // namespace
