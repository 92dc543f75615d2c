// Faults of the data directory under the whole app, played by the robot user as the headless program plays it:
// a directory that cannot be written (read-only, full, a file-size limit), one deleted while the game runs (made
// again, or not to be made again), and a directory where "scores.bin" should be. Each run happens in a child
// process, so that its mount namespace, its limits and the app's process-wide state go with it. In every case
// the game goes on to its end, every failed write is an "ErrorSave" event, reported once and not at every
// retry, and no document already on disk is replaced by what was not written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DumpReading.h"
#include "TempFolder.h"
#include "app/AppOnlineCallbacks.h"
#include "app/GameApp.h"
#include "desktop/FrameLoop.h"
#include "desktop/HeadlessDesktopHost.h"
#include "desktop/Program.h"
#include "desktop/RobotUser.h"
#include "desktop/StartScreens.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformNatives.h"
#include "storage/Profile.h"
#include "support/ParamName.h"

namespace {

namespace fs = std::filesystem;
using desktoptest::readText;
using desktoptest::writeText;

// The game every run plays: stopped after kStopFrame frames it is in a later round, with a saved game on disk.
constexpr unsigned kSeed = 11;
constexpr int kDifficulty = 1;
constexpr uint64_t kStopFrame = 4000;
// 2024-01-01 00:00 UTC: the stores' time stamps of every run are the same.
constexpr int64_t kWallMillis = 1704067200000;
// The data directory's mode at the start; not the default one, so that a directory made again without it shows.
constexpr mode_t kStartMode = 0750;

// Exit codes of a child run.
constexpr int kRan = 0;
constexpr int kRobotFailed = 1;
constexpr int kFaultNotMade = 3;

// What a child leaves in its results folder, read back by the parent.
struct RunResult {
  int exitCode = -1;
  std::string transcript;
  std::string failure;              // why the robot gave up, or why the fault could not be made
  std::vector<std::string> events;  // "name|text1|text2"
  // The data directory after the run: file name to bytes, "<directory>" for a directory; nullopt when it is gone.
  std::optional<std::map<std::string, std::string>> data;
};

constexpr const char* kDirectoryMark = "<directory>";
// The file that fills a full disk; not one of the app's.
constexpr const char* kFiller = "filler";

std::map<std::string, std::string> snapshotOf(const std::string& dir) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (name == kFiller) continue;
    files[name] = entry.is_directory() ? kDirectoryMark : readText(entry.path().string());
  }
  return files;
}

// ---- faults, made inside the child

// A mount namespace of the child's own, so that mounts made in it vanish with it: as root directly, otherwise
// through a user namespace that maps the test's user to root. False where the system allows neither.
bool enterPrivateMounts() {
  if (unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    writeText("/proc/self/setgroups", "deny");
    writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Writes fail with EROFS: the directory is bind-mounted over itself read-only. Without mounts, a user that is
// not root is refused by the permissions alone; root passes every permission check, so it needs the mount.
bool makeReadOnly(const std::string& dir) {
  if (enterPrivateMounts()) {
    return mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  }
  return geteuid() != 0 && chmod(dir.c_str(), 0555) == 0;
}

// Writes fail with ENOSPC: a small memory file system in place of the directory, holding its files and filled
// to the last byte.
bool makeFull(const std::string& dir) {
  const std::map<std::string, std::string> kept = snapshotOf(dir);
  if (!enterPrivateMounts()) return false;
  if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0) return false;
  for (const auto& [name, bytes] : kept) writeText(dir + "/" + name, bytes);
  const int fd = open((dir + "/" + kFiller).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const std::string block(4096, 'x');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  const bool full = errno == ENOSPC;
  // The last partial block: byte by byte until not one more fits.
  while (write(fd, "x", 1) == 1) {
  }
  close(fd);
  return full;
}

// Faults made while the app runs. The data directory sits in a parent folder of its own, which a fault may
// delete or make read-only.

std::string parentOf(const std::string& dir) { return fs::path(dir).parent_path().string(); }

// The user deletes the folder that holds the data directory, as a clean-up of the program's data would.
bool deleteWithItsParent(const std::string& dir) {
  fs::remove_all(parentOf(dir));
  return !fs::exists(parentOf(dir));
}

bool privateMounts = false;

// Before the launch, while the child has one thread: the mounts made during the run stay its own.
bool allowMountsLater(const std::string&) {
  privateMounts = enterPrivateMounts();
  return true;
}

bool deleteUnderAReadOnlyParent(const std::string& dir) {
  fs::remove_all(dir);
  const std::string parent = parentOf(dir);
  if (privateMounts) {
    return mount(parent.c_str(), parent.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, parent.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  }
  return geteuid() != 0 && chmod(parent.c_str(), 0555) == 0;
}

constexpr const char* kSomeonesFile = "someone's file";

bool deleteAndPutAFileInItsPlace(const std::string& dir) {
  fs::remove_all(dir);
  writeText(dir, kSomeonesFile);
  return fs::is_regular_file(dir);
}

bool deleteAndPlantALinkInItsPlace(const std::string& dir) {
  fs::remove_all(dir);
  const std::string elsewhere = parentOf(dir) + "/elsewhere";
  std::error_code error;
  fs::create_directory(elsewhere, error);
  fs::create_directory_symlink(elsewhere, dir, error);
  return !error;
}

rlimit savedFileLimit;

// Writes beyond 16 bytes fail with EFBIG, as on a disk with no room for a document.
bool limitFileSize(const std::string&) {
  signal(SIGXFSZ, SIG_IGN);
  if (getrlimit(RLIMIT_FSIZE, &savedFileLimit) != 0) return false;
  rlimit tiny = savedFileLimit;
  tiny.rlim_cur = 16;
  return setrlimit(RLIMIT_FSIZE, &tiny) == 0;
}

void liftFileSizeLimit() {
  if (savedFileLimit.rlim_max != 0) setrlimit(RLIMIT_FSIZE, &savedFileLimit);
}

// ---- one run of the app

struct AppRun {
  std::string dataDir;
  std::optional<uint64_t> frames;                  // unset: until the robot leaves through the main menu
  std::function<bool(const std::string&)> before;  // a fault made before the launch; false: it cannot be made
  uint64_t faultFrame = 0;                         // with during: the frame before which it is made
  std::function<bool(const std::string&)> during;  // false: it cannot be made
};

// The app as the headless program runs it with --self-play: the robot from the splash to the main menu's exit.
int playApp(const AppRun& run, RunResult& result) {
  engine::Files* files = engine::Files::getInstance();
  files->setResourceRoot(SPADES_ASSETS_DIR);
  files->setWritablePath(run.dataDir);
  GameApp::setSeed(kSeed);
  desktop::HeadlessDesktopHost host(engine::Size(1920, 1080));
  host.startClockAt(kWallMillis);
  auto app = std::make_unique<GameApp>();
  setOnlineCallbacks(appOnlineCallbacks());
  if (!host.launch(*app)) {
    result.failure = "the application did not launch";
    return kRobotFailed;
  }
  Profile::difficulty = kDifficulty;
  desktop::RobotUser robot(host);
  desktop::planSelfPlay(desktop::StartScreen::Menu, robot, &result.transcript);
  desktop::FrameLoop loop(host, run.frames);
  loop.setRobot(&robot);
  uint64_t frame = 0;
  std::string faultFailure;
  loop.setBetweenFrames([&run, &frame, &faultFailure] {
    if (run.during && ++frame == run.faultFrame && !run.during(run.dataDir)) faultFailure = std::strerror(errno);
  });
  const desktop::FrameLoop::Stop stop = loop.run();
  desktop::closeApplication(app);
  engine::Director::getInstance()->shutdown();
  if (!faultFailure.empty()) {
    result.failure = faultFailure;
    return kFaultNotMade;
  }
  if (stop == desktop::FrameLoop::Stop::RobotFailed) {
    result.failure = robot.getFailure();
    return kRobotFailed;
  }
  return kRan;
}

void writeLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  writeText(path, text);
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(readText(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

[[noreturn]] void runInChild(const AppRun& run, const std::string& results) {
  RunResult result;
  int code = kRan;
  if (run.before && !run.before(run.dataDir)) {
    result.failure = std::strerror(errno);
    code = kFaultNotMade;
  } else {
    setLogEventObserver([&result](const std::string& name, const std::string& a, const std::string& b, int) {
      result.events.push_back(name + "|" + a + "|" + b);
    });
    code = playApp(run, result);
  }
  liftFileSizeLimit();
  writeText(results + "/transcript", result.transcript);
  writeText(results + "/failure", result.failure);
  writeLines(results + "/events", result.events);
  if (fs::is_directory(run.dataDir)) {
    fs::create_directories(results + "/data");
    for (const auto& [name, bytes] : snapshotOf(run.dataDir)) {
      if (bytes == kDirectoryMark) {
        fs::create_directory(results + "/data/" + name);
      } else {
        writeText(results + "/data/" + name, bytes);
      }
    }
  }
  std::fflush(nullptr);
  _exit(code);
}

RunResult runApp(const AppRun& run, const std::string& results) {
  fs::remove_all(results);
  fs::create_directories(results);
  RunResult result;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) runInChild(run, results);
  if (child < 0) return result;
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.transcript = readText(results + "/transcript");
  result.failure = readText(results + "/failure");
  result.events = readLines(results + "/events");
  if (fs::is_directory(results + "/data")) result.data = snapshotOf(results + "/data");
  return result;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string lastLine(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines.empty() ? std::string() : lines.back();
}

// ---- the cases

struct FaultCase {
  const char* name;
  bool midGame = false;               // the directory holds a game stopped mid-way; else nothing of the app's
  const char* blockedName = nullptr;  // a directory, holding a file, stands where the app writes this document
  std::function<bool(const std::string&)> before = nullptr;
  std::function<bool(const std::string&)> during = nullptr;
  // The directory cannot be changed by the app: every document keeps its bytes, and nothing is left beside it.
  bool unchanged = false;
  // The directory deleted during the run comes back, holding what a run without the fault leaves.
  bool comesBack = false;
  std::vector<std::string> events = {};  // every event of the run, in any order
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// Each failing document is reported once for the whole game, however often its save is tried again.
const FaultCase kFaults[] = {
    {.name = "ReadOnly",
     .midGame = true,
     .before = makeReadOnly,
     .unchanged = true,
     .events = {"ErrorSave|scores.bin|save write fail", "ErrorSave|profile.json|save write fail",
                "ErrorSave|stats.json|save write fail"}},
    {.name = "FullDisk",
     .midGame = true,
     .before = makeFull,
     .unchanged = true,
     .events = {"ErrorSave|scores.bin|save write fail", "ErrorSave|profile.json|save write fail",
                "ErrorSave|stats.json|save write fail"}},
    {.name = "FileSizeLimit",
     .midGame = true,
     .before = limitFileSize,
     .unchanged = true,
     .events = {"ErrorSave|scores.bin|save write fail", "ErrorSave|profile.json|save write fail",
                "ErrorSave|stats.json|save write fail"}},
    // The next save makes it again, with its parent and its mode, and every document is written whole.
    {.name = "DeletedWhileRunning",
     .midGame = true,
     .during = deleteWithItsParent,
     .comesBack = true,
     .events = {"ErrorSave|scores.bin|save dir made again"}},
    {.name = "DeletedUnderAReadOnlyParent",
     .midGame = true,
     .before = allowMountsLater,
     .during = deleteUnderAReadOnlyParent,
     .events = {"ErrorSave|scores.bin|save dir make fail", "ErrorSave|profile.json|save dir make fail",
                "ErrorSave|stats.json|save dir make fail"}},
    // Nothing is written where the directory stood: not beside the file, not through the link.
    {.name = "DeletedAndAFileInItsPlace",
     .midGame = true,
     .during = deleteAndPutAFileInItsPlace,
     .events = {"ErrorSave|scores.bin|save dir not ours", "ErrorSave|profile.json|save dir not ours",
                "ErrorSave|stats.json|save dir not ours"}},
    {.name = "DeletedAndALinkInItsPlace",
     .midGame = true,
     .during = deleteAndPlantALinkInItsPlace,
     .events = {"ErrorSave|scores.bin|save dir not ours", "ErrorSave|profile.json|save dir not ours",
                "ErrorSave|stats.json|save dir not ours"}},
    {.name = "DirectoryAtTheScoresName",
     .blockedName = "scores.bin",
     .events = {"ErrorSave|scores.bin|save write fail", "ErrorSave|scores.bin|backup file not found"}},
    // The generator's record beside the saved game: the game continues without it, and its failed write is
    // reported like the stores' own.
    {.name = "DirectoryAtTheDealName",
     .midGame = true,
     .blockedName = "deal.json",
     .events = {"ErrorSave|deal.json|save write fail"}},
};

std::vector<std::string> sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

mode_t modeOf(const std::string& path) {
  struct stat entry {};
  return lstat(path.c_str(), &entry) == 0 ? entry.st_mode & 07777 : 0;
}

// A number field of a stored document; -1 when the document or the field is missing.
int32_t fieldOf(const std::map<std::string, std::string>& data, const std::string& name, const std::string& key) {
  const auto found = data.find(name);
  if (found == data.end()) return -1;
  const std::string quoted = "\"" + key + "\":";
  const size_t at = found->second.find(quoted);
  return at == std::string::npos ? -1 : std::atoi(found->second.c_str() + at + quoted.size());
}

class DataDirFault : public testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }
  void TearDown() override {
    // A child that fell back on the permissions leaves the directory, or its parent, read-only.
    chmod(dataDir_.c_str(), 0755);
    chmod(parentOf(dataDir_).c_str(), 0755);
  }

  const desktoptest::TempFolder temp_{"data-dir-fault"};
  const std::string dataDir_ = temp_ / "home/data";
};

TEST_P(DataDirFault, TheGameGoesOnToItsEndAndNoDocumentIsReplacedUnwritten) {
  const FaultCase& c = GetParam();
  ASSERT_TRUE(fs::create_directories(dataDir_));
  ASSERT_EQ(chmod(dataDir_.c_str(), kStartMode), 0);
  if (c.midGame) {
    AppRun stop;
    stop.dataDir = dataDir_;
    stop.frames = kStopFrame;
    const RunResult stopped = runApp(stop, temp_ / "stopped");
    ASSERT_EQ(stopped.exitCode, kRan) << stopped.failure;
    ASSERT_TRUE(stopped.events.empty()) << stopped.events.front();
    ASSERT_NE(readText(dataDir_ + "/scores.bin").find("\"g_exist\":1"), std::string::npos)
        << "no game saved at frame " << kStopFrame;
  }
  if (c.blockedName != nullptr) {
    const std::string blocked = dataDir_ + "/" + c.blockedName;
    fs::remove(blocked);
    ASSERT_TRUE(fs::create_directories(blocked));
    writeText(blocked + "/inside", "kept");
  }
  const std::map<std::string, std::string> before = snapshotOf(dataDir_);
  // The same game from the same documents, undisturbed: what the directory must hold when it comes back.
  std::optional<RunResult> calm;
  if (c.comesBack) {
    const std::string calmDir = temp_ / "calm/data";
    fs::create_directories(calmDir);
    fs::copy(dataDir_, calmDir, fs::copy_options::recursive);
    AppRun undisturbed;
    undisturbed.dataDir = calmDir;
    calm = runApp(undisturbed, temp_ / "calm-results");
    ASSERT_EQ(calm->exitCode, kRan) << calm->failure;
    ASSERT_TRUE(calm->events.empty()) << calm->events.front();
  }

  AppRun faulted;
  faulted.dataDir = dataDir_;
  faulted.before = c.before;
  faulted.during = c.during;
  faulted.faultFrame = 200;
  const RunResult result = runApp(faulted, temp_ / "faulted");
  if (result.exitCode == kFaultNotMade) GTEST_SKIP() << "this system cannot make the fault: " << result.failure;
  ASSERT_EQ(result.exitCode, kRan) << result.failure;

  EXPECT_EQ(firstLine(result.transcript).rfind(c.midGame ? "continue round=" : "game seed=", 0), 0u)
      << firstLine(result.transcript);
  EXPECT_EQ(lastLine(result.transcript).rfind("end we=", 0), 0u) << lastLine(result.transcript);
  EXPECT_EQ(sorted(result.events), sorted(c.events));
  if (std::getenv("DATA_DIR_FAULT_EVENTS") != nullptr) {
    for (const std::string& event : result.events) std::printf("%s\n", event.c_str());
  }

  if (c.unchanged) {
    ASSERT_TRUE(result.data.has_value());
    EXPECT_EQ(*result.data, before);
  }
  if (c.comesBack) {
    ASSERT_TRUE(result.data.has_value()) << "the deleted directory did not come back";
    EXPECT_EQ(modeOf(dataDir_), kStartMode);
    // The finished game is kept: a game more in the profile, and the saved game gone as it is after any game.
    EXPECT_EQ(fieldOf(*result.data, "profile.json", "gamesTotal"), fieldOf(before, "profile.json", "gamesTotal") + 1);
    ASSERT_EQ(result.data->count("scores.bin"), 1u);
    EXPECT_EQ(result.data->at("scores.bin").find("\"g_exist\""), std::string::npos);
    EXPECT_EQ(*result.data, *calm->data);
  } else if (c.during) {
    // Nothing of the app's anywhere at the directory's name: not in a directory behind a link, not for a file.
    EXPECT_TRUE(!result.data.has_value() || result.data->empty()) << result.data->begin()->first;
    if (fs::is_regular_file(dataDir_)) {
      EXPECT_EQ(readText(dataDir_), kSomeonesFile);
    }
  }
  if (c.blockedName != nullptr) {
    // The directory in the way stays as it was, and the profile beside it is written as usual.
    ASSERT_TRUE(result.data.has_value());
    EXPECT_EQ(result.data->at(c.blockedName), kDirectoryMark);
    EXPECT_EQ(readText(dataDir_ + "/" + c.blockedName + "/inside"), "kept");
    EXPECT_NE(readText(dataDir_ + "/profile.json").find("\"gamesTotal\":"), std::string::npos);
    const auto profileBefore = before.find("profile.json");
    EXPECT_TRUE(profileBefore == before.end() || readText(dataDir_ + "/profile.json") != profileBefore->second);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, DataDirFault, testing::ValuesIn(kFaults), testsupport::ParamName());

}  // namespace
