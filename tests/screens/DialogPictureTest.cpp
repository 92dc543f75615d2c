// Pictures of the dialogs through the SDL software renderer, landscape and portrait: none is blank, and the
// title plate, the back button and the body's buttons, panels and frames are drawn where the tree says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/NineSliceSprite.h"
#include "engine/Texture.h"
#include "engine/View.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "game/Game.h"
#include "storage/Scores.h"
#include "support/ParamName.h"
#include "support/core/DialogFixture.h"
#include "support/engine/PictureRegions.h"
#include "support/render/SceneScreenshot.h"
#include "ui/Menu2.h"
#include "ui/TextPanel.h"

namespace {

// One dialog picture to take. `kind` and `param` go straight to dlgShow, `file` becomes the tail
// of the screenshot name, and `frame` sizes both the fixture and the picture.
struct PictureCase {
  const char* name;
  const char* file;
  DialogType kind;
  int param;
  engine::Size frame;
};

// Six dialogs appear in both orientations; Rules and Difficulty are landscape only and About is
// portrait only. The two score dialogs pass 90, which is also the second entry of the best scores
// the test sets; the other rows pass -1.
const PictureCase kPictures[] = {
    {"OptionsLandscape", "options-1920x1080", DLG_OPTIONS, -1, {1920, 1080}},
    {"OptionsPortrait", "options-1080x1920", DLG_OPTIONS, -1, {1080, 1920}},
    {"InstructionsLandscape", "instructions-1920x1080", DLG_INSTRUCTIONS, -1, {1920, 1080}},
    {"InstructionsPortrait", "instructions-1080x1920", DLG_INSTRUCTIONS, -1, {1080, 1920}},
    {"BestResultsLandscape", "best-results-1920x1080", DLG_BEST_RESULTS, 90, {1920, 1080}},
    {"BestResultsPortrait", "best-results-1080x1920", DLG_BEST_RESULTS, 90, {1080, 1920}},
    {"GameOverLandscape", "game-over-1920x1080", DLG_GAME_OVER_SCORES, 90, {1920, 1080}},
    {"GameOverPortrait", "game-over-1080x1920", DLG_GAME_OVER_SCORES, 90, {1080, 1920}},
    {"NewGameLandscape", "new-game-1920x1080", DLG_NEW_GAME, -1, {1920, 1080}},
    {"NewGamePortrait", "new-game-1080x1920", DLG_NEW_GAME, -1, {1080, 1920}},
    {"ReviewLandscape", "review-1920x1080", DLG_LEAVE_REVIEW, -1, {1920, 1080}},
    {"ReviewPortrait", "review-1080x1920", DLG_LEAVE_REVIEW, -1, {1080, 1920}},
    {"RulesLandscape", "rules-1920x1080", DLG_RULES, -1, {1920, 1080}},
    {"AboutPortrait", "about-1080x1920", DLG_ABOUT, -1, {1080, 1920}},
    {"DifficultyLandscape", "difficulty-1920x1080", DLG_DIFFICULTY, -1, {1920, 1080}},
};

class DialogPicture : public uitest::DialogFixture, public testing::WithParamInterface<PictureCase> {
 protected:
  // The fixture takes its size from the same row that the screenshot call uses, so the layout and
  // the picture cannot disagree.
  engine::Size frameSize() const override { return GetParam().frame; }
};

TEST_P(DialogPicture, IsNotBlankAndDrawsItsParts) {
  const PictureCase& pc = GetParam();
  // Scores and version string are filled in before dlgShow, so they are already there while the
  // dialog is being built.
  Scores::best_scores = {120, 90, 40};
  Game::end_score_we = 520;
  Game::end_score_them = 430;
  java_.strings["javaGetVersion"] = "1.4.2";
  Dialog* dialog = Dialog::dlgShow(opener_, pc.kind, pc.param);
  ASSERT_NE(dialog, nullptr);
  step(10);

  // Every button of the page, and whatever the body shows besides its background.
  std::vector<const engine::Node*> parts;
  // Menu children are taken without a type filter, while body children must be a TextPanel or a
  // nine-slice whose source is frame.png. Any other nine-slice in the body is passed over.
  for (const engine::Node* item : dialog->getLayerMenu()->getChildren()) parts.push_back(item);
  for (const engine::Node* child : dialog->getBody()->getChildren()) {
    if (dynamic_cast<const TextPanel*>(child) != nullptr) parts.push_back(child);
    const auto* frame = dynamic_cast<const engine::NineSliceSprite*>(child);
    if (frame != nullptr && frame->getSourceName() == "frame.png") parts.push_back(child);
  }
  // Without this minimum, an empty list would let the loop at the end pass without checking
  // anything.
  ASSERT_GE(parts.size(), 2u);

  // For the first row the name is dialog-options-1920x1080. The collected pointers are used again
  // after this call, so the dialog must stay open until the loop ends.
  const engine::Image image = testsupport::checkedSceneScreenshot(
      SPADES_SCREENSHOT_DIR, std::string("dialog-") + pc.file, host_->renderer(), pc.frame);
  ASSERT_GT(image.width, 0);
  // The limit is strict: a part at exactly 5 percent fails. EXPECT lets the loop go on, so one run
  // reports every failing part by its tag.
  for (const engine::Node* part : parts)
    EXPECT_GT(testsupport::variedPercent(image, part), 5) << "tag " << part->getTag();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogPicture, testing::ValuesIn(kPictures), testsupport::ParamName());

}  // namespace
