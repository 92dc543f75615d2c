// Arbitrary bytes as "profile.json" through the real loader. A profile that loads must survive a save and a
// second load unchanged, whatever bytes its texts hold: every persisted member, walked from the field table.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzFiles.h"
#include "storage/Profile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzUseStoreDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzWriteStoreFile("profile.json", data, size);
  Profile::load();
  if (!Profile::loaded) return 0;
  Profile::saveReal();
  // Taken after the save, which only stamps its own time.
  const std::vector<Profile::FieldValue> written = Profile::persistedValues();
  Profile::load();
  if (!Profile::loaded || Profile::persistedValues() != written) abort();
  return 0;
}
