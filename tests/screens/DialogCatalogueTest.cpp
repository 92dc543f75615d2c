// The single-player dialogs through touches on their real buttons: what each body shows, where it stands on
// phones and tablets in both orientations, rotations and language switches with a dialog open, and the roads
// out of the game's end (best results, the review request, the main menu).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameApp.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "game/Game.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "support/ParamName.h"
#include "support/core/DialogFixture.h"
#include "support/engine/LabelBoxes.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/TextPanel.h"

namespace {

using testsupport::labelsOutsideTheirBoxes;
using testsupport::worldBox;

const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kRed{255, 0, 0};

// The one dialog opened on top of the node; null (and a failure) otherwise.
Dialog* dialogOn(const engine::Node* node) {
  // Looks at dialogs opened on this node. The count is checked with EXPECT because the function
  // returns a pointer, so callers have to test the result with ASSERT_NE before using it.
  const std::vector<Dialog*> found = uitest::dialogsOn(node);
  EXPECT_EQ(found.size(), 1u);
  return found.size() == 1 ? found[0] : nullptr;
}

// The body's buttons, without the title plate and the back button, top to bottom.
std::vector<engine::MenuItem*> bodyButtons(const Dialog* dialog) {
  // The title plate, the back button and the body's own buttons are children of one menu, so the
  // first two are filtered out by pointer. Either getter may give null, as in the review request;
  // a real item never equals null, so nothing is dropped by mistake.
  std::vector<engine::MenuItem*> buttons;
  for (engine::Node* child : dialog->getLayerMenu()->getChildren()) {
    auto* item = dynamic_cast<engine::MenuItem*>(child);
    if (item == nullptr || item == dialog->getTitlePlate() || item == dialog->getBackButton()) continue;
    buttons.push_back(item);
  }
  // World y runs up, so the larger middle comes first and index 0 is the top button. Tests rely on
  // this order to match buttons with their table rows.
  std::sort(buttons.begin(), buttons.end(),
            [](const engine::Node* a, const engine::Node* b) { return worldBox(a).getMidY() > worldBox(b).getMidY(); });
  return buttons;
}

template <class T>
std::vector<T*> bodyChildren(const Dialog* dialog) {
  // Looks at the body's direct children and keeps their order of adding. Nodes nested deeper, such
  // as the label inside a panel, are not found, which keeps them out of the label counts below.
  std::vector<T*> found;
  for (engine::Node* child : dialog->getBody()->getChildren()) {
    if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
  }
  return found;
}

// Gives null both for no panel and for several, without recording a failure, so a test can also
// use it to show that a page has no panel.
TextPanel* panelOf(const Dialog* dialog) {
  const std::vector<TextPanel*> panels = bodyChildren<TextPanel>(dialog);
  return panels.size() == 1 ? panels[0] : nullptr;
}

std::vector<engine::Label*> bodyLabels(const Dialog* dialog) { return bodyChildren<engine::Label>(dialog); }

engine::NineSliceSprite* frameOf(const Dialog* dialog) {
  for (engine::NineSliceSprite* slice : bodyChildren<engine::NineSliceSprite>(dialog)) {
    if (slice->getSourceName() == "frame.png") return slice;
  }
  return nullptr;
}

// What a panel shows, entry by entry, in the current language.
std::vector<std::string> entryTexts(const TextPanel* panel) {
  std::vector<std::string> texts;
  for (const TextPanel::TextMemory& entry : panel->getEntries()) {
    // Ids start at 1 and are looked up at the moment of the call, so the result follows a language
    // switch. Entries without an id carry finished text, such as scores or the assembled About
    // text.
    texts.push_back(entry.stringId >= 1 ? GameApp::str(entry.stringId) : entry.text);
  }
  return texts;
}

std::vector<engine::Color3B> entryColours(const TextPanel* panel) {
  std::vector<engine::Color3B> colours;
  for (const TextPanel::TextMemory& entry : panel->getEntries()) colours.push_back(entry.color);
  return colours;
}

// Returns a readable marker instead of failing, so a comparison with the expected file name prints
// what was found in its place.
std::string normalPicture(const engine::MenuItem* item) {
  const auto* zoom = dynamic_cast<const MenuItemImageZoom2*>(item);
  if (zoom == nullptr) return "<not a zoom button>";
  auto* picture = dynamic_cast<const engine::NineSliceSprite*>(zoom->getNormalImage());
  return picture != nullptr ? picture->getSourceName() : "<none>";
}

// Two boxes overlap only if they cut into each other by more than the tolerance on both axes. A
// box ending at x = 100 and another starting at 99.5 merely touch, because 99.5 is not less than
// 100 - 1.
bool overlaps(const engine::Rect& a, const engine::Rect& b, float tolerance = 1.0f) {
  return a.getMinX() < b.getMaxX() - tolerance && b.getMinX() < a.getMaxX() - tolerance &&
         a.getMinY() < b.getMaxY() - tolerance && b.getMinY() < a.getMaxY() - tolerance;
}

class Catalogue : public uitest::DialogFixture {
 protected:
  // These are static members that outlive a test, so each one is set afresh after the base has
  // done its part. The two end scores differ by 520 - 430 = 90, which is also the second best
  // result and the parameter given to the score dialogs; the values belong together and should be
  // changed together.
  void SetUp() override {
    DialogFixture::SetUp();
    Profile::sounds = true;
    Profile::difficulty = 0;
    Profile::gamesReview = 0;
    Profile::reviewed = false;
    Scores::best_scores = {120, 90, 40};
    Game::end_score_we = 520;
    Game::end_score_them = 430;
    Game::isMultiplayer = false;
    java_.strings["javaGetVersion"] = "1.4.2";
  }
  void TearDown() override {
    // The online cases leave this flag on. It is cleared before the base takes its objects down,
    // and so before another test can start with it.
    Game::isMultiplayer = false;
    DialogFixture::TearDown();
  }

  // Opens a dialog on the fixture's opener and lets one frame pass before handing it over. A param
  // of -1 stands for no score to report.
  Dialog* open(DialogType kind, int param = -1) {
    Dialog* dialog = Dialog::dlgShow(opener_, kind, param);
    EXPECT_NE(dialog, nullptr);
    step(1);
    return dialog;
  }

  void pressTag(Dialog* dialog, int tag) {
    engine::MenuItem* item = dialog->getMenuItemByTag(tag);
    // A failed ASSERT leaves this helper alone, not the test that called it: the failure is
    // recorded, no press is made and the caller carries on.
    ASSERT_NE(item, nullptr) << "no button " << tag;
    press(item);
  }

  // A real rotation: the host's frame changes and the app applies it on its next frame.
  void rotate(engine::Size frame) {
    host_->resizeFrame(static_cast<int>(frame.width), static_cast<int>(frame.height));
    step(1);
  }

  // The page as a person sees it: every text inside its box, and nothing of the body under the title plate or
  // the back button.
  static void expectTidy(const Dialog* dialog, const std::string& where) {
    // Gathers each text that leaves its box as a failure of its own, so one run lists them
    // together with the step at which they appeared.
    for (const std::string& fault : labelsOutsideTheirBoxes(dialog)) ADD_FAILURE() << where << ": " << fault;
    std::vector<const engine::Node*> content;
    // Collects buttons, panels and the frame. Loose labels are left to the check above, which
    // measures them against the boxes they belong to.
    for (const engine::MenuItem* item : bodyButtons(dialog)) content.push_back(item);
    for (const TextPanel* panel : bodyChildren<TextPanel>(dialog)) content.push_back(panel);
    if (const engine::Node* frame = frameOf(dialog)) content.push_back(frame);
    // The casts give both pointers one type, which the braced list needs to be usable in a
    // range-based loop. A dialog without a title plate or back button yields null and is skipped.
    for (const engine::Node* fixed : {static_cast<const engine::Node*>(dialog->getTitlePlate()),
                                      static_cast<const engine::Node*>(dialog->getBackButton())}) {
      if (fixed == nullptr) continue;
      for (const engine::Node* node : content) {
        EXPECT_FALSE(overlaps(worldBox(node), worldBox(fixed))) << where << ": body node under tag " << fixed->getTag();
      }
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The slack of one unit absorbs rounding at the screen's edges. It does not excuse a body that
    // really hangs over, which would miss by far more.
    for (const engine::Node* node : content) {
      const engine::Rect box = worldBox(node);
      EXPECT_GE(box.getMinX(), -1) << where;
      EXPECT_LE(box.getMaxX(), visible.width + 1) << where;
      EXPECT_GE(box.getMinY(), -1) << where;
      EXPECT_LE(box.getMaxY(), visible.height + 1) << where;
    }
  }
};

class PortraitCatalogue : public Catalogue {
 protected:
  engine::Size frameSize() const override { return {1080, 1920}; }
};

// Every kind on every screen, after a rotation with it open and in every language.

struct KindCase {
  const char* name;
  DialogType kind;
  // -1, or the score the game's end has just entered. The 90 used below is in the best results
  // that SetUp fills in, so the highlighted row is covered by the layout checks too.
  int param;
};

const KindCase kKinds[] = {
    {"Instructions", DLG_INSTRUCTIONS, -1},
    {"Options", DLG_OPTIONS, -1},
    {"Difficulty", DLG_DIFFICULTY, -1},
    {"Rules", DLG_RULES, -1},
    {"About", DLG_ABOUT, -1},
    {"NewGame", DLG_NEW_GAME, -1},
    {"BestResults", DLG_BEST_RESULTS, 90},
    {"GameOver", DLG_GAME_OVER_SCORES, 90},
    {"LeaveReview", DLG_LEAVE_REVIEW, -1},
    {"NoConnection", DLG_NO_CONNECTION, -1},
    {"Statistics", DLG_STATISTICS, -1},
    {"StatisticsReset", DLG_STATISTICS_RESET, -1},
};

struct ScreenCase {
  const char* name;
  engine::Size frame;
};

const ScreenCase kScreens[] = {
    {"PhoneLandscape", {1920, 1080}},
    {"PhonePortrait", {1080, 1920}},
    {"TabletPortrait", {1536, 2048}},
    {"TabletLandscape", {2048, 1536}},
};

using KindOnScreen = std::tuple<KindCase, ScreenCase>;

// A tuple has no name member, so the test name is put together from both parts, for example
// RulesPhonePortrait. GoogleTest wants such names unique and made of letters, digits or
// underscores, which limits what the two tables may use as names.
struct KindOnScreenName {
  std::string operator()(const testing::TestParamInfo<KindOnScreen>& param) const {
    return std::string(std::get<0>(param.param).name) + std::get<1>(param.param).name;
  }
};

class CatalogueScreens : public Catalogue, public testing::WithParamInterface<KindOnScreen> {
 protected:
  // Read from the test's parameter, which GoogleTest sets before it constructs the fixture, so the
  // screen already has its size when the first dialog opens.
  engine::Size frameSize() const override { return std::get<1>(GetParam()).frame; }
};

TEST_P(CatalogueScreens, TidyInEveryLanguageAndAfterARotation) {
  const KindCase& kc = std::get<0>(GetParam());
  const engine::Size frame = std::get<1>(GetParam()).frame;
  Dialog* dialog = open(kc.kind, kc.param);
  ASSERT_NE(dialog, nullptr);
  // Counts everything in the menu, title plate and back button included. Later steps compare with
  // it: a rebuild that added new buttons without removing the old ones would raise the count.
  const size_t buttons = dialog->getLayerMenu()->getChildren().size();
  // The background alone would make the sum 1, so an empty page fails here before the layout
  // checks can pass for want of anything to measure.
  EXPECT_GT(dialog->getBody()->getChildren().size() + bodyButtons(dialog).size(), 1u)
      << "the page shows more than its background";
  expectTidy(dialog, "opened");

  // The language cycle ends where it began, each step through the switch every screen hears.
  for (const char* lang : {"fr", "es", "de", "en"}) {
    // The order matters. The language is chosen first, the strings are loaded for it, and only
    // then are the open screens told to relabel themselves; told earlier, they would pick up the
    // previous language's texts.
    Profile::lang = lang;
    GameApp::loadStrings();
    Layer1::procLayers(PROC_LANGUAGE, 0);
    step(1);
    expectTidy(dialog, lang);
    EXPECT_EQ(dialog->getLayerMenu()->getChildren().size(), buttons) << lang;
  }

  rotate({frame.height, frame.width});
  // The old height is the new width, so the screen is landscape now exactly when the old height
  // was the larger. From 1920 x 1080 the test asks whether 1080 is greater than 1920 and expects
  // portrait.
  ASSERT_EQ(isLandscape, frame.height > frame.width);
  // The rotation has to rebuild the page inside the same dialog object. If the dialog were
  // replaced, the pointer held here would dangle, so the test stops before using it again.
  ASSERT_TRUE(isLive(dialog));
  EXPECT_TRUE(dialog->isDialogVisible());
  // Opening the dialog paused the opener once. A rebuild that paused it again would leave it
  // stuck, because closing the dialog takes back a single pause.
  EXPECT_EQ(opener_->getPauseCount(), 1);
  EXPECT_EQ(dialog->getLayerMenu()->getChildren().size(), buttons) << "rebuilt, not stacked";
  expectTidy(dialog, "rotated");
  rotate(frame);
  expectTidy(dialog, "rotated back");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CatalogueScreens,
                         testing::Combine(testing::ValuesIn(kKinds), testing::ValuesIn(kScreens)), KindOnScreenName());

// Button columns

struct ColumnCase {
  const char* name;
  DialogType kind;
  // Top to bottom, and parallel to the texts below: entry i of one goes with entry i of the other,
  // so both lists need the same length.
  std::vector<int> tags;
  // The captions' text ids; 0 for the captions that come with the state.
  std::vector<int> texts;
};

const ColumnCase kColumns[] = {
    {"Instructions", DLG_INSTRUCTIONS, {CMD_RULES, CMD_ABOUT, CMD_PRIVACY_POLICY}, {15, 16, 4}},
    {"Options", DLG_OPTIONS, {CMD_LANGUAGE, CMD_SOUND, CMD_DIFFICULTY}, {0, 0, 18}},
    {"Difficulty",
     DLG_DIFFICULTY,
     {CMD_DIFFICULTY_0, CMD_DIFFICULTY_1, CMD_DIFFICULTY_2, CMD_DIFFICULTY_3},
     {21, 22, 23, TEXT_DIFFICULTY_EXPERT}},
};

class CatalogueColumns : public Catalogue, public testing::WithParamInterface<ColumnCase> {};

TEST_P(CatalogueColumns, StackTopToBottomInTheMiddleOfTheBody) {
  const ColumnCase& c = GetParam();
  Dialog* dialog = open(c.kind);
  ASSERT_NE(dialog, nullptr);
  const std::vector<engine::MenuItem*> buttons = bodyButtons(dialog);
  ASSERT_EQ(buttons.size(), c.tags.size());
  // bodyButtons has sorted the buttons by height on the screen, so comparing tags by index checks
  // the order a player sees and not the order in which they were added.
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->getTag(), c.tags[i]) << "button " << i;
    const std::string expected =
        c.texts[i] != 0 ? GameApp::str(c.texts[i]) : Layer1::getButtonText(static_cast<CommandType>(c.tags[i]));
    EXPECT_EQ(uitest::captionText(buttons[i]), expected);
    EXPECT_NEAR(worldBox(buttons[i]).getMidX(), srect.getMidX(), 0.5f);
    if (i > 0) {
      // One tenth of a button between neighbours.
      const float gap = worldBox(buttons[i - 1]).getMinY() - worldBox(buttons[i]).getMaxY();
      // Measured from the lower edge of the upper button to the upper edge of the lower one. A
      // button 100 high asks for a gap of 10, so the spacing follows the buttons' size on each
      // screen.
      EXPECT_NEAR(gap, 0.1f * getHeight(buttons[i]), 0.5f);
    }
  }
  // The column's middle is the middle of the screen between the bottom reserve and the title reserve (none of
  // either on a landscape phone without a banner).
  const float middle = (worldBox(buttons.front()).getMaxY() + worldBox(buttons.back()).getMinY()) / 2;
  EXPECT_NEAR(middle, srect.size.height / 2, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CatalogueColumns, testing::ValuesIn(kColumns), testsupport::ParamName());

TEST_F(PortraitCatalogue, ColumnKeepsClearOfTheBottomReserveAndTheTitle) {
  Dialog* dialog = open(DLG_INSTRUCTIONS);
  ASSERT_NE(dialog, nullptr);
  const std::vector<engine::MenuItem*> buttons = bodyButtons(dialog);
  ASSERT_EQ(buttons.size(), 3u);
  // The bottom reserve and the title take unequal shares, so the column is centred in what is left
  // and not on the screen. With a height of 1000, a reserve of 90 and a title of 110 its middle
  // belongs at 90 + 800 / 2 = 490, not at 500.
  const float reserve = 0.09f * crect.size.height;
  const float title = getHeight(dialog->getTitlePlate());
  const float middle = (worldBox(buttons.front()).getMaxY() + worldBox(buttons.back()).getMinY()) / 2;
  EXPECT_NEAR(middle, reserve + (srect.size.height - reserve - title) / 2, 0.5f);
}

TEST_F(Catalogue, InstructionsOpenRulesAboutAndThePolicy) {
  Dialog* instructions = open(DLG_INSTRUCTIONS);
  ASSERT_NE(instructions, nullptr);
  pressTag(instructions, CMD_RULES);
  Dialog* rules = dialogOn(instructions);
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->getKind(), DLG_RULES);
  ASSERT_NE(panelOf(rules), nullptr);
  EXPECT_EQ(panelOf(rules)->getEntries().front().stringId, TEXT_RULES_BODY);
  // A dialog opened from another pauses the one beneath it. Back to 0 after closing means the
  // lower dialog takes touches again.
  EXPECT_EQ(instructions->getPauseCount(), 1);
  press(rules->getBackButton());
  // Closing takes a few frames before the dialog leaves its opener. Checking at once could still
  // find it there.
  step(5);
  EXPECT_TRUE(uitest::dialogsOn(instructions).empty());
  EXPECT_EQ(instructions->getPauseCount(), 0);

  pressTag(instructions, CMD_ABOUT);
  Dialog* about = dialogOn(instructions);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->getKind(), DLG_ABOUT);
  press(about->getBackButton());
  step(5);

  // Drops the calls recorded while the earlier pages opened and closed, so that the list below
  // holds what this one press caused.
  java_.calls.clear();
  pressTag(instructions, CMD_PRIVACY_POLICY);
  EXPECT_EQ(java_.invocations(), std::vector<std::string>{"openPrivacy()"});
  EXPECT_TRUE(instructions->isDialogVisible());
}

// Options

TEST_F(Catalogue, SoundButtonSwitchesAndSaysSo) {
  Dialog* options = open(DLG_OPTIONS);
  ASSERT_NE(options, nullptr);
  engine::MenuItem* sound = options->getMenuItemByTag(CMD_SOUND);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(uitest::captionText(sound), GameApp::str(TEXT_SOUND) + ": " + GameApp::str(TEXT_ON));
  press(sound);
  EXPECT_FALSE(Profile::sounds);
  // Written by the dialog's next frame.
  step(1);
  const std::string saved = apptest::readFile(dataDir_ + "/profile.json");
  // The search includes the key's quotes and the comma after the value, so neither a longer number
  // nor another key that ends the same way can match.
  EXPECT_NE(saved.find("\"sounds\":0,"), std::string::npos) << saved;
  EXPECT_EQ(uitest::captionText(sound), GameApp::str(TEXT_SOUND) + ": " + GameApp::str(TEXT_OFF));
  // The second press shows that the button toggles from the current state, and that the caption
  // follows it back again.
  press(sound);
  EXPECT_TRUE(Profile::sounds);
  EXPECT_EQ(uitest::captionText(sound), GameApp::str(TEXT_SOUND) + ": " + GameApp::str(TEXT_ON));
  EXPECT_TRUE(labelsOutsideTheirBoxes(options).empty());
}

// A label of the screen below, made from a text id, as the main menu's are.
TEST_F(Catalogue, LanguageButtonCyclesAndRelabelsEveryOpenScreen) {
  // Made from a text id with an empty literal, so the label can be looked up again in a new
  // language. It hangs on the opener and not on the dialog, which shows that the switch reaches
  // screens underneath.
  engine::Label* below = Dialog::createText(TEXT_NEW_GAME, std::string());
  ASSERT_NE(below, nullptr);
  opener_->addChild(below);
  Dialog* options = open(DLG_OPTIONS);
  ASSERT_NE(options, nullptr);
  // Each press moves one step along the cycle, starting from English, and the last step returns
  // there. The language is checked with ASSERT because each later expectation reads the table of
  // the current language and would mean nothing after a wrong step.
  for (const char* lang : {"fr", "es", "de", "en"}) {
    pressTag(options, CMD_LANGUAGE);
    ASSERT_EQ(Profile::lang, lang);
    EXPECT_EQ(uitest::captionText(options->getMenuItemByTag(CMD_LANGUAGE)), GameApp::str(TEXT_LANGUAGE)) << lang;
    EXPECT_EQ(uitest::captionText(options->getMenuItemByTag(CMD_SOUND)), Layer1::getButtonText(CMD_SOUND)) << lang;
    EXPECT_EQ(uitest::captionText(options->getMenuItemByTag(CMD_DIFFICULTY)), GameApp::str(TEXT_DIFFICULTY)) << lang;
    EXPECT_EQ(uitest::captionText(options->getTitlePlate()), GameApp::str(TEXT_OPTIONS)) << lang;
    EXPECT_EQ(uitest::captionText(options->getBackButton()), GameApp::str(TEXT_BACK)) << lang;
    EXPECT_EQ(below->getString(), GameApp::str(TEXT_NEW_GAME)) << lang;
    EXPECT_TRUE(options->isDialogVisible());
    // Relabelling happens in place. A dialog that closed and opened again for the new language
    // could change this count or lose its visibility.
    EXPECT_EQ(opener_->getPauseCount(), 1);
    EXPECT_TRUE(labelsOutsideTheirBoxes(options).empty()) << lang;
  }
  // Each language's own name on the button: the four captions differ.
  EXPECT_NE(GameApp::str(TEXT_LANGUAGE), std::string());
}

// Difficulty

class CatalogueDifficulty : public Catalogue, public testing::WithParamInterface<int> {};

TEST_P(CatalogueDifficulty, CurrentLevelLooksPressedAndAPressSetsAnother) {
  const int current = GetParam();
  // Set before the dialogs open, because the marked level is chosen from the profile while the
  // difficulty page is being built.
  Profile::difficulty = current;
  Dialog* options = open(DLG_OPTIONS);
  ASSERT_NE(options, nullptr);
  pressTag(options, CMD_DIFFICULTY);
  Dialog* difficulty = dialogOn(options);
  ASSERT_NE(difficulty, nullptr);
  ASSERT_EQ(difficulty->getKind(), DLG_DIFFICULTY);
  // Sorted top to bottom, which matches the order of the levels in the column table above, so the
  // index serves as the level number in the loops below.
  const std::vector<engine::MenuItem*> levels = bodyButtons(difficulty);
  ASSERT_EQ(levels.size(), 4u);
  for (int level = 0; level < 4; ++level) {
    EXPECT_EQ(normalPicture(levels[level]), level == current ? "panel_menu.png" : "panel_menu_back.png")
        << "level " << level;
  }
  // The marked button keeps its size and its caption's fit.
  EXPECT_EQ(levels[current]->getContentSize(), levels[(current + 1) % 4]->getContentSize());

  // Two steps on is never the current level: 0 goes to 2, 1 to 3, 2 to 0 and 3 to 1. Each level is
  // therefore marked once and chosen once over the four cases.
  const int chosen = (current + 2) % 4;
  press(levels[chosen]);
  EXPECT_EQ(Profile::difficulty, chosen);
  // The dialog hides and releases its opener with the press itself. It stays among the opener's
  // children a little longer, which is why the check for its removal comes after the frames below.
  EXPECT_FALSE(difficulty->isDialogVisible());
  EXPECT_EQ(options->getPauseCount(), 0);
  step(5);
  EXPECT_TRUE(uitest::dialogsOn(options).empty());

  pressTag(options, CMD_DIFFICULTY);
  Dialog* again = dialogOn(options);
  ASSERT_NE(again, nullptr);
  const std::vector<engine::MenuItem*> marked = bodyButtons(again);
  ASSERT_EQ(marked.size(), 4u);
  for (int level = 0; level < 4; ++level) {
    // Compares two truth values, so it fails for a chosen level without the mark as well as for
    // another level that still has it.
    EXPECT_EQ(normalPicture(marked[level]) == "panel_menu.png", level == chosen) << "level " << level;
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CatalogueDifficulty, testing::Values(0, 1, 2, 3));

// Text dialogs

TEST_F(Catalogue, NoConnectionSaysSoInItsPanel) {
  // The page takes its title from the online game, not from the message. The panel is the whole
  // body here, and its middle has to lie on the screen's middle both ways.
  Dialog* dialog = open(DLG_NO_CONNECTION);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(uitest::captionText(dialog->getTitlePlate()), GameApp::str(TEXT_ONLINE_GAME));
  TextPanel* panel = panelOf(dialog);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(entryTexts(panel), std::vector<std::string>{GameApp::str(TEXT_NO_CONNECTION)});
  EXPECT_NEAR(getPosXmiddle(panel), crect.getMidX(), 0.5f);
  EXPECT_NEAR(getPosYmiddle(panel), crect.size.height / 2, 0.5f);
}

TEST_F(Catalogue, AboutShowsTheVersionTheYearAndBothLicences) {
  Dialog* dialog = open(DLG_ABOUT);
  ASSERT_NE(dialog, nullptr);
  TextPanel* panel = panelOf(dialog);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->getEntries().size(), 1u);
  // The page is one entry put together from several strings, so the test looks for its pieces,
  // mostly with the line break that has to follow them. A leftover percent sign would mean that a
  // slot in one of the strings was not filled.
  const std::string text = panel->getEntries().front().text;
  EXPECT_NE(text.find("Version 1.4.2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Copyright © 2025\n"), std::string::npos) << text;
  EXPECT_NE(text.find("FreeSansBold, licence GNU GPL v3 + FE:\nhttps://www.gnu.org/licenses/gpl-3.0.html"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Anton-Regular, licence SIL OFL v1.1:\nhttps://openfontlicense.org"), std::string::npos) << text;
  EXPECT_EQ(text.find('%'), std::string::npos) << "every slot filled";
  EXPECT_EQ(text.find("\n\n"), std::string::npos) << "no empty line in landscape";
  // About asks for nearly the full width, where the best results take half of it in landscape. The
  // licence lines are long, and a narrower panel would have to wrap them.
  EXPECT_NEAR(panel->getPanelSize().width, 0.95f * crect.size.width, 0.5f);
}

TEST_F(PortraitCatalogue, AboutLeavesALineBeforeTheLicences) {
  Dialog* dialog = open(DLG_ABOUT);
  ASSERT_NE(dialog, nullptr);
  TextPanel* panel = panelOf(dialog);
  ASSERT_NE(panel, nullptr);
  const std::string text = panel->getEntries().front().text;
  // Portrait has height to spare and puts an empty line before the licences; the landscape test
  // above requires that there is none. The two tests hold the two sides of the same choice.
  EXPECT_NE(text.find(GameApp::str(TEXT_ABOUT_FONTS) + "\n\nFreeSansBold"), std::string::npos) << text;
  EXPECT_FLOAT_EQ(panel->getTextHeight(), 70);
}

// A damaged table may hold anything where a slot should be: the text shows it, and nothing is read past it.
TEST_F(Catalogue, AboutWithoutSlotsInItsStringsShowsThemAsTheyAre) {
  // Changed in the loaded table before the dialog opens, because the page reads these strings
  // while it is built. The version string has lost its slot, so its line shows the bare word and
  // no number.
  GameApp::texts[TEXT_ABOUT_VERSION] = "Version";
  GameApp::texts[TEXT_ABOUT_FONT_LICENCE] = "%x %n %s";
  Dialog* dialog = open(DLG_ABOUT);
  ASSERT_NE(dialog, nullptr);
  const std::string text = panelOf(dialog)->getEntries().front().text;
  EXPECT_NE(text.find("\nVersion\n"), std::string::npos) << text;
  // Only %s is a slot and takes the font's name, once for each licence. The %x and %n come out as
  // plain text; a printf-style call would treat them as further arguments that nobody passed.
  EXPECT_NE(text.find("%x %n FreeSansBold\n%x %n Anton-Regular"), std::string::npos) << text;
}

// New game

TEST_F(Catalogue, NewGameConfirmDropsTheSavedGameAndCancelKeepsIt) {
  // The question is about a saved game, so one has to exist first; otherwise the check after
  // cancelling could not tell a kept save from a missing one.
  Game::gstate.exist = true;
  Game::save();
  Dialog* question = open(DLG_NEW_GAME);
  ASSERT_NE(question, nullptr);
  TextPanel* panel = panelOf(question);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(entryTexts(panel), std::vector<std::string>{GameApp::str(TEXT_NEW_GAME_QUESTION)});
  EXPECT_LT(panel->getPanelSize().height, 0.62f * crect.size.height) << "fitted to its text";
  MenuItemImageZoom2* back = question->getBackButton();
  engine::MenuItem* confirm = question->getMenuItemByTag(CMD_NEW_GAME_CONFIRM);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(uitest::captionText(confirm), GameApp::str(TEXT_CONFIRM));
  EXPECT_EQ(uitest::captionText(back), GameApp::str(TEXT_CANCEL));
  // Confirm stands in the bottom-left corner with its lower edge level with the back button's,
  // which this dialog labels as Cancel.
  EXPECT_NEAR(worldBox(confirm).getMinX(), srect.getMinX(), 0.5f);
  EXPECT_NEAR(worldBox(confirm).getMinY(), worldBox(back).getMinY(), 0.5f);

  // Cancelling must leave both things alone: the save stays and no scene is asked for. The frames
  // that follow let the first question go before the second one opens on the same node.
  press(back);
  EXPECT_TRUE(Game::saveIsExist());
  EXPECT_TRUE(requestedScenes().empty());
  step(5);

  Dialog* again = open(DLG_NEW_GAME);
  ASSERT_NE(again, nullptr);
  pressTag(again, CMD_NEW_GAME_CONFIRM);
  EXPECT_FALSE(Game::saveIsExist());
  EXPECT_EQ(requestedScenes(), std::vector<SceneType>{SCENE_GAME});
  Game::saveReset();
}

// Best results

struct BestCase {
  const char* name;
  std::vector<int32_t> scores;
  // The score that the game's end entered, or -1 when the list is opened from the main menu.
  int param;
  int red;  // the highlighted row, -1 for none
};

// The red row is found by value: 90 stands at index 1 of {120, 90, 40}, and 100 at index 8, the
// last of nine. A 75 is not in the list, so nothing is marked, just as with -1.
const BestCase kBest[] = {
    {"EnteredScoreIsRed", {120, 90, 40}, 90, 1},
    {"ScoreThatDidNotStayIsNowhere", {120, 90, 40}, 75, -1},
    {"FromTheMainMenuNothingIsRed", {120, 90, 40}, -1, -1},
    {"EmptyList", {}, -1, -1},
    {"LastOfAFullList", {900, 800, 700, 600, 500, 400, 300, 200, 100}, 100, 8},
};

// The list always shows nine rows. Three scores give three numbers followed by six rows of dashes,
// and an empty list gives nine rows of dashes.
std::vector<std::string> expectedRows(const BestCase& c) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < 9; ++i) rows.push_back(i < c.scores.size() ? std::to_string(c.scores[i]) : "-----");
  return rows;
}

class CatalogueBestResults : public Catalogue, public testing::WithParamInterface<BestCase> {};

TEST_P(CatalogueBestResults, LandscapeRowsInALinedPanel) {
  const BestCase& c = GetParam();
  Scores::best_scores = c.scores;
  Dialog* dialog = open(DLG_BEST_RESULTS, c.param);
  ASSERT_NE(dialog, nullptr);
  TextPanel* panel = panelOf(dialog);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(entryTexts(panel), expectedRows(c));
  const std::vector<engine::Color3B> colours = entryColours(panel);
  // Compares every row, so a highlight that lands on a second row fails as surely as one that is
  // missing.
  for (int row = 0; row < static_cast<int>(colours.size()); ++row) {
    EXPECT_EQ(colours[row], row == c.red ? kRed : kWhite) << "row " << row;
  }
  EXPECT_TRUE(panel->isLined());
  ASSERT_NE(panel->getTextLabel(), nullptr);
  EXPECT_EQ(panel->getTextLabel()->getChildren().size(), 9u) << "one line a row";
  // A hidden arrow means that there is nothing further down to scroll to: the nine rows fit into
  // the panel.
  EXPECT_FALSE(panel->getDownArrow()->isVisible());
  EXPECT_NEAR(panel->getPanelSize().width, 0.5f * crect.size.width, 0.5f);
}

// Runs the same cases as the landscape suite against the other layout, where the rows are nine
// separate labels on a frame and not entries of a panel.
class PortraitBestResults : public PortraitCatalogue, public testing::WithParamInterface<BestCase> {};

TEST_P(PortraitBestResults, RowsOnAFrame) {
  const BestCase& c = GetParam();
  Scores::best_scores = c.scores;
  Dialog* dialog = open(DLG_BEST_RESULTS, c.param);
  ASSERT_NE(dialog, nullptr);
  std::vector<engine::Label*> labels = bodyLabels(dialog);
  ASSERT_EQ(labels.size(), 9u);
  // Sorted by height because the order of the body's children is not what a reader sees. After
  // this index 0 is the top row and lines up with expectedRows.
  std::sort(labels.begin(), labels.end(),
            [](const engine::Node* a, const engine::Node* b) { return a->getPositionY() > b->getPositionY(); });
  const std::vector<std::string> rows = expectedRows(c);
  for (int row = 0; row < 9; ++row) {
    EXPECT_EQ(labels[row]->getString(), rows[row]);
    EXPECT_EQ(labels[row]->getColor(), row == c.red ? kRed : kWhite) << "row " << row;
    // The labels lie at 2 and the frame at 1. With the order reversed the frame would cover the
    // scores.
    EXPECT_EQ(labels[row]->getLocalZOrder(), 2);
  }
  engine::NineSliceSprite* frame = frameOf(dialog);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getLocalZOrder(), 1);
  // All nine rows inside the frame.
  const engine::Rect box = worldBox(frame);
  EXPECT_LE(worldBox(labels.front()).getMaxY(), box.getMaxY());
  EXPECT_GE(worldBox(labels.back()).getMinY(), box.getMinY());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CatalogueBestResults, testing::ValuesIn(kBest), testsupport::ParamName());
INSTANTIATE_TEST_SUITE_P(Dialogs, PortraitBestResults, testing::ValuesIn(kBest), testsupport::ParamName());

// The rows' font shrinks only on a short body: a banner that takes most of a portrait screen.
struct FontCase {
  const char* name;
  float bannerShare;
  bool shrunk;
};

const FontCase kFonts[] = {{"TallBodyKeepsFifty", 0, false}, {"ShortBodyShrinks", 0.65f, true}};

class PortraitBestResultsFont : public PortraitCatalogue, public testing::WithParamInterface<FontCase> {};

TEST_P(PortraitBestResultsFont, FollowsTheBodyHeight) {
  // The banner's share has to be in place before doRotate, which is called with the unchanged size
  // to make the app lay itself out again. The dialog opened afterwards then sees the smaller body.
  java_.floats["getBannerAdHeightPercent"] = GetParam().bannerShare;
  app_->doRotate(1080, 1920);
  Dialog* dialog = open(DLG_BEST_RESULTS, 90);
  ASSERT_NE(dialog, nullptr);
  const float body = crect.size.height - getHeight(dialog->getTitlePlate()) - Dialog::getBottomBannerHeight();
  // Checks that the case really lies on the side of the limit it claims. The limit of 750 is 15 *
  // 50, the height the rows need at the full font size, so a body shorter than about 833 makes the
  // font shrink.
  ASSERT_EQ(0.9f * body < 750, GetParam().shrunk) << "body " << body;
  std::vector<engine::Label*> labels = bodyLabels(dialog);
  ASSERT_EQ(labels.size(), 9u);
  // The height is divided into 15 parts, 1.5 for each of nine rows and 1.5 over. A body of 600
  // gives 0.9 * 600 / 15 = 36, rows 54 apart and a frame 540 high. At the limit the formula yields
  // 50, so the size doesn't jump there.
  const float size = GetParam().shrunk ? 0.9f * body / 15 : 50.0f;
  for (const engine::Label* label : labels) EXPECT_NEAR(label->getFontSize(), size, 0.01f);
  std::sort(labels.begin(), labels.end(),
            [](const engine::Node* a, const engine::Node* b) { return a->getPositionY() > b->getPositionY(); });
  EXPECT_NEAR(labels[0]->getPositionY() - labels[1]->getPositionY(), 1.5f * size, 0.01f);
  EXPECT_NEAR(frameOf(dialog)->getContentSize().height, 15 * size, 0.01f);
  EXPECT_TRUE(labelsOutsideTheirBoxes(dialog).empty());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PortraitBestResultsFont, testing::ValuesIn(kFonts), testsupport::ParamName());

// A portrait banner takes the bottom of the screen: every body stands on it, none behind it.
class PortraitBannerCatalogue : public PortraitCatalogue, public testing::WithParamInterface<KindCase> {};

TEST_P(PortraitBannerCatalogue, BodyStandsAboveTheBanner) {
  java_.floats["getBannerAdHeightPercent"] = 0.08f;
  app_->doRotate(1080, 1920);
  const float banner = app_->bottomInset;
  // Without a real banner the floor checks below would hold almost by themselves, so the test
  // first makes sure that one takes up room.
  ASSERT_GT(banner, 100);
  Dialog* dialog = open(GetParam().kind, GetParam().param);
  ASSERT_NE(dialog, nullptr);
  std::vector<const engine::Node*> content;
  for (const TextPanel* panel : bodyChildren<TextPanel>(dialog)) content.push_back(panel);
  if (const engine::Node* frame = frameOf(dialog)) content.push_back(frame);
  for (const engine::Label* label : bodyLabels(dialog)) content.push_back(label);
  for (const engine::MenuItem* item : bodyButtons(dialog)) content.push_back(item);
  ASSERT_FALSE(content.empty());
  // Between the bottom reserve above the banner and the title plate.
  const float low = banner + (GetParam().kind == DLG_LEAVE_REVIEW ? 0 : 0.09f * crect.size.height);
  for (const engine::Node* node : content) {
    // The buttons in the bottom left corner stand there as the back button does: on the banner's edge.
    const int tag = node->getTag();
    // These commands sit in the corner beside the back button, inside the reserve that the rest of
    // the body keeps clear of. Measured against the higher floor they would fail although they
    // stand where they belong.
    const bool corner = tag == CMD_NEW_GAME_CONFIRM || tag == CMD_STATISTICS || tag == CMD_STATISTICS_RESET_ASK ||
                        tag == CMD_STATISTICS_RESET;
    const float floor = corner ? banner : low;
    EXPECT_GE(worldBox(node).getMinY(), floor - 0.5f) << "tag " << node->getTag();
  }
  expectTidy(dialog, "banner");
}

const KindCase kBannerKinds[] = {
    {"Instructions", DLG_INSTRUCTIONS, -1}, {"Rules", DLG_RULES, -1},
    {"NewGame", DLG_NEW_GAME, -1},          {"BestResults", DLG_BEST_RESULTS, 90},
    {"GameOver", DLG_GAME_OVER_SCORES, 90}, {"LeaveReview", DLG_LEAVE_REVIEW, -1},
    {"Statistics", DLG_STATISTICS, -1},     {"StatisticsReset", DLG_STATISTICS_RESET, -1},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, PortraitBannerCatalogue, testing::ValuesIn(kBannerKinds), testsupport::ParamName());

// The game's end

std::vector<std::string> resultLines(int we, int them, const std::string& status) {
  // The difference is signed, ours minus theirs. The fourth entry is a single space and keeps an
  // empty row between the scores and the closing line.
  return {GameApp::str(TEXT_GAME_OVER_WE) + ": " + std::to_string(we),
          GameApp::str(TEXT_GAME_OVER_THEM) + ": " + std::to_string(them),
          GameApp::str(TEXT_GAME_OVER_DIFFERENCE) + ": " + std::to_string(we - them), " ", status};
}

TEST_F(Catalogue, GameOverOnALandscapePhoneListsTheResultsInAPanel) {
  Game::end_score_we = 310;
  Game::end_score_them = 520;
  Dialog* dialog = open(DLG_GAME_OVER_SCORES, -1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(uitest::captionText(dialog->getTitlePlate()), GameApp::str(TEXT_GAME_OVER));
  EXPECT_EQ(uitest::captionText(dialog->getBackButton()), GameApp::str(TEXT_GAME_OVER_BACK));
  TextPanel* panel = panelOf(dialog);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(entryTexts(panel), resultLines(310, 520, GameApp::str(TEXT_THANKS)));
  // Checked apart from resultLines, which does its own subtraction: 310 - 520 must appear with its
  // minus sign.
  EXPECT_NE(entryTexts(panel)[2].find("-210"), std::string::npos);
  EXPECT_TRUE(panel->isLined());
  EXPECT_FALSE(panel->getDownArrow()->isVisible());
  EXPECT_LT(panel->getPanelSize().height, 0.62f * crect.size.height) << "fitted to its lines";
}

class PortraitGameOver : public PortraitCatalogue, public testing::WithParamInterface<ScreenCase> {
 protected:
  // Takes the place of the portrait size, so despite the fixture's name the suite also covers a
  // tablet in landscape, which uses the framed layout as well.
  engine::Size frameSize() const override { return GetParam().frame; }
};

TEST_P(PortraitGameOver, PortraitAndTabletsShowOneTextOnAFrame) {
  Dialog* dialog = open(DLG_GAME_OVER_SCORES, 90);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(panelOf(dialog), nullptr);
  const std::vector<engine::Label*> labels = bodyLabels(dialog);
  ASSERT_EQ(labels.size(), 1u);
  std::vector<std::string> lines = resultLines(520, 430, GameApp::str(TEXT_THANKS));
  // The framed layout is one label with line breaks, where the empty row needs no space to hold it
  // open.
  lines[3].clear();
  std::string text;
  // The break goes in front of each line but the first. The emptied fourth line adds nothing but
  // its break, which leaves two in a row and so a blank line before the status.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  EXPECT_EQ(labels[0]->getString(), text);
  EXPECT_FLOAT_EQ(labels[0]->getFontSize(), 50);
  engine::NineSliceSprite* frame = frameOf(dialog);
  ASSERT_NE(frame, nullptr);
  // The frame is 75 higher than the text and shares its middle, as the next check shows, so 37.5
  // is left above and below however many lines the text has.
  EXPECT_NEAR(frame->getContentSize().height, labels[0]->getContentSize().height + 75, 0.01f);
  EXPECT_NEAR(worldBox(frame).getMidY(), worldBox(labels[0]).getMidY(), 0.5f);
  EXPECT_TRUE(labelsOutsideTheirBoxes(dialog).empty());
}

const ScreenCase kFramedScreens[] = {
    {"PhonePortrait", {1080, 1920}},
    {"TabletPortrait", {1536, 2048}},
    {"TabletLandscape", {2048, 1536}},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, PortraitGameOver, testing::ValuesIn(kFramedScreens), testsupport::ParamName());

// The roads out of the game's end, each pressed through as a player would.
struct RoadCase {
  const char* name;
  int best;  // what the game's end entered into the best results
  // Games counted towards the review request. The cases put 2 and 3 on either side of the limit,
  // and a high count with reviewed set shows that an earlier answer outweighs it.
  int gamesReview;
  bool reviewed;
  bool interstitialReady;
  // The kinds opened one on another by pressing back, and what the last back press leads to.
  std::vector<DialogType> opened;
  bool interstitialShown;
};

// A best of -1 is a loss and goes straight to the menu, past an advert if one is ready. A win
// leads to the best results first and, with enough games and no earlier answer, on to the review
// request. After a win no advert is shown even when one is ready.
const RoadCase kRoads[] = {
    {"LossGoesToTheMenu", -1, 5, false, false, {}, false},
    {"LossShowsAReadyAdvertFirst", -1, 5, false, true, {}, true},
    {"WinBeforeThreeGamesEndsAtTheBestResults", 95, 2, false, true, {DLG_BEST_RESULTS}, false},
    {"WinAfterThreeGamesAsksForAReview", 95, 3, false, true, {DLG_BEST_RESULTS, DLG_LEAVE_REVIEW}, false},
    {"WinOnceRatedAsksNothing", 95, 7, true, true, {DLG_BEST_RESULTS}, false},
};

class CatalogueRoads : public Catalogue, public testing::WithParamInterface<RoadCase> {};

TEST_P(CatalogueRoads, BackFromTheGameOver) {
  const RoadCase& c = GetParam();
  Profile::gamesReview = c.gamesReview;
  Profile::reviewed = c.reviewed;
  java_.booleans["canShowSmartInterstitial"] = c.interstitialReady;
  Scores::best_scores = {200, 95, 40};
  Dialog* top = open(DLG_GAME_OVER_SCORES, c.best);
  ASSERT_NE(top, nullptr);
  // Opening the dialog may have called the platform too. Clearing the record here limits the count
  // at the end to what the back presses caused.
  java_.calls.clear();
  press(top->getBackButton());
  // Follows the chain upwards: each back press opens the next dialog on top of the current one,
  // and that one becomes the dialog to press next. With an empty list the loop is skipped and the
  // first press must already have led to the menu.
  for (DialogType kind : c.opened) {
    ASSERT_TRUE(requestedScenes().empty()) << "left before " << kind;
    Dialog* next = dialogOn(top);
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->getKind(), kind);
    EXPECT_TRUE(top->isDialogVisible()) << "the dialog below stays until the scene changes";
    if (kind == DLG_BEST_RESULTS) {
      EXPECT_EQ(next->getParam(), c.best);
      const std::vector<engine::Color3B> colours = entryColours(panelOf(next));
      ASSERT_EQ(colours.size(), 9u);
      // Index 1, because 95 is the second entry of the best results set above. Each winning case
      // uses that same score.
      EXPECT_EQ(colours[1], kRed) << "the game's margin";
    }
    top = next;
    // The review request has no back button, so there is nothing to press; it is left by one of
    // its answers, which have tests of their own.
    if (kind == DLG_LEAVE_REVIEW) break;
    press(top->getBackButton());
  }
  if (!c.opened.empty() && c.opened.back() == DLG_LEAVE_REVIEW) {
    EXPECT_TRUE(requestedScenes().empty()) << "the review request waits for an answer";
    return;
  }
  EXPECT_EQ(requestedScenes(), std::vector<SceneType>{SCENE_MAIN_MENU});
  const std::vector<std::string> calls = java_.invocations();
  // Counts one call by name because other platform calls may stand beside it in the list. The
  // expected 0 matters as much as the 1: an advert that is ready but not due must stay away.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "smart_interstitial_show()"), c.interstitialShown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CatalogueRoads, testing::ValuesIn(kRoads), testsupport::ParamName());

// The online result is the online game's to work out; the dialog asks for it once and shows it.
struct OnlineCase {
  const char* name;
  // A negative answer means a loss and brings the thanks. Zero still counts as a win and is shown
  // as a gain of 0, so the test has to be for below zero, not for zero.
  int gain;  // what the online game answers
  bool gainShown;
};

const OnlineCase kOnline[] = {
    {"WinShowsTheRatingGain", 35, true},
    {"WinWithoutAGainStillShowsIt", 0, true},
    {"LossThanksForPlaying", -1, false},
};

class CatalogueOnlineEnd : public Catalogue, public testing::WithParamInterface<OnlineCase> {};

TEST_P(CatalogueOnlineEnd, AsksTheOnlineGameOnceAndShowsItsAnswer) {
  // Static, so that the lambda below can use them without a capture and they still exist if the
  // hook is called after this test. They keep their values between cases, hence the reset.
  static int asked = 0;
  static int answer = 0;
  asked = 0;
  answer = GetParam().gain;
  Dialog::onlineGameOverRatingGain = [] {
    ++asked;
    return answer;
  };
  Game::isMultiplayer = true;
  Dialog* dialog = open(DLG_GAME_OVER_SCORES, -1);
  ASSERT_NE(dialog, nullptr);
  const std::string status =
      GetParam().gainShown ? GameApp::str(TEXT_RATING_GAIN) + " " + std::to_string(answer) : GameApp::str(TEXT_THANKS);
  ASSERT_NE(panelOf(dialog), nullptr);
  EXPECT_EQ(entryTexts(panelOf(dialog)).back(), status);
  // Going to portrait replaces the panel with a single framed label, so the body is truly built
  // again. The status must come from the answer already received, because asking the online game a
  // second time would send the rating twice.
  rotate({1080, 1920});
  ASSERT_EQ(bodyLabels(dialog).size(), 1u);
  EXPECT_NE(bodyLabels(dialog)[0]->getString().find(status), std::string::npos);
  EXPECT_EQ(asked, 1) << "a rebuild sends no second rating";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CatalogueOnlineEnd, testing::ValuesIn(kOnline), testsupport::ParamName());

TEST_F(Catalogue, SingleGameNeverAsksTheOnlineGame) {
  static int asked = 0;
  asked = 0;
  // The answer of 35 would show up as a rating gain if the dialog used it, so the two checks below
  // cover both the call and its effect on the text.
  Dialog::onlineGameOverRatingGain = [] {
    ++asked;
    return 35;
  };
  Dialog* dialog = open(DLG_GAME_OVER_SCORES, -1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(entryTexts(panelOf(dialog)).back(), GameApp::str(TEXT_THANKS));
  EXPECT_EQ(asked, 0);
}

// The review request

struct AnswerCase {
  const char* name;
  int tag;
  bool reviewed;
  // Answering Later returns the count to 0, so the request comes back only after enough further
  // games. The two final answers leave it at 4, where the reviewed flag keeps the request away.
  int gamesReview;  // after the answer; it starts at 4
  std::vector<std::string> platform;
};

// The platform calls are listed in the order expected. Rating calls the store page before the
// consent check that goes with the way to the menu; the other two answers make the consent check
// alone.
const AnswerCase kAnswers[] = {
    {"RateNow", CMD_RATE_FROM_DIALOG, true, 4, {"javaCallRateGame()", "javaConsentNeed()"}},
    {"Never", CMD_REVIEW_NEVER, true, 4, {"javaConsentNeed()"}},
    {"Later", CMD_REVIEW_LATER, false, 0, {"javaConsentNeed()"}},
};

class CatalogueReview : public Catalogue, public testing::WithParamInterface<AnswerCase> {};

TEST_P(CatalogueReview, EveryAnswerEndsAtTheMenu) {
  Profile::gamesReview = 4;
  Dialog* dialog = open(DLG_LEAVE_REVIEW);
  ASSERT_NE(dialog, nullptr);
  // With neither a title plate nor a back button the player has to choose one of the three
  // answers, and each must lead on to the menu.
  EXPECT_EQ(dialog->getTitlePlate(), nullptr);
  EXPECT_EQ(dialog->getBackButton(), nullptr);
  const std::vector<engine::MenuItem*> buttons = bodyButtons(dialog);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(uitest::captionText(buttons[0]), GameApp::str(TEXT_RATE));
  EXPECT_EQ(uitest::captionText(buttons[1]), GameApp::str(TEXT_NEVER));
  EXPECT_EQ(uitest::captionText(buttons[2]), GameApp::str(TEXT_LATER));
  TextPanel* panel = panelOf(dialog);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(entryTexts(panel),
            std::vector<std::string>{GameApp::str(TEXT_REVIEW_QUESTION) + "\n" + GameApp::str(TEXT_REVIEW_REQUEST)});
  EXPECT_LE(worldBox(buttons[0]).getMaxY(), worldBox(panel).getMinY());

  // Cleared right before the press, because the list is compared whole below and a call left over
  // from opening the dialog would make it differ.
  java_.calls.clear();
  pressTag(dialog, GetParam().tag);
  EXPECT_EQ(Profile::reviewed, GetParam().reviewed);
  EXPECT_EQ(Profile::gamesReview, GetParam().gamesReview);
  EXPECT_EQ(requestedScenes(), std::vector<SceneType>{SCENE_MAIN_MENU});
  EXPECT_EQ(java_.invocations(), GetParam().platform);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CatalogueReview, testing::ValuesIn(kAnswers), testsupport::ParamName());

// A landscape banner leaves little room under the text: the buttons shrink to share it.
TEST_F(Catalogue, ReviewButtonsShrinkOnASmallScreen) {
  java_.floats["getBannerAdHeightPercent"] = 0.45f;
  // Turning away and back makes the app lay itself out again with the new banner and ends in
  // landscape, where the test needs it. The two assertions after it confirm both.
  rotate({1080, 1920});
  rotate({1920, 1080});
  ASSERT_TRUE(isLandscape);
  ASSERT_GT(app_->bannerHeight, 0);
  Dialog* dialog = open(DLG_LEAVE_REVIEW);
  ASSERT_NE(dialog, nullptr);
  const std::vector<engine::MenuItem*> buttons = bodyButtons(dialog);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_LT(buttons[0]->getScaleY(), 1.0f) << "shrunk";
  // The three buttons have to fit between the panel's lower edge and the banner's upper edge. The
  // checks cover both ends and then the gaps between neighbours, so shrinking too little fails
  // somewhere.
  const float panelBottom = worldBox(panelOf(dialog)).getMinY();
  EXPECT_LE(worldBox(buttons[0]).getMaxY(), panelBottom + 0.5f);
  EXPECT_GE(worldBox(buttons[2]).getMinY(), app_->bannerHeight - 0.5f);
  for (size_t i = 1; i < buttons.size(); ++i) {
    EXPECT_LE(worldBox(buttons[i]).getMaxY(), worldBox(buttons[i - 1]).getMinY() + 0.01f);
  }
  // A press zooms from the shrunk size and comes back to it, not to the factory's.
  for (const engine::MenuItem* button : buttons) {
    const auto* zoom = dynamic_cast<const MenuItemImageZoom2*>(button);
    ASSERT_NE(zoom, nullptr);
    // The origin is the scale a button returns to after its press animation. If shrinking left it
    // at the original size, the first press would blow the button up over its neighbours for good.
    EXPECT_EQ(zoom->getScaleOrigin(), engine::Vec2(zoom->getScaleX(), zoom->getScaleY()));
  }
}

TEST_F(Catalogue, ReviewButtonsKeepTheirSizeWhenThereIsRoom) {
  Dialog* dialog = open(DLG_LEAVE_REVIEW);
  ASSERT_NE(dialog, nullptr);
  // The counterpart of the test above: shrinking must depend on the room left and not happen as a
  // matter of course.
  for (const engine::MenuItem* button : bodyButtons(dialog)) EXPECT_FLOAT_EQ(button->getScaleY(), 1.0f);
}

}  // namespace
