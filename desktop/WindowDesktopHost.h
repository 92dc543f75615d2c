#pragma once
// The host of the window: an SDL window whose drawable is the frame, the real clocks, SDL2_mixer sound, and a
// frame loop that paces itself (the display's refresh where presenting waits for it, else the engine's frame
// interval) and skips drawing frames that would look like the last one.
#include <chrono>
#include <memory>
#include <string>

#include "desktop/Host.h"
#include "desktop/WindowSettings.h"
#include "engine/backend/WindowBackend.h"

namespace engine {
class AudioBackend;
class SdlWindowBackend;
}  // namespace engine

namespace desktop {

class KeyboardFocus;

class WindowDesktopHost : public Host {
 public:
  // The window's size in pixels of its drawable, or in screen units (the default window on a high-density screen
  // is 1280 x 720 units, and its drawable larger).
  enum class Sizing { DrawablePixels, WindowUnits };
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  // A frame that took longer (a debugger, a suspended process) counts as this long.
  static constexpr double kLongestFrameSeconds = 0.25;
  // How long a loop without frames (in the background) waits for the window's next event.
  static constexpr int kBackgroundWaitMillis = 100;

  // The fastest clock setClockSpeed takes.
  static constexpr double kMaxClockSpeed = 16;

  WindowDesktopHost(int width, int height, Sizing sizing, std::string iconPath);
  ~WindowDesktopHost() override;
  WindowDesktopHost(const WindowDesktopHost&) = delete;
  WindowDesktopHost& operator=(const WindowDesktopHost&) = delete;

  // Opens the window (false without a display), then installs its renderer, the real clocks and the audio
  // device, and runs the application's launch hooks.
  bool launch(engine::Application& application) override;
  // Delivers the window's events, runs one frame with the time since the last, and waits out the rest of the
  // frame interval. False once the window was closed or the engine has ended.
  bool runFrame() override;
  void touch(engine::TouchPhase phase, int id, engine::Vec2 pixels) override;
  bool saveScreenshot(const std::string& path) override;

  // Before the launch: the window opens as the file remembers it (else at the default size, centred), and
  // saveWindowSettings writes it back. Without a file the window keeps nothing.
  void rememberWindowIn(std::string settingsPath) { settingsPath_ = std::move(settingsPath); }
  // The window as it is now (full screen or not, and the size it returns to); false when the write failed.
  bool saveWindowSettings();
  // Game time runs this many times as fast as the real clock (1 to kMaxClockSpeed): quick runs for tests.
  void setClockSpeed(double speed);
  // F11 and Alt+Enter: desktop full screen and back; the new drawable size arrives as any resize does.
  void toggleFullScreen();
  KeyboardFocus* keyboardFocus() { return focus_.get(); }

  // The window was closed by its user (or the window manager).
  bool wasClosed() const { return closed_; }
  // The drawable size now, in pixels.
  engine::Size frameSize() const;
  // Null before the launch opened it.
  engine::SdlWindowBackend* window() { return window_.get(); }

 private:
  using Clock = std::chrono::steady_clock;

  // What the window's events do: touches go through touch(), a new drawable size to the application's
  // screen-size hook (once per size), a lost picture to a redraw, minimise and restore to the background and
  // foreground hooks, closing to wasClosed().
  void routeEvents();
  void resized(int width, int height);
  // Full screen's keys here, Back to the engine's listeners, the rest to the keyboard focus.
  void keyStroke(const engine::KeyStroke& stroke);
  void holdCorner();
  double nextFrameSeconds(Clock::time_point now);

  int width_;
  int height_;
  Sizing sizing_;
  std::string iconPath_;
  engine::Application* application_ = nullptr;
  std::unique_ptr<engine::SdlWindowBackend> window_;
  std::unique_ptr<engine::AudioBackend> audio_;
  engine::HostEvents events_;
  bool closed_ = false;
  bool vsync_ = false;
  // The size last passed to the screen-size hook: a window event that keeps it lays nothing out again.
  int reportedWidth_ = 0;
  int reportedHeight_ = 0;
  // Unset after a pause in the frames (the launch, the background): the next frame's dt is the frame interval.
  bool hasLastFrame_ = false;
  Clock::time_point lastFrame_;
  double clockSpeed_ = 1;
  std::unique_ptr<KeyboardFocus> focus_;
  std::string settingsPath_;
  // The window's rectangle before it went full screen, which leaving full screen (or the next start) returns to.
  ScreenRect windowed_;
  // A remembered window's corner, held there for the first frames: a slow window manager may place the new
  // window after the launch's move, lower by its title bar.
  bool holdsCorner_ = false;
  int heldFrames_ = 0;
  int cornerMoves_ = 0;
  int cornerX_ = 0;
  int cornerY_ = 0;
  // Alt+Enter's Enter coming up is full screen's, not the focus's.
  bool fullScreenKeyDown_ = false;
};

}  // namespace desktop
