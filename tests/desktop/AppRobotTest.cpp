// The robot reads the game-over dialog as a person would: the three score lines must show the final totals, in
// the text panel of a landscape phone and in the framed label of a portrait screen alike.
#include <gtest/gtest.h>

#include <string>

#include "desktop/AppRobot.h"
#include "game/Game.h"
#include "support/core/DialogFixture.h"

namespace {

template <typename Fixture>
class GameOverReading : public Fixture {
 protected:
  Dialog* openGameOver(int scoreWe, int scoreThem) {
    Game::end_score_we = scoreWe;
    Game::end_score_them = scoreThem;
    Dialog* dialog = Dialog::dlgShow(this->opener_, DLG_GAME_OVER_SCORES, scoreWe - scoreThem);
    this->step(1);
    return dialog;
  }
};

using GameOverReadingLandscape = GameOverReading<uitest::DialogFixture>;
using GameOverReadingPortrait = GameOverReading<uitest::PortraitDialogFixture>;

TEST_F(GameOverReadingLandscape, FindsTheTotalsItShowsAndNamesTheFirstLineItDoesNot) {
  Dialog* dialog = openGameOver(520, 430);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(desktop::gameOverLineMissing(*dialog, 520, 430), "");
  EXPECT_EQ(desktop::gameOverLineMissing(*dialog, 520, 431), "They: 431");
  EXPECT_EQ(desktop::gameOverLineMissing(*dialog, 52, 430), "We: 52");
}

TEST_F(GameOverReadingPortrait, ReadsTheFramedLabelAndANegativeDifference) {
  Dialog* dialog = openGameOver(380, 510);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(desktop::gameOverLineMissing(*dialog, 380, 510), "");
  EXPECT_EQ(desktop::gameOverLineMissing(*dialog, 380, 500), "They: 500");
}

}  // namespace
