// The one flush of pending saves: a failed write keeps its request and is tried again, no sooner than a
// second later, until the disk takes it.
#include "storage/PendingSaves.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "storage/AtomicFile.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "support/TempFiles.h"
#include "support/core/StoreFixture.h"

namespace {

using Stores = PendingSaves::Stores;

// A way for writes to fail, and the mend that gives the disk room again.
struct FailureCase {
  const char* name;
  std::function<void(const std::string& dir)> fail;
  // Runs in the test body and again in TearDown, so a second call on a mended disk has to be
  // harmless.
  std::function<void(const std::string& dir)> mend;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Shared by the two DiskFull lambdas, which capture nothing. The limit holds for the whole
// process, so it must be put back or writes in later tests would fail too.
rlimit savedFileLimit;

const FailureCase kFailures[] = {
    // The directory is made again when it was merely deleted; a file in its place keeps every write out.
    {"DirectoryTakenByAFile",
     [](const std::string& dir) {
       std::filesystem::remove_all(dir);
       testsupport::writeFile(dir, "in the way");
     },
     [](const std::string& dir) {
       // On a second call the path is a directory again: nothing is removed, and create_directory
       // leaves an existing directory as it is.
       if (std::filesystem::is_regular_file(dir)) std::filesystem::remove(dir);
       std::filesystem::create_directory(dir);
     }},
    // A file-size limit stands in for a full disk: writes beyond it fail with EFBIG.
    {"DiskFull",
     [](const std::string&) {
       // Writing past the limit raises SIGXFSZ, whose default action ends the process. Ignoring it
       // turns the overrun into an ordinary write error.
       signal(SIGXFSZ, SIG_IGN);
       getrlimit(RLIMIT_FSIZE, &savedFileLimit);
       rlimit tiny = savedFileLimit;
       // Only the soft limit drops, because an unprivileged process may raise that one again up to
       // the hard limit. Sixteen bytes are too few even for the empty document, which takes 25.
       tiny.rlim_cur = 16;
       setrlimit(RLIMIT_FSIZE, &tiny);
     },
     [](const std::string&) { setrlimit(RLIMIT_FSIZE, &savedFileLimit); }},
};

class FailedSave : public storagetest::StoreFixture, public testing::WithParamInterface<FailureCase> {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // Writes go to a subdirectory, so a case can delete it or put a file in its place without
    // touching the fixture's own directory.
    data_ = dir_ + "/data";
    std::filesystem::create_directory(data_);
    engine::Files::getInstance()->setWritablePath(data_);
    // The count is static and would otherwise carry over from an earlier test in the same process.
    Profile::needSave = 0;
  }
  void TearDown() override {
    // Comes before the base TearDown so that the limit and the directory are restored even when an
    // ASSERT ended the body early.
    GetParam().mend(data_);
    StoreFixture::TearDown();
  }
  // Gives an empty list when the file does not parse as well as when it holds no scores, so
  // compare it with a non-empty list to prove a write.
  std::vector<int32_t> storedBest() const {
    const auto doc = engine::JsonDoc::parse(readFile("scores.bin"));
    std::vector<int32_t> best;
    if (doc) Scores::getIntsFromJson(doc->root(), "best_scores", {}, best);
    return best;
  }

  std::string data_;
};

TEST_P(FailedSave, IsWrittenOnceTheDiskHasRoomAgainNotSoonerThanASecondLater) {
  Scores::best_scores = {250};
  Scores::save();
  GetParam().fail(data_);
  PendingSaves::flush(Stores::Scores);
  EXPECT_EQ(Scores::needSave, 1);
  EXPECT_FALSE(events_.empty());
  GetParam().mend(data_);
  const size_t eventsAfterFailure = events_.size();

  // The disk has room again, but the wait after the failure is not over.
  clock_.advance(0.999);
  // The missing file shows that this flush does not even try: the disk would take the write now.
  // The request stays counted and no event is added.
  PendingSaves::flush(Stores::Scores);
  EXPECT_EQ(Scores::needSave, 1);
  EXPECT_FALSE(fileExists("scores.bin"));
  EXPECT_EQ(events_.size(), eventsAfterFailure);

  // This completes exactly one second, which is already enough.
  clock_.advance(0.001);
  PendingSaves::flush(Stores::Scores);
  EXPECT_EQ(Scores::needSave, 0);
  EXPECT_EQ(storedBest(), std::vector<int32_t>{250});
  EXPECT_EQ(events_.size(), eventsAfterFailure);
}

// The first try fails at 0 s and the second at 1 s. At 1.5 s the flush still holds back, since the
// wait runs from the latest failure, and at 2 s it writes. A wait measured from the first failure
// alone would let the flush at 1.5 s through.
TEST_P(FailedSave, EachFailedTryWaitsItsOwnSecond) {
  Scores::save();
  GetParam().fail(data_);
  PendingSaves::flush(Stores::Scores);
  clock_.advance(1.0);
  PendingSaves::flush(Stores::Scores);  // fails again
  const size_t eventsAfterSecondFailure = events_.size();
  GetParam().mend(data_);
  clock_.advance(0.5);
  PendingSaves::flush(Stores::Scores);
  EXPECT_EQ(Scores::needSave, 1);
  EXPECT_EQ(events_.size(), eventsAfterSecondFailure);
  clock_.advance(0.5);
  PendingSaves::flush(Stores::Scores);
  EXPECT_EQ(Scores::needSave, 0);
  EXPECT_TRUE(fileExists("scores.bin"));
}

TEST_P(FailedSave, ResetForgetsTheWaitOfBothStores) {
  Scores::save();
  Profile::save();
  GetParam().fail(data_);
  PendingSaves::flush(Stores::ScoresAndProfile);
  ASSERT_EQ(Scores::needSave, 1);
  ASSERT_EQ(Profile::needSave, 1);
  GetParam().mend(data_);
  // The clock has not moved since the failure, so without this call the next flush would skip both
  // stores. Only the waits are dropped: the two requests survive, which is why that flush writes
  // both files.
  PendingSaves::reset();
  PendingSaves::flush(Stores::ScoresAndProfile);
  EXPECT_EQ(Scores::needSave, 0);
  EXPECT_EQ(Profile::needSave, 0);
  EXPECT_TRUE(fileExists("scores.bin"));
  EXPECT_TRUE(fileExists("profile.json"));
}

INSTANTIATE_TEST_SUITE_P(PendingSaves, FailedSave, testing::ValuesIn(kFailures), testsupport::ParamName());

class Flush : public storagetest::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    Profile::needSave = 0;
  }
};

TEST_F(Flush, WritesOnlyPendingStoresOfTheSetAndClearsTheirRequests) {
  PendingSaves::flush(Stores::ScoresAndProfile);
  EXPECT_FALSE(fileExists("scores.bin"));
  EXPECT_FALSE(fileExists("profile.json"));

  // Counts above one show that a single write answers all requests so far: 3 goes straight to 0.
  // Profile keeps its 2 because the first flush names Scores alone.
  Scores::needSave = 3;
  Profile::needSave = 2;
  PendingSaves::flush(Stores::Scores);
  EXPECT_TRUE(fileExists("scores.bin"));
  EXPECT_FALSE(fileExists("profile.json"));
  EXPECT_EQ(Scores::needSave, 0);
  EXPECT_EQ(Profile::needSave, 2);

  PendingSaves::flush(Stores::ScoresAndProfile);
  EXPECT_TRUE(fileExists("profile.json"));
  EXPECT_EQ(Profile::needSave, 0);
  EXPECT_TRUE(events_.empty());
}

// The profile fails at 0 s. At 0.5 s a new scores request is written at once while the profile
// still waits, and at 1 s the profile follows. One wait shared by both stores would hold back the
// scores at 0.5 s.
TEST_F(Flush, AStoreThatFailsWaitsAloneWhileTheOtherGoesOnSaving) {
  // A directory where the profile's temporary file should go fails its writes, and only its.
  ASSERT_EQ(mkdir(pathOf(AtomicFile::temporaryPathFor("profile.json")).c_str(), 0755), 0);
  Scores::save();
  Profile::save();
  PendingSaves::flush(Stores::ScoresAndProfile);
  EXPECT_EQ(Scores::needSave, 0);
  EXPECT_EQ(Profile::needSave, 1);

  clock_.advance(0.5);
  Scores::best_scores = {40};
  Scores::save();
  PendingSaves::flush(Stores::ScoresAndProfile);
  EXPECT_EQ(Scores::needSave, 0);
  EXPECT_NE(readFile("scores.bin").find("[40]"), std::string::npos);
  EXPECT_EQ(Profile::needSave, 1);

  ASSERT_EQ(rmdir(pathOf(AtomicFile::temporaryPathFor("profile.json")).c_str()), 0);
  clock_.advance(0.5);
  PendingSaves::flush(Stores::ScoresAndProfile);
  EXPECT_EQ(Profile::needSave, 0);
  EXPECT_TRUE(fileExists("profile.json"));
}

// The request is dropped, not put off: the count returns to 0 without a file, so a later flush has
// nothing to write unless a new save is requested.
TEST_F(Flush, OnlineGameWritesNothingAndCountsAsDone) {
  Scores::best_scores = {10};
  Scores::save();
  Game::isMultiplayer = true;
  PendingSaves::flush(Stores::Scores);
  EXPECT_EQ(Scores::needSave, 0);
  EXPECT_FALSE(fileExists("scores.bin"));
}

}  // namespace
