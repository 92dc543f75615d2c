#include "game/rules/OnlineRating.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>

int onlineRatingAfterGame(int result, int own, int opponent) {
  static constexpr auto kThresholds = std::to_array<int64_t>({33, 78, 125, 177, 238, 315, 429, 720});
  // The difference and the sum are taken wide so no value can overflow.
  const int64_t difference = std::llabs(static_cast<int64_t>(opponent) - own);
  const auto found = std::find_if(kThresholds.begin(), kThresholds.end(),
                                  [difference](int64_t threshold) { return threshold >= difference; });
  // A gap wider than the table counts as its last step, not one beyond it.
  const int64_t step = found == kThresholds.end() ? 7 : found - kThresholds.begin();
  const int64_t change = opponent > own ? 13 * result + step : 12 * result - step;
  const int64_t rating = static_cast<int64_t>(own) + change;
  return static_cast<int>(std::clamp<int64_t>(rating, 0, INT_MAX));
}
