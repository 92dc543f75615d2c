// engine-demo: the sample scene in a window, or one frame of it written as PNG without a display.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine-demo/DemoScene.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/View.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "engine/backend/sdl/SdlWindowBackend.h"

namespace {

// The trailing %c catches leftovers: "1920x1080" fills two fields and passes, "1920x1080p" fills
// three and "1920" only one, so both are refused. Zero and negative sides are refused too. The
// outputs may already be overwritten when the result is false.
bool parseSize(const std::string& text, int& width, int& height) {
  char extra = 0;
  return std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &extra) == 2 && width > 0 && height > 0;
}

// Lays the scene out for the director's current visible size, so the view has to be set before
// this is called. When the scene cannot be built, the one already running stays.
void showScene() {
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* scene = demo::createDemoScene(director->getVisibleSize());
  if (scene != nullptr) director->replaceScene(scene);
}

// A screenshot shows something when it has the frame's size and no colour covers 95 % of it.
int checkScreenshot(const std::string& path, int width, int height) {
  engine::Image image;
  if (!engine::decodePngRgba(path, image)) {
    std::fprintf(stderr, "engine-demo: %s is no readable PNG\n", path.c_str());
    return 1;
  }
  if (image.width != width || image.height != height) {
    std::fprintf(stderr, "engine-demo: %s is %dx%d, not %dx%d\n", path.c_str(), image.width, image.height, width,
                 height);
    return 1;
  }
  // The key packs red, green and blue into 24 bits and leaves alpha out, so pixels that differ
  // only in alpha count as one colour.
  std::map<std::uint32_t, std::size_t> counts;
  const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = image.rgba.data() + i * 4;
    ++counts[(std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]];
  }
  std::size_t most = 0;
  for (const auto& [colour, count] : counts) most = std::max(most, count);
  // Whole-number arithmetic avoids rounding: of the 2073600 pixels of a 1920x1080 frame, one
  // colour may cover up to 1969920, and one pixel more makes the picture blank.
  if (most * 100 > pixels * 95) {
    std::fprintf(stderr, "engine-demo: %s is blank (one colour covers %zu of %zu pixels)\n", path.c_str(), most,
                 pixels);
    return 1;
  }
  std::printf("engine-demo: %s shows %zu colours\n", path.c_str(), counts.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the engine's sample scene from the app's pictures."};
  std::string screenshot;
  std::string sizeText = "1920x1080";
  // Zero stands for "not given": the screenshot branch turns it into 3, while the frame loop takes
  // it as no limit for a window.
  int frames = 0;
  std::string assets = SPADES_DEMO_ASSETS_DIR;
  std::string check;
  app.add_option("--screenshot", screenshot, "write the last frame as PNG, offscreen, and exit");
  app.add_option("--size", sizeText, "frame size in pixels, WxH")->capture_default_str();
  app.add_option("--frames", frames, "frames to run (screenshots: 3 unless given; a window: until closed)");
  app.add_option("--assets", assets, "the assets folder")->capture_default_str();
  app.add_option("--check", check, "only check that a screenshot of --size is not blank");
  CLI11_PARSE(app, argc, argv);

  int width = 0, height = 0;
  if (!parseSize(sizeText, width, height)) {
    std::fprintf(stderr, "engine-demo: --size wants WxH, e.g. 1920x1080, not \"%s\"\n", sizeText.c_str());
    return 2;
  }
  // Checking ends here, before assets are loaded or a backend is created, so it needs neither
  // pictures nor a display.
  if (!check.empty()) return checkScreenshot(check, width, height);
  if (!demo::loadDemoAssets(assets)) {
    std::fprintf(stderr, "engine-demo: pictures or fonts missing under %s\n", assets.c_str());
    return 1;
  }
  engine::Director* director = engine::Director::getInstance();
  // The director is handed plain pointers, so these two own the backends. They live until main
  // returns, which is after the director's shutdown.
  std::unique_ptr<engine::SdlRenderBackend> offscreen;
  std::unique_ptr<engine::SdlWindowBackend> window;
  if (!screenshot.empty()) {
    // The error code overload keeps a failure here from throwing; whether the picture could be
    // written is decided by saveScreenshot at the end.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(screenshot).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    offscreen = engine::SdlRenderBackend::createOffscreen(width, height);
    if (!offscreen) return 1;
    director->setRenderBackend(offscreen.get());
    if (frames <= 0) frames = 3;
  } else {
    window = engine::SdlWindowBackend::create("engine demo", width, height);
    if (!window) return 1;
    director->setRenderBackend(&window->renderer());
    // The drawable can differ from the size asked for, for example on a high-density display, so
    // the view is built from the real pixel size.
    const engine::Size drawable = window->frameSize();
    width = static_cast<int>(drawable.width);
    height = static_cast<int>(drawable.height);
  }
  director->setView(demo::createDemoView(engine::Size(static_cast<float>(width), static_cast<float>(height))));
  showScene();

  engine::HostEvents events = engine::SdlWindowBackend::engineEvents();
  // The demo has no application: it follows the window itself, rebuilding for the new shape.
  events.resized = [](int w, int h) {
    // Same order as at the start: the new view first, because showScene reads the visible size
    // from it.
    engine::Director* d = engine::Director::getInstance();
    d->setView(demo::createDemoView(engine::Size(static_cast<float>(w), static_cast<float>(h))));
    showScene();
  };
  const auto frameTime = std::chrono::microseconds(16667);
  for (int frame = 0; frames <= 0 || frame < frames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    // A closed window does not leave the loop directly: the director is told to end, and the loop
    // stops once runFrame returns false.
    if (window && !window->pollEvents(events)) director->end();
    if (!director->runFrame(1.0f / 60)) break;
    // The pause counts from the frame's start: a frame that took 5 ms sleeps about 11.7 ms, one
    // that took longer than 16.7 ms not at all. Offscreen frames run without pause, yet still
    // advance the scene by 1/60 s each.
    if (window) std::this_thread::sleep_until(start + frameTime);
  }
  int status = 0;
  if (offscreen) {
    if (offscreen->saveScreenshot(screenshot)) {
      std::printf("engine-demo: wrote %s (%dx%d)\n", screenshot.c_str(), width, height);
    } else {
      std::fprintf(stderr, "engine-demo: cannot write %s\n", screenshot.c_str());
      status = 1;
    }
  }
  // Runs while the backend still exists, since the unique_ptrs above release it only on return.
  director->shutdown();
  return status;
}
