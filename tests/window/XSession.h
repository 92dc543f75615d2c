#pragma once
// A private X server (Xvfb) with a window manager (openbox) for one test, and the window operations a person
// performs, sent as real X events through xdotool and wmctrl.
#include <memory>
#include <optional>
#include <string>

#include "support/TempFiles.h"
#include "window/ChildProcess.h"

namespace windowtest {

struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class XSession {
 public:
  // Starts the server on a free display and the window manager on it; isReady() tells whether both came up,
  // and failure() says what went wrong when not.
  XSession(int width = 1920, int height = 1200);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool isReady() const { return ready_; }
  const std::string& failure() const { return failure_; }
  // DISPLAY for the programs run on this server, plus what the caller adds.
  Environment environment(Environment more = {}) const;
  ToolResult run(const Arguments& arguments) const;

  // The visible top-level window the process opened, once it shows (empty when it did not within the limit).
  std::string waitForWindowOf(int pid, int seconds = 30) const;
  // The client area's place on the screen and its size.
  std::optional<WindowGeometry> geometry(const std::string& window) const;
  // A left-button press and release at the pixel of the window's client area.
  bool click(const std::string& window, int x, int y) const;
  bool resize(const std::string& window, int width, int height) const;
  // Moves the window so its client area's corner lies at (x, y) of the screen, give or take the frame.
  bool move(const std::string& window, int x, int y) const;
  // Gives the window the keyboard, for key() to reach it.
  bool focus(const std::string& window) const;
  // A real key press and release on the focused window, by xdotool's key name ("Tab", "shift+Tab", "F11").
  bool key(const std::string& name) const;
  bool minimise(const std::string& window) const;
  // Activates the window again and waits until it is mapped.
  bool restore(const std::string& window) const;
  // What the title bar's close button does: the window manager asks the program to close.
  bool close(const std::string& window) const;
  // Whether the window is mapped (viewable) now.
  bool isViewable(const std::string& window) const;
  // The window's pixels as PNG.
  bool screenshot(const std::string& window, const std::string& pngPath) const;

 private:
  testsupport::TempDir scratch_{"spades-x-session"};
  std::string display_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> windowManager_;
  bool ready_ = false;
  std::string failure_;
};

}  // namespace windowtest
