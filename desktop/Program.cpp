#include "desktop/Program.h"

#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "app/GameApp.h"
#include "desktop/FrameLoop.h"
#include "desktop/HeadlessDesktopHost.h"
#include "desktop/RobotUser.h"
#include "desktop/StartScreens.h"
#include "desktop/TreeDumpFile.h"
#include "desktop/WindowDesktopHost.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "game/GameOnline.h"
#include "platform/PlatformNatives.h"
#include "screens/OnlineDialogs.h"
#include "storage/Profile.h"

namespace desktop {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int signal) { stopSignal = signal; }

// Ctrl-C and SIGTERM end the run between frames, so the stores are written as after --frames.
void installStopSignals() {
  stopSignal = 0;
  struct sigaction action = {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void restoreStopSignals() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

int64_t realWallMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The folders of the files a run writes are made before it starts, so a long run cannot fail at its very end.
bool makeFolderFor(const std::string& file) {
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  std::error_code error;
  if (folder.empty()) return true;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

// The settings the options give for this run, applied once the profile has been read and before the loading
// step that reads the string tables of the profile's language.
void applyProfileOverrides(const Options& options) {
  if (options.difficulty) Profile::difficulty = *options.difficulty;
  if (options.lang) {
    Profile::lang = *options.lang;
    Profile::langType = Profile::getLangTypeByString(*options.lang);
  }
}

// What a run leaves besides the stores: the dump and the picture of the last frame; false when one failed.
bool writeResults(const Options& options, TreeDumpFile* dump, Host& host) {
  bool ok = true;
  if (dump != nullptr) {
    dump->writeNow();
    if (dump->hasFailed()) {
      std::fprintf(stderr, "spades: cannot write the tree dump %s\n", options.dumpTree.c_str());
      ok = false;
    }
  }
  if (!options.screenshot.empty() && !host.saveScreenshot(options.screenshot)) {
    std::fprintf(stderr, "spades: cannot write the screenshot %s\n", options.screenshot.c_str());
    ok = false;
  }
  return ok;
}

// The window, or the headless host of --headless and of a self-play without --window.
std::unique_ptr<Host> makeHost(const Options& options, const std::string& assetsDir) {
  if (options.headless) {
    auto host = std::make_unique<HeadlessDesktopHost>(
        engine::Size(static_cast<float>(options.width), static_cast<float>(options.height)));
    host->startClockAt(realWallMillis());
    return host;
  }
  const std::string icon = (std::filesystem::path(assetsDir) / "Images/icon.png").string();
  if (options.sizeGiven) {
    return std::make_unique<WindowDesktopHost>(options.width, options.height, WindowDesktopHost::Sizing::DrawablePixels,
                                               icon);
  }
  return std::make_unique<WindowDesktopHost>(WindowDesktopHost::kDefaultWidth, WindowDesktopHost::kDefaultHeight,
                                             WindowDesktopHost::Sizing::WindowUnits, icon);
}

std::string chooseDataDir(const Options& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  return dataDirectoryFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string chooseAssetsDir(const Options& options, const std::string& executableDir) {
  if (!options.assetsDir.empty()) return options.assetsDir;
  return findAssetsDirectory(executableDir, SPADES_DEFAULT_ASSETS_DIR);
}

}  // namespace

void runLoadingSteps(GameApp& app) {
  for (int step = 0; step <= GameApp::kFirstScreenStep; ++step) {
    if (app.startStep(step) == 0) return;
  }
}

void closeApplication(std::unique_ptr<GameApp>& app) {
  engine::Director* director = engine::Director::getInstance();
  if (!director->hasEnded()) {
    // One frame that runs no timer and no action: the game does not move on while it closes.
    director->startFrameLoop();
    director->pause();
    director->end();
    director->runFrame(0);
  }
  app.reset();
  if (Profile::needSave) {
    Profile::saveReal();
    Profile::needSave = 0;
  }
}

int runProgram(const Options& options, const std::string& executableDir) {
  for (const std::string* output : {&options.dumpTree, &options.screenshot}) {
    if (!output->empty() && !makeFolderFor(*output)) {
      std::fprintf(stderr, "spades: cannot make the folder for %s\n", output->c_str());
      return kExitFailure;
    }
  }
  const std::string dataDir = chooseDataDir(options);
  std::error_code error;
  if (dataDir.empty()) {
    std::fprintf(stderr, "spades: neither XDG_DATA_HOME nor HOME is set: pass --data-dir DIR\n");
    return kExitFailure;
  }
  std::filesystem::create_directories(dataDir, error);
  if (!std::filesystem::is_directory(dataDir)) {
    std::fprintf(stderr, "spades: cannot create the data directory %s\n", dataDir.c_str());
    return kExitFailure;
  }
  const std::string assetsDir = chooseAssetsDir(options, executableDir);
  if (assetsDir.empty()) {
    std::fprintf(stderr, "spades: no assets folder found beside the program: pass --assets DIR\n");
    return kExitFailure;
  }

  engine::Files* files = engine::Files::getInstance();
  files->setResourceRoot(assetsDir);
  files->setWritablePath(dataDir);
  if (options.seed) GameApp::setSeed(*options.seed);

  std::unique_ptr<Host> host = makeHost(options, assetsDir);
  auto app = std::make_unique<GameApp>();
  OnlineCallbacks online;
  addTableOnlineCallbacks(online);
  addOnlineAccountCallbacks(online);
  setOnlineCallbacks(std::move(online));
  // A window grows and shrinks without turning; each new size is laid out.
  if (!options.headless) app->setLayoutOnEverySizeChange(true);
  int status = 0;
  if (host->launch(*app)) {
    applyProfileOverrides(options);
  } else if (!options.headless && engine::Director::getInstance()->getView() == nullptr) {
    std::fprintf(stderr, "spades: no window could be opened (is there a display?): run with --headless\n");
    status = kExitFailure;
  } else {
    std::fprintf(stderr, "spades: the application did not launch\n");
    status = kExitFailure;
  }

  if (status == 0 && options.start == StartScreen::Table) {
    runLoadingSteps(*app);
    if (engine::Scene* table = createTableScene()) {
      engine::Director::getInstance()->replaceScene(table);
    } else {
      std::fprintf(stderr, "spades: --start table: the table could not be built\n");
      status = kExitFailure;
    }
  }
  std::optional<RobotUser> robot;
  if (status == 0 && options.selfPlay) {
    robot.emplace(*host);
    planSelfPlay(options.start, *robot);
  }

  if (status == 0) {
    std::unique_ptr<TreeDumpFile> dump;
    if (!options.dumpTree.empty()) dump = std::make_unique<TreeDumpFile>(options.dumpTree);
    FrameLoop loop(*host, options.frames);
    loop.setRobot(robot ? &*robot : nullptr);
    loop.setTreeDump(dump.get());
    loop.setStopRequest([] { return stopSignal != 0; });
    loop.setMeasuring(options.stats);
    installStopSignals();
    const FrameLoop::Stop stop = loop.run();
    restoreStopSignals();
    if (stop == FrameLoop::Stop::RobotFailed) {
      std::fprintf(stderr, "spades: the robot user gave up at %s\n", robot->getFailure().c_str());
      status = kExitFailure;
    }
    if (!writeResults(options, dump.get(), *host)) status = kExitFailure;
    if (options.stats) {
      std::fprintf(stderr, "spades: %s\n", loop.frameStats().c_str());
      std::fprintf(stderr, "spades: %llu frames drawn\n",
                   static_cast<unsigned long long>(engine::Director::getInstance()->getDrawCount()));
    }
  }
  closeApplication(app);
  host.reset();
  engine::Director::getInstance()->shutdown();
  return status;
}

}  // namespace desktop
