// The monkey's run: its frames, the checks around them, the samples of the data directory and the report.
#include "desktop/MonkeyRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "app/GameApp.h"
#include "desktop/HeadlessDesktopHost.h"
#include "desktop/Monkey.h"
#include "desktop/Program.h"
#include "desktop/RobotUser.h"
#include "desktop/StartScreens.h"
#include "engine/Director.h"
#include "game/Game.h"
#include "screens/MainMenu.h"
#include "screens/Privacy.h"
#include "ui/CommandType.h"
#include "ui/Dialog.h"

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
bool takeSample(const std::string& dataDir, const std::string& samplesDir, const std::string& name) {
  const std::filesystem::path to = std::filesystem::path(samplesDir) / name;
  std::error_code error;
  std::filesystem::remove_all(to, error);
  std::filesystem::create_directories(to, error);
  std::filesystem::copy(dataDir, to, std::filesystem::copy_options::recursive, error);
  if (error) std::fprintf(stderr, "spades: cannot copy the data directory to %s\n", to.c_str());
  return !error;
}

// Backing out of what the monkey left open takes a few presses; the robot's whole game after it many frames.
constexpr int kBackOutFrames = 6000;
constexpr uint64_t kTakeoverFrames = 400000;

// Where the robot's plan of the whole app begins: the privacy screen, or the main menu with nothing on it.
bool isAtLaunchScreen() {
  if (Privacy::instance != nullptr) return true;
  return mainMenu != nullptr && mainMenu->isDialogVisible() && mainMenu->getPauseCount() == 0 &&
         !mainMenu->hasPendingCommand();
}

// One step back as a person would take it: a dialog's back (or a review request's "later"), the back key at an
// idle table; true once a press is planned (with the next look after it) or the launch screen is reached.
bool backOut(RobotUser& robot, HeadlessDesktopHost& host) {
  if (isAtLaunchScreen()) return true;
  const auto again = [&robot, &host] {
    robot.waitFor(
        "the next step back", [&robot, &host] { return backOut(robot, host); }, kBackOutFrames);
  };
  if (auto* dialog = dynamic_cast<Dialog*>(Layer1::getBackEndLayer1())) {
    if (!dialog->isDialogVisible() || dialog->getPauseCount() > 0 || dialog->hasPendingCommand()) return false;
    for (const int tag : {CMD_BACK, CMD_REVIEW_LATER}) {
      if (findPressable(dialog, tag) == nullptr) continue;
      robot.press(
          "the back button of " + dialog->getLayerName(),
          [dialog, tag]() -> engine::Node* {
            return Layer1::getBackEndLayer1() == dialog ? findPressable(dialog, tag) : nullptr;
          },
          kBackOutFrames);
      again();
      return true;
    }
    return false;
  }
  if (game != nullptr && !game->isMoveNow() && !game->isAnimating() && !game->hasPendingCommand()) {
    robot.run("the back key at the table", [&host] {
      host.engineHost().key(engine::KeyCode::Back, true);
      host.engineHost().key(engine::KeyCode::Back, false);
    });
    robot.waitFrames(2);
    again();
    return true;
  }
  return false;
}

// A person picks the app up where the monkey left it, backs out to the main menu and finishes the game with
// the robot user's whole-app plan; the invariants are checked on every frame of it. Empty when the robot left
// through the main menu's exit, else what went wrong.
std::string takeOver(HeadlessDesktopHost& host, Monkey& monkey) {
  monkey.stop();
  RobotUser robot(host);
  std::string transcript;
  robot.waitFor(
      "the main menu, backing out of what is open", [&robot, &host] { return backOut(robot, host); }, kBackOutFrames);
  planSelfPlay(StartScreen::Menu, robot, &transcript);
  const uint64_t limit = RobotUser::currentFrame() + kTakeoverFrames;
  while (RobotUser::currentFrame() < limit) {
    const RobotUser::Status status = robot.beforeFrame();
    if (status == RobotUser::Status::Failed) return "the robot user gave up at " + robot.getFailure();
    if (status == RobotUser::Status::Done) {
      return transcript.find("\nend we=") != std::string::npos ? std::string() : "the robot left without a game's end";
    }
    if (!host.runFrame()) continue;
    if (!monkey.afterFrame()) return monkey.getFailure();
  }
  return "the robot user had not finished after " + std::to_string(kTakeoverFrames) + " frames";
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
      if (!takeSample(dataDir, options.monkeySamples, "frame-" + std::to_string(RobotUser::currentFrame())))
        return kExitFailure;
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
  // The data directory as the monkey leaves it, for a takeover by another run: it must continue the saved game.
  std::printf("monkey saved game: %s\n", Game::saveIsExist() && !Game::isMultiplayer ? "yes" : "no");
  std::fflush(stdout);
  if (!options.monkeySamples.empty() && !takeSample(dataDir, options.monkeySamples, "end")) return kExitFailure;
  const uint64_t handedOver = RobotUser::currentFrame();
  const std::string stuck = takeOver(host, monkey);
  if (!stuck.empty()) {
    std::fprintf(stderr, "spades: monkey seed %u: after the run the robot user could not finish the game: %s\n", seed,
                 stuck.c_str());
    replay();
    return kExitFailure;
  }
  std::printf("monkey takeover: the robot user finished the game in %llu frames\n",
              static_cast<unsigned long long>(RobotUser::currentFrame() - handedOver));
  return 0;
}

}  // namespace desktop
