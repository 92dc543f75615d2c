#include <gtest/gtest.h>

#include "online/MultiplayerGame.h"

namespace {

// The rule itself is tested with the pure rules (onlineRatingAfterGame); here, which ratings the short form
// hands it.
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
