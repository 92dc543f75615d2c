// One flush of pending saves for every caller, with the wait after a failed write kept per store on the
// monotonic clock.
#include "storage/PendingSaves.h"

#include <optional>

#include "engine/Files.h"
#include "engine/TimeSource.h"
#include "storage/GameStats.h"
#include "storage/Profile.h"
#include "storage/Scores.h"

namespace {

struct StoreSaves {
  int32_t* requests;
  bool (*saveReal)();
  // The monotonic time before which a store whose write failed is not tried again.
  std::optional<int64_t> retryAt;
  // The writable directory's remakes that its document has been written after.
  uint64_t remakesWritten = 0;
};

StoreSaves scores{&Scores::needSave, Scores::saveReal, std::nullopt, 0};
StoreSaves profile{&Profile::needSave, Profile::saveReal, std::nullopt, 0};
StoreSaves stats{&GameStats::needSave, GameStats::saveReal, std::nullopt, 0};

uint64_t remakes() { return engine::Files::getInstance()->getWritablePathRemakes(); }

void flushStore(StoreSaves& store) {
  if (*store.requests == 0) return;
  const int64_t now = engine::timeSource().monotonicNanos();
  if (store.retryAt && now < *store.retryAt) return;
  if (store.saveReal()) {
    *store.requests = 0;
    store.retryAt.reset();
    store.remakesWritten = remakes();
  } else {
    store.retryAt = now + PendingSaves::kRetryDelayNanos;
  }
}

// A directory made again holds none of the documents: every store not written since is requested, and tried
// at once whatever its earlier failures (which the lost directory most likely caused).
void requestAfterARemake() {
  const uint64_t now = remakes();
  for (StoreSaves* store : {&scores, &profile, &stats}) {
    if (store->remakesWritten == now) continue;
    store->remakesWritten = now;
    store->retryAt.reset();
    ++*store->requests;
  }
}

// Noticed at every flush, not only when a store has changed: the documents went with the directory, and the
// program may be closed or killed before the next change would have asked for them.
void requestAllWhenTheDirectoryIsLost() {
  if (!engine::Files::getInstance()->hasLostWritablePath()) return;
  for (StoreSaves* store : {&scores, &profile, &stats}) {
    if (*store->requests == 0) *store->requests = 1;
  }
}

}  // namespace

void PendingSaves::flush(Stores stores) {
  requestAllWhenTheDirectoryIsLost();
  // A write outside the flush (a screen's direct save, the window's settings) may have made it again.
  requestAfterARemake();
  flushStore(scores);
  // The scores' write is the one that makes a lost directory again: the other stores go now, whatever their
  // waits, or stay requested for a closing flush's direct saves.
  requestAfterARemake();
  if (stores != Stores::ScoresAndProfile) return;
  flushStore(profile);
  flushStore(stats);
}

void PendingSaves::reset() {
  for (StoreSaves* store : {&scores, &profile, &stats}) {
    store->retryAt.reset();
    store->remakesWritten = remakes();
  }
  Scores::forgetSaveFailures();
}
