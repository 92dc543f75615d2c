// The double-dummy solver's cost of one exact solve from the start of a trick, by cards a seat, over a
// pool of random deals so that no solve meets its own position in the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/rules/DoubleDummy.h"

namespace {

std::vector<doubledummy::Position> randomDeals(int cardsPerSeat, int count) {
  std::mt19937 rng(static_cast<unsigned>(cardsPerSeat) * 7919u);
  std::vector<doubledummy::Position> deals;
  std::vector<int> deck(kDeckSize);
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < kDeckSize; ++c) deck[c] = c;
    std::shuffle(deck.begin(), deck.end(), rng);
    doubledummy::Position p;
    for (int s = 0; s < kSeats; ++s)
      for (int k = 0; k < cardsPerSeat; ++k) p.hands[s] |= uint64_t{1} << deck[s * cardsPerSeat + k];
    p.leader = i % kSeats;
    p.spadesBroken = cardsPerSeat < kHandSize;  // a whole hand starts unbroken, a later ending mostly not
    deals.push_back(p);
  }
  return deals;
}

void exactSolve(benchmark::State& state) {
  const int cards = static_cast<int>(state.range(0));
  const auto deals = randomDeals(cards, 500);
  doubledummy::Solver solver;
  size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    solver.clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(solver.solve(deals[next]));
    next = (next + 1) % deals.size();
  }
  state.counters["nodes_per_solve"] =
      benchmark::Counter(static_cast<double>(solver.nodes()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(exactSolve)->Name("ExactSolve")->Arg(6)->Arg(8)->Arg(10)->Arg(13)->Unit(benchmark::kMillisecond);

}  // namespace
