/*
 * Drives the running program from outside. The constructor starts it and waits for its window;
 * after that, state is read from the tree file the program writes, while clicks and pictures go
 * through the X session by the window's id. The two picture loops call picture() until the image
 * passes their test or the attempts run out.
 */
#include "window/GameWindow.h"

#include "support/TempFiles.h"
#include "window/ScreenshotFolder.h"

namespace windowtest {

namespace {

using namespace std::chrono_literals;

// Less than this share of changed pixels is a blinking caret or a button's hover, not a new picture.
constexpr double kChangedShare = 0.005;

}  // namespace

// The session is kept by reference, so it must outlive this object.
GameWindow::GameWindow(const XSession& x, const std::string& dataDir, const Arguments& more,
                       const Environment& environment)
    : x_(x), dataDir_(dataDir), treeFile_(dataDir + "/tree.json") {
  Arguments arguments{SPADES_PROGRAM, "--data-dir", dataDir, "--dump-tree", treeFile_};
  arguments.insert(arguments.end(), more.begin(), more.end());
  process_ =
      std::make_unique<ChildProcess>(arguments, x.environment(environment), dataDir + "/out.txt", dataDir + "/err.txt");
  window_ = x.waitForWindowOf(process_->pid());
}

std::string GameWindow::errors() const { return testsupport::readFile(dataDir_ + "/err.txt"); }

std::optional<TreeSnapshot> GameWindow::snapshot() const { return readTreeSnapshot(treeFile_); }

std::optional<TreeSnapshot> GameWindow::waitForPressable(int tag, int seconds) const {
  return waitFor([tag](const TreeSnapshot& now) { return !now.pressable(tag).empty(); }, seconds);
}

bool GameWindow::click(const TreeSnapshot& snapshot, const SeenNode& node) const {
  // The size is asked for at each click, so a resize since the last one is taken into account;
  // without a geometry nothing is clicked.
  const std::optional<WindowGeometry> where = x_.geometry(window_);
  if (!where) return false;
  const PixelPoint at = snapshot.centreInWindow(node, where->width, where->height);
  return x_.click(window_, at.x, at.y);
}

std::optional<engine::Image> GameWindow::picture(const std::string& name) const {
  const std::string path = screenshotPath(name);
  if (!x_.screenshot(window_, path)) return std::nullopt;
  return readPicture(path);
}

std::optional<engine::Image> GameWindow::pictureShowing(const std::string& name) const {
  std::optional<engine::Image> now;
  for (int attempt = 0; attempt < 60; ++attempt) {
    now = picture(name);
    if (now && !isBlank(*now)) return now;
    std::this_thread::sleep_for(50ms);
  }
  // After 60 tries, at least three seconds of sleep, the last result goes back as it is: possibly
  // still blank, or nothing if that screenshot failed.
  return now;
}

std::optional<engine::Image> GameWindow::pictureChangedFrom(const engine::Image& before,
                                                            const std::string& name) const {
  std::optional<engine::Image> now;
  for (int attempt = 0; attempt < 60; ++attempt) {
    now = picture(name);
    // In a 1280x720 window, 921600 pixels, more than 4608 must differ.
    if (now && changedShare(before, *now) > kChangedShare) return now;
    std::this_thread::sleep_for(50ms);
  }
  return now;
}

}  // namespace windowtest
