// The robot's game shown in the window, run to the frame limit: the program ends cleanly. In the sanitizer
// build this is the leak check of the windowed program: LeakSanitizer reports at exit, and only the
// suppressions for the X and driver libraries listed in leak-suppressions.txt are allowed.
#include <gtest/gtest.h>

#include "support/TempFiles.h"
#include "window/ChildProcess.h"
#include "window/XSession.h"

namespace windowtest {
namespace {

using namespace std::chrono_literals;

TEST(WindowSelfPlay, RobotGameInTheWindowEndsCleanly) {
  XSession x;
  ASSERT_TRUE(x.isReady()) << x.failure();
  testsupport::TempDir data("spades-window-self-play");
  ChildProcess program({SPADES_PROGRAM, "--self-play", "--window", "--seed", "3", "--size", "640x360", "--frames",
                        "900", "--data-dir", data.path()},
                       x.environment({"LSAN_OPTIONS=suppressions=" SPADES_LEAK_SUPPRESSIONS ":print_suppressions=0"}),
                       data.file("out.txt"), data.file("err.txt"));
  EXPECT_FALSE(x.waitForWindowOf(program.pid()).empty()) << "no window";
  const std::optional<int> status = program.waitFor(200s);
  const std::string errors = testsupport::readFile(data.file("err.txt"));
  EXPECT_EQ(status, std::optional<int>(0)) << errors;
  EXPECT_EQ(errors.find("LeakSanitizer"), std::string::npos) << errors;
  EXPECT_NE(testsupport::readFile(data.file("out.txt")).find("round 0"), std::string::npos)
      << "the robot's transcript shows no deal";
}

}  // namespace
}  // namespace windowtest
