// The SDL window backend under a real window manager, through the engine's sample program: the window shows,
// follows a resize to portrait, survives being minimised and restored, and a person's close ends the program.
#include <gtest/gtest.h>

#include <thread>

#include "support/TempFiles.h"
#include "window/ChildProcess.h"
#include "window/Picture.h"
#include "window/ScreenshotFolder.h"
#include "window/XSession.h"

namespace windowtest {
namespace {

using namespace std::chrono_literals;

// The program redraws within a few frames; a picture is retaken until it shows the expected change.
std::optional<engine::Image> shotAfterChange(const XSession& x, const std::string& window, const std::string& path,
                                             const engine::Image& before) {
  std::optional<engine::Image> shot;
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (x.screenshot(window, path)) shot = readPicture(path);
    if (shot && changedShare(before, *shot) > 0.01) return shot;
    std::this_thread::sleep_for(100ms);
  }
  return shot;
}

TEST(SdlWindow, ShowsFollowsResizesAndClosesLikeAPersonsWindow) {
  XSession x;
  ASSERT_TRUE(x.isReady()) << x.failure();
  testsupport::TempDir scratch("spades-demo-window");
  ChildProcess demo({SPADES_ENGINE_DEMO, "--size", "960x540"}, x.environment(), scratch.file("out"),
                    scratch.file("err"));
  const std::string window = x.waitForWindowOf(demo.pid());
  ASSERT_FALSE(window.empty()) << "no window; stderr: " << testsupport::readFile(scratch.file("err"));

  const std::string landscapePath = screenshotPath("demo-landscape");
  std::optional<engine::Image> landscape;
  for (int attempt = 0; attempt < 50 && !(landscape && !isBlank(*landscape)); ++attempt) {
    std::this_thread::sleep_for(100ms);
    if (x.screenshot(window, landscapePath)) landscape = readPicture(landscapePath);
  }
  ASSERT_TRUE(landscape);
  EXPECT_FALSE(isBlank(*landscape));
  EXPECT_EQ(landscape->width, 960);
  EXPECT_EQ(landscape->height, 540);

  ASSERT_TRUE(x.resize(window, 540, 900));
  const std::optional<engine::Image> portrait = shotAfterChange(x, window, screenshotPath("demo-portrait"), *landscape);
  ASSERT_TRUE(portrait);
  EXPECT_EQ(portrait->width, 540);
  EXPECT_EQ(portrait->height, 900);
  EXPECT_FALSE(isBlank(*portrait));

  ASSERT_TRUE(x.minimise(window));
  EXPECT_FALSE(x.isViewable(window));
  ASSERT_TRUE(x.restore(window));
  for (int attempt = 0; attempt < 50 && !x.isViewable(window); ++attempt) std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(x.isViewable(window));
  EXPECT_TRUE(demo.running());

  ASSERT_TRUE(x.close(window));
  EXPECT_EQ(demo.waitFor(10s), std::optional<int>(0)) << testsupport::readFile(scratch.file("err"));
}

}  // namespace
}  // namespace windowtest
