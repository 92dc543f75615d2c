// The statistics store: the field table, loading with every doubtful value read as 0, the document writer, and
// what a round and a game add.
#include "storage/GameStats.h"

#include <algorithm>
#include <limits>

#include "engine/Json.h"
#include "engine/TimeSource.h"
#include "platform/PlatformCalls.h"
#include "storage/Profile.h"
#include "storage/Scores.h"

namespace {

constexpr int32_t kStatsVersion = 1;
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// A ten-bag penalty costs this much of a round's points.
constexpr int32_t kPointsPerBagPenalty = 100;

// Counters stop at the top of their range: a stored document may already stand there.
void add(int32_t& counter, int64_t amount) {
  counter = static_cast<int32_t>(std::clamp<int64_t>(int64_t{counter} + amount, 0, kMax));
}

}  // namespace

StatsValues GameStats::values;
bool GameStats::loaded = false;
int32_t GameStats::needSave = 0;
std::mutex GameStats::loadMutex;

std::span<const StatsField> GameStats::fields() {
  static const StatsField kTable[] = {
      {"contractsMade", &StatsValues::contractsMade, 0},
      {"contractsSet", &StatsValues::contractsSet, 0},
      {"nilTried", &StatsValues::nilTried, 0},
      {"nilMade", &StatsValues::nilMade, 0},
      {"bagsTaken", &StatsValues::bagsTaken, 0},
      {"bagPenalties", &StatsValues::bagPenalties, 0},
      {"roundsRecorded", &StatsValues::roundsRecorded, 0},
      {"bestRound", &StatsValues::bestRound, kMin},
      {"worstRound", &StatsValues::worstRound, kMin},
      {"winningRun", &StatsValues::winningRun, 0},
      {"longestWinningRun", &StatsValues::longestWinningRun, 0},
  };
  return kTable;
}

void GameStats::reset() {
  values = StatsValues{};
  loaded = false;
}

void GameStats::load() {
  reset();
  const std::unique_ptr<engine::JsonDoc> doc =
      Scores::loadVersioned(kFileName, loadMutex, kStatsVersion, "version!=STATS_VERSION");
  if (!doc) {
    save();
    return;
  }
  const engine::JsonItem root = doc->root();
  // Read into a candidate, so that the values only change once the whole document has been read.
  StatsValues read;
  for (const StatsField& field : fields()) {
    int32_t value = 0;
    Scores::getIntFromJson(root, field.key, 0, value);
    read.*field.member = value >= field.lowest ? value : 0;
  }
  // A count of rounds or of successes above what it is a part of can only come from an edited document.
  read.nilMade = std::min(read.nilMade, read.nilTried);
  read.winningRun = std::min(read.winningRun, read.longestWinningRun);
  if (read.roundsRecorded == 0 || read.worstRound > read.bestRound) {
    read.bestRound = 0;
    read.worstRound = 0;
  }
  values = read;
  loaded = true;
}

void GameStats::save() { ++needSave; }

bool GameStats::saveReal() {
  std::string doc;
  doc.reserve(512);
  Scores::addJsonBegin(doc);
  // When it was written, as the other documents say it; nothing reads it back.
  Scores::addInt64ToJson(doc, "timeStamp", engine::timeSource().wallMillis() / 1000);
  Scores::addIntToJson(doc, "version", kStatsVersion);
  for (const StatsField& field : fields()) Scores::addIntToJson(doc, field.key, values.*field.member);
  Scores::addJsonEnd(doc);
  return Scores::save(doc, kFileName, loadMutex);
}

void GameStats::recordRound(const GameResult& we, int32_t bottomBid, int32_t bottomTricks) {
  // With both partners at Nil our side has no contract to make or lose.
  if (we.bid > 0) add(we.tricks >= we.bid ? values.contractsMade : values.contractsSet, 1);
  if (bottomBid == 0) {
    add(values.nilTried, 1);
    if (bottomTricks == 0) add(values.nilMade, 1);
  }
  add(values.bagsTaken, we.bags);
  if (we.bagsPenalty < 0) add(values.bagPenalties, -int64_t{we.bagsPenalty} / kPointsPerBagPenalty);
  if (values.roundsRecorded == 0) {
    values.bestRound = we.roundPoints;
    values.worstRound = we.roundPoints;
  } else {
    values.bestRound = std::max(values.bestRound, we.roundPoints);
    values.worstRound = std::min(values.worstRound, we.roundPoints);
  }
  add(values.roundsRecorded, 1);
  save();
}

void GameStats::recordGame(bool won) {
  if (won) {
    add(values.winningRun, 1);
    values.longestWinningRun = std::max(values.longestWinningRun, values.winningRun);
  } else {
    values.winningRun = 0;
  }
  save();
}

void GameStats::clearWithWinsAndLosses() {
  values = StatsValues{};
  save();
  Profile::winsCount = 0;
  Profile::loseCount = 0;
  Profile::save();
}

int32_t GameStats::winSharePercent(int32_t wins, int32_t losses) {
  const int64_t won = std::max(wins, 0);
  const int64_t games = won + std::max(losses, 0);
  if (games == 0) return 0;
  return static_cast<int32_t>((200 * won + games) / (2 * games));
}
