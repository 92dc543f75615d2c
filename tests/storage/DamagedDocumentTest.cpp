// Damaged documents of every store: they load as defaults, and the first save after the failed load keeps
// their bytes beside them as "<name>.damaged" before replacing them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "game/Game.h"
#include "storage/AtomicFile.h"
#include "storage/GameStats.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "support/core/StoreFixture.h"

namespace {

using storagetest::documentOf;

// One row per store, so that a single test body runs against all three. The members are plain
// function pointers, which is why the lambdas in the rows below capture nothing.
struct Store {
  const char* name;
  std::string (*intact)();  // a document the store loads
  void (*load)();
  bool (*saveReal)();
  bool (*loaded)();
};

const Store kScores = {"scores.bin", [] { return documentOf("\"version\":1,\n\"best_scores\":[410,388],\n"); },
                       [] { Scores::load(); }, [] { return Scores::saveReal(); }, [] { return Scores::loaded; }};
const Store kProfile = {"profile.json",
                        [] { return documentOf("\"version\":1,\n\"difficulty\":2,\n\"userName\":\"Ann\",\n"); },
                        [] { Profile::load(); }, [] { return Profile::saveReal(); }, [] { return Profile::loaded; }};

const Store kStats = {GameStats::kFileName, [] { return documentOf("\"version\":1,\n\"nilTried\":3,\n"); },
                      [] { GameStats::load(); }, [] { return GameStats::saveReal(); },
                      [] { return GameStats::loaded; }};

void PrintTo(const Store& store, std::ostream* os) { *os << store.name; }

// Test names may hold only letters, digits and underscores, which rules out "scores.bin". The
// comparison is of pointers, not of text: it works because a copied Store still points to the same
// name as its constant.
std::string storeName(const Store& store) {
  if (store.name == kScores.name) return "Scores";
  return store.name == kProfile.name ? "Profile" : "Stats";
}

struct Damage {
  const char* name;
  // Takes the store's own intact document, so that a half or a flipped bit is damage to text that
  // this store would otherwise load.
  std::function<std::string(const std::string& intact)> bytes;
  const char* reason;  // of the load's event
};

void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

// Little-endian UTF-16 with its byte order mark, right for ASCII text only: "{" becomes the bytes
// 7B 00. The zero bytes are appended one by one, since a C string would end at the first.
std::string utf16Of(const std::string& text) {
  std::string wide = "\xff\xfe";
  for (const char c : text) {
    wide += c;
    wide += '\0';
  }
  return wide;
}

// Spaces after the closing brace are legal JSON whitespace, so the padded text is still a whole
// document and only its size can decide the load. A text longer than the size would be cut.
std::string paddedTo(std::string text, size_t size) {
  text.resize(size, ' ');
  return text;
}

// The reasons tell three stages apart: text refused for its size, text that does not parse ("load
// json = NULL"), and JSON that parses but has no object at its root.
const Damage kDamages[] = {
    {"Empty", [](const std::string&) { return std::string(); }, "load text.empty"},
    {"CutOffWrite", [](const std::string& intact) { return intact.substr(0, intact.size() / 2); }, "load json = NULL"},
    // The opening brace with its lowest bit flipped reads "z".
    {"BitFlip", [](const std::string& intact) { return "z" + intact.substr(1); }, "load json = NULL"},
    {"Utf16Copy", utf16Of, "load json = NULL"},
    {"ListAtTheRoot", [](const std::string& intact) { return "[" + intact + "]"; }, "load json not object"},
    {"NumberAtTheRoot", [](const std::string&) { return std::string("42"); }, "load json not object"},
    {"LargerThanAMegabyte", [](const std::string& intact) { return paddedTo(intact, Scores::kMaxDocumentBytes + 1); },
     "load text.too large"},
};

class DamagedDocument : public storagetest::StoreFixture,
                        public testing::WithParamInterface<std::tuple<Store, Damage>> {
 protected:
  // Profile::needSave outlives a test, so it is set back here to keep one test's value from
  // reaching the next.
  void SetUp() override {
    StoreFixture::SetUp();
    Profile::needSave = 0;
  }
  const Store& store() const { return std::get<0>(GetParam()); }
  std::string damagedName() const { return Scores::damagedNameOf(store().name); }
  std::string event(const char* reason) const { return std::string("ErrorSave|") + store().name + "|" + reason; }
};

TEST_P(DamagedDocument, LoadsDefaultsAndTheFirstSaveKeepsItsBytes) {
  const Damage& damage = std::get<1>(GetParam());
  const std::string damaged = damage.bytes(store().intact());
  writeFile(store().name, damaged);
  store().load();
  EXPECT_FALSE(store().loaded());
  EXPECT_EQ(events_, std::vector<std::string>{event(damage.reason)});
  // The load only reports the damage; the copy is the save's work, so nothing lies beside the
  // document yet.
  EXPECT_FALSE(fileExists(damagedName()));

  ASSERT_TRUE(store().saveReal());
  EXPECT_EQ(readFile(damagedName()), damaged);
  EXPECT_EQ(events_, (std::vector<std::string>{event(damage.reason), event("load damaged kept")}));
  const std::string replaced = readFile(store().name);
  EXPECT_NE(engine::JsonDoc::parse(replaced), nullptr);

  // Later saves replace only the document: the copy still holds the damaged bytes.
  clock_.advance(60);
  ASSERT_TRUE(store().saveReal());
  // Only the clock has moved since the first save, so a different text shows that this save did
  // write the document.
  EXPECT_NE(readFile(store().name), replaced);
  EXPECT_EQ(readFile(damagedName()), damaged);
  EXPECT_EQ(events_.size(), 2u);
}

// Three stores with seven damages each give 21 tests, named like "ScoresBitFlip".
INSTANTIATE_TEST_SUITE_P(Stores, DamagedDocument,
                         testing::Combine(testing::Values(kScores, kProfile, kStats), testing::ValuesIn(kDamages)),
                         [](const auto& test) {
                           return storeName(std::get<0>(test.param)) + std::get<1>(test.param).name;
                         });

// For behaviour that does not depend on the kind of damage, so each test runs once per store.
class DamagedStore : public storagetest::StoreFixture, public testing::WithParamInterface<Store> {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    Profile::needSave = 0;
  }
  std::string damagedName() const { return Scores::damagedNameOf(GetParam().name); }
};

// The limit itself is allowed: kMaxDocumentBytes loads, while one byte more is refused in
// LargerThanAMegabyte.
TEST_P(DamagedStore, AMegabyteExactlyStillLoads) {
  writeFile(GetParam().name, paddedTo(GetParam().intact(), Scores::kMaxDocumentBytes));
  GetParam().load();
  EXPECT_TRUE(GetParam().loaded());
  EXPECT_TRUE(events_.empty());
  ASSERT_TRUE(GetParam().saveReal());
  EXPECT_FALSE(fileExists(damagedName()));
}

// Neither word is JSON, so both loads fail. The save between them has already made a copy, and the
// second one must overwrite it: only the latest damage is kept.
TEST_P(DamagedStore, ALaterDamagedDocumentReplacesTheCopy) {
  writeFile(GetParam().name, "first");
  GetParam().load();
  ASSERT_TRUE(GetParam().saveReal());
  writeFile(GetParam().name, "second");
  GetParam().load();
  ASSERT_TRUE(GetParam().saveReal());
  EXPECT_EQ(readFile(damagedName()), "second");
}

// The last load decides. The good one must cancel what the failed one left for the save to do, or
// an intact document would be copied as damaged.
TEST_P(DamagedStore, ADocumentMendedBeforeTheSaveIsNotCopied) {
  writeFile(GetParam().name, "{");
  GetParam().load();
  writeFile(GetParam().name, GetParam().intact());
  GetParam().load();
  EXPECT_TRUE(GetParam().loaded());
  ASSERT_TRUE(GetParam().saveReal());
  EXPECT_FALSE(fileExists(damagedName()));
}

TEST_P(DamagedStore, NoCopyNoWrite) {
  writeFile(GetParam().name, "{");
  GetParam().load();
  // A directory where the copy's temporary file should go makes the copy fail.
  const std::string blocker = AtomicFile::temporaryPathFor(damagedName());
  ASSERT_EQ(mkdir(pathOf(blocker).c_str(), 0755), 0);
  // When the copy cannot be made, the save gives up before touching the document, which is then
  // the only place that holds the damaged bytes.
  EXPECT_FALSE(GetParam().saveReal());
  EXPECT_EQ(readFile(GetParam().name), "{");
  EXPECT_EQ(events_.back(), std::string("ErrorSave|") + GetParam().name + "|save damaged copy fail");

  // No load comes between the two saves: the failed one must leave the copy still due, so that
  // this one makes it and then replaces the document.
  ASSERT_EQ(rmdir(pathOf(blocker).c_str()), 0);
  ASSERT_TRUE(GetParam().saveReal());
  EXPECT_EQ(readFile(damagedName()), "{");
  EXPECT_NE(engine::JsonDoc::parse(readFile(GetParam().name)), nullptr);
}

// A file that was never there is the normal first start: the load reports no event and the save
// has nothing to set aside.
TEST_P(DamagedStore, AMissingDocumentLeavesNothingToKeep) {
  GetParam().load();
  ASSERT_TRUE(GetParam().saveReal());
  EXPECT_FALSE(fileExists(damagedName()));
  EXPECT_TRUE(events_.empty());
}

TEST_P(DamagedStore, ADocumentRemovedBeforeTheSaveLeavesNothingToKeep) {
  writeFile(GetParam().name, "{");
  GetParam().load();
  std::filesystem::remove(pathOf(GetParam().name));
  ASSERT_TRUE(GetParam().saveReal());
  EXPECT_TRUE(fileExists(GetParam().name));
  clock_.advance(60);
  // The second save finds the good document the first one wrote. It must not take that for the
  // damaged one and copy it.
  ASSERT_TRUE(GetParam().saveReal());
  EXPECT_FALSE(fileExists(damagedName()));
  EXPECT_EQ(events_.size(), 1u);  // the load's own
}

INSTANTIATE_TEST_SUITE_P(Stores, DamagedStore, testing::Values(kScores, kProfile, kStats),
                         [](const auto& test) { return storeName(test.param); });

class RejectedSavedGame : public storagetest::StoreFixture {};

// The round of -3 makes the reader refuse the game alone: the scores beside it load and loaded is
// true. The next save would still drop the "g_" fields, so it has to keep the document first, just
// as for one that failed to load.
TEST_F(RejectedSavedGame, TheSaveThatDropsItKeepsTheDocumentFirst) {
  const std::string stored =
      documentOf("\"version\":1,\n\"best_scores\":[410,388],\n\"g_step\":4,\n\"g_round\":-3,\n\"g_exist\":1,\n");
  writeFile("scores.bin", stored);
  Scores::load();
  EXPECT_TRUE(Scores::loaded);
  EXPECT_EQ(Scores::best_scores, (std::vector<int32_t>{410, 388}));
  EXPECT_FALSE(Game::saveIsExist());
  EXPECT_TRUE(events_.empty());

  ASSERT_TRUE(Scores::saveReal());
  EXPECT_EQ(readFile("scores.bin.damaged"), stored);
  EXPECT_EQ(events_, std::vector<std::string>{"ErrorSave|scores.bin|load damaged kept"});
  const std::string written = readFile("scores.bin");
  EXPECT_EQ(written.find("\"g_"), std::string::npos);
  EXPECT_NE(written.find("[410,388]"), std::string::npos);
}

// Neither document claims a game: one has no game fields, the other says g_exist 0, so its bad
// round costs the player nothing and calls for no copy.
TEST_F(RejectedSavedGame, NoSavedGameOrAGoodOneIsNotCopied) {
  for (const char* fields : {"\"best_scores\":[5],\n", "\"best_scores\":[5],\n\"g_exist\":0,\n\"g_round\":-3,\n"}) {
    writeFile("scores.bin", documentOf(fields));
    Scores::load();
    ASSERT_TRUE(Scores::saveReal());
    EXPECT_FALSE(fileExists("scores.bin.damaged")) << fields;
  }
  Game::gstate = storagetest::realSave(4);
  Game::save();
  ASSERT_TRUE(Scores::saveReal());
  // Empties the record in memory, so that the game found after the load can only have come from
  // the file.
  Game::saveDelete();
  Scores::load();
  ASSERT_TRUE(Game::saveIsExist());
  ASSERT_TRUE(Scores::saveReal());
  EXPECT_FALSE(fileExists("scores.bin.damaged"));
  EXPECT_TRUE(events_.empty());
}

}  // namespace
