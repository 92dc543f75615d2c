#pragma once
// Fixtures shared by the picture and text tests: a temporary resource root with small PNG and
// atlas files written on the spot, and a drawing backend that wants pixels and records calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/backend/RenderBackend.h"
#include "support/TempFiles.h"

namespace mediatest {

// One pixel per entry, RGBA; written with the given PNG colour type (see writePng).
struct Rgba {
  uint8_t r, g, b, a;
};

// Writes a width x height PNG filled with `fill`; colourType is a PNG_COLOR_TYPE_* value and
// bitDepth 8 or 16 (palette and grey pictures use what libpng allows).
void writePng(const std::string& path, int width, int height, int colourType, int bitDepth, Rgba fill);
// Writes the picture as an 8-bit RGBA PNG, pixel for pixel.
void writeImagePng(const std::string& path, const engine::Image& image);

// An XML property list for an atlas: each frame entry gives its keys as already formatted text.
struct AtlasFrame {
  std::string name;
  std::string frame;       // "{{x,y},{w,h}}"
  std::string offset;      // "" = absent
  std::string sourceSize;  // "" = absent
  bool rotated = false;
};
void writeAtlas(const std::string& path, const std::vector<AtlasFrame>& frames, const std::string& textureFileName);

// Resource root in a fresh temporary directory; tears the engine down after each test.
class MediaTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string path(const std::string& relative) const { return (root_ / relative).string(); }

  testsupport::TempDir dir_{"media-test"};
  std::filesystem::path root_;
};

// Records what the engine asks a drawing backend for.
class RecordingBackend : public engine::RenderBackend {
 public:
  explicit RecordingBackend(bool pixels) : pixels_(pixels) {}

  bool wantsPixels() const override { return pixels_; }
  engine::TextureId createTexture(const engine::Image& image) override {
    images.push_back(image);
    return static_cast<engine::TextureId>(images.size());
  }
  void destroyTexture(engine::TextureId texture) override { destroyed.push_back(texture); }
  void beginFrame(const engine::FrameInfo&) override {}
  void endFrame() override {}
  void pushClip(const engine::Rect&) override {}
  void popClip() override {}
  void drawQuad(const engine::QuadCmd& quad) override { quads.push_back(quad); }
  void drawGlyphs(const engine::GlyphRun& run) override { runs.push_back(run); }
  void drawLine(const engine::LineCmd&) override {}

  // Draws one node (not its children) at its world transform.
  void drawNode(engine::Node& node) {
    engine::RenderContext context(*this, engine::FrameInfo{});
    node.draw(context, node.getWorldTransform());
  }

  std::vector<engine::Image> images;
  std::vector<engine::TextureId> destroyed;
  std::vector<engine::QuadCmd> quads;
  std::vector<engine::GlyphRun> runs;

 private:
  bool pixels_;
};

// The world rectangle a quad covers (its (0, 0, size) through toWorld).
engine::Rect quadWorldRect(const engine::QuadCmd& quad);

}  // namespace mediatest
