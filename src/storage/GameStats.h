#pragma once
// The lifetime statistics the profile does not keep, stored as "stats.json" beside the other documents: our
// side's contracts, the bottom seat's Nil bids, bags and their penalties, the best and worst round and the
// winning runs. Written through the common document writer, so it is replaced atomically and a damaged one is
// kept aside as "stats.json.damaged".
#include <cstdint>
#include <mutex>
#include <span>

#include "game/rules/GameResult.h"

// Every value of the document, as plain numbers; a fresh or cleared store holds StatsValues{}.
struct StatsValues {
  int32_t contractsMade = 0;   // rounds our side bid more than 0 and took at least that
  int32_t contractsSet = 0;    // rounds our side bid more than 0 and took fewer
  int32_t nilTried = 0;        // Nil bids of the bottom seat
  int32_t nilMade = 0;         // of those, rounds the bottom seat took no trick
  int32_t bagsTaken = 0;       // our side's tricks over its bid
  int32_t bagPenalties = 0;    // our side's ten-bag penalties, counted one per hundred points lost
  int32_t roundsRecorded = 0;  // rounds counted here; best and worst mean nothing while it is 0
  int32_t bestRound = 0;       // our side's highest points of one round
  int32_t worstRound = 0;      // our side's lowest points of one round
  int32_t winningRun = 0;      // games won in a row up to the last one
  int32_t longestWinningRun = 0;

  bool operator==(const StatsValues&) const = default;
};

// One line of "stats.json": its key, the member, and the lowest value a stored document may hold there (a
// lower one reads as 0, like a missing key).
struct StatsField {
  const char* key;
  int32_t StatsValues::*member;
  int32_t lowest;
};

class GameStats {
 public:
  static constexpr const char* kFileName = "stats.json";

  static void reset();  // every value 0
  // Reads "stats.json"; a missing or damaged document leaves every value 0 and schedules a save.
  static void load();
  static void save();      // counts a request; the layer base writes once per frame
  static bool saveReal();  // writes "stats.json" now; false when the write or its check failed
  // Every value line in document order: reset, load and save walk it.
  static std::span<const StatsField> fields();

  // A confirmed round: our side's result and the bottom seat's bid and tricks. Saved on the next frame.
  static void recordRound(const GameResult& we, int32_t bottomBid, int32_t bottomTricks);
  // A finished game, won or lost by our side.
  static void recordGame(bool won);
  // The reset button: the document back to zeros and the profile's win and loss counters to 0, both saved;
  // the games, rounds and hands played stay.
  static void clearWithWinsAndLosses();

  // Our share of the games won and lost, in whole percent rounded half up; 0 before any game.
  static int32_t winSharePercent(int32_t wins, int32_t losses);

  static StatsValues values;
  static bool loaded;
  static int32_t needSave;
  static std::mutex loadMutex;
};
