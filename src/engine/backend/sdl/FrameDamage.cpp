/*
 * Finds changed areas by comparing two grids of tile hashes, one per frame. A frame runs begin(),
 * then add() for each drawn item, then finish(), which swaps the grids so the frame just ended
 * becomes the next one's reference. mixHash() depends on order, so drawing two overlapping items
 * the other way round also counts as a change.
 */
#include "engine/backend/sdl/FrameDamage.h"

#include <algorithm>

#include "engine/backend/sdl/CacheKeys.h"

namespace engine {

void FrameDamage::begin(int width, int height, std::uint64_t background) {
  if (width != width_ || height != height_) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounded up so a partial tile counts: a width of 100 gives 4 columns, the last covering 4
    // pixels.
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    before_.clear();
    whole_ = true;
  }
  // Seeding with the background means a new clear colour alone changes the tiles.
  now_.assign(static_cast<std::size_t>(columns_) * rows_, mixHash(0, background));
}

void FrameDamage::add(const Box& bounds, std::uint64_t signature) {
  const int left = std::max(0, bounds.x);
  const int top = std::max(0, bounds.y);
  const int right = std::min(width_, bounds.x + bounds.width);
  const int bottom = std::min(height_, bounds.y + bounds.height);
  if (right <= left || bottom <= top) return;
  // The right edge is exclusive: a box ending at 32 stays in column 0.
  const int lastColumn = (right - 1) / kTile;
  const int lastRow = (bottom - 1) / kTile;
  for (int row = top / kTile; row <= lastRow; ++row) {
    std::uint64_t* tile = &now_[static_cast<std::size_t>(row) * columns_];
    for (int column = left / kTile; column <= lastColumn; ++column) tile[column] = mixHash(tile[column], signature);
  }
}

std::vector<FrameDamage::Box> FrameDamage::finish() {
  std::vector<Box> boxes;
  const bool whole = whole_ || before_.size() != now_.size();
  whole_ = false;
  // From here before_ holds the frame just drawn; the next begin() overwrites now_.
  before_.swap(now_);
  if (width_ == 0 || height_ == 0) return boxes;
  if (whole) {
    boxes.push_back(Box{0, 0, width_, height_});
    return boxes;
  }
  // Runs of changed tiles per row; a run spanning the same columns as one in the row above extends it.
  struct Open {
    int firstColumn, endColumn;
    // An index, since growing `boxes` can move its elements.
    std::size_t box;
  };
  std::vector<Open> above, current;
  for (int row = 0; row < rows_; ++row) {
    current.clear();
    const std::size_t rowStart = static_cast<std::size_t>(row) * columns_;
    for (int column = 0; column < columns_;) {
      if (before_[rowStart + column] == now_[rowStart + column]) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < columns_ && before_[rowStart + column] != now_[rowStart + column]) ++column;
      const auto same = std::find_if(above.begin(), above.end(), [&](const Open& open) {
        return open.firstColumn == first && open.endColumn == column;
      });
      if (same != above.end()) {
        boxes[same->box].height += kTile;
        current.push_back(*same);
      } else {
        boxes.push_back(Box{first * kTile, row * kTile, (column - first) * kTile, kTile});
        current.push_back(Open{first, column, boxes.size() - 1});
      }
    }
    above.swap(current);
  }
  // Edge tiles can overhang: at width 100, a box from x 96 is cut from 32 to 4.
  for (Box& box : boxes) {
    box.width = std::min(box.width, width_ - box.x);
    box.height = std::min(box.height, height_ - box.y);
  }
  return boxes;
}

}  // namespace engine
