// The spades-sim program as a user runs it: bad arguments exit with 2 and the usage, and what it prints
// is the rules library's own transcript or summary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/rules/SelfPlay.h"

namespace {

// Runs the program with the arguments; its standard output and error, and its exit status.
std::string run(const std::string& args, int& status) {
  // The shell splits the arguments at spaces, so one string can carry several options. Standard
  // error is joined to standard output, so a test finds the usage text whichever stream it was
  // written to.
  const std::string cmd = std::string(SPADES_SIM_PATH) + " " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // Closing waits for the program and yields its wait status, so it has to follow reading to the
  // end. A program ended by a signal has no exit code and gives -1, which matches neither the 0
  // nor the 2 the tests expect.
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

TEST(SpadesSim, BadArgumentsExitWithTwoAndUsage) {
  for (const char* args : {"--bogus",
                           "--seed",
                           "--seed x",
                           "--difficulty 4",
                           "--difficulty -1",
                           "--games 0",
                           "--seed-start 5",
                           "--seed 1 --games 2",
                           "--bench --seed 3",
                           "extra",
                           "--explain --summary",
                           "--bench --explain",
                           "--jobs 0",
                           "--jobs x",
                           "--scaling",
                           "--bench --scaling --jobs 2",
                           "--match 4:1",
                           "--match 3",
                           "--match 3:2x",
                           "--match 3:2 --seed 1",
                           "--match 3:2 --summary"}) {
    int status = 0;
    const std::string out = run(args, status);
    EXPECT_EQ(status, 2) << args;
    EXPECT_NE(out.find("Usage"), std::string::npos) << args;
  }
}

TEST(SpadesSim, PrintsTheLibraryTranscript) {
  int status = 0;
  const std::string out = run("--seed 5 --difficulty 2", status);
  EXPECT_EQ(status, 0);
  std::string expected;
  // The same seed and difficulty are played again inside the test process, so the comparison
  // relies on a game being fully determined by those two values.
  SelfPlay::playGame(5, 2, &expected);
  EXPECT_EQ(out, expected);
}

TEST(SpadesSim, SeveralGamesAreSeparatedByAnEmptyLine) {
  int status = 0;
  const std::string out = run("--games 2 --seed-start 8", status);
  EXPECT_EQ(status, 0);
  std::string first, second;
  // The command names no difficulty while the expected games use 0, so this also pins the default.
  // Two games from start 8 means seeds 8 and 9, in that order.
  SelfPlay::playGame(8, 0, &first);
  SelfPlay::playGame(9, 0, &second);
  EXPECT_EQ(out, first + "\n" + second);
}

TEST(SpadesSim, SummaryPrintsOneLinePerGame) {
  int status = 0;
  const std::string out = run("--games 3 --seed-start 1 --summary --difficulty 1", status);
  EXPECT_EQ(status, 0);
  std::string expected;
  for (unsigned seed = 1; seed <= 3; ++seed) {
    const SelfPlaySummary s = SelfPlay::playGame(seed, 1, nullptr);
    ASSERT_TRUE(s.finished);
    expected += "game seed=" + std::to_string(seed) + " difficulty=1 rounds=" + std::to_string(s.rounds) +
                " we=" + std::to_string(s.scoreWe) + " them=" + std::to_string(s.scoreThem) +
                " winner=" + (s.scoreWe > s.scoreThem ? "we" : "them") + "\n";
  }
  EXPECT_EQ(out, expected);
}

// Each line with its trailing " why=..." field removed.
std::string withoutReasons(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // The cut runs from the first match to the end of the line, so a reason may itself contain
    // spaces, but nothing after the field survives.
    if (const auto why = line.find(" why="); why != std::string::npos) line.erase(why);
    out += line;
    // The newline is put back only where one was found, so text without a final newline stays that
    // way: "a why=b\nc" becomes "a\nc".
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

TEST(SpadesSim, ExplainedTranscriptWithoutReasonsIsThePlainOne) {
  for (int difficulty = 0; difficulty <= 2; ++difficulty) {
    SCOPED_TRACE("difficulty " + std::to_string(difficulty));
    // The seed ranges do not overlap: difficulty 0 plays seeds 1 to 100, difficulty 1 plays 101 to
    // 200 and difficulty 2 plays 201 to 300.
    const std::string args = "--games 100 --seed-start " + std::to_string(1 + 100 * difficulty) + " --difficulty " +
                             std::to_string(difficulty);
    int plainStatus = 0, explainedStatus = 0;
    const std::string plain = run(args, plainStatus);
    const std::string explained = run(args + " --explain", explainedStatus);
    EXPECT_EQ(plainStatus, 0);
    EXPECT_EQ(explainedStatus, 0);
    // If the option changed nothing, stripping the reasons would compare equal without proving
    // anything.
    ASSERT_NE(explained, plain);
    size_t fields = 0;
    for (size_t at = explained.find(" why="); at != std::string::npos; at = explained.find(" why=", at + 1)) ++fields;
    size_t reasonLines = 0;
    // The leading newline ties the match to the start of a line, so the word inside a line is not
    // counted.
    for (size_t at = plain.find("\nbids "); at != std::string::npos; at = plain.find("\nbids ", at + 1)) ++reasonLines;
    for (size_t at = plain.find("\ntrick "); at != std::string::npos; at = plain.find("\ntrick ", at + 1))
      ++reasonLines;
    // Stripping cannot notice a bids or trick line that lacks its reason, since such a line
    // already equals the plain one. Comparing the totals does.
    EXPECT_EQ(fields, reasonLines);
    EXPECT_EQ(withoutReasons(explained), plain);
  }
}

TEST(SpadesSim, ThreadsKeepTheSingleThreadOutput) {
  for (const char* args :
       {"--games 300 --seed-start 40 --difficulty 2", "--games 300 --summary --difficulty 1", "--games 50 --explain"}) {
    SCOPED_TRACE(args);
    int one = 0, four = 0;
    const std::string single = run(std::string(args) + " --jobs 1", one);
    const std::string threaded = run(std::string(args) + " --jobs 4", four);
    EXPECT_EQ(one, 0);
    EXPECT_EQ(four, 0);
    // Two empty or very short outputs would also be equal, so a real amount of text is required
    // first.
    EXPECT_GT(single.size(), 1000u);
    // Compared as a whole but reported by the first difference: the texts run to megabytes.
    const auto diff = std::mismatch(single.begin(), single.end(), threaded.begin(), threaded.end());
    // Both iterators must reach their ends: when one text is merely the beginning of the other,
    // only one of them does.
    EXPECT_TRUE(diff.first == single.end() && diff.second == threaded.end())
        << "sizes " << single.size() << " and " << threaded.size() << ", first difference at byte "
        << (diff.first - single.begin()) << ": "
        << threaded.substr(static_cast<size_t>(diff.second - threaded.begin()), 200);
  }
}

TEST(SpadesSim, BenchOnThreadsNamesTheThreadCount) {
  int status = 0;
  const std::string out = run("--bench --jobs 2", status);
  EXPECT_EQ(status, 0);
  // Searching backwards from position 0 can match only there, so this checks how the output
  // begins.
  EXPECT_EQ(out.rfind("jobs=2\ngames_per_second=", 0), 0u) << out;
  EXPECT_NE(out.find("\ndecisions_per_second="), std::string::npos) << out;
  // The threads' share of their cores: a fraction, above zero since the games ran on them.
  const size_t share = out.find("\ncpu_share=");
  ASSERT_NE(share, std::string::npos) << out;
  // The 11 skips "\ncpu_share=", newline included, to reach the number. Text that is no number
  // reads as 0 and fails the next check.
  const double value = std::strtod(out.c_str() + share + 11, nullptr);
  EXPECT_GT(value, 0.0) << out;
  // The bound leaves a little room above a full share of 1 for measuring error.
  EXPECT_LE(value, 1.05) << out;
}

}  // namespace

TEST(SpadesSim, AMatchOnThreadsReportsWhatOneThreadDoes) {
  int status = 0;
  const std::string one = run("--match 3:2 --games 2 --seed-start 7", status);
  EXPECT_EQ(status, 0);
  const std::string three = run("--match 3:2 --games 2 --seed-start 7 --jobs 2", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(three, one);
  // The last line, with the share and its interval as decimals.
  const size_t last = one.rfind("match games=2 wins_a=");
  ASSERT_NE(last, std::string::npos) << one;
  int wins = -1;
  double share = -1, low = -1, high = -1;
  ASSERT_EQ(std::sscanf(one.c_str() + last, "match games=2 wins_a=%d share_a=%lf low=%lf high=%lf", &wins, &share, &low,
                        &high),
            4);
  // With two games, 0, 1 or 2 wins give shares of 0, 0.5 or 1, which lose nothing when printed as
  // decimals.
  EXPECT_DOUBLE_EQ(share, wins / 2.0);
  EXPECT_LE(low, share);
  EXPECT_GE(high, share);
  // Another starting seed must change the report; otherwise the equality above would also hold for
  // output that ignores the games played.
  EXPECT_NE(run("--match 3:2 --games 2 --seed-start 8", status), one);
}

TEST(SpadesSim, AMatchOfALevelAgainstItselfCountsTheSameForBothSides) {
  // Each deal is played twice by the same players, so every figure of one side is the other's, unless a
  // round's Nils or contracts are put down to the wrong side.
  int status = 0;
  const std::string out = run("--match 2:2 --games 40 --seed-start 3", status);
  EXPECT_EQ(status, 0);
  for (const char* line : {"nils_made", "contracts_made"}) {
    const size_t at = out.find(std::string("\n") + line + " a=");
    ASSERT_NE(at, std::string::npos) << out;
    int madeA = -1, allA = -1, madeB = -1, allB = -1;
    double rateA = -1, rateB = -1;
    // The offset passes the newline and the name, so parsing starts at the space before "a=". The
    // rates are read only to get past them to the counts; all six conversions must succeed before
    // the counts mean anything.
    ASSERT_EQ(std::sscanf(out.c_str() + at + std::strlen(line) + 1, " a=%lf (%d/%d) b=%lf (%d/%d)", &rateA, &madeA,
                          &allA, &rateB, &madeB, &allB),
              6)
        << out;
    // Without at least one attempt, the equalities below could hold as 0 against 0.
    EXPECT_GT(allA, 0) << line;
    EXPECT_LE(madeA, allA) << line;
    EXPECT_EQ(madeA, madeB) << line;
    EXPECT_EQ(allA, allB) << line;
  }
}
