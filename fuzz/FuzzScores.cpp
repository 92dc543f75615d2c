// Arbitrary bytes as "scores.bin" through the real loader. Whatever loads must survive a save and a second
// load unchanged: the writer and the saved-game reader agree on everything the reader accepts.
#include <cstdint>
#include <cstdlib>

#include "FuzzFiles.h"
#include "FuzzScoresLoad.h"
#include "game/Game.h"
#include "storage/Scores.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzUseStoreDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzLoadScores(data, size);
  if (!Scores::loaded) return 0;

  const GameState game = Game::gstate;
  const std::vector<int32_t> best = Scores::best_scores;
  const int32_t reward = Scores::lastRewardMpTournamentId;
  Scores::saveReal();
  Game::saveDelete();
  Scores::load();
  if (!Scores::loaded || !(Game::gstate == game) || Scores::best_scores != best ||
      Scores::lastRewardMpTournamentId != reward) {
    abort();
  }
  return 0;
}
