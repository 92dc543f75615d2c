#pragma once
// An offscreen SDL frame (dummy video driver, software renderer) with a scene to fill, picture
// fixtures written as PNG, and pixel probes in world coordinates.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "engine/backend/sdl/SdlRenderBackend.h"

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

  void SetUp() override {
    // No display in tests: the dummy video driver unless the caller chose one.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    backend_ = engine::SdlRenderBackend::createOffscreen(kWidth, kHeight);
    ASSERT_TRUE(backend_) << "no offscreen renderer";
    folder_ = std::filesystem::temp_directory_path() / ("render_tests_" + std::to_string(getpid()) + "_" +
                                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    engine::Director* director = engine::Director::getInstance();
    director->setRenderBackend(backend_.get());
    director->setView(engine::View::createHeadless("render", frameSize()));
    engine::Files::getInstance()->setResourceRoot(SPADES_ASSETS_DIR);
    engine::Files::getInstance()->setSearchPaths({"sprites", "Images", "fonts"});
    engine::Label::registerDefaultSystemFonts();
    scene_ = engine::Scene::create();
    director->startWithScene(scene_);
  }

  void TearDown() override {
    engine::Director::getInstance()->shutdown();
    backend_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  virtual engine::Size frameSize() const { return engine::Size(kWidth, kHeight); }

  // A PNG in the test's folder, pixel (x, y) from the top-left; its full path.
  std::string writePicture(const std::string& name, int width, int height,
                           const std::function<engine::Color4B(int x, int y)>& pixel) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const engine::Color4B c = pixel(x, y);
        std::uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const std::string path = (folder_ / name).string();
    EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width * 4, nullptr), 0) << path;
    return path;
  }

  std::string pathFor(const std::string& name) const { return (folder_ / name).string(); }

  std::string solidPicture(const std::string& name, int width, int height, engine::Color4B color) {
    return writePicture(name, width, height, [color](int, int) { return color; });
  }

  // Runs one frame and reads it back.
  engine::Image renderFrame() {
    engine::Director::getInstance()->runFrame(1.0f / 60);
    return backend_->readPixels();
  }

  // The frame pixel holding a world point (scale 1: y flips).
  static engine::Color4B pixelAtWorld(const engine::Image& image, engine::Vec2 world) {
    return pixel(image, static_cast<int>(std::floor(world.x)), static_cast<int>(std::floor(image.height - world.y)));
  }

  static engine::Color4B pixel(const engine::Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return engine::Color4B(0, 0, 0, 0);
    const std::uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    return engine::Color4B(p[0], p[1], p[2], p[3]);
  }

  // The bounds of the pixels brighter than the black clear colour.
  static PixelBox litBox(const engine::Image& image, int threshold = 40) {
    PixelBox box;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const engine::Color4B c = pixel(image, x, y);
        if (c.r + c.g + c.b <= threshold) continue;
        if (box.empty) {
          box = {false, x, y, x, y};
        } else {
          box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
          box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
        }
      }
    }
    return box;
  }

  // Checks the drawn pixels cover the world rectangle, each edge within a pixel.
  static void expectBoxMatches(const PixelBox& box, const engine::Rect& world, int frameHeight) {
    ASSERT_FALSE(box.empty) << "nothing drawn";
    EXPECT_NEAR(box.minX, world.getMinX(), 1.0);
    EXPECT_NEAR(box.maxX + 1, world.getMaxX(), 1.0);
    EXPECT_NEAR(box.minY, frameHeight - world.getMaxY(), 1.0);
    EXPECT_NEAR(box.maxY + 1, frameHeight - world.getMinY(), 1.0);
  }

  engine::Scene* scene() const { return scene_; }
  engine::SdlRenderBackend& backend() const { return *backend_; }

 private:
  std::unique_ptr<engine::SdlRenderBackend> backend_;
  std::filesystem::path folder_;
  engine::Scene* scene_ = nullptr;
};

}  // namespace rendertest
