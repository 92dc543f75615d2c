/*
 * Adapts the engine's headless host to the desktop Host interface, so the program drives it with
 * the same calls as a window. Frames advance by one constant step however long they take to
 * compute.
 */
#include "desktop/HeadlessDesktopHost.h"

#include <memory>

#include "engine/Director.h"
#include "engine/TimeSource.h"
#include "engine/View.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "engine/backend/sdl/SdlRenderBackend.h"

namespace desktop {

HeadlessDesktopHost::HeadlessDesktopHost(engine::Size framePixels) : host_(framePixels, "Spades") {}

void HeadlessDesktopHost::startClockAt(int64_t wallMillis) {
  engine::VirtualClock& clock = host_.clock();
  // The gap is in milliseconds and advance takes seconds, so 1500 ahead becomes 1.5. Dividing as
  // double keeps the fraction.
  const int64_t ahead = wallMillis - clock.wallMillis();
  if (ahead > 0) clock.advance(static_cast<double>(ahead) / 1000.0);
}

bool HeadlessDesktopHost::launch(engine::Application& application) { return host_.launch(application); }

bool HeadlessDesktopHost::runFrame() { return host_.stepFrame(kFrameSeconds); }

void HeadlessDesktopHost::touch(engine::TouchPhase phase, int id, engine::Vec2 pixels) {
  host_.touch(phase, id, pixels);
}

bool HeadlessDesktopHost::saveScreenshot(const std::string& path) {
  return engine::SdlRenderBackend::saveSceneScreenshot(path, host_.renderer());
}

}  // namespace desktop
