// Seats round the table, card numbering and strength, and the hand queries.
#include <gtest/gtest.h>

#include "support/ParamName.h"
#include "support/rules/Cards.h"
#include "support/rules/RulesFixture.h"

namespace {

// The seat is a plain int so that rows can hold values outside the enum; the test casts it to
// PlayerType.
struct SeatCase {
  int seat;
  int next;
  int prev;
  int opposite;
  int position;
};

// Out-of-range seats (saved games, messages) map to the fixed neutral seats.
const SeatCase kSeats[] = {
    {PLAYER_LEFT, PLAYER_TOP, PLAYER_BOTTOM, PLAYER_RIGHT, CARD_POS_TABLE_LEFT},
    {PLAYER_TOP, PLAYER_RIGHT, PLAYER_LEFT, PLAYER_BOTTOM, CARD_POS_TABLE_TOP},
    {PLAYER_RIGHT, PLAYER_BOTTOM, PLAYER_TOP, PLAYER_LEFT, CARD_POS_TABLE_RIGHT},
    {PLAYER_BOTTOM, PLAYER_LEFT, PLAYER_RIGHT, PLAYER_TOP, CARD_POS_TABLE_BOTTOM},
    {4, PLAYER_LEFT, PLAYER_LEFT, PLAYER_TOP, CARD_POS_NONE},
    {-1, PLAYER_LEFT, PLAYER_LEFT, PLAYER_TOP, CARD_POS_NONE},
    {1000, PLAYER_LEFT, PLAYER_LEFT, PLAYER_TOP, CARD_POS_NONE},
};

class Seats : public testing::TestWithParam<SeatCase> {};

TEST_P(Seats, NeighboursPartnerAndTablePosition) {
  const PlayerType s = PlayerType(GetParam().seat);
  EXPECT_EQ(GameRules::getNextPlayer(s), GetParam().next);
  EXPECT_EQ(GameRules::getPrevPlayer(s), GetParam().prev);
  EXPECT_EQ(GameRules::getOppositePlayer(s), GetParam().opposite);
  EXPECT_EQ(GameRules::getPositionCard(s), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(AllSeats, Seats, testing::ValuesIn(kSeats));

class Rotation : public RulesFixture {};

// The opener comes from the stored round, not from the argument: 99 leaves remainder 3, which
// would give the right seat in round 0 instead of the bottom one.
TEST_F(Rotation, OpenerMovesOneSeatOnEachRound) {
  const PlayerType expected[] = {PLAYER_BOTTOM, PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT, PLAYER_BOTTOM, PLAYER_LEFT};
  for (int round = 0; round < 6; ++round) {
    g().round = round;
    EXPECT_EQ(GameRules::getTurnFromRound(99), expected[round]) << "round " << round;
  }
}

// In C++ the remainder keeps the sign of the dividend: -1 % 4 is -1 and -6 % 4 is -2. Their
// magnitudes 1 and 2 pick left and top, as rounds 1 and 2 do.
TEST_F(Rotation, NegativeRoundUsesTheRemaindersMagnitude) {
  g().round = -1;
  EXPECT_EQ(GameRules::getTurnFromRound(0), PLAYER_LEFT);
  g().round = -6;
  EXPECT_EQ(GameRules::getTurnFromRound(0), PLAYER_TOP);
}

// With fewer than four cards down, turn is the seat still to play, so the leader is turn_counter
// seats back: from top, two steps pass left and reach bottom. With four down, turn stays on the
// seat that played last, so only three steps are taken. A negative counter takes none.
TEST_F(Rotation, FirstPlayerStepsBackOverTheCardsDown) {
  g().turn = PLAYER_TOP;
  g().turn_counter = 2;
  EXPECT_EQ(GameRules::getFirstPlayer(), PLAYER_BOTTOM);
  g().turn_counter = 0;
  EXPECT_EQ(GameRules::getFirstPlayer(), PLAYER_TOP);
  g().turn_counter = 4;  // a complete trick: three steps back from the last seat
  g().turn = PLAYER_RIGHT;
  EXPECT_EQ(GameRules::getFirstPlayer(), PLAYER_BOTTOM);
  g().turn_counter = -3;
  EXPECT_EQ(GameRules::getFirstPlayer(), PLAYER_RIGHT);
}

// Order ids run suit by suit, 13 to a suit, from the deuce up to the ace, with spades first and
// hearts last. The score is the value minus 2, plus 13 for spades, so the deuce of spades (13)
// ranks just above a side suit's ace (12).
TEST(CardNumbering, OrderIdsAndScores) {
  EXPECT_EQ(GameRules::getCardOrderId(SUIT_SPADES, CardValues(2)), 0);
  EXPECT_EQ(GameRules::getCardOrderId(SUIT_SPADES, VALUE_ACE), 12);
  EXPECT_EQ(GameRules::getCardOrderId(SUIT_CLUBS, CardValues(2)), 13);
  EXPECT_EQ(GameRules::getCardOrderId(SUIT_HEARTS, VALUE_ACE), 51);
  EXPECT_EQ(GameRules::getCardScore(SUIT_SPADES, CardValues(2)), 13);
  EXPECT_EQ(GameRules::getCardScore(SUIT_HEARTS, VALUE_ACE), 12);
  EXPECT_EQ(GameRules::getCardScore(SUIT_SPADES, VALUE_ACE), 25);
  EXPECT_EQ(GameRules::getCardScore(SUIT_DIAMONDS, CardValues(2)), 0);
}

// Walks the whole deck to show that the id, suit-and-value and CardState overloads agree, so
// callers may use whichever form they hold.
TEST(CardNumbering, OrderIdRoundTripsForEveryCard) {
  for (int id = 0; id < 52; ++id) {
    CardSuits suit;
    CardValues value;
    GameRules::getCardFromOrderId(id, suit, value);
    EXPECT_EQ(GameRules::getCardOrderId(suit, value), id);
    const CardState c{nullptr, suit, value, CARD_POS_HAND, false};
    EXPECT_EQ(GameRules::getCardOrderId(c), id);
    EXPECT_EQ(GameRules::getCardScore(id), GameRules::getCardScore(suit, value));
    EXPECT_EQ(GameRules::getCardScore(c), GameRules::getCardScore(id));
  }
}

TEST(CardNumbering, CardsThatDoNotExistGiveNeutralValues) {
  EXPECT_EQ(GameRules::getCardOrderId(CardSuits(0), CardValues(5)), -1);
  EXPECT_EQ(GameRules::getCardOrderId(CardSuits(5), CardValues(5)), -1);
  EXPECT_EQ(GameRules::getCardOrderId(SUIT_CLUBS, CardValues(1)), -1);
  EXPECT_EQ(GameRules::getCardOrderId(SUIT_CLUBS, CardValues(15)), -1);
  EXPECT_EQ(GameRules::getCardScore(SUIT_SPADES, CardValues(0)), -1);
  EXPECT_EQ(GameRules::getCardScore(-1), -1);
  EXPECT_EQ(GameRules::getCardScore(52), -1);
  for (int id : {-1, 52, 1 << 30}) {
    // Start from a real card, so the zeros checked below prove that the outputs are overwritten
    // for a bad id and not merely left alone.
    CardSuits suit = SUIT_HEARTS;
    CardValues value = VALUE_ACE;
    GameRules::getCardFromOrderId(id, suit, value);
    EXPECT_EQ(suit, 0);
    EXPECT_EQ(value, 0);
  }
}

struct BiggerCase {
  const char* name;
  int suit1, value1, suit2, value2;
  bool bigger;
};

// The first card wins only if it is higher in the same suit or a spade against another suit. Two
// different side suits give false in both orders, so false does not mean that the second card
// wins; which suit was led has to be settled by the caller.
const BiggerCase kBigger[] = {
    {"HigherOfSameSuit", SUIT_HEARTS, 10, SUIT_HEARTS, 9, true},
    {"LowerOfSameSuit", SUIT_HEARTS, 9, SUIT_HEARTS, 10, false},
    {"AceOfClubsLosesToDeuceOfSpades", SUIT_CLUBS, 14, SUIT_SPADES, 2, false},
    {"DeuceOfSpadesBeatsAceOfDiamonds", SUIT_SPADES, 2, SUIT_DIAMONDS, 14, true},
    {"OtherSideSuitNeverBeats", SUIT_DIAMONDS, 14, SUIT_CLUBS, 2, false},
    {"OtherSideSuitNeverBeatsEitherWay", SUIT_CLUBS, 2, SUIT_DIAMONDS, 14, false},
    {"SameCard", SUIT_SPADES, 5, SUIT_SPADES, 5, false},
};

class CardIsBigger : public testing::TestWithParam<BiggerCase> {};

TEST_P(CardIsBigger, MatchesTable) {
  const BiggerCase& c = GetParam();
  EXPECT_EQ(GameRules::cardIsBigger(c.suit1, c.value1, c.suit2, c.value2), c.bigger);
}

INSTANTIATE_TEST_SUITE_P(Pairs, CardIsBigger, testing::ValuesIn(kBigger), testsupport::ParamName());

class HandQueries : public RulesFixture {};

// The two counts have different sources. A seat's count reads its hand, where the 9H still sits
// after being played, so left has 2 hearts. The unplayed count starts from the full suit and
// ignores who holds what: 13 - 1 = 12, though only three hearts were dealt here.
TEST_F(HandQueries, CountAndHoldBySuitIncludingTheCardOnTheTable) {
  hand(PLAYER_LEFT, "2H 9H AS 4D");
  hand(PLAYER_TOP, "KH");
  lead(PLAYER_LEFT);
  play("9H");
  EXPECT_TRUE(GameRules::getPlayerCardsHave(PLAYER_LEFT, SUIT_HEARTS));
  EXPECT_EQ(GameRules::getPlayerCardsCount(PLAYER_LEFT, SUIT_HEARTS), 2);
  EXPECT_FALSE(GameRules::getPlayerCardsHave(PLAYER_LEFT, SUIT_CLUBS));
  EXPECT_EQ(GameRules::getPlayerCardsCount(PLAYER_TOP, SUIT_SPADES), 0);
  // The 9H is down, so it no longer counts as unplayed, while every other heart does.
  EXPECT_EQ(GameRules::getCardsCountInHands(SUIT_HEARTS), 12);
}

// No hands are dealt here, yet the count starts at 13: it depends only on which cards are marked
// as played.
TEST_F(HandQueries, UnplayedSpadesDropWithEverySpadePlayed) {
  EXPECT_EQ(GameRules::getCardsCountInHands(SUIT_SPADES), 13);
  played("AS");
  EXPECT_EQ(GameRules::getCardsCountInHands(SUIT_SPADES), 12);
  played("2S 7S");
  EXPECT_EQ(GameRules::getCardsCountInHands(SUIT_SPADES), 10);
  EXPECT_EQ(GameRules::getCardsCountInHands(SUIT_CLUBS), 13);
}

TEST_F(HandQueries, OutOfRangeSeatsAndSuitsAreEmpty) {
  hand(PLAYER_LEFT, "2H");
  EXPECT_FALSE(GameRules::getPlayerCardsHave(PlayerType(7), SUIT_HEARTS));
  EXPECT_EQ(GameRules::getPlayerCardsCount(PlayerType(-1), SUIT_HEARTS), 0);
  EXPECT_EQ(GameRules::getCardsCountInHands(CardSuits(0)), 0);
  EXPECT_EQ(GameRules::getCardsCountInHands(CardSuits(5)), 0);
  // With the played marks gone the answer is 0, not 13: an empty list means that there are no
  // cards, not that none has been played.
  g().out.clear();  // no deal yet
  EXPECT_EQ(GameRules::getCardsCountInHands(SUIT_HEARTS), 0);
}

TEST_F(HandQueries, RecordsWithoutARealSuitAreNotCards) {
  // An emptied record (suit 0, mid-sweep) or a damaged one (suit 9) is no card of any suit.
  hand(PLAYER_TOP, "2H 5C");
  seat(PLAYER_TOP).hand.push_back(CardState{});
  CardState damaged = testsupport::card("7D");
  damaged.suit = CardSuits(9);
  seat(PLAYER_TOP).hand.push_back(damaged);
  // Suits 0 and 9 are present in the hand, so a bare comparison of suits would find them. The
  // queries must reject the suit asked for before they compare.
  for (int suit : {0, 9, -1}) {
    EXPECT_FALSE(GameRules::getPlayerCardsHave(PLAYER_TOP, CardSuits(suit))) << "suit " << suit;
    EXPECT_EQ(GameRules::getPlayerCardsCount(PLAYER_TOP, CardSuits(suit)), 0) << "suit " << suit;
  }
  // The bad records must not hide the real cards that share the hand with them.
  EXPECT_TRUE(GameRules::getPlayerCardsHave(PLAYER_TOP, SUIT_CLUBS));
  EXPECT_EQ(GameRules::getPlayerCardsCount(PLAYER_TOP, SUIT_HEARTS), 1);
}

// The overload for candidate lists looks at the list it is given and needs no seat or dealt hand.
TEST_F(HandQueries, CandidateListHoldsSuit) {
  GameRules::CandidateList list;
  list.push_back(CardStateThink{SUIT_CLUBS, 5, 0, 3, 16});
  EXPECT_TRUE(GameRules::getPlayerCardsHave(list, SUIT_CLUBS));
  EXPECT_FALSE(GameRules::getPlayerCardsHave(list, SUIT_SPADES));
}

// The id is the card's index within that seat's hand, so the second card gives 1. The search
// covers only the named seat, and a null node or a seat out of range gives -1, which callers must
// check before using it as an index.
TEST_F(HandQueries, CardIdFindsTheNodesCard) {
  hand(PLAYER_BOTTOM, "2H 3H 4H");
  auto* node = reinterpret_cast<engine::Node*>(&g());  // any address: the rules only compare it
  seat(PLAYER_BOTTOM).hand[1].node = node;
  EXPECT_EQ(GameRules::getCardId(node, PLAYER_BOTTOM), 1);
  EXPECT_EQ(GameRules::getCardId(node, PLAYER_LEFT), -1);
  EXPECT_EQ(GameRules::getCardId(nullptr, PLAYER_BOTTOM), -1);
  EXPECT_EQ(GameRules::getCardId(node, PlayerType(9)), -1);
}

}  // namespace
