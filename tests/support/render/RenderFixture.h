#pragma once
// An offscreen SDL frame (dummy video driver, software renderer) with a scene to fill, picture
// fixtures written as PNG, and pixel probes in world coordinates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "support/TempFiles.h"

namespace rendertest {

// Inclusive pixel bounds of what was drawn; `empty` when nothing was.
struct PixelBox {
  bool empty = true;
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
};

inline bool sameColor(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 0) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string describe(const engine::Color4B& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

class RenderFixture : public testing::Test {
 protected:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;

  void SetUp() override;
  void TearDown() override;

  virtual engine::Size frameSize() const { return engine::Size(kWidth, kHeight); }

  // A PNG in the test's folder, pixel (x, y) from the top-left; its full path.
  std::string writePicture(const std::string& name, int width, int height,
                           const std::function<engine::Color4B(int x, int y)>& pixel);

  std::string pathFor(const std::string& name) const { return folder_.file(name); }

  std::string solidPicture(const std::string& name, int width, int height, engine::Color4B color) {
    return writePicture(name, width, height, [color](int, int) { return color; });
  }

  // Runs one frame and reads it back.
  engine::Image renderFrame();

  // The frame pixel holding a world point (scale 1: y flips).
  static engine::Color4B pixelAtWorld(const engine::Image& image, engine::Vec2 world);
  static engine::Color4B pixel(const engine::Image& image, int x, int y);

  // The bounds of the pixels brighter than the black clear colour.
  static PixelBox litBox(const engine::Image& image, int threshold = 40);

  // Checks the drawn pixels cover the world rectangle, each edge within a pixel.
  static void expectBoxMatches(const PixelBox& box, const engine::Rect& world, int frameHeight);

  engine::Scene* scene() const { return scene_; }
  engine::SdlRenderBackend& backend() const { return *backend_; }

 private:
  std::unique_ptr<engine::SdlRenderBackend> backend_;
  testsupport::TempDir folder_{"render-test"};
  engine::Scene* scene_ = nullptr;
};

}  // namespace rendertest
