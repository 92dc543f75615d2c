// The rules' vocabulary and the card sets of the card choice, each checked against a plain reading: the
// deck enumerated suit by suit and value by value, and sets tested card by card.
#include "game/rules/CardMasks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "support/rules/Cards.h"

namespace {

using namespace cardmask;

struct PlainCard {
  int suit, value, orderId, score;
};

// The deck in order-id order: spades, clubs, diamonds, hearts, each from the 2 to the ace; every spade
// scores above every other card.
std::vector<PlainCard> plainDeck() {
  std::vector<PlainCard> deck;
  int id = 0;
  for (int suit = 1; suit <= 4; ++suit)
    for (int value = 2; value <= 14; ++value) deck.push_back({suit, value, id++, suit == 1 ? value + 11 : value - 2});
  return deck;
}

bool plainHas(uint64_t cards, int id) { return ((cards >> id) & 1u) != 0; }

// A few dozen sets from a fixed seed, with the empty and the full deck among them.
std::vector<uint64_t> sampleSets() {
  std::vector<uint64_t> sets = {0, (uint64_t{1} << 52) - 1, kSpadeMask, ~uint64_t{0}};
  std::mt19937_64 rng(20261225);
  for (int i = 0; i < 40; ++i) sets.push_back(rng() & ((uint64_t{1} << 52) - 1));
  return sets;
}

TEST(CardVocabulary, RangesOfSeatsSuitsValuesAndOrderIds) {
  for (int x = -2; x <= 60; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(isSeat(x), x >= 0 && x <= 3);
    EXPECT_EQ(isSuit(x), x >= 1 && x <= 4);
    EXPECT_EQ(isValue(x), x >= 2 && x <= 14);
    EXPECT_EQ(isOrderId(x), x >= 0 && x <= 51);
    EXPECT_EQ(isCard(SUIT_HEARTS, x), isValue(x));
    EXPECT_EQ(isCard(x, VALUE_ACE), isSuit(x));
  }
  EXPECT_FALSE(isCard(0, 0));  // an emptied record
}

TEST(CardVocabulary, OrderIdAndScoreOfEveryCard) {
  for (const PlainCard& c : plainDeck()) {
    SCOPED_TRACE(c.orderId);
    EXPECT_EQ(cardOrderId(c.suit, c.value), c.orderId);
    EXPECT_EQ(suitOfOrderId(c.orderId), c.suit);
    EXPECT_EQ(valueOfOrderId(c.orderId), c.value);
    EXPECT_EQ(cardScore(c.suit, c.value), c.score);
  }
  EXPECT_EQ(kMaxCardScore, cardScore(SUIT_SPADES, VALUE_ACE));
}

TEST(CardVocabularyDeathTest, NumberingsOfWhatIsNoCardAssert) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are compiled out of this build; the sanitize build runs this test";
#endif
  EXPECT_DEBUG_DEATH(cardOrderId(0, 5), "cardOrderId");
  EXPECT_DEBUG_DEATH(cardScore(SUIT_CLUBS, 15), "cardScore");
  EXPECT_DEBUG_DEATH(suitOfOrderId(52), "suitOfOrderId");
  EXPECT_DEBUG_DEATH(valueOfOrderId(-1), "valueOfOrderId");
}

TEST(CardMasks, SuitMaskHoldsExactlyTheSuitsCards) {
  for (int suit = -1; suit <= 6; ++suit) {
    SCOPED_TRACE(suit);
    for (const PlainCard& c : plainDeck()) EXPECT_EQ(plainHas(suitMask(suit), c.orderId), c.suit == suit);
    EXPECT_EQ(suitMask(suit) >> 52, 0u);
  }
  EXPECT_EQ(kSpadeMask, suitMask(SUIT_SPADES));
}

TEST(CardMasks, BelowAndAboveSplitTheIdsAroundACard) {
  for (int id = 0; id < 52; ++id)
    for (int other = 0; other < 64; ++other) {
      EXPECT_EQ(plainHas(belowMask(id), other), other < id) << id << " " << other;
      EXPECT_EQ(plainHas(aboveMask(id), other), other > id) << id << " " << other;
    }
}

TEST(CardMasks, CardBitAndContainsNameOneCard) {
  for (int id = 0; id < 52; ++id) {
    EXPECT_EQ(kCardBit[id], uint64_t{1} << id);
    for (int other = 0; other < 52; ++other) EXPECT_EQ(contains(kCardBit[id], other), other == id ? 1 : 0);
  }
  EXPECT_EQ(kCardBit[52], 0u);  // the slot of "not a card"
}

TEST(CardMasks, SuitCountsMatchACountCardByCard) {
  for (unsigned field = 0; field < (1u << 13); ++field) {
    int plain = 0;
    for (int bit = 0; bit < 13; ++bit) plain += (field >> bit) & 1u;
    ASSERT_EQ(kBitsIn13[field], plain) << field;
  }
  for (uint64_t set : sampleSets())
    for (int suit = 1; suit <= 4; ++suit) {
      int plain = 0;
      unsigned field = 0;
      for (const PlainCard& c : plainDeck())
        if (c.suit == suit && plainHas(set, c.orderId)) {
          ++plain;
          field |= 1u << (c.value - 2);
        }
      EXPECT_EQ(countIn(set, suit), plain) << std::hex << set << " suit " << suit;
      EXPECT_EQ(suitBits(set, suit), field) << std::hex << set << " suit " << suit;
    }
}

TEST(CardMasks, ScoreTablesMatchTheCardScores) {
  for (int s = -1; s <= 25; ++s)
    for (const PlainCard& c : plainDeck()) {
      if (s >= 0) {
        EXPECT_EQ(plainHas(kWithScore[s], c.orderId), c.score == s) << s << " " << c.orderId;
      }
      EXPECT_EQ(plainHas(kScoreAbove[s + 1], c.orderId), c.score > s) << s << " " << c.orderId;
    }
  for (uint64_t table : kWithScore) EXPECT_EQ(table >> 52, 0u);
}

TEST(CardMasks, UnplayedCardsAreTheFlagsAtZero) {
  std::mt19937 rng(7);
  // A whole deck's flags, short records (a damaged save) and long ones: a missing flag counts as played.
  for (size_t size : {52u, 0u, 1u, 30u, 51u, 53u, 60u})
    for (int trial = 0; trial < 5; ++trial) {
      std::vector<int32_t> out(size);
      for (int32_t& flag : out) flag = static_cast<int32_t>(rng() % 3) - (trial == 4 ? 1 : 0);  // -1, 0, 1, 2
      uint64_t plain = 0;
      for (size_t id = 0; id < out.size() && id < 52; ++id)
        if (out[id] == 0) plain |= uint64_t{1} << id;
      EXPECT_EQ(unplayedCards(out), plain) << "size " << size << " trial " << trial;
    }
}

TEST(CardMasks, HandSetsHoldOnlyRealCards) {
  std::vector<CardState> hand = testsupport::cards("2S 10C AS");
  // An emptied record, records without a real suit, and diamonds with values outside the range.
  for (auto [suit, value] : {std::pair{0, 0}, {5, 5}, {-1, 5}, {3, 1}, {3, 15}})
    hand.push_back(CardState{nullptr, CardSuits(suit), CardValues(value), CARD_POS_HAND, false});
  EXPECT_EQ(cardsOf(hand), (uint64_t{1} << 0) | (uint64_t{1} << 12) | (uint64_t{1} << 21));
  // A damaged value still holds its suit, as the hand queries count it; a damaged suit holds none.
  EXPECT_EQ(suitsOf(hand), (1u << SUIT_SPADES) | (1u << SUIT_CLUBS) | (1u << SUIT_DIAMONDS));
  EXPECT_EQ(suitsOf(testsupport::cards("4H 9H")), 1u << SUIT_HEARTS);
  EXPECT_EQ(suitsOf({}), 0u);
  EXPECT_EQ(cardsOf({}), 0u);
}

}  // namespace
