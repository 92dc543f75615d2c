/*
 * Checks the shared helpers for in-place text replacement, wall-clock time and label creation. The
 * replacement cases run from a table, and the time case installs a virtual clock. The label cases
 * set the profile language first, because it decides between a font file and the system font, and
 * they need the default system fonts registered beforehand.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/CommonHelpers.h"
#include "engine/Label.h"
#include "support/ParamName.h"
#include "support/core/AppFixture.h"

namespace {

struct ReplaceCase {
  const char* name;
  const char* text;
  const char* pattern;
  const char* replacement;
  bool found;
  const char* result;
};

// An empty pattern needs its own rule, since a plain std::string search finds it at position 0 and
// would insert the replacement there. The nine-digit row makes the text grow from 4 to 11
// characters.
const ReplaceCase kReplaceCases[] = {
    {"FillsTheNumber", "Round %d of the game", "%d", "12", true, "Round 12 of the game"},
    {"OnlyTheFirstOfTwo", "%d and %d", "%d", "7", true, "7 and %d"},
    {"AbsentPatternLeavesText", "no number here", "%d", "7", false, "no number here"},
    {"PatternAtTheEnd", "points: %d", "%d", "-100", true, "points: -100"},
    {"LongerReplacementThanPattern", "a%db", "%d", "123456789", true, "a123456789b"},
    {"EmptyReplacementRemoves", "a%db", "%d", "", true, "ab"},
    {"EmptyPatternMatchesNothing", "abc", "", "x", false, "abc"},
    {"EmptyText", "", "%d", "1", false, ""},
};

class ReplaceTable : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTable, ReplacesFirstOccurrenceOnly) {
  const ReplaceCase& c = GetParam();
  // A copy, because replace edits its argument and reports through the return value only whether
  // the pattern was found.
  std::string text = c.text;
  EXPECT_EQ(replace(text, c.pattern, c.replacement), c.found);
  EXPECT_EQ(text, c.result);
}

INSTANTIATE_TEST_SUITE_P(Replace, ReplaceTable, testing::ValuesIn(kReplaceCases), testsupport::ParamName());

TEST(CurrentTime, ReadsTheInstalledWallClock) {
  engine::VirtualClock clock(1505433600123);
  engine::setTimeSource(&clock);
  EXPECT_EQ(getCurrentTimeMilliseconds64(), 1505433600123);
  clock.advance(2.5);
  // 2.5 seconds add 2500 ms: 1505433600123 becomes 1505433602623.
  EXPECT_EQ(getCurrentTimeMilliseconds64(), 1505433602623);
  // The time source points at the local clock, so it must be detached before the clock is
  // destroyed.
  engine::setTimeSource(nullptr);
}

class LabelFactory : public apptest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Without registered system fonts, the fallback case would get null instead of a label.
    engine::Label::registerDefaultSystemFonts();
  }
};

TEST_F(LabelFactory, FontFileLabelForTheFourLanguages) {
  Profile::lang = "de";
  engine::Label* label = createLabelWithTTF("Neues Spiel", "fonts/FreeSansBold.otf", 30, {200, 0},
                                            engine::TextHAlign::Center, engine::TextVAlign::Center);
  // The later checks dereference the label, so a null one has to end the test here.
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->isSystemFont());
  EXPECT_EQ(label->getString(), "Neues Spiel");
  EXPECT_FLOAT_EQ(label->getFontSize(), 30);
  EXPECT_EQ(label->getDimensions(), engine::Size(200, 0));
  EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlign::Center);
  EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlign::Center);
  EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(LabelFactory, SystemFontLabelRemembersTheFontFile) {
  Profile::lang = "ja";
  engine::Label* label = createLabelWithTTF("12:05", "fonts/Anton-Regular.ttf", 24, {}, engine::TextHAlign::Right,
                                            engine::TextVAlign::Bottom);
  ASSERT_NE(label, nullptr);
  // The language outweighs the font file passed in: under "ja" the label uses the system font
  // although a path was given.
  EXPECT_TRUE(label->isSystemFont());
  EXPECT_EQ(label->getSystemFontName(), "Arial");
  // Kept so that a switch back to a font-file language can rebuild the label from the same file.
  EXPECT_EQ(label->getFontConfig().fontFilePath, "fonts/Anton-Regular.ttf");
  EXPECT_FLOAT_EQ(label->getFontSize(), 24);
  EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlign::Right);
  EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlign::Bottom);
}

// A font file gone from the assets must not take the captions with it: the system font stands in, and the file
// is remembered as for a system-font language. Only without any font is there no label.
TEST_F(LabelFactory, MissingFontFileFallsBackToTheSystemFont) {
  Profile::lang = "en";
  engine::Label* label = createLabelWithTTF("x", "fonts/NoSuchFont.ttf", 20);
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isSystemFont());
  EXPECT_EQ(label->getFontConfig().fontFilePath, "fonts/NoSuchFont.ttf");
  EXPECT_GT(label->getContentSize().width, 0);

  // With the system fonts gone as well, the same call has nothing left to fall back on and returns
  // null.
  engine::Label::resetSystemFonts();
  EXPECT_EQ(createLabelWithTTF("x", "fonts/NoSuchFont.ttf", 20), nullptr);
  // The registration is static state shared beyond this test, so it is put back.
  engine::Label::registerDefaultSystemFonts();
}

}  // namespace
