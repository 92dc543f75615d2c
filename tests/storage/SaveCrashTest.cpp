// A writer killed at random moments never leaves a document that loses the game: after every SIGKILL the
// scores file parses and holds one complete game, the last one written or an older one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "game/Game.h"
#include "storage/AtomicFile.h"
#include "storage/Scores.h"
#include "support/core/StoreFixture.h"

namespace {

constexpr int kKills = 200;
// Each child starts its games here, so the parent can tell the generations apart.
constexpr int32_t kGamesPerChild = 1000000;

// The game the writer saves as number n, with the best result n + 1 beside it in the same document: the reader
// rebuilds from the result the game it should find. The records of one self-played game, taken before the fork,
// so the writer spends its time writing.
GameState gameNumber(int32_t n) {
  static const std::vector<GameState> kSaves = storagetest::realSaves(20261223, 2);
  return kSaves[static_cast<size_t>(n) % kSaves.size()];
}

[[noreturn]] void keepSaving(int32_t first) {
  for (int32_t n = first;; ++n) {
    Game::gstate = gameNumber(n);
    Game::save();
    Scores::best_scores = {n + 1};
    Scores::saveReal();
  }
}

class SaveCrash : public storagetest::StoreFixture {};

TEST_F(SaveCrash, KilledWriterLeavesOneCompleteGame) {
  Game::gstate = gameNumber(1);
  Game::save();
  Scores::best_scores = {2};
  Scores::saveReal();
  ASSERT_TRUE(events_.empty());

  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> delayMicros(0, 6000);
  int32_t lastSeen = 1;
  int killsDuringWrite = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const int32_t first = (kill + 1) * kGamesPerChild;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) keepSaving(first);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    if (fileExists(AtomicFile::temporaryPathFor("scores.bin"))) ++killsDuringWrite;

    Game::saveDelete();
    Scores::best_scores.clear();
    Scores::loaded = false;
    Scores::load();
    ASSERT_TRUE(Scores::loaded) << "kill " << kill;
    ASSERT_TRUE(Game::saveIsExist()) << "kill " << kill;
    ASSERT_EQ(Scores::best_scores.size(), 1u) << "kill " << kill;
    const int32_t found = Scores::best_scores[0] - 1;
    // The old game or one of this child's, never anything in between.
    ASSERT_TRUE(found == lastSeen || (found >= first && found < first + kGamesPerChild))
        << "kill " << kill << " found game " << found << " after " << lastSeen;
    ASSERT_EQ(Game::gstate, gameNumber(found)) << "kill " << kill;
    lastSeen = found;
  }
  EXPECT_TRUE(events_.empty());
  RecordProperty("killsDuringWrite", killsDuringWrite);
  std::printf("%d of %d kills left a temporary file behind (the write was under way)\n", killsDuringWrite, kKills);
}

}  // namespace
