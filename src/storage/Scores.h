#pragma once
// The scores store ("scores.bin": the best results and the saved game), and the JSON field writers and readers
// and the common document reader and writer that every stored document goes through.
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class JsonDoc;
class JsonItem;
}  // namespace engine

class Scores {
 public:
  // Scores store (Scores.cpp)
  static void reset();     // time stamp 0, best list emptied
  static void load();      // reads "scores.bin", the saved game included; a missing or bad document schedules a save
  static void save();      // counts a request; the layer base writes once per frame
  static void saveReal();  // writes "scores.bin" now; nothing during an online game
  // Offers a game's result to the best list; -1 when it is 0 or less, else the result.
  static int saveBestScore(int result);

  // Common document reader and writer (ScoresDocument.cpp). Names are relative to the writable path.
  // The parsed document, or null when it is missing, empty or does not parse; holds mutex meanwhile.
  static std::unique_ptr<engine::JsonDoc> load(const std::string& name, std::mutex& mutex);
  static std::unique_ptr<engine::JsonDoc> loadAndUnparse(const std::string& name);
  static std::unique_ptr<engine::JsonDoc> loadSave(const std::string& name);
  static std::string getDataFromFile(const std::string& fullPath);  // empty when it cannot be read
  // Replaces the document atomically and checks what was written; holds mutex meanwhile.
  static void save(const std::string& text, const std::string& name, std::mutex& mutex);
  static void storeSaveBackup(const std::string& name);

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
};
