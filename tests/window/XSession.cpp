#include "window/XSession.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace windowtest {

namespace {

using namespace std::chrono_literals;

bool displayIsTaken(int number) {
  std::error_code error;
  return std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock", error) ||
         std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number), error);
}

// Numbers well above a desktop's own, spread by process so parallel test runs rarely meet.
int firstDisplayToTry() { return 100 + static_cast<int>(getpid() % 400); }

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
  for (int attempt = 0, number = firstDisplayToTry(); attempt < 20 && !server_; ++attempt, ++number) {
    if (displayIsTaken(number)) continue;
    auto server = std::make_unique<ChildProcess>(
        Arguments{"Xvfb", ":" + std::to_string(number), "-screen", "0", screen, "-nolisten", "tcp"}, Environment{});
    // The socket shows once the server listens; a server that found the number taken after all exits.
    for (int wait = 0; wait < 500 && server->running(); ++wait) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) break;
      std::this_thread::sleep_for(10ms);
    }
    if (!server->running()) continue;
    display_ = ":" + std::to_string(number);
    server_ = std::move(server);
  }
  if (!server_) {
    failure_ = "Xvfb did not start on any free display";
    return;
  }
  // xdpyinfo is not needed: a tool that answers means the server takes clients.
  for (int wait = 0; wait < 200 && run({"xdotool", "getdisplaygeometry"}).status != 0; ++wait) {
    std::this_thread::sleep_for(20ms);
  }
  const std::string config = scratch_.file("rc.xml");
  testsupport::writeFile(config, kWindowManagerConfig);
  windowManager_ = std::make_unique<ChildProcess>(Arguments{"openbox", "--config-file", config}, environment());
  for (int wait = 0; wait < 300; ++wait) {
    if (run({"wmctrl", "-m"}).status == 0) {
      ready_ = true;
      return;
    }
    if (!windowManager_->running()) break;
    std::this_thread::sleep_for(20ms);
  }
  failure_ = "openbox did not come up on " + display_;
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
