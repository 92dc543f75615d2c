#include "service/Rating.h"

#include <array>
#include <cstdlib>

namespace {

// The step index grows with the gap between the two ratings; a gap above the last threshold stays at the last
// index rather than one past it.
constexpr std::array<int, 8> kGapThresholds{33, 78, 125, 177, 238, 315, 429, 720};

int gapIndex(int gap) {
  for (int i = 0; i < static_cast<int>(kGapThresholds.size()); ++i) {
    if (kGapThresholds[static_cast<size_t>(i)] >= gap) return i;
  }
  return static_cast<int>(kGapThresholds.size()) - 1;
}

}  // namespace

int ratingAfterGame(int win, int own, int opponent) {
  const long long gap = std::llabs(static_cast<long long>(opponent) - own);
  const int index = gap > kGapThresholds.back() ? gapIndex(kGapThresholds.back() + 1) : gapIndex(static_cast<int>(gap));
  const int change = opponent > own ? 13 * win + index : 12 * win - index;
  const long long rating = static_cast<long long>(own) + change;
  return rating < 0 ? 0 : static_cast<int>(rating);
}
