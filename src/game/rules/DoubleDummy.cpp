// The double-dummy solver: alpha-beta over the cards, with a transposition table at the start of each trick
// keyed by the relative ranks of the cards still out (so positions that differ only by which low cards were
// played meet in one entry), one card per run of touching cards, and the likely best card tried first.
#include "game/rules/DoubleDummy.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "game/rules/CardMasks.h"

namespace doubledummy {

namespace {

using cardmask::kCardBit;
using cardmask::suitMask;

constexpr int kTableBits = 18;
constexpr uint64_t kSpades = cardmask::kSpadeMask;

constexpr int nextSeat(int seat) { return (seat + 1) % kSeats; }
// The suit's mask for an order id's suit.
constexpr uint64_t suitOfCard(int id) { return suitMask(id / kSuitSize + SUIT_SPADES); }
constexpr bool isSpade(int id) { return id < kSuitSize; }

// Whether card a beats the trick's winning card w: higher in the same suit, or a spade on another suit.
// The winning card is always of the led suit or a spade, so a card of a third suit never beats it.
constexpr bool beats(int a, int w) {
  const int suitA = a / kSuitSize;
  const int suitW = w / kSuitSize;
  if (suitA == suitW) return a > w;
  return isSpade(a);
}

uint64_t legalMask(uint64_t hand, int ledCard, bool spadesBroken) {
  if (ledCard != kNoCard) {
    const uint64_t follow = hand & suitOfCard(ledCard);
    return follow != 0 ? follow : hand;
  }
  if (spadesBroken) return hand;
  const uint64_t others = hand & ~kSpades;
  return others != 0 ? others : hand;
}

struct Entry {
  uint64_t k1 = 0;
  uint64_t k2 = 0;
  int8_t lo = 0;
  int8_t hi = -1;  // hi < lo marks an empty slot
};

}  // namespace

int Position::cardsOnTable() const {
  int n = 0;
  for (int card : table) n += card != kNoCard;
  return n;
}

int Position::toMove() const {
  int seat = leader;
  for (int i = 0; i < kSeats && table[seat] != kNoCard; ++i) seat = nextSeat(seat);
  return seat;
}

bool Position::valid() const {
  if (!isSeat(leader)) return false;
  uint64_t seen = 0;
  for (int seat = 0; seat < kSeats; ++seat) {
    if ((seen & hands[seat]) != 0 || hands[seat] >> kDeckSize != 0) return false;
    seen |= hands[seat];
  }
  // The table's cards: from the leader on, without a gap, at most three, none held by a hand.
  const int down = cardsOnTable();
  if (down >= kSeats) return false;
  int seat = leader;
  for (int i = 0; i < kSeats; ++i, seat = nextSeat(seat)) {
    const int card = table[seat];
    if ((i < down) != (card != kNoCard)) return false;
    if (card == kNoCard) continue;
    if (!isOrderId(card) || (seen & kCardBit[card]) != 0) return false;
    seen |= kCardBit[card];
  }
  // The seats that have played to this trick hold one card fewer than the rest.
  const int held = std::popcount(hands[toMove()]);
  if (held == 0 && down > 0) return false;
  for (int s = 0; s < kSeats; ++s)
    if (std::popcount(hands[s]) != held - (table[s] != kNoCard ? 1 : 0)) return false;
  return true;
}

CardList legalCards(const Position& position) {
  CardList list;
  const int mover = position.toMove();
  const int led = position.cardsOnTable() > 0 ? position.table[position.leader] : kNoCard;
  for (uint64_t m = legalMask(position.hands[mover], led, position.spadesBroken); m != 0; m &= m - 1)
    list.push_back(std::countr_zero(m));
  return list;
}

int trickWinner(const Position& position) {
  int winner = -1;
  int seat = position.leader;
  for (int i = 0; i < kSeats; ++i, seat = nextSeat(seat)) {
    const int card = position.table[seat];
    if (card == kNoCard) break;
    if (winner < 0 || beats(card, position.table[winner])) winner = seat;
  }
  return winner;
}

struct Solver::Table {
  std::vector<Entry> entries = std::vector<Entry>(size_t{1} << kTableBits);
};

namespace {

// One search over a position: the state is changed in place by each card and put back after it.
class Search {
 public:
  Search(const Position& p, std::vector<Entry>& table, long long& nodes)
      : hands_(p.hands),
        table_(p.table),
        leader_(p.leader),
        toMove_(p.toMove()),
        count_(p.cardsOnTable()),
        winner_(trickWinner(p)),
        broken_(p.spadesBroken),
        entries_(table),
        nodes_(nodes) {
    for (int card : table_)
      if (card != kNoCard) tableMask_ |= kCardBit[card];
  }

  int tricksLeft() const { return std::popcount(hands_[toMove_]); }
  int mover() const { return toMove_; }

  // Tricks the top and bottom side takes from here, exactly when the result lies inside (alpha, beta),
  // otherwise a bound on the far side of the window.
  int search(int alpha, int beta) {
    ++nodes_;
    Entry* entry = nullptr;
    uint64_t k1 = 0, k2 = 0;
    int left = 0;
    if (count_ == 0) {
      left = std::popcount(hands_[leader_]);
      if (left == 0) return 0;
      key(k1, k2);
      entry = &entries_[(k1 * 0x9E3779B97F4A7C15ull ^ k2 * 0xC2B2AE3D27D4EB4Full) >> (64 - kTableBits)];
      if (entry->k1 == k1 && entry->k2 == k2 && entry->lo <= entry->hi) {
        if (entry->lo >= beta) return entry->lo;
        if (entry->hi <= alpha) return entry->hi;
        if (entry->lo == entry->hi) return entry->lo;
        alpha = std::max(alpha, static_cast<int>(entry->lo));
        beta = std::min(beta, static_cast<int>(entry->hi));
      }
    }
    const int windowAlpha = alpha;
    const int windowBeta = beta;

    std::array<int, kHandSize> moves{};
    const int n = orderedMoves(moves);
    const bool maximise = sideOf(toMove_) == 1;
    int best = maximise ? -1 : kHandSize + 1;
    for (int i = 0; i < n; ++i) {
      const int v = play(moves[i], alpha, beta);
      if (maximise) {
        best = std::max(best, v);
        alpha = std::max(alpha, v);
      } else {
        best = std::min(best, v);
        beta = std::min(beta, v);
      }
      if (alpha >= beta) break;
    }

    if (entry != nullptr) {
      if (entry->k1 != k1 || entry->k2 != k2 || entry->lo > entry->hi) {
        *entry = Entry{k1, k2, 0, static_cast<int8_t>(left)};
      }
      if (best <= windowAlpha) {
        entry->hi = static_cast<int8_t>(std::min<int>(entry->hi, best));
      } else if (best >= windowBeta) {
        entry->lo = static_cast<int8_t>(std::max<int>(entry->lo, best));
      } else {
        entry->lo = entry->hi = static_cast<int8_t>(best);
      }
    }
    return best;
  }

  // Plays the card for the seat to move, searches on, and takes it back; the top and bottom side's tricks.
  int play(int card, int alpha, int beta) {
    const int seat = toMove_;
    const int oldWinner = winner_;
    const bool oldBroken = broken_;
    hands_[seat] &= ~kCardBit[card];
    table_[seat] = card;
    tableMask_ |= kCardBit[card];
    ++count_;
    if (winner_ < 0 || beats(card, table_[winner_])) winner_ = seat;
    if (isSpade(card)) broken_ = true;

    int v;
    if (count_ == kSeats) {
      const std::array<int, kSeats> oldTable = table_;
      const int oldLeader = leader_;
      const uint64_t oldMask = tableMask_;
      const int won = winner_;
      const int gain = sideOf(won);
      leader_ = toMove_ = won;
      count_ = 0;
      table_ = {kNoCard, kNoCard, kNoCard, kNoCard};
      tableMask_ = 0;
      winner_ = -1;
      v = gain + search(alpha - gain, beta - gain);
      table_ = oldTable;
      leader_ = oldLeader;
      tableMask_ = oldMask;
      count_ = kSeats;
      winner_ = won;
    } else {
      toMove_ = nextSeat(seat);
      v = search(alpha, beta);
    }

    toMove_ = seat;
    --count_;
    winner_ = oldWinner;
    broken_ = oldBroken;
    tableMask_ &= ~kCardBit[card];
    table_[seat] = kNoCard;
    hands_[seat] |= kCardBit[card];
    return v;
  }

  // The legal cards that can make a difference: of touching cards in one hand (no card still in play
  // between them), only the lowest. Then ordered: at the lead the suits' top cards first; following, the
  // cheapest card that takes the trick from the other side first, otherwise the lowest.
  int orderedMoves(std::array<int, kHandSize>& moves) const {
    const uint64_t hand = hands_[toMove_];
    const int led = count_ > 0 ? table_[leader_] : kNoCard;
    const uint64_t legal = legalMask(hand, led, broken_);
    const uint64_t alive = hands_[0] | hands_[1] | hands_[2] | hands_[3] | tableMask_;
    std::array<int, kHandSize> keys{};
    int n = 0;
    const bool partnerWins = winner_ >= 0 && sideOf(winner_) == sideOf(toMove_);
    for (uint64_t m = legal; m != 0; m &= m - 1) {
      const int card = std::countr_zero(m);
      const uint64_t lower = alive & suitOfCard(card) & cardmask::belowMask(card);
      if (lower != 0 && (hand & (uint64_t{1} << (63 - std::countl_zero(lower)))) != 0) continue;
      int k;
      const int rank = card % kSuitSize;
      if (led == kNoCard) {
        const bool top = (alive & suitOfCard(card) & cardmask::aboveMask(card)) == 0;
        k = top ? rank : 100 + rank;
      } else if (!partnerWins && beats(card, table_[winner_])) {
        k = card;  // cheapest winner first; a spade ruff after the suit's own winners
      } else {
        k = 200 + (isSpade(card) ? 100 : 0) + rank;
      }
      // Insertion by key: at most 13 cards.
      int j = n++;
      for (; j > 0 && keys[j - 1] > k; --j) {
        keys[j] = keys[j - 1];
        moves[j] = moves[j - 1];
      }
      keys[j] = k;
      moves[j] = card;
    }
    return n;
  }

 private:
  // The position at a trick's start by the relative ranks of the cards still out: per suit, their count
  // and their holders from the lowest up, two bits each; with the leader and whether spades are broken.
  void key(uint64_t& k1, uint64_t& k2) const {
    std::array<uint64_t, kSuits> code{};
    const uint64_t alive = hands_[0] | hands_[1] | hands_[2] | hands_[3];
    for (int s = 0; s < kSuits; ++s) {
      uint64_t seq = 0;
      int n = 0;
      for (uint64_t m = alive & suitMask(s + SUIT_SPADES); m != 0; m &= m - 1, ++n) {
        const uint64_t bit = m & (~m + 1);
        const uint64_t holder = ((hands_[1] & bit) != 0 ? 1u : 0u) | ((hands_[2] & bit) != 0 ? 2u : 0u) |
                                ((hands_[3] & bit) != 0 ? 3u : 0u);
        seq |= holder << (2 * n);
      }
      code[s] = static_cast<uint64_t>(n) | seq << 4;
    }
    k1 = code[0] | code[1] << 30 | static_cast<uint64_t>(leader_) << 60 | static_cast<uint64_t>(broken_) << 62;
    k2 = code[2] | code[3] << 30;
  }

  std::array<uint64_t, kSeats> hands_;
  std::array<int, kSeats> table_;
  int leader_;
  int toMove_;
  int count_;
  int winner_;
  bool broken_;
  uint64_t tableMask_ = 0;
  std::vector<Entry>& entries_;
  long long& nodes_;
};

// The exact value by zero-window tests, each asking only "at least v?": narrow windows cut far more than
// one wide search, and the table keeps what each test learnt for the next. A binary search over 0..left.
template <class Probe>
int exactValue(Probe&& probe, int left) {
  int lo = 0, hi = left;
  while (lo < hi) {
    const int v = (lo + hi + 1) / 2;
    if (probe(v - 1, v) >= v) {
      lo = v;
    } else {
      hi = v - 1;
    }
  }
  return lo;
}

int exactValue(Search& search, int left) {
  return exactValue([&](int alpha, int beta) { return search.search(alpha, beta); }, left);
}

}  // namespace

Solver::Solver() : table_(std::make_unique<Table>()) {}
Solver::~Solver() = default;

void Solver::clear() { std::fill(table_->entries.begin(), table_->entries.end(), Entry{}); }

Tricks Solver::solve(const Position& position) {
  Search search(position, table_->entries, nodes_);
  const int left = search.tricksLeft();
  const int topBottom = exactValue(search, left);
  Tricks t;
  t.bySide[1] = topBottom;
  t.bySide[0] = left - topBottom;
  return t;
}

FixedList<Solver::CardValue, kHandSize> Solver::solveEachCard(const Position& position) {
  FixedList<CardValue, kHandSize> values;
  Search search(position, table_->entries, nodes_);
  const int left = search.tricksLeft();
  const int side = sideOf(search.mover());
  for (int card : legalCards(position)) {
    const int topBottom = exactValue([&](int alpha, int beta) { return search.play(card, alpha, beta); }, left);
    values.push_back({card, side == 1 ? topBottom : left - topBottom});
  }
  return values;
}

}  // namespace doubledummy
