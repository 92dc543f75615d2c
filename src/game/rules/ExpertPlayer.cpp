// The expert player's search: sampled deals, every candidate played out on the same deals, the score of the
// round for the seat's side less the other side's. The game in progress is copied before and put back
// after, and the table hears nothing of the rounds played out.
//
// The approach, from duplicate matches against the fixed rules at difficulty 2. Taking the best mean of 24
// deals played weaker cards than the fixed rules: with the fixed rules' bids it won 46 % of the games and
// made 83 % of its contracts to their 92 %. The fixed rules see which suits the other seats still hold,
// the sampled deals cannot, and the best of a dozen means of 24 deals is often just the luckiest. So the
// fixed rules' card stays unless another is clearly better deal by deal (PairedGain); that alone gave 71 %
// of the games. The bids: the rollouts count the tricks of the fixed rules' play, and with bids above the
// fixed rules' own the side made only 78 to 82 % of its contracts. So the search weighs only the fixed
// bid, one less, and Nil, where most of its gain lies. A set contract costs kSetCost beyond its points, in
// the cards and in the bid, which made up the last few points of the make rate.
#include "game/rules/ExpertPlayer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <random>

#include "game/rules/CardMasks.h"
#include "game/rules/DealSampler.h"
#include "game/rules/DoubleDummy.h"
#include "game/rules/GameRules.h"

namespace expert {

namespace {

using R = GameRules;

thread_local uint64_t gameSeed = 0;
thread_local Budget currentBudget;

constexpr int kFixedSmart = 2;
// A bid must beat the fixed rules' own by more than rounding before the expert departs from it.
constexpr double kTieMargin = 1e-9;

uint64_t splitMix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The decision's generator seed: the game's seed and what the seat knows, never the other seats' hands, so
// that the same knowledge draws the same deals however the unseen cards lie. Whose turn it is follows from
// the seat and the cards on the table.
uint64_t positionSeed(PlayerType seat) {
  GameState& g = R::gstate;
  uint64_t h = splitMix(gameSeed);
  const auto add = [&h](uint64_t v) { h = splitMix(h ^ v); };
  // Six bits a card, one more than an order id so that no card (0) differs from the first one.
  const auto code = [](const CardState* c) -> uint64_t {
    return c != nullptr && isCard(c->suit, c->value) ? cardOrderId(c->suit, c->value) + 1 : 0;
  };
  add(static_cast<uint64_t>(seat));
  add(static_cast<uint64_t>(static_cast<uint32_t>(g.round)));
  add(static_cast<uint64_t>(static_cast<uint32_t>(g.score_we)) << 32 | static_cast<uint32_t>(g.score_them));
  add(cardmask::cardsOf(g.players[seat].hand));
  for (const HistoryState& trick : g.history) {
    uint64_t bySeat = 0;
    for (const CardState& c : trick.cards) bySeat = bySeat << 6 | code(&c);
    add(bySeat);
  }
  uint64_t table = 0;
  for (int s = 0; s < kSeats; ++s) table = table << 6 | code(R::getTableCard(g, s));
  add(table);
  for (const PlayerState& p : g.players)
    add(static_cast<uint64_t>(static_cast<uint32_t>(p.bid)) << 32 | static_cast<uint32_t>(p.tricks));
  return h;
}

// While the expert searches: every seat plays by the fixed rules (an expert seat as the smart level), the
// table's hooks are off, and the game is restored afterwards.
class SearchScope {
 public:
  SearchScope() : saved_(R::gstate), levels_(R::seatLevels), events_(R::tableEvents) {
    R::tableEvents = nullptr;
    for (int s = 0; s < kSeats; ++s)
      if (R::playsExpert(s)) R::seatLevels[s] = kFixedSmart;
  }
  ~SearchScope() {
    R::gstate = saved_;
    R::seatLevels = levels_;
    R::tableEvents = events_;
  }
  SearchScope(const SearchScope&) = delete;
  SearchScope& operator=(const SearchScope&) = delete;

  const GameState& saved() const { return saved_; }

 private:
  GameState saved_;
  std::array<int8_t, kSeats> levels_;
  TableEvents* events_;
};

// The game as it stands with the other seats' hands replaced by a sampled deal; a card already on the
// table stays in its holder's hand at its new place.
void dealSample(const GameState& base, const std::array<uint64_t, kSeats>& hands, int viewer) {
  R::gstate = base;
  for (int s = 0; s < kSeats; ++s) {
    if (s == viewer) continue;
    PlayerState& p = R::gstate.players[s];
    const CardState* down = R::getTableCard(s);
    const CardState table = down != nullptr ? *down : CardState{};
    p.hand.clear();
    for (uint64_t m = hands[s]; m != 0; m &= m - 1) {
      const int id = std::countr_zero(m);
      p.hand.push_back(CardState{nullptr, CardSuits(suitOfOrderId(id)), CardValues(valueOfOrderId(id)), CARD_POS_HAND});
    }
    if (down != nullptr) p.hand.push_back(table);
    R::sortHand(PlayerType(s));
    p.card_id = -1;
    if (down != nullptr)
      for (int i = 0; i < static_cast<int>(p.hand.size()); ++i)
        if (p.hand[i].suit == table.suit && p.hand[i].value == table.value) p.card_id = i;
  }
}

// The seat puts down its hand card idx, as the table does for a chosen card.
void putDown(PlayerType seat, int idx) {
  PlayerState& p = R::gstate.players[seat];
  p.card_id = idx;
  const CardState& c = p.hand[idx];
  if (isCard(c.suit, c.value)) R::gstate.out[cardOrderId(c.suit, c.value)] = 1;
  if (c.suit == SUIT_SPADES) R::gstate.can_spades = 1;
}

// The rest of the round by the fixed rules, in the table's order of calls; false when the flow stalls.
bool playOutRound() {
  GameState& g = R::gstate;
  for (int guard = 0; g.step == 4; ++guard) {
    if (guard > kHandSize * 9 + 4) return false;
    if (g.turn_counter >= kSeats) {
      const PlayerType w = R::thinkTrickPlayer();
      for (int seat = 0; seat < kSeats; ++seat)
        if (CardState* c = R::getTableCard(seat)) c->position = R::getAwayPosition(w);
      R::memoryHistory(w);
      R::increasePlayerTricks(w);
      R::removeSweptCards();
      R::thinkPlayerTurnReload(w);
      continue;
    }
    const PlayerType s = g.turn;
    CardState* down = R::getTableCard(s);
    if (down == nullptr) {
      R::thinkPlayerCard(s);
      continue;
    }
    down->position = R::getPositionCard(s);
    R::thinkPlayerTurnNext();
  }
  return g.step == 5;
}

// The round's points of the seat's side less the other side's, as the game stands, and its value to the
// search.
struct Margin {
  double points = 0;
  double value = 0;
};

Margin sideMargin(PlayerType seat) {
  GameResult we, them;
  R::thinkGameResults(we, them);
  if (doubledummy::sideOf(seat) != 1) std::swap(we, them);
  return {static_cast<double>(we.roundPoints - them.roundPoints), roundValue(we, them)};
}

// Every seat holds at most n cards besides its card on the table, and no Nil is still to be kept, so that
// the sides' trick counts decide the round.
bool exactEnding(int n) {
  const GameState& g = R::gstate;
  for (int s = 0; s < kSeats; ++s) {
    const PlayerState& p = g.players[s];
    const int held = static_cast<int>(p.hand.size()) - (R::getTableCard(s) != nullptr ? 1 : 0);
    if (held > n) return false;
    if (p.bid == 0 && p.tricks == 0) return false;
  }
  return true;
}

doubledummy::Position solverPosition() {
  const GameState& g = R::gstate;
  doubledummy::Position p;
  for (int s = 0; s < kSeats; ++s) {
    p.hands[s] = cardmask::cardsOf(g.players[s].hand);
    if (const CardState* c = R::getTableCard(s)) {
      p.table[s] = cardOrderId(c->suit, c->value);
      p.hands[s] &= ~cardmask::kCardBit[p.table[s]];
    }
  }
  p.leader = g.turn_counter > 0 ? R::getFirstPlayer() : g.turn;
  p.spadesBroken = g.can_spades == 1;
  return p;
}

// The margin of the round once the mover's side takes `tricks` more of the tricks left and the others the
// rest; only valid without a Nil to keep, where the sides' totals decide.
Margin marginAfterTricks(PlayerType mover, int tricks, int left) {
  GameState& g = R::gstate;
  const PlayerType opponent = R::getNextPlayer(mover);
  const int savedMover = g.players[mover].tricks;
  const int savedOpponent = g.players[opponent].tricks;
  g.players[mover].tricks += tricks;
  g.players[opponent].tricks += left - tricks;
  const Margin margin = sideMargin(mover);
  g.players[mover].tricks = savedMover;
  g.players[opponent].tricks = savedOpponent;
  return margin;
}

}  // namespace

double roundValue(const GameResult& ours, const GameResult& theirs) {
  const double margin = ours.roundPoints - theirs.roundPoints;
  return ours.bid > 0 && ours.tricks < ours.bid ? margin - kSetCost : margin;
}

bool PairedGain::clear() const {
  if (n_ < 2) return false;
  const double m = mean();
  if (m <= kClearGain) return false;
  const double variance = std::max(0.0, (squares_ - n_ * m * m) / (n_ - 1));
  return m > kClearErrors * std::sqrt(variance / n_);
}

bool bidInReach(int bid, int fixedBid) { return bid == 0 || bid == fixedBid || (bid >= 1 && bid == fixedBid - 1); }

void setGameSeed(uint64_t seed) { gameSeed = seed; }
void setBudget(const Budget& b) { currentBudget = b; }
Budget budget() { return currentBudget; }

int chooseCard(PlayerType seat, DecisionReason* why, Outcome* outcome) {
  if (!isSeat(seat) || R::gstate.players[seat].hand.empty()) return -1;
  SearchScope scope;
  DecisionReason fixedWhy{};
  const int fixed = R::chooseCard(seat, &fixedWhy);
  R::CardIndexList legal;
  R::thinkPlayableCards(legal, seat);
  if (legal.size() < 2) {
    if (why != nullptr) *why = fixedWhy;
    return fixed;
  }

  const dealsampling::DealSampler sampler(dealsampling::seatViewFromGame(seat));
  if (!sampler.possible()) {
    // What the seat saw cannot come from a whole deck (a damaged game): the fixed rules decide.
    if (why != nullptr) *why = fixedWhy;
    return fixed;
  }
  std::mt19937_64 rng(positionSeed(seat));
  const GameState& base = scope.saved();
  size_t fixedK = 0;
  for (size_t k = 0; k < legal.size(); ++k)
    if (legal[k] == fixed) fixedK = k;
  std::array<double, kHandSize> points{};
  std::array<PairedGain, kHandSize> gain{};
  std::array<Margin, kHandSize> deal{};
  // One solver a thread: its table of positions outlives the decision.
  thread_local doubledummy::Solver solver;
  const int samples = std::max(currentBudget.cardSamples, 1);
  for (int i = 0; i < samples; ++i) {
    const auto hands = sampler.sample(rng);
    dealSample(base, hands, seat);
    deal.fill(Margin{});
    if (exactEnding(currentBudget.exactCards)) {
      const auto position = solverPosition();
      const int left = static_cast<int>(std::popcount(position.hands[seat]));
      const auto values = solver.solveEachCard(position);
      for (size_t k = 0; k < legal.size(); ++k) {
        const CardState& c = R::gstate.players[seat].hand[legal[k]];
        const int id = cardOrderId(c.suit, c.value);
        for (const auto& v : values)
          if (v.card == id) deal[k] = marginAfterTricks(seat, v.tricks, left);
      }
    } else {
      const GameState dealt = R::gstate;
      for (size_t k = 0; k < legal.size(); ++k) {
        if (k > 0) R::gstate = dealt;
        putDown(seat, legal[k]);
        playOutRound();
        deal[k] = sideMargin(seat);
      }
    }
    for (size_t k = 0; k < legal.size(); ++k) {
      points[k] += deal[k].points;
      gain[k].add(deal[k].value - deal[fixedK].value);
    }
  }

  size_t best = fixedK;
  for (size_t k = 0; k < legal.size(); ++k)
    if (gain[k].clear() && gain[k].mean() > gain[best].mean()) best = k;
  if (why != nullptr) *why = DecisionReason::ExpertCard;
  if (outcome != nullptr) outcome->expectedScore = points[best] / samples;
  return legal[best];
}

namespace {

// Whether the seat bids before the bottom seat this round: the bidding goes from the opener up to the bottom
// seat, then to the seats after it.
bool bidsBeforeBottom(PlayerType seat) {
  for (PlayerType p = R::getTurnFromRound(0); p != PLAYER_BOTTOM; p = R::getNextPlayer(p))
    if (p == seat) return true;
  return false;
}

}  // namespace

int chooseBid(PlayerType seat, DecisionReason* why, Outcome* outcome) {
  if (!isSeat(seat)) return -1;
  SearchScope scope;
  GameState base = scope.saved();
  // The seat's own bid is what is being chosen (the table may hold a placeholder there).
  base.players[seat].bid = -1;
  R::gstate = base;
  DecisionReason fixedWhy{};
  const int fixed = R::computeBid(seat, &fixedWhy);
  // The table shows the bottom seat's bid as 0 from the deal on; for a seat bidding before it that is no
  // Nil yet, and the play-outs must bid it like any seat still to bid.
  if (bidsBeforeBottom(seat)) {
    base.players[PLAYER_BOTTOM].bid = -1;
    R::gstate = base;
  }

  dealsampling::SeatView view;
  view.seat = seat;
  view.ownHand = cardmask::cardsOf(base.players[seat].hand);
  view.played = ~cardmask::unplayedCards(base.out) & ((uint64_t{1} << kDeckSize) - 1);
  for (int s = 0; s < kSeats; ++s) view.held[s] = static_cast<int>(base.players[s].hand.size());
  const dealsampling::DealSampler sampler(view);
  if (!sampler.possible() || currentBudget.bidSamples <= 0) {
    if (why != nullptr) *why = fixedWhy;
    return fixed;
  }
  std::mt19937_64 rng(positionSeed(seat));

  // The seats still to bid do so by the fixed rules after the seat's bid, in the order of play.
  const auto bidAndPlay = [&](int bid) {
    R::gstate.players[seat].bid = bid;
    for (PlayerType s = R::getNextPlayer(seat); s != seat; s = R::getNextPlayer(s))
      if (R::gstate.players[s].bid < 0) R::thinkPlayerBid(s);
    R::gstate.step = 4;
    R::gstate.turn = R::getTurnFromRound(0);
    R::gstate.turn_counter = 0;
    return playOutRound();
  };

  std::array<double, kMaxBid + 1> total{};
  std::array<double, kMaxBid + 1> points{};
  for (int i = 0; i < currentBudget.bidSamples; ++i) {
    const auto hands = sampler.sample(rng);
    dealSample(base, hands, seat);
    const GameState dealt = R::gstate;
    // One play-out with a trick-taking bid gives the side's tricks for every such bid...
    bidAndPlay(fixed > 0 ? fixed : 1);
    for (int b = 1; b <= kMaxBid; ++b) {
      R::gstate.players[seat].bid = b;
      const Margin m = sideMargin(seat);
      total[b] += m.value;
      points[b] += m.points;
    }
    // ...and one with Nil, which the partner's play answers.
    R::gstate = dealt;
    bidAndPlay(0);
    const Margin m = sideMargin(seat);
    total[0] += m.value;
    points[0] += m.points;
  }

  int best = fixed;
  for (int b = 0; b <= kMaxBid; ++b)
    if (bidInReach(b, fixed) && total[b] > total[best] + kTieMargin) best = b;
  if (why != nullptr) *why = DecisionReason::ExpertBid;
  if (outcome != nullptr) outcome->expectedScore = points[best] / currentBudget.bidSamples;
  return best;
}

}  // namespace expert
