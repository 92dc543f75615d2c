// Pictures of the main menu through the SDL software renderer, with and without a saved game, in landscape and
// portrait: none is blank, and the background, every button and the rate button are drawn where the tree says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/View.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "screens/MainMenuFixture.h"
#include "support/ParamName.h"
#include "support/engine/PictureRegions.h"
#include "support/render/SceneScreenshot.h"

namespace {

struct PictureCase {
  const char* name;
  // The picture's file: build/screenshots/menu-<file>.png.
  const char* file;
  engine::Size frame;
  bool saved;
};

const PictureCase kPictures[] = {
    {"Landscape", "landscape", {1920, 1080}, false},
    {"Portrait", "portrait", {1080, 1920}, false},
    {"SavedLandscape", "saved-landscape", {1920, 1080}, true},
    {"SavedPortrait", "saved-portrait", {1080, 1920}, true},
};

class MainMenuPicture : public menutest::MainMenuFixture, public testing::WithParamInterface<PictureCase> {
 protected:
  engine::Size frameSize() const override { return GetParam().frame; }
};

TEST_P(MainMenuPicture, IsNotBlankAndDrawsEveryButton) {
  const PictureCase& pc = GetParam();
  if (pc.saved) saveAGame();
  MainMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  // Past any press animation and the first frames.
  step(20);

  const engine::Image image = testsupport::checkedSceneScreenshot(SPADES_SCREENSHOT_DIR, std::string("menu-") + pc.file,
                                                                  host_->renderer(), pc.frame);
  ASSERT_GT(image.width, 0);

  std::vector<const engine::Node*> parts = {menu->getBackground(), button(menu, CMD_EXIT),
                                            button(menu, CMD_LEAVE_REVIEW)};
  for (const MenuItemImageZoom2* item : menu->getStack()) parts.push_back(item);
  EXPECT_EQ(menu->getStack().size(), pc.saved ? 6u : 5u);
  for (const engine::Node* part : parts) {
    ASSERT_NE(part, nullptr);
    EXPECT_GT(testsupport::variedPercent(image, part), 5) << part->getTag();
  }
  // A caption is drawn: the middle band of a button holds more than its picture's edge.
  for (const MenuItemImageZoom2* item : menu->getStack()) {
    const engine::Node* label = caption(item);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(testsupport::variedPercent(image, label), 10) << item->getTag();
  }
}

INSTANTIATE_TEST_SUITE_P(MainMenu, MainMenuPicture, testing::ValuesIn(kPictures), testsupport::ParamName());

}  // namespace
