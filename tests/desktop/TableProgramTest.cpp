// The program at the table: the robot's self-play transcript equals the rules-only game of the same seed and
// difficulty and leaves that game's counters in the profile, and a headless run dumps every table node and
// writes a picture with the cards, the seat plates and the bid panel drawn (kept in the build's screenshots
// folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DumpReading.h"
#include "ProgramFixture.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "engine/Json.h"
#include "engine/Texture.h"
#include "game/Game.h"
#include "game/rules/SelfPlay.h"
#include "support/ParamName.h"
#include "support/engine/PictureRegions.h"
#include "ui/CommandType.h"

using desktoptest::ProgramRun;

namespace {

using TableProgram = desktoptest::ProgramFixture;
using Result = desktoptest::ProgramResult;

// Runs the built program at the table and checks it from outside, through its exit code, its
// output and the files it leaves. TableSelfPlay plays a seed and difficulty twice, once in this
// process with SelfPlay::playGame() and once in the program, and compares the transcripts and then
// the profile's counters. TableShot stops the program after a given number of frames, reads the
// tree dump to learn where the nodes are, and looks at those places in the screenshot.
struct GameCase {
  unsigned seed;
  int difficulty;
};

// A sample; the whole range is measured outside the test suite.
const GameCase kGames[] = {{1, 0}, {2, 1}, {3, 2}, {17, 0}, {42, 1}, {99, 2}};

class TableSelfPlay : public TableProgram, public testing::WithParamInterface<GameCase> {};

// Counts lines that begin with start; rfind() with position 0 can match only at the beginning, so
// the same word later in a line does not count.
int countLines(const std::string& text, const std::string& start) {
  int count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) count += line.rfind(start, 0) == 0 ? 1 : 0;
  return count;
}

TEST_P(TableSelfPlay, TranscriptEqualsTheRulesOnlyGameAndTheProfileCountsIt) {
  const GameCase& c = GetParam();
  std::string expected;
  const SelfPlaySummary summary = SelfPlay::playGame(c.seed, c.difficulty, &expected);
  // A game that did not finish has no winner to compare, so the test stops before the program is
  // started.
  ASSERT_TRUE(summary.finished);

  const Result result = run({"--self-play", "--start", "table", "--seed", std::to_string(c.seed), "--difficulty",
                             std::to_string(c.difficulty)});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The whole output is compared, so the program may print nothing but the transcript there; other
  // messages would break the test.
  EXPECT_EQ(result.out, expected);

  const auto doc = engine::JsonDoc::parse(desktoptest::readText(dataDir_ + "/profile.json"));
  ASSERT_TRUE(doc && doc->root().isObject());
  const engine::JsonItem profile = doc->root();
  const int rounds = countLines(expected, "round ");
  // The rounds are counted from the text and checked against the summary, so the profile is
  // compared with a number that two sources agree on.
  EXPECT_EQ(rounds, summary.rounds);
  // The fallback of -1 can never be an expected count, so a missing key fails even where the right
  // value is 0, as with winsCount after a lost game.
  EXPECT_EQ(profile.getInt("roundsTotal", -1), rounds);
  EXPECT_EQ(profile.getInt("handsPlayed", -1), rounds);
  EXPECT_EQ(profile.getInt("gamesTotal", -1), 1);
  const bool won = summary.winner == GameSide::We;
  EXPECT_EQ(profile.getInt("winsCount", -1), won ? 1 : 0);
  EXPECT_EQ(profile.getInt("loseCount", -1), won ? 0 : 1);
}

// Test names may hold only letters, digits and underscores and must be unique, so both values go
// into the name: {17, 0} becomes "Seed17Difficulty0".
INSTANTIATE_TEST_SUITE_P(Seeds, TableSelfPlay, testing::ValuesIn(kGames), [](const auto& test) {
  return "Seed" + std::to_string(test.param.seed) + "Difficulty" + std::to_string(test.param.difficulty);
});

struct ShotCase {
  const char* name;
  int width;
  int height;
  const char* phase;   // what the picture shows
  const char* frames;  // when it is taken
  bool selfPlay;       // the robot plays up to then
};

const ShotCase kShots[] = {
    {"BiddingLandscape", 1920, 1080, "bidding", "2", false}, {"BiddingPortrait", 1080, 1920, "bidding", "2", false},
    {"BiddingTablet", 2048, 1536, "bidding", "2", false},    {"TrickLandscape", 1920, 1080, "trick", "75", true},
    {"TrickPortrait", 1080, 1920, "trick", "75", true},      {"TrickTablet", 2048, 1536, "trick", "75", true},
};

class TableShot : public TableProgram, public testing::WithParamInterface<ShotCase> {};

using testsupport::variedPercent;

// A node's world box in frame pixels: the dump's world is the design space, y up.
engine::Rect toFrame(const desktoptest::TreeDump& dump, const engine::Rect& world) {
  // World y runs up and picture y runs down, so the box's upper edge, getMaxY(), becomes the top
  // of the result. On a 1920 x 1080 frame 768 units high the scale is 1.40625: a box from y 100 to
  // 140 starts at 1080 - 196.875 = 883.125 and is 56.25 pixels high.
  const float kx = dump.frameSize.width / dump.designSize.width;
  const float ky = dump.frameSize.height / dump.designSize.height;
  return engine::Rect(world.getMinX() * kx, dump.frameSize.height - world.getMaxY() * ky, world.size.width * kx,
                      world.size.height * ky);
}

TEST_P(TableShot, DumpHoldsTheTableAndThePictureDrawsIt) {
  const ShotCase& shot = GetParam();
  const std::string picture = std::string(SPADES_SCREENSHOT_DIR) + "/table_" + shot.name + ".png";
  const std::string dumpPath = folder_ + "/tree.json";
  // The picture's folder outlives the test, so one left by an earlier run has to go first;
  // otherwise it could pass for this run's.
  std::filesystem::remove(picture);
  std::vector<std::string> args = {
      "--start",  "table",        "--seed",
      "3",        "--size",       std::to_string(shot.width) + "x" + std::to_string(shot.height),
      "--frames", shot.frames,    "--dump-tree",
      dumpPath,   "--screenshot", picture};
  // The bidding shots leave the table untouched at frame 2, while the trick shots need the robot
  // to play on to frame 75.
  args.insert(args.begin(), shot.selfPlay ? "--self-play" : "--headless");
  const Result result = run(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;

  const desktoptest::TreeDump dump = desktoptest::parseTreeDump(desktoptest::readText(dumpPath));
  ASSERT_TRUE(dump.doc != nullptr);
  std::vector<const desktoptest::DumpedNode*> names, cards;
  for (const desktoptest::DumpedNode& node : dump.nodes) {
    if (node.tag == Game::kTagSeatName) names.push_back(&node);
    if (node.tag == CMD_CARD) cards.push_back(&node);
  }
  ASSERT_EQ(names.size(), 4u);
  for (const auto* name : names) {
    EXPECT_TRUE(name->hasText && !name->text.empty());
    EXPECT_GT(name->worldBox.size.width, 0);
  }
  // The casts give the list a single element type, which a braced list in a range-for needs; the
  // CMD values are enumerators.
  for (int tag : {Game::kTagSeatBid, Game::kTagSeatTricks, static_cast<int>(CMD_BACK), static_cast<int>(CMD_SCROLL)})
    EXPECT_NE(desktoptest::findTag(dump, tag), nullptr) << tag;

  engine::Image image;
  ASSERT_TRUE(engine::decodePngRgba(picture, image));
  EXPECT_EQ(image.width, shot.width);
  EXPECT_EQ(image.height, shot.height);
  // This first check over the whole picture catches a blank one; the checks below then look at
  // single nodes, whose boxes come from the dump of the same run.
  EXPECT_GT(variedPercent(image, engine::Rect(0, 0, static_cast<float>(shot.width), static_cast<float>(shot.height))),
            5)
      << "the picture is nearly one colour";
  // Cards show a face (white) with pips; each seat plate differs from the felt around its texts.
  ASSERT_FALSE(cards.empty());
  EXPECT_GT(variedPercent(image, toFrame(dump, cards.back()->worldBox)), 5) << "the last bottom card";
  for (const auto* name : names) EXPECT_GT(variedPercent(image, toFrame(dump, name->worldBox)), 5) << name->text;
  // Compared as a std::string, because == on two char pointers would compare addresses. The trick
  // shots make no claim about the bid panel.
  if (std::string(shot.phase) == "bidding") {
    const desktoptest::DumpedNode* frame = desktoptest::findTag(dump, Game::kTagBidFrame);
    const desktoptest::DumpedNode* value = desktoptest::findTag(dump, Game::kTagBidValue);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text, "Nil");
    EXPECT_GT(variedPercent(image, toFrame(dump, frame->worldBox)), 5) << "the bid panel";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TableShot, testing::ValuesIn(kShots), testsupport::ParamName());

}  // namespace
