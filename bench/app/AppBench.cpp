// The whole app played by the robot user on the virtual clock, as a person starts it: `spades --self-play`,
// from the splash through the privacy screen, the main menu, a game at the table and the game-over dialogs to
// the main menu's exit. The time is the program's own CPU time (user and system), taken from the operating
// system when it ends, so its start and its file writes count too.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ChildRun {
  bool ok = false;
  double userSeconds = 0;
  double systemSeconds = 0;
};

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// The program with its output thrown away; its CPU time once it has ended.
ChildRun runProgram(std::vector<std::string> args) {
  ChildRun run;
  args.insert(args.begin(), SPADES_PROGRAM);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, SPADES_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.userSeconds = seconds(usage.ru_utime);
  run.systemSeconds = seconds(usage.ru_stime);
  return run;
}

void appSelfPlayGame(benchmark::State& state) {
  double user = 0;
  double system = 0;
  for (auto _ : state) {
    std::string folder = (std::filesystem::temp_directory_path() / "app-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
      state.SkipWithError("no temporary folder");
      return;
    }
    const ChildRun run = runProgram(
        {"--self-play", "--seed", "7", "--difficulty", "1", "--data-dir", folder, "--assets", SPADES_ASSETS_DIR});
    std::filesystem::remove_all(folder);
    if (!run.ok) {
      state.SkipWithError("the robot's game did not end with the exit");
      return;
    }
    state.SetIterationTime(run.userSeconds + run.systemSeconds);
    user += run.userSeconds;
    system += run.systemSeconds;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["user_ms"] = user * 1000 / iterations;
  state.counters["system_ms"] = system * 1000 / iterations;
}
BENCHMARK(appSelfPlayGame)->Name("AppSelfPlayGame")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
