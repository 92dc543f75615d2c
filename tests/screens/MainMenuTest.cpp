// The main menu through touches on its real buttons: the stack with and without a saved game, the rate button,
// the layout on phones and tablets in both orientations, rotation (also under an open dialog), the four
// languages, every command, the one-time report of an established user, and menus over damaged stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/CommonHelpers.h"
#include "engine/Director.h"
#include "engine/RefCounted.h"
#include "engine/Sprite.h"
#include "screens/MainMenuFixture.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "support/ParamName.h"
#include "support/engine/LabelBoxes.h"
#include "ui/NodeHelpers.h"
#include "ui/TextId.h"

namespace {

using menutest::MainMenuFixture;

// Tolerance, in layout units, for positions worked out by float sums and products. overlap() also
// subtracts it, so boxes that merely touch don't count as overlapping.
constexpr float kEps = 0.05f;

// One frame size with the orientation and device class it must produce. The two flags are
// expectations, not settings: the layout test compares them with the globals the app derived from
// the frame.
struct ScreenCase {
  const char* name;
  engine::Size frame;
  bool landscape;
  bool tablet;
};

const ScreenCase kScreens[] = {
    {"PhoneLandscape", {1920, 1080}, true, false},
    {"PhonePortrait", {1080, 1920}, false, false},
    {"TabletLandscape", {2048, 1536}, true, true},
    {"TabletPortrait", {1536, 2048}, false, true},
};

// The box is in the coordinates of the node's parent, so two boxes can be compared directly only
// when their nodes share a parent.
engine::Rect boxOf(const engine::Node* node) {
  return {getPosLeft(node), getPosBottom(node), getWidth(node), getHeight(node)};
}

// Two boxes overlap only if they share more than kEps on both axes. Spans 0 to 10 and 10 to 20
// don't: 10 < 10 - 0.05 is false.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.getMinX() < b.getMaxX() - kEps && b.getMinX() < a.getMaxX() - kEps && a.getMinY() < b.getMaxY() - kEps &&
         b.getMinY() < a.getMaxY() - kEps;
}

class MainMenuScreen : public MainMenuFixture {
 protected:
  // The stack, the rate button, the exit button and the background where the layout puts them on the present
  // screen, for a screen tall enough for the stack.
  void expectMenuLayout(MainMenu* menu) {
    // A failed ASSERT returns from this helper only, and the calling test runs on. Everything
    // below may use menu without checking it again.
    ASSERT_NE(menu, nullptr);
    const std::vector<MenuItemImageZoom2*>& stack = menu->getStack();
    ASSERT_FALSE(stack.empty());
    // In portrait the stack keeps clear of a fixed 9% of the height, whatever banner the app
    // reports: 90 for a height of 1000. In landscape the app's real banner height counts.
    const float banner = isLandscape ? app_->bannerHeight : 0.09f * crect.size.height;
    // Side of the square portrait rate button: for a width of 1000 it is 250 on a phone and 200 on
    // a tablet.
    const float side = crect.size.width * (isTablet ? 0.2f : 0.25f);
    // Height taken from the top of the stack's space. In landscape the rate button stands beside
    // the stack and a rated user has none, so both give 0. Otherwise it is the button plus its
    // margin of 20, such as 250 + 20 = 270.
    const float rateRoom = isLandscape || Profile::reviewed ? 0 : side + 20;
    for (size_t i = 0; i < stack.size(); ++i) {
      EXPECT_NEAR(getPosXmiddle(stack[i]), srect.size.width / 2, kEps) << i;
      EXPECT_FLOAT_EQ(stack[i]->getScaleY(), 1) << i;
      if (i > 0) {
        // Index 0 is the topmost button. The gap to the next one down is a tenth of the first
        // button's height.
        EXPECT_NEAR(getPosBottom(stack[i - 1]) - getPosTop(stack[i]), 0.1f * getHeight(stack[0]), kEps) << i;
      }
    }
    const float top = getPosTop(stack.front());
    const float bottom = getPosBottom(stack.back());
    // The stack is centred in what the banner and the rate button leave free. On an unrated
    // portrait phone of 500 by 1000 the banner is 90 and the rate room 125 + 20 = 145, so the
    // middle is at 90 + (1000 - 90 - 145) / 2 = 472.5.
    EXPECT_NEAR((top + bottom) / 2, banner + (crect.size.height - banner - rateRoom) / 2, kEps);
    EXPECT_GE(bottom, banner - kEps);

    MenuItemImageZoom2* rate = button(menu, CMD_LEAVE_REVIEW);
    // The rate button exists exactly as long as the profile isn't marked as reviewed, so its
    // absence is checked as strictly as its presence.
    EXPECT_EQ(rate != nullptr, !Profile::reviewed);
    if (rate != nullptr) {
      EXPECT_EQ(rate->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
      EXPECT_FLOAT_EQ(rate->getScaleX(), 1);
      EXPECT_FLOAT_EQ(rate->getZoomScale(), 1.15f);
      if (isLandscape) {
        const float firstLeft = getPosLeft(stack.front());
        // The button sits in the strip left of the stack and scales with it. If the stack begins
        // at 400, the button is 200 wide and starts 40 in, so it ends at 240 and leaves 160 free
        // before the stack.
        EXPECT_NEAR(getWidth(rate), firstLeft * 0.5f, kEps);
        EXPECT_NEAR(getPosLeft(rate), crect.getMinX() + firstLeft * 0.1f, kEps);
        EXPECT_NEAR(getPosTop(rate), top, kEps);
        // The caption keeps a full line's size and wraps inside the narrow button instead of shrinking to one line.
        EXPECT_GE(caption(rate)->getScaleY(), 0.9f * caption(stack.front())->getScaleY());
      } else {
        // In portrait the button is a square in the top left corner, 20 units from both edges.
        // This is the room that rateRoom takes from the stack.
        EXPECT_NEAR(getWidth(rate), side, kEps);
        EXPECT_NEAR(getHeight(rate), side, kEps);
        EXPECT_NEAR(getPosLeft(rate), 20, kEps);
        EXPECT_NEAR(getPosTop(rate), crect.size.height - 20, kEps);
      }
    }

    MenuItemImageZoom2* exit = button(menu, CMD_EXIT);
    ASSERT_NE(exit, nullptr);
    EXPECT_NEAR(getPosRight(exit), srect.getMaxX(), kEps);
    EXPECT_NEAR(getPosBottom(exit), srect.getMinY(), kEps);

    // Every button on screen, none over another.
    const std::vector<engine::Node*>& items = menu->getLayerMenu()->getChildren();
    // The menu layer holds the stack, the exit button and perhaps the rate button, and nothing
    // else. A button left over from an earlier layout would raise the count.
    EXPECT_EQ(items.size(), stack.size() + 1 + (rate != nullptr ? 1 : 0));
    // Button boxes are relative to the menu layer, which is itself shifted up by the bottom inset.
    // Adding its position makes them comparable with the screen, and for the same reason the upper
    // limit includes the inset.
    const engine::Vec2 menuAt = menu->getLayerMenu()->getPosition();
    for (size_t i = 0; i < items.size(); ++i) {
      const engine::Rect box = boxOf(items[i]);
      EXPECT_GE(box.getMinX() + menuAt.x, -kEps) << items[i]->getTag();
      EXPECT_LE(box.getMaxX() + menuAt.x, srect.getMaxX() + kEps) << items[i]->getTag();
      EXPECT_GE(box.getMinY() + menuAt.y, -kEps) << items[i]->getTag();
      EXPECT_LE(box.getMaxY() + menuAt.y, srect.getMaxY() + app_->bottomInset + kEps) << items[i]->getTag();
      // Starting at i + 1 compares each pair once. The items share a parent, so the layer's offset
      // cancels out and isn't added here.
      for (size_t j = i + 1; j < items.size(); ++j)
        EXPECT_FALSE(overlap(box, boxOf(items[j]))) << items[i]->getTag() << " and " << items[j]->getTag();
    }

    EXPECT_EQ(menu->getLayerMenu()->getPosition(), engine::Vec2(0, app_->bottomInset));
    engine::Sprite* background = menu->getBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getParent(), menu);
    int pictures = 0;
    for (const engine::Node* child : menu->getChildren())
      pictures += dynamic_cast<const engine::Sprite*>(child) != nullptr;
    EXPECT_EQ(pictures, 1) << "one background, however often the menu was rebuilt";
    // It covers the screen.
    EXPECT_GE(getHeight(background), srect.size.height - kEps);
    EXPECT_GE(getWidth(background), srect.size.width - kEps);
    // The centre is raised by the bottom inset like the menu layer, so the picture and the buttons
    // move together.
    EXPECT_EQ(background->getPosition(), engine::Vec2(srect.size.width / 2, app_->bottomInset + srect.size.height / 2));
  }

  // Every stack caption shows its own text in the present language, and no label leaves its button.
  static void expectCaptionsFit(MainMenu* menu) {
    // Each caption carries its text id. Looking the id up again in the strings loaded now shows
    // whether the label followed the last language change.
    for (const MenuItemImageZoom2* item : menu->getStack()) {
      const engine::Label* label = caption(item);
      ASSERT_NE(label, nullptr) << item->getTag();
      EXPECT_EQ(label->getString(), GameApp::str(getLabelAppStrID(label))) << item->getTag();
    }
    EXPECT_EQ(testsupport::labelsOutsideTheirBoxes(menu), std::vector<std::string>{});
    const std::vector<std::string> texts = testsupport::labelTexts(menu);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "???"), 0);
  }

  // A new size through the application's screen-size hook, applied on the engine thread.
  void rotateTo(engine::Size frame) {
    // The hook takes whole pixels. The two frames afterwards let the change be carried out, so a
    // caller can check the new layout right away.
    app_->onScreenSizeChanged(static_cast<int>(frame.width), static_cast<int>(frame.height));
    step(2);
  }
};

// ---- the stack

struct StackCase {
  // tags lists the expected command of each stack button from top to bottom. The rate and exit
  // buttons aren't part of the stack and are checked on their own.
  const char* name;
  bool saved;
  bool reviewed;
  std::vector<int> tags;
};

const StackCase kStacks[] = {
    {"WithoutASavedGameStartsWithNewGame",
     false,
     false,
     {CMD_NEW_GAME, CMD_MULTIPLAYER, CMD_INSTRUCTIONS, CMD_BEST_RESULTS, CMD_OPTIONS}},
    {"WithASavedGameStartsWithContinue",
     true,
     false,
     {CMD_CONTINUE, CMD_NEW_GAME, CMD_MULTIPLAYER, CMD_INSTRUCTIONS, CMD_BEST_RESULTS, CMD_OPTIONS}},
    {"RatedUserHasNoRateButton",
     true,
     true,
     {CMD_CONTINUE, CMD_NEW_GAME, CMD_MULTIPLAYER, CMD_INSTRUCTIONS, CMD_BEST_RESULTS, CMD_OPTIONS}},
};

class MainMenuStack : public MainMenuScreen, public testing::WithParamInterface<StackCase> {};

TEST_P(MainMenuStack, HoldsItsButtonsTopDown) {
  const StackCase& c = GetParam();
  // The saved game and the reviewed mark decide which buttons are created, so both must be in
  // place before the menu is opened.
  if (c.saved) saveAGame();
  Profile::reviewed = c.reviewed;
  MainMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(stackTags(menu), c.tags);
  // Captions of the full stack in order. Without a saved game there is no continue button, so skip
  // is 1 and stack[0] is compared with texts[1], the new game caption.
  const TextId texts[] = {TEXT_CONTINUE,     TEXT_NEW_GAME,     TEXT_ONLINE_GAME,
                          TEXT_INSTRUCTIONS, TEXT_BEST_RESULTS, TEXT_OPTIONS};
  const size_t skip = c.saved ? 0 : 1;
  for (size_t i = 0; i < menu->getStack().size(); ++i)
    EXPECT_EQ(getLabelAppStrID(caption(menu->getStack()[i])), texts[i + skip]) << i;
  EXPECT_EQ(getLabelAppStrID(caption(button(menu, CMD_EXIT))), TEXT_EXIT);
  MenuItemImageZoom2* rate = button(menu, CMD_LEAVE_REVIEW);
  EXPECT_EQ(rate != nullptr, !c.reviewed);
  if (rate != nullptr) {
    EXPECT_EQ(getLabelAppStrID(caption(rate)), TEXT_LEAVE_REVIEW);
    // The rate button is expected as the menu layer's last child, after the stack and the exit
    // button.
    EXPECT_EQ(menu->getLayerMenu()->getChildren().back(), rate);
  }
  expectMenuLayout(menu);
}

INSTANTIATE_TEST_SUITE_P(MainMenu, MainMenuStack, testing::ValuesIn(kStacks), testsupport::ParamName());

// ---- layout on every screen, before and after a rotation

class MainMenuLayout : public MainMenuScreen, public testing::WithParamInterface<ScreenCase> {
 protected:
  engine::Size frameSize() const override { return GetParam().frame; }
};

TEST_P(MainMenuLayout, StackRateAndExitButtonsStandWhereTheScreenSays) {
  // The expected values in expectMenuLayout() are computed from these globals, so a frame classed
  // wrongly has to stop the test here. Otherwise the layout would be measured against the wrong
  // rules.
  ASSERT_EQ(isLandscape, GetParam().landscape);
  ASSERT_EQ(isTablet, GetParam().tablet);
  for (const bool saved : {false, true}) {
    for (const bool reviewed : {false, true}) {
      SCOPED_TRACE(std::string(saved ? "saved" : "no save") + (reviewed ? ", rated" : ", not rated"));
      // All four combinations run in one app, and the saved game outlives the menu that showed it.
      // Each round therefore clears it before making its own.
      Game::saveReset();
      if (saved) saveAGame();
      Profile::reviewed = reviewed;
      expectMenuLayout(openMenu());
    }
  }
}

// Removing the rate button frees its height plus the margin, and the centre of the free space
// rises by half of that. A phone width of 1000 gives (250 + 20) / 2 = 135. In landscape nothing
// moves, as the button took no height there.
TEST_P(MainMenuLayout, PortraitStackMakesRoomForTheRateButton) {
  MainMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  // The middle is kept as a number, so it stays valid whatever resize() does to the buttons.
  const float unratedMiddle = getPosYmiddle(menu->getStack()[2]);
  Profile::reviewed = true;
  menu->resize();
  const float ratedMiddle = getPosYmiddle(menu->getStack()[2]);
  const float lowered = isLandscape ? 0 : (crect.size.width * (isTablet ? 0.2f : 0.25f) + 20) / 2;
  EXPECT_NEAR(ratedMiddle - unratedMiddle, lowered, kEps);
}

TEST_P(MainMenuLayout, RotationRebuildsTheMenuForTheNewScreen) {
  saveAGame();
  MainMenu* menu = openMenu();
  // A banner from now on: in portrait the buttons stand above it.
  java_.floats["getBannerAdHeightPercent"] = 0.08f;
  // Width and height are swapped, so each screen is turned into the other orientation and back
  // again.
  const engine::Size turned(GetParam().frame.height, GetParam().frame.width);
  rotateTo(turned);
  ASSERT_EQ(isLandscape, !GetParam().landscape);
  // Shows that the app picked up the banner share set after the menu was opened. Without this the
  // checks below could pass with no banner at all.
  ASSERT_GT(app_->bannerHeight, 0);
  // A rotation rebuilds the contents of the same layer, so menu stays valid. Pointers to single
  // buttons should be fetched again, as button() does on each call.
  EXPECT_EQ(mainMenu, menu);
  expectMenuLayout(menu);
  expectCaptionsFit(menu);
  rotateTo(GetParam().frame);
  ASSERT_EQ(isLandscape, GetParam().landscape);
  expectMenuLayout(menu);
  expectCaptionsFit(menu);
  // The rebuilt buttons work.
  press(button(menu, CMD_OPTIONS));
  ASSERT_NE(topDialog(), nullptr);
  EXPECT_EQ(topDialog()->getKind(), DLG_OPTIONS);
}

TEST_P(MainMenuLayout, RotationUnderAnOpenDialogKeepsTheMenuPausedUntilItCloses) {
  MainMenu* menu = openMenu();
  press(button(menu, CMD_OPTIONS));
  Dialog* options = topDialog();
  ASSERT_NE(options, nullptr);
  ASSERT_EQ(options->getKind(), DLG_OPTIONS);
  // The menu is laid out again while it is paused and covered, and the dialog must survive as the
  // same object.
  rotateTo(engine::Size(GetParam().frame.height, GetParam().frame.width));
  expectMenuLayout(menu);
  EXPECT_EQ(topDialog(), options);
  // The count must still be 1 after the rebuild. At 2, closing the dialog would take back only one
  // pause and the menu would stay dead; at 0, its buttons would work beneath the dialog.
  EXPECT_EQ(menu->getPauseCount(), 1);
  EXPECT_FALSE(menu->getMenusEnabled());
  EXPECT_FALSE(menu->isDialogVisible());

  // Where the menu's instructions button now stands, the dialog lies on top: nothing opens.
  press(button(menu, CMD_INSTRUCTIONS));
  EXPECT_EQ(topDialog(), options);

  press(options->getBackButton());
  // Closing takes several frames. Only after them are the pause and the disabled menus expected to
  // be undone.
  step(6);
  EXPECT_EQ(menu->getPauseCount(), 0);
  EXPECT_TRUE(menu->getMenusEnabled());
  EXPECT_TRUE(menu->isDialogVisible());
  press(button(menu, CMD_INSTRUCTIONS));
  ASSERT_NE(topDialog(), nullptr);
  EXPECT_EQ(topDialog()->getKind(), DLG_INSTRUCTIONS);
}

// Each language relabels the open menu, and a menu built in it looks the same: every caption its own text,
// none outside its button.
TEST_P(MainMenuLayout, EveryLanguageFitsItsButtons) {
  // With a saved game the stack has all six buttons, so the continue caption is checked in each
  // language too.
  saveAGame();
  MainMenu* menu = openMenu();
  for (const char* language : {"fr", "es", "de", "en"}) {
    SCOPED_TRACE(language);
    // The order matters: the language is chosen, then its strings are loaded, and only then are
    // the open layers told to relabel. Telling them earlier would make them read the previous
    // strings.
    Profile::lang = language;
    GameApp::loadStrings();
    ASSERT_EQ(GameApp::texts.size(), static_cast<size_t>(TEXT_COUNT));
    Layer1::procLayers(PROC_LANGUAGE, 0);
    expectCaptionsFit(menu);
    expectMenuLayout(menu);
    EXPECT_EQ(caption(button(menu, CMD_NEW_GAME))->getString(), GameApp::str(TEXT_NEW_GAME));
    EXPECT_EQ(caption(button(menu, CMD_LEAVE_REVIEW))->getString(), GameApp::str(TEXT_LEAVE_REVIEW));
  }
  // Here the strings are loaded before the scene exists, so the captions come from building the
  // menu and not from the language message that relabelled it above.
  for (const char* language : {"fr", "es", "de"}) {
    SCOPED_TRACE(std::string("built in ") + language);
    Profile::lang = language;
    GameApp::loadStrings();
    menu = openMenu();
    expectCaptionsFit(menu);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MainMenuLayout, testing::ValuesIn(kScreens), testsupport::ParamName());

// ---- a screen too short for the stack

struct ShortCase {
  // bannerShare is the platform's answer to the banner height request, and shrinks says whether
  // the stack must be scaled down to fit above that banner.
  const char* name;
  float bannerShare;
  bool saved;
  bool shrinks;
};

const ShortCase kShortScreens[] = {
    {"LowBannerKeepsTheStack", 0.1f, true, false},
    {"TallBannerShrinksTheStack", 0.3f, true, true},
    {"TallBannerShrinksTheShorterStackToo", 0.35f, false, true},
};

class MainMenuShortScreen : public MainMenuScreen, public testing::WithParamInterface<ShortCase> {};

TEST_P(MainMenuShortScreen, StackFitsBetweenTheBannerAndTheTop) {
  const ShortCase& c = GetParam();
  java_.floats["getBannerAdHeightPercent"] = c.bannerShare;
  // The share is set first because this call lays the screen out again with it; the check of
  // bannerHeight below confirms that it was taken over.
  app_->doRotate(1920, 1080);
  ASSERT_TRUE(isLandscape);
  const float banner = app_->bannerHeight;
  ASSERT_GT(banner, 0);
  if (c.saved) saveAGame();
  MainMenu* menu = openMenu();
  const std::vector<MenuItemImageZoom2*>& stack = menu->getStack();
  const float top = getPosTop(stack.front());
  const float bottom = getPosBottom(stack.back());
  EXPECT_LE(top, srect.size.height + kEps);
  EXPECT_GE(bottom, banner - kEps);
  // Shrunken or not, the stack is centred between banner and top; in landscape the rate button
  // takes no height. With a height of 1000 and a banner of 300 the middle is at 300 + 700 / 2 =
  // 650.
  EXPECT_NEAR((top + bottom) / 2, banner + (crect.size.height - banner) / 2, kEps);
  if (c.shrinks) {
    // A shrunken stack uses the whole free height, so it is no smaller than needed: from 300 to
    // 1000 in the example above.
    EXPECT_NEAR(top - bottom, srect.size.height - banner, kEps);
  }
  for (size_t i = 0; i < stack.size(); ++i) {
    // Both axes of every button are compared with the first button's X scale. One factor thus
    // serves the whole stack, and no picture or caption is stretched.
    EXPECT_FLOAT_EQ(stack[i]->getScaleX(), stack[0]->getScaleX()) << i;
    EXPECT_FLOAT_EQ(stack[i]->getScaleY(), stack[0]->getScaleX()) << i;
    if (i > 0) {
      EXPECT_NEAR(getPosBottom(stack[i - 1]) - getPosTop(stack[i]), 0.1f * getHeight(stack[0]), kEps);
    }
  }
  if (c.shrinks) {
    EXPECT_LT(stack[0]->getScaleX(), 1);
    // A press zooms from the shrunken size and settles back to it.
    EXPECT_EQ(stack[0]->getScaleOrigin(), engine::Vec2(stack[0]->getScaleX(), stack[0]->getScaleY()));
  } else {
    EXPECT_FLOAT_EQ(stack[0]->getScaleX(), 1);
  }
  expectCaptionsFit(menu);
}

INSTANTIATE_TEST_SUITE_P(MainMenu, MainMenuShortScreen, testing::ValuesIn(kShortScreens), testsupport::ParamName());

// ---- commands

struct CommandCase {
  // One press and all it may cause. DLG_NONE and SCENE_NONE mean that no dialog or scene may
  // appear, network is the state the platform reports, and a null mustCall or mustNotCall skips
  // that check.
  const char* name;
  bool saved;
  int network;
  CommandType press;
  DialogType dialog;
  SceneType scene;
  const char* mustCall;
  const char* mustNotCall;
};

const CommandCase kCommands[] = {
    {"NewGameWithoutASaveOpensTheTable", false, -1, CMD_NEW_GAME, DLG_NONE, SCENE_GAME, nullptr, nullptr},
    {"NewGameWithASaveAsksFirst", true, -1, CMD_NEW_GAME, DLG_NEW_GAME, SCENE_NONE, nullptr, nullptr},
    {"ContinueOpensTheTable", true, -1, CMD_CONTINUE, DLG_NONE, SCENE_GAME, nullptr, nullptr},
    {"Instructions", false, -1, CMD_INSTRUCTIONS, DLG_INSTRUCTIONS, SCENE_NONE, nullptr, nullptr},
    {"BestResults", true, -1, CMD_BEST_RESULTS, DLG_BEST_RESULTS, SCENE_NONE, nullptr, nullptr},
    {"Options", false, -1, CMD_OPTIONS, DLG_OPTIONS, SCENE_NONE, nullptr, nullptr},
    {"OnlineWithoutANetworkSaysSo", false, -1, CMD_MULTIPLAYER, DLG_NO_CONNECTION, SCENE_NONE, nullptr,
     "getUserJson(0)"},
    {"OnlineAsksForTheOwnProfile", false, 0, CMD_MULTIPLAYER, DLG_MULTIPLAYER_MENU, SCENE_NONE, "getUserJson(0)",
     nullptr},
};

class MainMenuCommand : public MainMenuScreen, public testing::WithParamInterface<CommandCase> {};

TEST_P(MainMenuCommand, PressingTheButton) {
  const CommandCase& c = GetParam();
  if (c.saved) saveAGame();
  // A full copy taken before the press, so that any change to a saved game shows up in the
  // comparison below.
  const GameState before = Game::gstate;
  java_.ints["getNetworkState"] = c.network;
  // Starts with the online mark set, so the single-game commands have something to clear. From
  // false, the check below would prove nothing.
  Game::isMultiplayer = true;
  MainMenu* menu = openMenu();
  // A scene switch destroys the menu within the press's frames; held until the checks have read it.
  engine::RefPtr<MainMenu> held(menu);
  // Opening the menu makes platform calls of its own. Dropping them leaves only what the press
  // caused, so the exact counts below hold.
  java_.calls.clear();
  press(button(menu, c.press));

  std::vector<SceneType> scenes;
  // The expected list has one scene or none, so a scene requested twice fails as well as a missing
  // or wrong one.
  if (c.scene != SCENE_NONE) scenes.push_back(c.scene);
  EXPECT_EQ(requestedScenes(), scenes);
  // Every single-game entry clears an online game's mark; the online entry leaves the mark to the table.
  if (c.press == CMD_NEW_GAME || c.press == CMD_CONTINUE) {
    EXPECT_FALSE(Game::isMultiplayer);
  }
  // The saved game is dropped only when there is none to keep.
  EXPECT_EQ(Game::saveIsExist(), c.saved);
  if (c.saved) {
    EXPECT_TRUE(Game::gstate == before);
  }

  Dialog* dialog = topDialog();
  if (c.dialog == DLG_NONE) {
    EXPECT_EQ(dialog, nullptr);
  } else {
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getKind(), c.dialog);
    EXPECT_EQ(dialog->getParam(), -1);
    EXPECT_EQ(dialog->getParent(), menu);
    // The dialog reports its commands back to the menu that opened it. The cast picks out the
    // menu's CommandDelegate base, so both sides of the comparison have the same pointer type.
    EXPECT_EQ(dialog->getDelegate(), static_cast<CommandDelegate*>(menu));
    EXPECT_TRUE(dialog->isDialogVisible());
    EXPECT_FALSE(menu->isDialogVisible());
    EXPECT_EQ(menu->getPauseCount(), 1);
  }
  const std::vector<std::string> calls = java_.invocations();
  if (c.mustCall != nullptr) {
    EXPECT_EQ(std::count(calls.begin(), calls.end(), c.mustCall), 1);
  }
  if (c.mustNotCall != nullptr) {
    EXPECT_EQ(std::count(calls.begin(), calls.end(), c.mustNotCall), 0);
  }

  if (c.scene != SCENE_NONE) {
    // The menu leaves with its scene.
    EXPECT_FALSE(menu->getAcceptsCommands());
    // Gives up the reference that kept the menu alive through the checks. From here on menu may be
    // destroyed and must not be used; only the global is read.
    held.reset();
    step(2);
    EXPECT_EQ(mainMenu, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(MainMenu, MainMenuCommand, testing::ValuesIn(kCommands), testsupport::ParamName());

TEST_F(MainMenuScreen, NewGameWithoutASaveStartsFromAFreshRecord) {
  // What a finished game leaves behind: no saved game, but its totals.
  Game::gstate.score_we = 520;
  // Set with no saved game present, so the record differs from a default one before the press.
  // Otherwise the comparison with GameState{} would pass without any reset.
  Game::gstate.round = 9;
  ASSERT_FALSE(Game::saveIsExist());
  MainMenu* menu = openMenu();
  press(button(menu, CMD_NEW_GAME));
  EXPECT_TRUE(Game::gstate == GameState{});
  EXPECT_EQ(requestedScenes(), std::vector<SceneType>{SCENE_GAME});
}

TEST_F(MainMenuScreen, NewGameAndContinueOpenTheRealTable) {
  // Takes away the recording factory, so the presses below build and run the real scenes.
  Layer1::setSceneFactory(nullptr);
  MainMenu* menu = openMenu();
  press(button(menu, CMD_NEW_GAME));
  step(2);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->getParent(), engine::Director::getInstance()->getRunningScene());
  EXPECT_EQ(mainMenu, nullptr);
  EXPECT_TRUE(Game::saveIsExist());
  // The deal, card by card (the pictures belong to the table).
  auto deal = [] {
    // Suit and value of every card, by player and by place in the hand. Comparing the lists finds
    // a card that moved between hands, not just a missing one.
    std::vector<std::pair<int, int>> cards;
    for (const PlayerState& p : Game::gstate.players)
      for (const CardState& c : p.hand) cards.emplace_back(c.suit, c.value);
    return cards;
  };
  const auto dealt = deal();
  // Four hands of thirteen. A shorter deal would make the comparison after continuing weaker.
  ASSERT_EQ(dealt.size(), 52u);

  // Back at the menu, the game is continued as it was.
  menu = openMenu();
  ASSERT_NE(button(menu, CMD_CONTINUE), nullptr);
  press(button(menu, CMD_CONTINUE));
  step(2);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(deal(), dealt);
}

TEST_F(MainMenuScreen, CommandsWithoutAButtonOfTheirOwn) {
  MainMenu* menu = openMenu();
  // Continue without a saved game does nothing.
  EXPECT_TRUE(menu->command(CMD_CONTINUE, nullptr));
  // The command counts as handled even though nothing comes of it. Two frames pass first, so a
  // scene request that arrives late would be seen too.
  step(2);
  EXPECT_TRUE(requestedScenes().empty());
  // The online game starts the table marked as online.
  EXPECT_TRUE(menu->command(CMD_NEW_GAME_ONLINE, nullptr));
  // Unlike the new game and continue commands, this one must leave the mark set, since the table
  // is opened by the same scene type in both cases.
  EXPECT_TRUE(Game::isMultiplayer);
  EXPECT_EQ(requestedScenes(), std::vector<SceneType>{SCENE_GAME});
}

TEST_F(MainMenuScreen, CommandsOfTheLayerBaseStillWork) {
  MainMenu* menu = openMenu();
  EXPECT_TRUE(menu->command(CMD_MENUS_OFF, nullptr));
  EXPECT_FALSE(menu->getMenusEnabled());
  EXPECT_TRUE(menu->command(CMD_MENUS_ON, nullptr));
  EXPECT_TRUE(menu->getMenusEnabled());
  // False means that neither the menu nor its base handled the command. The menu has to pass on
  // what it doesn't know instead of claiming it.
  EXPECT_FALSE(menu->command(CMD_SELECT, nullptr));
}

// ---- exit

class MainMenuExit : public MainMenuScreen, public testing::WithParamInterface<CommandType> {};

// Normally a save is only marked as pending and written in a later frame. Exiting leaves no such
// frame to rely on, so the command must write both stores before it returns.
TEST_P(MainMenuExit, WritesPendingSavesAtOnceAndEndsTheEngine) {
  MainMenu* menu = openMenu();
  Profile::gamesTotal = 7;
  Profile::save();
  Scores::best_scores = {150, 40};
  Scores::save();
  EXPECT_TRUE(menu->command(GetParam(), nullptr));
  // Written before any further frame could have done it.
  EXPECT_EQ(Profile::needSave, 0);
  EXPECT_EQ(Scores::needSave, 0);
  // The values in memory are wiped before loading, so 7 games and the two scores can only come
  // from the stored documents.
  Profile::gamesTotal = 0;
  Scores::best_scores.clear();
  Profile::load();
  Scores::load();
  EXPECT_EQ(Profile::gamesTotal, 7);
  EXPECT_EQ(Scores::best_scores, (std::vector<int32_t>{150, 40}));
  // The command only asks for the end. The engine is still running when it returns and stops in
  // the next frame.
  EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
  host_->stepFrame();
  EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

INSTANTIATE_TEST_SUITE_P(MainMenu, MainMenuExit, testing::Values(CMD_EXIT, CMD_BACK),
                         [](const testing::TestParamInfo<CommandType>& row) {
                           // Names the two test instances by hand, since the parameter is a bare
                           // command with no name field for ParamName to use.
                           return std::string(row.param == CMD_EXIT ? "Exit" : "Back");
                         });

TEST_F(MainMenuScreen, ExitButtonEndsTheEngine) {
  MainMenu* menu = openMenu();
  Profile::needSave = 0;
  press(button(menu, CMD_EXIT));
  EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

// ---- rating

class PortraitMainMenu : public MainMenuScreen {
 protected:
  // In portrait the rate button takes height from the stack, so its removal can be seen in the
  // stack's position.
  engine::Size frameSize() const override { return {1080, 1920}; }
};

TEST_F(PortraitMainMenu, RateButtonGoesAtOnceAndStaysAwayAfterARotation) {
  MainMenu* menu = openMenu();
  MenuItemImageZoom2* rate = button(menu, CMD_LEAVE_REVIEW);
  ASSERT_NE(rate, nullptr);
  const float stackMiddle = getPosYmiddle(menu->getStack()[0]);
  java_.calls.clear();
  press(rate);
  // The press removes the button from the menu, so rate must not be used after this point.
  EXPECT_EQ(button(menu, CMD_LEAVE_REVIEW), nullptr);
  EXPECT_TRUE(Profile::reviewed);
  // The whole list is compared, so the rating request must be made once and must be the only
  // platform call.
  EXPECT_EQ(java_.invocations(), std::vector<std::string>{"javaCallRateGame()"});
  EXPECT_TRUE(requestedScenes().empty());
  // The stack moves into the room the button took only at the next layout.
  EXPECT_FLOAT_EQ(getPosYmiddle(menu->getStack()[0]), stackMiddle);

  // Each turn rebuilds the buttons from the profile. The button must stay away both in the other
  // orientation and back in the first one.
  rotateTo({1920, 1080});
  EXPECT_EQ(button(menu, CMD_LEAVE_REVIEW), nullptr);
  rotateTo({1080, 1920});
  EXPECT_EQ(button(menu, CMD_LEAVE_REVIEW), nullptr);
  expectMenuLayout(menu);
  // The mark reached the profile's document.
  step(1);
  Profile::reviewed = false;
  Profile::load();
  EXPECT_TRUE(Profile::reviewed);
}

TEST_F(PortraitMainMenu, LeaveReviewOnceRatedDoesNothing) {
  Profile::reviewed = true;
  MainMenu* menu = openMenu();
  java_.calls.clear();
  // Cleared after the menu is open, so a nonzero value at the end could only come from the
  // command.
  Profile::needSave = 0;
  EXPECT_TRUE(menu->command(CMD_LEAVE_REVIEW, nullptr));
  EXPECT_TRUE(java_.invocations().empty());
  EXPECT_EQ(Profile::needSave, 0);
}

// ---- lifecycle, touches and dialogs

TEST_F(MainMenuScreen, OpeningJoinsThePauseListAndShowsTheBanner) {
  MainMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getSceneType(), SCENE_MAIN_MENU);
  EXPECT_EQ(menu->getLayerNameBase(), "MAIN_MENU");
  EXPECT_TRUE(menu->getIsMainMenuLayer());
  EXPECT_EQ(menu->getLocalZOrder(), MainMenu::kZOrder);
  // Exactly one entry: the menu joined once, and nothing else is registered beside it.
  ASSERT_EQ(PauseDelegate::pauseVector.size(), 1u);
  EXPECT_EQ(PauseDelegate::pauseVector[0], static_cast<PauseDelegate*>(menu));
  EXPECT_EQ(PauseDelegate::pauseVector[0]->getPauseName(), "MainMenu");
  const std::vector<std::string> calls = java_.invocations();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "changeBannerAdVisibility(true)"), 1);
  EXPECT_TRUE(menu->getMenusEnabled());
  EXPECT_NE(menu->getTouchListener(), nullptr);
  // The built-in scene factory builds this very screen.
  Layer1::setSceneFactory(nullptr);
  // This scene is created but never run. The global still points to its menu at once, so it is set
  // when the menu is built and not when the scene starts.
  engine::Scene* scene = Layer1::createScene(SCENE_MAIN_MENU);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<MainMenu*>(scene->getChildren()[0]), nullptr);
  EXPECT_EQ(mainMenu, scene->getChildren()[0]);
}

TEST_F(MainMenuScreen, SwallowsTouchesSoNothingBehindHearsThem) {
  MainMenu* menu = openMenu();
  uitest::Opener* behind = uitest::Opener::create();
  ASSERT_NE(behind, nullptr);
  behind->touchesEnable();
  // Order -1 puts the listener behind the menu in the same scene, so a touch reaches it only if
  // the menu lets it through.
  menu->getParent()->addChild(behind, -1);
  step(1);
  // A touch on the background, left of the stack.
  const engine::Vec2 empty(getPosLeft(menu->getStack()[0]) / 2, srect.size.height * 0.5f);
  host_->touchWorld(engine::TouchPhase::Began, 0, empty);
  host_->touchWorld(engine::TouchPhase::Ended, 0, empty);
  step(2);
  EXPECT_TRUE(behind->log.empty());
  // Buttons still take theirs.
  press(button(menu, CMD_INSTRUCTIONS));
  ASSERT_NE(topDialog(), nullptr);
  EXPECT_EQ(topDialog()->getKind(), DLG_INSTRUCTIONS);
  EXPECT_TRUE(behind->log.empty());
}

TEST_F(MainMenuScreen, IsDialogVisibleWhileNoDialogIsOpenAboveIt) {
  MainMenu* menu = openMenu();
  EXPECT_TRUE(menu->isDialogVisible());
  press(button(menu, CMD_BEST_RESULTS));
  Dialog* best = topDialog();
  ASSERT_NE(best, nullptr);
  EXPECT_FALSE(menu->isDialogVisible());
  press(best->getBackButton());
  step(6);
  EXPECT_EQ(topDialog(), nullptr);
  EXPECT_TRUE(menu->isDialogVisible());
}

TEST_F(MainMenuScreen, TwoQuickPressesRunOnlyTheFirst) {
  MainMenu* menu = openMenu();
  // Both touches are sent without a frame in between, so the second arrives before the dialog of
  // the first has had a frame to cover the menu.
  for (CommandType pressed : {CMD_OPTIONS, CMD_INSTRUCTIONS}) {
    const engine::Node* item = button(menu, pressed);
    const engine::Vec2 at = item->nodeToWorld(engine::Vec2(item->getContentSize().width / 2, 10));
    host_->touchWorld(engine::TouchPhase::Began, 0, at);
    host_->touchWorld(engine::TouchPhase::Ended, 0, at);
  }
  step(3);
  ASSERT_NE(topDialog(), nullptr);
  EXPECT_EQ(topDialog()->getKind(), DLG_OPTIONS);
  int dialogs = 0;
  // topDialog() sees only the newest layer. Counting over all layers also finds a second dialog
  // hidden beneath it.
  for (const Layer1* layer : Layer1::layers) dialogs += dynamic_cast<const Dialog*>(layer) != nullptr;
  EXPECT_EQ(dialogs, 1);
}

// ---- the report of an established user

struct LeadCase {
  // One user's history against the thresholds in force. sent says whether opening the menu must
  // make the report.
  const char* name;
  bool alreadySent;
  int remoteDays;   // 0: the remote setting is unset
  int remoteHands;  // 0: the remote setting is unset
  double daysSinceInstall;
  int handsPlayed;
  bool sent;
};

// With no remote settings the rows put the limits at 2 days and 3 hands. A remote value replaces
// its own default only, upwards or downwards: with 5 remote days, 4.9 days fail and 5.0 pass,
// still with 3 hands.
const LeadCase kLeads[] = {
    {"DefaultThresholdsMet", false, 0, 0, 2.0, 3, true},
    {"DayShortOfTheDefault", false, 0, 0, 1.99, 3, false},
    {"HandShortOfTheDefault", false, 0, 0, 2.0, 2, false},
    {"RemoteDaysNotYet", false, 5, 0, 4.9, 3, false},
    {"RemoteDaysMet", false, 5, 0, 5.0, 3, true},
    {"RemoteHandsNotYet", false, 0, 10, 30, 9, false},
    {"RemoteHandsMet", false, 0, 10, 30, 10, true},
    {"RemoteThresholdsBelowTheDefaults", false, 1, 1, 1.0, 1, true},
    {"AlreadySent", true, 0, 0, 30, 30, false},
};

class MainMenuLead : public MainMenuScreen, public testing::WithParamInterface<LeadCase> {};

TEST_P(MainMenuLead, ReportedOnceBothThresholdsAreMet) {
  const LeadCase& c = GetParam();
  java_.longs["tagManager_getLong(\"generate_lead_days\")"] = c.remoteDays;
  java_.longs["tagManager_getLong(\"generatde_lead_hands_played\")"] = c.remoteHands;
  // Any other key answers a value that would meet every threshold.
  java_.longs["tagManager_getLong"] = 1;
  const int64_t now = getCurrentTimeMilliseconds64() / 1000;
  // Moves the install back from now, in whole seconds. 2.0 days are 172800 seconds and just meet
  // the default; 1.99 days are 171936 and fall 864 short.
  Profile::installTime = static_cast<time_t>(now - static_cast<int64_t>(c.daysSinceInstall * 86400));
  Profile::handsPlayed = c.handsPlayed;
  Profile::generateLeadSend = c.alreadySent;
  java_.calls.clear();
  openMenu();
  const std::vector<std::string> calls = java_.invocations();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "javaSendGenerateLead()"), c.sent ? 1 : 0);
  // The flag ends up set if the report was made now or earlier, so an already reported user must
  // not lose it.
  EXPECT_EQ(Profile::generateLeadSend, c.sent || c.alreadySent);
  if (c.sent) {
    // Written at once, not at the next frame's pending save.
    Profile::generateLeadSend = false;
    Profile::load();
    EXPECT_TRUE(Profile::generateLeadSend);
  }
  // The next menu does not report again.
  java_.calls.clear();
  // A second menu with the same profile. For a user who was just reported, only the stored flag
  // holds back another report, as the thresholds are still met.
  openMenu();
  const std::vector<std::string> again = java_.invocations();
  EXPECT_EQ(std::count(again.begin(), again.end(), "javaSendGenerateLead()"), 0);
}

INSTANTIATE_TEST_SUITE_P(MainMenu, MainMenuLead, testing::ValuesIn(kLeads), testsupport::ParamName());

// ---- damaged stores

class MainMenuOverDamagedStores : public MainMenuScreen {
 protected:
  // The document with one field's value replaced, for every field and every kind of damage.
  static std::vector<std::string> damagedCopies(const std::string& document) {
    // The damage is done line by line, which relies on the document having one field per line.
    std::vector<std::string> lines;
    std::istringstream in(document);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<std::string> copies;
    for (size_t i = 0; i < lines.size(); ++i) {
      // Only lines with a key followed by a colon are fields. Brackets and bare array entries are
      // skipped here, but stay in each copy.
      const size_t colon = lines[i].find("\":");
      if (colon == std::string::npos) continue;
      const std::string head = lines[i].substr(0, colon + 2);
      // Remembers whether the line ended in a comma, so a field on a single line is replaced
      // without breaking the syntax: a line "round": 9, becomes "round": null, with its comma.
      const bool last = lines[i].back() != ',';
      for (const char* value : {" \"damaged\"", " -2147483648", " 2147483647", " [1, \"x\"]", " {}", " null"}) {
        std::string copy;
        // Only line i changes. Where a value runs over several lines, the rest of it stays behind,
        // so that copy is malformed as a document too.
        for (size_t j = 0; j < lines.size(); ++j) copy += (j == i ? head + value + (last ? "" : ",") : lines[j]) + "\n";
        copies.push_back(copy);
      }
    }
    // Cut short, and not a document at all.
    copies.push_back(document.substr(0, document.size() / 2));
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // three odd bytes and seven letters make 10.
    copies.push_back(std::string("\x01\xff\x00garbage", 10));
    return copies;
  }

  // A menu over the stores as they are now: its stack, its captions and a dialog from it work.
  void expectAWorkingMenu() {
    MainMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // The stack must agree with what loading left: five buttons, and the continue button as a
    // sixth if a saved game came through the damage.
    const size_t expected = Game::saveIsExist() ? 6 : 5;
    ASSERT_EQ(menu->getStack().size(), expected);
    EXPECT_EQ(button(menu, CMD_CONTINUE) != nullptr, Game::saveIsExist());
    expectCaptionsFit(menu);
    press(button(menu, CMD_INSTRUCTIONS));
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_EQ(topDialog()->getKind(), DLG_INSTRUCTIONS);
  }

  std::string docPath(const char* name) const { return dataDir_ + "/" + name; }
};

TEST_F(MainMenuOverDamagedStores, ProfileDamagedInAnyField) {
  Profile::reset();
  // Writes the document right away instead of marking it as pending, so the file is there to be
  // read on the next line.
  ASSERT_TRUE(Profile::saveReal());
  const std::vector<std::string> copies = damagedCopies(apptest::readFile(docPath("profile.json")));
  // Guards against a test that checks next to nothing. Each field gives six copies and two more
  // are added, so more than 40 needs at least seven fields: 7 * 6 + 2 = 44.
  ASSERT_GT(copies.size(), 40u);
  for (const std::string& copy : copies) {
    SCOPED_TRACE(copy);
    apptest::writeFile(docPath("profile.json"), copy);
    Profile::load();
    // The menu is shown in the language the strings were loaded in.
    expectAWorkingMenu();
  }
}

TEST_F(MainMenuOverDamagedStores, ScoresDamagedInAnyField) {
  saveAGame();
  // The saved game is kept in the same document as the scores, so it has to be handed over before
  // saveReal() writes the file.
  Game::save();
  Scores::best_scores = {120, 90};
  ASSERT_TRUE(Scores::saveReal());
  const std::vector<std::string> copies = damagedCopies(apptest::readFile(docPath("scores.bin")));
  ASSERT_GT(copies.size(), 40u);
  int withSave = 0;
  for (const std::string& copy : copies) {
    SCOPED_TRACE(copy);
    apptest::writeFile(docPath("scores.bin"), copy);
    // Drops the game left in memory by the previous round, so a saved game found after loading
    // must have come from this damaged copy.
    Game::saveReset();
    Scores::load();
    withSave += Game::saveIsExist();
    expectAWorkingMenu();
  }
  // Some damage leaves the saved game standing, so the menus with a continue button are among those checked.
  EXPECT_GT(withSave, 0);
}

}  // namespace
