/*
 * Checks how localised texts are unescaped, loaded and looked up. loadStrings() fills the shared
 * GameApp::texts from the table for Profile::lang, and str() reads from it by index, so the
 * language is set before the load and a new language needs another load. The unescaping is tested
 * on its own through unescapeString().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ParamName.h"
#include "support/core/AppFixture.h"
#include "ui/TextId.h"

namespace {

struct UnescapeCase {
  const char* name;
  const char* raw;
  const char* stored;
};

// In the source a doubled backslash is one character of data, so the raw side holds a backslash
// followed by n and the stored side a real line break. Other backslashes stay, also one at the
// end.
const UnescapeCase kUnescapeCases[] = {
    {"PlainTextUnchanged", "New game", "New game"},
    {"BackslashNBecomesLineBreak", "first\\nsecond", "first\nsecond"},
    {"HashesDropped", "A#B", "AB"},
    {"OnlyHash", "#", ""},
    {"BothTogether", "#one\\ntwo#", "one\ntwo"},
    {"BackslashNotBeforeNKept", "a\\tb#", "a\\tb"},
    {"TrailingBackslashKept", "end\\#", "end\\"},
    {"TwoLineBreaks", "a\\n\\nb", "a\n\nb"},
};

class UnescapeTable : public testing::TestWithParam<UnescapeCase> {};

TEST_P(UnescapeTable, StoresTheElement) { EXPECT_EQ(GameApp::unescapeString(GetParam().raw), GetParam().stored); }

INSTANTIATE_TEST_SUITE_P(LocalisedTexts, UnescapeTable, testing::ValuesIn(kUnescapeCases), testsupport::ParamName());

class LocalisedTexts : public apptest::EngineFixture {};

TEST_F(LocalisedTexts, LoadsTheTableOfTheProfileLanguage) {
  Profile::lang = "en";
  GameApp::loadStrings();
  ASSERT_EQ(GameApp::texts.size(), static_cast<size_t>(TEXT_COUNT));
  const std::string english = GameApp::str(8);
  EXPECT_FALSE(english.empty());
  EXPECT_NE(english, "???");
  // The consent text is stored with escaped line breaks in the table.
  EXPECT_NE(GameApp::str(3).find('\n'), std::string::npos);
  EXPECT_EQ(GameApp::str(3).find("\\n"), std::string::npos);

  Profile::lang = "de";
  GameApp::loadStrings();
  ASSERT_EQ(GameApp::texts.size(), static_cast<size_t>(TEXT_COUNT));
  EXPECT_NE(GameApp::str(8), english);
}

TEST_F(LocalisedTexts, IdsOutsideTheTableGivePlaceholder) {
  Profile::lang = "fr";
  GameApp::loadStrings();
  const int size = static_cast<int>(GameApp::texts.size());
  ASSERT_GT(size, 0);
  // Valid ids run from 0 to size - 1; the ids just outside on both ends give the placeholder.
  EXPECT_NE(GameApp::str(size - 1), "???");
  EXPECT_EQ(GameApp::str(size), "???");
  EXPECT_EQ(GameApp::str(-1), "???");
}

TEST_F(LocalisedTexts, ACodeWithoutATableShowsEnglishAndKeepsTheCode) {
  Profile::lang = "en";
  GameApp::loadStrings();
  const std::vector<std::string> english = GameApp::texts;
  ASSERT_EQ(english.size(), static_cast<size_t>(TEXT_COUNT));
  for (const char* code : {"xx", "FR", "", "it", "ja", "../strings_de"}) {
    // The stale entry shows that the English table was really loaded, and not merely left over
    // from the round before.
    GameApp::texts = {"stale"};
    Profile::lang = code;
    GameApp::loadStrings();
    EXPECT_EQ(GameApp::texts, english) << code;
    EXPECT_EQ(Profile::lang, code);
  }
}

}  // namespace
