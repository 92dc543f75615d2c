#pragma once
// How much of a picture's region is drawn: a blank or flat-filled region has one colour.
#include <algorithm>
#include <cstdint>
#include <map>

#include "engine/Types.h"
#include "engine/backend/RenderBackend.h"

namespace testsupport {

// Pixels of the region (in frame pixels, clamped to the picture) that differ from its most common colour,
// per hundred.
inline int variedPercent(const engine::Image& image, const engine::Rect& frameBox) {
  const int x0 = std::clamp(static_cast<int>(frameBox.getMinX()), 0, image.width - 1);
  const int x1 = std::clamp(static_cast<int>(frameBox.getMaxX()), x0 + 1, image.width);
  const int y0 = std::clamp(static_cast<int>(frameBox.getMinY()), 0, image.height - 1);
  const int y1 = std::clamp(static_cast<int>(frameBox.getMaxY()), y0 + 1, image.height);
  std::map<uint32_t, int> colours;
  int total = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      ++colours[(uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]];
      ++total;
    }
  }
  int most = 0;
  for (const auto& entry : colours) most = std::max(most, entry.second);
  return total == 0 ? 0 : (total - most) * 100 / total;
}

}  // namespace testsupport
