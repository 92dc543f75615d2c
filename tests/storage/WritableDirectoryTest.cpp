// The writable directory under the stores' writer: made again, with its parents and its mode, when it was
// deleted; refused when something else took its place; a lasting failure reported once per document.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "storage/GameStats.h"
#include "storage/PendingSaves.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "support/ParamName.h"
#include "support/TempFiles.h"
#include "support/core/StoreFixture.h"

namespace {

namespace fs = std::filesystem;
using Stores = PendingSaves::Stores;

// Not a mode anything makes by default, so a directory made again with the process' default mode shows.
constexpr mode_t kStartMode = 0710;

mode_t modeOf(const std::string& path) {
  struct stat entry {};
  if (lstat(path.c_str(), &entry) != 0) return 0;
  return entry.st_mode & 07777;
}

// The data directory sits two levels under the test's own folder, so that its parents can go too.
class WritableDirectory : public storagetest::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    home_ = dir_ + "/home";
    data_ = home_ + "/spades";
    ASSERT_TRUE(fs::create_directories(data_));
    ASSERT_EQ(chmod(data_.c_str(), kStartMode), 0);
    engine::Files::getInstance()->setWritablePath(data_);
    Profile::needSave = 0;
  }
  void TearDown() override {
    chmod(home_.c_str(), 0755);
    StoreFixture::TearDown();
  }

  std::string inData(const std::string& name) const { return data_ + "/" + name; }

  std::string home_;
  std::string data_;
};

// What stands at the directory's name when the profile is saved, and what the save must do about it.
struct PlaceCase {
  const char* name;
  std::function<void(const std::string& home, const std::string& data)> change;
  bool written;       // the profile is in the directory afterwards
  const char* event;  // the one event of the save
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

const PlaceCase kPlaces[] = {
    {"Deleted", [](const std::string&, const std::string& data) { fs::remove_all(data); }, true,
     "ErrorSave|profile.json|save dir made again"},
    {"DeletedWithItsParent", [](const std::string& home, const std::string&) { fs::remove_all(home); }, true,
     "ErrorSave|profile.json|save dir made again"},
    {"AFileInItsPlace",
     [](const std::string&, const std::string& data) {
       fs::remove_all(data);
       testsupport::writeFile(data, "someone's file");
     },
     false, "ErrorSave|profile.json|save dir not ours"},
    {"ALinkPlantedInItsPlace",
     [](const std::string& home, const std::string& data) {
       fs::remove_all(data);
       fs::create_directory(home + "/elsewhere");
       fs::create_directory_symlink(home + "/elsewhere", data);
     },
     false, "ErrorSave|profile.json|save dir not ours"},
    {"AFileInItsParentsPlace",
     [](const std::string& home, const std::string&) {
       fs::remove_all(home);
       testsupport::writeFile(home, "someone's file");
     },
     false, "ErrorSave|profile.json|save dir make fail"},
};

class WritableDirectoryPlace : public WritableDirectory, public testing::WithParamInterface<PlaceCase> {};

TEST_P(WritableDirectoryPlace, IsMadeAgainWhenGoneAndRefusedWhenTaken) {
  const PlaceCase& c = GetParam();
  c.change(home_, data_);
  const bool wasFile = fs::is_regular_file(data_);
  Profile::userName = "Kept";

  EXPECT_EQ(Profile::saveReal(), c.written);

  EXPECT_EQ(events_, std::vector<std::string>{c.event});
  if (c.written) {
    EXPECT_EQ(modeOf(data_), kStartMode);
    const auto doc = engine::JsonDoc::parse(testsupport::readFile(inData("profile.json")));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->root().get("userName").asString(), "Kept");
  } else {
    // Nothing written, not even a temporary file, through the link or beside the file.
    if (wasFile) {
      EXPECT_EQ(testsupport::readFile(data_), "someone's file");
    }
    if (fs::is_directory(home_ + "/elsewhere")) {
      EXPECT_TRUE(fs::is_empty(home_ + "/elsewhere"));
    }
    EXPECT_FALSE(fs::exists(inData("profile.json")));
  }
}

TEST_P(WritableDirectoryPlace, TheBinaryWriterFollowsTheSameRule) {
  const PlaceCase& c = GetParam();
  c.change(home_, data_);
  const std::string bytes("ab\0c", 4);
  EXPECT_EQ(GameApp::writeBynary("blob.bin", bytes.data(), static_cast<unsigned>(bytes.size())), c.written);
  if (c.written) {
    EXPECT_EQ(modeOf(data_), kStartMode);
    EXPECT_EQ(testsupport::readFile(inData("blob.bin")), bytes);
  } else {
    EXPECT_FALSE(fs::exists(inData("blob.bin")));
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, WritableDirectoryPlace, testing::ValuesIn(kPlaces), testsupport::ParamName());

TEST_F(WritableDirectory, ADirectoryOfAnotherUserInItsPlaceIsRefusedThoughOneGivenAtTheStartIsOurs) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a directory to another user";
  // Whoever owns the directory the program was pointed at, it is the one to write in.
  ASSERT_EQ(chown(data_.c_str(), 23456, 23456), 0);
  engine::Files::getInstance()->setWritablePath(data_);
  EXPECT_TRUE(Profile::saveReal());

  fs::remove_all(data_);
  ASSERT_TRUE(fs::create_directory(data_));
  ASSERT_EQ(chown(data_.c_str(), 12345, 12345), 0);
  EXPECT_FALSE(Profile::saveReal());
  EXPECT_EQ(events_, std::vector<std::string>{"ErrorSave|profile.json|save dir not ours"});
  EXPECT_TRUE(fs::is_empty(data_));
}

TEST_F(WritableDirectory, ALinkThatWasThereAtTheStartIsWrittenThroughAndARetargetedOneRefused) {
  const std::string link = home_ + "/link";
  fs::create_directory_symlink(data_, link);
  engine::Files::getInstance()->setWritablePath(link);
  EXPECT_TRUE(Profile::saveReal());
  EXPECT_TRUE(fs::exists(inData("profile.json")));

  fs::create_directory(home_ + "/elsewhere");
  fs::remove(link);
  fs::create_directory_symlink(home_ + "/elsewhere", link);
  EXPECT_FALSE(Profile::saveReal());
  EXPECT_TRUE(fs::is_empty(home_ + "/elsewhere"));
  // A directory where the link stood is not where the link led either.
  fs::remove(link);
  fs::create_directory(link);
  EXPECT_FALSE(Profile::saveReal());
  EXPECT_TRUE(fs::is_empty(link));
  fs::remove(link);

  // Gone altogether: where the link led is not known any more, so nothing is made in its place.
  fs::remove(link);
  EXPECT_FALSE(Profile::saveReal());
  EXPECT_FALSE(fs::exists(link));
  EXPECT_EQ(events_, (std::vector<std::string>{"ErrorSave|profile.json|save dir not ours",
                                               "ErrorSave|profile.json|save dir make fail"}));
}

TEST_F(WritableDirectory, ADirectoryMadeAfterTheStartIsKeptLikeOneThatWasThere) {
  const std::string later = home_ + "/later";
  engine::Files::getInstance()->setWritablePath(later);
  // Missing from the start, it is not the program's to make: the write fails as into any missing folder.
  EXPECT_FALSE(Profile::saveReal());
  EXPECT_FALSE(fs::exists(later));
  ASSERT_EQ(mkdir(later.c_str(), 0701), 0);
  ASSERT_EQ(chmod(later.c_str(), 0701), 0);
  EXPECT_TRUE(Profile::saveReal());
  fs::remove_all(later);
  EXPECT_TRUE(Profile::saveReal());
  EXPECT_EQ(modeOf(later), 0701u);
  EXPECT_EQ(events_, (std::vector<std::string>{"ErrorSave|profile.json|save write fail",
                                               "ErrorSave|profile.json|backup file not found",
                                               "ErrorSave|profile.json|save dir made again"}));
}

TEST_F(WritableDirectory, AMadeAgainDirectoryGetsEveryStoreWrittenWhole) {
  // Half a second before, the profile could not be written: its wait does not hold back the lost document.
  ASSERT_TRUE(fs::create_directory(inData("profile.json")));
  Profile::save();
  PendingSaves::flush(Stores::ScoresAndProfile);
  ASSERT_EQ(Profile::needSave, 1);
  fs::remove(inData("profile.json"));
  events_.clear();
  clock_.advance(0.5);

  Scores::best_scores = {310};
  Profile::winsCount = 4;
  GameStats::values.contractsMade = 9;
  fs::remove_all(home_);
  // Only the scores have a request: the profile and the statistics went with the directory all the same.
  Scores::save();
  PendingSaves::flush(Stores::ScoresAndProfile);

  EXPECT_EQ(modeOf(data_), kStartMode);
  const auto profile = engine::JsonDoc::parse(testsupport::readFile(inData("profile.json")));
  const auto stats = engine::JsonDoc::parse(testsupport::readFile(inData(GameStats::kFileName)));
  const auto scores = engine::JsonDoc::parse(testsupport::readFile(inData("scores.bin")));
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(stats, nullptr);
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(profile->root().get("winsCount").asInt(), 4);
  EXPECT_EQ(stats->root().get("contractsMade").asInt(), 9);
  EXPECT_EQ(scores->root().get("best_scores").at(0).asInt(), 310);
  EXPECT_EQ(Profile::needSave, 0);
  EXPECT_EQ(GameStats::needSave, 0);
  EXPECT_EQ(events_, std::vector<std::string>{"ErrorSave|scores.bin|save dir made again"});
}

TEST_F(WritableDirectory, AClosingFlushWithNothingPendingWritesTheScoresAndLeavesTheOtherStoresRequested) {
  Scores::best_scores = {120};
  fs::remove_all(data_);
  // The program is on its way out: no later frame will notice the directory gone.
  PendingSaves::flush(Stores::Scores);
  const auto scores = engine::JsonDoc::parse(testsupport::readFile(inData("scores.bin")));
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(scores->root().get("best_scores").at(0).asInt(), 120);
  EXPECT_EQ(Scores::needSave, 0);
  EXPECT_GT(Profile::needSave, 0);
  EXPECT_GT(GameStats::needSave, 0);
}

TEST_F(WritableDirectory, ADirectSaveThatMakesItAgainLeavesTheOtherStoresToTheNextFlush) {
  Scores::best_scores = {75};
  fs::remove_all(data_);
  // The main menu's exit writes the profile at once, outside the flush.
  ASSERT_TRUE(Profile::saveReal());
  EXPECT_FALSE(fs::exists(inData("scores.bin")));
  PendingSaves::flush(Stores::ScoresAndProfile);
  const auto scores = engine::JsonDoc::parse(testsupport::readFile(inData("scores.bin")));
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(scores->root().get("best_scores").at(0).asInt(), 75);
  EXPECT_TRUE(fs::exists(inData(GameStats::kFileName)));
  EXPECT_EQ(Scores::needSave, 0);
  EXPECT_EQ(GameStats::needSave, 0);
}

TEST_F(WritableDirectory, AFlushWithNothingPendingLeavesAPresentDirectoryAlone) {
  PendingSaves::flush(Stores::ScoresAndProfile);
  EXPECT_TRUE(fs::is_empty(data_));
  EXPECT_EQ(Scores::needSave, 0);
  EXPECT_EQ(Profile::needSave, 0);
  EXPECT_EQ(GameStats::needSave, 0);
}

TEST_F(WritableDirectory, ALastingFailureIsReportedOncePerDocumentUntilItIsWrittenAgain) {
  fs::remove_all(home_);
  testsupport::writeFile(home_, "in the way");
  Scores::save();
  Profile::save();
  // A minute of retries, one a second.
  for (int second = 0; second < 60; ++second) {
    PendingSaves::flush(Stores::ScoresAndProfile);
    clock_.advance(1.0);
  }
  EXPECT_EQ(Scores::needSave, 1);
  EXPECT_EQ(events_, (std::vector<std::string>{"ErrorSave|scores.bin|save dir make fail",
                                               "ErrorSave|profile.json|save dir make fail"}));

  // The way is free again: both are written, and their next failure is a new one, reported again.
  fs::remove(home_);
  PendingSaves::flush(Stores::ScoresAndProfile);
  EXPECT_EQ(Scores::needSave, 0);
  EXPECT_EQ(Profile::needSave, 0);
  events_.clear();
  fs::remove_all(home_);
  testsupport::writeFile(home_, "in the way");
  clock_.advance(1.0);
  Scores::save();
  PendingSaves::flush(Stores::Scores);
  EXPECT_EQ(events_, std::vector<std::string>{"ErrorSave|scores.bin|save dir make fail"});
}

}  // namespace
