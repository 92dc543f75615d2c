#pragma once
// The player's settings and lifetime statistics, stored as "profile.json". Screens change a member directly
// and then call save(); the layer base writes at most once per frame.
#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

// One persisted member: where it lives, its value after Profile::reset (none: reset leaves it, or a step of
// its own sets it) and its value when the document lacks the key.
template <class T>
struct ProfileValue {
  T* member;
  std::optional<T> onReset;
  T missing;
};

// The document's format number: written as 1 and checked on load; no member holds it.
struct ProfileVersion {};

// One line of "profile.json". The kind of value decides its form: integer, boolean, 64-bit time or text.
struct ProfileField {
  const char* key;
  std::variant<ProfileVersion, ProfileValue<int32_t>, ProfileValue<bool>, ProfileValue<time_t>,
               ProfileValue<std::string>>
      value;
};

class Profile {
 public:
  // A persisted member's present value; monostate for the version line.
  using FieldValue = std::variant<std::monostate, int32_t, bool, time_t, std::string>;

  // Profile store (Profile.cpp)
  static void reset();     // every member to its fresh value: device language, a new guest identity
  static void load();      // reads "profile.json"; a missing or bad document schedules a save of the reset values
  static void save();      // counts a request; nothing is written now
  static bool saveReal();  // writes "profile.json" now; false when the write or its check failed
  // "profile.json" is in the writable directory, whatever it holds.
  static bool documentExists();
  // Every line of the document in its order: reset, load and save walk it.
  static std::span<const ProfileField> fields();
  // The persisted members' values in document order, to compare two states of the profile.
  static std::vector<FieldValue> persistedValues();
  // Adds one to a counter, stopping at its maximum: a stored counter may already stand there.
  static void increment(int32_t& counter);

  // Languages (ProfileLanguage.cpp)
  static void nextLang();       // en, fr, es, de, then en again; an unknown code gives en
  static bool useSystemFont();  // the language needs the device font: "ja", "ko", "zh-tw"
  static int32_t getLangTypeByString(const std::string& code);  // the engine's language number, 0 when unknown

  // Persisted, in document order
  static time_t timeStamp;
  static int32_t termsAccepted;
  static int32_t difficulty;
  static bool sounds;
  static bool music;
  static bool cheats;
  static int32_t loseCount;
  static int32_t winsCount;
  static bool reviewed;
  static int32_t userId;
  static std::string userName;
  static int32_t gamesTotal;
  static int32_t gamesReview;
  static int32_t roundsTotal;
  static time_t lastGameTime;
  static std::string lang;
  static int32_t sessionsCount;
  static time_t installTime;
  static bool generateLeadSend;
  static int32_t handsPlayed;
  static bool system_notifications_enabled;

  // Not persisted
  static int32_t gamesCurrent;
  static int32_t roundsCurrent;
  static int32_t langType;
  static bool loaded;
  static int32_t needSave;
  static int32_t gameVersionCode;
  static int32_t interstitialRound;
  static std::mutex loadMutex;
};
