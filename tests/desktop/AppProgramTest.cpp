// The whole app played by the robot user, from the splash to the main menu's exit: its transcript equals the
// rules-only game of the same seed and difficulty, the stores hold what that game leaves, repeated games reach
// the review request, and a run stopped anywhere continues from the main menu to the same final scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DumpReading.h"
#include "ProgramFixture.h"
#include "engine/Json.h"
#include "game/rules/SelfPlay.h"
#include "storage/Scores.h"
#include "support/ParamName.h"

namespace {

using AppProgram = desktoptest::ProgramFixture;
using Result = desktoptest::ProgramResult;

struct GameCase {
  unsigned seed;
  int difficulty;
};

// A sample; seeds 1 to 50 at every difficulty are compared outside the test suite (scripts/self-play-check).
const GameCase kGames[] = {{1, 0}, {2, 1}, {3, 2}, {25, 0}, {37, 1}, {50, 2}};

std::string lastLine(const std::string& text) {
  if (text.empty()) return {};
  const size_t end = text.back() == '\n' ? text.size() - 1 : text.size();
  const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

struct StoredScores {
  bool parsed = false;
  bool savedGame = false;
  std::vector<int32_t> best;
};

StoredScores readScores(const std::string& path) {
  StoredScores scores;
  const auto doc = engine::JsonDoc::parse(desktoptest::readText(path));
  if (!doc || !doc->root().isObject()) return scores;
  scores.parsed = true;
  Scores::getBoolFromJson(doc->root(), "g_exist", false, scores.savedGame);
  Scores::getIntsFromJson(doc->root(), "best_scores", {}, scores.best);
  return scores;
}

engine::JsonItem profileOf(const std::unique_ptr<engine::JsonDoc>& doc) {
  return doc && doc->root().isObject() ? doc->root() : engine::JsonItem();
}

std::vector<std::string> selfPlayArgs(const GameCase& c) {
  return {"--self-play", "--seed", std::to_string(c.seed), "--difficulty", std::to_string(c.difficulty)};
}

class AppSelfPlay : public AppProgram, public testing::WithParamInterface<GameCase> {};

TEST_P(AppSelfPlay, PlaysTheRulesOnlyGameFromTheSplashToTheExitAndStoresIt) {
  const GameCase& c = GetParam();
  std::string expected;
  const SelfPlaySummary summary = SelfPlay::playGame(c.seed, c.difficulty, &expected);
  ASSERT_TRUE(summary.finished);

  const Result result = run(selfPlayArgs(c));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, expected);

  const auto doc = engine::JsonDoc::parse(desktoptest::readText(inData("profile.json")));
  const engine::JsonItem profile = profileOf(doc);
  ASSERT_FALSE(profile.isNull());
  EXPECT_EQ(profile.getInt("termsAccepted", -1), 1) << "the robot accepted the terms on the privacy screen";
  EXPECT_EQ(profile.getInt("gamesTotal", -1), 1);
  EXPECT_EQ(profile.getInt("roundsTotal", -1), summary.rounds);
  const bool won = summary.winner == GameSide::We;
  EXPECT_EQ(profile.getInt("winsCount", -1), won ? 1 : 0);

  const StoredScores scores = readScores(inData("scores.bin"));
  ASSERT_TRUE(scores.parsed);
  EXPECT_FALSE(scores.savedGame) << "the ended game is not offered to continue";
  const int margin = summary.scoreWe - summary.scoreThem;
  if (won) {
    EXPECT_EQ(scores.best, std::vector<int32_t>{margin});
  } else {
    EXPECT_TRUE(scores.best.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AppSelfPlay, testing::ValuesIn(kGames), [](const auto& test) {
  return "Seed" + std::to_string(test.param.seed) + "Difficulty" + std::to_string(test.param.difficulty);
});

// The review request comes after a won game once three games have been counted since the last answer; the
// robot answers "later", which starts the count again.
TEST_F(AppProgram, RepeatedWonGamesReachTheReviewRequestAndTheRobotAnswersIt) {
  std::vector<GameCase> wins;
  for (unsigned seed = 1; wins.size() < 4 && seed < 200; ++seed) {
    if (SelfPlay::playGame(seed, 0, nullptr).winner == GameSide::We) wins.push_back({seed, 0});
  }
  ASSERT_EQ(wins.size(), 4u);
  std::vector<int> reviewCounts;
  std::vector<int> bestCounts;
  for (const GameCase& c : wins) {
    const Result result = run(selfPlayArgs(c));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto doc = engine::JsonDoc::parse(desktoptest::readText(inData("profile.json")));
    reviewCounts.push_back(profileOf(doc).getInt("gamesReview", -1));
    bestCounts.push_back(static_cast<int>(readScores(inData("scores.bin")).best.size()));
  }
  // Games one and two only count; the third opens the request after the best results, and "later" clears it.
  EXPECT_EQ(reviewCounts, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(bestCounts, (std::vector<int>{1, 2, 3, 4}));
}

// ---- damaged documents at launch

struct DamagedCase {
  const char* name;
  const char* profile;  // null: no document
  const char* scores;
};

const DamagedCase kDamaged[] = {
    {"ProfileFieldsOfTheWrongKind", R"({"termsAccepted": "yes", "difficulty": 7, "lang": 5, "sounds": [1]})", nullptr},
    {"ProfileCutShort", R"({"termsAccepted": 1, "difficulty": 2, "userI)", nullptr},
    {"ScoresWithABrokenSavedGame", nullptr, R"({"best_scores": "many", "g_exist": true, "g_step": 99, "g_round": -4})"},
    {"ScoresNotJson", nullptr, "\x01\x02scores\xff"},
    {"BothDamaged", R"([1, 2, 3])", R"({"best_scores": [1e308, -5, "x"], "g_exist": 1})"},
};

class AppDamaged : public AppProgram, public testing::WithParamInterface<DamagedCase> {};

// A damaged document loads as defaults for what was damaged: the robot still finds the privacy screen or the
// menu, plays the whole game and leaves through the exit.
TEST_P(AppDamaged, StillReachesAWorkingMenuAndPlaysTheGame) {
  const DamagedCase& c = GetParam();
  ASSERT_TRUE(std::filesystem::create_directories(dataDir_));
  if (c.profile != nullptr) desktoptest::writeText(inData("profile.json"), c.profile);
  if (c.scores != nullptr) desktoptest::writeText(inData("scores.bin"), c.scores);
  const GameCase game = {5, 1};
  std::string expected;
  ASSERT_TRUE(SelfPlay::playGame(game.seed, game.difficulty, &expected).finished);

  const Result result = run(selfPlayArgs(game));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, expected);
  const auto doc = engine::JsonDoc::parse(desktoptest::readText(inData("profile.json")));
  EXPECT_EQ(profileOf(doc).getInt("termsAccepted", -1), 1);
  EXPECT_TRUE(readScores(inData("scores.bin")).parsed);
}

INSTANTIATE_TEST_SUITE_P(Documents, AppDamaged, testing::ValuesIn(kDamaged), testsupport::ParamName());

// An English table that ends after its first 40 texts: every screen still builds, the texts it lacks show the
// fallback "???", and the robot plays the game through to the exit.
TEST_F(AppProgram, AStringTableWithMissingIdsShowsTheFallbackText) {
  const std::string assets = folder_ + "/assets";
  ASSERT_TRUE(std::filesystem::create_directories(assets));
  for (const auto& entry : std::filesystem::directory_iterator(SPADES_ASSETS_DIR)) {
    if (entry.path().filename() == "strings_en.plist") continue;
    std::filesystem::create_symlink(entry.path(), assets + "/" + entry.path().filename().string());
  }
  const std::string full = desktoptest::readText(std::string(SPADES_ASSETS_DIR) + "/strings_en.plist");
  size_t cut = full.find("<array>");
  for (int kept = 0; kept < 40 && cut != std::string::npos; ++kept) cut = full.find("</string>", cut + 1);
  ASSERT_NE(cut, std::string::npos);
  desktoptest::writeText(assets + "/strings_en.plist", full.substr(0, cut + 9) + "\n    </array>\n</dict>\n</plist>\n");

  const GameCase game = {4, 2};
  std::string expected;
  ASSERT_TRUE(SelfPlay::playGame(game.seed, game.difficulty, &expected).finished);
  std::vector<std::string> args = selfPlayArgs(game);
  args.insert(args.end(), {"--assets", assets, "--lang", "en"});
  const Result result = run(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, expected);

  // The terms are accepted now, so a run shows the main menu after the splash: its online button's text
  // (id 104) is beyond the table.
  const std::string dump = folder_ + "/menu.json";
  ASSERT_EQ(run({"--headless", "--frames", "60", "--assets", assets, "--dump-tree", dump}).exitCode, 0);
  const desktoptest::TreeDump menu = desktoptest::parseTreeDump(desktoptest::readText(dump));
  ASSERT_FALSE(menu.nodes.empty());
  const auto fallback = std::count_if(menu.nodes.begin(), menu.nodes.end(),
                                      [](const desktoptest::DumpedNode& node) { return node.text == "???"; });
  EXPECT_GE(fallback, 1);
}

// ---- continuing

constexpr GameCase kContinued = {11, 1};
constexpr int kStopPoints = 24;

struct WholeGame {
  std::string transcript;
  int frames = 0;
};

// The uninterrupted game and the number of frames it took, once for all the stop points.
const WholeGame& wholeGame() {
  static const WholeGame kWhole = [] {
    WholeGame game;
    const desktoptest::TempFolder temp("desktop-whole-game");
    std::vector<std::string> args = selfPlayArgs(kContinued);
    args.insert(args.end(), {"--stats", "--data-dir", temp / "data"});
    desktoptest::ProgramRun program(args, temp / "run");
    if (program.wait() != 0) return game;
    game.transcript = program.out();
    // "spades: <n> frames; ..."
    const std::string err = program.err();
    const size_t at = err.find("spades: ");
    if (at != std::string::npos) game.frames = std::atoi(err.c_str() + at + 8);
    return game;
  }();
  return kWhole;
}

class AppContinue : public AppProgram, public testing::WithParamInterface<int> {};

TEST_P(AppContinue, AStoppedRunContinuesFromTheMenuToTheSameFinalScores) {
  const WholeGame& whole = wholeGame();
  ASSERT_GT(whole.frames, 0) << "the uninterrupted game did not finish";
  const std::string finalLine = lastLine(whole.transcript);
  ASSERT_EQ(finalLine.rfind("end ", 0), 0u) << finalLine;

  // Spread over the whole game, the splash and the game-over dialogs included.
  const int stopAt = 1 + static_cast<int>(static_cast<long long>(whole.frames) * GetParam() / (kStopPoints + 1));
  std::vector<std::string> first = selfPlayArgs(kContinued);
  first.insert(first.end(), {"--frames", std::to_string(stopAt)});
  const Result stopped = run(first);
  ASSERT_EQ(stopped.exitCode, 0) << stopped.err;
  ASSERT_NE(lastLine(stopped.out), finalLine) << "the run stopped before the end of the game";
  const bool saved = readScores(inData("scores.bin")).savedGame;

  const Result resumed = run(selfPlayArgs(kContinued));
  ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
  EXPECT_EQ(lastLine(resumed.out), finalLine) << "stopped at frame " << stopAt;
  if (saved) {
    EXPECT_EQ(firstLine(resumed.out).rfind("continue round=", 0), 0u) << resumed.out.substr(0, 200);
    // From the continue on, every record is the uninterrupted game's: the same cards, decisions and deals.
    const std::string rest = resumed.out.substr(resumed.out.find('\n') + 1);
    EXPECT_TRUE(whole.transcript.size() >= rest.size() &&
                whole.transcript.compare(whole.transcript.size() - rest.size(), rest.size(), rest) == 0)
        << "stopped at frame " << stopAt << ", continued with:\n"
        << rest.substr(0, 400);
  } else {
    EXPECT_EQ(resumed.out, whole.transcript) << "without a saved game the run plays the same game anew";
  }
}

INSTANTIATE_TEST_SUITE_P(StopPoints, AppContinue, testing::Range(1, kStopPoints + 1),
                         [](const auto& test) { return "Point" + std::to_string(test.param); });

}  // namespace
