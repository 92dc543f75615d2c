#include "window/XSession.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

namespace windowtest {

namespace {

using namespace std::chrono_literals;

// Waits for the newline-ended display number the server writes once it listens (-displayfd).
std::optional<int> readDisplayNumber(int fd, std::chrono::milliseconds limit) {
  std::string text;
  const auto until = std::chrono::steady_clock::now() + limit;
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[16];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) return std::nullopt;  // the server ended without taking a display
    text.append(chunk, static_cast<size_t>(got));
  }
  return std::atoi(text.c_str());
}

// openbox's defaults, except that minimising and restoring are instant: its animation slides the window off
// the screen for a moment, where it cannot be photographed and is not where the program last saw it.
constexpr const char* kWindowManagerConfig =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
    "  <theme><animateIconify>no</animateIconify></theme>\n"
    "</openbox_config>\n";

int numberAfter(const std::string& text, const std::string& label, int& found) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return 0;
  ++found;
  return std::atoi(text.c_str() + at + label.size());
}

}  // namespace

XSession::XSession(int width, int height) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The server picks a free display itself and reports it once it takes clients, so tests running side by
  // side never race for a number (a number chosen here could be taken by another server a moment later).
  int reported[2];
  if (pipe2(reported, O_CLOEXEC) != 0 || fcntl(reported[1], F_SETFD, 0) != 0) {
    failure_ = "no pipe for Xvfb's display number";
    return;
  }
  server_ = std::make_unique<ChildProcess>(
      Arguments{"Xvfb", "-displayfd", std::to_string(reported[1]), "-screen", "0", screen, "-nolisten", "tcp"},
      Environment{}, std::string{}, scratch_.file("xvfb.log"));
  ::close(reported[1]);
  const std::optional<int> number = readDisplayNumber(reported[0], 20s);
  ::close(reported[0]);
  if (!number || !server_->running()) {
    failure_ = "Xvfb did not start: " + testsupport::readFile(scratch_.file("xvfb.log"));
    return;
  }
  display_ = ":" + std::to_string(*number);
  const std::string config = scratch_.file("rc.xml");
  testsupport::writeFile(config, kWindowManagerConfig);
  // A window manager that gave up at once (seldom, on a loaded machine) is simply started again.
  for (int attempt = 0; attempt < 3 && !ready_; ++attempt) {
    windowManager_ = std::make_unique<ChildProcess>(Arguments{"openbox", "--config-file", config}, environment(),
                                                    std::string{}, scratch_.file("openbox.log"));
    for (int wait = 0; wait < 500 && !ready_ && windowManager_->running(); ++wait) {
      ready_ = run({"wmctrl", "-m"}).status == 0;
      if (!ready_) std::this_thread::sleep_for(20ms);
    }
  }
  if (!ready_) {
    failure_ = "openbox did not come up on " + display_ + ": " + testsupport::readFile(scratch_.file("openbox.log"));
  }
}

XSession::~XSession() {
  windowManager_.reset();
  server_.reset();
}

Environment XSession::environment(Environment more) const {
  more.push_back("DISPLAY=" + display_);
  // In the sanitizer build an X client's exit code stays its own: the X and driver libraries that SDL unloads
  // at exit leave allocations whose stacks end in an unloaded module and cannot be suppressed by name. The
  // leak report is still written, and the leak check reads it for stacks through our own code.
  more.push_back("LSAN_OPTIONS=suppressions=" SPADES_LEAK_SUPPRESSIONS ":print_suppressions=0:exitcode=0");
  return more;
}

ToolResult XSession::run(const Arguments& arguments) const { return runTool(arguments, environment()); }

std::string XSession::waitForWindowOf(int pid, int seconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    const ToolResult found = run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)});
    std::istringstream lines(found.output);
    std::string window;
    if (found.status == 0 && std::getline(lines, window) && !window.empty()) return window;
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

std::optional<WindowGeometry> XSession::geometry(const std::string& window) const {
  // xwininfo, not xdotool getwindowgeometry: under a reparenting window manager xdotool adds the frame's
  // border and title bar to the position a second time, which puts every click 20 pixels low.
  const ToolResult result = run({"xwininfo", "-id", window});
  if (result.status != 0) return std::nullopt;
  int found = 0;
  WindowGeometry geometry;
  geometry.x = numberAfter(result.output, "Absolute upper-left X:", found);
  geometry.y = numberAfter(result.output, "Absolute upper-left Y:", found);
  geometry.width = numberAfter(result.output, "Width:", found);
  geometry.height = numberAfter(result.output, "Height:", found);
  if (found != 4) return std::nullopt;
  return geometry;
}

bool XSession::click(const std::string& window, int x, int y) const {
  const std::optional<WindowGeometry> where = geometry(window);
  if (!where) return false;
  const std::string screenX = std::to_string(where->x + x);
  const std::string screenY = std::to_string(where->y + y);
  // The program samples the button on its frames: a press held for a few of them is seen as a touch that
  // began and ended, as a person's click is.
  if (run({"xdotool", "mousemove", "--sync", screenX, screenY}).status != 0) return false;
  if (run({"xdotool", "mousedown", "1"}).status != 0) return false;
  std::this_thread::sleep_for(80ms);
  return run({"xdotool", "mouseup", "1"}).status == 0;
}

bool XSession::resize(const std::string& window, int width, int height) const {
  return run({"xdotool", "windowsize", "--sync", window, std::to_string(width), std::to_string(height)}).status == 0;
}

bool XSession::move(const std::string& window, int x, int y) const {
  return run({"xdotool", "windowmove", "--sync", window, std::to_string(x), std::to_string(y)}).status == 0;
}

bool XSession::focus(const std::string& window) const {
  return run({"xdotool", "windowactivate", "--sync", window}).status == 0;
}

bool XSession::key(const std::string& name) const {
  // Modifiers a test pressed for an earlier key are never still held for this one.
  return run({"xdotool", "key", "--clearmodifiers", name}).status == 0;
}

bool XSession::minimise(const std::string& window) const {
  return run({"xdotool", "windowminimize", "--sync", window}).status == 0;
}

bool XSession::restore(const std::string& window) const {
  if (run({"wmctrl", "-i", "-a", window}).status != 0) return false;
  for (int wait = 0; wait < 50 && !isViewable(window); ++wait) std::this_thread::sleep_for(50ms);
  return isViewable(window);
}

bool XSession::close(const std::string& window) const { return run({"wmctrl", "-i", "-c", window}).status == 0; }

bool XSession::isViewable(const std::string& window) const {
  return run({"xwininfo", "-id", window}).output.find("Map State: IsViewable") != std::string::npos;
}

bool XSession::screenshot(const std::string& window, const std::string& pngPath) const {
  // Just after the window manager maps a window again the server can refuse to read it for a moment
  // ("unable to read X window image"): a person's screenshot tool would simply be tried again.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (run({"import", "-window", window, pngPath}).status == 0) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

}  // namespace windowtest
