/*
 * Exercises a framed, scrolling text panel: how its entries turn into labels, how text and frame
 * sizes depend on each other, and how the arrows scroll. The fixture sets the screen rectangles,
 * language and string table that panels read, so this must happen before a panel is created, and
 * resets them afterwards. Layout results are mostly read straight after a call, while scrolling
 * and arrow states are driven frame by frame through tick. Expected sizes are derived from the
 * panel size less the frame's borders.
 */
#include "support/ParamName.h"
#include "ui/TextPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "storage/Profile.h"
#include "support/core/UiFixture.h"
#include "ui/Dialog.h"
#include "ui/NodeHelpers.h"
#include "ui/TextId.h"

namespace {

constexpr float kBorders = 68;  // frame.png's fixed borders, 34 on each side
constexpr float kEps = 0.01f;

// Long enough to wrap into many lines in any panel of these tests.
std::string longText(int words = 60) {
  std::string text;
  // Words are joined by single spaces, which give the wrapping its break points: three words make
  // "Spades0 Spades1 Spades2".
  for (int i = 0; i < words; ++i) text += (i == 0 ? "" : " ") + std::string("Spades") + std::to_string(i % 10);
  return text;
}

class TextPanelTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // These rectangles are globals. The arrows' height is checked against srect, so a panel made
    // without them would have no screen to measure.
    srect = engine::Rect(0, 0, 1920, 1080);
    crect = srect;
    // The language is chosen before loadStrings, which fills the table for the current one.
    Profile::lang = "en";
    GameApp::loadStrings();
    ASSERT_EQ(GameApp::texts.size(), static_cast<size_t>(TEXT_COUNT));
  }
  void TearDown() override {
    // The globals outlive the fixture, so they are reset here before the base class takes its own
    // state down.
    GameApp::texts.clear();
    Profile::lang = "en";
    srect = {};
    crect = {};
    UiFixture::TearDown();
  }

  TextPanel* addPanel(int textId, const std::string& text, float width, float height) {
    TextPanel* panel = TextPanel::create(textId, text, width, height);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the null check below stops the helper from using the pointer.
    EXPECT_NE(panel, nullptr);
    if (panel == nullptr) return nullptr;
    panel->setPosition(960, 540);
    scene_->addChild(panel);
    return panel;
  }

  // Every frame of this length is one tick of the panel's arrow clock.
  void tick() { host_.stepFrame(0.11f); }

  // An arrow counts as shown when it is both visible and enabled, so a false result means at least
  // one of the two is off.
  static bool shown(const MenuItemImageZoom2* arrow) { return arrow->isVisible() && arrow->isEnabled(); }
  static float percent(const TextPanel* panel) { return panel->getScrollView()->getScrollPercent(); }
  // In lined mode each entry is a child label of the text label. A child of another type comes
  // back as null instead of being skipped, so the list's size is still the number of children.
  static std::vector<engine::Label*> lines(const TextPanel* panel) {
    std::vector<engine::Label*> out;
    for (engine::Node* child : panel->getTextLabel()->getChildren()) out.push_back(dynamic_cast<engine::Label*>(child));
    return out;
  }
};

TEST_F(TextPanelTest, EmptyTextGivesNoEntriesUntilTextIsAdded) {
  // Id 0 together with an empty text adds no entry, and the label holds a single space meanwhile.
  TextPanel* panel = addPanel(0, "", 600, 400);
  EXPECT_TRUE(panel->getEntries().empty());
  EXPECT_EQ(panel->getTextLabel()->getString(), " ");

  panel->addText(0, "Hello");
  ASSERT_EQ(panel->getEntries().size(), 1u);
  EXPECT_EQ(panel->getEntries()[0].text, "Hello");
  // The first entry rebuilds the label, so the placeholder space is gone.
  EXPECT_EQ(panel->getTextLabel()->getString(), "Hello");
}

TEST_F(TextPanelTest, EntriesKeepStringIdsOrLiteralTexts) {
  // With an id inside the table, the entry stores the id and no text, so the string can be looked
  // up again after a language change.
  TextPanel* panel = addPanel(15, "", 600, 400);
  panel->addText(0, " and more", engine::Color3B{255, 0, 0});
  panel->addText(200, "beyond the table");
  ASSERT_EQ(panel->getEntries().size(), 3u);
  EXPECT_EQ(panel->getEntries()[0].stringId, 15);
  EXPECT_EQ(panel->getEntries()[0].text, "");
  EXPECT_EQ(panel->getEntries()[1].stringId, 0);
  EXPECT_EQ(panel->getEntries()[1].text, " and more");
  // An id outside the table is a literal text.
  EXPECT_EQ(panel->getEntries()[2].stringId, 0);
  // Entries are joined without a separator, which is why " and more" brings its own space.
  EXPECT_EQ(panel->getTextLabel()->getString(), GameApp::str(15) + " and morebeyond the table");
}

TEST_F(TextPanelTest, LongTextWrapsToTheViewAtTheTextHeight) {
  TextPanel* panel = addPanel(0, longText(), 600, 400);
  // The view is 600 - 68 = 532 wide and lines wrap at 95 percent of it, 505.4. The reported text
  // width is the view's, not the label's.
  const float view = 600 - kBorders;
  engine::Label* label = panel->getTextLabel();
  EXPECT_NEAR(panel->getTextSize().width, view, kEps);
  EXPECT_LE(getWidth(label), 0.95f * view + kEps);
  // Every line is exactly one text height high on screen.
  const float lineCount = getHeight(label) / panel->getTextHeight();
  EXPECT_GE(lineCount, 4.0f);
  EXPECT_NEAR(lineCount, std::round(lineCount), 0.01f);
  EXPECT_NEAR(panel->getTextSize().height, getHeight(label), kEps);
  // The inner container takes the full text height, so that scrolling can reach the last line.
  EXPECT_NEAR(panel->getScrollView()->getInnerContainerSize().height, getHeight(label), kEps);
  // Taller than the view: the view keeps the frame's inner size and can be dragged.
  EXPECT_NEAR(panel->getScrollView()->getContentSize().height, 400 - kBorders, kEps);
  EXPECT_TRUE(panel->getScrollView()->isTouchEnabled());
}

TEST_F(TextPanelTest, ShortTextShrinksTheViewIntoTheMiddleOfTheFrame) {
  TextPanel* panel = addPanel(0, "Hi", 600, 400);
  engine::ScrollView* view = panel->getScrollView();
  const float textHeight = panel->getTextSize().height;
  ASSERT_GT(textHeight, 0);
  ASSERT_LT(textHeight, 400 - kBorders);
  EXPECT_NEAR(view->getContentSize().height, textHeight, kEps);
  EXPECT_NEAR(view->getContentSize().width, 600 - kBorders, kEps);
  // The space left over is split evenly above and below: a text 40 high would start at (400 - 40)
  // / 2 = 180.
  EXPECT_NEAR(view->getPositionY(), (400 - textHeight) / 2, kEps);
  EXPECT_NEAR(view->getPositionX(), 34, kEps);
  // A text that fits has nowhere to scroll, so dragging is off and both arrows are hidden.
  EXPECT_FALSE(view->isTouchEnabled());
  EXPECT_FALSE(shown(panel->getUpArrow()));
  EXPECT_FALSE(shown(panel->getDownArrow()));
  EXPECT_EQ(panel->getContentSize(), panel->getFrame()->getContentSize());
}

TEST_F(TextPanelTest, ArrowsShowWhereTheTextCanStillGo) {
  struct Case {
    float percent;
    bool up;
    bool down;
  };
  // 0 is the top of the text and 100 its end. The repeated 0 checks that an arrow hidden at the
  // end comes back.
  const Case cases[] = {{0, false, true}, {50, true, true}, {100, true, false}, {0, false, true}};
  TextPanel* panel = addPanel(0, longText(), 600, 300);
  for (const Case& c : cases) {
    // The jump takes no time, and the tick after it lets the panel's clock bring the arrows up to
    // date.
    panel->getScrollView()->scrollToPercent(c.percent, 0, false);
    tick();
    EXPECT_EQ(shown(panel->getUpArrow()), c.up) << c.percent;
    EXPECT_EQ(shown(panel->getDownArrow()), c.down) << c.percent;
  }
}

TEST_F(TextPanelTest, ArrowsSitOnTheFrameEdges) {
  TextPanel* panel = addPanel(0, longText(), 600, 300);
  // 0.08 of 1080 is 86.4, so the arrows' positions lie 8.64 outside the frame, at 308.64 and
  // -8.64, and halfway across its width of 600.
  const float height = 0.08f * srect.size.height;
  for (MenuItemImageZoom2* arrow : {panel->getUpArrow(), panel->getDownArrow()}) {
    EXPECT_NEAR(getHeight(arrow), height, kEps);
    EXPECT_NEAR(arrow->getPositionX(), 300, kEps);
  }
  EXPECT_NEAR(panel->getUpArrow()->getPositionY(), 300 + 0.1f * height, kEps);
  EXPECT_NEAR(panel->getDownArrow()->getPositionY(), -0.1f * height, kEps);
}

TEST_F(TextPanelTest, HeldArrowScrollsFifteenPointsATickAndStopsAtTheEnd) {
  TextPanel* panel = addPanel(0, longText(200), 600, 300);
  // The point is taken once and reused for the release, so the touch ends where it began.
  const engine::Vec2 at = centreOf(panel->getDownArrow());
  host_.touchWorld(engine::TouchPhase::Began, 0, at);
  EXPECT_TRUE(panel->isScrollDownHeld());

  // Each tick starts a 0.1 s scroll that lands during the next frame.
  const float expected[] = {0, 15, 30, 45, 60, 75, 90, 100, 100};
  for (float value : expected) {
    tick();
    EXPECT_NEAR(percent(panel), value, 0.01f);
  }
  tick();
  EXPECT_FALSE(shown(panel->getDownArrow()));
  EXPECT_TRUE(shown(panel->getUpArrow()));

  // Letting go does not clear the held flag by itself; the next tick does. The tick after that
  // would land any scroll started too late, so the percentage is checked again.
  host_.touchWorld(engine::TouchPhase::Ended, 0, at);
  tick();
  EXPECT_FALSE(panel->isScrollDownHeld());
  tick();
  EXPECT_NEAR(percent(panel), 100, 0.01f);

  // Back up again, and the walk stops at the top.
  const engine::Vec2 up = centreOf(panel->getUpArrow());
  host_.touchWorld(engine::TouchPhase::Began, 1, up);
  // From 100 to 0 takes seven steps of 15, the last one cut short, plus one tick for the delayed
  // start. Ten ticks leave two to spare.
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_NEAR(percent(panel), 0, 0.01f);
  EXPECT_FALSE(shown(panel->getUpArrow()));
  host_.touchWorld(engine::TouchPhase::Ended, 1, up);
}

TEST_F(TextPanelTest, TapReleasedBeforeTheTickScrollsNothing) {
  TextPanel* panel = addPanel(0, longText(200), 600, 300);
  // The tap begins and ends between two frames, so the flag is still set. The tick must notice the
  // release before it starts a scroll, and a second tick would reveal one started by mistake.
  tap(panel->getDownArrow());
  EXPECT_TRUE(panel->isScrollDownHeld());
  tick();
  EXPECT_FALSE(panel->isScrollDownHeld());
  tick();
  EXPECT_NEAR(percent(panel), 0, 0.01f);
}

TEST_F(TextPanelTest, DisabledButtonsStayHiddenEvenWhenTheTextScrolls) {
  TextPanel* panel = addPanel(0, longText(), 600, 300);
  ASSERT_TRUE(shown(panel->getDownArrow()));
  panel->setButtonsEnabled(false);
  panel->getScrollView()->scrollToPercent(50, 0, false);
  tick();
  EXPECT_FALSE(shown(panel->getUpArrow()));
  EXPECT_FALSE(shown(panel->getDownArrow()));
  // Enabling the buttons updates the arrows at once, without a tick. At 50 percent both directions
  // are open, so both appear.
  panel->setButtonsEnabled(true);
  EXPECT_TRUE(shown(panel->getUpArrow()));
  EXPECT_TRUE(shown(panel->getDownArrow()));
}

TEST_F(TextPanelTest, UnlinedEntriesMakeOneTextInTheFirstColour) {
  const engine::Color3B red{255, 0, 0};
  TextPanel* panel = addPanel(0, "", 600, 400);
  // One label has one colour here, so the first entry's red covers the whole text and the second
  // entry's green is not used.
  panel->addText(0, "Red ", red);
  panel->addText(0, "and green", engine::Color3B{0, 255, 0});
  EXPECT_EQ(panel->getTextLabel()->getString(), "Red and green");
  EXPECT_EQ(panel->getTextLabel()->getColor(), red);
  EXPECT_TRUE(panel->getTextLabel()->getChildren().empty());
  // A rebuild keeps it so.
  panel->updateLanguages();
  EXPECT_EQ(panel->getTextLabel()->getString(), "Red and green");
  EXPECT_EQ(panel->getTextLabel()->getColor(), red);
}

TEST_F(TextPanelTest, LinedRowsHangEachEntryFromItsRow) {
  const engine::Color3B colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  TextPanel* panel = addPanel(0, "", 600, 400);
  // The mode is set while the panel is still empty, so each addText below has to lay the rows out
  // again.
  panel->setTextLined(true, TextPanel::TextLinedRows, 0.5f);
  panel->addText(0, "First", colours[0]);
  panel->addText(0, "Second", colours[1]);
  panel->addText(0, "Third", colours[2]);

  const float view = 400 - kBorders;
  const std::vector<engine::Label*> rows = lines(panel);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(panel->getTextLabel()->getString(), " ") << "the lines' holder shows no text of its own";
  for (size_t j = 0; j < rows.size(); ++j) {
    ASSERT_NE(rows[j], nullptr);
    EXPECT_EQ(rows[j]->getColor(), colours[j]) << j;
    // The view is 332 high and is divided by the number of rows. The tops lie at 332, 221.33 and
    // 110.67, with the first entry uppermost.
    EXPECT_NEAR(getPosTop(rows[j]), static_cast<float>(3 - j) * view / 3, kEps) << j;
    EXPECT_NEAR(rows[j]->getPositionX(), (600 - kBorders) / 2, kEps) << j;
    // Rows share one scale, so a longer word does not end up smaller than its neighbours.
    EXPECT_FLOAT_EQ(rows[j]->getScaleY(), rows[0]->getScaleY()) << j;
    EXPECT_NEAR(rows[j]->getScaleX(), rows[j]->getScaleY(), 1e-4f) << j << ": fitted to the row keeping its aspect";
  }
  // The text height runs from the top of the first row to the bottom of the last, so the empty
  // rest of the last row does not count.
  EXPECT_NEAR(panel->getTextSize().height, getPosTop(rows[0]) - getPosBottom(rows[2]), kEps);
}

TEST_F(TextPanelTest, LinedLinesAboveTheLastKeepToTheWrapWidth) {
  TextPanel* panel = addPanel(0, "", 600, 400);
  panel->setTextLined(true, TextPanel::TextLinedStacked, 0.5f);
  // As the upper of two lines, the long entry has to wrap at 505.4.
  panel->addText(0, longText(12));
  panel->addText(0, "Last");
  const std::vector<engine::Label*> rows = lines(panel);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_LE(getWidth(rows[0]), 0.95f * (600 - kBorders) + kEps);
}

TEST_F(TextPanelTest, LinedWithoutEntriesIsOneEmptyLineAsWideAsTheView) {
  TextPanel* panel = addPanel(0, "", 600, 400);
  panel->setTextLined(true, TextPanel::TextLinedStacked, 0.5f);
  // Without lines to measure, the width falls back to the view's 532 and the height to the holder
  // label's own.
  EXPECT_NEAR(panel->getTextSize().width, 600 - kBorders, kEps);
  EXPECT_NEAR(panel->getTextSize().height, getHeight(panel->getTextLabel()), kEps);
}

TEST_F(TextPanelTest, LinedStackedRisesFromTheBottomWithTheGap) {
  TextPanel* panel = addPanel(0, "", 600, 400);
  panel->setTextHeight(30);
  panel->setTextLined(true, TextPanel::TextLinedStacked, 0.5f);
  panel->addText(0, "First");
  panel->addText(0, "Second");
  // The last line is neither fitted to the text height nor held to the width.
  panel->addText(0, longText(12));

  const std::vector<engine::Label*> stack = lines(panel);
  ASSERT_EQ(stack.size(), 3u);
  // The scale comes from the first line alone, and all three lines carry it, the last included.
  const float fitted = 30 / getHeight1(stack[0]);
  for (engine::Label* line : stack) EXPECT_FLOAT_EQ(line->getScaleY(), fitted);
  EXPECT_NEAR(getPosBottom(stack[2]), 0, kEps);
  // The last line runs past the wrap width of 505.4 that holds the lines above it.
  EXPECT_GT(getWidth(stack[2]), 0.95f * (600 - kBorders));
  for (size_t j = 0; j + 1 < stack.size(); ++j) {
    EXPECT_NEAR(getPosBottom(stack[j]), getPosTop(stack[j + 1]) + getHeight(stack[j]) * 0.5f, kEps) << j;
    EXPECT_LE(getWidth(stack[j]), 0.95f * (600 - kBorders) + kEps) << j;
  }
  EXPECT_NEAR(panel->getTextSize().height, getPosTop(stack[0]) - getPosBottom(stack[2]), kEps);
}

TEST_F(TextPanelTest, TextHeightBelowOneIsIgnored) {
  TextPanel* panel = addPanel(0, longText(), 600, 400);
  const float height = panel->getTextHeight();
  const float labelHeight = getHeight(panel->getTextLabel());
  // A height below 1 leaves both the stored value and the present layout as they were.
  panel->setTextHeight(0.5f);
  EXPECT_FLOAT_EQ(panel->getTextHeight(), height);
  EXPECT_FLOAT_EQ(getHeight(panel->getTextLabel()), labelHeight);
  panel->setTextHeight(37);
  EXPECT_FLOAT_EQ(panel->getTextHeight(), 37);
}

TEST_F(TextPanelTest, PanelSizeNeverGoesBelowTheFrameBorders) {
  TextPanel* panel = addPanel(0, "Hi", 600, 400);
  // A zero side means that side is kept, so the height stays 400, while 10 is raised to the 68
  // that the borders need. The next call does the reverse.
  panel->setPanelSize(engine::Size(10, 0), true);
  EXPECT_EQ(panel->getPanelSize(), engine::Size(kBorders, 400));
  panel->setPanelSize(engine::Size(0, 5), true);
  EXPECT_EQ(panel->getPanelSize(), engine::Size(kBorders, kBorders));
  panel->setPanelSize(engine::Size(700, 500), true);
  EXPECT_EQ(panel->getPanelSize(), engine::Size(700, 500));
  EXPECT_EQ(panel->getContentSize(), engine::Size(700, 500));
}

TEST_F(TextPanelTest, NarrowedPanelRewrapsWhileAWiderOneKeepsTheTextWidth) {
  TextPanel* panel = addPanel(0, longText(), 800, 400);
  ASSERT_NEAR(panel->getTextSize().width, 800 - kBorders, kEps);

  // Wider, not full width: the text stays laid out to its old width.
  panel->setPanelSize(engine::Size(1000, 0), false);
  EXPECT_NEAR(panel->getTextSize().width, 800 - kBorders, kEps);
  EXPECT_LE(getWidth(panel->getTextLabel()), 800 - kBorders + kEps);

  // Narrower than the text: re-wrapped to the new view whatever was asked.
  panel->setPanelSize(engine::Size(400, 0), false);
  EXPECT_NEAR(panel->getTextSize().width, 400 - kBorders, kEps);
  EXPECT_LE(getWidth(panel->getTextLabel()), 0.95f * (400 - kBorders) + kEps);
}

// One height fit: grow makes the limit a floor, otherwise it is a cap, and a limit of 0 switches
// it off.
struct FitCase {
  const char* name;
  int words;
  float limit;
  bool grow;
  // Expected frame height: the limit, or the text's own height plus the borders.
  bool atLimit;
};

const FitCase kFitCases[] = {
    {"LongTextIsCappedAtTheLimit", 120, 300, false, true}, {"ShortTextKeepsItsHeightUnderTheCap", 1, 300, false, false},
    {"ShortTextGrowsToTheFloor", 1, 300, true, true},      {"LongTextRisesAboveTheFloor", 120, 300, true, false},
    {"NoLimitFitsTheText", 120, 0, false, false},
};

class TextPanelFit : public TextPanelTest, public testing::WithParamInterface<FitCase> {};

TEST_P(TextPanelFit, HeightFollowsTextAndLimit) {
  const FitCase& c = GetParam();
  TextPanel* panel = addPanel(0, longText(c.words), 600, 200);
  panel->fitPanelSizeHeight(true, c.limit, c.grow);
  // Read after the fit, so it describes the text as it is now laid out.
  const float fitted = panel->getTextSize().height + kBorders;
  const float height = panel->getPanelSize().height;
  if (c.atLimit) {
    EXPECT_NEAR(height, c.limit, kEps);
  } else {
    EXPECT_NEAR(height, fitted, kEps);
  }
  if (c.limit > 0 && c.grow) {
    EXPECT_GE(height, c.limit - kEps);
  }
  if (c.limit > 0 && !c.grow) {
    EXPECT_LE(height, c.limit + kEps);
  }
  EXPECT_NEAR(panel->getPanelSize().width, 600, kEps);
}

INSTANTIATE_TEST_SUITE_P(TextPanel, TextPanelFit, testing::ValuesIn(kFitCases), testsupport::ParamName());

TEST_F(TextPanelTest, FitPanelSizeWidthAddsThreeBordersToTheText) {
  TextPanel* panel = addPanel(0, "Hi", 600, 400);
  // Measured before the fit, since the expected width is this text plus 3 x 68 = 204.
  const float text = panel->getTextSize().width;
  panel->fitPanelSizeWidth(true, 0, false);
  EXPECT_NEAR(panel->getPanelSize().width, text + 3 * kBorders, kEps);
  // With grow off, 500 is a cap on the frame's width.
  panel->fitPanelSizeWidth(true, 500, false);
  EXPECT_LE(panel->getPanelSize().width, 500 + kEps);
}

// A rebuild that cannot make a label (the font cannot be read) keeps the text the panel shows.
TEST_F(TextPanelTest, RebuildWithoutAFontKeepsTheShownText) {
  TextPanel* panel = addPanel(0, "Spades", 600, 400);
  // This local hides the fixture's shown() helper for the rest of the test.
  engine::Label* shown = panel->getTextLabel();
  ASSERT_NE(shown, nullptr);
  const std::string root = engine::Files::getInstance()->getResourceRoot();
  engine::Files::getInstance()->setResourceRoot(root + "/no-such-folder");
  ASSERT_EQ(Dialog::createText(0, "Spades"), nullptr) << "the font must be out of reach for this test";

  // These three calls all rebuild the text. Each has to have its new label in hand before letting
  // the old one go, or the panel would be left without any.
  panel->updateLanguages();
  panel->setTextLined(true, TextPanel::TextLinedRows, 0.1f);
  panel->addText(0, " and more");
  // The resource root belongs to a shared instance, so it is put back before later code needs
  // files.
  engine::Files::getInstance()->setResourceRoot(root);

  EXPECT_EQ(panel->getTextLabel(), shown);
  EXPECT_EQ(shown->getString(), "Spades");
  EXPECT_EQ(shown->getParent(), panel->getScrollView()->getInnerContainer());
  // Running a frame checks that the kept label is still usable and that no delayed rebuild
  // replaces it.
  host_.stepFrame();
  EXPECT_EQ(panel->getTextLabel()->getString(), "Spades");
}

TEST_F(TextPanelTest, LanguageSwitchRebuildsFromTheEntries) {
  Layer1* layer = Layer1::create();
  scene_->addChild(layer);
  TextPanel* panel = TextPanel::create(15, "", 600, 400);
  // The panel sits under a layer because the language change is sent through the layers.
  layer->addChild(panel);
  panel->addText(0, " (2)");
  panel->addText(24, "");
  const std::string english = panel->getTextLabel()->getString();
  ASSERT_EQ(english, GameApp::str(15) + " (2)" + GameApp::str(24));

  Profile::lang = "de";
  // The table is reloaded before the layers are told, since the rebuild looks the ids up in it
  // again. The literal " (2)" must come through unchanged.
  GameApp::loadStrings();
  Layer1::procLayers(PROC_LANGUAGE, 0);
  EXPECT_EQ(panel->getTextLabel()->getString(), GameApp::str(15) + " (2)" + GameApp::str(24));
  // Guards against a pass by accident, when both languages would give the same text.
  EXPECT_NE(panel->getTextLabel()->getString(), english);
  EXPECT_NEAR(panel->getTextSize().height, getHeight(panel->getTextLabel()), kEps);
}

}  // namespace
