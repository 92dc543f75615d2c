// The one-time import of the previous generation of the app: its settings record and its scores file.
#include "app/CommonHelpers.h"
#include "app/GameApp.h"
#include "engine/Files.h"
#include "game/Game.h"
#include "platform/PlatformCalls.h"
#include "storage/Language.h"
#include "storage/Profile.h"
#include "storage/Scores.h"

namespace {

const char kScoresFile[] = "scores.bin";
constexpr int64_t kSecondsPerDay = 86400;

}  // namespace

void GameApp::importOldGeneration() {
  int length = 0;
  uint8_t* record = systemGetOldSave(length, getDocFullPath(""));
  // The storage path is asked for only when there is a record, as the platform expects.
  const std::string sdPath = record != nullptr && length >= static_cast<int>(kOldSaveLength) ? getSdPath() : "";
  importOldGeneration(record, length > 0 ? static_cast<size_t>(length) : 0, sdPath);
  delete[] record;
}

void GameApp::importOldGeneration(const uint8_t* record, size_t length, const std::string& sdPath) {
  if (importOldSettings(record, length)) importOldScores(sdPath);
  Profile::save();
}

bool GameApp::importOldSettings(const uint8_t* record, size_t length) {
  // A truncated record cannot be trusted byte by byte, so it counts as no record at all.
  if (record == nullptr || length < kOldSaveLength) {
    Profile::installTime = static_cast<time_t>(getCurrentTimeMilliseconds64() / 1000);
    return false;
  }
  // A byte that named no language leaves the profile's own.
  if (const Language* language = Language::byOldRecordByte(static_cast<int8_t>(record[0]))) {
    Profile::lang = language->code;
    Profile::langType = language->langType();
  }
  Profile::gamesTotal = static_cast<int8_t>(record[1]);
  Profile::handsPlayed = static_cast<int8_t>(record[2]);
  const int32_t installDay = static_cast<int32_t>(
      static_cast<uint32_t>(record[3]) | (static_cast<uint32_t>(record[4]) << 8) |
      (static_cast<uint32_t>(record[5]) << 16) | (static_cast<uint32_t>(static_cast<int8_t>(record[6])) << 24));
  Profile::generateLeadSend = record[7] == 0;
  if (static_cast<int8_t>(record[8]) == 0) Profile::termsAccepted = 1;
  Profile::sounds = static_cast<int8_t>(record[9]) != 0;
  Profile::difficulty = static_cast<int8_t>(record[10]);
  Profile::installTime = static_cast<time_t>(static_cast<int64_t>(installDay) * kSecondsPerDay);
  return true;
}

bool GameApp::importOldScores(const std::string& sdPath) {
  // The old generation's results never replace what this one has earned.
  if (!Scores::best_scores.empty() || Game::saveIsExist()) return false;
  if (sdPath.empty()) return false;
  const std::string source = sdPath.back() == '/' ? sdPath + kScoresFile : sdPath + "/" + kScoresFile;
  const std::vector<uint8_t> bytes = engine::Files::getInstance()->readBytes(source);
  if (bytes.empty()) return false;
  // Through the store's own writer: atomic, so a crash mid-copy leaves this generation's file intact, and a
  // damaged document of this generation is kept aside first.
  const std::string copy(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const bool written = Scores::save(copy, kScoresFile, Scores::loadMutex);
  Scores::load();
  return written;
}
