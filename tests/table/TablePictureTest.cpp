// Pictures of the table through the SDL software renderer while bidding, during a trick, with the round's
// results and with the history open, on three screens: none is blank, and the cards, the seat plates and the
// open panel are drawn where the tree says they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/View.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "support/ParamName.h"
#include "support/engine/PictureRegions.h"
#include "table/TableFixture.h"

namespace {

using tabletest::TableFixture;

// The value picks which state the game is played to before the picture is taken, and so which
// extra nodes the test examines.
enum class Phase { Bidding, Trick, Results, History };

struct PictureCase {
  const char* name;
  engine::Size frame;
  Phase phase;
};

const PictureCase kPictures[] = {
    {"BiddingLandscape", {1920, 1080}, Phase::Bidding}, {"BiddingPortrait", {1080, 1920}, Phase::Bidding},
    {"BiddingTablet", {2048, 1536}, Phase::Bidding},    {"TrickLandscape", {1920, 1080}, Phase::Trick},
    {"TrickPortrait", {1080, 1920}, Phase::Trick},      {"TrickTablet", {2048, 1536}, Phase::Trick},
    {"ResultsLandscape", {1920, 1080}, Phase::Results}, {"ResultsPortrait", {1080, 1920}, Phase::Results},
    {"ResultsTablet", {2048, 1536}, Phase::Results},    {"HistoryLandscape", {1920, 1080}, Phase::History},
    {"HistoryPortrait", {1080, 1920}, Phase::History},  {"HistoryTablet", {2048, 1536}, Phase::History},
};

class TablePicture : public TableFixture, public testing::WithParamInterface<PictureCase> {
 protected:
  // The running scene drawn again by the software renderer and written as PNG.
  bool screenshot(const std::string& path) {
    // The host's live renderer is handed over together with the path; the result tells whether the
    // picture was saved, and the test stops on false before it decodes anything.
    return engine::SdlRenderBackend::saveSceneScreenshot(path, host_->renderer());
  }
};

TEST_P(TablePicture, IsNotBlankAndDrawsTheTablesParts) {
  const PictureCase& pc = GetParam();
  Game* table = newTable(pc.frame);
  ASSERT_NE(table, nullptr);
  // These pointers are gathered before the last frames run and are read after them, so the nodes
  // must stay alive in the tree until the final loop.
  std::vector<const engine::Node*> parts;
  switch (pc.phase) {
    case Phase::Bidding:
      parts.push_back(table->getChildByTag(Game::kTagBidFrame));
      break;
    case Phase::Trick:
      bidOne(table);
      // Waiting for a turn counter of 3 on the human's turn puts a card from the left, top and
      // right seats on the table; getTableCard(seat)->node is read straight afterwards and relies
      // on that.
      ASSERT_TRUE(playUntil(table, [&] { return humanMayPlay(table) && g().turn_counter == 3; }));
      for (PlayerType seat : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT}) parts.push_back(Game::getTableCard(seat)->node);
      break;
    case Phase::Results:
      bidOne(table);
      ASSERT_TRUE(playUntil(table, [&] { return table->getChildByTag(Game::kTagResults) != nullptr; }));
      parts.push_back(table->getChildByTag(Game::kTagResults));
      break;
    case Phase::History:
      bidOne(table);
      // With four entries in the history there are pages to turn, so an arrow can be tapped once
      // the panel is open.
      ASSERT_TRUE(playUntil(table, [&] { return humanMayPlay(table) && g().history.size() == 4; }));
      tap(table->getScrollButton());
      tap(table->getHistoryArrow(false));
      // The page number is read after both taps, so the cards collected are those of the page now
      // on show.
      for (const CardState& c : g().history[table->getHistoryPage()].cards) parts.push_back(c.node);
      break;
  }
  // Twenty more frames let movements started by the last play or tap go on before the picture is
  // drawn.
  frames(20);
  // back() needs a hand that still holds a card, which cannot be counted on once a round has
  // reached its results.
  if (pc.phase != Phase::Results) parts.push_back(g().players[PLAYER_BOTTOM].hand.back().node);
  for (PlayerType seat : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT, PLAYER_BOTTOM})
    parts.push_back(table->getPlayerNode(seat));

  std::filesystem::create_directories(SPADES_SCREENSHOT_DIR);
  const std::string path = std::string(SPADES_SCREENSHOT_DIR) + "/table_scene_" + pc.name + ".png";
  ASSERT_TRUE(screenshot(path));
  // The file is read back from disk, so the size and content checks cover the PNG itself and not
  // just the renderer's memory.
  engine::Image image;
  ASSERT_TRUE(engine::decodePngRgba(path, image));
  EXPECT_EQ(image.width, static_cast<int>(pc.frame.width));
  EXPECT_EQ(image.height, static_cast<int>(pc.frame.height));
  for (const engine::Node* part : parts) {
    // getChildByTag gives null for a panel that is not open, so a missing part fails here before
    // its region is measured.
    ASSERT_NE(part, nullptr);
    EXPECT_GT(testsupport::variedPercent(image, part), 5);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TablePicture, testing::ValuesIn(kPictures), testsupport::ParamName());

}  // namespace
