#pragma once
// Which parts of a frame differ from the frame before, found without drawing: the frame is cut into square
// tiles and each tile keeps a hash of everything drawn over it, in drawing order. Tiles whose hash changed
// are merged into few rectangles, and only those are drawn again.
#include <cstdint>
#include <vector>

namespace engine {

class FrameDamage {
 public:
  // Frame pixels, top-left origin.
  struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
  };

  static constexpr int kTile = 32;

  // Starts a frame of that size; `background` stands for what the frame is cleared to.
  void begin(int width, int height, std::uint64_t background);
  // Something drawn within `bounds` (cut to the frame) whose pixels are decided by `signature`.
  void add(const Box& bounds, std::uint64_t signature);
  // The rectangles to draw again, in frame pixels, none overlapping: the whole frame for the first frame,
  // after a size change or after invalidate(), else the changed tiles.
  std::vector<Box> finish();
  // The next frame is drawn whole: what is on the output can no longer be trusted.
  void invalidate() { whole_ = true; }

 private:
  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::uint64_t> now_;
  std::vector<std::uint64_t> before_;
  bool whole_ = true;
};

}  // namespace engine
