/*
 * Checks the rating a player is left with after an online game, one table row at a time. A row
 * holds the result, both ratings and the rating to expect; the parameterised test passes the first
 * three to onlineRatingAfterGame and compares what it returns. The rows probe the edges: gaps on
 * and just past a threshold, the stop at zero and the int limits.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/rules/OnlineRating.h"
#include "support/ParamName.h"

namespace {

struct RatingCase {
  const char* name;
  int win;
  int own;
  int opponent;
  int expected;
};

// A gap equal to a threshold still belongs to that threshold's step: winning at 1000 against 1033
// gains 13, against 1034 it gains 14.
const RatingCase kRatingCases[] = {
    {"WinAgainstStrongerByTwoHundred", 1, 1000, 1200, 1017},
    {"LossBetweenEqualsKeepsRating", 0, 1000, 1000, 1000},
    {"WinBetweenEqualsGainsTwelve", 1, 1000, 1000, 1012},
    {"LossAgainstWeakerByTwoHundred", 0, 1200, 1000, 1196},
    {"GapBeyondEveryThresholdUsesLastStep", 0, 3, 900, 10},
    {"WinAgainstWeakerBeyondEveryThreshold", 1, 2000, 100, 2005},
    {"GapOnAThresholdUsesThatStep", 1, 1000, 1033, 1013},
    {"GapJustPastAThresholdUsesTheNext", 1, 1000, 1034, 1014},
    {"GapOnTheLastThreshold", 0, 1720, 1000, 1713},
    {"NoRatingsAndALossIsRaisedToZero", 0, -1, -1, 0},
    {"NoRatingsAndAWin", 1, -1, -1, 11},
    {"LossNeverGoesBelowZero", 0, 5, -300, 0},
    {"WinOnTheLastThreshold", 1, 1000, 1720, 1020},
    {"WinPastTheLastThresholdStaysOnTheLastStep", 1, 1000, 1721, 1020},
    {"WinAgainstMuchWeakerGainsFive", 1, 1721, 1000, 1726},
    {"LossAgainstMuchWeakerCostsSeven", 0, 1721, 1000, 1714},
    // Ratings come from outside: the widest ones neither overflow nor wrap.
    {"ExtremeRatingsDoNotOverflow", 1, INT_MAX, INT_MIN, INT_MAX},
    {"ExtremeGapFromBelow", 0, INT_MIN, INT_MAX, 0},
};

class OnlineRatingAfterGame : public testing::TestWithParam<RatingCase> {};

TEST_P(OnlineRatingAfterGame, MatchesTable) {
  const RatingCase& c = GetParam();
  EXPECT_EQ(onlineRatingAfterGame(c.win, c.own, c.opponent), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rating, OnlineRatingAfterGame, testing::ValuesIn(kRatingCases), testsupport::ParamName());

}  // namespace
