#pragma once
// The deferred saves of both stores. Screens only count requests (Scores::save, Profile::save); a flush writes
// each store whose count is not 0 and clears the count once the write worked. A failed write keeps its
// request, and that store is not tried again before a second has passed, so a full disk is not hammered
// every frame; its "ErrorSave" event comes once, not at every try. A writable directory found deleted, or made
// again by a write, gets every store requested and written whole, since the documents went with it.
#include <cstdint>

class PendingSaves {
 public:
  enum class Stores { Scores, ScoresAndProfile };
  static constexpr int64_t kRetryDelayNanos = 1000000000;

  // The layer base's per-frame step flushes every store (the statistics go with the profile); the application
  // object, on its way to the background or out, the scores alone.
  static void flush(Stores stores);
  // Forgets earlier failures, as a new process starts: the next flush tries at once and reports anew.
  static void reset();
};
