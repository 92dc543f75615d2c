// The monkey's run: its frames, the checks around them, the samples of the data directory and the report.
#include "desktop/MonkeyRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "desktop/HeadlessDesktopHost.h"
#include "desktop/Monkey.h"
#include "desktop/Program.h"
#include "desktop/RobotUser.h"
#include "game/Game.h"

namespace desktop {

namespace {

// The samples' frames come from a stream of their own, so taking samples or not changes no event.
constexpr uint32_t kSampleStream = 0x85ebca6bu;

std::vector<uint64_t> sampleFrames(uint32_t seed, uint64_t frames) {
  std::mt19937 pick(seed ^ kSampleStream);
  std::vector<uint64_t> at;
  for (int i = 0; i < kMonkeySamples && frames > 1; ++i) at.push_back(1 + pick() % (frames - 1));
  std::sort(at.begin(), at.end());
  return at;
}

// The data directory as a process killed at this frame would leave it.
bool takeSample(const std::string& dataDir, const std::string& samplesDir, uint64_t frame) {
  const std::filesystem::path to = std::filesystem::path(samplesDir) / ("frame-" + std::to_string(frame));
  std::error_code error;
  std::filesystem::remove_all(to, error);
  std::filesystem::create_directories(to, error);
  std::filesystem::copy(dataDir, to, std::filesystem::copy_options::recursive, error);
  if (error) std::fprintf(stderr, "spades: cannot copy the data directory to %s\n", to.c_str());
  return !error;
}

}  // namespace

int runMonkey(const Options& options, HeadlessDesktopHost& host, const std::string& dataDir) {
  const uint32_t seed = options.seed.value_or(0);
  const uint64_t frames = options.frames.value_or(0);
  std::vector<uint64_t> samples;
  if (!options.monkeySamples.empty()) samples = sampleFrames(seed, frames);
  Monkey monkey(host, seed);
  const auto replay = [&options, seed, frames] {
    std::fprintf(stderr, "spades: replay with: spades --headless --monkey --seed %u --frames %llu%s%s\n", seed,
                 static_cast<unsigned long long>(frames), options.start == StartScreen::Table ? " --start table" : "",
                 options.sizeGiven
                     ? (" --size " + std::to_string(options.width) + "x" + std::to_string(options.height)).c_str()
                     : "");
  };
  size_t nextSample = 0;
  bool ok = monkey.afterFrame();
  while (ok && RobotUser::currentFrame() < frames) {
    if (!monkey.beforeFrame()) {
      ok = false;
      break;
    }
    if (!host.runFrame()) {
      std::fprintf(stderr, "spades: monkey seed %u: the app ended by itself at frame %llu\n", seed,
                   static_cast<unsigned long long>(RobotUser::currentFrame()));
      replay();
      return kExitFailure;
    }
    ok = monkey.afterFrame();
    while (ok && nextSample < samples.size() && samples[nextSample] <= RobotUser::currentFrame()) {
      if (!takeSample(dataDir, options.monkeySamples, RobotUser::currentFrame())) return kExitFailure;
      ++nextSample;
    }
  }
  if (!ok) {
    std::fprintf(stderr, "spades: monkey %s", monkey.getFailure().c_str());
    replay();
    return kExitFailure;
  }
  std::printf("monkey seed %u: %llu frames, %s\n", seed, static_cast<unsigned long long>(RobotUser::currentFrame()),
              monkey.summary().c_str());
  std::printf("monkey digest %016llx\n", static_cast<unsigned long long>(monkey.digest()));
  // The table writes the game on closing; a takeover from the data directory must continue it.
  std::printf("monkey saved game: %s\n", Game::saveIsExist() && !Game::isMultiplayer ? "yes" : "no");
  std::fflush(stdout);
  return 0;
}

}  // namespace desktop
