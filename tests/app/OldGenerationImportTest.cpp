/*
 * Checks the import of an older generation's data: an 11-byte settings record into Profile and a
 * scores file into the writable directory. importOldSettings() decodes the record,
 * importOldScores() copies the file and reloads Scores, and importOldGeneration() runs both, going
 * on to the scores when the record was long enough. Profile, Scores and Game are shared global
 * state, so the tests start from known values there. A refused import must leave this generation's
 * results as they were.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/ParamName.h"
#include "support/core/AppFixture.h"
#include "support/core/StoreFixture.h"

namespace {

constexpr int64_t kNowMillis = 1704067200000;  // the virtual clock's 2024-01-01

// Profile fields an old record may set, starting from a known profile.
struct ImportedProfile {
  std::string lang;
  int32_t langType;
  int32_t gamesTotal;
  int32_t handsPlayed;
  // Seconds since 1970; the record holds a day number, which is multiplied by 86400.
  time_t installTime;
  bool generateLeadSend;
  int32_t termsAccepted;
  bool sounds;
  int32_t difficulty;
};

struct RecordCase {
  const char* name;
  std::array<uint8_t, 11> record;
  ImportedProfile expected;
};

// Byte 0 is the language (1 fr, 2 es, 3 de; the other values tried here keep the profile's), bytes
// 1 and 2 are signed counts of games and hands, and bytes 3 to 6 are a signed little-endian day:
// 0x10, 0x44, 0, 0 is 17424, and times 86400 gives 1505433600. Bytes 7 and 8 are inverted flags:
// zeros give a sent lead and accepted terms, non-zero values the opposite. Byte 9 is the sound, on
// for 1, 7 and 0xFF alike, and byte 10 a signed difficulty, so 0xFF reads as -1.
const RecordCase kRecordCases[] = {
    {"FrenchFirstLaunchRecord",
     {1, 12, 40, 0x10, 0x44, 0x00, 0x00, 0, 0, 1, 2},
     {"fr", 2, 12, 40, 1505433600, true, 1, true, 2}},
    {"SpanishSoundOffTermsPending",
     {2, 3, 5, 0x10, 0x44, 0x00, 0x00, 1, 1, 0, 1},
     {"es", 5, 3, 5, 1505433600, false, 0, false, 1}},
    {"GermanHighBytesOfTheDay",
     {3, 0, 0, 0x01, 0x02, 0x03, 0x00, 0, 0, 7, 0},
     {"de", 4, 0, 0, int64_t{0x030201} * 86400, true, 1, true, 0}},
    {"UnknownLanguageKeepsTheProfileOne",
     {9, 1, 1, 0x10, 0x44, 0, 0, 0, 0, 1, 0},
     {"en", 0, 1, 1, 1505433600, true, 1, true, 0}},
    {"ZeroLanguageKeepsTheProfileOne",
     {0, 1, 1, 0x10, 0x44, 0, 0, 0, 0, 1, 0},
     {"en", 0, 1, 1, 1505433600, true, 1, true, 0}},
    {"SignedBytesReadNegative",
     {0xFF, 0xFE, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0xFF, 0xFF, 0xFF},
     {"en", 0, -2, -128, -86400, false, 0, true, -1}},
};

class OldSettings : public apptest::EngineFixture, public testing::WithParamInterface<RecordCase> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::setTimeSource(&clock_);
    Profile::lang = "en";
    Profile::langType = 0;
    Profile::termsAccepted = 0;
    Profile::sounds = true;
    Profile::generateLeadSend = false;
    Profile::difficulty = 0;
    Profile::gamesTotal = 0;
    Profile::handsPlayed = 0;
    Profile::installTime = 0;
  }
  void TearDown() override {
    // The clock is a member of this fixture, so the engine has to stop using it before the fixture
    // is destroyed.
    engine::setTimeSource(nullptr);
    EngineFixture::TearDown();
  }
  static ImportedProfile current() {
    // The values fill the struct by position, so their order must follow the fields of
    // ImportedProfile.
    return {Profile::lang,          Profile::langType,    Profile::gamesTotal,
            Profile::handsPlayed,   Profile::installTime, Profile::generateLeadSend,
            Profile::termsAccepted, Profile::sounds,      Profile::difficulty};
  }

  engine::VirtualClock clock_{kNowMillis};
};

void expectProfile(const ImportedProfile& actual, const ImportedProfile& expected) {
  EXPECT_EQ(actual.lang, expected.lang);
  EXPECT_EQ(actual.langType, expected.langType);
  EXPECT_EQ(actual.gamesTotal, expected.gamesTotal);
  EXPECT_EQ(actual.handsPlayed, expected.handsPlayed);
  EXPECT_EQ(actual.installTime, expected.installTime);
  EXPECT_EQ(actual.generateLeadSend, expected.generateLeadSend);
  EXPECT_EQ(actual.termsAccepted, expected.termsAccepted);
  EXPECT_EQ(actual.sounds, expected.sounds);
  EXPECT_EQ(actual.difficulty, expected.difficulty);
}

TEST_P(OldSettings, FullRecordIsImported) {
  const RecordCase& c = GetParam();
  EXPECT_TRUE(GameApp::importOldSettings(c.record.data(), c.record.size()));
  expectProfile(current(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(OldGeneration, OldSettings, testing::ValuesIn(kRecordCases), testsupport::ParamName());

// Reuses the known profile and the clock of OldSettings. These tests run as TEST_F and have no
// parameter, so GetParam() must not be called in them.
class ShortRecord : public OldSettings {};

TEST_F(ShortRecord, ImportsNothingButTheInstallTime) {
  const std::array<uint8_t, 11> full = kRecordCases[0].record;
  const ImportedProfile untouched = current();
  for (size_t length : {size_t{0}, size_t{1}, size_t{7}, size_t{10}}) {
    // Cleared in each round, or the time set by the round before would hide a missing write.
    Profile::installTime = 0;
    EXPECT_FALSE(GameApp::importOldSettings(full.data(), length)) << length;
    ImportedProfile expected = untouched;
    expected.installTime = kNowMillis / 1000;
    expectProfile(current(), expected);
  }
}

TEST_F(ShortRecord, NoAnswerIsTreatedAlike) {
  // A null record is refused even though the length claims 11 bytes, and the install time falls
  // back to the clock: 1704067200000 / 1000 = 1704067200.
  EXPECT_FALSE(GameApp::importOldSettings(nullptr, 11));
  EXPECT_EQ(Profile::installTime, kNowMillis / 1000);
  EXPECT_EQ(Profile::lang, "en");
  EXPECT_EQ(Profile::termsAccepted, 0);
}

TEST_F(ShortRecord, LongerRecordReadsItsFirstElevenBytes) {
  std::vector<uint8_t> record(kRecordCases[0].record.begin(), kRecordCases[0].record.end());
  record.push_back(0);  // the platform's terminating zero
  record.push_back(99);
  EXPECT_TRUE(GameApp::importOldSettings(record.data(), record.size()));
  expectProfile(current(), kRecordCases[0].expected);
}

// The old generation's scores file, copied into this generation's writable directory.
class OldScores : public apptest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    sdDir_ = apptest::makeTempDir("app-test-sd");
    ASSERT_FALSE(sdDir_.empty());
  }
  void TearDown() override {
    std::filesystem::remove_all(sdDir_);
    EngineFixture::TearDown();
  }
  static std::string scoresDocument(const std::vector<int32_t>& best) {
    std::string doc;
    Scores::addJsonBegin(doc);
    Scores::addIntToJson(doc, "version", 1);
    Scores::addIntsToJson(doc, "best_scores", best);
    Scores::addJsonEnd(doc);
    return doc;
  }

  // Ends with a slash, as file names are appended to it directly.
  std::string sdDir_;
};

TEST_F(OldScores, CopiedInByteForByteAndReloaded) {
  const std::string old = scoresDocument({310, 120, 45});
  apptest::writeFile(sdDir_ + "scores.bin", old);
  // Holds no best results, so there is nothing to protect and the import may replace it.
  apptest::writeFile(dataDir_ + "scores.bin", scoresDocument({}));
  Scores::load();
  ASSERT_TRUE(Scores::loaded);

  EXPECT_TRUE(GameApp::importOldScores(sdDir_));
  EXPECT_EQ(apptest::readFile(dataDir_ + "scores.bin"), old);
  // The old generation's file is the source and stays as it was.
  EXPECT_EQ(apptest::readFile(sdDir_ + "scores.bin"), old);
  EXPECT_EQ(Scores::best_scores, std::vector<int32_t>({310, 120, 45}));
  EXPECT_TRUE(Scores::loaded);
}

TEST_F(OldScores, NeverCopiedOverBestResultsOrASavedGame) {
  apptest::writeFile(sdDir_ + "scores.bin", scoresDocument({999}));
  const GameState saved = storagetest::realSave(5);
  const struct {
    const char* name;
    std::vector<int32_t> best;
    bool game;
  } cases[] = {{"BestResults", {7}, false}, {"SavedGame", {}, true}, {"Both", {7}, true}};
  for (const auto& c : cases) {
    Game::gstate = c.game ? saved : GameState{};
    Game::save();
    Scores::best_scores = c.best;
    ASSERT_TRUE(Scores::saveReal());
    const std::string own = apptest::readFile(dataDir_ + "scores.bin");
    // The saved game is deleted after the file was written, so a game that exists after load() was
    // read from the file.
    Game::saveDelete();
    Scores::load();
    ASSERT_EQ(Game::saveIsExist(), c.game) << c.name;

    EXPECT_FALSE(GameApp::importOldScores(sdDir_)) << c.name;
    EXPECT_EQ(apptest::readFile(dataDir_ + "scores.bin"), own) << c.name;
    EXPECT_EQ(Scores::best_scores, c.best) << c.name;
    EXPECT_EQ(Game::saveIsExist(), c.game) << c.name;
  }
}

TEST_F(OldScores, ADamagedDocumentOfThisGenerationIsKeptAsideFirst) {
  apptest::writeFile(sdDir_ + "scores.bin", scoresDocument({999}));
  // Cut off in the middle of the array, so load() cannot read it and Scores::loaded is false. The
  // import still goes ahead, and these bytes end up in scores.bin.damaged.
  apptest::writeFile(dataDir_ + "scores.bin", "{\"best_scores\":[7");
  Scores::load();
  ASSERT_FALSE(Scores::loaded);
  EXPECT_TRUE(GameApp::importOldScores(sdDir_));
  EXPECT_EQ(apptest::readFile(dataDir_ + "scores.bin.damaged"), "{\"best_scores\":[7");
  EXPECT_EQ(Scores::best_scores, std::vector<int32_t>{999});
}

TEST_F(OldScores, DirectoryWithoutTrailingSlash) {
  const std::string old = scoresDocument({99});
  apptest::writeFile(sdDir_ + "scores.bin", old);
  std::string path = sdDir_;
  // Without the last slash the import has to put a separator before the file name itself.
  path.pop_back();
  EXPECT_TRUE(GameApp::importOldScores(path));
  EXPECT_EQ(apptest::readFile(dataDir_ + "scores.bin"), old);
}

TEST_F(OldScores, NothingToCopyLeavesThisGenerationAlone) {
  const std::string own = scoresDocument({5});
  apptest::writeFile(dataDir_ + "scores.bin", own);
  Scores::load();

  EXPECT_FALSE(GameApp::importOldScores(""));
  EXPECT_FALSE(GameApp::importOldScores(sdDir_));  // no file there
  apptest::writeFile(sdDir_ + "scores.bin", "");
  EXPECT_FALSE(GameApp::importOldScores(sdDir_));  // an empty file

  EXPECT_EQ(apptest::readFile(dataDir_ + "scores.bin"), own);
  EXPECT_EQ(Scores::best_scores, std::vector<int32_t>({5}));
}

}  // namespace

namespace {

class WholeImport : public OldScores {};

TEST_F(WholeImport, RecordThenScoresThenASaveRequest) {
  apptest::writeFile(sdDir_ + "scores.bin", scoresDocument({420}));
  Profile::needSave = 0;
  // The record has its 11 bytes, so the scores follow it, and needSave goes from 0 to 1 to request
  // a save.
  GameApp::importOldGeneration(kRecordCases[0].record.data(), kRecordCases[0].record.size(), sdDir_);
  EXPECT_EQ(Profile::lang, "fr");
  EXPECT_EQ(Profile::installTime, 1505433600);
  EXPECT_EQ(Scores::best_scores, std::vector<int32_t>({420}));
  EXPECT_EQ(Profile::needSave, 1);
}

TEST_F(WholeImport, ShortRecordCopiesNoScores) {
  apptest::writeFile(sdDir_ + "scores.bin", scoresDocument({420}));
  // Ten bytes are one too few: the settings and the scores are both skipped, while the install
  // time is still set.
  GameApp::importOldGeneration(kRecordCases[0].record.data(), 10, sdDir_);
  EXPECT_FALSE(std::filesystem::exists(dataDir_ + "scores.bin"));
  EXPECT_TRUE(Scores::best_scores.empty());
  EXPECT_EQ(Profile::lang, "en");
  EXPECT_GT(Profile::installTime, 0);
}

}  // namespace
