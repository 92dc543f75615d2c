#pragma once
// A desktop window the host drives: frame size, title and the events it turns into input and hooks.
#include <functional>
#include <string>

#include "engine/InputDispatcher.h"
#include "engine/Types.h"

namespace engine {

// A key going down or up, with the modifiers held.
struct KeyStroke {
  KeyCode code = KeyCode::Unknown;
  // For KeyCode::Character: '0'-'9' or 'a'-'z'.
  char symbol = 0;
  bool pressed = false;
  // Held down long enough for the system's auto-repeat.
  bool repeat = false;
  bool shift = false;
  bool alt = false;
  bool control = false;
};

// What pollEvents reports back to the host, one callback per kind; unset callbacks are skipped.
struct HostEvents {
  std::function<void(TouchPhase, int id, Vec2 framePixels)> touch;
  std::function<void(KeyCode, bool pressed)> key;
  // When set, every key the window hears comes here instead of key (which then hears nothing).
  std::function<void(const KeyStroke&)> keyStroke;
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
