// The card choice's finer points in small dealt situations: the edges of the contest, the spade
// estimates, and the tie-breaks and fallbacks of the leads, the Nil rules and the discard. Each row is
// built so that getting its point wrong plays another card (named in the row's comment).
#include <gtest/gtest.h>

#include <string>

#include "support/ParamName.h"
#include "support/rules/RulesFixture.h"

namespace {

struct DetailCase {
  const char* name;
  Situation situation;
  int difficulty;
  const char* card;  // the card of the seat in turn
};

const DetailCase kDetails[] = {
    // Contest. Right leads with its side exactly at its bid while the others cannot make theirs beside
    // it: no contest, the safe lead. (Contesting: the 9H.)
    {"NoContestOnceOurBidIsMadeAndTheirsCannotBe",
     {{"2D 8D", "5D JS", "5H 9H", "AD 8C"}, {5, 4, 3, 4}, {5, 0, 3, 3}, PLAYER_RIGHT, ""},
     2,
     "5H"},
    // ... and the same from the other side: the opponents are at their bid and ours is out of reach.
    // (Contesting: the 2H.)
    {"NoContestOnceTheirBidIsMadeAndOursCannotBe",
     {{"2C 2H", "5D 4C", "2D 7C", "AD 6S"}, {5, 5, 5, 3}, {3, 3, 1, 4}, PLAYER_LEFT, ""},
     2,
     "2C"},

    // Spade estimates. The opponents hold no spade and the partner's KS is winning: it counts as ours,
    // so the side has enough and left throws its club. (Not counted: the JD.)
    {"PartnersWinningTrumpCountsForUs",
     {{"JD 4C", "QD 3H", "QH KS", "9H 10H"}, {3, 3, 5, 5}, {4, 3, 2, 2}, PLAYER_RIGHT, "KS 10H"},
     2,
     "4C"},
    // Bottom, void in the led hearts, holds the last spade: the trick is not trumped yet, so the 2S still
    // counts as a sure trick; with it the side is past what the others' bid leaves, and bottom throws the
    // QD. (Taken off as if the trick were trumped: contest, the 2S.)
    {"OwnSpadeGoingIntoAnUntrumpedTrickStillCounts",
     {{"8H KH", "4D AD", "5H 6H", "QD 2S"}, {4, 2, 2, 5}, {1, 2, 3, 5}, PLAYER_RIGHT, "6H"},
     2,
     "QD"},
    // The opponents' one spade, the 2S, counts as their trick: with it their tricks and our bid pass 13,
    // so right no longer contests and makes the safe lead. (Spades counted from the 3 only: the 10H.)
    {"TheirDeuceOfSpadesCounts",
     {{"4D 2H", "2D 8D", "5C 10H", "10C 2S"}, {3, 2, 2, 3}, {1, 3, 2, 5}, PLAYER_RIGHT, ""},
     2,
     "5C"},

    // Leads. The highest card for the partner's Nil may be the first candidate. (Searched from the
    // second on: the 3H.)
    {"CoverNilLeadsTheHighestCardEvenTheFirst",
     {{"3C JH", "5C QC", "8C 3H", "JD 8S"}, {0, 4, 4, 0}, {0, 5, 3, 3}, PLAYER_RIGHT, ""},
     2,
     "8C"},
    // Of two highest cards of equal score, the first. (The later one: the 8H.)
    {"CoverNilLeadTakesTheFirstOfEqualScores",
     {{"9D 7C JC", "8D 4H 8H", "6H JS QS", "AD 9H 6S"}, {3, 0, 0, 0}, {2, 4, 4, 0}, PLAYER_TOP, ""},
     2,
     "8D"},
    // A suit the partner lacks is led only when the seat has a card of it: spades, looked at first,
    // are not in right's hand. (Any suit: the 5C, its first candidate.)
    {"SafeLeadSkipsSuitsWithoutCandidates",
     {{"5D 6D", "KH 10S", "5C 6H", "4H 5H"}, {1, 2, 3, 2}, {4, 1, 0, 6}, PLAYER_RIGHT, ""},
     2,
     "6H"},

    // Covering the partner's Nil. Left, on Nil, led the 3C, which scores 1, and top trumped: left is not
    // exposed, so right does not cover it and, with no contest, throws the KH. (Exposed from a score of
    // 1: covers with the 4S.)
    {"PartnersThreeDownNeedsNoCover",
     {{"3C QH", "2H 9S", "KH 4S", "5D 6D"}, {0, 4, 3, 2}, {0, 10, 1, 0}, PLAYER_LEFT, "3C 9S"},
     2,
     "KH"},
    // ... while a deuce, scoring 0, still counts as exposed, beaten or not: right, on Nil, led the 2C
    // under bottom's KC, and left, void, covers by trumping with the 7S. (Exposed only below 0: no
    // contest, the 2H.)
    {"PartnersDeuceDownStillCountsAsExposed",
     {{"2H 7S", "6D 5C", "2C QS", "6C KC"}, {5, 2, 0, 3}, {6, 5, 0, 0}, PLAYER_RIGHT, "2C KC"},
     2,
     "7S"},
    // With no card of the led suit and none that beats the 2S lead, the
    // general rules decide. (The first card of the hand: the 2D.)
    {"CoverNilWithNothingToBeatFallsBackToGeneralPlay",
     {{"6C 9S", "2H QH", "4D 2S", "2D 7D"}, {1, 0, 4, 3}, {3, 0, 4, 4}, PLAYER_RIGHT, "2S"},
     2,
     "7D"},
    // Nothing beats the AC: the lowest club. (Only beating cards taken: the 7C.)
    {"CoverNilWithoutABeatingCardPlaysTheLowest",
     {{"3C 7C", "3H 8H", "2C 10H", "AC 5H"}, {1, 5, 0, 1}, {1, 5, 0, 5}, PLAYER_BOTTOM, "AC"},
     2,
     "3C"},
    // Void in hearts, top trumps rather than throw its higher-scoring AC. (The first card above the QH:
    // the AC.)
    {"CoverNilTrumpsBeforeAHigherSideCard",
     {{"7H QH", "AC 3S", "2S 9S", "JD QD"}, {1, 2, 1, 0}, {5, 2, 4, 0}, PLAYER_LEFT, "QH"},
     2,
     "3S"},
    // Void and without spades, bottom plays the first card scoring above the 10D, not the 10C of equal
    // score. (At least equal: the 10C.)
    {"CoverNilOvertakesOnlyWithAHigherScore",
     {{"8H QH", "3D 4S", "10D 9H", "10C JC"}, {2, 0, 2, 3}, {6, 0, 0, 5}, PLAYER_RIGHT, "10D"},
     2,
     "JC"},

    // Protecting the own Nil. Holding only spades, left leaves the choice to the other rules. (Its lowest
    // spade: the 5S.)
    {"OwnNilHoldingOnlySpadesGoesOn",
     {{"5S 8S", "6C 7H", "9D QH", "5C 10S"}, {0, 4, 5, 5}, {0, 4, 4, 3}, PLAYER_TOP, "7H QH 5C"},
     2,
     "8S"},
    // Void in clubs, right throws its highest side card, here its first candidate. (Passed over: the KH.)
    {"OwnNilThrowsItsHighestSideCardEvenTheFirst",
     {{"3D 5D", "4C 6H", "AD KH", "8H 9H"}, {4, 5, 0, 3}, {2, 7, 0, 2}, PLAYER_TOP, "4C"},
     2,
     "AD"},

    // General play. Right is on an intact Nil and winning: bottom, void, does not trump it. (Trumping:
    // the 7S.)
    {"LeavesTheTrickToAnOpponentsIntactNil",
     {{"QC 2S", "6C QH", "4D 9D", "9H 7S"}, {4, 2, 0, 4}, {3, 4, 0, 4}, PLAYER_RIGHT, "4D"},
     2,
     "9H"},
    // Right bid Nil but has taken a trick: its 7D is no intact Nil to leave alone, and bottom, void and
    // contesting, trumps. (Treated as intact: a low play, the AC.)
    {"TrumpsAnOpponentWhoseNilIsBroken",
     {{"4H 5H", "4C 3S", "7D QH", "AC KS"}, {3, 3, 0, 5}, {4, 5, 1, 1}, PLAYER_RIGHT, "7D"},
     2,
     "KS"},
    // At difficulty 0 right covers left's Nil without the Nil rules; not contesting and void, it trumps
    // with a spade from the highest down. (A side card: the 3H.)
    {"CoveringWithoutContestTrumpsWithASpade",
     {{"3C 7H", "4D KD", "3H 2S", "JD QS"}, {0, 2, 1, 2}, {0, 1, 4, 6}, PLAYER_TOP, "4D"},
     0,
     "2S"},
    // ... and with no spade as high as the winning 9S it makes a low play. (Any spade: the 6S.)
    {"CoveringWithoutAHighEnoughSpadePlaysLow",
     {{"7D 6S", "AC 5H", "4D 9S", "KD 9C"}, {5, 2, 0, 0}, {4, 1, 0, 6}, PLAYER_TOP, "AC 9S 9C"},
     0,
     "7D"},

    // Discard. Under the partner's winning 9H the target is bottom's 7S, the cheapest card that could
    // still overtake it, and right throws the 5S below it. (The first score nobody else holds: the 2D.)
    {"DiscardTargetIsTheCheapestPossibleOvertaker",
     {{"3H 9H", "AD 4C", "2D 5S", "7S 9S"}, {3, 1, 2, 3}, {3, 3, 3, 2}, PLAYER_LEFT, "9H AD"},
     2,
     "5S"},
    // Under the partner's 6C the target is the cheapest card elsewhere scoring above it, a queen: left's
    // 6H scores the same and cannot overtake. Bottom throws the 8D, the greater discard value. (Equal
    // scores counted: the target stays at the 6, the 5H.)
    {"DiscardTargetSkipsCardsOfTheWinnersScore",
     {{"3D 6H", "6C QC", "QD KH", "8D 5H"}, {2, 0, 0, 1}, {6, 4, 0, 1}, PLAYER_TOP, "6C KH"},
     2,
     "8D"},
    // No card under the target: the lowest score, the first of equal ones. (The later one: the KC.)
    {"NothingUnderTheTargetThrowsTheFirstLowest",
     {{"3D 5D", "8D 10H", "KD KC", "AC 7S"}, {3, 1, 1, 4}, {3, 1, 4, 3}, PLAYER_TOP, "10H"},
     2,
     "KD"},
};

class CardChoiceDetail : public RulesFixture, public testing::WithParamInterface<DetailCase> {};

TEST_P(CardChoiceDetail, PlaysTheCardTheRulesGive) {
  arrange(GetParam().situation);
  GameRules::difficulty = GetParam().difficulty;
  EXPECT_EQ(choice(), GetParam().card);
}

INSTANTIATE_TEST_SUITE_P(Situations, CardChoiceDetail, testing::ValuesIn(kDetails), testsupport::ParamName());

}  // namespace
