// The deal: which cards each seat gets for a seed, their order, and the state it leaves.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "game/rules/Mt19937.h"
#include "support/ParamName.h"
#include "support/rules/Cards.h"
#include "support/rules/RulesFixture.h"

namespace {

using testsupport::cardsText;

// Each hand is one string in the order the sorted hand must have: diamonds, clubs, hearts, then
// spades, rising in value within each suit.
struct DealCase {
  const char* name;
  unsigned seed;
  const char* left;
  const char* top;
  const char* right;
  const char* bottom;
};

// The four hands of a row split the whole deck, 13 cards each. 5489 is the seed a
// default-constructed std::mt19937 starts from.
const DealCase kDeals[] = {
    {"SeedOne", 1, "2D 3D 9D AD 10C JC 2H 4H 8H 9H 10H JH KS", "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS",
     "8D KD 2C 3C 8C 9C QC QH AH 4S 5S 8S 9S", "4D 5D 6D 10D JD 5C 6H 7H 2S 3S 6S 7S 10S"},
    {"DefaultSeed", 5489, "5D 7D 2C 3C 4C 7C 9C 4H JH 2S 6S 9S JS", "2D 4D 8D 10D KD 3H 9H 10H QH KH 4S QS AS",
     "3D 9D QD AD 5C 6C JC QC KC 2H 8H 3S KS", "6D JD 8C 10C AC 5H 6H 7H AH 5S 7S 8S 10S"},
};

// RulesFixture already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second testing::Test base.
class Deal : public RulesFixture, public testing::WithParamInterface<DealCase> {};

TEST_P(Deal, GivesTheKnownSortedHands) {
  Mt19937::seed(GetParam().seed);
  GameRules::initPlayers();
  EXPECT_EQ(cardsText(seat(PLAYER_LEFT).hand), GetParam().left);
  EXPECT_EQ(cardsText(seat(PLAYER_TOP).hand), GetParam().top);
  EXPECT_EQ(cardsText(seat(PLAYER_RIGHT).hand), GetParam().right);
  EXPECT_EQ(cardsText(seat(PLAYER_BOTTOM).hand), GetParam().bottom);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Deal, testing::ValuesIn(kDeals), testsupport::ParamName());

class Dealing : public RulesFixture {};

// The generator's state is static, so a deal that drew one number more or fewer would shift
// whatever is drawn after it. The first number after the deal must match the 53rd output of
// std::mt19937.
TEST_F(Dealing, UsesExactlyFiftyTwoDraws) {
  Mt19937::seed(77);
  GameRules::initPlayers();
  std::mt19937 reference(77);
  reference.discard(52);
  // The 32-bit output is read as signed and its magnitude taken: 4294967295 becomes -1 and then 1.
  // Widening to 64 bits first keeps the negation of the lowest int32 value from overflowing.
  const int64_t raw = static_cast<int32_t>(reference());
  EXPECT_EQ(Mt19937::rnd(), raw < 0 ? -raw : raw);
}

TEST_F(Dealing, ResetsBidsTricksAndPlayedFlags) {
  // The state is dirtied first, since on fresh state a deal that reset nothing could pass as well.
  g().out.assign(52, 1);
  for (PlayerState& p : g().players) p.tricks = 4;
  g().turn = PLAYER_RIGHT;
  g().round = 6;
  Mt19937::seed(11);
  GameRules::initPlayers();

  EXPECT_EQ(g().out, std::vector<int32_t>(52, 0));
  std::set<int> ids;
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(seat(PlayerType(p)).bid, p == PLAYER_BOTTOM ? 0 : -1) << "seat " << p;
    EXPECT_EQ(seat(PlayerType(p)).tricks, 0);
    ASSERT_EQ(seat(PlayerType(p)).hand.size(), 13u);
    for (const CardState& c : seat(PlayerType(p)).hand) {
      // Collecting the ids in a set shows repeats: four hands of 13 give 52 distinct ids when no
      // card was dealt twice.
      ids.insert(GameRules::getCardOrderId(c));
      EXPECT_EQ(c.position, p == PLAYER_BOTTOM ? CARD_POS_HAND_ENABLED : CARD_POS_HAND);
      EXPECT_EQ(c.node, nullptr);
    }
  }
  EXPECT_EQ(ids.size(), 52u);
  EXPECT_EQ(g().turn, PLAYER_RIGHT);  // the flow sets the opener, not the deal
  EXPECT_EQ(g().round, 6);
  EXPECT_EQ(GameRules::getCardsCountInHands(SUIT_SPADES), 13);
}

class SortHand : public RulesFixture {};

TEST_F(SortHand, OrdersSuitsRedBlackWithTrumpsLast) {
  seat(PLAYER_TOP).hand = testsupport::cards("AS 2H KC 3D 10S 2C QH 4D");
  GameRules::sortHand(PLAYER_TOP);
  EXPECT_EQ(cardsText(seat(PLAYER_TOP).hand), "3D 4D 2C KC 2H QH 10S AS");
}

TEST_F(SortHand, DropsRecordsWithoutASuit) {
  seat(PLAYER_LEFT).hand = testsupport::cards("KH 2D");
  seat(PLAYER_LEFT).hand.push_back(CardState{});  // an emptied record
  // This record keeps a good value and differs from a real five of clubs by its suit alone, so the
  // suit must be what drops it.
  CardState bogus = testsupport::card("5C");
  bogus.suit = CardSuits(9);
  seat(PLAYER_LEFT).hand.push_back(bogus);
  GameRules::sortHand(PLAYER_LEFT);
  EXPECT_EQ(cardsText(seat(PLAYER_LEFT).hand), "2D KH");
}

TEST_F(SortHand, DamagedValuesStayInTheirSuitGroup) {
  // A value outside 2..14 still sorts inside its own suit: the suit groups come first, then the values.
  seat(PLAYER_RIGHT).hand = testsupport::cards("5C 2D AH 3S");
  // One combined key such as group * 13 + value would fail here: the diamond gives 0 * 13 + 40 =
  // 40 and the club 1 * 13 - 3 = 10, which puts the club first.
  CardState highDiamond = testsupport::card("9D");
  highDiamond.value = CardValues(40);
  CardState lowClub = testsupport::card("9C");
  lowClub.value = CardValues(-3);
  seat(PLAYER_RIGHT).hand.push_back(highDiamond);
  seat(PLAYER_RIGHT).hand.push_back(lowClub);
  GameRules::sortHand(PLAYER_RIGHT);

  std::vector<std::pair<int, int>> order;
  for (const CardState& c : seat(PLAYER_RIGHT).hand) order.emplace_back(c.suit, c.value);
  const std::vector<std::pair<int, int>> expected = {{SUIT_DIAMONDS, 2}, {SUIT_DIAMONDS, 40},      {SUIT_CLUBS, -3},
                                                     {SUIT_CLUBS, 5},    {SUIT_HEARTS, VALUE_ACE}, {SUIT_SPADES, 3}};
  EXPECT_EQ(order, expected);
}

// The ace of spades moves from index 0 to index 1, so the flag and position set before the sort
// have to be found at the new index.
TEST_F(SortHand, KeepsWholeRecords) {
  seat(PLAYER_BOTTOM).hand = testsupport::cards("AS 2D");
  seat(PLAYER_BOTTOM).hand[0].row = true;
  seat(PLAYER_BOTTOM).hand[0].position = CARD_POS_HAND_DISABLED;
  GameRules::sortHand(PLAYER_BOTTOM);
  EXPECT_TRUE(seat(PLAYER_BOTTOM).hand[1].row);
  EXPECT_EQ(seat(PLAYER_BOTTOM).hand[1].position, CARD_POS_HAND_DISABLED);
}

}  // namespace
