// The profile store: reset values, loading with a default for every missing key, and the document writer.
#include "storage/Profile.h"

#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/TimeSource.h"
#include "game/rules/Mt19937.h"
#include "platform/PlatformCalls.h"
#include "storage/Scores.h"

namespace {

const char kProfileFile[] = "profile.json";
constexpr int32_t kProfileVersion = 1;
constexpr int32_t kGuestIdFirst = 50000;
constexpr int32_t kGuestIdRange = 900000;

// The device language when it is one of the four with string tables; anything else leaves English.
void resetLanguage() {
  Profile::lang = "en";
  engine::Application* app = engine::Application::getInstance();
  if (app == nullptr) return;
  switch (app->getCurrentLanguage()) {
    case engine::LanguageType::English:
      Profile::lang = "en";
      break;
    case engine::LanguageType::French:
      Profile::lang = "fr";
      break;
    case engine::LanguageType::Spanish:
      Profile::lang = "es";
      break;
    case engine::LanguageType::German:
      Profile::lang = "de";
      break;
    default:
      return;
  }
  Profile::langType = Profile::getLangTypeByString(Profile::lang);
}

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

void Profile::reset() {
  sounds = true;
  music = true;
  cheats = true;
  loseCount = 0;
  winsCount = 0;
  difficulty = 0;
  resetLanguage();
  gamesTotal = 0;
  gamesCurrent = 0;
  gamesReview = 0;
  roundsTotal = 0;
  roundsCurrent = 0;
  reviewed = false;
  userId = kGuestIdFirst + Mt19937::rand(kGuestIdRange);
  userName = "Guest_" + std::to_string(userId);
  loaded = false;
  termsAccepted = 0;
  lastGameTime = 0;
  handsPlayed = 0;
  system_notifications_enabled = true;
  gameVersionCode = systemGetVersionCode();
  sessionsCount = 0;
}

void Profile::load() {
  reset();
  const std::unique_ptr<engine::JsonDoc> doc = Scores::load(kProfileFile, loadMutex);
  if (!doc) {
    save();
    return;
  }
  const engine::JsonItem root = doc->root();
  int32_t version = 0;
  Scores::getIntFromJson(root, "version", 0, version);
  if (static_cast<uint32_t>(version) > static_cast<uint32_t>(kProfileVersion)) {
    systemLogEvent("ErrorSave", "version!=PROFILE_VERSION",
                   std::to_string(version) + " != " + std::to_string(kProfileVersion));
  }
  Scores::getTimeTFromJson(root, "timeStamp", 0, timeStamp);
  Scores::getIntFromJson(root, "termsAccepted", 0, termsAccepted);
  Scores::getIntFromJson(root, "difficulty", 0, difficulty);
  Scores::getBoolFromJson(root, "sounds", true, sounds);
  Scores::getBoolFromJson(root, "music", true, music);
  Scores::getBoolFromJson(root, "cheats", true, cheats);
  Scores::getIntFromJson(root, "loseCount", 0, loseCount);
  Scores::getIntFromJson(root, "winsCount", 0, winsCount);
  Scores::getBoolFromJson(root, "reviewed", false, reviewed);
  Scores::getIntFromJson(root, "userId", 0, userId);
  Scores::getStringFromJson(root, "userName", "<username>", userName);
  Scores::getIntFromJson(root, "gamesTotal", 0, gamesTotal);
  Scores::getIntFromJson(root, "gamesReview", 0, gamesReview);
  Scores::getIntFromJson(root, "roundsTotal", 0, roundsTotal);
  Scores::getTimeTFromJson(root, "lastGameTime", 0, lastGameTime);
  Scores::getStringFromJson(root, "lang", "en", lang);
  Scores::getIntFromJson(root, "sessionsCount", 0, sessionsCount);
  Scores::getTimeTFromJson(root, "installTime", 0, installTime);
  Scores::getBoolFromJson(root, "generateLeadSend", false, generateLeadSend);
  Scores::getIntFromJson(root, "handsPlayed", 0, handsPlayed);
  Scores::getBoolFromJson(root, "system_notifications_enabled", true, system_notifications_enabled);
  langType = getLangTypeByString(lang);
  loaded = true;
}

void Profile::save() { ++needSave; }

bool Profile::saveReal() {
  timeStamp = static_cast<time_t>(engine::timeSource().wallMillis() / 1000);
  std::string doc;
  doc.reserve(1024);
  Scores::addJsonBegin(doc);
  Scores::addInt64ToJson(doc, "timeStamp", static_cast<int64_t>(timeStamp));
  Scores::addIntToJson(doc, "version", kProfileVersion);
  Scores::addIntToJson(doc, "termsAccepted", termsAccepted);
  Scores::addIntToJson(doc, "difficulty", difficulty);
  Scores::addBoolToJson(doc, "sounds", sounds);
  Scores::addBoolToJson(doc, "music", music);
  Scores::addBoolToJson(doc, "cheats", cheats);
  Scores::addIntToJson(doc, "loseCount", loseCount);
  Scores::addIntToJson(doc, "winsCount", winsCount);
  Scores::addBoolToJson(doc, "reviewed", reviewed);
  Scores::addIntToJson(doc, "userId", userId);
  Scores::addStringToJson(doc, "userName", userName);
  Scores::addIntToJson(doc, "gamesTotal", gamesTotal);
  Scores::addIntToJson(doc, "gamesReview", gamesReview);
  Scores::addIntToJson(doc, "roundsTotal", roundsTotal);
  Scores::addInt64ToJson(doc, "lastGameTime", static_cast<int64_t>(lastGameTime));
  Scores::addStringToJson(doc, "lang", lang);
  Scores::addIntToJson(doc, "sessionsCount", sessionsCount);
  Scores::addInt64ToJson(doc, "installTime", static_cast<int64_t>(installTime));
  Scores::addBoolToJson(doc, "generateLeadSend", generateLeadSend);
  Scores::addIntToJson(doc, "handsPlayed", handsPlayed);
  Scores::addBoolToJson(doc, "system_notifications_enabled", system_notifications_enabled);
  Scores::addJsonEnd(doc);
  return Scores::save(doc, kProfileFile, loadMutex);
}
