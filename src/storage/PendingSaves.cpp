// One flush of pending saves for every caller, with the wait after a failed write kept per store on the
// monotonic clock.
#include "storage/PendingSaves.h"

#include <optional>

#include "engine/TimeSource.h"
#include "storage/GameStats.h"
#include "storage/Profile.h"
#include "storage/Scores.h"

namespace {

// The monotonic time before which a store whose write failed is not tried again.
std::optional<int64_t> scoresRetryAt;
std::optional<int64_t> profileRetryAt;
std::optional<int64_t> statsRetryAt;

void flushStore(int32_t& requests, bool (*saveReal)(), std::optional<int64_t>& retryAt) {
  if (requests == 0) return;
  const int64_t now = engine::timeSource().monotonicNanos();
  if (retryAt && now < *retryAt) return;
  if (saveReal()) {
    requests = 0;
    retryAt.reset();
  } else {
    retryAt = now + PendingSaves::kRetryDelayNanos;
  }
}

}  // namespace

void PendingSaves::flush(Stores stores) {
  flushStore(Scores::needSave, Scores::saveReal, scoresRetryAt);
  if (stores != Stores::ScoresAndProfile) return;
  flushStore(Profile::needSave, Profile::saveReal, profileRetryAt);
  flushStore(GameStats::needSave, GameStats::saveReal, statsRetryAt);
}

void PendingSaves::reset() {
  scoresRetryAt.reset();
  profileRetryAt.reset();
  statsRetryAt.reset();
}
