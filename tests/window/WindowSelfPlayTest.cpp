// The robot's game shown in the window, run to the frame limit: the program ends cleanly. In the sanitizer
// build this is the leak check of the windowed program: of what LeakSanitizer reports at exit, no stack may
// pass through our own sources (the X and driver libraries' own allocations are theirs).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/TempFiles.h"
#include "window/ChildProcess.h"
#include "window/XSession.h"

namespace windowtest {
namespace {

using namespace std::chrono_literals;

// The frames of the leak report that lie in this tree's sources ("#3 0x... in f() <root>/src/a.cpp:12").
std::vector<std::string> leakFramesInOurCode(const std::string& errors) {
  std::vector<std::string> ours;
  bool inLeak = false;
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("leak of") != std::string::npos) inLeak = true;
    if (line.find("SUMMARY: ") != std::string::npos) inLeak = false;
    if (!inLeak || line.find(" #") == std::string::npos) continue;
    for (const char* folder : {"/src/", "/desktop/", "/tools/", "/tests/"}) {
      if (line.find(std::string(SPADES_SOURCE_DIR) + folder) != std::string::npos) {
        ours.push_back(line);
        break;
      }
    }
  }
  return ours;
}

TEST(WindowSelfPlay, LeakFramesAreOursOnlyWhenTheyNameOurSources) {
  const std::string root = SPADES_SOURCE_DIR;
  const std::string report =
      "==1==ERROR: LeakSanitizer: detected memory leaks\n\n"
      "Direct leak of 128 byte(s) in 1 object(s) allocated from:\n"
      "    #0 0x7f48 in __interceptor_realloc ../../../../src/libsanitizer/asan/asan_malloc_linux.cpp:85\n"
      "    #1 0x7f48602bfed5  (<unknown module>)\n\n"
      "Indirect leak of 104 byte(s) in 1 object(s) allocated from:\n"
      "    #0 0x7fb1 in operator new(unsigned long) ../../../../src/libsanitizer/asan/asan_new_delete.cpp:95\n"
      "    #9 0x55a5 in desktop::AppRobot::start() " +
      root + "/desktop/AppRobot.cpp:67\n\nSUMMARY: AddressSanitizer: 232 byte(s) leaked in 2 allocation(s).\n";
  const std::vector<std::string> ours = leakFramesInOurCode(report);
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_NE(ours[0].find("AppRobot.cpp:67"), std::string::npos);
  EXPECT_TRUE(leakFramesInOurCode(report.substr(0, report.find("Indirect"))).empty());
}

TEST(WindowSelfPlay, RobotGameInTheWindowEndsCleanly) {
  XSession x;
  ASSERT_TRUE(x.isReady()) << x.failure();
  testsupport::TempDir data("spades-window-self-play");
  ChildProcess program({SPADES_PROGRAM, "--self-play", "--window", "--seed", "3", "--size", "640x360", "--frames",
                        "900", "--data-dir", data.path()},
                       x.environment(), data.file("out.txt"), data.file("err.txt"));
  EXPECT_FALSE(x.waitForWindowOf(program.pid()).empty()) << "no window";
  const std::optional<int> status = program.waitFor(200s);
  const std::string errors = testsupport::readFile(data.file("err.txt"));
  EXPECT_EQ(status, std::optional<int>(0)) << errors;
  EXPECT_EQ(leakFramesInOurCode(errors), std::vector<std::string>{}) << errors;
  EXPECT_NE(testsupport::readFile(data.file("out.txt")).find("round 0"), std::string::npos)
      << "the robot's transcript shows no deal";
}

}  // namespace
}  // namespace windowtest
