#pragma once
// The scores store ("scores.bin": the best results and the saved game), and the JSON field writers and readers
// and the common document reader and writer that every stored document goes through.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineFwd.h"

class Scores {
 public:
  // Scores store (Scores.cpp)
  static void reset();  // time stamp 0, best list emptied
  static void load();   // reads "scores.bin", the saved game included; a missing or bad document schedules a save
  static void save();   // counts a request; the layer base writes once per frame
  // Writes "scores.bin" now; false when the write or its check failed. Nothing, and true, during an online game.
  static bool saveReal();
  // Offers a game's result to the best list; -1 when it is 0 or less, else the result.
  static int saveBestScore(int result);

  // Common document reader and writer (ScoresDocument.cpp). Names are relative to the writable path.
  // A stored document larger than this is damaged: it is neither read nor parsed.
  static constexpr size_t kMaxDocumentBytes = size_t{1} << 20;
  // The parsed document, or null when it is missing or damaged: too large, empty, unreadable, not JSON or
  // not an object. A damaged one is kept aside by the next save (setDamaged). Holds mutex meanwhile.
  static std::unique_ptr<engine::JsonDoc> load(const std::string& name, std::mutex& mutex);
  // The same, and a "version" above newest is reported as an "ErrorSave" event with the text mismatch.
  static std::unique_ptr<engine::JsonDoc> loadVersioned(const std::string& name, std::mutex& mutex, int32_t newest,
                                                        const char* mismatch);
  static std::unique_ptr<engine::JsonDoc> loadAndUnparse(const std::string& name);
  static std::unique_ptr<engine::JsonDoc> loadSave(const std::string& name);
  static std::string getDataFromFile(const std::string& fullPath);  // empty when it cannot be read
  // Replaces the document atomically and checks what was written; holds mutex meanwhile. The writable
  // directory is made again first when it has gone. False when the replace or the check failed, or when the
  // directory is not ours or cannot be made, or a damaged document could not be kept aside (then nothing is
  // written).
  static bool save(const std::string& text, const std::string& name, std::mutex& mutex);
  // False when the written document is missing, empty or does not parse.
  static bool storeSaveBackup(const std::string& name);
  // A failed save's "ErrorSave" event, logged once per document and reason until that document is written
  // again, so that a lasting fault is reported once rather than at every retry of the pending save.
  static void reportSaveFailure(const std::string& name, const char* reason);
  // The document was written whole: its next failure is reported again.
  static void endSaveFailures(const std::string& name);
  // Forgets every failure reported, as a new process starts.
  static void forgetSaveFailures();
  // Damaged: the next save first copies the document's present bytes to "<name>.damaged" (one copy, the
  // newest), so that no write replaces a document nothing could read without a trace. Every load sets it anew.
  static void setDamaged(const std::string& name, bool damaged);
  static bool isDamaged(const std::string& name);
  static std::string damagedNameOf(const std::string& name);

  // Field writers (ScoresJson.cpp): one line per field, each ending in ",\n"; keys are written unescaped.
  static void addJsonBegin(std::string& doc);
  static void addJsonEnd(std::string& doc);
  static void addBoolToJson(std::string& doc, std::string_view key, bool value);
  static void addIntToJson(std::string& doc, std::string_view key, int32_t value);
  static void addInt64ToJson(std::string& doc, std::string_view key, int64_t value);  // quoted decimal
  static void addStringToJson(std::string& doc, std::string_view key, std::string_view value);
  static void addIntsToJson(std::string& doc, std::string_view key, const std::vector<int32_t>& values);

  // Field readers (ScoresJson.cpp): a null tree or a missing key gives the default; keys ignore letter case.
  static void getBoolFromJson(const engine::JsonItem& json, std::string_view key, bool def, bool& out);
  static void getIntFromJson(const engine::JsonItem& json, std::string_view key, int32_t def, int32_t& out);
  // A value that is not a text gives the default; a text that does not start with a number gives 0.
  static void getInt64FromJson(const engine::JsonItem& json, std::string_view key, int64_t def, int64_t& out);
  static void getTimeTFromJson(const engine::JsonItem& json, std::string_view key, time_t def, time_t& out);
  static void getStringFromJson(const engine::JsonItem& json, std::string_view key, const std::string& def,
                                std::string& out);
  // An absent key, or an empty array, gives a copy of the default list.
  static void getIntsFromJson(const engine::JsonItem& json, std::string_view key, const std::vector<int32_t>& def,
                              std::vector<int32_t>& out);

  static std::vector<int32_t> best_scores;  // highest first, at most 9, each above 0 and distinct
  static int32_t lastRewardMpTournamentId;
  static time_t timeStamp;
  static bool loaded;
  static int32_t needSave;
  static std::mutex loadMutex;

 private:
  // Copies a damaged document aside before it is replaced; false when that copy could not be written.
  static bool keepDamagedCopy(const std::string& name);
};
