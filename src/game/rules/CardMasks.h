#pragma once
// Sets of cards as the bits of a 64-bit word, bit i for order id i, so that the card choice's questions
// ("which of the suit's cards are still out", "how many above this one") are a few mask operations
// instead of walks over the hands and the played flags.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/rules/Cards.h"
#include "game/rules/GameState.h"

namespace cardmask {

// The cards of the suit; empty for a value that is not a suit.
constexpr uint64_t suitMask(int suit) {
  return isSuit(suit) ? ((uint64_t{1} << kSuitSize) - 1) << ((suit - SUIT_SPADES) * kSuitSize) : 0;
}
constexpr uint64_t kSpadeMask = suitMask(SUIT_SPADES);

// Order ids below, and above, the given one (0..kDeckSize - 1).
constexpr uint64_t belowMask(int orderId) { return (uint64_t{1} << orderId) - 1; }
constexpr uint64_t aboveMask(int orderId) { return ~((uint64_t{2} << orderId) - 1); }

// Whether the set holds the card, as 0 or 1 for counting without a branch.
constexpr int contains(uint64_t cards, int orderId) { return static_cast<int>((cards >> orderId) & 1u); }

// kCardBit[id]: the bit of order id id; entry kDeckSize stands for "not a card" and is empty, so a
// damaged record can be indexed there instead of branching on it.
constexpr std::array<uint64_t, kDeckSize + 1> kCardBit = [] {
  std::array<uint64_t, kDeckSize + 1> m{};
  for (int id = 0; id < kDeckSize; ++id) m[id] = uint64_t{1} << id;
  return m;
}();

// The suit's field of the set as 13 low bits, bit v - 2 for value v.
constexpr unsigned suitBits(uint64_t cards, int suit) {
  return static_cast<unsigned>(cards >> ((suit - SUIT_SPADES) * kSuitSize)) & ((1u << kSuitSize) - 1);
}

// Bits set in a 13-bit suit field, by table: std::popcount is a library call without a target flag,
// and every count the card choice makes lies within one suit.
constexpr std::array<uint8_t, 1u << kSuitSize> kBitsIn13 = [] {
  std::array<uint8_t, 1u << kSuitSize> t{};
  for (unsigned i = 1; i < t.size(); ++i) t[i] = static_cast<uint8_t>(t[i >> 1] + (i & 1));
  return t;
}();

// Cards of the (real) suit in the set.
constexpr int countIn(uint64_t cards, int suit) { return kBitsIn13[suitBits(cards, suit)]; }

// kWithScore[s]: the order ids whose card score is s (0..kMaxCardScore).
constexpr std::array<uint64_t, kMaxCardScore + 1> kWithScore = [] {
  std::array<uint64_t, kMaxCardScore + 1> m{};
  for (int id = 0; id < kDeckSize; ++id) m[cardScore(suitOfOrderId(id), valueOfOrderId(id))] |= kCardBit[id];
  return m;
}();

// kScoreAbove[s + 1]: the order ids whose card score is above s (s = -1..kMaxCardScore), so the score -1 of
// "no card yet" has every card above it.
constexpr std::array<uint64_t, kMaxCardScore + 2> kScoreAbove = [] {
  std::array<uint64_t, kMaxCardScore + 2> m{};
  for (int s = -1; s <= kMaxCardScore; ++s)
    for (int x = s + 1; x <= kMaxCardScore; ++x) m[s + 1] |= kWithScore[x];
  return m;
}();

// The cards whose played flag is 0 (the flags as GameState::out holds them; a missing flag is played).
inline uint64_t unplayedCards(const std::vector<int32_t>& out) {
  // Branch-free, in four independent chains: this loop is the longest path of a card decision, and
  // which flags are set is as unpredictable as the deal.
  uint64_t unplayed = 0;
#if defined(__SSE2__)
  // Four flags per compare, their zero tests gathered by one mask move: a quarter of the scalar steps.
  if (out.size() >= kDeckSize) {
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < kDeckSize; i += 4) {
      const __m128i flags = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out.data() + i));
      const int bits = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(flags, zero)));
      unplayed |= static_cast<uint64_t>(bits) << i;
    }
    return unplayed;
  }
#endif
  if (out.size() >= kDeckSize) {
    uint64_t part[4] = {0, 0, 0, 0};
    for (int i = 0; i < kDeckSize; i += 4)
      for (int j = 0; j < 4; ++j) part[j] |= uint64_t{out[i + j] == 0} << (i + j);
    unplayed = part[0] | part[1] | part[2] | part[3];
  } else {
    for (int i = 0; i < static_cast<int>(out.size()); ++i) unplayed |= uint64_t{out[i] == 0} << i;
  }
  return unplayed;
}

// The real cards of a hand; emptied or damaged records add nothing. The range checks of isCard are done
// on unsigned offsets, one comparison each, and a record that is no card reads the empty slot: this runs
// over the deciding hand once per decision.
inline uint64_t cardsOf(const std::vector<CardState>& hand) {
  uint64_t cards = 0;
  for (const CardState& c : hand) {
    const unsigned suit = static_cast<unsigned>(c.suit) - SUIT_SPADES;
    const unsigned rank = static_cast<unsigned>(c.value) - kLowestValue;
    cards |= kCardBit[suit < unsigned{kSuits} && rank < unsigned{kSuitSize} ? suit * kSuitSize + rank : kDeckSize];
  }
  return cards;
}

// The suits a hand holds, bit s for suit s (1..4); records without a real suit add nothing. Every value that
// is no suit is folded onto bit 0 or 5 and masked off: this runs over all four hands per decision, and a
// lookup table here was rebuilt on the stack each time, its loads waiting on the stores that built it.
inline unsigned suitsOf(const std::vector<CardState>& hand) {
  constexpr unsigned kRealSuits = ((1u << (SUIT_HEARTS + 1)) - 1) & ~1u;
  unsigned held = 0;
  for (const CardState& c : hand) held |= 1u << std::min(static_cast<unsigned>(c.suit), SUIT_HEARTS + 1u);
  return held & kRealSuits;
}

// The suits of a set of cards, bit s for suit s (1..4), as suitsOf gives them for a hand of real cards.
constexpr unsigned suitsOfCards(uint64_t cards) {
  unsigned held = 0;
  for (int suit = SUIT_SPADES; suit <= SUIT_HEARTS; ++suit) held |= unsigned{suitBits(cards, suit) != 0} << suit;
  return held;
}

}  // namespace cardmask
