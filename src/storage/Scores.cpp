// The scores store: the best results and the last rewarded tournament, with the saved game carried inside the
// same document "scores.bin".
#include "storage/Scores.h"

#include <algorithm>
#include <functional>

#include "engine/Json.h"
#include "engine/TimeSource.h"
#include "game/Game.h"
#include "platform/PlatformCalls.h"

namespace {

const char kScoresFile[] = "scores.bin";
const char kDealFile[] = "deal.json";
constexpr int32_t kScoresVersion = 1;
// The list keeps nine entries: a tenth result pushes the list over and it is cut back to nine.
constexpr size_t kBestScoresCut = 10;
constexpr size_t kBestScoresKept = 9;

}  // namespace

std::vector<int32_t> Scores::best_scores;
int32_t Scores::lastRewardMpTournamentId = -1;
time_t Scores::timeStamp = 0;
bool Scores::loaded = false;
int32_t Scores::needSave = 0;
std::mutex Scores::loadMutex;

void Scores::reset() {
  timeStamp = 0;
  best_scores.clear();
}

void Scores::load() {
  reset();
  const std::unique_ptr<engine::JsonDoc> doc = load(kScoresFile, loadMutex);
  if (!doc) {
    // The next frame writes a fresh document over whatever was there.
    save();
    return;
  }
  const engine::JsonItem root = doc->root();
  int32_t version = 0;
  getIntFromJson(root, "version", 0, version);
  if (static_cast<uint32_t>(version) > static_cast<uint32_t>(kScoresVersion)) {
    systemLogEvent("ErrorSave", "version!=SCORES_VERSION",
                   std::to_string(version) + " != " + std::to_string(kScoresVersion));
  }
  getTimeTFromJson(root, "timeStamp", 0, timeStamp);
  getIntsFromJson(root, "best_scores", {}, best_scores);
  // The list never holds more than it keeps; a longer stored one keeps its first entries as stored.
  if (best_scores.size() > kBestScoresKept) best_scores.resize(kBestScoresKept);
  getIntFromJson(root, "lastRewardMpTournamentId", -1, lastRewardMpTournamentId);
  // The next save leaves a rejected saved game out of the document, so its bytes are kept aside first.
  if (!Game::saveFromJson(root)) setDamaged(kScoresFile, true);
  loaded = true;
}

void Scores::save() { ++needSave; }

bool Scores::saveReal() {
  // An online game must not replace the single game saved before it; the request counts as carried out.
  if (Game::isMultiplayer) return true;
  timeStamp = static_cast<time_t>(engine::timeSource().wallMillis() / 1000);
  std::string doc;
  doc.reserve(4096);
  addJsonBegin(doc);
  addInt64ToJson(doc, "timeStamp", static_cast<int64_t>(timeStamp));
  addIntToJson(doc, "version", kScoresVersion);
  addIntsToJson(doc, "best_scores", best_scores);
  addIntToJson(doc, "lastRewardMpTournamentId", lastRewardMpTournamentId);
  Game::saveToJson(doc);
  addJsonEnd(doc);
  if (!save(doc, kScoresFile, loadMutex)) return false;
  // The saved game's generator goes beside it, so that a continued game deals on as this one would. Its write
  // fails like any store's and is reported the same way; the next save tries both again.
  if (!Game::dealSaveReal()) {
    reportSaveFailure(kDealFile, "save write fail");
    return false;
  }
  endSaveFailures(kDealFile);
  return true;
}

int Scores::saveBestScore(int result) {
  if (result <= 0) return -1;
  if (std::find(best_scores.begin(), best_scores.end(), result) != best_scores.end()) return result;
  best_scores.push_back(result);
  std::sort(best_scores.begin(), best_scores.end(), std::greater<int32_t>());
  if (best_scores.size() >= kBestScoresCut) best_scores.resize(kBestScoresKept);
  save();
  return result;
}
