// Arbitrary bytes as "scores.bin" through the real scores load. A saved game that the load accepts is played
// through the rules to its end, as the table continues it, at both kinds of opponents: it must end within a
// bound on its rounds, so a game the table could never finish is a reported failure, not a hang.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzFiles.h"
#include "FuzzScoresLoad.h"
#include "game/Game.h"
#include "game/rules/SelfPlay.h"

namespace {

// Saved totals more than 100,000 from zero are beyond any real game and count as damaged. From -100,000 on
// both sides self-play needs under 3,000 rounds to reach 500 (2,849 at most over 40 games); this bound leaves a
// wide margin while a stuck game still fails within half a minute under the sanitizers.
constexpr int kMaxRounds = 12000;

// Difficulty 1 plays as 0; 2 makes the opponents protect each other's Nil.
constexpr int kDifficulties[] = {0, 2};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzUseStoreDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzLoadScores(data, size);
  if (!Game::saveIsExist()) return 0;

  const GameState loaded = Game::gstate;
  for (int difficulty : kDifficulties) {
    Game::gstate = loaded;
    const SelfPlaySummary summary = SelfPlay::continueGame(difficulty, kMaxRounds, nullptr);
    if (!summary.finished) {
      const GameState& g = Game::gstate;
      std::fprintf(
          stderr,
          "fuzz_saved_game: the saved game did not end (difficulty %d, %d rounds played; now round %d, step %d, "
          "turn %d holding %zu cards, turn_counter %d, scores %d to %d)\n",
          difficulty, summary.rounds, g.round, g.step, static_cast<int>(g.turn),
          g.players[static_cast<size_t>(g.turn) % 4].hand.size(), g.turn_counter, g.score_we, g.score_them);
      std::abort();
    }
  }
  return 0;
}
