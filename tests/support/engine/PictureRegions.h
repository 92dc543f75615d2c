#pragma once
// How much of a picture's region is drawn: a blank or flat-filled region has one colour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Types.h"
#include "engine/View.h"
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

// The same for the box a node covers on screen, through the running view.
inline int variedPercent(const engine::Image& image, const engine::Node* node) {
  const engine::Size size = node->getContentSize();
  const engine::Rect box = node->getWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
  const engine::View* view = engine::Director::getInstance()->getView();
  const engine::Vec2 a = view->worldToFrame(engine::Vec2(box.getMinX(), box.getMinY()));
  const engine::Vec2 b = view->worldToFrame(engine::Vec2(box.getMaxX(), box.getMaxY()));
  return variedPercent(image,
                       engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
}

}  // namespace testsupport
