#include "desktop/Program.h"

#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "app/AppOnlineCallbacks.h"
#include "app/GameApp.h"
#include "desktop/FrameLoop.h"
#include "desktop/HeadlessDesktopHost.h"
#include "desktop/JavaPlatform.h"
#include "desktop/Monkey.h"
#include "desktop/MonkeyRun.h"
#include "desktop/RobotUser.h"
#include "desktop/StartScreens.h"
#include "desktop/TreeDumpFile.h"
#include "desktop/WindowDesktopHost.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "platform/PlatformNatives.h"
#include "storage/GameStats.h"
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
std::unique_ptr<Host> makeHost(const Options& options, const std::string& assetsDir, const std::string& dataDir) {
  if (options.monkey) {
    // The clock's own start and a frame of the seed's, so that a run replays exactly.
    const MonkeyFrame start =
        options.sizeGiven ? MonkeyFrame{options.width, options.height} : monkeyStartFrame(options.seed.value_or(0));
    return std::make_unique<HeadlessDesktopHost>(
        engine::Size(static_cast<float>(start.width), static_cast<float>(start.height)));
  }
  if (options.headless) {
    auto host = std::make_unique<HeadlessDesktopHost>(
        engine::Size(static_cast<float>(options.width), static_cast<float>(options.height)));
    host->startClockAt(realWallMillis());
    return host;
  }
  const std::string icon = (std::filesystem::path(assetsDir) / "Images/icon.png").string();
  std::unique_ptr<WindowDesktopHost> window;
  if (options.sizeGiven) {
    window = std::make_unique<WindowDesktopHost>(options.width, options.height,
                                                 WindowDesktopHost::Sizing::DrawablePixels, icon);
  } else {
    window = std::make_unique<WindowDesktopHost>(WindowDesktopHost::kDefaultWidth, WindowDesktopHost::kDefaultHeight,
                                                 WindowDesktopHost::Sizing::WindowUnits, icon);
    // A size asked for on the command line is that run's own: only a window of the default size is remembered.
    window->rememberWindowIn((std::filesystem::path(dataDir) / kWindowSettingsFile).string());
  }
  window->setClockSpeed(options.speed);
  return window;
}

std::string chooseDataDir(const Options& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  return dataDirectoryFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string chooseAssetsDir(const Options& options, const std::string& executableDir) {
  if (!options.assetsDir.empty()) return options.assetsDir;
  return findAssetsDirectory(executableDir, BuildTree{SPADES_BUILD_PROGRAM_DIR, SPADES_DEFAULT_ASSETS_DIR});
}

// The embedded VM of --platform java, before the launch makes its first platform call; null without one, and
// null with the reason on stderr when it could not start.
std::unique_ptr<JavaPlatform> startPlatform(const Options& options, const std::string& executableDir,
                                            const std::string& assetsDir, const std::string& dataDir, bool& failed) {
  failed = false;
  if (options.platform != PlatformKind::Java) return nullptr;
#if defined(__SANITIZE_ADDRESS__)
  // The VM takes SIGSEGV for its own null checks and keeps its memory to the end; the sanitizer must let it.
  const char* asanOptions = std::getenv("ASAN_OPTIONS");
  if (asanOptions == nullptr || std::strstr(asanOptions, "handle_segv=0") == nullptr) {
    std::fprintf(stderr,
                 "spades: --platform java in a sanitizer build wants "
                 "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1\n");
  }
#endif
  JavaPlatformSettings settings;
  settings.jvmLibrary = findJvmLibrary(std::getenv("JAVA_HOME"), SPADES_DEFAULT_JVM_LIBRARY);
  settings.platformJar = findPlatformJar(executableDir, assetsDir);
  if (settings.platformJar.empty()) {
    std::fprintf(stderr, "spades: --platform java: no %s beside the program or its assets folder\n", kPlatformJarName);
    failed = true;
    return nullptr;
  }
  settings.dataDir = dataDir;
  settings.mqttHost = options.mqttHost;
  settings.mqttPort = options.mqttPort;
  settings.mqttCredentialsFile = options.mqttCredentials;
  settings.logFile = options.platformLog;
  std::string error;
  std::unique_ptr<JavaPlatform> platform = JavaPlatform::start(settings, error);
  if (!platform) {
    std::fprintf(stderr, "spades: --platform java: %s\n", error.c_str());
    failed = true;
  }
  return platform;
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
  if (GameStats::needSave) {
    GameStats::saveReal();
    GameStats::needSave = 0;
  }
}

int runProgram(const Options& options, const std::string& executableDir) {
  for (const std::string* output : {&options.dumpTree, &options.screenshot, &options.platformLog}) {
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
    std::fprintf(stderr, "spades: no assets folder found in %s/%s: pass --assets DIR\n", executableDir.c_str(),
                 kInstalledAssetsFromBin);
    return kExitFailure;
  }

  engine::Files* files = engine::Files::getInstance();
  files->setResourceRoot(assetsDir);
  files->setWritablePath(dataDir);
  if (options.seed) GameApp::setSeed(*options.seed);

  bool platformFailed = false;
  std::unique_ptr<JavaPlatform> platform = startPlatform(options, executableDir, assetsDir, dataDir, platformFailed);
  if (platformFailed) return kExitFailure;

  std::unique_ptr<Host> host = makeHost(options, assetsDir, dataDir);
  auto app = std::make_unique<GameApp>();
  setOnlineCallbacks(appOnlineCallbacks());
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
    planSelfPlay(options.start, *robot, nullptr, options.online);
  }

  if (status == 0 && options.monkey) {
    status = runMonkey(options, static_cast<HeadlessDesktopHost&>(*host), dataDir);
  } else if (status == 0) {
    std::unique_ptr<TreeDumpFile> dump;
    if (!options.dumpTree.empty()) dump = std::make_unique<TreeDumpFile>(options.dumpTree);
    FrameLoop loop(*host, options.frames);
    loop.setRobot(robot ? &*robot : nullptr);
    loop.setTreeDump(dump.get());
    loop.setStopRequest([] { return stopSignal != 0; });
    // Online, frames at full speed would spin thousands of times for each message of the peer: a millisecond
    // apiece leaves the processor to the other device, the broker and the service.
    const bool paced = options.online && options.headless;
    if (platform) {
      loop.setBetweenFrames([&platform, paced] {
        platform->deliverQueued();
        if (paced) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      });
    }
    loop.setMeasuring(options.stats);
    installStopSignals();
    const FrameLoop::Stop stop = loop.run();
    restoreStopSignals();
    if (stop == FrameLoop::Stop::RobotFailed) {
      std::fprintf(stderr, "spades: the robot user gave up at %s\n", robot->getFailure().c_str());
      status = kExitFailure;
    }
    if (!writeResults(options, dump.get(), *host)) status = kExitFailure;
    if (auto* window = dynamic_cast<WindowDesktopHost*>(host.get());
        window != nullptr && !window->saveWindowSettings()) {
      std::fprintf(stderr, "spades: cannot write the window's settings in %s\n", dataDir.c_str());
    }
    if (options.stats) {
      std::fprintf(stderr, "spades: %s\n", loop.frameStats().c_str());
      std::fprintf(stderr, "spades: %llu frames drawn\n",
                   static_cast<unsigned long long>(engine::Director::getInstance()->getDrawCount()));
      std::fprintf(stderr, "spades: drawn frames only: %s\n", loop.drawnFrameStats().c_str());
    }
  }
  closeApplication(app);
  // After the application, whose closing may still call the platform.
  platform.reset();
  host.reset();
  engine::Director::getInstance()->shutdown();
  return status;
}

}  // namespace desktop
