/*
 * Checks that text on screen follows the chosen language, whether a label is given new words in
 * place or has to be replaced by one in another kind of font. The fixture loads the English texts
 * and puts one layer in the scene; a test hangs labels, buttons or cards on that layer, changes
 * the language and has the layer walked again. The language, the text table and the screen
 * rectangles are global, so they are set before each test and put back after it. Some tests load
 * the new texts too, while others change only the language code, which separates the choice of
 * font from the wording.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/CommonHelpers.h"
#include "app/GameApp.h"
#include "engine/Label.h"
#include "storage/Profile.h"
#include "support/ParamName.h"
#include "support/core/UiFixture.h"
#include "ui/Dialog.h"
#include "ui/LabelLanguage.h"
#include "ui/Layer1.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/TextId.h"

namespace {

// Slack for sizes that come out of float scaling: a width held to 60 may measure up to 60.01.
constexpr float kEps = 0.01f;

class Languages : public uitest::UiFixture {
 protected:
  // The language is set before the strings are read, so the table starts in English. The size
  // check is fatal: with an incomplete table the test body does not run.
  void SetUp() override {
    UiFixture::SetUp();
    srect = engine::Rect(0, 0, 1920, 1080);
    crect = srect;
    Profile::lang = "en";
    Profile::langType = 0;
    GameApp::loadStrings();
    ASSERT_EQ(GameApp::texts.size(), static_cast<size_t>(TEXT_COUNT));
    layer_ = Layer1::create();
    scene_->addChild(layer_);
  }
  // Puts the globals back first and leaves the base fixture's teardown for last, the reverse of
  // SetUp. The text table is left empty, so a later test that needs texts has to load them itself.
  void TearDown() override {
    GameApp::texts.clear();
    Profile::lang = "en";
    Profile::langType = 0;
    srect = {};
    crect = {};
    UiFixture::TearDown();
  }

  // What the options dialog's language button does.
  static void switchLanguage() {
    // The order matters: the code moves on, the table is read for that code, and only then do the
    // layers look up their texts. A broadcast before the load would put the old words back.
    Profile::nextLang();
    GameApp::loadStrings();
    Layer1::procLayers(PROC_LANGUAGE, 0);
  }

  // The size sets the caption limits measured later: 0.9 * 120 = 108 wide and 0.51 * 80 = 40.8
  // high.
  static MenuItemImageZoom2* button(int textId) {
    // Narrow, so that the caption's width limit binds in every language.
    return Dialog::createButton(
        textId, "", [](engine::RefCounted*) {}, ButtonKind::Main, engine::Size(120, 80), LabelStyle::Font);
  }
  // Looks the caption up by tag at each call, so it finds the current label even after a rebuild
  // has replaced the earlier one.
  static engine::Label* caption(MenuItemImageZoom2* item) {
    return dynamic_cast<engine::Label*>(item->getChildByTag(MenuItemImageZoom::kCaptionTag));
  }

  Layer1* layer_ = nullptr;
};

// Goes one full round, en to fr, es, de and back to en, so the last check can demand the very text
// the label started with. The plain label has text id 0 and must keep its literal words
// throughout.
TEST_F(Languages, SwitchRelabelsMarkedLabelsWithinTheirLimits) {
  engine::Node* holder = engine::Node::create();
  layer_->addChild(holder);
  engine::Label* marked = Dialog::createText(8, "");
  // Narrower than "New game" in every language, so the limit always binds.
  setLabelMaxWidth(marked, 60, true);
  setLabelMaxHeight(marked, 30, true);
  holder->addChild(marked);
  engine::Label* plain = Dialog::createText(0, "Plain");
  holder->addChild(plain);
  const std::string english = marked->getString();

  const char* const cycle[] = {"fr", "es", "de", "en"};
  for (const char* language : cycle) {
    switchLanguage();
    // Fatal, because the checks below name this language in their messages and would mislead if
    // the round had another order.
    ASSERT_EQ(Profile::lang, language);
    EXPECT_EQ(marked->getString(), GameApp::str(8)) << language;
    EXPECT_LE(getWidth(marked), 60 + kEps) << language;
    EXPECT_LE(getHeight(marked), 30 + kEps) << language;
    // A collapsed label would pass both upper limits, so zero width is ruled out separately.
    EXPECT_GT(getWidth(marked), 0) << language;
    // The id mark must survive each relabelling, or the next switch could not find the text.
    EXPECT_EQ(getLabelAppStrID(marked), 8) << language;
    EXPECT_EQ(plain->getString(), "Plain") << language;
  }
  EXPECT_EQ(marked->getString(), english);
}

// A code outside the round must not be left in place: both the code and its type go back to the
// English pair, en and 0.
TEST_F(Languages, UnknownCodeSwitchesToEnglish) {
  engine::Label* marked = Dialog::createText(14, "");
  layer_->addChild(marked);
  Profile::lang = "it";
  Profile::langType = 7;
  switchLanguage();
  EXPECT_EQ(Profile::lang, "en");
  EXPECT_EQ(Profile::langType, 0);
  EXPECT_EQ(marked->getString(), GameApp::str(14));
}

// Three captions with three sources: a text id, the state behind the button's tag, and a literal
// with neither, which must not change.
TEST_F(Languages, ButtonCaptionsFollowTheirIdOrTheirState) {
  MenuItemImageZoom2* byId = button(14);
  MenuItemImageZoom2* sound = button(0);
  sound->setTag(CMD_SOUND);
  // The button was made with id 0 and no text, so its first caption is filled in by hand. During
  // the walk only the tag says what it should show.
  caption(sound)->setString(Layer1::getButtonText(CMD_SOUND));
  MenuItemImageZoom2* literal = Dialog::createButton(
      0, "OK", [](engine::RefCounted*) {}, ButtonKind::Main, engine::Size(300, 80), LabelStyle::Font);
  for (MenuItemImageZoom2* item : {byId, sound, literal}) layer_->addChild(item);
  const std::string englishSound = caption(sound)->getString();

  Profile::lang = "fr";
  // From fr the next code is es, so the captions go from English to Spanish in one step.
  Profile::nextLang();
  GameApp::loadStrings();
  Layer1::procLayers(PROC_LANGUAGE, 0);

  EXPECT_EQ(caption(byId)->getString(), GameApp::str(14));
  EXPECT_LE(getWidth(caption(byId)), 0.9f * 120 + kEps);
  // The lower bound shows that the caption was fitted to its width: it must fill more than 96 of
  // the 108 units it may use.
  EXPECT_GT(getWidth(caption(byId)), 0.8f * 120);
  EXPECT_LE(getHeight(caption(byId)), 0.51f * 80 + kEps);
  EXPECT_EQ(caption(sound)->getString(), Layer1::getButtonText(CMD_SOUND));
  EXPECT_NE(caption(sound)->getString(), englishSound);
  EXPECT_EQ(caption(literal)->getString(), "OK");
}

TEST_F(Languages, StateCaptionIsRebuiltInTheFontTheLanguageNeeds) {
  // As the options dialog makes it: the caption shows the state text.
  MenuItemImageZoom2* sound = Dialog::createButton(
      0, Layer1::getButtonText(CMD_SOUND), [](engine::RefCounted*) {}, ButtonKind::Main, engine::Size(300, 80),
      LabelStyle::Font);
  sound->setTag(CMD_SOUND);
  layer_->addChild(sound);
  ASSERT_FALSE(caption(sound)->isSystemFont());
  // Only the code changes and no strings are loaded, so the wording stays English and the font is
  // what can differ.
  Profile::lang = "ja";
  Layer1::updateLanguage(layer_);
  ASSERT_NE(caption(sound), nullptr);
  EXPECT_TRUE(caption(sound)->isSystemFont());
  EXPECT_EQ(caption(sound)->getString(), Layer1::getButtonText(CMD_SOUND));
  // A system-font label still names its font file; that path is what a return to a font-file
  // language builds from.
  EXPECT_EQ(caption(sound)->getFontConfig().fontFilePath, Dialog::kDefaultFont);
}

// A label whose initial vertical scale and height limit are marked, scaled to (2, 1) meanwhile: the walk puts
// the initial scale back (keeping the aspect) and then holds the label to its height, for a plain label and for
// a button's caption alike.
TEST_F(Languages, RelabelRestoresTheInitialScaleThenTheHeightLimit) {
  MenuItemImageZoom2* item = button(14);
  layer_->addChild(item);
  engine::Label* plain = Dialog::createText(15, "");
  layer_->addChild(plain);
  for (engine::Label* label : {caption(item), plain}) {
    ASSERT_NE(label, nullptr);
    // The marks live in the name, so a name with the id alone drops any limits written there when
    // the label was made.
    label->setName("appstr:" + std::to_string(getLabelAppStrID(label)));
    setLabelInitScaleY(label, 0.5f);
    setLabelMaxHeight(label, 15, false);
    label->setScaleX(2);
    label->setScaleY(1);
    // The label must be too tall beforehand, or the height limit would have nothing to do.
    ASSERT_GT(getHeight(label), 15);
  }
  Layer1::updateLanguage(layer_);
  for (engine::Label* label : {caption(item), plain}) {
    // (2, 1) back to (1, 0.5), then shrunk on both axes to the height limit.
    EXPECT_NEAR(getHeight(label), 15, kEps) << label->getString();
    EXPECT_NEAR(label->getScaleX(), 2 * label->getScaleY(), 1e-4f) << label->getString();
    // A scale below 0.5 proves that the limit was applied after the initial scale came back, not
    // before it.
    EXPECT_LT(label->getScaleY(), 0.5f) << label->getString();
  }
}

TEST_F(Languages, SystemFontLanguageRebuildsWordsButKeepsTimes) {
  engine::Node* holder = engine::Node::create();
  layer_->addChild(holder);
  engine::Label* word = Dialog::createText(15, "");
  word->setPosition(11, 22);
  // The order, tag and position are distinct values by which the replacement can be found and its
  // place compared.
  holder->addChild(word, 3, 77);
  engine::Label* time = Dialog::createText(0, "12:05");
  holder->addChild(time);

  // A language the font files have no glyphs for; its texts are still the English table here.
  Profile::lang = "ja";
  Layer1::updateLanguage(layer_);

  // Still two children: the new label takes the old one's place instead of being added beside it.
  ASSERT_EQ(holder->getChildren().size(), 2u);
  auto* rebuilt = dynamic_cast<engine::Label*>(holder->getChildByTag(77));
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_TRUE(rebuilt->isSystemFont());
  EXPECT_EQ(rebuilt->getFontConfig().fontFilePath, Dialog::kDefaultFont);
  EXPECT_EQ(rebuilt->getString(), GameApp::str(15));
  EXPECT_EQ(rebuilt->getLocalZOrder(), 3);
  EXPECT_EQ(rebuilt->getPosition(), engine::Vec2(11, 22));
  EXPECT_EQ(getLabelAppStrID(rebuilt), 15);
  // Digits and punctuation exist in every font.
  EXPECT_FALSE(time->isSystemFont());
  EXPECT_EQ(time->getParent(), holder);

  // The way back replaces the label once more, so it is looked up by tag again.
  Profile::lang = "en";
  Layer1::updateLanguage(layer_);
  auto* back = dynamic_cast<engine::Label*>(holder->getChildByTag(77));
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->isSystemFont());
  EXPECT_EQ(back->getFontConfig().fontFilePath, Dialog::kDefaultFont);
  EXPECT_EQ(back->getString(), GameApp::str(15));
}

// Card faces are buttons without a caption: the walk goes into them and finds the value text.
TEST_F(Languages, CardFaceValueTextFollowsTheLanguage) {
  MenuItemImageZoom2* queen = Dialog::createCard(
      3, 12, true, [](engine::RefCounted*) {}, 40);
  MenuItemImageZoom2* ten = Dialog::createCard(
      1, 10, true, [](engine::RefCounted*) {}, 41);
  ASSERT_NE(queen, nullptr);
  ASSERT_NE(ten, nullptr);
  layer_->addChild(queen);
  layer_->addChild(ten);
  // Takes the first label among the card's direct children, anew at each call, because a rebuild
  // replaces that child.
  auto valueText = [](MenuItemImageZoom2* card) -> engine::Label* {
    for (engine::Node* child : card->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
    }
    return nullptr;
  };
  ASSERT_NE(valueText(queen), nullptr);
  EXPECT_EQ(valueText(queen)->getString(), GameApp::str(36));

  switchLanguage();
  ASSERT_EQ(Profile::lang, "fr");
  engine::Label* frenchQueen = valueText(queen);
  ASSERT_NE(frenchQueen, nullptr);
  EXPECT_EQ(frenchQueen->getString(), GameApp::str(36));
  // The literal catches a table that never changed; the comparison with str(36) alone would pass
  // then too.
  EXPECT_EQ(frenchQueen->getString(), "D");
  EXPECT_EQ(frenchQueen->getLocalZOrder(), Dialog::kCaptionZOrder);
  EXPECT_EQ(valueText(ten)->getString(), "10");
  const engine::Vec2 corner = frenchQueen->getPosition();

  // A device-font language rebuilds the word but not the digits.
  Profile::lang = "ja";
  Layer1::updateLanguage(layer_);
  engine::Label* rebuiltQueen = valueText(queen);
  ASSERT_NE(rebuiltQueen, nullptr);
  EXPECT_TRUE(rebuiltQueen->isSystemFont());
  EXPECT_EQ(rebuiltQueen->getFontConfig().fontFilePath, Dialog::kCardFont);
  EXPECT_EQ(rebuiltQueen->getAnchorPoint(), engine::Vec2(0, 1));
  EXPECT_EQ(rebuiltQueen->getPosition(), corner);
  EXPECT_FALSE(valueText(ten)->isSystemFont());
}

// One label, one language and whether the label should be replaced. That takes three things
// together: a font of the wrong kind for the language, a known font file, and text that is more
// than figures and signs.
struct RecreateCase {
  const char* name;
  const char* language;
  bool systemFontLabel;
  const char* rememberedFile;  // for a system-font label
  const char* text;
  bool rebuilt;
};

// In these rows en and de go with the font file, and ko, ja and zh-tw with the system font. The
// last row stays although its text ends in a letter, the d after 1.5.
const RecreateCase kRecreateCases[] = {
    {"FontFileLabelSuitsFontFileLanguage", "en", false, "", "Hello", false},
    {"SystemLabelSuitsSystemLanguage", "ko", true, "fonts/Anton-Regular.ttf", "Hello", false},
    {"FontFileLabelInSystemLanguage", "zh-tw", false, "", "Hello", true},
    {"SystemLabelBackInFontFileLanguage", "de", true, "fonts/Anton-Regular.ttf", "Hallo", true},
    {"SystemLabelWithoutFontFileStays", "de", true, "", "Hallo", false},
    {"NumbersAndTimesStay", "ja", false, "", "10:45 (3/13) -2 +1.5d", false},
};

class RecreateLabel : public Languages, public testing::WithParamInterface<RecreateCase> {};

// Gives the label a distinct value for each property, so that one lost in the copy shows up in the
// checks at the end.
TEST_P(RecreateLabel, RebuildsOnlyWhenTheFontNoLongerSuits) {
  const RecreateCase& c = GetParam();
  engine::Label* label = c.systemFontLabel ? engine::Label::createFromSystemFont(c.text, "Arial", 30)
                                           : engine::Label::createFromFontFile(c.text, "fonts/Anton-Regular.ttf", 30);
  ASSERT_NE(label, nullptr);
  if (c.systemFontLabel) label->rememberFontFile(c.rememberedFile);
  label->setName("appstr:9w:80.000000");
  label->setOutline(engine::Color4B(10, 20, 30, 255), 3);
  label->setScaleX(0.5f);
  label->setScaleY(0.75f);
  label->setColor(engine::Color3B{1, 2, 3});
  label->setAnchorPoint(engine::Vec2(0, 1));
  label->setPosition(5, 6);
  label->setRotation(90);
  label->setLetterSpacing(3);
  label->setUnderline(true);
  label->setOpacity(128);
  layer_->addChild(label, 4, 33);
  // Counted with the label already in place, so an equal count afterwards means a swap and not an
  // addition.
  const size_t children = layer_->getChildren().size();

  Profile::lang = c.language;
  engine::Label* result = recreateLabel(label);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result != label, c.rebuilt);
  // A rebuild flips the kind of font: the de row with a remembered file starts as a system label
  // and ends as a font-file one.
  EXPECT_EQ(result->isSystemFont(), c.rebuilt ? !c.systemFontLabel : c.systemFontLabel);
  EXPECT_EQ(layer_->getChildren().size(), children);
  EXPECT_EQ(result->getParent(), layer_);
  EXPECT_EQ(layer_->getChildByTag(33), result);
  // A kept label is the same object, so there is no copy to compare.
  if (!c.rebuilt) return;
  EXPECT_EQ(result->getString(), c.text);
  EXPECT_EQ(result->getFontConfig().fontFilePath, "fonts/Anton-Regular.ttf");
  EXPECT_FLOAT_EQ(result->getFontSize(), 30);
  EXPECT_EQ(result->getName(), "appstr:9w:80.000000");
  EXPECT_EQ(result->getOutlineSize(), 3);
  EXPECT_EQ(result->getOutlineColor().g, 20);
  EXPECT_FLOAT_EQ(result->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(result->getScaleY(), 0.75f);
  EXPECT_EQ(result->getColor(), (engine::Color3B{1, 2, 3}));
  EXPECT_EQ(result->getAnchorPoint(), engine::Vec2(0, 1));
  EXPECT_EQ(result->getPosition(), engine::Vec2(5, 6));
  EXPECT_FLOAT_EQ(result->getRotation(), 90);
  EXPECT_FLOAT_EQ(result->getLetterSpacing(), 3);
  EXPECT_TRUE(result->isUnderline());
  EXPECT_EQ(result->getOpacity(), 128);
  EXPECT_EQ(result->getLocalZOrder(), 4);
}

INSTANTIATE_TEST_SUITE_P(Languages, RecreateLabel, testing::ValuesIn(kRecreateCases), testsupport::ParamName());

TEST_F(Languages, AppstrMarkerSetsTheTextOnlyWhenPresent) {
  EXPECT_FALSE(updateLanguageAppstr(nullptr));
  engine::Label* label = Dialog::createText(0, "Kept");
  EXPECT_FALSE(updateLanguageAppstr(label));
  label->setName("w:100.000000");
  EXPECT_FALSE(updateLanguageAppstr(label));
  EXPECT_EQ(label->getString(), "Kept");
  label->setName("w:100.000000appstr:16");
  EXPECT_TRUE(updateLanguageAppstr(label));
  EXPECT_EQ(label->getString(), GameApp::str(16));
  label->setName("appstr:500");
  EXPECT_TRUE(updateLanguageAppstr(label));
  EXPECT_EQ(label->getString(), "???");
}

}  // namespace
