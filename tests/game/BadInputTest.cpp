// Values from saved games and online messages reach the rules unchecked: seats, suits, indexes and
// the flow fields out of range must give neutral results, never a crash or an out-of-bounds read.
#include <gtest/gtest.h>

#include "game/rules/FixedList.h"
#include "support/rules/RulesFixture.h"

namespace {

class BadInput : public RulesFixture {};

TEST_F(BadInput, FlowFieldsOutOfRangeStillNameARealSeat) {
  hand(PLAYER_LEFT, "2H 3H");
  g().turn = PlayerType(9);
  g().turn_counter = 77;
  const PlayerType first = GameRules::getFirstPlayer();
  EXPECT_GE(first, PLAYER_LEFT);
  EXPECT_LE(first, PLAYER_BOTTOM);
  const PlayerType w = GameRules::thinkTrickPlayer();  // no card down anywhere: the leader
  EXPECT_EQ(w, first);
  GameRules::thinkPlayerTurnNext();  // a complete trick keeps its turn, whatever it holds
  EXPECT_EQ(g().turn_counter, 78);
  g().turn_counter = 0;
  GameRules::thinkPlayerTurnNext();
  EXPECT_EQ(g().turn, PLAYER_LEFT);
}

TEST_F(BadInput, SeatOperationsIgnoreSeatsOutOfRange) {
  const GameState before = g();
  for (int bad : {-1, 4, 1 << 20}) {
    const PlayerType s = PlayerType(bad);
    GameRules::CardIndexList list;
    list.push_back(0);
    GameRules::thinkPlayableCards(list, s);
    EXPECT_TRUE(list.empty());
    GameRules::thinkPlayerCard(s);
    GameRules::increasePlayerTricks(s);
    GameRules::memoryHistory(s);
    GameRules::thinkPlayerTurnReload(s);
    GameRules::sortHand(s);
  }
  EXPECT_EQ(g(), before);
}

TEST_F(BadInput, CardIdsOutOfRangeAreNotCardsOnTheTable) {
  hand(PLAYER_LEFT, "KH");
  hand(PLAYER_TOP, "2H 3C");
  hand(PLAYER_BOTTOM, "4H 5H");
  g().turn = PLAYER_TOP;
  g().turn_counter = 1;
  seat(PLAYER_LEFT).card_id = 5;          // left "led" a card it does not have
  EXPECT_EQ(legal(PLAYER_TOP), "3C 2H");  // read as a lead: no card to follow
  GameRules::memoryHistory(PLAYER_LEFT);
  EXPECT_TRUE(g().history.empty());
  seat(PLAYER_LEFT).card_id = -7;
  EXPECT_EQ(GameRules::thinkTrickPlayer(), PLAYER_LEFT);
  // The choice still picks one of the legal cards.
  const std::string c = choice();
  EXPECT_TRUE(c == "3C" || c == "2H") << c;
}

TEST_F(BadInput, DamagedCardRecordsAreNeverCandidates) {
  hand(PLAYER_BOTTOM, "4H 5H");
  seat(PLAYER_BOTTOM).hand.push_back(CardState{});
  CardState wild = testsupport::card("9C");
  wild.value = CardValues(99);
  seat(PLAYER_BOTTOM).hand.push_back(wild);
  lead(PLAYER_BOTTOM);
  GameRules::CardIndexList list;
  for (int i = 0; i < 4; ++i) list.push_back(i);
  for (int round = 0; round < 3; ++round) {
    const int idx = GameRules::thinkPlayerCardInner(PLAYER_BOTTOM, list);
    EXPECT_TRUE(idx == 0 || idx == 1) << idx;
  }
  EXPECT_EQ(GameRules::getAIcardValueToDiscard(PLAYER_BOTTOM, 2), 0);
  EXPECT_EQ(GameRules::getAIcardValueToDiscard(PLAYER_BOTTOM, 3), 0);
}

TEST_F(BadInput, ControlValueOfACardAlreadyDownStaysDefined) {
  // A seat whose only heart is down holds it but not as unplayed: no card outside, one higher outside.
  hand(PLAYER_BOTTOM, "2H 3C");
  hand(PLAYER_LEFT, "KH 4C");
  unheldArePlayed();
  lead(PLAYER_BOTTOM);
  play("2H");
  EXPECT_EQ(GameRules::getAIcardValue(PLAYER_BOTTOM, SUIT_HEARTS, CardValues(2)), -1000);
}

TEST_F(BadInput, ShortPlayedFlagsAreTreatedAsPlayed) {
  hand(PLAYER_BOTTOM, "4H 5H AS");
  hand(PLAYER_LEFT, "KH");
  g().out.resize(10);
  lead(PLAYER_BOTTOM);
  EXPECT_EQ(GameRules::getCardsCountInHands(SUIT_HEARTS), 0);
  EXPECT_NE(choice(), "none");
  GameRules::thinkPlayerCard(PLAYER_BOTTOM);
  EXPECT_EQ(g().out.size(), 10u);
}

TEST(FixedList, DropsValuesBeyondItsCapacity) {
  FixedList<int, 3> list;
  for (int i = 0; i < 5; ++i) list.push_back(i);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.back(), 2);
  list.clear();
  EXPECT_TRUE(list.empty());
}

TEST(FixedListDeathTest, IndexPastTheEndAsserts) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are compiled out of this build; the sanitize build runs this test";
#endif
  FixedList<int, 3> list;
  list.push_back(1);
  EXPECT_DEBUG_DEATH(list[1], "FixedList::operator\\[\\]");
  list.clear();
  EXPECT_DEBUG_DEATH(list.back(), "FixedList::back");
}

}  // namespace
