#pragma once
// The game's real window for a test: the program started on the test's X server with its data directory and
// a live tree file, and a person's moves on it: find what the screen shows in the tree, click its centre,
// look at the window's picture.
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "window/ChildProcess.h"
#include "window/Picture.h"
#include "window/TreeSnapshot.h"
#include "window/XSession.h"

namespace windowtest {

class GameWindow {
 public:
  // Starts the program; isOpen() tells whether its window showed. The tree file and the program's output go
  // into the data directory.
  GameWindow(const XSession& x, const std::string& dataDir, const Arguments& more = {},
             const Environment& environment = {});

  bool isOpen() const { return !window_.empty(); }
  const std::string& window() const { return window_; }
  ChildProcess& process() { return *process_; }
  std::string errors() const;

  // The newest whole snapshot (the file is replaced atomically, but may not exist yet).
  std::optional<TreeSnapshot> snapshot() const;
  // Waits until the snapshot satisfies the condition; the last snapshot seen, or nothing on timeout.
  template <typename Condition>
  std::optional<TreeSnapshot> waitFor(Condition condition, int seconds = 30) const;
  // Waits for a pressable node with the tag.
  std::optional<TreeSnapshot> waitForPressable(int tag, int seconds = 30) const;

  // A click at the node's centre, converted from design units with the window's current size.
  bool click(const TreeSnapshot& snapshot, const SeenNode& node) const;
  // The window's picture now, kept as build/screenshots/window-<name>.png.
  std::optional<engine::Image> picture(const std::string& name) const;
  // The picture once it is not blank: a window mapped again shows black until the program's next frame.
  std::optional<engine::Image> pictureShowing(const std::string& name) const;
  // The picture once it differs from before in more than a sliver (the program redraws within frames).
  std::optional<engine::Image> pictureChangedFrom(const engine::Image& before, const std::string& name) const;

 private:
  const XSession& x_;
  std::string dataDir_;
  std::string treeFile_;
  std::unique_ptr<ChildProcess> process_;
  std::string window_;
};

template <typename Condition>
std::optional<TreeSnapshot> GameWindow::waitFor(Condition condition, int seconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    std::optional<TreeSnapshot> now = snapshot();
    if (now && condition(*now)) return now;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

}  // namespace windowtest
