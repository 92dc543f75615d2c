// spades-sim: prints self-play games in the transcript format, one-line summaries, or throughput.
// Exit codes: 0 success, 1 a game did not end, 2 bad arguments.
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <string>

#include "ServeProtocol.h"
#include "game/rules/SelfPlay.h"
#include "game/rules/Transcript.h"

namespace {

constexpr int kExitUnfinished = 1;
constexpr int kExitUsage = 2;

void write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

std::string summaryLine(const SelfPlaySummary& s) {
  return "game seed=" + std::to_string(s.seed) + " difficulty=" + std::to_string(s.difficulty) +
         " rounds=" + std::to_string(s.rounds) + " we=" + std::to_string(s.scoreWe) +
         " them=" + std::to_string(s.scoreThem) + " winner=" + Transcript::sideName(s.winner) +
         (s.finished ? "" : " unfinished") + "\n";
}

// A fixed set of games on this thread: the same seeds at every difficulty, no text produced.
int runBench() {
  constexpr unsigned kSeeds = 1000;
  long long games = 0, decisions = 0;
  bool allFinished = true;
  const auto start = std::chrono::steady_clock::now();
  for (int difficulty = 0; difficulty <= 2; ++difficulty)
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
      const SelfPlaySummary s = SelfPlay::playGame(seed, difficulty, nullptr);
      ++games;
      decisions += s.decisions;
      allFinished = allFinished && s.finished;
    }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("games_per_second=%.0f\n", games / seconds);
  std::printf("decisions_per_second=%.0f\n", decisions / seconds);
  return allFinished ? 0 : kExitUnfinished;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Rules-only self-play: every seat uses the computer rules."};
  unsigned seed = 1;
  int difficulty = 0;
  int games = 0;
  unsigned seedStart = 1;
  bool summary = false;
  bool bench = false;
  bool serve = false;

  auto* seedOpt = app.add_option("--seed", seed, "seed of the one game to play")->check(CLI::NonNegativeNumber);
  auto* difficultyOpt = app.add_option("--difficulty", difficulty, "difficulty 0, 1 or 2")->check(CLI::Range(0, 2));
  auto* gamesOpt =
      app.add_option("--games", games, "number of games, seeds from --seed-start")->check(CLI::PositiveNumber);
  auto* seedStartOpt = app.add_option("--seed-start", seedStart, "first seed of --games")->needs(gamesOpt);
  auto* summaryOpt = app.add_flag("--summary", summary, "one line per game instead of the transcript");
  auto* benchOpt = app.add_flag("--bench", bench, "play a fixed set of seeds and print throughput");
  auto* serveOpt = app.add_flag("--serve", serve, "answer JSON decision requests, one per line, on stdin and stdout");
  seedOpt->excludes(gamesOpt);
  serveOpt->excludes(seedOpt)
      ->excludes(difficultyOpt)
      ->excludes(gamesOpt)
      ->excludes(seedStartOpt)
      ->excludes(summaryOpt)
      ->excludes(benchOpt);
  benchOpt->excludes(seedOpt)
      ->excludes(difficultyOpt)
      ->excludes(gamesOpt)
      ->excludes(seedStartOpt)
      ->excludes(summaryOpt);

  // CLI11 reports through exceptions; every parse failure becomes the usage message and exit code 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "spades-sim: %s\n%s", e.what(), app.help().c_str());
    return kExitUsage;
  }

  if (bench) return runBench();
  if (serve) return ServeProtocol::run(STDIN_FILENO, stdout);

  const unsigned first = games > 0 ? seedStart : seed;
  const int count = games > 0 ? games : 1;
  bool allFinished = true;
  std::string text;
  for (int i = 0; i < count; ++i) {
    text.clear();
    if (!summary && i > 0) text += '\n';
    const SelfPlaySummary s =
        SelfPlay::playGame(first + static_cast<unsigned>(i), difficulty, summary ? nullptr : &text);
    if (summary) text += summaryLine(s);
    write(text);
    allFinished = allFinished && s.finished;
  }
  std::fflush(stdout);
  return allFinished ? 0 : kExitUnfinished;
}
