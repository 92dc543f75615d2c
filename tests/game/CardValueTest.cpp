// The two values the card choice rests on: control (can anyone outside beat it) and discard.
#include <gtest/gtest.h>

#include "support/rules/RulesFixture.h"

namespace {

class CardValues4Hearts : public RulesFixture {
 protected:
  void SetUp() override {
    RulesFixture::SetUp();
    hand(PLAYER_BOTTOM, "2H 5H 9H KH 2C 3C");
    hand(PLAYER_LEFT, "3H 4H 6H 7H 8H 10H JH QH AH");
  }
  static int control(const char* text) {
    const CardState c = testsupport::card(text);
    return GameRules::getAIcardValue(PLAYER_BOTTOM, c.suit, c.value);
  }
  static int discardAt(const char* text) {
    const CardState c = testsupport::card(text);
    const auto& h = seat(PLAYER_BOTTOM).hand;
    for (size_t i = 0; i < h.size(); ++i)
      if (h[i].suit == c.suit && h[i].value == c.value)
        return GameRules::getAIcardValueToDiscard(PLAYER_BOTTOM, int(i));
    ADD_FAILURE() << text << " is not in the bottom hand";
    return 0;
  }
};

TEST_F(CardValues4Hearts, ControlIsNegativeWhileHigherCardsAreOutside) {
  EXPECT_EQ(control("KH"), -111);   // -1000 * 1 / 9
  EXPECT_EQ(control("5H"), -2333);  // -1000 * 7 / 3
  EXPECT_EQ(control("2H"), -9000);  // all nine outside are higher
}

TEST_F(CardValues4Hearts, ControlCountsTheOthersCardsOnceTheTopCardIsGone) {
  played("AH");
  std::erase_if(seat(PLAYER_LEFT).hand, [](const CardState& c) { return c.value == VALUE_ACE; });
  EXPECT_EQ(control("KH"), 8);
}

TEST_F(CardValues4Hearts, ControlOfValueZeroCountsEveryCardOfTheSuitAsHigher) {
  // Thirteen spades unplayed, none held by bottom: -1000 * 13 / (13 - 13 + 1).
  EXPECT_EQ(GameRules::getAIcardValue(PLAYER_BOTTOM, SUIT_SPADES, CardValues(0)), -13000);
}

TEST_F(CardValues4Hearts, DiscardGrowsWithLowerCardsStillOut) {
  EXPECT_EQ(discardAt("2H"), 0);
  EXPECT_EQ(discardAt("5H"), 250);  // 500 halved: one other seat holds hearts
  EXPECT_EQ(discardAt("9H"), 500);  // 1000 halved
  EXPECT_EQ(discardAt("KH"), 625);  // 1250 halved
}

TEST_F(CardValues4Hearts, DiscardIsDividedByTheOtherHolders) {
  // The same nine hearts spread over three seats: divided by four instead of two.
  hand(PLAYER_LEFT, "3H 4H 6H");
  hand(PLAYER_TOP, "7H 8H 10H");
  hand(PLAYER_RIGHT, "JH QH AH");
  EXPECT_EQ(discardAt("KH"), 312);
}

TEST_F(CardValues4Hearts, DiscardDivisorIsCappedByTheCardsOutside) {
  // Three other seats hold hearts, top only its 2H already down: two hearts are still out elsewhere,
  // so the 9H's 2000 is divided by three, not four.
  hand(PLAYER_BOTTOM, "9H 2C");
  hand(PLAYER_LEFT, "5H");
  hand(PLAYER_RIGHT, "6H");
  hand(PLAYER_TOP, "2H 4C");
  unheldArePlayed();
  lead(PLAYER_TOP);
  play("2H");
  EXPECT_EQ(discardAt("9H"), 666);
}

TEST_F(CardValues4Hearts, OutOfRangeInputsAreNeutral) {
  EXPECT_EQ(GameRules::getAIcardValue(PlayerType(5), SUIT_HEARTS, VALUE_KING), 0);
  EXPECT_EQ(GameRules::getAIcardValue(PLAYER_BOTTOM, CardSuits(0), VALUE_KING), 0);
  EXPECT_EQ(GameRules::getAIcardValue(PLAYER_BOTTOM, CardSuits(9), VALUE_KING), 0);
  EXPECT_EQ(GameRules::getAIcardValue(PLAYER_BOTTOM, SUIT_HEARTS, CardValues(15)), 0);
  EXPECT_EQ(GameRules::getAIcardValueToDiscard(PLAYER_BOTTOM, -1), 0);
  EXPECT_EQ(GameRules::getAIcardValueToDiscard(PLAYER_BOTTOM, 6), 0);
  EXPECT_EQ(GameRules::getAIcardValueToDiscard(PlayerType(-1), 0), 0);
}

}  // namespace
