#pragma once
// A desktop window the host drives: frame size, title and the events it turns into input and hooks.
#include <functional>
#include <string>

#include "engine/InputDispatcher.h"
#include "engine/Types.h"

namespace engine {

// What pollEvents reports back to the host, one callback per kind; unset callbacks are skipped.
struct HostEvents {
  std::function<void(TouchPhase, int id, Vec2 framePixels)> touch;
  std::function<void(KeyCode, bool pressed)> key;
  std::function<void(int width, int height)> resized;
  std::function<void()> enterBackground;
  std::function<void()> enterForeground;
  std::function<void()> quit;
  // The window lost its picture (uncovered, resized): the next frame must draw even when nothing changed.
  std::function<void()> exposed;
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // The drawable size in pixels.
  virtual Size frameSize() const = 0;
  virtual void setFrameSize(int width, int height) = 0;
  virtual void setTitle(const std::string& title) = 0;
  // Delivers pending window events; false once the window is gone.
  virtual bool pollEvents(HostEvents& events) = 0;
};

}  // namespace engine
