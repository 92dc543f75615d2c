// The profile store: reset values, loading with a default for every missing key, and the document writer.
#include "storage/Profile.h"

#include <limits>
#include <type_traits>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/TimeSource.h"
#include "game/rules/Mt19937.h"
#include "platform/PlatformCalls.h"
#include "storage/Language.h"
#include "storage/Scores.h"

namespace {

const char kProfileFile[] = "profile.json";
constexpr int32_t kProfileVersion = 1;
constexpr int32_t kGuestIdFirst = 50000;
constexpr int32_t kGuestIdRange = 900000;

// The device language when it has a string table; anything else leaves English and the language number.
void resetLanguage() {
  Profile::lang = Language::english().code;
  engine::Application* app = engine::Application::getInstance();
  if (app == nullptr) return;
  const Language* device = Language::byEngineType(app->getCurrentLanguage());
  if (device == nullptr) return;
  Profile::lang = device->code;
  Profile::langType = device->langType();
}

// A time written as 32 bits would lose the 64-bit form of the document.
static_assert(!std::is_same_v<time_t, int32_t>, "time fields need a type of their own");

template <class T>
void resetField(const ProfileValue<T>& field) {
  if (field.onReset) *field.member = *field.onReset;
}
void resetField(const ProfileVersion&) {}

void readField(const engine::JsonItem& root, const char* key, const ProfileValue<int32_t>& field) {
  Scores::getIntFromJson(root, key, field.missing, *field.member);
}
void readField(const engine::JsonItem& root, const char* key, const ProfileValue<bool>& field) {
  Scores::getBoolFromJson(root, key, field.missing, *field.member);
}
void readField(const engine::JsonItem& root, const char* key, const ProfileValue<time_t>& field) {
  Scores::getTimeTFromJson(root, key, field.missing, *field.member);
}
void readField(const engine::JsonItem& root, const char* key, const ProfileValue<std::string>& field) {
  Scores::getStringFromJson(root, key, field.missing, *field.member);
}
// Read before the other fields, for its check.
void readField(const engine::JsonItem&, const char*, const ProfileVersion&) {}

void writeField(std::string& doc, const char* key, const ProfileValue<int32_t>& field) {
  Scores::addIntToJson(doc, key, *field.member);
}
void writeField(std::string& doc, const char* key, const ProfileValue<bool>& field) {
  Scores::addBoolToJson(doc, key, *field.member);
}
void writeField(std::string& doc, const char* key, const ProfileValue<time_t>& field) {
  Scores::addInt64ToJson(doc, key, static_cast<int64_t>(*field.member));
}
void writeField(std::string& doc, const char* key, const ProfileValue<std::string>& field) {
  Scores::addStringToJson(doc, key, *field.member);
}
void writeField(std::string& doc, const char* key, const ProfileVersion&) {
  Scores::addIntToJson(doc, key, kProfileVersion);
}

template <class T>
Profile::FieldValue valueOf(const ProfileValue<T>& field) {
  return *field.member;
}
Profile::FieldValue valueOf(const ProfileVersion&) { return std::monostate{}; }

}  // namespace

time_t Profile::timeStamp = 0;
int32_t Profile::termsAccepted = 0;
int32_t Profile::difficulty = 0;
bool Profile::sounds = false;
bool Profile::music = false;
bool Profile::cheats = false;
int32_t Profile::loseCount = 0;
int32_t Profile::winsCount = 0;
bool Profile::reviewed = false;
int32_t Profile::userId = 0;
std::string Profile::userName;
int32_t Profile::gamesTotal = 0;
int32_t Profile::gamesReview = 0;
int32_t Profile::roundsTotal = 0;
time_t Profile::lastGameTime = 0;
std::string Profile::lang;
int32_t Profile::sessionsCount = 0;
time_t Profile::installTime = 0;
bool Profile::generateLeadSend = false;
int32_t Profile::handsPlayed = 0;
bool Profile::system_notifications_enabled = false;

int32_t Profile::gamesCurrent = 0;
int32_t Profile::roundsCurrent = 0;
int32_t Profile::langType = 0;
bool Profile::loaded = false;
int32_t Profile::needSave = 0;
int32_t Profile::gameVersionCode = 0;
int32_t Profile::interstitialRound = 2;
std::mutex Profile::loadMutex;

std::span<const ProfileField> Profile::fields() {
  // Built on first use: the text values are strings, and no load may run before they exist.
  static const ProfileField kTable[] = {
      {"timeStamp", ProfileValue<time_t>{&timeStamp, std::nullopt, 0}},
      {"version", ProfileVersion{}},
      {"termsAccepted", ProfileValue<int32_t>{&termsAccepted, 0, 0}},
      {"difficulty", ProfileValue<int32_t>{&difficulty, 0, 0}},
      {"sounds", ProfileValue<bool>{&sounds, true, true}},
      {"music", ProfileValue<bool>{&music, true, true}},
      {"cheats", ProfileValue<bool>{&cheats, true, true}},
      {"loseCount", ProfileValue<int32_t>{&loseCount, 0, 0}},
      {"winsCount", ProfileValue<int32_t>{&winsCount, 0, 0}},
      {"reviewed", ProfileValue<bool>{&reviewed, false, false}},
      // The guest identity: reset draws both, and load keeps them unless the document holds both.
      {"userId", ProfileValue<int32_t>{&userId, std::nullopt, 0}},
      {"userName", ProfileValue<std::string>{&userName, std::nullopt, "<username>"}},
      {"gamesTotal", ProfileValue<int32_t>{&gamesTotal, 0, 0}},
      {"gamesReview", ProfileValue<int32_t>{&gamesReview, 0, 0}},
      {"roundsTotal", ProfileValue<int32_t>{&roundsTotal, 0, 0}},
      {"lastGameTime", ProfileValue<time_t>{&lastGameTime, 0, 0}},
      // Reset takes the device's language.
      {"lang", ProfileValue<std::string>{&lang, std::nullopt, "en"}},
      {"sessionsCount", ProfileValue<int32_t>{&sessionsCount, 0, 0}},
      {"installTime", ProfileValue<time_t>{&installTime, std::nullopt, 0}},
      {"generateLeadSend", ProfileValue<bool>{&generateLeadSend, std::nullopt, false}},
      {"handsPlayed", ProfileValue<int32_t>{&handsPlayed, 0, 0}},
      {"system_notifications_enabled", ProfileValue<bool>{&system_notifications_enabled, true, true}},
  };
  return kTable;
}

std::vector<Profile::FieldValue> Profile::persistedValues() {
  std::vector<FieldValue> values;
  for (const ProfileField& field : fields())
    std::visit([&values](const auto& f) { values.push_back(valueOf(f)); }, field.value);
  return values;
}

void Profile::increment(int32_t& counter) {
  if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

void Profile::reset() {
  for (const ProfileField& field : fields()) std::visit([](const auto& f) { resetField(f); }, field.value);
  gamesCurrent = 0;
  roundsCurrent = 0;
  loaded = false;
  // The steps with effects beyond the profile, in this order: the device is asked for its language, the
  // guest number is drawn from the game's generator, the platform is asked for the version code.
  resetLanguage();
  userId = kGuestIdFirst + Mt19937::rand(kGuestIdRange);
  userName = "Guest_" + std::to_string(userId);
  gameVersionCode = systemGetVersionCode();
}

void Profile::load() {
  reset();
  const std::unique_ptr<engine::JsonDoc> doc =
      Scores::loadVersioned(kProfileFile, loadMutex, kProfileVersion, "version!=PROFILE_VERSION");
  if (!doc) {
    save();
    return;
  }
  const engine::JsonItem root = doc->root();
  const int32_t guestId = userId;
  const std::string guestName = userName;
  for (const ProfileField& field : fields()) {
    std::visit([&root, &field](const auto& f) { readField(root, field.key, f); }, field.value);
  }
  // The identity is one pair: unless the document holds both, each of its own kind, the guest stays.
  if (!root.get("userId").isNumber() || !root.get("userName").isString()) {
    userId = guestId;
    userName = guestName;
  }
  langType = getLangTypeByString(lang);
  loaded = true;
}

void Profile::save() { ++needSave; }

bool Profile::documentExists() {
  return engine::Files::getInstance()->fileExists(engine::Files::getInstance()->getWritablePath() + kProfileFile);
}

bool Profile::saveReal() {
  timeStamp = static_cast<time_t>(engine::timeSource().wallMillis() / 1000);
  std::string doc;
  doc.reserve(1024);
  Scores::addJsonBegin(doc);
  for (const ProfileField& field : fields()) {
    std::visit([&doc, &field](const auto& f) { writeField(doc, field.key, f); }, field.value);
  }
  Scores::addJsonEnd(doc);
  return Scores::save(doc, kProfileFile, loadMutex);
}
