/*
 * Decodes a PNG to RGBA and judges pictures by colour alone: both measures step through the pixels
 * four bytes at a time and leave out the fourth, alpha.
 */
#include "window/Picture.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "engine/Texture.h"

namespace windowtest {

std::optional<engine::Image> readPicture(const std::string& path) {
  engine::Image image;
  if (!engine::decodePngRgba(path, image) || image.width <= 0 || image.height <= 0) return std::nullopt;
  return image;
}

bool isBlank(const engine::Image& image) {
  std::unordered_map<std::uint32_t, std::size_t> counts;
  const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  std::size_t most = 0;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = image.rgba.data() + i * 4;
    most = std::max(most, ++counts[(std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]]);
  }
  // Whole-number arithmetic keeps the limit strict: of 100 pixels, 95 alike give 9500 > 9500, so
  // not blank, while 96 alike are blank.
  return most * 100 > pixels * 95;
}

double changedShare(const engine::Image& before, const engine::Image& after) {
  if (before.width != after.width || before.height != after.height) return 1.0;
  const std::size_t pixels = static_cast<std::size_t>(before.width) * static_cast<std::size_t>(before.height);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < pixels; ++i) {
    // Three bytes are compared, so a pixel counts once however many channels differ; 2 changed
    // pixels of 8 give 0.25.
    if (!std::equal(before.rgba.begin() + static_cast<std::ptrdiff_t>(i * 4),
                    before.rgba.begin() + static_cast<std::ptrdiff_t>(i * 4 + 3),
                    after.rgba.begin() + static_cast<std::ptrdiff_t>(i * 4))) {
      ++changed;
    }
  }
  return pixels == 0 ? 0.0 : static_cast<double>(changed) / static_cast<double>(pixels);
}

}  // namespace windowtest
