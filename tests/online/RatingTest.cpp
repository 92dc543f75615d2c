#include <gtest/gtest.h>

#include <climits>

#include "online/MultiplayerGame.h"
#include "support/ParamName.h"

namespace {

struct RatingCase {
  const char* name;
  int result;
  int own;
  int opp;
  int expected;
};

const RatingCase kRatingCases[] = {
    {"WinAgainstStrongerByTwoHundred", 1, 1000, 1200, 1017},
    {"LossAgainstEqualKeepsRating", 0, 1000, 1000, 1000},
    {"WinAgainstEqualGainsTwelve", 1, 1000, 1000, 1012},
    {"LossAgainstWeakerByTwoHundred", 0, 1200, 1000, 1196},
    {"LossAgainstStrongerGainsForTheWidestGap", 0, 3, 900, 10},
    {"NoRatingsAndLossRaisedToZero", 0, -1, -1, 0},
    {"NoRatingsAndWin", 1, -1, -1, 11},
    // Each threshold belongs to its own step; one more point moves to the next.
    {"GapOnFirstThreshold", 1, 1000, 1033, 1013},
    {"GapJustPastFirstThreshold", 1, 1000, 1034, 1014},
    {"GapOnLastThreshold", 1, 1000, 1720, 1020},
    {"GapPastLastThresholdStaysOnLastStep", 1, 1000, 1721, 1020},
    {"WinAgainstMuchWeakerGainsFive", 1, 1721, 1000, 1726},
    {"LossAgainstMuchWeakerCostsSeven", 0, 1721, 1000, 1714},
    {"LossBelowZeroRaisedToZero", 0, 3, -500, 0},
    {"ExtremeRatingsDoNotOverflow", 1, INT_MAX, INT_MIN, INT_MAX},
    {"ExtremeGapFromBelow", 0, INT_MIN, INT_MAX, 0},
};

class CalculateRating : public testing::TestWithParam<RatingCase> {};

TEST_P(CalculateRating, MatchesTable) {
  const RatingCase& c = GetParam();
  EXPECT_EQ(MultiplayerGame::calculateRating(c.result, c.own, c.opp), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rating, CalculateRating, testing::ValuesIn(kRatingCases), testsupport::ParamName());

TEST(CalculateRatingFromPlayers, UsesOwnAndOpponentRatingsInThatOrder) {
  MultiplayerGame::reset();
  MultiplayerGame::myPlayer.rating = 1000;
  MultiplayerGame::oppPlayer.rating = 1200;
  EXPECT_EQ(MultiplayerGame::calculateRating(1), 1017);
  EXPECT_EQ(MultiplayerGame::calculateRating(0), 1004);
  MultiplayerGame::myPlayer.rating = 1200;
  MultiplayerGame::oppPlayer.rating = 1000;
  EXPECT_EQ(MultiplayerGame::calculateRating(0), 1196);
  MultiplayerGame::reset();
}

}  // namespace
