// The whole app played by the robot user on the virtual clock, as `spades --self-play` runs it: the splash, the
// privacy screen, the main menu, a game at the table, the game-over dialogs and the exit.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "desktop/Options.h"
#include "desktop/Program.h"

namespace {

void appSelfPlayGame(benchmark::State& state) {
  long long transcriptBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string folder = (std::filesystem::temp_directory_path() / "app-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
      state.SkipWithError("no temporary folder");
      return;
    }
    desktop::Options options;
    options.headless = true;
    options.selfPlay = true;
    options.seed = 7;
    options.difficulty = 1;
    options.dataDir = folder;
    options.assetsDir = SPADES_ASSETS_DIR;
    std::string transcript;
    state.ResumeTiming();
    const int status = desktop::runProgram(options, std::string(), &transcript);
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    if (status != 0 || transcript.rfind("end ") == std::string::npos) {
      state.SkipWithError("the robot's game did not reach its end");
      return;
    }
    transcriptBytes += static_cast<long long>(transcript.size());
    state.ResumeTiming();
  }
  state.counters["transcript_bytes"] =
      benchmark::Counter(static_cast<double>(transcriptBytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(appSelfPlayGame)->Name("AppSelfPlayGame")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
