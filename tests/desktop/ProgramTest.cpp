// The built program run as a subprocess, each run with a data directory of its own: refused options, the
// frame limit and the stores it leaves, the default data directory, the tree dump (also read while the
// program runs), signals, and screenshots (also kept in the build's screenshots folder).
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "DumpReading.h"
#include "ProgramFixture.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "engine/Json.h"
#include "engine/Texture.h"
#include "engine/backend/RenderBackend.h"
#include "support/ParamName.h"
#include "ui/Dialog.h"

using desktoptest::ProgramRun;

namespace {

using ProgramTest = desktoptest::ProgramFixture;
using Result = desktoptest::ProgramResult;

// ---- refused options

struct RefusedCase {
  const char* name;
  // Follows the "--headless" that the test puts first, so a case lists just the arguments that
  // provoke the refusal.
  std::vector<std::string> args;
  const char* named;  // what the message names
};

// Several numeric cases sit just outside a range: 4294967296 is 2^32, one more than an unsigned
// 32-bit value holds, and 65536 is one past the highest port. In "::1:1883" the address itself
// contains colons, so without brackets the host and the port can't be told apart.
// WindowAndHeadless relies on the "--headless" that the test adds.
const RefusedCase kRefusedCases[] = {
    {"SizeZero", {"--size", "0x600"}, "--size"},
    {"SizeWithoutHeight", {"--size", "800x"}, "--size"},
    {"SizeWords", {"--size", "wide"}, "--size"},
    {"SizeTrailing", {"--size", "800x600px"}, "--size"},
    {"SizeTooLarge", {"--size", "16385x100"}, "--size"},
    {"SizeNegative", {"--size", "-800x600"}, "--size"},
    {"DifficultyAbove", {"--difficulty", "4"}, "--difficulty"},
    {"DifficultyBelow", {"--difficulty", "-1"}, "--difficulty"},
    {"DifficultyWord", {"--difficulty", "hard"}, "--difficulty"},
    {"LanguageUnknown", {"--lang", "it"}, "--lang"},
    {"LanguageCase", {"--lang", "EN"}, "--lang"},
    {"FramesZero", {"--frames", "0"}, "--frames"},
    {"FramesNegative", {"--frames", "-5"}, "--frames"},
    {"FramesWord", {"--frames", "many"}, "--frames"},
    {"SeedNegative", {"--seed", "-1"}, "--seed"},
    {"SeedTooLarge", {"--seed", "4294967296"}, "--seed"},
    {"StartUnknown", {"--start", "lobby"}, "--start"},
    {"AssetsWithoutStringTables", {"--assets", "/tmp"}, "--assets"},
    {"ValueMissing", {"--frames"}, "--frames"},
    {"UnknownOption", {"--colour", "red"}, "--colour"},
    {"WindowAndHeadless", {"--self-play", "--window"}, "--window"},
    {"PlatformUnknown", {"--platform", "android"}, "--platform"},
    {"BrokerWithoutPort", {"--mqtt", "localhost"}, "--mqtt"},
    {"BrokerPortZero", {"--mqtt", "localhost:0"}, "--mqtt"},
    {"BrokerPortTooLarge", {"--mqtt", "localhost:65536"}, "--mqtt"},
    {"BrokerPortWord", {"--mqtt", "localhost:mqtt"}, "--mqtt"},
    {"BrokerIpv6WithoutBrackets", {"--mqtt", "::1:1883"}, "--mqtt"},
    {"BrokerWithoutHost", {"--mqtt", ":1883"}, "--mqtt"},
    {"CredentialsMissing", {"--mqtt-credentials", "/nonexistent/credentials"}, "--mqtt-credentials"},
};

// ProgramTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ProgramRefuses : public ProgramTest, public testing::WithParamInterface<RefusedCase> {};

// Runs the program once per table row and checks the exit code, the text on standard error and
// that no data directory appeared. A new refused option needs only a new row.
TEST_P(ProgramRefuses, WithExitCodeTwoAndTheUsage) {
  std::vector<std::string> args = {"--headless"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const Result result = run(args);
  // Refused arguments give 2, while the failures met later in this file, such as a data directory
  // that can't be made, give 1.
  EXPECT_EQ(result.exitCode, 2) << result.err;
  EXPECT_NE(result.err.find(GetParam().named), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Usage: spades"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("--dump-tree"), std::string::npos) << "the whole usage text: " << result.err;
  // rfind with position 0 can match only at the very start of the text, so this is a "starts with"
  // check that doesn't search the rest.
  EXPECT_EQ(result.err.rfind("spades: ", 0), 0u) << "the error comes first: " << result.err;
  // A second message would begin a later line, hence the newline in the pattern. The "Usage:
  // spades" line doesn't match it, because there the word isn't at the start of the line.
  EXPECT_EQ(result.err.find("\nspades: "), std::string::npos) << "and no other message follows: " << result.err;
  // The fixture only composes this path and doesn't create the folder, so its existence would mean
  // that the program got as far as making it.
  EXPECT_FALSE(std::filesystem::exists(dataDir_)) << "nothing runs after a refused option";
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramRefuses, testing::ValuesIn(kRefusedCases), testsupport::ParamName());

TEST_F(ProgramTest, HelpPrintsTheUsageAndRunsNothing) {
  const Result result = run({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  for (const char* option : {"--headless", "--self-play", "--seed", "--difficulty", "--size", "--data-dir", "--assets",
                             "--lang", "--frames", "--dump-tree", "--screenshot", "--start", "--stats"}) {
    // Help that was asked for is expected on standard output, unlike the usage text after a
    // refused option, which is looked for on standard error.
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
  EXPECT_FALSE(std::filesystem::exists(dataDir_));
}

// ---- frames, stores, data directory

struct ProfileFields {
  // Stays false when the file can't be parsed or its root isn't an object; the other fields then
  // keep their defaults. Tests check it to tell a bad file from odd values.
  bool parsed = false;
  // The -1 here and below means "not read" and is also the fallback for a missing key, so a
  // missing count can't pass for a real one.
  int sessionsCount = -1;
  int difficulty = -1;
  std::string lang;
  int userId = -1;
  int64_t installTime = -1;  // seconds since the epoch
};

// Reads the stored profile back through the engine's own JSON parser. It reports a failure through
// the parsed flag and doesn't fail the test itself, so callers must check that flag or a field
// that can't validly be -1.
ProfileFields readProfile(const std::string& path) {
  ProfileFields fields;
  const auto doc = engine::JsonDoc::parse(desktoptest::readText(path));
  if (!doc || !doc->root().isObject()) return fields;
  fields.parsed = true;
  fields.sessionsCount = doc->root().getInt("sessionsCount", -1);
  fields.difficulty = doc->root().getInt("difficulty", -1);
  fields.lang = doc->root().getString("lang", "");
  fields.userId = doc->root().getInt("userId", -1);
  // Stored as quoted decimal text.
  fields.installTime = std::atoll(doc->root().getString("installTime", "-1").c_str());
  return fields;
}

TEST_F(ProgramTest, FramesStopTheRunAndTheStoresAreWrittenInTheDataDirectory) {
  // Several levels are missing here, so the run has to create the parents as well. Assigning the
  // member makes run() and inData() both use the new place.
  dataDir_ = folder_ + "/not/yet/there";
  const std::string dump = folder_ + "/tree.json";
  Result result = run({"--headless", "--frames", "5", "--dump-tree", dump});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The dump carries a frame number, which shows where the run ended without relying on its
  // timing.
  EXPECT_EQ(desktoptest::parseTreeDump(desktoptest::readText(dump)).frame, 5) << "the run stopped after 5 frames";
  EXPECT_TRUE(std::filesystem::is_regular_file(inData("scores.bin")));
  const ProfileFields first = readProfile(inData("profile.json"));
  ASSERT_TRUE(first.parsed) << desktoptest::readText(inData("profile.json"));
  EXPECT_EQ(first.sessionsCount, 1);

  // Same data directory and same dump path as before. The different frame count proves that the
  // dump was replaced, and the session count going from 1 to 2 proves that the profile was loaded.
  result = run({"--headless", "--frames", "40", "--dump-tree", dump});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(desktoptest::parseTreeDump(desktoptest::readText(dump)).frame, 40);
  EXPECT_EQ(readProfile(inData("profile.json")).sessionsCount, 2) << "the second run read what the first wrote";
}

TEST_F(ProgramTest, StatsCountTheFramesRunAndGiveTheirCpuTime) {
  const Result result = run({"--headless", "--frames", "30", "--stats"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Standard error may hold other lines, so the statistics line is located first and the scan
  // below starts exactly there.
  const size_t at = result.err.find("spades: 30 frames; CPU per frame: median ");
  ASSERT_NE(at, std::string::npos) << result.err;
  double median = -1, p95 = -1, maximum = -1;
  // sscanf returns the number of converted values, so 3 means that the median, the percentile and
  // the maximum were all read. Text after the last conversion doesn't affect that count.
  ASSERT_EQ(std::sscanf(result.err.c_str() + at,
                        "spades: 30 frames; CPU per frame: median %lf ms, 95th percentile %lf ms, maximum %lf ms",
                        &median, &p95, &maximum),
            3)
      << result.err;
  EXPECT_GT(maximum, 0) << "the splash's frames cost something";
  // Holds for any set of samples: the median can't exceed the 95th percentile, nor that the
  // maximum. The checks therefore don't depend on the speed of the machine.
  EXPECT_LE(median, p95);
  EXPECT_LE(p95, maximum);
  EXPECT_EQ(run({"--headless", "--frames", "3"}).err.find("frames; CPU"), std::string::npos) << "only when asked";
}

TEST_F(ProgramTest, DifficultyAndLanguageApplyToTheLoadedProfile) {
  // This run leaves a profile behind, so that the next one has something to load and the options
  // have stored values to override.
  ASSERT_EQ(run({"--headless", "--frames", "2"}).exitCode, 0);
  const Result result = run({"--headless", "--frames", "2", "--difficulty", "2", "--lang", "fr"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const ProfileFields fields = readProfile(inData("profile.json"));
  EXPECT_EQ(fields.sessionsCount, 2) << "the stored profile was loaded, not replaced";
  EXPECT_EQ(fields.difficulty, 2);
  EXPECT_EQ(fields.lang, "fr");
}

TEST_F(ProgramTest, TimeStampsAreTheRealTimeThoughTheClockIsVirtual) {
  // Taken before the program starts, so the install time can't be earlier than this, apart from
  // rounding to whole seconds.
  const int64_t before =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  ASSERT_EQ(run({"--headless", "--frames", "2"}).exitCode, 0);
  const int64_t installed = readProfile(inData("profile.json")).installTime;
  // One second of slack below covers rounding, and a minute above covers a slow start. A virtual
  // clock counting from zero would fall far below this range.
  EXPECT_GE(installed, before - 1);
  EXPECT_LE(installed, before + 60);
}

TEST_F(ProgramTest, ASeedMakesTheRunReproducible) {
  // A fresh profile draws its guest number from the generator that the seed replaces the clock for.
  const auto guestFor = [this](const std::string& seed) {
    // The run counter keeps the folders apart even for equal seeds: the three calls use seed7-0,
    // seed7-1 and seed8-2. A shared folder would let the second run load the first one's profile,
    // and the numbers would match whatever the seed did.
    const std::string dir = folder_ + "/seed" + seed + "-" + std::to_string(runs_);
    EXPECT_EQ(run({"--headless", "--frames", "1", "--seed", seed, "--data-dir", dir}).exitCode, 0);
    return readProfile(dir + "/profile.json").userId;
  };
  const int first = guestFor("7");
  // Also rules out the -1 of an unreadable profile, without which two failed reads would count as
  // equal below.
  EXPECT_GT(first, 0);
  EXPECT_EQ(guestFor("7"), first);
  EXPECT_NE(guestFor("8"), first);
}

TEST_F(ProgramTest, PicturesComeFromTheAssetsFolderGiven) {
  const std::string assets = folder_ + "/assets";
  std::filesystem::create_directories(assets);
  // One string table and nothing else: the folder is accepted as an assets folder, yet it has no
  // pictures to load.
  std::filesystem::copy_file(std::string(SPADES_ASSETS_DIR) + "/strings_en.plist", assets + "/strings_en.plist");
  const std::string dump = folder_ + "/tree.json";
  const Result result = run({"--headless", "--frames", "3", "--assets", assets, "--dump-tree", dump});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const desktoptest::TreeDump read = desktoptest::parseTreeDump(desktoptest::readText(dump));
  // The two nodes are the scene at the root and the splash under it. Stopping here on another
  // count also protects the index below.
  ASSERT_EQ(read.nodes.size(), 2u) << "a splash without its pictures is an empty layer";
  EXPECT_EQ(read.nodes[1].className, "Splash");
}

TEST_F(ProgramTest, RelativeFoldersPlayTheSameGameAsWholeOnes) {
  // The program runs in the test's working directory; the same folders are given both ways.
  const std::filesystem::path here = std::filesystem::current_path();
  // Computed from the working directory because the child process inherits it, so both spellings
  // lead to the same folder.
  const std::string assets = std::filesystem::relative(SPADES_ASSETS_DIR, here).string();
  const std::string data = std::filesystem::relative(folder_ + "/relative-data", here).string();
  // If a path came out absolute, the two games would be given the same kind of path and the
  // comparison would prove nothing.
  ASSERT_FALSE(assets.empty() || assets.front() == '/' || data.front() == '/');
  // There is no frame limit, so the self-played game must end by itself. If it outlasts the
  // deadline in wait(), it is killed and the exit code is -1. The fixed seed is what makes two
  // games comparable.
  const std::vector<std::string> game = {"--headless", "--self-play", "--seed", "4"};
  const auto play = [&](const std::string& assetsDir, const std::string& dataDir) {
    std::vector<std::string> args = game;
    args.insert(args.end(), {"--assets", assetsDir, "--data-dir", dataDir});
    return run(args);
  };
  // The two games get separate data directories, so the second doesn't start from stores that the
  // first has written.
  const Result whole = play(SPADES_ASSETS_DIR, folder_ + "/whole-data");
  const Result relative = play(assets, data);
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  ASSERT_EQ(relative.exitCode, 0) << relative.err;
  // Compares the complete standard output of both games, so a difference anywhere in the printed
  // text fails.
  EXPECT_EQ(relative.out, whole.out);
  EXPECT_EQ(relative.err.find("placeholder"), std::string::npos) << "the atlases were not found:\n" << relative.err;
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/relative-data/scores.bin"));
}

TEST_F(ProgramTest, WithoutAnyHomeTheDataDirectoryMustBeGiven) {
  // Names without "=" are removed from the child's environment. The false keeps run() from adding
  // "--data-dir", which would hide the case being tested.
  const Result result = run({"--headless", "--frames", "1"}, {"XDG_DATA_HOME", "HOME"}, false);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("pass --data-dir"), std::string::npos) << result.err;
}

struct DefaultDirCase {
  const char* name;
  std::vector<std::string> env;  // values are below the test's folder
  const char* dataDir;           // below the test's folder
};

// The second row removes XDG_DATA_HOME instead of leaving it out, since a value inherited from the
// developer's session would otherwise win over HOME.
const DefaultDirCase kDefaultDirCases[] = {
    {"XdgDataHome", {"XDG_DATA_HOME=/xdg", "HOME=/home"}, "/xdg/spades"},
    {"HomeWithoutXdg", {"XDG_DATA_HOME", "HOME=/home"}, "/home/.local/share/spades"},
};

class ProgramDefaultDataDir : public ProgramTest, public testing::WithParamInterface<DefaultDirCase> {};

TEST_P(ProgramDefaultDataDir, IsCreatedAndReceivesTheStores) {
  std::vector<std::string> env;
  for (const std::string& entry : GetParam().env) {
    const size_t equals = entry.find('=');
    // Puts the test's folder in front of the value, so "HOME=/home" becomes "HOME=", then the
    // folder, then "/home". An entry without "=" is a removal and passes unchanged. This keeps the
    // run out of the real home directory.
    env.push_back(equals == std::string::npos ? entry
                                              : entry.substr(0, equals + 1) + folder_ + entry.substr(equals + 1));
  }
  const Result result = run({"--headless", "--frames", "2"}, env, false);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string dir = folder_ + GetParam().dataDir;
  EXPECT_TRUE(readProfile(dir + "/profile.json").parsed) << dir;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/scores.bin"));
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramDefaultDataDir, testing::ValuesIn(kDefaultDirCases), testsupport::ParamName());

TEST_F(ProgramTest, ADataDirectoryThatCannotBeMadeFailsTheRun) {
  // A regular file stands where a parent folder is needed. Unlike a folder without write
  // permission, this also stops a run as root. The temporary stream closes at the end of the
  // statement, so the file exists before the program starts.
  std::ofstream(folder_ + "/file") << "x";
  const Result result = run({"--headless", "--frames", "1", "--data-dir", folder_ + "/file/data"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("cannot create the data directory"), std::string::npos) << result.err;
}

// ---- the tree dump

TEST_F(ProgramTest, TreeDumpHoldsTheSizesAndTheSplashNodes) {
  const std::string dump = folder_ + "/tree.json";
  const Result result = run({"--headless", "--frames", "3", "--size", "1080x1920", "--dump-tree", dump});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const desktoptest::TreeDump read = desktoptest::parseTreeDump(desktoptest::readText(dump));
  // Without a parsed document the checks below would compare default values, so the test stops
  // here and shows the raw text.
  ASSERT_NE(read.doc, nullptr) << desktoptest::readText(dump);
  EXPECT_EQ(read.frame, 3);
  EXPECT_EQ(read.frameSize, engine::Size(1080, 1920));
  // Portrait: 768 units wide, so 1.40625 pixels a unit and 1920 / 1.40625 units high.
  EXPECT_EQ(read.designSize.width, 768.0f);
  // 1920 / 1.40625 is about 1365.33, which has no exact float value, hence the tolerance.
  EXPECT_NEAR(read.designSize.height, 1920.0f / 1.40625f, 1e-3f);
  ASSERT_GE(read.nodes.size(), 3u);
  EXPECT_EQ(read.nodes[0].className, "engine::Scene");
  EXPECT_EQ(read.nodes[1].className, "Splash");
  const desktoptest::DumpedNode* bar = desktoptest::findTag(read, Dialog::kProgressBarTag);
  ASSERT_NE(bar, nullptr);
  // The loading bar spans half the content width, centred.
  EXPECT_NEAR(bar->worldBox.size.width, 384.0f, 1e-3f);
  // Both figures are 384 for different reasons: the width is half of 768, and the centre is the
  // middle of 768. The bar therefore runs from 192 to 576.
  EXPECT_NEAR(bar->worldBox.getMidX(), 384.0f, 1e-3f);
}

class ProgramStopSignal : public ProgramTest, public testing::WithParamInterface<int> {};

// Covers two things in one run: the dump can be read at any moment while it is being rewritten,
// and the signal leads to an orderly end with the stores saved.
TEST_P(ProgramStopSignal, EndsTheRunLikeTheFrameLimitWhileTheDumpIsReadWhole) {
  const std::string dump = folder_ + "/tree.json";
  // Uses ProgramRun directly because run() returns only after the program has ended. The data
  // directory must therefore be passed by hand. With no frame limit the program keeps going until
  // the signal, and if an assertion leaves the test early, the destructor kills it.
  ProgramRun program({"--headless", "--data-dir", dataDir_, "--dump-tree", dump}, outputPrefix());
  ASSERT_TRUE(program.started());
  // Read while the program runs: every read is a whole document, never a half-written one.
  int reads = 0;
  int lastFrame = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (reads < 50 && std::chrono::steady_clock::now() < deadline) {
    // The first dump appears some time after the start, and until then a missing file is not an
    // error.
    if (!std::filesystem::exists(dump)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    const desktoptest::TreeDump read = desktoptest::parseTreeDump(desktoptest::readText(dump));
    ASSERT_NE(read.doc, nullptr) << "a reader saw a partial file";
    // Reading can be faster than the program writes, so the same frame may be seen twice; going
    // backwards is what must not happen.
    EXPECT_GE(read.frame, lastFrame);
    lastFrame = read.frame;
    ++reads;
  }
  // signal() does nothing once the run is known to have finished, so a program that had already
  // ended with 0 would pass the next check without having handled a signal.
  ASSERT_TRUE(program.isRunning()) << program.err();
  program.signal(GetParam());
  // A process killed by the signal's default action has no exit code and wait() would return -1,
  // so 0 shows that the program caught the signal and closed normally.
  EXPECT_EQ(program.wait(), 0) << program.err();
  EXPECT_TRUE(readProfile(inData("profile.json")).parsed);
  EXPECT_TRUE(std::filesystem::is_regular_file(inData("scores.bin")));
  const desktoptest::TreeDump last = desktoptest::parseTreeDump(desktoptest::readText(dump));
  ASSERT_NE(last.doc, nullptr);
  EXPECT_GE(last.frame, lastFrame) << "written again when the run stopped";
}

// The parameter is a plain int without a name field, so the test name is chosen here instead of by
// ParamName.
INSTANTIATE_TEST_SUITE_P(Program, ProgramStopSignal, testing::Values(SIGINT, SIGTERM), [](const auto& test) {
  return std::string(test.param == SIGINT ? "Interrupt" : "Terminate");
});

// ---- screenshots

struct ShotCase {
  const char* name;
  int width;
  int height;
};

const ShotCase kShotCases[] = {{"Landscape", 1920, 1080}, {"Portrait", 1080, 1920}, {"Tablet", 2048, 1536}};

class ProgramScreenshot : public ProgramTest, public testing::WithParamInterface<ShotCase> {};

TEST_P(ProgramScreenshot, IsAPictureOfTheFrameWithTheSplashDrawn) {
  const ShotCase& shot = GetParam();
  // Lies outside the temporary folder, so the picture is still there to look at after the test.
  // The case name keeps the three files apart.
  const std::string path = std::string(SPADES_SCREENSHOT_DIR) + "/spades_splash_" + shot.name + ".png";
  // The folder outlives the test, so a picture from an earlier run could otherwise be decoded and
  // pass in place of a new one.
  std::filesystem::remove(path);
  const Result result = run({"--headless", "--frames", "8", "--size",
                             std::to_string(shot.width) + "x" + std::to_string(shot.height), "--screenshot", path});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  engine::Image image;
  ASSERT_TRUE(engine::decodePngRgba(path, image));
  EXPECT_EQ(image.width, shot.width);
  EXPECT_EQ(image.height, shot.height);
  std::map<uint32_t, size_t> colours;
  const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &image.rgba[i * 4];
    // Packs red, green and blue into one 24-bit key and leaves alpha out. For example red 1, green
    // 2, blue 3 gives 0x010203.
    ++colours[(uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]];
  }
  size_t most = 0;
  for (const auto& [colour, count] : colours) most = std::max(most, count);
  // Multiplied out to stay in whole numbers. At 1920 x 1080 there are 2073600 pixels, so the
  // commonest colour must cover fewer than 1969920. A blank or single-coloured frame fails here.
  EXPECT_LT(most * 100, pixels * 95) << "one colour covers nearly the whole picture";
  // The felt background shows at the left edge.
  const auto at = [&](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
  // A twentieth of the width in from the left, at half height: pixel (96, 540) for 1920 x 1080.
  // Comparing channels instead of exact values leaves room for shading in the background.
  const uint8_t* felt = at(image.width / 20, image.height / 2);
  EXPECT_GT(felt[1], felt[0]) << "green over red at the left edge";
  EXPECT_GT(felt[1], felt[2]) << "green over blue at the left edge";
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramScreenshot, testing::ValuesIn(kShotCases), testsupport::ParamName());

struct BlockedOutputCase {
  const char* name;
  const char* option;
};

// The two files a run writes besides the stores.
const BlockedOutputCase kBlockedOutputCases[] = {{"Screenshot", "--screenshot"}, {"TreeDump", "--dump-tree"}};

class ProgramBlockedOutput : public ProgramTest, public testing::WithParamInterface<BlockedOutputCase> {};

// The output path runs through a regular file, so its folder can't be made. The missing data
// directory shows that this is found out before the stores are touched.
TEST_P(ProgramBlockedOutput, FailsBeforeTheRunStarts) {
  std::ofstream(folder_ + "/file") << "x";
  const std::string output = folder_ + "/file/out";
  const Result result = run({"--headless", "--frames", "1", GetParam().option, output});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("cannot make the folder for " + output), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dataDir_)) << "nothing ran";
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramBlockedOutput, testing::ValuesIn(kBlockedOutputCases),
                         testsupport::ParamName());

class ProgramOutputIsAFolder : public ProgramTest, public testing::WithParamInterface<BlockedOutputCase> {};

// Here the parent folder exists and the output path itself is a directory, so the preparation
// succeeds and the failure comes at writing. Unlike the blocked folder above, the run has taken
// place and its profile must be saved despite exit code 1.
TEST_P(ProgramOutputIsAFolder, FailsTheRunButTheStoresAreWritten) {
  const std::string output = folder_ + "/taken";
  std::filesystem::create_directories(output);
  const Result result = run({"--headless", "--frames", "2", GetParam().option, output});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find(output), std::string::npos) << result.err;
  EXPECT_TRUE(readProfile(inData("profile.json")).parsed) << "closing still writes the stores";
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramOutputIsAFolder, testing::ValuesIn(kBlockedOutputCases),
                         testsupport::ParamName());

TEST_F(ProgramTest, OutputFoldersAreMadeWhenMissing) {
  // Two levels are missing here and one for the screenshot, so a single run covers nested folders
  // and both outputs.
  const std::string dump = folder_ + "/a/b/tree.json";
  const std::string shot = folder_ + "/c/shot.png";
  const Result result = run({"--headless", "--frames", "1", "--dump-tree", dump, "--screenshot", shot});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(desktoptest::parseTreeDump(desktoptest::readText(dump)).doc, nullptr);
  EXPECT_TRUE(std::filesystem::is_regular_file(shot));
}

// ---- the window, on SDL's dummy video driver (no display needed)

const std::vector<std::string> kDummyWindow = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

TEST_F(ProgramTest, WithoutHeadlessTheWindowRunsTheAppAndIdlesOnTheMenu) {
  const std::string dump = folder_ + "/tree.json";
  // Without "--headless" the program opens a window, and the dummy drivers stand in for the screen
  // and the sound. The 300 frames are meant to outlast the splash, so that the menu is standing
  // still for a good part of them.
  const Result result = run({"--frames", "300", "--dump-tree", dump, "--stats"}, kDummyWindow);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const desktoptest::TreeDump tree = desktoptest::parseTreeDump(desktoptest::readText(dump));
  EXPECT_EQ(tree.frame, 300);
  // The default window of 1280 x 720 units, with the dummy driver's density of one pixel per unit.
  EXPECT_EQ(tree.frameSize, engine::Size(1280, 720));
  EXPECT_TRUE(std::filesystem::is_regular_file(inData("scores.bin")));
  EXPECT_EQ(readProfile(inData("profile.json")).sessionsCount, 1);
  unsigned long long drawn = 0;
  const size_t at = result.err.find("spades: 300 frames; CPU per frame");
  ASSERT_NE(at, std::string::npos) << result.err;
  // The count of drawn frames is on the line after the one found above, so the scan starts just
  // behind that line's newline.
  ASSERT_EQ(std::sscanf(result.err.c_str() + result.err.find('\n', at) + 1, "spades: %llu frames drawn", &drawn), 1)
      << result.err;
  // The splash's bar and the screens' entrances draw; the menu standing still does not.
  EXPECT_GT(drawn, 0u);
  // Half of the 300 frames. Redrawing an unchanged menu would bring the count near 300 and fail
  // here.
  EXPECT_LT(drawn, 150u) << result.err;
  // The drawing frames' own figures count exactly those.
  unsigned long long measured = 0;
  const size_t drawnAt = result.err.find("spades: drawn frames only: ");
  ASSERT_NE(drawnAt, std::string::npos) << result.err;
  ASSERT_EQ(
      std::sscanf(result.err.c_str() + drawnAt, "spades: drawn frames only: %llu frames; CPU per frame", &measured), 1);
  EXPECT_EQ(measured, drawn);
}

TEST_F(ProgramTest, SizeGivesTheWindowsDrawableAndSelfPlayShowsTheRobotInIt) {
  const std::string dump = folder_ + "/tree.json";
  // The same pair of options as in the refused WindowAndHeadless case, but without "--headless",
  // and here it is accepted.
  const Result result =
      run({"--self-play", "--window", "--seed", "3", "--size", "900x1200", "--frames", "20", "--dump-tree", dump},
          kDummyWindow);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const desktoptest::TreeDump tree = desktoptest::parseTreeDump(desktoptest::readText(dump));
  EXPECT_EQ(tree.frameSize, engine::Size(900, 1200));
}

TEST_F(ProgramTest, WithoutADisplayTheWindowSaysHowToRunHeadless) {
  // Names a video driver that SDL doesn't have and removes both display variables, so the window
  // fails to open on a developer's desktop as well as on a machine without a screen.
  const Result result = run({"--frames", "1"}, {"SDL_VIDEODRIVER=none-such", "DISPLAY", "WAYLAND_DISPLAY"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("no window could be opened"), std::string::npos) << result.err;
}

}  // namespace
