// One scores save (document built, written atomically, read back and parsed) with a mid-game saved game, on
// the disk and on a memory file system, so the cost of the flush to the disk shows on its own; and the load of
// a "scores.bin" whose best list grew to 300,000 entries (600 KB), which must not stall a launch.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Files.h"
#include "game/Game.h"
#include "game/rules/Mt19937.h"
#include "storage/Scores.h"

namespace {

// Round 3 with six tricks played and the human to choose after the left and top seats.
void makeMidGame() {
  Game::saveNew();
  // Seeded before the deal, so each run starts from the same hands.
  Mt19937::seed(1);
  Game::initPlayers();
  GameState& game = Game::gstate;
  game.exist = true;
  game.round = 3;
  game.step = 4;
  game.score_we = 212;
  game.score_them = 187;
  game.score_int = 2;
  // Each pass takes the front card of all four hands into one history page. After six passes 24
  // cards are marked in out, and each hand of 13 has 7 left.
  for (int trick = 0; trick < 6; ++trick) {
    HistoryState page;
    for (int seat = 0; seat < 4; ++seat) {
      std::vector<CardState>& hand = game.players[static_cast<size_t>(seat)].hand;
      page.cards[static_cast<size_t>(seat)] = hand.front();
      page.cards[static_cast<size_t>(seat)].position = CARD_POS_HAND;
      // The mark is taken from the front card, so it must be made before the erase below puts
      // another card there.
      game.out[static_cast<size_t>(Game::getCardOrderId(hand.front()))] = 1;
      hand.erase(hand.begin());
    }
    page.trick_player = trick % 4;
    game.history.push_back(page);
  }
  for (PlayerState& player : game.players) player.bid = 3;
  // card_id is an index into the seven cards left. The card stays in the hand with a table
  // position, and turn_counter below must match the two seats that have played.
  game.players[PLAYER_LEFT].card_id = 2;
  game.players[PLAYER_LEFT].hand[2].position = CARD_POS_TABLE_LEFT;
  game.players[PLAYER_TOP].card_id = 4;
  game.players[PLAYER_TOP].hand[4].position = CARD_POS_TABLE_TOP;
  game.turn = PLAYER_BOTTOM;
  game.turn_counter = 2;
  Scores::best_scores = {410, 388, 301, 250, 122};
  Game::save();
}

// Points the engine's writable path at a new folder under parent for as long as the object lives,
// so it must outlive the saves and loads. If the folder can't be made, dir_ stays empty and ok()
// is false.
class StoreDirectory {
 public:
  explicit StoreDirectory(const char* parent) {
    std::string pattern = std::string(parent) + "/spades-bench-XXXXXX";
    // mkdtemp writes the final name over the X's in the string's own buffer, so pattern is the
    // real path only after it succeeds.
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    engine::Files::getInstance()->setWritablePath(dir_);
  }
  ~StoreDirectory() {
    engine::Files::getInstance()->setWritablePath("");
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  bool ok() const { return !dir_.empty(); }

 private:
  std::string dir_;
};

void scoresSave(benchmark::State& state, const char* parent) {
  StoreDirectory dir(parent);
  if (!dir.ok()) {
    state.SkipWithError("no directory to write in");
    return;
  }
  makeMidGame();
  for (auto _ : state) Scores::saveReal();
  state.SetLabel(
      std::to_string(std::filesystem::file_size(engine::Files::getInstance()->getWritablePath() + "scores.bin")) +
      " bytes");
}

void scoresSaveMidGameDisk(benchmark::State& state) { scoresSave(state, "/tmp"); }
void scoresSaveMidGameMemory(benchmark::State& state) { scoresSave(state, "/dev/shm"); }

void savedGameFragmentMidGame(benchmark::State& state) {
  makeMidGame();
  for (auto _ : state) {
    Game::save();
    benchmark::DoNotOptimize(Game::gstate_save.data());
  }
}

void scoresLoadMidGame(benchmark::State& state) {
  StoreDirectory dir("/tmp");
  makeMidGame();
  Scores::saveReal();
  for (auto _ : state) Scores::load();
}

void scoresLoadLongBestList(benchmark::State& state) {
  StoreDirectory dir("/tmp");
  if (!dir.ok()) {
    state.SkipWithError("no directory to write in");
    return;
  }
  Game::saveDelete();
  // Each entry is one digit and its comma, so 300,000 of them take about 600,000 bytes.
  const std::vector<int32_t> best(static_cast<size_t>(state.range(0)), 7);
  std::string doc;
  Scores::addJsonBegin(doc);
  Scores::addIntToJson(doc, "version", 1);
  Scores::addIntsToJson(doc, "best_scores", best);
  Scores::addJsonEnd(doc);
  // The temporary stream is closed at the end of this statement, so the whole document is written
  // out before the first load.
  std::ofstream(engine::Files::getInstance()->getWritablePath() + "scores.bin", std::ios::binary) << doc;
  for (auto _ : state) Scores::load();
  // A document that was refused could return early and give a false time, so the outcome is
  // checked.
  if (!Scores::loaded) state.SkipWithError("the document did not load");
  state.SetLabel(std::to_string(doc.size()) + " bytes");
}

BENCHMARK(scoresSaveMidGameDisk)->Name("BM_ScoresSaveMidGameDisk")->Unit(benchmark::kMicrosecond)->Repetitions(9);
BENCHMARK(scoresSaveMidGameMemory)->Name("BM_ScoresSaveMidGameMemory")->Unit(benchmark::kMicrosecond)->Repetitions(9);
BENCHMARK(savedGameFragmentMidGame)->Name("BM_SavedGameFragmentMidGame")->Unit(benchmark::kMicrosecond)->Repetitions(9);
BENCHMARK(scoresLoadMidGame)->Name("BM_ScoresLoadMidGame")->Unit(benchmark::kMicrosecond)->Repetitions(9);
BENCHMARK(scoresLoadLongBestList)
    ->Name("BM_ScoresLoadLongBestList")
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

}  // namespace
