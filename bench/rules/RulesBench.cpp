// The computer players' cost: one card decision, one bid, one whole rules-only game; and the heap
// allocations a card decision makes once warmed up (counted by the operator new below).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "game/rules/GameRules.h"
#include "game/rules/Mt19937.h"
#include "game/rules/SelfPlay.h"

namespace {
std::atomic<long long> allocations{0};
}

// Out of line, so the compiler does not pair an inlined new with free() and warn about a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using R = GameRules;

struct DecisionState {
  GameState state;
  PlayerType seat;
  R::CardIndexList legal;
};

// Every card decision with two or more legal cards from real games, captured just before it is made.
std::vector<DecisionState> captureDecisions(unsigned firstSeed, unsigned games) {
  std::vector<DecisionState> out;
  R::difficulty = 2;
  for (unsigned seed = firstSeed; seed < firstSeed + games; ++seed) {
    Mt19937::seed(seed);
    R::gstate = GameState{};
    R::initPlayers();
    for (int p = 0; p < 4; ++p) R::thinkPlayerBid(PlayerType(p));
    R::gstate.step = 4;
    while (R::gstate.step == 4) {
      if (R::gstate.turn_counter > 3) {
        const PlayerType w = R::thinkTrickPlayer();
        for (PlayerState& p : R::gstate.players) p.hand[p.card_id].position = CARD_POS_AWAY_LEFT;
        R::increasePlayerTricks(w);
        R::removeSweptCards();
        R::thinkPlayerTurnReload(w);
        continue;
      }
      const PlayerType s = R::gstate.turn;
      R::CardIndexList legal;
      R::thinkPlayableCards(legal, s);
      if (legal.size() >= 2) out.push_back({R::gstate, s, legal});
      R::thinkPlayerCard(s);
      R::thinkPlayerTurnNext();
    }
  }
  return out;
}

void cardDecision(benchmark::State& state) {
  std::vector<DecisionState> decisions = captureDecisions(1, 20);
  size_t i = 0;
  long long sink = 0;
  // Warm-up round over every situation, then count only what the timed decisions allocate.
  for (DecisionState& d : decisions) {
    std::swap(R::gstate, d.state);
    sink += R::thinkPlayerCardInner(d.seat, d.legal);
    std::swap(R::gstate, d.state);
  }
  const long long before = allocations.load();
  for (auto _ : state) {
    DecisionState& d = decisions[i];
    std::swap(R::gstate, d.state);  // vectors swap their buffers: no copy, no allocation
    sink += R::thinkPlayerCardInner(d.seat, d.legal);
    std::swap(R::gstate, d.state);
    if (++i == decisions.size()) i = 0;
  }
  const long long made = allocations.load() - before;
  benchmark::DoNotOptimize(sink);
  state.counters["allocs_per_decision"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  state.counters["situations"] = static_cast<double>(decisions.size());
}
BENCHMARK(cardDecision)->Name("CardDecision");

// The same decisions with their reasons asked for, beside CardDecision to show what a reason costs.
void cardDecisionWithReason(benchmark::State& state) {
  std::vector<DecisionState> decisions = captureDecisions(1, 20);
  size_t i = 0;
  long long sink = 0;
  for (auto _ : state) {
    DecisionState& d = decisions[i];
    std::swap(R::gstate, d.state);
    DecisionReason why{};
    sink += R::thinkPlayerCardInner(d.seat, d.legal, &why);
    sink += static_cast<long long>(why);
    std::swap(R::gstate, d.state);
    if (++i == decisions.size()) i = 0;
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(cardDecisionWithReason)->Name("CardDecisionWithReason");

void computerBid(benchmark::State& state) {
  // Twenty deals; each iteration bids one seat of one deal, all seats and deals in turn.
  std::vector<GameState> deals;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    Mt19937::seed(seed);
    R::gstate = GameState{};
    R::initPlayers();
    deals.push_back(R::gstate);
  }
  size_t i = 0;
  int seat = 0;
  long long sink = 0;
  const long long before = allocations.load();
  for (auto _ : state) {
    std::swap(R::gstate, deals[i]);
    sink += R::thinkPlayerBid(PlayerType(seat));
    std::swap(R::gstate, deals[i]);
    if (++seat == 4) {
      seat = 0;
      if (++i == deals.size()) i = 0;
    }
  }
  benchmark::DoNotOptimize(sink);
  state.counters["allocs_per_bid"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(computerBid)->Name("ComputerBid");

void wholeGame(benchmark::State& state) {
  unsigned seed = 1;
  long long decisions = 0;
  for (auto _ : state) {
    const SelfPlaySummary s = SelfPlay::playGame(seed, 2, nullptr);
    decisions += s.decisions;
    if (++seed > 1000) seed = 1;
  }
  state.counters["games_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["decisions_per_game"] = static_cast<double>(decisions) / static_cast<double>(state.iterations());
}
BENCHMARK(wholeGame)->Name("WholeGame");

}  // namespace
