#pragma once
// The host of --headless: the engine's headless host (null backends, a virtual clock, fixed 1/60 s frames at
// full speed), with screenshots through the SDL software renderer on the dummy video driver.
#include <cstdint>
#include <string>

#include "desktop/Host.h"
#include "engine/HeadlessHost.h"

namespace desktop {

class HeadlessDesktopHost : public Host {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60;

  explicit HeadlessDesktopHost(engine::Size framePixels);

  // Moves the virtual wall clock to that time (milliseconds since the epoch) before the launch reads it, so
  // stored time stamps are real; a time before the clock's own start is ignored.
  void startClockAt(int64_t wallMillis);

  bool launch(engine::Application& application) override;
  bool runFrame() override;
  void touch(engine::TouchPhase phase, int id, engine::Vec2 pixels) override;
  bool saveScreenshot(const std::string& path) override;

  engine::HeadlessHost& engineHost() { return host_; }

 private:
  engine::HeadlessHost host_;
};

}  // namespace desktop
