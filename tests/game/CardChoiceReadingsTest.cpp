// The card choice where a rule's wording could be read two ways: one small situation per reading, built
// so that the other reading plays a different card (named in each row's comment).
#include <gtest/gtest.h>

#include <string>

#include "support/ParamName.h"
#include "support/rules/RulesFixture.h"

namespace {

struct ReadingCase {
  const char* name;
  Situation situation;
  const char* card;  // the card of the seat in turn
};

const ReadingCase kReadings[] = {
    // "Holds" counts a card on the table: right led its last spade and still holds spades, so the
    // partner's 5S 8S do not count as sure tricks; bottom's side is short of its bid and contests.
    // (Without the card on the table: discards the 4C.)
    {"HoldsCountsTheCardOnTheTable",
     {{"10D 10C", "5S 8S", "4D 3S", "3C 4C"}, {1, 5, 3, 4}, {2, 4, 1, 4}, PLAYER_RIGHT, "3S"},
     "3C"},
    // A trick is decided when no unplayed card scores higher, the deciding seat's own included: right's
    // AS can beat top's QS, so the trick is not counted for top's side and right takes it. (Own cards
    // left out: no contest, the 8S.)
    {"DecidedTrickCountsTheDecidersOwnCards",
     {{"KC 7S", "4H QS", "8S AS", "9D 10C"}, {3, 2, 4, 2}, {2, 3, 3, 3}, PLAYER_TOP, "QS"},
     "AS"},
    // ... and cards of every suit: nobody can beat top's QD, but the AC and KH score higher, so the
    // trick stays open and right still contests with a low play. (Led suit and spades only: the 6C.)
    {"DecidedTrickCountsCardsOfEverySuit",
     {{"3C AC", "QD JC", "6C 9H", "4C KH"}, {3, 5, 1, 3}, {1, 4, 3, 3}, PLAYER_TOP, "QD"},
     "9H"},
    // ... in the estimate for us: top led its last spade, the QS, and still holds spades, so left counts
    // only its own spades (none) and the partner's AS, already a decided trick, is not counted again; left
    // contests with a low play. (The QS left out: the opponents look spadeless, the AS counts twice, no
    // contest, the 10H.)
    {"HoldsCountsTheNextSeatsSpadeOnTheTable",
     {{"7C 10H", "4H QS", "8H AS", "4C QC"}, {0, 4, 4, 3}, {3, 6, 2, 0}, PLAYER_TOP, "QS AS 4C"},
     "7C"},
    // ... in the estimate for them: top led its last spade, the 2S, so the partner still holds spades and
    // the opponents' spades are not estimated; covering top's Nil, bottom contests with a low play. (The
    // 2S left out: left's 5S is their trick, the bids can no longer all be made, the AH.)
    {"HoldsCountsThePartnersSpadeOnTheTable",
     {{"3C 5S", "4D 2S", "2H 9H", "8D AH"}, {4, 0, 0, 2}, {11, 0, 0, 0}, PLAYER_TOP, "2S 9H"},
     "8D"},
    // ... and in how many of their spades make a trick: left led its last spade, the 7S, and right holds
    // the 2S 8S, so both opponents hold spades and the two are worth one trick; bottom contests with a low
    // play. (The 7S left out: two tricks, no contest, the KC.)
    {"HoldsCountsTheNextSeatsSpadeWhenPairingTheirs",
     {{"4C 7H 7S", "10D 8H 9H", "2S 8S AS", "KC 2H QH"}, {0, 5, 4, 2}, {2, 1, 2, 5}, PLAYER_LEFT, "7S 9H AS"},
     "2H"},
    // The same from the other opponent: right led its last spade, the 3S, beside left's 6S 10S; bottom,
    // covering top's Nil, contests with a low play. (The 3S left out: two tricks, no contest, the QC.)
    {"HoldsCountsThePreviousSeatsSpadeWhenPairingTheirs",
     {{"6D 6S 10S", "9D 6C 5H", "JC KC 3S", "QC 2H 8H"}, {1, 0, 1, 4}, {4, 0, 4, 2}, PLAYER_RIGHT, "3S"},
     "2H"},
    // ... and in the discard value's holders: right's AC, its last club, is down and still counts, so the
    // KC's 2000 is divided by three (666) and the AD's by two (1000); bottom throws the AD. (Right left
    // out: both 1000, the KC kept.)
    {"HoldsCountsTheTableCardInTheDiscardValue",
     {{"8H 6S 8S", "2C 6C 10S", "6D 10D AC", "AD 7C KC"}, {2, 0, 2, 1}, {1, 3, 3, 3}, PLAYER_TOP, "10S AC"},
     "AD"},
    // The opponents have no spades: the partner's spades are the unplayed ones, plus its winning JS,
    // which is not also counted from its hand. Top contests with a low play. (The JS counted twice:
    // the bid is made, the 7H.)
    {"PartnersSpadesAreTheUnplayedOnes",
     {{"10C 2H", "KD 7H", "2C 6H", "6D JS"}, {3, 5, 2, 5}, {2, 5, 2, 2}, PLAYER_BOTTOM, "JS 10C"},
     "KD"},
    // Left trumped the heart lead with the 4S; top follows hearts, so its 2S, the last spade, does not
    // go into this trick and stays a sure trick: the side is at its bid and top throws the AH. (Counted
    // as beaten by the trump: contest, the KH.)
    {"FollowersSpadeIsNotBeatenByTheTrump",
     {{"5D 6D 4S", "KH AH 2S", "7D 7H 10H", "8H 9H JH"}, {5, 1, 3, 2}, {3, 1, 5, 1}, PLAYER_BOTTOM, "9H 4S"},
     "AH"},
    // Top is void in the led hearts; its AS scores above the best card, so going in does not lose it:
    // with that trick counted the side cannot let the others make their bid, and top throws the 10C.
    // (Every spade going in counted as beaten: contest, the AS.)
    {"SpadeAboveTheBestCardIsNotLost",
     {{"AH QS", "10C AS", "9D 3C", "2C KC"}, {1, 4, 4, 1}, {1, 4, 2, 4}, PLAYER_LEFT, "AH"},
     "10C"},
    // The opponents' spade estimate: the one unplayed spade is top's own KS, covered by top's spades
    // at or above it, so the opponents get no spade trick; the contest goes on and top leads its sure
    // 9H. (Only spades above it: no contest, the KS.)
    {"TheirSpadesAreCoveredByOursAtOrAbove",
     {{"5H 8H", "9H KS", "5D JD", "8C 3H"}, {1, 1, 3, 2}, {1, 3, 2, 5}, PLAYER_TOP, ""},
     "9H"},
    // Strong lead: the 5C, the highest candidate, can be beaten (-1000) and still sets the starting
    // top; the 8D, the only diamond left (value 0), rises above it and is led. (Starting at 0: the 5C.)
    {"StrongLeadStartsFromTheFirstValueEvenWhenNegative",
     {{"JH 8S", "9H JS", "9C 7H", "8D 5C"}, {5, 3, 5, 3}, {2, 2, 4, 3}, PLAYER_BOTTOM, ""},
     "8D"},
    // allFollow stays true when the opponent still to play lacks the led suit that bottom holds: bottom
    // wins with its cheapest winning heart. (Cleared instead: the AH.)
    {"AllFollowHoldsWhenTheOpponentLeftIsVoid",
     {{"5D 7D", "3D 3H", "8H QS", "9H AH"}, {3, 5, 5, 4}, {1, 3, 4, 3}, PLAYER_RIGHT, "8H"},
     "9H"},
    // allFollow2 is true for the last seat although it lacks the led clubs: with no candidate under the
    // 7C's score the target becomes the AS, and top throws the AS. (False: the 7H.)
    {"AllFollow2ForTheLastSeatWhateverItHolds",
     {{"7C 8H", "7H AS", "2C 5C", "4H 9H"}, {3, 2, 4, 2}, {2, 5, 3, 1}, PLAYER_RIGHT, "5C 4H 7C"},
     "AS"},
    // With a seat still to play, allFollow2 needs the deciding seat to hold the led suit: left lacks
    // diamonds, so the target stays bottom's JC, the cheapest card that could overtake the partner's
    // 7D, and left keeps its KH. (True because top lacks diamonds too, or the partner's target taken as the
    // AS without allFollow2: the KH.)
    {"AllFollow2NeedsTheLedSuit",
     {{"2H KH", "QH 10S", "7D 6S", "JC QC"}, {3, 3, 2, 5}, {2, 4, 5, 0}, PLAYER_RIGHT, "7D QC"},
     "2H"},
    // Covering right's Nil: right threw the 2H, which scores 0, so it has no card above 0 on the table
    // and left does not stop at its first beating spade but takes with the KS. (Stopping from 0: the 9S.)
    {"CoverNilStopsOnlyAboveAPartnersZero",
     {{"9S KS", "JH 5S", "7C 2H", "QC 8S"}, {3, 2, 0, 5}, {4, 2, 0, 5}, PLAYER_TOP, "5S 2H 8S"},
     "KS"},
    // Covering right's Nil, whose 2S is down and winning: left's first spade already beats it and is
    // kept. (Only later candidates stopping: the KS.)
    {"CoverNilStopsAtTheFirstCardWhenItBeats",
     {{"JS KS", "9C QH", "3D 2S", "10D QD"}, {4, 1, 0, 4}, {6, 2, 0, 3}, PLAYER_RIGHT, "2S QD"},
     "JS"},
    // The partner's 5D stands for left, who holds the only diamonds above it, so left makes a low play
    // instead of overtaking. (Control value for the partner, to whom the JD and KD are outside: the KD.)
    {"PartnersCardStandsWhenOnlyOurCardsAreAbove",
     {{"JD KD", "4D 7H", "5D 5C", "4C 4H"}, {5, 3, 2, 2}, {3, 2, 3, 3}, PLAYER_RIGHT, "5D 4C"},
     "JD"},
    // Discard, bottom still to play diamonds: without allFollow2 the target stays the 4D even though no
    // candidate is under it, and right, holding only spades, plays its lowest. (The AS as target: the AS.)
    {"DiscardTargetBecomesTheAceOnlyUnderAllFollow2",
     {{"9C AH", "4D 4S", "5S AS", "7D 6S"}, {2, 2, 5, 1}, {5, 2, 2, 2}, PLAYER_TOP, "4D"},
     "5S"},
    // Discard under the partner's AH: the 2S is met first, then the AD, with two lower diamonds out,
    // has the greater discard value and replaces it. (A spade pick kept: the 2S.)
    {"SideCardWithAGreaterDiscardValueReplacesASpade",
     {{"4C JH", "8H AH", "3D 10C", "AD 2S"}, {2, 4, 1, 5}, {2, 2, 3, 4}, PLAYER_TOP, "AH 10C"},
     "AD"},
};

class CardChoiceReading : public RulesFixture, public testing::WithParamInterface<ReadingCase> {};

TEST_P(CardChoiceReading, PlaysTheCardThisReadingGives) {
  arrange(GetParam().situation);
  GameRules::difficulty = 2;  // every seat plays smart, so the Nil rules hold for left and right too
  EXPECT_EQ(choice(), GetParam().card);
}

INSTANTIATE_TEST_SUITE_P(Situations, CardChoiceReading, testing::ValuesIn(kReadings), testsupport::ParamName());

}  // namespace
