// The spades-sim program as a user runs it: bad arguments exit with 2 and the usage, and what it prints
// is the rules library's own transcript or summary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "game/rules/SelfPlay.h"

namespace {

// Runs the program with the arguments; its standard output and error, and its exit status.
std::string run(const std::string& args, int& status) {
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
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

TEST(SpadesSim, BadArgumentsExitWithTwoAndUsage) {
  for (const char* args : {"--bogus", "--seed", "--seed x", "--difficulty 3", "--difficulty -1", "--games 0",
                           "--seed-start 5", "--seed 1 --games 2", "--bench --seed 3", "extra"}) {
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
  SelfPlay::playGame(5, 2, &expected);
  EXPECT_EQ(out, expected);
}

TEST(SpadesSim, SeveralGamesAreSeparatedByAnEmptyLine) {
  int status = 0;
  const std::string out = run("--games 2 --seed-start 8", status);
  EXPECT_EQ(status, 0);
  std::string first, second;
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

}  // namespace
