// spades-sim: prints self-play games in the transcript format, one-line summaries, or throughput.
// Exit codes: 0 success, 1 a game did not end, 2 bad arguments.
#include <sched.h>
#include <time.h>
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Match.h"
#include "OnThreads.h"
#include "ServeProtocol.h"
#include "game/rules/SelfPlay.h"
#include "game/rules/Transcript.h"

namespace {

constexpr int kExitUnfinished = 1;
constexpr int kExitUsage = 2;

// Writes by length and doesn't flush, so each mode of main that uses it flushes before returning.
void write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// The line carries its own newline, and " unfinished" appears after the winner only for a game
// that did not end.
std::string summaryLine(const SelfPlaySummary& s) {
  return "game seed=" + std::to_string(s.seed) + " difficulty=" + std::to_string(s.difficulty) +
         " rounds=" + std::to_string(s.rounds) + " we=" + std::to_string(s.scoreWe) +
         " them=" + std::to_string(s.scoreThem) + " winner=" + Transcript::sideName(s.winner) +
         (s.finished ? "" : " unfinished") + "\n";
}

struct BenchFigures {
  double gamesPerSecond = 0;
  double decisionsPerSecond = 0;
  // The threads' time on a core over their time in the run (jobs times the wall time): below 1 when other
  // programs on a shared machine took the cores, whatever the games cost.
  double cpuShare = 0;
  // Holds for the whole run: one unfinished game clears it, and runBench turns that into the exit
  // code.
  bool allFinished = true;
};

// The clock counts the calling thread alone, so only the difference of two calls on the same
// thread means anything. bench makes both calls inside one block, which onThreads runs whole on
// one thread.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A fixed set of games, the same seeds at every difficulty, on `jobs` threads; no text produced.
BenchFigures bench(int jobs) {
  constexpr int kSeeds = 1000;
  constexpr int kDifficulties = 3;
  constexpr int kGames = kSeeds * kDifficulties;
  std::atomic<long long> decisions{0};
  std::atomic<long long> cpuNanoseconds{0};
  std::atomic<bool> allFinished{true};
  const auto start = std::chrono::steady_clock::now();
  // Games are handed out in blocks so that the threads rarely meet at the counter.
  constexpr int kBlock = 25;
  // The 3000 games make 120 blocks. kBlock has to divide kGames exactly: a remainder would never
  // be played, yet the rate below would still count it.
  onThreads(kGames / kBlock, jobs, [&](int block) {
    const double cpuStart = threadCpuSeconds();
    long long made = 0;
    bool finished = true;
    for (int i = block * kBlock; i < (block + 1) * kBlock; ++i) {
      // The index gives both seed and difficulty: game 2025, the first of block 81, has seed 2025
      // % 1000 + 1 = 26 and difficulty 2025 / 1000 = 2.
      const SelfPlaySummary s = SelfPlay::playGame(static_cast<unsigned>(i % kSeeds) + 1, i / kSeeds, nullptr);
      made += s.decisions;
      finished = finished && s.finished;
    }
    // Each block adds its totals once. Relaxed order is enough because onThreads joins its helpers
    // before it returns, so the loads further down see every addition.
    decisions.fetch_add(made, std::memory_order_relaxed);
    cpuNanoseconds.fetch_add(static_cast<long long>((threadCpuSeconds() - cpuStart) * 1e9), std::memory_order_relaxed);
    if (!finished) allFinished.store(false, std::memory_order_relaxed);
  });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpuSeconds = static_cast<double>(cpuNanoseconds.load()) * 1e-9;
  // For example, 4 jobs that ran for 2 s and used 6 s of processor time give a share of 6 / (4 *
  // 2) = 0.75.
  return {kGames / seconds, static_cast<double>(decisions.load()) / seconds, cpuSeconds / (jobs * seconds),
          allFinished.load()};
}

// The cores this process may run on (taskset narrows them), else the machine's.
int usableCores() {
  // Both paths give at least 1, which the scaling loop needs to measure its single-thread rate;
  // hardware_concurrency may return 0 when the count is unknown.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The run with the median rate of several: on a shared machine single runs stray both ways.
BenchFigures medianBench(int jobs, int runs) {
  // Needs runs to be at least 1, since the middle element is read unconditionally. Five runs give
  // index 2, the third slowest; an even number would give the upper of the two middle runs.
  std::vector<BenchFigures> all;
  for (int r = 0; r < runs; ++r) all.push_back(bench(jobs));
  std::sort(all.begin(), all.end(),
            [](const BenchFigures& a, const BenchFigures& b) { return a.gamesPerSecond < b.gamesPerSecond; });
  BenchFigures median = all[all.size() / 2];
  // The rates and the cpu share stay those of the one median run, but an unfinished game in any of
  // the runs has to show.
  for (const BenchFigures& f : all) median.allFinished = median.allFinished && f.allFinished;
  return median;
}

// With scaling, jobs is not used, because the loop sets its own thread counts; main refuses --jobs
// together with --scaling for that reason.
int runBench(int jobs, bool scaling) {
  if (!scaling) {
    const BenchFigures f = bench(jobs);
    if (jobs > 1) std::printf("jobs=%d\n", jobs);
    std::printf("games_per_second=%.0f\n", f.gamesPerSecond);
    std::printf("decisions_per_second=%.0f\n", f.decisionsPerSecond);
    std::printf("cpu_share=%.2f\n", f.cpuShare);
    return f.allFinished ? 0 : kExitUnfinished;
  }
  // Every thread count up to the machine's, each the median of five runs against the single thread's rate.
  constexpr int kRuns = 5;
  const int cores = usableCores();
  bool allFinished = true;
  double single = 0;
  for (int n = 1; n <= cores; ++n) {
    const BenchFigures f = medianBench(n, kRuns);
    // The loop has to begin at 1: this rate is the divisor for every speedup, so 100 games per
    // second alone and 380 on four threads print as 3.80.
    if (n == 1) single = f.gamesPerSecond;
    std::printf("jobs=%d games_per_second=%.0f speedup=%.2f cpu_share=%.2f\n", n, f.gamesPerSecond,
                f.gamesPerSecond / single, f.cpuShare);
    // Each row takes five whole runs, so it is pushed out at once even when the output goes to a
    // pipe or file.
    std::fflush(stdout);
    allFinished = allFinished && f.allFinished;
  }
  return allFinished ? 0 : kExitUnfinished;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Rules-only self-play: every seat uses the computer rules."};
  unsigned seed = 1;
  int difficulty = 0;
  // 0 stands for "not given": the option's check accepts positive numbers only, so later tests of
  // games > 0 tell whether --games was used.
  int games = 0;
  unsigned seedStart = 1;
  bool summary = false;
  bool explain = false;
  bool bench = false;
  bool scaling = false;
  int jobs = 1;
  std::string match;
  bool serve = false;

  auto* seedOpt = app.add_option("--seed", seed, "seed of the one game to play")->check(CLI::NonNegativeNumber);
  auto* difficultyOpt = app.add_option("--difficulty", difficulty, "difficulty 0 to 2, or 3 for the expert search")
                            ->check(CLI::Range(0, 3));
  auto* gamesOpt =
      app.add_option("--games", games, "number of games, seeds from --seed-start")->check(CLI::PositiveNumber);
  auto* seedStartOpt = app.add_option("--seed-start", seedStart, "first seed of --games or --match");
  auto* summaryOpt = app.add_flag("--summary", summary, "one line per game instead of the transcript");
  auto* explainOpt =
      app.add_flag("--explain", explain, "end each bids and trick line with the rule behind every decision (why=)");
  auto* benchOpt = app.add_flag("--bench", bench, "play a fixed set of seeds and print throughput");
  auto* scalingOpt = app.add_flag("--scaling", scaling,
                                  "with --bench: the throughput for every thread count up to "
                                  "the cores it may run on");
  auto* jobsOpt = app.add_option("--jobs", jobs, "threads playing games; the output stays in seed order")
                      ->check(CLI::Range(1, 256));
  auto* matchOpt = app.add_option("--match", match,
                                  "A:B, a duplicate match between levels A and B (0 to 3): each deal twice, "
                                  "partnerships swapped; with --games (default 200), --jobs, --seed-start");
  // CLI11 records an exclusion on both options, so each pair is named once. excludes returns the
  // option it was called on, so a chain keeps adding to the first one.
  seedOpt->excludes(gamesOpt);
  matchOpt->excludes(seedOpt)->excludes(difficultyOpt)->excludes(summaryOpt)->excludes(explainOpt);
  explainOpt->excludes(summaryOpt);
  scalingOpt->needs(benchOpt)->excludes(jobsOpt);
  auto* serveOpt = app.add_flag("--serve", serve, "answer JSON decision requests, one per line, on stdin and stdout");
  // --scaling needs no entry here, because it requires --bench, which is excluded.
  serveOpt->excludes(seedOpt)
      ->excludes(difficultyOpt)
      ->excludes(gamesOpt)
      ->excludes(seedStartOpt)
      ->excludes(summaryOpt)
      ->excludes(benchOpt)
      ->excludes(explainOpt)
      ->excludes(jobsOpt)
      ->excludes(matchOpt);
  benchOpt->excludes(seedOpt)
      ->excludes(difficultyOpt)
      ->excludes(gamesOpt)
      ->excludes(seedStartOpt)
      ->excludes(summaryOpt)
      ->excludes(explainOpt);

  // CLI11 reports through exceptions; every parse failure becomes the usage message and exit code 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so this handler has to come first; otherwise --help
    // would go to standard error with exit code 2.
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "spades-sim: %s\n%s", e.what(), app.help().c_str());
    return kExitUsage;
  }

  // The option's count is tested, not its value, since a given 1 looks the same as the default.
  if (seedStartOpt->count() > 0 && games == 0 && match.empty()) {
    std::fprintf(stderr, "spades-sim: --seed-start needs --games or --match\n%s", app.help().c_str());
    return kExitUsage;
  }
  if (bench) return runBench(jobs, scaling);
  if (!match.empty()) {
    int a = -1, b = -1;
    char end = 0;
    // The trailing %c catches leftovers: "2:1" converts two items and passes, "2:1x" converts
    // three and "2" only one, so both are refused.
    if (std::sscanf(match.c_str(), "%d:%d%c", &a, &b, &end) != 2 || a < 0 || a > 3 || b < 0 || b > 3) {
      std::fprintf(stderr, "spades-sim: --match wants two levels 0 to 3 as A:B, not \"%s\"\n%s", match.c_str(),
                   app.help().c_str());
      return kExitUsage;
    }
    const MatchFigures f = playMatch(a, b, games > 0 ? games : 200, seedStart, jobs, true);
    write(matchReport(a, b, f));
    std::fflush(stdout);
    return f.unfinished == 0 ? 0 : kExitUnfinished;
  }
  if (serve) return ServeProtocol::run(STDIN_FILENO, stdout);

  const unsigned first = games > 0 ? seedStart : seed;
  const int count = games > 0 ? games : 1;
  const SelfPlay::Reasons reasons = explain ? SelfPlay::Reasons::Shown : SelfPlay::Reasons::Hidden;
  bool allFinished = true;
  // Games are played a batch at a time and written in seed order, so the text never depends on the threads.
  const int batch = jobs > 1 ? 64 * jobs : 1;
  std::vector<std::string> texts(static_cast<size_t>(batch));
  // char and not bool: vector<bool> packs its elements into shared words, so threads writing
  // neighbouring entries would race.
  std::vector<char> finished(static_cast<size_t>(batch));
  for (int base = 0; base < count; base += batch) {
    const int n = std::min(batch, count - base);
    onThreads(n, jobs, [&](int k) {
      const int i = base + k;
      std::string& text = texts[static_cast<size_t>(k)];
      // The slot still holds the text of the previous batch.
      text.clear();
      // Transcripts are parted by an empty line. The test uses the index over the whole run, not
      // k, so the first game of a later batch gets its line too.
      if (!summary && i > 0) text += '\n';
      const SelfPlaySummary s =
          SelfPlay::playGame(first + static_cast<unsigned>(i), difficulty, summary ? nullptr : &text, {}, reasons);
      if (summary) text += summaryLine(s);
      finished[static_cast<size_t>(k)] = s.finished;
    });
    // onThreads has returned, so every slot up to n is complete and can be read without locking.
    for (int k = 0; k < n; ++k) {
      write(texts[static_cast<size_t>(k)]);
      allFinished = allFinished && finished[static_cast<size_t>(k)] != 0;
    }
  }
  std::fflush(stdout);
  return allFinished ? 0 : kExitUnfinished;
}
