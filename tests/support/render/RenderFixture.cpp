/*
 * Sets up an offscreen SDL renderer behind the shared director, runs frames on it and reads the
 * pixels back for checking. A test fills the scene, calls renderFrame, then probes the returned
 * image by world point, by pixel or by the bounds of what is lit. World y grows upwards while
 * image rows count from the top, so the probes flip y using the image or frame height.
 */
#include "support/render/RenderFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "support/TestPaths.h"
#include "support/engine/MediaFixtures.h"

namespace rendertest {

void RenderFixture::SetUp() {
  // No display in tests: the dummy video driver unless the caller chose one.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  backend_ = engine::SdlRenderBackend::createOffscreen(kWidth, kHeight);
  ASSERT_TRUE(backend_) << "no offscreen renderer";
  ASSERT_FALSE(folder_.path().empty());
  engine::Director* director = engine::Director::getInstance();
  // The director gets a raw pointer and the fixture keeps ownership.
  director->setRenderBackend(backend_.get());
  // An override of frameSize changes only the view; the backend keeps kWidth x kHeight.
  director->setView(engine::View::createHeadless("render", frameSize()));
  engine::Files::getInstance()->setResourceRoot(testsupport::assetsDir());
  engine::Files::getInstance()->setSearchPaths({"sprites", "Images", "fonts"});
  engine::Label::registerDefaultSystemFonts();
  scene_ = engine::Scene::create();
  director->startWithScene(scene_);
}

// The engine shuts down while the backend it points to still exists. After a fatal SetUp failure
// backend_ may be null, and reset accepts that.
void RenderFixture::TearDown() {
  engine::Director::getInstance()->shutdown();
  backend_.reset();
}

std::string RenderFixture::writePicture(const std::string& name, int width, int height,
                                        const std::function<engine::Color4B(int x, int y)>& pixel) {
  engine::Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const engine::Color4B c = pixel(x, y);
      std::uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
  const std::string path = pathFor(name);
  mediatest::writeImagePng(path, image);
  return path;
}

engine::Image RenderFixture::renderFrame() {
  engine::Director::getInstance()->runFrame(1.0f / 60);
  return backend_->readPixels();
}

engine::Color4B RenderFixture::pixelAtWorld(const engine::Image& image, engine::Vec2 world) {
  // In a 300-high image, world y 0.5 gives floor(299.5) = 299, the bottom row. World y 0 gives row
  // 300, which is outside. Flooring keeps x = -0.5 outside too, where a plain cast would give
  // column 0.
  return pixel(image, static_cast<int>(std::floor(world.x)), static_cast<int>(std::floor(image.height - world.y)));
}

engine::Color4B RenderFixture::pixel(const engine::Image& image, int x, int y) {
  // A probe outside the image reads as transparent black, which sameColor cannot tell from opaque
  // black because it ignores alpha.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return engine::Color4B(0, 0, 0, 0);
  const std::uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
  return engine::Color4B(p[0], p[1], p[2], p[3]);
}

PixelBox RenderFixture::litBox(const engine::Image& image, int threshold) {
  PixelBox box;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const engine::Color4B c = pixel(image, x, y);
      // The channel sum must exceed the threshold: at 40, (13,13,13) sums to 39 and is skipped,
      // while (14,14,14) sums to 42 and counts.
      if (c.r + c.g + c.b <= threshold) continue;
      if (box.empty) {
        // The first lit pixel sets all four bounds; starting from the default zeros would pin the
        // minimums at 0.
        box = {false, x, y, x, y};
      } else {
        box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
      }
    }
  }
  return box;
}

void RenderFixture::expectBoxMatches(const PixelBox& box, const engine::Rect& world, int frameHeight) {
  ASSERT_FALSE(box.empty) << "nothing drawn";
  EXPECT_NEAR(box.minX, world.getMinX(), 1.0);
  // Box bounds are inclusive, hence the + 1. In a 300-high frame, world y 50..80 covers rows
  // 220..249, and 249 + 1 = 300 - 50.
  EXPECT_NEAR(box.maxX + 1, world.getMaxX(), 1.0);
  EXPECT_NEAR(box.minY, frameHeight - world.getMaxY(), 1.0);
  EXPECT_NEAR(box.maxY + 1, frameHeight - world.getMinY(), 1.0);
}

}  // namespace rendertest
