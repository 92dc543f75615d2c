#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Value.h"
#include "storage/Language.h"
#include "support/core/AppFixture.h"
#include "ui/TextId.h"

namespace {

constexpr size_t kTableSize = TEXT_COUNT;

// The texts the code uses as formats, with the slots it fills, in order.
//  26: the about dialog's version line, filled with the platform's version text.
//  27: the about dialog's copyright line, filled with the release year.
//  72: the about dialog's font licence line: font name, licence name, licence link.
// 106: the online rules, whose first "%d" is replaced by the turn time limit.
// 111: the online reward, whose first "%d" is replaced by the reward.
// 119: the statistics page's win share, filled with the whole percent.
const std::map<int, std::vector<std::string>> kFormattedTexts = {
    {26, {"%s"}}, {27, {"%d"}}, {72, {"%s", "%s", "%s"}}, {106, {"%d"}}, {111, {"%d"}}, {119, {"%d"}}, {174, {"%s"}},
};

// Conversions as printf reads them; "%%" counts too, since a format must not print it by accident.
std::vector<std::string> slotsOf(const std::string& text) {
  std::vector<std::string> slots;
  for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
    size_t end = text.find_first_not_of("-+#0123456789.", at + 1);
    if (end == std::string::npos) break;
    const char conversion = text[end];
    const bool letter = (conversion >= 'a' && conversion <= 'z') || (conversion >= 'A' && conversion <= 'Z');
    if (!letter && conversion != '%') continue;
    slots.push_back(text.substr(at, end + 1 - at));
    at = end;
  }
  return slots;
}

std::string joined(const std::vector<std::string>& slots) {
  std::string out;
  for (const std::string& s : slots) out += s + " ";
  return out;
}

class StringTables : public apptest::EngineFixture {
 protected:
  // The raw elements as the engine's file utilities read them.
  std::vector<std::string> read(const std::string& language) {
    const engine::ValueMap table = engine::Files::getInstance()->readPlistMap("strings_" + language + ".plist");
    std::vector<std::string> texts;
    const auto it = table.find("Strings");
    if (it == table.end()) return texts;
    for (const engine::Value& element : it->second.asValueVector()) {
      EXPECT_EQ(element.getType(), engine::Value::Type::String) << language << " element " << texts.size();
      texts.push_back(element.asString());
    }
    return texts;
  }
};

TEST(StringTableFiles, EveryLanguageHasItsTableInTheAssets) {
  for (const Language& language : Language::all()) {
    EXPECT_TRUE(std::filesystem::is_regular_file(testsupport::assetsDir() + "/strings_" + language.code + ".plist"))
        << language.code;
  }
}

TEST_F(StringTables, EveryLanguageHasAllIdsWithText) {
  for (const Language& entry : Language::all()) {
    const std::string language = entry.code;
    const std::vector<std::string> texts = read(language);
    ASSERT_EQ(texts.size(), kTableSize) << language;
    // Id 0 is never shown; every other id is on some screen or holds a neutral text.
    for (size_t id = 1; id < texts.size(); ++id) {
      EXPECT_NE(texts[id].find_first_not_of(" \\n#"), std::string::npos) << language << " id " << id << " is empty";
    }
  }
}

TEST_F(StringTables, SameIdsCarrySameSlotsInEveryLanguage) {
  const std::vector<std::string> english = read("en");
  ASSERT_EQ(english.size(), kTableSize);
  for (const Language& entry : Language::all()) {
    const std::string language = entry.code;
    const std::vector<std::string> texts = read(language);
    ASSERT_EQ(texts.size(), kTableSize) << language;
    for (size_t id = 0; id < kTableSize; ++id) {
      EXPECT_EQ(joined(slotsOf(texts[id])), joined(slotsOf(english[id]))) << language << " id " << id;
    }
  }
}

TEST_F(StringTables, FormatsHaveExactlyTheSlotsTheCodeFills) {
  for (const Language& entry : Language::all()) {
    const std::string language = entry.code;
    const std::vector<std::string> texts = read(language);
    ASSERT_EQ(texts.size(), kTableSize) << language;
    for (size_t id = 0; id < kTableSize; ++id) {
      const auto formatted = kFormattedTexts.find(static_cast<int>(id));
      const std::vector<std::string> expected =
          formatted != kFormattedTexts.end() ? formatted->second : std::vector<std::string>{};
      // Texts shown as they are would print a slot literally, so they may have none either.
      EXPECT_EQ(joined(slotsOf(texts[id])), joined(expected)) << language << " id " << id << ": " << texts[id];
    }
  }
}

TEST_F(StringTables, LoadedTextsHaveLineBreaksAndNoMarkup) {
  for (const Language& entry : Language::all()) {
    const std::string language = entry.code;
    Profile::lang = language;
    GameApp::loadStrings();
    ASSERT_EQ(GameApp::texts.size(), kTableSize) << language;
    for (size_t id = 0; id < kTableSize; ++id) {
      const std::string& text = GameApp::texts[id];
      EXPECT_EQ(text.find("\\n"), std::string::npos) << language << " id " << id;
      EXPECT_EQ(text.find('#'), std::string::npos) << language << " id " << id;
    }
    // The rules are a long explanation in paragraphs.
    EXPECT_NE(GameApp::str(24).find("\n\n"), std::string::npos) << language;
    EXPECT_GT(GameApp::str(24).size(), 800u) << language;
  }
}

TEST(StringTableSlots, ReadsPrintfConversions) {
  EXPECT_EQ(joined(slotsOf("Version %s")), "%s ");
  EXPECT_EQ(joined(slotsOf("%s, licence %s:\n%s")), "%s %s %s ");
  EXPECT_EQ(joined(slotsOf("50%% off %5.2f")), "%% %5.2f ");
  EXPECT_TRUE(slotsOf("100 % sure").empty());
}

}  // namespace
