// Pictures of the online dialogs with their documents in, landscape and portrait, kept in the build's
// screenshots folder: none is blank, and the leaderboard's rows and the reward's panel are drawn where the tree
// says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Texture.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "online/MultiplayerGame.h"
#include "screens/OnlineDialogs.h"
#include "support/ParamName.h"
#include "support/core/DialogFixture.h"
#include "support/engine/PictureRegions.h"
#include "support/render/SceneScreenshot.h"
#include "ui/Menu2.h"
#include "ui/TextPanel.h"

namespace {

// Ten leaders and the own neighbourhood, as the service sends a running tournament.
const char* const kTournament = R"({"leaders":[
  {"id":"p1","name":"Annabelle Winterbottom","place":1,"score":2410},
  {"id":"p2","name":"Bo","place":2,"score":2295},
  {"id":"p3","name":"Chidi Okonkwo","place":3,"score":2240},
  {"id":"p4","name":"Dagny","place":4,"score":2190},
  {"id":"p5","name":"Étienne Lefèvre","place":5,"score":2105},
  {"id":"p6","name":"Fumiko","place":6,"score":2050},
  {"id":"p7","name":"Gustavo","place":7,"score":1990},
  {"id":"p8","name":"Hannelore-Sophie von Altenburg","place":8,"score":1940},
  {"id":"p9","name":"Ines","place":9,"score":1900},
  {"id":"p10","name":"Jack","place":10,"score":1870},
  {"id":"p40","name":"Kasia","place":40,"score":1402},
  {"id":"p41","name":"Lars","place":41,"score":1398},
  {"id":"me","name":"Maximilian","place":42,"score":1390},
  {"id":"p43","name":"Nadia","place":43,"score":1385},
  {"id":"p44","name":"Oskar","place":44,"score":1377}]})";

// Bo, in second place, stands before the winner, so the ranking in the reward picture must come
// from the places and not from the document's order.
const char* const kLastTournament = R"({"leaders":[
  {"id":"p2","name":"Bo","place":2,"score":2295},
  {"id":"p1","name":"Annabelle Winterbottom","place":1,"score":2410},
  {"id":"p3","name":"Chidi Okonkwo","place":3,"score":2240}]})";

// The frame is used twice, to set up the fixture and to take the picture, so the two cannot
// differ. The file name gets "dialog-" in front when the picture is kept.
struct PictureCase {
  const char* name;
  const char* file;
  DialogType kind;
  engine::Size frame;
};

// Each dialog comes as a landscape and portrait pair. File names must differ between cases, or one
// picture would replace another in the shared folder.
const PictureCase kPictures[] = {
    {"LeaderboardLandscape", "leaderboard-1920x1080", DLG_MULTIPLAYER_LEADERBOARD, {1920, 1080}},
    {"LeaderboardPortrait", "leaderboard-1080x1920", DLG_MULTIPLAYER_LEADERBOARD, {1080, 1920}},
    {"RewardLandscape", "reward-1920x1080", DLG_MULTIPLAYER_REWARD, {1920, 1080}},
    {"RewardPortrait", "reward-1080x1920", DLG_MULTIPLAYER_REWARD, {1080, 1920}},
    {"MenuLandscape", "online-menu-1920x1080", DLG_MULTIPLAYER_MENU, {1920, 1080}},
    {"MenuPortrait", "online-menu-1080x1920", DLG_MULTIPLAYER_MENU, {1080, 1920}},
};

class OnlinePicture : public uitest::DialogFixture, public testing::WithParamInterface<PictureCase> {
 protected:
  engine::Size frameSize() const override { return GetParam().frame; }
  // The player, reward and tournaments are static and outlive the test, so they are cleared before
  // the fixture goes down.
  void TearDown() override {
    MultiplayerGame::reset();
    DialogFixture::TearDown();
  }
};

// Opens one dialog with its data in place, collects the nodes that must be visible, then measures
// each of them in the finished picture.
TEST_P(OnlinePicture, IsNotBlankAndDrawsItsParts) {
  const PictureCase& pc = GetParam();
  java_.ints["getNetworkState"] = 1;
  // The reset has to come before the assignments below, which it would otherwise wipe.
  MultiplayerGame::reset();
  MultiplayerGame::myPlayer = {"me", "Maximilian", 42, 1390};
  MultiplayerGame::reward = 250;
  MultiplayerGame::last_tournament_id = 7;
  // Delivered before a dialog exists, so the list is just kept, and the reward dialog finds it
  // when it opens.
  onNativeGetLastTournament(kLastTournament);
  Dialog* dialog = Dialog::dlgShow(opener_, pc.kind, -1);
  ASSERT_NE(dialog, nullptr);
  // The running tournament goes to a leaderboard that is already open and is dropped otherwise, so
  // it can't be sent earlier.
  if (pc.kind == DLG_MULTIPLAYER_LEADERBOARD) onNativeGetCurrentTournament(kTournament);
  step(10);

  // Menu items come from the layer's menu. From the body only text panels and leaderboard row
  // labels are taken, so a plain decoration is not required to show variation.
  std::vector<const engine::Node*> parts;
  for (const engine::Node* item : dialog->getLayerMenu()->getChildren()) parts.push_back(item);
  for (const engine::Node* child : dialog->getBody()->getChildren()) {
    if (dynamic_cast<const TextPanel*>(child) != nullptr) parts.push_back(child);
    if (child->getTag() == Dialog::kLeaderboardRowTag) parts.push_back(child);
  }
  // With an empty list the loop at the end would pass without having looked at anything.
  ASSERT_GE(parts.size(), 3u);

  const engine::Image image = testsupport::checkedSceneScreenshot(
      SPADES_SCREENSHOT_DIR, std::string("dialog-") + pc.file, host_->renderer(), pc.frame);
  ASSERT_GT(image.width, 0);
  for (const engine::Node* part : parts) {
    const auto* label = dynamic_cast<const engine::Label*>(part);
    // More than five percent of a part's region has to vary. The tag and the label's text tell
    // which part failed.
    EXPECT_GT(testsupport::variedPercent(image, part), 5)
        << "tag " << part->getTag() << (label != nullptr ? " " + label->getString() : std::string());
  }
}

INSTANTIATE_TEST_SUITE_P(Online, OnlinePicture, testing::ValuesIn(kPictures), testsupport::ParamName());

}  // namespace
