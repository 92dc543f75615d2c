// The monkey user as the program runs it: a few seeds keep every invariant and the robot user then finishes the
// game in the same app, a seed replays exactly, and another run's robot finishes the game from each copy of the
// data directory the run took.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramFixture.h"

namespace {

using MonkeyProgram = desktoptest::ProgramFixture;
using Result = desktoptest::ProgramResult;

// Kept as text because it is passed as an argument and then looked for in the summary line.
constexpr const char* kFrames = "3000";

// Returns the line that begins with start, without its newline, or an empty string when there is
// none. The very first line wins if it matches, otherwise the last match does. For "a 1\nb 2\n"
// and "b " the newline is found at 3, at moves on to 4, and "b 2" comes back.
std::string lineStarting(const std::string& text, const std::string& start) {
  size_t at = text.rfind("\n" + start);
  // The search above needs a newline before the match, so it cannot find the first line of the
  // text.
  if (text.compare(0, start.size(), start) == 0)
    at = 0;
  else if (at != std::string::npos)
    ++at;
  if (at == std::string::npos) return {};
  // Without a closing newline find gives npos, and substr cuts the huge length down to the end of
  // the text.
  return text.substr(at, text.find('\n', at) - at);
}

std::vector<std::string> monkeyArgs(unsigned seed) {
  return {"--headless", "--monkey", "--seed", std::to_string(seed), "--frames", kFrames};
}

TEST_F(MonkeyProgram, SeveralSeedsKeepEveryInvariant) {
  for (unsigned seed : {1u, 2u, 3u}) {
    // A folder per seed, so that what one run stores is not the next one's starting state.
    dataDir_ = folder_ + "/data-" + std::to_string(seed);
    const Result result = run(monkeyArgs(seed));
    ASSERT_EQ(result.exitCode, 0) << "seed " << seed << "\n" << result.err;
    const std::string summary = lineStarting(result.out, "monkey seed " + std::to_string(seed) + ": ");
    EXPECT_NE(summary.find(std::string(kFrames) + " frames"), std::string::npos) << result.out;
    EXPECT_NE(summary.find("tap-target"), std::string::npos) << summary;
    EXPECT_NE(summary.find(" events ("), std::string::npos) << summary;
    EXPECT_NE(lineStarting(result.out, "monkey takeover: the robot user finished the game"), "") << result.out;
  }
}

TEST_F(MonkeyProgram, ASeedReplaysExactly) {
  std::vector<std::string> digests;
  for (int runNumber = 0; runNumber < 2; ++runNumber) {
    // Both runs must start from the same state, so the second does not get the first one's folder.
    dataDir_ = folder_ + "/replay-" + std::to_string(runNumber);
    const Result result = run(monkeyArgs(11));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    digests.push_back(lineStarting(result.out, "monkey digest "));
  }
  // Two missing digest lines would both be empty and pass as equal.
  ASSERT_FALSE(digests[0].empty());
  EXPECT_EQ(digests[0], digests[1]);
  dataDir_ = folder_ + "/other";
  const Result other = run(monkeyArgs(12));
  ASSERT_EQ(other.exitCode, 0) << other.err;
  EXPECT_NE(lineStarting(other.out, "monkey digest "), digests[0]) << "another seed does other things";
}

TEST_F(MonkeyProgram, TheRobotFinishesTheGameFromTheEndAndFromEachCopy) {
  const std::string samples = folder_ + "/samples";
  std::vector<std::string> args = monkeyArgs(5);
  args.insert(args.end(), {"--monkey-samples", samples});
  const Result monkey = run(args);
  ASSERT_EQ(monkey.exitCode, 0) << monkey.err;
  const bool saved = lineStarting(monkey.out, "monkey saved game: ") == "monkey saved game: yes";

  std::vector<std::string> starts;
  for (const auto& entry : std::filesystem::directory_iterator(samples)) starts.push_back(entry.path().string());
  // The directory is listed in no fixed order, so the end state is recognised by its path below.
  ASSERT_EQ(starts.size(), 4u) << "three copies and the end";
  const std::string end = samples + "/end";
  for (const std::string& from : starts) {
    const Result takeover = run({"--self-play", "--data-dir", from});
    ASSERT_EQ(takeover.exitCode, 0) << from << "\n" << takeover.err;
    EXPECT_NE(lineStarting(takeover.out, "end we="), "") << from << "\n" << takeover.out;
    if (from == end && saved) {
      // An rfind limited to position 0 asks whether the output begins with these words.
      EXPECT_EQ(takeover.out.rfind("continue round=", 0), 0u) << "the saved game is continued\n" << takeover.out;
    }
  }
}

TEST_F(MonkeyProgram, WantsASeedAndAFrameCountAndNoOtherUser) {
  // The four refusals in turn: no seed, no frame count, a samples folder without the monkey, and
  // the monkey together with the robot user.
  EXPECT_EQ(run({"--monkey", "--frames", "10"}).exitCode, 2);
  EXPECT_EQ(run({"--monkey", "--seed", "1"}).exitCode, 2);
  EXPECT_EQ(run({"--monkey-samples", folder_ + "/s"}).exitCode, 2);
  EXPECT_EQ(run({"--monkey", "--seed", "1", "--frames", "10", "--self-play"}).exitCode, 2);
}

}  // namespace
