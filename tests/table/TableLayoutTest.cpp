// The table's geometry on a landscape phone, a portrait phone and a tablet: where the seat panels stand, the
// card height, the hand rows, a full landscape hand centred between its margins, and the portrait hand's split
// into two rows between whole suits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "support/rules/Cards.h"
#include "table/TableFixture.h"
#include "ui/NodeHelpers.h"

namespace {

using tabletest::TableFixture;

struct ScreenCase {
  const char* name;
  engine::Size frame;
  bool landscape;
};

const ScreenCase kScreens[] = {
    {"LandscapePhone", {1920, 1080}, true},
    {"PortraitPhone", {1080, 1920}, false},
    {"Tablet", {2048, 1536}, true},
};

class TableLayout : public TableFixture, public testing::WithParamInterface<ScreenCase> {};

constexpr float kTolerance = 0.5f;

TEST_P(TableLayout, PanelsAndHandRowsStandWhereTheTableSays) {
  Game* table = newTable(GetParam().frame);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(isLandscape, GetParam().landscape);
  const engine::Node* left = table->getPlayerNode(PLAYER_LEFT);
  const engine::Node* top = table->getPlayerNode(PLAYER_TOP);
  const engine::Node* right = table->getPlayerNode(PLAYER_RIGHT);
  const engine::Node* bottom = table->getPlayerNode(PLAYER_BOTTOM);

  EXPECT_NEAR(table->getCardHeight(), getHeight(left) * 0.5f, kTolerance);
  EXPECT_NEAR(getPosXmiddle(top), crect.getMidX(), kTolerance);
  EXPECT_NEAR(getPosXmiddle(bottom), crect.getMidX(), kTolerance);
  EXPECT_NEAR(getPosYmiddle(left), getPosYmiddle(right), kTolerance);
  // No banner: the lower row stands half a card above the back button (plus the portrait margin).
  const float handY = getPosTop(table->getBackButton()) + table->getCardHeight() * 0.5f + (isLandscape ? 0 : 20);
  if (isLandscape) {
    EXPECT_NEAR(getPosTop(top), crect.getMaxY(), kTolerance);
    EXPECT_NEAR(getPosRight(left), getPosLeft(top), kTolerance);
    EXPECT_NEAR(getPosLeft(right), getPosRight(top), kTolerance);
    EXPECT_NEAR(getPosYmiddle(bottom), crect.getMaxY() - getHeight(top) * 1.7f, kTolerance);
    // The row of panels fits between the title and the score-sheet button.
    EXPECT_LE(getPosRight(right) - getPosLeft(left),
              getPosLeft(table->getScrollButton(), true) - (crect.getMinX() + 20) + kTolerance);
    EXPECT_GE(table->getHandY(), handY - kTolerance);
  } else {
    EXPECT_NEAR(getPosLeft(left), 0, kTolerance);
    EXPECT_NEAR(getPosRight(right), crect.getMaxX(), kTolerance);
    EXPECT_NEAR(table->getHandY(), handY, kTolerance);
    EXPECT_NEAR(table->getUpperRowY(), table->getHandY() + table->getCardHeight(), kTolerance);
    const float upperLow = table->getUpperRowY() - table->getCardHeight() * 0.1f;
    EXPECT_NEAR(getPosYmiddle(bottom), upperLow + table->getCardHeight() + getHeight(top) * 0.5f, kTolerance);
    EXPECT_NEAR(getPosYmiddle(left), getPosTop(bottom) + (getPosBottom(top) - getPosTop(bottom)) * 0.5f, kTolerance);
  }
  EXPECT_NEAR(table->getHandYLow(), table->getHandY() - table->getCardHeight() * 0.1f, kTolerance);
  EXPECT_NEAR(table->getCardWidth(), getWidth(g().players[PLAYER_BOTTOM].hand[0].node), 1.0f);
  for (const CardState& c : g().players[PLAYER_BOTTOM].hand)
    EXPECT_NEAR(getHeight(c.node), table->getCardHeight(), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Screens, TableLayout, testing::ValuesIn(kScreens),
                         [](const auto& row) { return std::string(row.param.name); });

class HandLayout : public TableFixture {
 protected:
  // The bottom hand replaced and laid out again from scratch.
  void layOut(Game* table, const char* cards) {
    table->removeCardsAll();
    g().players[PLAYER_BOTTOM].hand = testsupport::cards(cards);
    for (CardState& c : g().players[PLAYER_BOTTOM].hand) c.position = CARD_POS_HAND_ENABLED;
    table->moveCards();
  }
  static std::vector<const CardState*> upperRow() {
    std::vector<const CardState*> upper;
    for (const CardState& c : g().players[PLAYER_BOTTOM].hand)
      if (c.row) upper.push_back(&c);
    return upper;
  }
};

TEST_F(HandLayout, FullLandscapeHandRunsBetweenItsMarginsAndOneCardIsCentred) {
  Game* table = newTable({1920, 1080});
  layOut(table, "2D 5D 9D 3C 7C JC KC 4H 8H QH 2S 6S AS");
  const auto& hand = g().players[PLAYER_BOTTOM].hand;
  const float w = table->getCardWidth();
  EXPECT_NEAR(getPosLeft(hand.front().node), crect.getMinX() + 0.05f * w + 40, kTolerance);
  EXPECT_NEAR(getPosRight(hand.back().node), crect.getMaxX() - 0.05f * w - 40, kTolerance);
  // Within a suit the cards overlap; a new suit leaves a gap.
  EXPECT_LT(hand[1].node->getPositionX() - hand[0].node->getPositionX(), w);
  EXPECT_GT(hand[3].node->getPositionX() - hand[2].node->getPositionX(), w);

  layOut(table, "QH");
  table->moveCardsAdjust(false);
  EXPECT_NEAR(g().players[PLAYER_BOTTOM].hand[0].node->getPositionX(), crect.getMidX(), kTolerance);
}

struct SplitCase {
  const char* name;
  const char* hand;
  int upper;  // cards in the upper row
};

const SplitCase kSplits[] = {
    // J - d = 10, d + c = 7, J - 7 = 6 < 8: diamonds and clubs go up.
    {"ThreeFourThreeThree", "2D 5D 9D 3C 7C JC KC 4H 8H QH 2S 6S AS", 7},
    {"SixDiamondsSevenClubs", "2D 3D 4D 5D 6D 7D 2C 3C 4C 5C 6C 7C 8C", 6},
    {"SevenCardsOneRow", "2D 5D 3C 7C 4H 2S 6S", 0},
    // J - d = 12, d + c = 4, J - 4 = 9, d + c + h = 7 < 8: three groups up.
    {"OneDiamondThreeClubsThreeHeartsSixSpades", "2D 3C 7C JC 4H 8H QH 2S 3S 4S 5S 6S AS", 7},
};

class HandSplit : public HandLayout, public testing::WithParamInterface<SplitCase> {};

TEST_P(HandSplit, PortraitRowsSplitBetweenWholeSuits) {
  Game* table = newTable({1080, 1920});
  layOut(table, GetParam().hand);
  const std::vector<const CardState*> upper = upperRow();
  EXPECT_EQ(static_cast<int>(upper.size()), GetParam().upper);
  for (const CardState& c : g().players[PLAYER_BOTTOM].hand) {
    EXPECT_NEAR(c.node->getPositionY(), c.row ? table->getUpperRowY() : table->getHandY(), kTolerance);
    EXPECT_GE(getPosLeft(c.node), crect.getMinX() - kTolerance);
    EXPECT_LE(getPosRight(c.node), crect.getMaxX() + kTolerance);
  }
  // The upper row comes first in hand order, so no suit is split between the rows.
  const auto& hand = g().players[PLAYER_BOTTOM].hand;
  for (size_t i = 0; i < upper.size(); ++i) EXPECT_TRUE(hand[i].row);
}

INSTANTIATE_TEST_SUITE_P(Hands, HandSplit, testing::ValuesIn(kSplits),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
