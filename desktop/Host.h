#pragma once
// What drives the engine for the program: it launches the application, runs frames, injects input between
// them and takes the last frame as a picture: the headless host and the window host.
#include <string>

#include "engine/EngineFwd.h"
#include "engine/InputDispatcher.h"
#include "engine/Types.h"

namespace desktop {

class Host {
 public:
  virtual ~Host() = default;

  // Installs clocks and backends, then the application's launch hooks; false when the launch failed.
  virtual bool launch(engine::Application& application) = 0;
  // Runs one frame; false once the engine has ended.
  virtual bool runFrame() = 0;
  // A touch at a point in frame pixels (top-left origin), dispatched at once, so before the next frame.
  virtual void touch(engine::TouchPhase phase, int id, engine::Vec2 pixels) = 0;
  // The last frame drawn again through the SDL software renderer and written as PNG; false when it failed.
  virtual bool saveScreenshot(const std::string& path) = 0;
};

}  // namespace desktop
