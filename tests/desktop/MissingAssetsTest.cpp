// The program with one asset missing or cut short in a copied assets folder: a sound, a picture, an atlas, a
// font, a string table. The robot still plays the game through to the main menu's exit, and the main menu shows
// every caption it has with all the assets: in the other font when a font file is gone, as "???" when the
// language's string table is.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DumpReading.h"
#include "ProgramFixture.h"
#include "game/rules/SelfPlay.h"
#include "support/ParamName.h"

namespace {

namespace fs = std::filesystem;
using desktoptest::readText;
using desktoptest::writeText;

constexpr unsigned kSeed = 4;
constexpr int kDifficulty = 2;

enum class Damage { Removed, CutInHalf };

struct AssetCase {
  const char* name;
  const char* file;  // relative to the assets folder
  Damage damage;
  const char* lang;  // the language played in
  // The table's layout needs the atlas: without it the game goes on to its end, but the robot's touches meet
  // other cards than the ones it aims at, so the game is not the rules' game.
  bool sameGame;
  bool fallbackTexts;  // the menu shows "???" for its texts
};

void PrintTo(const AssetCase& c, std::ostream* os) { *os << c.name; }

const AssetCase kAssets[] = {
    {"ClickSound", "sounds/click.ogg", Damage::Removed, "en", true, false},
    {"SweepSound", "sounds/sound_a.ogg", Damage::Removed, "en", true, false},
    {"MenuBackground", "Images/fon.png", Damage::Removed, "en", true, false},
    {"TableBackground", "Images/background.png", Damage::CutInHalf, "en", true, false},
    {"SplashPicture", "Images/back_vertical.png", Damage::Removed, "en", true, false},
    {"SplashAtlas", "sprites/splash.plist", Damage::Removed, "en", true, false},
    {"GameAtlasSheet", "sprites/game.png", Damage::Removed, "en", false, false},
    {"GameAtlas", "sprites/game.plist", Damage::Removed, "en", false, false},
    {"CaptionFont", "fonts/Anton-Regular.ttf", Damage::Removed, "en", true, false},
    {"CaptionFontCut", "fonts/Anton-Regular.ttf", Damage::CutInHalf, "en", true, false},
    {"TextFont", "fonts/FreeSansBold.otf", Damage::Removed, "en", true, false},
    {"GermanTable", "strings_de.plist", Damage::Removed, "de", true, true},
    {"FrenchTableCut", "strings_fr.plist", Damage::CutInHalf, "fr", true, true},
    {"EnglishTableCut", "strings_en.plist", Damage::CutInHalf, "en", true, true},
};

// Every file of the repository's assets linked into a folder of its own, but the damaged one.
void copyAssets(const std::string& to, const AssetCase& c) {
  const fs::path from = SPADES_ASSETS_DIR;
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), from);
    fs::create_directories(fs::path(to) / relative.parent_path());
    if (relative == c.file) continue;
    fs::create_symlink(entry.path(), fs::path(to) / relative);
  }
  if (c.damage == Damage::CutInHalf) {
    const std::string whole = readText((from / c.file).string());
    writeText(to + "/" + c.file, whole.substr(0, whole.size() / 2));
  }
}

struct MenuTexts {
  int labels = 0;  // nodes with a text of their own
  int fallbacks = 0;
};

MenuTexts menuTextsOf(const std::string& dumpPath) {
  MenuTexts texts;
  for (const desktoptest::DumpedNode& node : desktoptest::parseTreeDump(readText(dumpPath)).nodes) {
    if (!node.hasText || node.text.empty()) continue;
    ++texts.labels;
    if (node.text == "???") ++texts.fallbacks;
  }
  return texts;
}

class MissingAsset : public desktoptest::ProgramFixture, public testing::WithParamInterface<AssetCase> {
 protected:
  // The main menu after the terms were accepted, in that language, with that assets folder.
  MenuTexts menuWith(const std::string& assets, const std::string& dataDir, const std::string& lang) {
    const std::string dump = folder_ + "/menu-" + std::to_string(runs_) + ".json";
    std::vector<std::string> args = {"--headless", "--frames", "60", "--dump-tree", dump, "--lang", lang};
    if (!assets.empty()) args.insert(args.end(), {"--assets", assets});
    args.insert(args.end(), {"--data-dir", dataDir});
    const desktoptest::ProgramResult result = run(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return menuTextsOf(dump);
  }
};

TEST_P(MissingAsset, TheGameIsPlayedToItsEndAndTheMenuShowsEveryCaption) {
  const AssetCase& c = GetParam();
  const std::string assets = folder_ + "/assets";
  copyAssets(assets, c);

  std::string expected;
  ASSERT_TRUE(SelfPlay::playGame(kSeed, kDifficulty, &expected).finished);
  const desktoptest::ProgramResult played = run({"--self-play", "--seed", std::to_string(kSeed), "--difficulty",
                                                 std::to_string(kDifficulty), "--assets", assets, "--lang", c.lang});
  ASSERT_EQ(played.exitCode, 0) << played.err;
  if (c.sameGame) {
    EXPECT_EQ(played.out, expected);
  } else {
    EXPECT_EQ(played.out.substr(0, played.out.find('\n')), expected.substr(0, expected.find('\n')));
    const size_t last = played.out.rfind("\nend we=");
    EXPECT_TRUE(last != std::string::npos && played.out.find('\n', last + 1) == played.out.size() - 1)
        << played.out.substr(played.out.size() - std::min<size_t>(played.out.size(), 300));
  }

  // The robot accepted the terms, so the next run opens the main menu; a fresh directory with the terms
  // accepted shows the menu with the whole assets.
  const MenuTexts damaged = menuWith(assets, dataDir_, c.lang);
  const std::string wholeData = folder_ + "/whole-data";
  fs::create_directories(wholeData);
  writeText(wholeData + "/profile.json", "{\"termsAccepted\":1}");
  const MenuTexts whole = menuWith("", wholeData, c.lang);
  ASSERT_GT(whole.labels, 0);
  EXPECT_EQ(whole.fallbacks, 0);
  EXPECT_EQ(damaged.labels, whole.labels) << "captions went missing with the asset";
  if (c.fallbackTexts) {
    EXPECT_EQ(damaged.fallbacks, damaged.labels) << "the language's table is gone: every text is the fallback";
  } else {
    EXPECT_EQ(damaged.fallbacks, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, MissingAsset, testing::ValuesIn(kAssets), testsupport::ParamName());

}  // namespace
