// Uniform sampling of the unseen cards: the number of ways to finish the deal is counted suit by suit for
// every split of what the other seats still take, so that each suit's split is drawn with the weight of all
// the deals behind it, and the suit's cards are then shuffled into that split.
#include "game/rules/DealSampler.h"

#include <algorithm>
#include <bit>

#include "game/rules/CardMasks.h"
#include "game/rules/GameRules.h"

namespace dealsampling {

namespace {

using cardmask::cardsOf;
using cardmask::kCardBit;
using cardmask::suitMask;

constexpr std::array<double, kHandSize + 1> kFactorial = [] {
  std::array<double, kHandSize + 1> f{};
  f[0] = 1;
  for (int i = 1; i <= kHandSize; ++i) f[i] = f[i - 1] * i;
  return f;
}();

double multinomial(int a, int b, int c) {
  return kFactorial[a + b + c] / (kFactorial[a] * kFactorial[b] * kFactorial[c]);
}

// A draw in [0, 1) with 53 random bits: the standard distributions' results differ between libraries.
double unitDraw(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }

int cardId(const CardState& c) { return isCard(c.suit, c.value) ? cardOrderId(c.suit, c.value) : -1; }

}  // namespace

SeatView seatViewFromGame(int seat) {
  const GameState& g = GameRules::gstate;
  SeatView view;
  view.seat = seat;
  view.played = ~cardmask::unplayedCards(g.out) & (kCardBit[kDeckSize - 1] * 2 - 1);

  // A seat that did not follow the led suit has none of it left.
  const auto noteTrick = [&view](int leader, const std::array<int, kSeats>& cards) {
    if (!isSeat(leader) || cards[leader] < 0) return;
    const int led = suitOfOrderId(cards[leader]);
    for (int s = 0; s < kSeats; ++s)
      if (cards[s] >= 0 && suitOfOrderId(cards[s]) != led) view.voids[s] |= voidBit(led);
  };
  int leader = GameRules::getTurnFromRound(0);
  for (const HistoryState& trick : g.history) {
    std::array<int, kSeats> cards{};
    for (int s = 0; s < kSeats; ++s) cards[s] = cardId(trick.cards[s]);
    noteTrick(leader, cards);
    leader = trick.trick_player;
  }
  std::array<int, kSeats> table{-1, -1, -1, -1};
  for (int s = 0; s < kSeats; ++s) {
    const CardState* c = GameRules::getTableCard(s);
    if (c != nullptr) table[s] = cardId(*c);
  }
  if (g.turn_counter > 0) noteTrick(GameRules::getFirstPlayer(), table);

  for (int s = 0; s < kSeats; ++s) {
    uint64_t hand = cardsOf(g.players[s].hand);
    if (table[s] >= 0) hand &= ~kCardBit[table[s]];
    view.held[s] = std::popcount(hand);
    if (s == seat) view.ownHand = hand;
  }
  return view;
}

DealSampler::DealSampler(const SeatView& view) : view_(view) {
  if (!isSeat(view.seat)) return;
  int k = 0;
  for (int s = 0; s < kSeats; ++s)
    if (s != view.seat) others_[k++] = s;

  const uint64_t deck = kCardBit[kDeckSize - 1] * 2 - 1;
  const uint64_t unknown = deck & ~view.ownHand & ~view.played;
  if ((view.ownHand & view.played) != 0 || std::popcount(view.ownHand) != view.held[view.seat]) return;
  for (int suit = 0; suit < kSuits; ++suit) unknown_[suit] = unknown & suitMask(suit + SUIT_SPADES);
  for (int suit = kSuits - 1; suit >= 0; --suit) left_[suit] = left_[suit + 1] + std::popcount(unknown_[suit]);
  const std::array<int, 3> held{view.held[others_[0]], view.held[others_[1]], view.held[others_[2]]};
  for (int h : held)
    if (h < 0 || h > kHandSize) return;
  if (held[0] + held[1] + held[2] != left_[0]) return;

  // Backwards over the suits: ways_[s][a][b] from ways_[s + 1].
  ways_[kSuits][0][0] = 1;
  for (int suit = kSuits - 1; suit >= 0; --suit) {
    const int cards = std::popcount(unknown_[suit]);
    std::array<bool, 3> may{};
    for (int i = 0; i < 3; ++i) may[i] = (view.voids[others_[i]] & (1u << suit)) == 0;
    for (int a = 0; a <= held[0]; ++a)
      for (int b = 0; b <= held[1]; ++b) {
        const int c = left_[suit] - a - b;
        if (c < 0 || c > held[2]) continue;
        double sum = 0;
        for (int x = 0; x <= std::min(a, cards); ++x)
          for (int y = 0; x + y <= cards && y <= b; ++y) {
            const int z = cards - x - y;
            if (z > c || (x > 0 && !may[0]) || (y > 0 && !may[1]) || (z > 0 && !may[2])) continue;
            sum += multinomial(x, y, z) * ways_[suit + 1][a - x][b - y];
          }
        ways_[suit][a][b] = sum;
      }
  }
  total_ = ways_[0][held[0]][held[1]];
}

double DealSampler::ways(int suit, int a, int b) const {
  if (a < 0 || b < 0 || a > kHandSize || b > kHandSize) return 0;
  return ways_[suit][a][b];
}

std::array<uint64_t, kSeats> DealSampler::sample(std::mt19937_64& rng) const {
  std::array<uint64_t, kSeats> hands{};
  if (!possible()) return hands;
  hands[view_.seat] = view_.ownHand;
  int a = view_.held[others_[0]];
  int b = view_.held[others_[1]];
  for (int suit = 0; suit < kSuits; ++suit) {
    const int cards = std::popcount(unknown_[suit]);
    const int c = left_[suit] - a - b;
    // The split of this suit, weighted by the deals that finish it.
    double pick = unitDraw(rng) * ways(suit, a, b);
    const bool may0 = (view_.voids[others_[0]] & (1u << suit)) == 0;
    const bool may1 = (view_.voids[others_[1]] & (1u << suit)) == 0;
    const bool may2 = (view_.voids[others_[2]] & (1u << suit)) == 0;
    int sx = -1, sy = -1;
    bool chosen = false;
    for (int x = 0; x <= std::min(a, cards) && !chosen; ++x)
      for (int y = 0; x + y <= cards && y <= b && !chosen; ++y) {
        const int z = cards - x - y;
        if (z > c || (x > 0 && !may0) || (y > 0 && !may1) || (z > 0 && !may2)) continue;
        const double w = multinomial(x, y, z) * ways(suit + 1, a - x, b - y);
        if (w <= 0) continue;
        sx = x;
        sy = y;
        chosen = pick < w;
        pick -= w;
      }
    // Rounding can leave pick past the last split: the last one that carries weight stands.
    std::array<int, kSuitSize> ids{};
    int n = 0;
    for (uint64_t m = unknown_[suit]; m != 0; m &= m - 1) ids[n++] = std::countr_zero(m);
    for (int i = n - 1; i > 0; --i) std::swap(ids[i], ids[static_cast<int>(rng() % static_cast<uint64_t>(i + 1))]);
    for (int i = 0; i < n; ++i) {
      const int to = i < sx ? others_[0] : i < sx + sy ? others_[1] : others_[2];
      hands[to] |= kCardBit[ids[i]];
    }
    a -= sx;
    b -= sy;
  }
  return hands;
}

}  // namespace dealsampling
