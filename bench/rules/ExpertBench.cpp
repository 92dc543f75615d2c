// The expert level's cost at the default budget: one card decision, one bid, one whole game with all four
// seats expert. Positions come from fixed-rules games, captured where the bottom seat decides.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/rules/ExpertPlayer.h"
#include "game/rules/GameRules.h"
#include "game/rules/SelfPlay.h"

namespace {

std::vector<GameState> capture(int step) {
  std::vector<GameState> states;
  for (unsigned seed = 1; seed <= 20; ++seed)
    SelfPlay::playGame(seed, 2, nullptr, [&] {
      const GameState& g = GameRules::gstate;
      if (g.step != step) return;
      if (step == 4) {
        GameRules::CardIndexList legal;
        GameRules::thinkPlayableCards(legal, PLAYER_BOTTOM);
        if (legal.size() < 2) return;
      }
      states.push_back(g);
    });
  return states;
}

void expertCard(benchmark::State& state) {
  const auto states = capture(4);
  size_t next = 0;
  for (auto _ : state) {
    GameRules::gstate = states[next];
    benchmark::DoNotOptimize(expert::chooseCard(PLAYER_BOTTOM, nullptr));
    next = (next + 1) % states.size();
  }
}
BENCHMARK(expertCard)->Name("ExpertCard")->Unit(benchmark::kMillisecond);

void expertBid(benchmark::State& state) {
  const auto states = capture(1);
  size_t next = 0;
  for (auto _ : state) {
    GameRules::gstate = states[next];
    benchmark::DoNotOptimize(expert::chooseBid(PLAYER_BOTTOM, nullptr));
    next = (next + 1) % states.size();
  }
}
BENCHMARK(expertBid)->Name("ExpertBid")->Unit(benchmark::kMillisecond);

void expertGame(benchmark::State& state) {
  unsigned seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(SelfPlay::playGame(seed++, 3, nullptr));
  GameRules::difficulty = 0;
}
BENCHMARK(expertGame)->Name("ExpertGame")->Unit(benchmark::kMillisecond);

}  // namespace
