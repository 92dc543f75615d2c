// Arbitrary bytes as "profile.json" through the real loader. A profile that loads must survive a save and a
// second load unchanged, whatever bytes its texts hold.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFiles.h"
#include "storage/Profile.h"

namespace {

struct Persisted {
  int32_t termsAccepted, difficulty, loseCount, winsCount, userId, gamesTotal, gamesReview, roundsTotal;
  int32_t sessionsCount, handsPlayed;
  bool sounds, music, cheats, reviewed, generateLeadSend, notifications;
  time_t lastGameTime, installTime;
  std::string userName, lang;

  static Persisted now() {
    return {
        Profile::termsAccepted, Profile::difficulty,  Profile::loseCount,        Profile::winsCount,
        Profile::userId,        Profile::gamesTotal,  Profile::gamesReview,      Profile::roundsTotal,
        Profile::sessionsCount, Profile::handsPlayed, Profile::sounds,           Profile::music,
        Profile::cheats,        Profile::reviewed,    Profile::generateLeadSend, Profile::system_notifications_enabled,
        Profile::lastGameTime,  Profile::installTime, Profile::userName,         Profile::lang};
  }
  bool operator==(const Persisted&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzUseStoreDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzWriteStoreFile("profile.json", data, size);
  Profile::load();
  if (!Profile::loaded) return 0;
  const Persisted first = Persisted::now();
  Profile::saveReal();
  Profile::load();
  if (!Profile::loaded || !(Persisted::now() == first)) abort();
  return 0;
}
