// The computer's card choice in small hand-built situations: leads, covering and protecting Nil,
// trumping, cheapest winners, low plays and discards, and what the difficulty changes.
#include <gtest/gtest.h>

#include <string>

#include "support/ParamName.h"
#include "support/rules/RulesFixture.h"

namespace {

class Leads : public RulesFixture {};

TEST_F(Leads, NoSureWinnerLeadsTheSuitPartnerCanTrumpSafely) {
  hand(PLAYER_BOTTOM, "4C 9C 10C 5D 6H 3S");
  hand(PLAYER_TOP, "2S 4S 7D 8H");    // partner: spades, no clubs
  hand(PLAYER_RIGHT, "KC AC 9D 2H");  // previous seat still holds clubs
  hand(PLAYER_LEFT, "QC JD AH KH");
  unheldArePlayed();
  g().can_spades = 1;
  lead(PLAYER_BOTTOM);
  // Spades are looked at first but the partner holds them; the shortest side suit would be 5D.
  EXPECT_EQ(choice(), "4C");
}

TEST_F(Leads, SureWinnerOfTheSuitOthersHoldMore) {
  hand(PLAYER_BOTTOM, "5D AH 3H 4S AS");
  hand(PLAYER_LEFT, "2H 6H 7H");
  hand(PLAYER_TOP, "8H 2S");
  hand(PLAYER_RIGHT, "3S 9D");
  unheldArePlayed();
  g().can_spades = 1;
  lead(PLAYER_BOTTOM);
  EXPECT_EQ(choice(), "AH");  // four hearts outside against two spades
}

TEST_F(Leads, EqualSureWinnersPreferSpades) {
  hand(PLAYER_BOTTOM, "5D AH 3H 4S AS");
  hand(PLAYER_LEFT, "2H 6H");
  hand(PLAYER_TOP, "2S");
  hand(PLAYER_RIGHT, "3S 9D");
  unheldArePlayed();
  g().can_spades = 1;
  lead(PLAYER_BOTTOM);
  EXPECT_EQ(choice(), "AS");
}

TEST_F(Leads, OnlySpadesLegalLeadsTheLowest) {
  hand(PLAYER_BOTTOM, "4S 9S KS");
  hand(PLAYER_TOP, "2S 3H");
  hand(PLAYER_LEFT, "AS QS 2H");
  hand(PLAYER_RIGHT, "5S 4H");
  unheldArePlayed();
  lead(PLAYER_BOTTOM);
  EXPECT_EQ(choice(), "4S");
}

struct CoverLeadCase {
  const char* name;
  int difficulty;
  const char* card;
};

// Left leads for its partner right, who bid Nil and holds every suit left could lead.
const CoverLeadCase kCoverLeads[] = {
    {"Difficulty0LeadsShortestSuit", 0, "5H"},
    {"Difficulty1LeadsShortestSuit", 1, "5H"},
    {"Difficulty2LeadsHighestCard", 2, "KC"},
};

class CoverNilLead : public RulesFixture, public testing::WithParamInterface<CoverLeadCase> {};

TEST_P(CoverNilLead, DependsOnDifficulty) {
  hand(PLAYER_LEFT, "3D 9D QC KC 5H");
  hand(PLAYER_RIGHT, "2D 2C 2H AS");
  hand(PLAYER_TOP, "AD AC");
  hand(PLAYER_BOTTOM, "AH JC");
  unheldArePlayed();
  seat(PLAYER_RIGHT).bid = 0;
  GameRules::difficulty = GetParam().difficulty;
  lead(PLAYER_LEFT);
  EXPECT_EQ(choice(), GetParam().card);
}

INSTANTIATE_TEST_SUITE_P(Levels, CoverNilLead, testing::ValuesIn(kCoverLeads), testsupport::ParamName());

struct PartnerCardCase {
  const char* name;
  const char* led;  // bottom's heart
  const char* right;
  const char* top;  // contesting, with a heart that beats the lead
  const char* card;
};

// Bottom leads a heart and left follows with the 5H; right still holds hearts. Top overtakes its
// partner only when the partner's card can still be beaten by a card outside top's hand.
const PartnerCardCase kPartnerCards[] = {
    {"PartnersStandingKingIsNotOvertaken", "KH", "9H 5C", "3H AH 4C", "3H"},
    {"PartnersBeatableQueenIsOvertaken", "QH", "9H KH", "3H AH 4C", "AH"},
    {"NothingBeatsThePartnersAceSoTopPlaysLow", "AH", "9H 5C", "3H KH 4C", "3H"},
};

class FollowingPartner : public RulesFixture, public testing::WithParamInterface<PartnerCardCase> {};

TEST_P(FollowingPartner, OvertakesOnlyACardThatDoesNotStand) {
  hand(PLAYER_BOTTOM, (std::string(GetParam().led) + " 2C").c_str());
  hand(PLAYER_LEFT, "5H 3C");
  hand(PLAYER_TOP, GetParam().top);
  hand(PLAYER_RIGHT, GetParam().right);
  unheldArePlayed();
  lead(PLAYER_BOTTOM);
  play(GetParam().led);
  play("5H");
  EXPECT_EQ(choice(), GetParam().card);
}

INSTANTIATE_TEST_SUITE_P(Hearts, FollowingPartner, testing::ValuesIn(kPartnerCards), testsupport::ParamName());

class TrumpOrDiscard : public RulesFixture {
 protected:
  // Top leads the KC; right has no club. `rightExtra` and `topExtra` join their hands.
  static void deal(const std::string& rightExtra = "", const std::string& topExtra = "") {
    hand(PLAYER_TOP, ("KC 8D AS " + topExtra).c_str());
    hand(PLAYER_RIGHT, ("3H 7H QH 2S 3S 4S 5S 6S 9S " + rightExtra).c_str());
    hand(PLAYER_BOTTOM, "2C 9D KS");
    hand(PLAYER_LEFT, "4C 10D 7S");
    unheldArePlayed();
    lead(PLAYER_TOP);
    play("KC");
  }
};

TEST_F(TrumpOrDiscard, ContestingTrumpsWithTheLowestSpade) {
  deal();
  for (PlayerState& p : g().players) {
    p.bid = 3;
    p.tricks = 1;
  }
  EXPECT_EQ(choice(), "2S");
}

struct DiscardCase {
  const char* name;
  const char* right;  // added to right's hand
  const char* top;    // added to top's hand
  const char* card;
};

// Without a contest right throws, of the cards under the KC, the one with the greatest discard value;
// the walk meets the QH first, so only a card of another suit can show the values being compared.
const DiscardCase kDiscards[] = {
    // Top's three lower hearts are still out: the QH's 500 beats the 7D's 0.
    {"HeartWithTheGreatestDiscardValue", "7D", "4H 5H 6H", "QH"},
    // Every other heart is gone, so the QH's value is 0, and the JD, with three lower diamonds out,
    // has 750. (The first card met kept: the QH.)
    {"DiamondWithAGreaterValueGoesBeforeTheHighestHeart", "JD", "", "JD"},
};

class TrumpOrDiscardWithoutContest : public TrumpOrDiscard, public testing::WithParamInterface<DiscardCase> {};

TEST_P(TrumpOrDiscardWithoutContest, ThrowsTheCardWithTheGreatestDiscardValue) {
  deal(GetParam().right, GetParam().top);
  // Right and left have made their 2; with them the other side's 11 can no longer all be made.
  seat(PLAYER_LEFT).bid = 1;
  seat(PLAYER_RIGHT).bid = 1;
  seat(PLAYER_LEFT).tricks = 2;
  seat(PLAYER_RIGHT).tricks = 2;
  seat(PLAYER_TOP).bid = 6;
  seat(PLAYER_BOTTOM).bid = 5;
  EXPECT_EQ(choice(), GetParam().card);
}

INSTANTIATE_TEST_SUITE_P(Hands, TrumpOrDiscardWithoutContest, testing::ValuesIn(kDiscards), testsupport::ParamName());

struct NilFollowCase {
  const char* name;
  const char* top;
  const char* card;
};

// Top bid Nil and has taken no trick; left leads the 10D and right, the last opponent, has no diamond.
const NilFollowCase kNilFollows[] = {
    {"HighestCardUnderTheWinner", "2D 9D JD QD", "9D"},
    // Here the rule shows: the discard rules would throw the QD, since nothing stays under the 10D.
    {"OnlyHigherCardsGiveTheLowestOfThem", "JD QD 2C", "JD"},
};

class OwnNilFollow : public RulesFixture, public testing::WithParamInterface<NilFollowCase> {};

TEST_P(OwnNilFollow, StaysUnderTheWinnerOrAsLowAsItCan) {
  hand(PLAYER_LEFT, "10D 3C");
  hand(PLAYER_TOP, GetParam().top);
  hand(PLAYER_RIGHT, "4C 5H");
  seat(PLAYER_TOP).bid = 0;
  unheldArePlayed();
  lead(PLAYER_LEFT);
  play("10D");
  EXPECT_EQ(choice(), GetParam().card);
}

INSTANTIATE_TEST_SUITE_P(Diamonds, OwnNilFollow, testing::ValuesIn(kNilFollows), testsupport::ParamName());

struct OwnNilCase {
  const char* name;
  int difficulty;
  const char* card;
};

// Left bid Nil; bottom leads the 5C and left has no club.
const OwnNilCase kOwnNil[] = {
    {"Difficulty0DiscardsTheCardWithLowerCardsOut", 0, "3D"},
    {"Difficulty1DiscardsTheCardWithLowerCardsOut", 1, "3D"},
    {"Difficulty2ThrowsHighestSideCard", 2, "KH"},
};

class OwnNilVoid : public RulesFixture, public testing::WithParamInterface<OwnNilCase> {};

TEST_P(OwnNilVoid, DependsOnDifficulty) {
  hand(PLAYER_BOTTOM, "5C 6C");
  hand(PLAYER_LEFT, "3D 2H KH AS");
  hand(PLAYER_TOP, "7C 8C 2D");
  hand(PLAYER_RIGHT, "9C 10C");
  seat(PLAYER_LEFT).bid = 0;
  GameRules::difficulty = GetParam().difficulty;
  unheldArePlayed();
  lead(PLAYER_BOTTOM);
  play("5C");
  EXPECT_EQ(choice(), GetParam().card);
}

INSTANTIATE_TEST_SUITE_P(Levels, OwnNilVoid, testing::ValuesIn(kOwnNil), testsupport::ParamName());

class CoverPartnerNil : public RulesFixture {
 protected:
  void SetUp() override {
    RulesFixture::SetUp();
    seat(PLAYER_TOP).bid = 0;  // bottom's partner plays Nil
  }
};

TEST_F(CoverPartnerNil, PartnerStillToPlayTakesWithTheHighestBeatingCard) {
  hand(PLAYER_RIGHT, "9C");
  hand(PLAYER_BOTTOM, "4C JC KC");
  hand(PLAYER_TOP, "2C 3D");
  unheldArePlayed();
  lead(PLAYER_RIGHT);
  play("9C");
  EXPECT_EQ(choice(), "KC");
}

TEST_F(CoverPartnerNil, PartnerAlreadyWinningTakesWithTheLowestBeatingCard) {
  hand(PLAYER_TOP, "9C");
  hand(PLAYER_RIGHT, "5C");
  hand(PLAYER_BOTTOM, "4C JC KC");
  unheldArePlayed();
  lead(PLAYER_TOP);
  play("9C");
  play("5C");
  EXPECT_EQ(choice(), "JC");
}

// The KD scores above the 9C too, so a seat that only looked for a higher card would throw it.
TEST_F(CoverPartnerNil, VoidSeatTrumpsWithTheLowestSpade) {
  hand(PLAYER_RIGHT, "9C");
  hand(PLAYER_BOTTOM, "KD 2S 8S");
  hand(PLAYER_TOP, "2C 3D");
  unheldArePlayed();
  lead(PLAYER_RIGHT);
  play("9C");
  EXPECT_EQ(choice(), "2S");
}

class LastSeat : public RulesFixture {};

TEST_F(LastSeat, WinsWithTheCheapestWinningCard) {
  hand(PLAYER_LEFT, "10H");
  hand(PLAYER_TOP, "2H");
  hand(PLAYER_RIGHT, "JH");
  hand(PLAYER_BOTTOM, "9H QH KH AH");
  unheldArePlayed();
  lead(PLAYER_LEFT);
  for (const char* c : {"10H", "2H", "JH"}) play(c);
  EXPECT_EQ(choice(), "QH");
}

TEST_F(LastSeat, PartnerWinningMakesALowPlay) {
  hand(PLAYER_LEFT, "10H");
  hand(PLAYER_TOP, "KH");
  hand(PLAYER_RIGHT, "JH");
  hand(PLAYER_BOTTOM, "9H QH AH");
  unheldArePlayed();
  lead(PLAYER_LEFT);
  for (const char* c : {"10H", "KH", "JH"}) play(c);
  EXPECT_EQ(choice(), "9H");
}

// Nobody is left to overtake, so any card may go; the discard values tie and the higher card is kept.
TEST_F(LastSeat, WithoutContestDumpsItsHighestCard) {
  hand(PLAYER_LEFT, "5H 3H");
  hand(PLAYER_TOP, "KH 2S");
  hand(PLAYER_RIGHT, "2H 7H");
  hand(PLAYER_BOTTOM, "4H QH AH");
  seat(PLAYER_TOP).bid = 1;
  seat(PLAYER_BOTTOM).bid = 1;
  seat(PLAYER_TOP).tricks = 3;
  seat(PLAYER_LEFT).bid = 6;
  seat(PLAYER_RIGHT).bid = 6;
  unheldArePlayed();
  lead(PLAYER_LEFT);
  for (const char* c : {"5H", "KH", "2H"}) play(c);
  EXPECT_EQ(choice(), "AH");
}

class ChoiceInput : public RulesFixture {};

TEST_F(ChoiceInput, InvalidIndexesAndSeatsAreRefused) {
  hand(PLAYER_BOTTOM, "4H QH");
  unheldArePlayed();
  lead(PLAYER_BOTTOM);
  GameRules::CardIndexList list;
  EXPECT_EQ(GameRules::thinkPlayerCardInner(PLAYER_BOTTOM, list), -1);
  list.push_back(-3);
  list.push_back(7);
  EXPECT_EQ(GameRules::thinkPlayerCardInner(PLAYER_BOTTOM, list), -1);
  list.push_back(1);
  EXPECT_EQ(GameRules::thinkPlayerCardInner(PLAYER_BOTTOM, list), 1);
  EXPECT_EQ(GameRules::thinkPlayerCardInner(PlayerType(4), list), -1);
}

}  // namespace
