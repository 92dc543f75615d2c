/*
 * Puts pictures and atlas descriptions on disk for tests and points the engine at them. One PNG
 * writer goes through libpng row by row so a test can choose colour type and bit depth, while the
 * other hands a complete RGBA buffer to libpng's simplified API. MediaTest gives the shared Files
 * instance its temporary folder as resource root, and files written through its path() helper land
 * under that same root. The writers return nothing and report failures as gtest assertions, so a
 * caller carries on after a failed write.
 */
#include "support/engine/MediaFixtures.h"

#include <png.h>
#include <pugixml.hpp>

#include <cstdio>

namespace mediatest {

// Builds a single row and writes it height times, since the fill is uniform. Grey types take their
// level from fill.r and ignore g and b.
void writePng(const std::string& path, int width, int height, int colourType, int bitDepth, Rgba fill) {
  FILE* file = fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  int channels = 0;
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
      channels = 1;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      channels = 2;
      break;
    case PNG_COLOR_TYPE_RGB:
      channels = 3;
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      channels = 4;
      break;
    case PNG_COLOR_TYPE_PALETTE: {
      channels = 1;
      png_color colour{fill.r, fill.g, fill.b};
      // The one-entry palette and its alpha must be set before png_write_info, which writes the
      // chunks that precede the image data.
      png_set_PLTE(png, info, &colour, 1);
      png_byte alpha = fill.a;
      png_set_tRNS(png, info, &alpha, 1, nullptr);
      break;
    }
  }
  png_write_info(png, info);
  const int bytesPerSample = bitDepth == 16 ? 2 : 1;
  // Bytes for one row: 3 pixels of 16-bit RGB need 3 * 3 * 2 = 18.
  std::vector<png_byte> row(static_cast<size_t>(width) * channels * bytesPerSample);
  std::vector<uint8_t> sample;
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
      sample = {fill.r};
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      sample = {fill.r, fill.a};
      break;
    case PNG_COLOR_TYPE_RGB:
      sample = {fill.r, fill.g, fill.b};
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      sample = {fill.r, fill.g, fill.b, fill.a};
      break;
    case PNG_COLOR_TYPE_PALETTE:
      // Palette pixels hold an index, and entry 0 already carries the fill colour.
      sample = {0};
      break;
  }
  size_t at = 0;
  for (int x = 0; x < width; ++x) {
    for (uint8_t value : sample) {
      row[at++] = value;
      if (bytesPerSample == 2) row[at++] = value;  // 16-bit: v * 257 reads back as v at 8 bits
    }
  }
  for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // png_init_io only borrows the stream, so closing it is left to this function.
  fclose(file);
}

void writeImagePng(const std::string& path, const engine::Image& image) {
  // libpng is given no buffer length and reads height rows of width * 4 bytes, so a shorter buffer
  // would be read past its end.
  ASSERT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * image.height * 4) << path;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  EXPECT_NE(png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), image.width * 4, nullptr), 0) << path;
}

// A property list pairs each key with the element right after it, so every key must be appended
// immediately before its value.
void writeAtlas(const std::string& path, const std::vector<AtlasFrame>& frames, const std::string& textureFileName) {
  pugi::xml_document doc;
  auto plist = doc.append_child("plist");
  plist.append_attribute("version") = "1.0";
  auto root = plist.append_child("dict");
  root.append_child("key").text() = "frames";
  auto framesDict = root.append_child("dict");
  for (const AtlasFrame& frame : frames) {
    framesDict.append_child("key").text() = frame.name.c_str();
    auto entry = framesDict.append_child("dict");
    auto addString = [&entry](const char* key, const std::string& value) {
      entry.append_child("key").text() = key;
      entry.append_child("string").text() = value.c_str();
    };
    addString("frame", frame.frame);
    // An empty string leaves the key out altogether, which lets a test cover an atlas without it.
    if (!frame.offset.empty()) addString("offset", frame.offset);
    if (!frame.sourceSize.empty()) addString("sourceSize", frame.sourceSize);
    entry.append_child("key").text() = "rotated";
    // A plist boolean is the element name itself, with no text inside.
    entry.append_child(frame.rotated ? "true" : "false");
  }
  if (!textureFileName.empty()) {
    root.append_child("key").text() = "metadata";
    auto metadata = root.append_child("dict");
    metadata.append_child("key").text() = "textureFileName";
    metadata.append_child("string").text() = textureFileName.c_str();
  }
  ASSERT_TRUE(doc.save_file(path.c_str())) << path;
}

void MediaTest::SetUp() {
  ASSERT_FALSE(dir_.path().empty());
  root_ = dir_.path();
  engine::Files::getInstance()->setResourceRoot(root_.string());
  engine::Files::getInstance()->setNotifyMissingFiles(false);
}

void MediaTest::TearDown() { engine::Director::getInstance()->shutdown(); }

engine::Rect quadWorldRect(const engine::QuadCmd& quad) {
  return quad.toWorld.apply(engine::Rect(0, 0, quad.size.width, quad.size.height));
}

}  // namespace mediatest
