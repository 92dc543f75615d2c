#include <gtest/gtest.h>

#include "online/MultiplayerGame.h"
#include "support/ParamName.h"

namespace {

struct ShortNameCase {
  const char* name;
  const char* text;
  int limit;
  const char* expected;
};

const ShortNameCase kShortNameCases[] = {
    {"ShortNameWhole", "Bob", 8, "Bob"},
    {"OneOverLimitWhole", "Alexandra", 8, "Alexandra"},
    {"FirstWordOfNineLetters", "Alexander Smith", 8, "Alexander"},
    {"FirstWordTooLongIsCut", "Alexandria Smith", 8, "Alexandr..."},
    {"SingleLongWordIsCut", "Maximilianus", 8, "Maximili..."},
    // Without a space the word ends before the last character, so two over the limit loses just that one.
    {"SingleWordTwoOverLimit", "Abcdefghij", 8, "Abcdefghi"},
    {"EmptyName", "", 8, ""},
    {"LeadingSpaceGivesEmptyWord", " Alexander Smith", 8, ""},
    {"NoBreakSpaceEndsWord", "Ann\xC2\xA0Marie-Louise", 8, "Ann"},
    {"IdeographicSpaceEndsWord",
     "\xE5\xB1\xB1\xE7\x94\xB0\xE3\x80\x80\xE8\x8A\xB1\xE5\xAD\x90\xE3\x81\x95\xE3\x82\x93"
     "\xE3\x81\xA7\xE3\x81\x99\xE3\x82\x88\xE3\x81\xAD",
     8, "\xE5\xB1\xB1\xE7\x94\xB0"},
    {"TabEndsWord", "Jo\tAnna-Maria", 8, "Jo"},
    // Accented letters are two UTF-8 bytes but one UTF-16 unit each.
    {"AccentedNameCountsCharacters", "\xC3\x89l\xC3\xA9onore", 8, "\xC3\x89l\xC3\xA9onore"},
    {"AccentedNameCutByCharacters", "\xC3\x89l\xC3\xA9onore-Ang\xC3\xA8le", 8, "\xC3\x89l\xC3\xA9onore..."},
    {"LeaderboardLimit", "Bartholomew-Fitzgerald", 18, "Bartholomew-Fitzge..."},
    {"RewardLimitFirstWord", "Christopher-Jo Smith", 14, "Christopher-Jo"},
    // A limit below zero counts as zero: nothing of the name is left but the dots.
    {"ZeroLimitLeavesTheDots", "Bob", 0, "..."},
    {"NegativeLimitAsZero", "Bob", -4, "..."},
};

class ShortName : public testing::TestWithParam<ShortNameCase> {};

TEST_P(ShortName, MatchesTable) {
  const ShortNameCase& c = GetParam();
  EXPECT_EQ(MultiplayerGame::shortName2(c.text, c.limit), c.expected);
  EXPECT_EQ(MultiplayerGame::shortName(c.text, c.limit), utf8ToUtf16(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Online, ShortName, testing::ValuesIn(kShortNameCases), testsupport::ParamName());

TEST(Utf16Conversion, RoundTripsEveryPlane) {
  const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x82\xA1";  // A, e acute, euro sign, a playing card
  const std::u16string wide = utf8ToUtf16(text);
  EXPECT_EQ(wide, (std::u16string{u'A', 0x00E9, 0x20AC, 0xD83C, 0xDCA1}));
  EXPECT_EQ(utf16ToUtf8(wide), text);
}

TEST(Utf16Conversion, EncodingLengthsChangeAtTheirBoundaries) {
  // The last and first code points of the one-, two-, three- and four-byte forms.
  const std::u16string wide = {0x007F, 0x0080, 0x07FF, 0x0800, 0xFFFF, 0xD800, 0xDC00, 0xDBFF, 0xDFFF};
  const std::string text =
      "\x7F"
      "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";
  EXPECT_EQ(utf16ToUtf8(wide), text);
  EXPECT_EQ(utf8ToUtf16(text), wide);
}

TEST(Utf16Conversion, MalformedInputBecomesReplacementCharacters) {
  // A stray continuation byte, an overlong slash, a truncated sequence and an encoded surrogate.
  EXPECT_EQ(utf8ToUtf16("a\x80"
                        "b"),
            (std::u16string{u'a', 0xFFFD, u'b'}));
  EXPECT_EQ(utf8ToUtf16("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD}));
  EXPECT_EQ(utf8ToUtf16("x\xE2\x82"), (std::u16string{u'x', 0xFFFD}));
  EXPECT_EQ(utf8ToUtf16("\xED\xA0\x80"), (std::u16string{0xFFFD}));
  EXPECT_EQ(utf16ToUtf8(std::u16string{u'a', 0xD83C}), "a\xEF\xBF\xBD");
}

}  // namespace
