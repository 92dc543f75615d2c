// The command line's accepted values and the default folders, in process; the program's answers to bad values
// are in ProgramTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "desktop/Options.h"
#include "storage/Profile.h"
#include "support/ParamName.h"

using desktop::Options;
using desktop::StartScreen;

namespace {

// The arguments leave out the program's name, which the test puts in front. The check gets the
// parsed options and makes its own expectations.
struct AcceptedCase {
  const char* name;
  std::vector<const char*> args;
  std::function<void(const Options&)> check;
};

const AcceptedCase kAcceptedCases[] = {
    {"Defaults",
     {},
     [](const Options& o) {
       EXPECT_FALSE(o.headless);
       EXPECT_FALSE(o.selfPlay);
       // Not given has to differ from zero: the rows further down pass 0 for the seed and for the
       // difficulty and expect to read 0 back.
       EXPECT_FALSE(o.seed);
       EXPECT_FALSE(o.difficulty);
       EXPECT_EQ(o.width, 1920);
       EXPECT_EQ(o.height, 1080);
       EXPECT_EQ(o.dataDir, "");
       EXPECT_EQ(o.assetsDir, "");
       EXPECT_FALSE(o.lang);
       EXPECT_FALSE(o.frames);
       EXPECT_EQ(o.start, StartScreen::Menu);
       EXPECT_EQ(o.platform, desktop::PlatformKind::None);
       EXPECT_EQ(o.mqttHost, "127.0.0.1");
       EXPECT_EQ(o.mqttPort, 1883);
       EXPECT_EQ(o.mqttCredentials, "");
       EXPECT_EQ(o.platformLog, "");
       EXPECT_FALSE(o.monkey);
     }},
    {"SelfPlayImpliesHeadless",
     {"--self-play"},
     [](const Options& o) {
       EXPECT_TRUE(o.selfPlay);
       // Set although --headless is not among the arguments.
       EXPECT_TRUE(o.headless);
     }},
    {"MonkeyImpliesHeadless",
     {"--monkey", "--seed", "4", "--frames", "50", "--monkey-samples", "/tmp/s"},
     [](const Options& o) {
       EXPECT_TRUE(o.monkey);
       // The row also gives a seed and a frame count, since the program refuses the monkey without
       // them.
       EXPECT_TRUE(o.headless);
       EXPECT_EQ(o.monkeySamples, "/tmp/s");
     }},
    {"SizeIsWidthByHeight",
     {"--size", "1080x1920"},
     [](const Options& o) {
       // A portrait size, the defaults turned round: swapped sides, or an ignored option, would
       // leave 1920 x 1080 and fail.
       EXPECT_EQ(o.width, 1080);
       EXPECT_EQ(o.height, 1920);
     }},
    {"LargestSize",
     {"--size", "16384x1"},
     [](const Options& o) {
       EXPECT_EQ(o.width, 16384);
       EXPECT_EQ(o.height, 1);
     }},
    {"SeedZeroIsASeed", {"--seed", "0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0u); }},
    {"LargestSeed", {"--seed", "4294967295"}, [](const Options& o) { EXPECT_EQ(o.seed, 4294967295u); }},
    {"DifficultyBounds", {"--difficulty", "2"}, [](const Options& o) { EXPECT_EQ(o.difficulty, 2); }},
    {"DifficultyZeroIsSet", {"--difficulty", "0"}, [](const Options& o) { EXPECT_EQ(o.difficulty, 0); }},
    {"Language", {"--lang", "de"}, [](const Options& o) { EXPECT_EQ(o.lang, "de"); }},
    {"OneFrame", {"--frames", "1"}, [](const Options& o) { EXPECT_EQ(o.frames, 1u); }},
    {"StartTable", {"--start", "table"}, [](const Options& o) { EXPECT_EQ(o.start, StartScreen::Table); }},
    {"StartMenu", {"--start", "menu"}, [](const Options& o) { EXPECT_EQ(o.start, StartScreen::Menu); }},
    {"Files",
     {"--dump-tree", "t.json", "--screenshot", "s.png", "--data-dir", "/tmp/d"},
     [](const Options& o) {
       EXPECT_EQ(o.dumpTree, "t.json");
       EXPECT_EQ(o.screenshot, "s.png");
       EXPECT_EQ(o.dataDir, "/tmp/d");
     }},
    {"Assets", {"--assets", SPADES_ASSETS_DIR}, [](const Options& o) { EXPECT_EQ(o.assetsDir, SPADES_ASSETS_DIR); }},
    {"JavaPlatform",
     {"--platform", "java", "--platform-log", "p.log"},
     [](const Options& o) {
       EXPECT_EQ(o.platform, desktop::PlatformKind::Java);
       EXPECT_EQ(o.platformLog, "p.log");
     }},
    {"NoPlatform",
     {"--platform", "none"},
     [](const Options& o) { EXPECT_EQ(o.platform, desktop::PlatformKind::None); }},
    {"Broker",
     {"--mqtt", "broker.example:8883"},
     [](const Options& o) {
       // The port differs from the default 1883, so the number after the colon must really have
       // been read.
       EXPECT_EQ(o.mqttHost, "broker.example");
       EXPECT_EQ(o.mqttPort, 8883);
     }},
    {"BrokerIpv6",
     {"--mqtt", "[::1]:65535"},
     [](const Options& o) {
       // The brackets keep the address' own colons apart from the one before the port, and they
       // are not part of the host.
       EXPECT_EQ(o.mqttHost, "::1");
       // The largest number a TCP port can have.
       EXPECT_EQ(o.mqttPort, 65535);
     }},
    {"Credentials",
     {"--mqtt-credentials", SPADES_ASSETS_DIR "/strings_en.plist"},
     [](const Options& o) { EXPECT_EQ(o.mqttCredentials, SPADES_ASSETS_DIR "/strings_en.plist"); }},
};

class CommandLineAccepts : public testing::TestWithParam<AcceptedCase> {};

TEST_P(CommandLineAccepts, Values) {
  // A real command line starts with the program's name, so the row's arguments begin at index 1.
  // There is no null pointer at the end of this vector, so the parser has to go by the count.
  std::vector<const char*> argv = {"spades"};
  argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
  const desktop::CommandLine line = desktop::parseCommandLine(static_cast<int>(argv.size()), argv.data());
  // Fatal, so that the row's check does not run on the options of a refused command line.
  ASSERT_FALSE(line.exitNow) << "refused";
  GetParam().check(line.options);
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLineAccepts, testing::ValuesIn(kAcceptedCases), testsupport::ParamName());

TEST(CommandLine, HelpAndRefusedValuesStopAtOnce) {
  const char* help[] = {"spades", "--headless", "--help"};
  // Help stops the program with success: exitNow holds 0 here, which is not the same as the unset
  // exitNow of an accepted line.
  EXPECT_EQ(desktop::parseCommandLine(3, help).exitNow, 0);
  // One frame is the least that is accepted, as the OneFrame row shows; zero is a usage error.
  const char* refused[] = {"spades", "--headless", "--frames", "0"};
  EXPECT_EQ(desktop::parseCommandLine(4, refused).exitNow, desktop::kExitUsage);
}

// The profile's language lives in static fields. The test sets them to something other than en and
// 0, asks for the codes, and checks that the call left both fields alone. The comparison of the
// codes fixes their order too.
TEST(CommandLine, LanguagesAreTheProfilesAndTheProfileIsLeftAsItWas) {
  Profile::lang = "fr";
  Profile::langType = 2;
  EXPECT_EQ(desktop::profileLanguageCodes(), (std::vector<std::string>{"en", "fr", "es", "de"}));
  EXPECT_EQ(Profile::lang, "fr");
  EXPECT_EQ(Profile::langType, 2);
  // Static fields outlive the test, so they are put back for the tests that run after it in this
  // process.
  Profile::lang = "en";
  Profile::langType = 0;
}

// The two environment values as the function takes them: a null pointer is a variable that is not
// set, "" one that is set but empty. An empty expected path means that no folder can be named.
struct DataDirCase {
  const char* name;
  const char* xdgDataHome;
  const char* home;
  const char* expected;
};

// An absolute XDG folder wins and gets /spades added, even without a home. An unset, empty or
// relative one falls back to .local/share/spades under the home; with "data" and "/home/u" that is
// /home/u/.local/share/spades. With no usable value in either, the result is empty.
const DataDirCase kDataDirCases[] = {
    {"XdgDataHome", "/data/xdg", "/home/u", "/data/xdg/spades"},
    {"HomeWithoutXdg", nullptr, "/home/u", "/home/u/.local/share/spades"},
    {"EmptyXdgMeansUnset", "", "/home/u", "/home/u/.local/share/spades"},
    {"RelativeXdgIsIgnored", "data", "/home/u", "/home/u/.local/share/spades"},
    {"XdgWithoutHome", "/data/xdg", nullptr, "/data/xdg/spades"},
    {"Neither", nullptr, nullptr, ""},
    {"EmptyHome", nullptr, "", ""},
};

class DataDirectory : public testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirectory, Chosen) {
  EXPECT_EQ(desktop::dataDirectoryFor(GetParam().xdgDataHome, GetParam().home), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Options, DataDirectory, testing::ValuesIn(kDataDirCases), testsupport::ParamName());

// The folders a program may find beside it, and where it runs from: a case per row.
struct AssetsCase {
  const char* name;
  std::vector<std::string> assetFolders;  // under the test's root, each with a string table
  const char* programDir;                 // under the root
  bool fromTheBuildFolder;                // the program runs where the build put it
  const char* expected;                   // under the root; empty for none
};

// The candidates in their order: share/spades beside the program's folder, then assets beside it,
// then the source tree, which counts just for a program in the build's own folder. For usr/bin the
// first candidate is therefore usr/share/spades, not share/spades.
const AssetsCase kAssetsCases[] = {
    {"InstalledTreeFirst", {"share/spades", "assets", "source/assets"}, "bin", true, "share/spades"},
    {"CopiedTreeNext", {"assets", "source/assets"}, "bin", true, "assets"},
    {"TheSourceTreeForTheBuildFolder", {"source/assets"}, "bin", true, "source/assets"},
    {"NeverTheSourceTreeForAnInstalledProgram", {"source/assets"}, "bin", false, ""},
    {"AShareFolderWithoutStringTablesIsNone", {"source/assets"}, "usr/bin", false, ""},
    {"AnotherPrefixFindsItsOwn", {"usr/share/spades", "source/assets"}, "usr/bin", false, "usr/share/spades"},
};

class AssetsDirectory : public testing::TestWithParam<AssetsCase> {
 protected:
  // A fatal failure here skips the test body. With an empty root the paths below would start at
  // the root of the file system.
  void SetUp() override { ASSERT_FALSE(folder_.path().empty()); }
  // The string table is the one file written, as it is what marks a folder as holding assets.
  void makeAssets(const std::string& dir) {
    std::filesystem::create_directories(dir);
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // search looks for it.
    std::ofstream(dir + "/strings_en.plist") << "<plist/>";
  }
  // Declared before root_, which is initialised from it: members are built in the order of their
  // declaration.
  desktoptest::TempFolder folder_{"desktop-assets"};
  const std::string root_ = folder_.path();
};

TEST_P(AssetsDirectory, TakesTheFirstCandidateThatHoldsTheStringTables) {
  const AssetsCase& c = GetParam();
  for (const std::string& folder : c.assetFolders) makeAssets(root_ + "/" + folder);
  // A share folder without string tables must not count.
  std::filesystem::create_directories(root_ + "/usr/share/spades");
  const std::string programDir = root_ + "/" + c.programDir;
  std::filesystem::create_directories(programDir);
  // Exists in each case, so a row with fromTheBuildFolder false compares the program's folder with
  // a real but different one.
  std::filesystem::create_directories(root_ + "/build/bin");
  // First the folder the build puts programs in, then the source tree's assets. The source tree
  // may be taken when the first equals programDir, which the row's flag decides.
  const desktop::BuildTree build{c.fromTheBuildFolder ? programDir : root_ + "/build/bin", root_ + "/source/assets"};
  // An empty expectation must stay empty; joined to the root it would name the root folder itself.
  const std::string expected = c.expected[0] == '\0' ? std::string() : root_ + "/" + c.expected;
  EXPECT_EQ(desktop::findAssetsDirectory(programDir, build), expected);
}

INSTANTIATE_TEST_SUITE_P(Options, AssetsDirectory, testing::ValuesIn(kAssetsCases), testsupport::ParamName());

// The program's folder and the build's are both empty and so equal, and the assets folder is a
// real one. An unknown program folder must still not pass for the build folder.
TEST(AssetsDirectoryWithoutAProgramDir, IsNone) {
  EXPECT_EQ(desktop::findAssetsDirectory("", desktop::BuildTree{"", SPADES_ASSETS_DIR}), "");
}

}  // namespace
