#pragma once
// Runs the engine without a display: virtual clock, null backends, a headless view; tests step frames at will.
#include <memory>
#include <string>

#include "engine/EngineFwd.h"
#include "engine/Types.h"

namespace engine {

class HeadlessHost {
 public:
  explicit HeadlessHost(Size framePixels, const std::string& title = "");
  // Uninstalls its clock and backends from the engine if they are still installed.
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // Installs the virtual clock, null backends and a headless view, then initContextAttributes and onLaunch.
  bool launch(Application& application);
  // Advances the clock by dt and runs one frame; false once the director has ended.
  bool stepFrame(float dt = 1.0f / 60);
  // Steps frames until the summed dt reaches the seconds or the director ends; the number of frames run.
  int runFor(double seconds, float dt = 1.0f / 60);

  // Frame pixels, dispatched at once.
  void touch(TouchPhase phase, int id, Vec2 pixels);
  // Touches a world point: converted to frame pixels first.
  void touchWorld(TouchPhase phase, int id, Vec2 world);
  void key(KeyCode key, bool pressed);
  void enterBackground();
  void enterForeground();
  // Resizes the view's frame and calls the application's screen-size hook.
  void resizeFrame(int width, int height);

  VirtualClock& clock() { return *clock_; }
  NullRenderBackend& renderer() { return *renderer_; }
  NullAudioBackend& audio() { return *audio_; }
  View* view() const;

 private:
  Size framePixels_;
  std::string title_;
  Application* application_ = nullptr;
  std::unique_ptr<VirtualClock> clock_;
  std::unique_ptr<NullRenderBackend> renderer_;
  std::unique_ptr<NullAudioBackend> audio_;
};

}  // namespace engine
