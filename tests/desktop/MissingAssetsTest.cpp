// The program with one asset missing or cut short in a copied assets folder: a sound, a picture, an atlas, a
// font, a string table. The robot still plays the rules' game through to the main menu's exit (a missing atlas'
// frames stand in at their sizes, so the table's layout and the robot's touches stay the same), and the main
// menu shows every caption it has with all the assets: in the other font when a font file is gone, as "???" when
// the language's string table is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DumpReading.h"
#include "ProgramFixture.h"
#include "engine/Texture.h"
#include "game/Game.h"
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
  const char* lang;    // the language played in
  bool fallbackTexts;  // the menu shows "???" for its texts
};

void PrintTo(const AssetCase& c, std::ostream* os) { *os << c.name; }

const AssetCase kAssets[] = {
    {"ClickSound", "sounds/click.ogg", Damage::Removed, "en", false},
    {"SweepSound", "sounds/sound_a.ogg", Damage::Removed, "en", false},
    {"MenuBackground", "Images/fon.png", Damage::Removed, "en", false},
    {"TableBackground", "Images/background.png", Damage::CutInHalf, "en", false},
    {"SplashPicture", "Images/back_vertical.png", Damage::Removed, "en", false},
    {"SplashAtlas", "sprites/splash.plist", Damage::Removed, "en", false},
    {"CommonAtlas", "sprites/common.plist", Damage::Removed, "en", false},
    {"CommonAtlasCut", "sprites/common.plist", Damage::CutInHalf, "en", false},
    {"CommonAtlasSheet", "sprites/common.png", Damage::Removed, "en", false},
    {"GameAtlasSheet", "sprites/game.png", Damage::Removed, "en", false},
    {"GameAtlas", "sprites/game.plist", Damage::Removed, "en", false},
    {"GameAtlasCut", "sprites/game.plist", Damage::CutInHalf, "en", false},
    {"CaptionFont", "fonts/Anton-Regular.ttf", Damage::Removed, "en", false},
    {"CaptionFontCut", "fonts/Anton-Regular.ttf", Damage::CutInHalf, "en", false},
    {"TextFont", "fonts/FreeSansBold.otf", Damage::Removed, "en", false},
    {"GermanTable", "strings_de.plist", Damage::Removed, "de", true},
    {"FrenchTableCut", "strings_fr.plist", Damage::CutInHalf, "fr", true},
    {"EnglishTableCut", "strings_en.plist", Damage::CutInHalf, "en", true},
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
  EXPECT_EQ(played.out, expected);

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

// A screen drawn with an atlas gone, kept in the build's screenshots folder: every node has the box it has with
// the whole assets, and the placeholders are drawn where the atlas' pictures were.
struct ShotCase {
  const char* name;
  const char* file;  // removed from the assets folder
  bool table;        // else the main menu
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

const ShotCase kShots[] = {
    {"CommonAtlasMenu", "sprites/common.plist", false},
    {"CommonAtlasTable", "sprites/common.plist", true},
    {"GameAtlasTable", "sprites/game.plist", true},
};

struct Shot {
  desktoptest::TreeDump dump;
  engine::Image image;
};

// The placeholders' fill: a flat colour no picture of the whole assets shows over a large area.
double placeholderPercent(const engine::Image& image) {
  size_t count = 0;
  for (size_t at = 0; at + 3 < image.rgba.size(); at += 4) {
    if (image.rgba[at] == 150 && image.rgba[at + 1] == 150 && image.rgba[at + 2] == 150) ++count;
  }
  return image.rgba.empty() ? 0 : 100.0 * static_cast<double>(count) / static_cast<double>(image.rgba.size() / 4);
}

class MissingAtlasShot : public desktoptest::ProgramFixture, public testing::WithParamInterface<ShotCase> {
 protected:
  Shot shoot(const std::string& assets, const std::string& picture) {
    const ShotCase& c = GetParam();
    const std::string dump = folder_ + "/shot-" + std::to_string(runs_) + ".json";
    std::vector<std::string> args = {"--headless",   "--size", "1920x1080", "--dump-tree", dump,
                                     "--screenshot", picture,  "--assets",  assets};
    if (c.table) {
      args.insert(args.end(), {"--start", "table", "--seed", "3", "--frames", "200"});
    } else {
      args.insert(args.end(), {"--frames", "60"});
    }
    const desktoptest::ProgramResult result = run(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    Shot shot;
    shot.dump = desktoptest::parseTreeDump(readText(dump));
    EXPECT_TRUE(engine::decodePngRgba(picture, shot.image)) << picture;
    return shot;
  }
};

TEST_P(MissingAtlasShot, KeepsTheLayoutAndDrawsPlaceholders) {
  const ShotCase& c = GetParam();
  const std::string damagedAssets = folder_ + "/assets";
  copyAssets(damagedAssets, AssetCase{c.name, c.file, Damage::Removed, "en", false});
  const std::string wholeAssets = folder_ + "/whole";
  copyAssets(wholeAssets, AssetCase{c.name, "", Damage::Removed, "en", false});
  if (!c.table) {
    // The robot accepts the terms, so the next runs open the main menu.
    ASSERT_EQ(run({"--self-play", "--seed", std::to_string(kSeed), "--assets", wholeAssets}).exitCode, 0);
  }

  fs::create_directories(SPADES_SCREENSHOT_DIR);
  const Shot damaged = shoot(damagedAssets, std::string(SPADES_SCREENSHOT_DIR) + "/missing_" + c.name + ".png");
  const Shot whole = shoot(wholeAssets, folder_ + "/whole.png");
  ASSERT_FALSE(whole.dump.nodes.empty());
  ASSERT_EQ(damaged.dump.nodes.size(), whole.dump.nodes.size()) << "nodes went missing with the atlas";
  for (size_t i = 0; i < whole.dump.nodes.size(); ++i) {
    const desktoptest::DumpedNode& a = damaged.dump.nodes[i];
    const desktoptest::DumpedNode& b = whole.dump.nodes[i];
    EXPECT_EQ(a.className, b.className) << "node " << i;
    EXPECT_EQ(a.tag, b.tag) << "node " << i;
    // The deal's commitment hashes a fresh nonce on every run, and its frame fits the digits.
    if (b.tag == Game::kTagCommitment || b.tag == Game::kTagCommitmentHex) continue;
    EXPECT_EQ(a.text, b.text) << "node " << i << " " << b.className;
    EXPECT_EQ(a.worldBox, b.worldBox) << "node " << i << " " << b.className << " " << b.text;
  }
  EXPECT_GT(placeholderPercent(damaged.image), 2) << "the placeholders are not drawn";
  EXPECT_LT(placeholderPercent(whole.image), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Assets, MissingAtlasShot, testing::ValuesIn(kShots), testsupport::ParamName());

}  // namespace
