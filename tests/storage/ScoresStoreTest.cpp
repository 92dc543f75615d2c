// The scores store and the common document reader and writer, on real files in a temporary directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/Json.h"
#include "game/Game.h"
#include "storage/AtomicFile.h"
#include "storage/Scores.h"
#include "support/ParamName.h"
#include "support/core/StoreFixture.h"

namespace {

using storagetest::documentOf;

// The empty subclass gives these tests their own suite name; the fixture supplies the files, the
// clock and the events_ list they compare.
class ScoresStore : public storagetest::StoreFixture {};

TEST_F(ScoresStore, DocumentWithoutGameIsExactLayout) {
  Scores::best_scores = {410, 388};
  Scores::saveReal();
  // The whole text is compared, so field order, line breaks and quoting all count: timeStamp is a
  // quoted string while the other numbers are bare.
  EXPECT_EQ(readFile("scores.bin"),
            "{\n"
            "\"timeStamp\":\"1704067200\",\n"
            "\"version\":1,\n"
            "\"best_scores\":[410,388],\n"
            "\"lastRewardMpTournamentId\":-1,\n"
            "\"JSON_END\":\"JSON_END\"\n"
            "}");
  EXPECT_EQ(Scores::timeStamp, 1704067200);
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(fileExists(AtomicFile::temporaryPathFor("scores.bin")));
}

// gstate_save must consist of complete field lines, each ending in a comma and a line break,
// because it goes between the last score field and JSON_END with nothing added.
TEST_F(ScoresStore, DocumentCarriesSavedGameBeforeClosingField) {
  Game::gstate.exist = true;
  Game::gstate.out.assign(52, 0);
  Game::save();
  Scores::lastRewardMpTournamentId = 12;
  Scores::saveReal();
  const std::string expectedHead =
      "{\n\"timeStamp\":\"1704067200\",\n\"version\":1,\n\"best_scores\":[],\n\"lastRewardMpTournamentId\":12,\n";
  EXPECT_EQ(readFile("scores.bin"), expectedHead + Game::gstate_save + "\"JSON_END\":\"JSON_END\"\n}");
}

TEST_F(ScoresStore, SaveAndLoadRoundTrip) {
  Scores::best_scores = {300, 120, 5};
  Scores::lastRewardMpTournamentId = 77;
  Scores::saveReal();
  // Every member gets a value different from the saved one, so what is compared after load() can
  // only have come from the file.
  Scores::best_scores.clear();
  Scores::lastRewardMpTournamentId = -1;
  Scores::timeStamp = 0;
  Scores::load();
  EXPECT_TRUE(Scores::loaded);
  EXPECT_EQ(Scores::best_scores, (std::vector<int32_t>{300, 120, 5}));
  EXPECT_EQ(Scores::lastRewardMpTournamentId, 77);
  EXPECT_EQ(Scores::timeStamp, 1704067200);
  EXPECT_EQ(Scores::needSave, 0);
  EXPECT_TRUE(events_.empty());
}

// Eleven results go into a list of nine: 100 pushes out 10 and 110 pushes out 20, which leaves 30
// as the lowest. Each call adds one to needSave, hence 11.
TEST_F(ScoresStore, BestResultsKeepNineHighestInDescendingOrder) {
  for (int result = 10; result <= 110; result += 10) EXPECT_EQ(Scores::saveBestScore(result), result);
  EXPECT_EQ(Scores::best_scores, (std::vector<int32_t>{110, 100, 90, 80, 70, 60, 50, 40, 30}));
  EXPECT_EQ(Scores::needSave, 11);
  // A result too small for the list is still answered with itself and still saves.
  EXPECT_EQ(Scores::saveBestScore(1), 1);
  EXPECT_EQ(Scores::best_scores.back(), 30);
  EXPECT_EQ(Scores::needSave, 12);
}

// Loading neither sorts nor picks the highest, unlike saveBestScore: from eleven stored entries
// the last two, 10 and 11, are dropped although they are the largest.
TEST_F(ScoresStore, StoredBestListKeepsItsFirstNineAsStored) {
  const struct {
    const char* stored;
    std::vector<int32_t> loaded;
  } cases[] = {
      {"[5,1,9,2,8,3,7,4,6]", {5, 1, 9, 2, 8, 3, 7, 4, 6}},
      {"[5,1,9,2,8,3,7,4,6,10,11]", {5, 1, 9, 2, 8, 3, 7, 4, 6}},
  };
  for (const auto& c : cases) {
    writeFile("scores.bin", documentOf(std::string("\"best_scores\":") + c.stored + ",\n"));
    Scores::load();
    EXPECT_EQ(Scores::best_scores, c.loaded) << c.stored;
  }
}

TEST_F(ScoresStore, BestResultsIgnoreDuplicatesAndNonPositive) {
  Scores::saveBestScore(50);
  // Clears the request made by the first 50, so the zero at the end shows that neither the
  // duplicate nor the non-positive results asked for a save.
  Scores::needSave = 0;
  EXPECT_EQ(Scores::saveBestScore(50), 50);
  EXPECT_EQ(Scores::saveBestScore(0), -1);
  EXPECT_EQ(Scores::saveBestScore(-20), -1);
  EXPECT_EQ(Scores::best_scores, std::vector<int32_t>{50});
  EXPECT_EQ(Scores::needSave, 0);
}

struct BadDocumentCase {
  // Becomes part of the test's name through ParamName, so it must be unique in the table and hold
  // only letters, digits and underscores, as GoogleTest requires.
  const char* name;
  const char* text;
  const char* event;  // the one event expected, "" for none
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// struct's raw bytes.
void PrintTo(const BadDocumentCase& c, std::ostream* os) { *os << c.name; }

// An empty file has its own message; the other two rows share the one for text that does not
// parse.
const BadDocumentCase kBadDocuments[] = {
    {"Unparsable", "{\"version\":1,", "ErrorSave|scores.bin|load json = NULL"},
    {"Empty", "", "ErrorSave|scores.bin|load text.empty"},
    {"Garbage", "\x01\x02\xff", "ErrorSave|scores.bin|load json = NULL"},
};

class ScoresBadDocument : public storagetest::StoreFixture, public testing::WithParamInterface<BadDocumentCase> {};

TEST_P(ScoresBadDocument, LoadsResetValuesAndIsReplacedByNextSave) {
  writeFile("scores.bin", GetParam().text);
  // A leftover score that must be gone after load(): a bad document resets the list instead of
  // keeping what was in memory.
  Scores::best_scores = {99};
  Scores::load();
  EXPECT_FALSE(Scores::loaded);
  EXPECT_TRUE(Scores::best_scores.empty());
  // The pending request is what gets the bad file replaced; saveReal() below stands in for that
  // next save.
  EXPECT_EQ(Scores::needSave, 1);
  EXPECT_EQ(events_, std::vector<std::string>{GetParam().event});
  Scores::saveReal();
  EXPECT_NE(engine::JsonDoc::parse(readFile("scores.bin")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ScoresStore, ScoresBadDocument, testing::ValuesIn(kBadDocuments), testsupport::ParamName());

// Ends in the same state as a bad document, not loaded and with a save requested, but logs
// nothing, since having no file is normal on a first start.
TEST_F(ScoresStore, MissingDocumentIsAQuietFirstStart) {
  Scores::load();
  EXPECT_FALSE(Scores::loaded);
  EXPECT_EQ(Scores::needSave, 1);
  EXPECT_TRUE(events_.empty());
}

// A version mismatch is only reported, as found != expected; the fields are still read and the
// load counts as successful.
TEST_F(ScoresStore, NewerVersionIsLoggedAndStillRead) {
  writeFile("scores.bin", documentOf("\"version\":2,\n\"best_scores\":[7],\n\"lastRewardMpTournamentId\":3,\n"));
  Scores::load();
  EXPECT_TRUE(Scores::loaded);
  EXPECT_EQ(Scores::best_scores, std::vector<int32_t>{7});
  EXPECT_EQ(Scores::lastRewardMpTournamentId, 3);
  EXPECT_EQ(events_, std::vector<std::string>{"ErrorSave|version!=SCORES_VERSION|2 != 1"});
}

TEST_F(ScoresStore, NegativeVersionCountsAsNewer) {
  writeFile("scores.bin", documentOf("\"version\":-1,\n"));
  Scores::load();
  EXPECT_EQ(events_, std::vector<std::string>{"ErrorSave|version!=SCORES_VERSION|-1 != 1"});
}

// A document that parses counts as loaded even without its fields. Each absent key gives its
// default, not the value held before: 40 becomes -1 and {1} becomes an empty list.
TEST_F(ScoresStore, MissingKeysLoadDefaults) {
  Scores::lastRewardMpTournamentId = 40;
  Scores::best_scores = {1};
  writeFile("scores.bin", documentOf(""));
  Scores::load();
  EXPECT_TRUE(Scores::loaded);
  EXPECT_EQ(Scores::lastRewardMpTournamentId, -1);
  EXPECT_TRUE(Scores::best_scores.empty());
  EXPECT_EQ(Scores::timeStamp, 0);
  EXPECT_TRUE(events_.empty());
}

TEST_F(ScoresStore, OnlineGameWritesNothing) {
  Scores::best_scores = {10};
  Scores::saveReal();
  const std::string before = readFile("scores.bin");
  // Moves the time on so that a write would change the timestamp as well as the scores.
  clock_.advance(60);
  Game::isMultiplayer = true;
  Scores::best_scores = {20};
  Scores::saveReal();
  EXPECT_EQ(readFile("scores.bin"), before);
  Game::isMultiplayer = false;
  Scores::saveReal();
  EXPECT_NE(readFile("scores.bin"), before);
}

// The second document is shorter than the first, so any tail left from the nine scores would show.
TEST_F(ScoresStore, ReplacesOldDocumentWholly) {
  Scores::best_scores = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Scores::saveReal();
  Scores::best_scores.clear();
  Scores::saveReal();
  EXPECT_EQ(readFile("scores.bin"),
            "{\n\"timeStamp\":\"1704067200\",\n\"version\":1,\n\"best_scores\":[],\n"
            "\"lastRewardMpTournamentId\":-1,\n\"JSON_END\":\"JSON_END\"\n}");
}

TEST_F(ScoresStore, FailedWriteKeepsOldDocumentAndIsLogged) {
  Scores::best_scores = {10};
  Scores::saveReal();
  const std::string before = readFile("scores.bin");
  // A directory where the temporary file should go makes the write fail half-way, like a full disk would.
  ASSERT_EQ(mkdir(pathOf(AtomicFile::temporaryPathFor("scores.bin")).c_str(), 0755), 0);
  Scores::best_scores = {20};
  Scores::saveReal();
  EXPECT_EQ(readFile("scores.bin"), before);
  // Only the write failure is logged, because the old document is still there to be read back.
  EXPECT_EQ(events_, std::vector<std::string>{"ErrorSave|scores.bin|save write fail"});
}

TEST_F(ScoresStore, WriteThatFailsAtTheRenameLeavesNoTemporaryFileBehind) {
  // A directory under the document's own name lets the write go as far as the rename.
  ASSERT_EQ(mkdir(pathOf("scores.bin").c_str(), 0755), 0);
  Scores::best_scores = {20};
  EXPECT_FALSE(Scores::saveReal());
  EXPECT_FALSE(fileExists(AtomicFile::temporaryPathFor("scores.bin")));
  // Stops the test here if nothing was logged, since front() on an empty vector is undefined. Only
  // the first event is compared; any that follow are left open.
  ASSERT_FALSE(events_.empty());
  EXPECT_EQ(events_.front(), "ErrorSave|scores.bin|save write fail");
}

TEST_F(ScoresStore, UnwritableDirectoryReportsWriteAndMissingFile) {
  engine::Files::getInstance()->setWritablePath(dir_ + "/no-such-dir");
  Scores::saveReal();
  // The read-back runs even after a failed write; with no older document to find, it adds the
  // second event.
  EXPECT_EQ(events_, (std::vector<std::string>{"ErrorSave|scores.bin|save write fail",
                                               "ErrorSave|scores.bin|backup file not found"}));
}

struct BackupCase {
  const char* name;
  const char* text;  // null: no file at all
  const char* event;
};

void PrintTo(const BackupCase& c, std::ostream* os) { *os << c.name; }

const BackupCase kBackupCases[] = {
    {"NotFound", nullptr, "ErrorSave|profile.json|backup file not found"},
    {"Empty", "", "ErrorSave|profile.json|backup data in save is empty"},
    {"Unparsable", "{\"a\":", "ErrorSave|profile.json|backup json create fail"},
};

class DocumentReadBack : public storagetest::StoreFixture, public testing::WithParamInterface<BackupCase> {};

TEST_P(DocumentReadBack, ReportsWhatWasFound) {
  // A null text creates no file, which keeps the missing file apart from the empty one in the next
  // row.
  if (GetParam().text != nullptr) writeFile("profile.json", GetParam().text);
  EXPECT_FALSE(Scores::storeSaveBackup("profile.json"));
  EXPECT_EQ(events_, std::vector<std::string>{GetParam().event});
}

// The check asks only for JSON that parses: this text has neither a version nor the JSON_END
// field.
TEST_F(ScoresStore, ADocumentThatReadsBackWholeChecksOut) {
  writeFile("profile.json", "{\"a\":1}");
  EXPECT_TRUE(Scores::storeSaveBackup("profile.json"));
  EXPECT_TRUE(events_.empty());
}

TEST_F(ScoresStore, TheCommonWriterFailsWhenTheReadBackDoesNotParse) {
  std::mutex mutex;
  // The truncated text is written, but the result also depends on reading it back. The second call
  // reuses the mutex, so the failed one must have released it.
  EXPECT_FALSE(Scores::save("{\"x\":", "other.json", mutex));
  EXPECT_EQ(events_, std::vector<std::string>{"ErrorSave|other.json|backup json create fail"});
  EXPECT_TRUE(Scores::save("{\"x\":1}", "other.json", mutex));
}

INSTANTIATE_TEST_SUITE_P(ScoresDocument, DocumentReadBack, testing::ValuesIn(kBackupCases), testsupport::ParamName());

TEST_F(ScoresStore, CommonWriterWritesTextAsGivenUnderItsName) {
  std::mutex mutex;
  Scores::save("{\"x\":1}", "other.json", mutex);
  EXPECT_EQ(readFile("other.json"), "{\"x\":1}");
  EXPECT_TRUE(events_.empty());
  // The mutex is free again afterwards.
  EXPECT_TRUE(mutex.try_lock());
  // try_lock() above took the mutex; it must be released before load() is given it, as locking a
  // std::mutex twice on one thread is undefined.
  mutex.unlock();
  const auto doc = Scores::load("other.json", mutex);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->root().getInt("x", 0), 1);
}

}  // namespace
