// The duplicate match: seats by level per game, results gathered per game and summed in game order.
#include "Match.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include "OnThreads.h"
#include "game/rules/GameRules.h"
#include "game/rules/SelfPlay.h"

namespace {

// One game's counts by player level A and B, not by side of the table, since A changes sides
// between the two games of a deal. Each game fills its own, and playMatch adds them up.
struct GameFigures {
  bool winA = false;
  bool finished = false;
  int rounds = 0;
  int pointsA = 0, pointsB = 0;
  int contractsA = 0, contractsMadeA = 0, contractsB = 0, contractsMadeB = 0;
  int nilsA = 0, nilsMadeA = 0, nilsB = 0, nilsMadeB = 0;
};

// Game 2k plays deal k with A as top and bottom, game 2k + 1 the same deal with A as left and right.
GameFigures playOne(int a, int b, unsigned seed, bool aIsWe) {
  // Seats 1 and 3 get A's level when A is "we", otherwise seats 0 and 2. The levels belong to
  // GameRules and not to the game, so they are set before play and cleared to -1 after it.
  GameRules::seatLevels = aIsWe ? std::array<int8_t, kSeats>{static_cast<int8_t>(b), static_cast<int8_t>(a),
                                                             static_cast<int8_t>(b), static_cast<int8_t>(a)}
                                : std::array<int8_t, kSeats>{static_cast<int8_t>(a), static_cast<int8_t>(b),
                                                             static_cast<int8_t>(a), static_cast<int8_t>(b)};
  GameFigures g;
  // Each round's results, as the table shows them before the totals move on.
  const auto atSave = [&] {
    // The hook can be called at other steps too; only step 5 has a round's results to count.
    if (GameRules::gstate.step != 5) return;
    GameResult we, them;
    GameRules::thinkGameResults(we, them);
    // From here on the figures go by A and B, whichever side A sits on.
    const GameResult& ra = aIsWe ? we : them;
    const GameResult& rb = aIsWe ? them : we;
    // A side whose bid is 0 has no contract to make and is not counted. With a bid of 7, eight
    // tricks count as made and six do not.
    if (ra.bid > 0) {
      ++g.contractsA;
      g.contractsMadeA += ra.tricks >= ra.bid;
    }
    if (rb.bid > 0) {
      ++g.contractsB;
      g.contractsMadeB += rb.tricks >= rb.bid;
    }
    for (int s = 0; s < kSeats; ++s) {
      const PlayerState& p = GameRules::gstate.players[s];
      if (p.bid != 0) continue;
      // True when seat and side agree: the top seat is A's if A is "we", and B's if not.
      const bool ofA = (s == PLAYER_TOP || s == PLAYER_BOTTOM) == aIsWe;
      ++(ofA ? g.nilsA : g.nilsB);
      (ofA ? g.nilsMadeA : g.nilsMadeB) += p.tricks == 0;
    }
  };
  const SelfPlaySummary s = SelfPlay::playGame(seed, 0, nullptr, atSave);
  GameRules::seatLevels = {-1, -1, -1, -1};
  g.finished = s.finished;
  g.rounds = s.rounds;
  g.pointsA = aIsWe ? s.scoreWe : s.scoreThem;
  g.pointsB = aIsWe ? s.scoreThem : s.scoreWe;
  // With A on the other side, a win of "we" gives true == false, so it does not count for A.
  g.winA = (s.winner == GameSide::We) == aIsWe;
  return g;
}

}  // namespace

// Rounds up to whole deals, so that both levels play the same cards from both sides: 101 games
// become 51 deals and 102 games.
MatchFigures playMatch(int a, int b, int games, unsigned seedStart, int jobs, bool progress) {
  const int deals = (games + 1) / 2;
  std::vector<GameFigures> results(static_cast<size_t>(deals) * 2);
  std::mutex progressLock;
  int done = 0;
  onThreads(deals * 2, jobs, [&](int i) {
    // Games 6 and 7 both get seedStart + 3 and differ only in A's side. Each call writes only its
    // own slot, so the results need no lock; the mutex guards just the progress counter.
    results[static_cast<size_t>(i)] = playOne(a, b, seedStart + static_cast<unsigned>(i / 2), i % 2 == 0);
    if (!progress) return;
    const std::lock_guard<std::mutex> lock(progressLock);
    ++done;
    if (done % 100 == 0) std::fprintf(stderr, "match progress %d/%d games\n", done, deals * 2);
  });

  MatchFigures f;
  // Summed after all games are done and in index order, so the totals do not depend on which
  // thread finished first.
  for (const GameFigures& g : results) {
    ++f.games;
    f.winsA += g.winA;
    f.unfinished += !g.finished;
    f.roundsPlayed += g.rounds;
    f.pointsA += g.pointsA;
    f.pointsB += g.pointsB;
    f.contractsA += g.contractsA;
    f.contractsMadeA += g.contractsMadeA;
    f.contractsB += g.contractsB;
    f.contractsMadeB += g.contractsMadeB;
    f.nilsA += g.nilsA;
    f.nilsMadeA += g.nilsMadeA;
    f.nilsB += g.nilsB;
    f.nilsMadeB += g.nilsMadeB;
  }
  // Wilson's interval: sound near 0 and 1 too, where the normal one leaves [0, 1].
  const double n = f.games;
  const double p = n > 0 ? f.winsA / n : 0;
  const double z = 1.959964;
  // For 50 wins in 100 games the centre is 0.5 and the half width about 0.096, giving roughly
  // 0.404 to 0.596. With no games these divisions yield no usable number, so the bounds below fall
  // back to 0 and 1.
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
  f.share = p;
  f.low = n > 0 ? centre - half : 0;
  f.high = n > 0 ? centre + half : 1;
  return f;
}

// Builds five lines of key=value text, reusing one buffer and appending each line before the next
// overwrites it.
std::string matchReport(int a, int b, const MatchFigures& f) {
  char buf[512];
  std::string out;
  const auto perRound = [&](long long points) { return f.roundsPlayed > 0 ? double(points) / f.roundsPlayed : 0.0; };
  // Nothing attempted gives a rate of 0; the counts printed beside it tell this apart from
  // attempts that all failed.
  const auto rate = [](int made, int all) { return all > 0 ? double(made) / all : 0.0; };
  // Halving gives the exact number of deals, as playMatch plays two games for each.
  std::snprintf(buf, sizeof buf, "players a=%d b=%d deals=%d games=%d unfinished=%d\n", a, b, f.games / 2, f.games,
                f.unfinished);
  out += buf;
  std::snprintf(buf, sizeof buf, "points_per_round a=%.2f b=%.2f\n", perRound(f.pointsA), perRound(f.pointsB));
  out += buf;
  std::snprintf(buf, sizeof buf, "nils_made a=%.4f (%d/%d) b=%.4f (%d/%d)\n", rate(f.nilsMadeA, f.nilsA), f.nilsMadeA,
                f.nilsA, rate(f.nilsMadeB, f.nilsB), f.nilsMadeB, f.nilsB);
  out += buf;
  std::snprintf(buf, sizeof buf, "contracts_made a=%.4f (%d/%d) b=%.4f (%d/%d)\n", rate(f.contractsMadeA, f.contractsA),
                f.contractsMadeA, f.contractsA, rate(f.contractsMadeB, f.contractsB), f.contractsMadeB, f.contractsB);
  out += buf;
  std::snprintf(buf, sizeof buf, "match games=%d wins_a=%d share_a=%.4f low=%.4f high=%.4f\n", f.games, f.winsA,
                f.share, f.low, f.high);
  out += buf;
  return out;
}
