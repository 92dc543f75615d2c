// The profile store: reset values, the document's exact text, defaults for missing keys, and versions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Application.h"
#include "engine/Json.h"
#include "game/rules/Mt19937.h"
#include "storage/Language.h"
#include "storage/Profile.h"
#include "support/ParamName.h"
#include "support/core/FakeJava.h"
#include "support/core/StoreFixture.h"

namespace {

using storagetest::documentOf;

// Only the device language matters to the profile.
class LanguageApp : public engine::Application {
 public:
  bool onLaunch() override { return true; }
  void onEnterBackground() override {}
  void onEnterForeground() override {}
};

class ProfileStore : public storagetest::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // Reset draws the guest number from this generator, so a fixed seed makes each test repeatable
    // whatever ran before it.
    Mt19937::seed(5489);
    Profile::needSave = 0;
    Profile::langType = 0;
  }
  void TearDown() override {
    // The device language is static, and a later reset in the same process would start in the one
    // left here.
    engine::Application::setDeviceLanguageCode("");
    StoreFixture::TearDown();
  }
};

// A missing file is the normal first start, so it is not logged as an error. Load leaves the reset
// values in place and only requests a save; the file appears with saveReal. The guest number is
// 50000 plus a draw from 0 to 899999, hence the bounds 50000 and 949999.
TEST_F(ProfileStore, FirstLaunchGivesResetValuesAndSchedulesSave) {
  Profile::load();
  EXPECT_FALSE(Profile::loaded);
  EXPECT_TRUE(Profile::sounds);
  EXPECT_TRUE(Profile::music);
  EXPECT_TRUE(Profile::cheats);
  EXPECT_TRUE(Profile::system_notifications_enabled);
  EXPECT_FALSE(Profile::reviewed);
  EXPECT_EQ(Profile::difficulty, 0);
  EXPECT_EQ(Profile::termsAccepted, 0);
  EXPECT_EQ(Profile::lang, "en");
  EXPECT_GE(Profile::userId, 50000);
  EXPECT_LE(Profile::userId, 949999);
  EXPECT_EQ(Profile::userName, "Guest_" + std::to_string(Profile::userId));
  EXPECT_EQ(Profile::needSave, 1);
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(fileExists("profile.json"));
  Profile::saveReal();
  EXPECT_TRUE(fileExists("profile.json"));
}

TEST_F(ProfileStore, ResetAsksThePlatformForTheVersionCode) {
  {
    // The inner scope matters: the fake platform is gone at its end, and the second half then runs
    // without one. The start value 7 is neither 412 nor 0, so a reset that left the member alone
    // would fail in both halves.
    platformtest::FakeJava java;
    java.ints["javaGetVersionCode"] = 412;
    Profile::gameVersionCode = 7;
    Profile::load();
    EXPECT_EQ(Profile::gameVersionCode, 412);
  }
  // Without a platform the call answers its neutral 0.
  Profile::gameVersionCode = 7;
  Profile::reset();
  EXPECT_EQ(Profile::gameVersionCode, 0);
}

// With the same seed, the first draw after it must be the guest number. A reset that took another
// draw beforehand, or a different range, would change the result.
TEST_F(ProfileStore, GuestNumberIsDrawnFromTheGameGenerator) {
  Mt19937::seed(1);
  const int draw = Mt19937::rand(900000);
  Mt19937::seed(1);
  Profile::reset();
  EXPECT_EQ(Profile::userId, 50000 + draw);
}

// The text fixes key names, order and form: times are quoted, other numbers bare. Renaming a key
// here means that profiles already stored no longer supply that value and load its missing-key
// default. The test does not set timeStamp; saveReal stamps it with the fixture's time.
TEST_F(ProfileStore, DocumentIsExactLayout) {
  Profile::reset();
  Profile::userId = 123456;
  Profile::userName = "Ann \"A\"";
  Profile::difficulty = 2;
  Profile::winsCount = 4;
  Profile::loseCount = 3;
  Profile::sounds = false;
  Profile::installTime = 1700000000;
  Profile::sessionsCount = 9;
  Profile::saveReal();
  EXPECT_EQ(readFile("profile.json"),
            "{\n"
            "\"timeStamp\":\"1704067200\",\n"
            "\"version\":1,\n"
            "\"termsAccepted\":0,\n"
            "\"difficulty\":2,\n"
            "\"sounds\":0,\n"
            "\"music\":1,\n"
            "\"cheats\":1,\n"
            "\"loseCount\":3,\n"
            "\"winsCount\":4,\n"
            "\"reviewed\":0,\n"
            "\"userId\":123456,\n"
            "\"userName\":\"Ann \\\"A\\\"\",\n"
            "\"gamesTotal\":0,\n"
            "\"gamesReview\":0,\n"
            "\"roundsTotal\":0,\n"
            "\"lastGameTime\":\"0\",\n"
            "\"lang\":\"en\",\n"
            "\"sessionsCount\":9,\n"
            "\"installTime\":\"1700000000\",\n"
            "\"generateLeadSend\":0,\n"
            "\"handsPlayed\":0,\n"
            "\"system_notifications_enabled\":1,\n"
            "\"JSON_END\":\"JSON_END\"\n"
            "}");
  EXPECT_TRUE(events_.empty());
}

// A value for every persisted member that is neither its reset value nor its missing-key value: texts with
// escapes and UTF-8, times beyond 32 bits, counters near their top.
void setEveryMemberApart() {
  // The running number sets neighbouring fields apart, so a value loaded from the wrong key is
  // noticed.
  int n = 0;
  for (const ProfileField& field : Profile::fields()) {
    ++n;
    // A field holds one of the four alternatives, so just one of these get_if calls gives a
    // pointer. 2147483000 + n leaves room for 647 fields before the 32-bit top.
    if (auto* f = std::get_if<ProfileValue<int32_t>>(&field.value)) *f->member = 2147483000 + n;
    // A bool has no third value to pick, so it takes the opposite of what a missing key would
    // give.
    if (auto* f = std::get_if<ProfileValue<bool>>(&field.value)) *f->member = !f->missing;
    if (auto* f = std::get_if<ProfileValue<time_t>>(&field.value)) *f->member = time_t{4102444800} + n;
    // The key inside the text makes each string unique, and the line break, quotes and two-byte
    // character put the escaping to work.
    if (auto* f = std::get_if<ProfileValue<std::string>>(&field.value)) {
      *f->member = std::string("line\n\"") + field.key + "\" \xc3\xa9";
    }
  }
}

TEST_F(ProfileStore, EveryPersistedMemberRoundTrips) {
  setEveryMemberApart();
  Profile::saveReal();
  // Taken after saveReal, which stamps timeStamp. Values taken before it would hold the old stamp
  // and differ from what load brings back.
  const std::vector<Profile::FieldValue> saved = Profile::persistedValues();
  const std::string written = readFile("profile.json");

  Profile::reset();
  // Guards the test itself: if reset changed nothing, the comparison after load would pass even
  // when load did nothing.
  ASSERT_NE(Profile::persistedValues(), saved);
  Profile::load();
  EXPECT_TRUE(Profile::loaded);
  EXPECT_EQ(Profile::persistedValues(), saved);
  EXPECT_EQ(Profile::timeStamp, 1704067200);
  EXPECT_TRUE(events_.empty());
  // Saved again at the same time, the document is the same text.
  Profile::saveReal();
  EXPECT_EQ(readFile("profile.json"), written);
}

// The document stores only the code; the number is worked out from it on load, here "de" to 4,
// replacing the 0 from SetUp.
TEST_F(ProfileStore, LanguageTypeFollowsTheLoadedCode) {
  writeFile("profile.json", documentOf("\"lang\":\"de\",\n"));
  Profile::load();
  EXPECT_EQ(Profile::lang, "de");
  EXPECT_EQ(Profile::langType, 4);
}

// The document of a profile whose only values of their own are the guest identity and the two fields reset
// leaves as they were; every other line holds the value a fresh profile starts with.
std::string freshDocument(const std::string& installTime, bool generateLeadSend) {
  // Reads the current profile, so call it only after the reset or load that settled the guest
  // identity.
  const std::string id = std::to_string(Profile::userId);
  return "{\n\"timeStamp\":\"1704067200\",\n\"version\":1,\n\"termsAccepted\":0,\n\"difficulty\":0,\n\"sounds\":1,\n"
         "\"music\":1,\n\"cheats\":1,\n\"loseCount\":0,\n\"winsCount\":0,\n\"reviewed\":0,\n\"userId\":" +
         id + ",\n\"userName\":\"Guest_" + id +
         "\",\n\"gamesTotal\":0,\n\"gamesReview\":0,\n\"roundsTotal\":0,\n\"lastGameTime\":\"0\",\n\"lang\":\"en\",\n"
         "\"sessionsCount\":0,\n\"installTime\":\"" +
         installTime + "\",\n\"generateLeadSend\":" + (generateLeadSend ? "1" : "0") +
         ",\n\"handsPlayed\":0,\n\"system_notifications_enabled\":1,\n\"JSON_END\":\"JSON_END\"\n}";
}

TEST_F(ProfileStore, ResetGivesEveryFieldItsFreshValue) {
  setEveryMemberApart();
  // Given known values because reset keeps these two: they must appear unchanged in the document
  // below.
  Profile::installTime = 1600000000;
  Profile::generateLeadSend = true;
  Profile::gamesCurrent = 4;
  Profile::roundsCurrent = 9;
  Profile::loaded = true;
  Profile::reset();
  // These three are not part of the document, so the text comparison at the end cannot cover them.
  EXPECT_EQ(Profile::gamesCurrent, 0);
  EXPECT_EQ(Profile::roundsCurrent, 0);
  EXPECT_FALSE(Profile::loaded);
  Profile::saveReal();
  EXPECT_EQ(readFile("profile.json"), freshDocument("1600000000", true));
}

// The first seeded reset learns which guest the seed gives, and the second seeding makes load draw
// the same one. Setting every member apart in between shows that load assigns defaults and does
// not merely leave old values. Unlike reset, a load without the keys puts installTime back to 0
// and generateLeadSend to false. A document that parses counts as loaded even when empty, and
// requests no save.
TEST_F(ProfileStore, MissingKeysLoadTheirDefaultsAndTheGuestIdentity) {
  Mt19937::seed(77);
  Profile::reset();
  const int32_t guestId = Profile::userId;
  setEveryMemberApart();
  writeFile("profile.json", documentOf(""));
  Mt19937::seed(77);
  Profile::load();
  EXPECT_TRUE(Profile::loaded);
  EXPECT_EQ(Profile::userId, guestId);
  EXPECT_EQ(Profile::timeStamp, 0);
  EXPECT_EQ(Profile::needSave, 0);
  EXPECT_TRUE(events_.empty());
  Profile::saveReal();
  EXPECT_EQ(readFile("profile.json"), freshDocument("0", false));
}

struct IdentityCase {
  const char* name;
  // Field lines placed as they are between the document's opening line and its closing field.
  const char* fields;
  bool stored;  // the document's identity is taken; else the guest identity stays
  // Compared only when stored is true, as is userName; the other rows leave 0 and nullptr here.
  int32_t userId;
  const char* userName;
};

void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

// The id has to be a JSON number and the name a JSON text. This is stricter than the plain integer
// reader, which turns a present value of another type into 0: here "123456", null and true all
// refuse the pair. A fraction is still a number, so 123.9 gives 123, and an empty name is still a
// text.
const IdentityCase kIdentities[] = {
    {"BothStored", "\"userId\":123456,\n\"userName\":\"Ann\",\n", true, 123456, "Ann"},
    {"FractionalIdCutTowardZero", "\"userId\":123.9,\n\"userName\":\"Ann\",\n", true, 123, "Ann"},
    {"EmptyNameIsAName", "\"userId\":5,\n\"userName\":\"\",\n", true, 5, ""},
    {"IdMissing", "\"userName\":\"Ann\",\n", false, 0, nullptr},
    {"NameMissing", "\"userId\":123456,\n", false, 0, nullptr},
    {"BothMissing", "", false, 0, nullptr},
    {"IdAsText", "\"userId\":\"123456\",\n\"userName\":\"Ann\",\n", false, 0, nullptr},
    {"IdNull", "\"userId\":null,\n\"userName\":\"Ann\",\n", false, 0, nullptr},
    {"IdTrue", "\"userId\":true,\n\"userName\":\"Ann\",\n", false, 0, nullptr},
    {"NameAsNumber", "\"userId\":123456,\n\"userName\":5,\n", false, 0, nullptr},
    {"NameAsList", "\"userId\":123456,\n\"userName\":[\"Ann\"],\n", false, 0, nullptr},
};

class ProfileIdentity : public ProfileStore, public testing::WithParamInterface<IdentityCase> {};

// Half an identity is not mixed with half a guest. With the name missing, the stored 123456 is
// dropped as well, and both the guest number and its matching name stay. The document still counts
// as loaded. Seeding twice with 31 makes load draw the guest already noted.
TEST_P(ProfileIdentity, TakenOnlyAsAWholePair) {
  Mt19937::seed(31);
  Profile::reset();
  const int32_t guestId = Profile::userId;
  const std::string guestName = Profile::userName;
  writeFile("profile.json", documentOf(GetParam().fields));
  Mt19937::seed(31);
  Profile::load();
  ASSERT_TRUE(Profile::loaded);
  if (GetParam().stored) {
    EXPECT_EQ(Profile::userId, GetParam().userId);
    EXPECT_EQ(Profile::userName, GetParam().userName);
  } else {
    EXPECT_EQ(Profile::userId, guestId);
    EXPECT_EQ(Profile::userName, guestName);
  }
}

INSTANTIATE_TEST_SUITE_P(ProfileStore, ProfileIdentity, testing::ValuesIn(kIdentities), testsupport::ParamName());

// Adding 1 to 2147483647 would overflow a signed integer, which is undefined in C++, so the top
// has to be checked before the addition. 2147483646 still moves up by one; the top stays put.
TEST(ProfileCounter, IncrementStopsAtTheTop) {
  const struct {
    int32_t before;
    int32_t after;
  } cases[] = {{0, 1}, {-5, -4}, {2147483646, 2147483647}, {2147483647, 2147483647}};
  for (const auto& c : cases) {
    int32_t counter = c.before;
    Profile::increment(counter);
    EXPECT_EQ(counter, c.after) << c.before;
  }
}

// A newer version is reported but does not block loading: the known keys are taken and the unknown
// one is passed over. The event carries the found version first, then the supported one.
TEST_F(ProfileStore, NewerVersionIsLoggedOnceAndLoadedCompletely) {
  writeFile("profile.json", documentOf("\"version\":2,\n\"difficulty\":2,\n\"userId\":9,\n\"userName\":\"Zed\",\n"
                                       "\"lang\":\"fr\",\n\"unknownKey\":5,\n"));
  Profile::load();
  EXPECT_TRUE(Profile::loaded);
  EXPECT_EQ(Profile::difficulty, 2);
  EXPECT_EQ(Profile::userName, "Zed");
  EXPECT_EQ(Profile::lang, "fr");
  EXPECT_EQ(Profile::langType, 2);
  EXPECT_EQ(events_, std::vector<std::string>{"ErrorSave|version!=PROFILE_VERSION|2 != 1"});
}

// The missing brace makes the whole document unreadable, so the difficulty of 2 in it is not
// taken. Unlike a missing file this is logged, but both request a save, which will replace the
// damaged file.
TEST_F(ProfileStore, DamagedDocumentKeepsResetValuesAndIsLogged) {
  writeFile("profile.json", "{\"difficulty\":2");
  Profile::load();
  EXPECT_FALSE(Profile::loaded);
  EXPECT_EQ(Profile::difficulty, 0);
  EXPECT_EQ(Profile::needSave, 1);
  EXPECT_EQ(events_, std::vector<std::string>{"ErrorSave|profile.json|load json = NULL"});
}

// A fresh process (the threadsafe style runs the statement in a new run of this program). Reset leaves the
// install time and the new-player flag alone, so a damaged profile is replaced with the values a process
// starts with: no install time and no new-player event sent.
class ProfileProcessStartDeathTest : public storagetest::StoreFixture {};

// gtest runs suites whose names end in DeathTest before the others. The statement checks its own
// results, because an EXPECT failing in the child process would not be counted in the parent; only
// the exit code and the text on stderr come back. The fallback texts "missing" and "unreadable"
// tell a lost key from a broken document when the match fails.
TEST_F(ProfileProcessStartDeathTest, DamagedProfileIsReplacedWithoutInstallTimeOrLeadSent) {
  // The other style, "fast", only forks, so the child would inherit static members already changed
  // by earlier tests, and the start values could not be seen.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        writeFile("profile.json", "{");
        Profile::load();
        const bool written = Profile::saveReal();
        const std::unique_ptr<engine::JsonDoc> doc = engine::JsonDoc::parse(readFile("profile.json"));
        const std::string installTime = doc ? doc->root().getString("installTime", "missing") : "unreadable";
        const int leadSent = doc ? doc->root().getInt("generateLeadSend", -1) : -1;
        std::fprintf(stderr, "written %d, installTime %s, generateLeadSend %d\n", written ? 1 : 0, installTime.c_str(),
                     leadSent);
        std::_Exit(written && installTime == "0" && leadSent == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "written 1, installTime 0, generateLeadSend 0");
}

// A request only raises the count and touches no file, so asking often costs no disk writes. The
// count is cleared elsewhere, by the flush that writes.
TEST_F(ProfileStore, SaveRequestsOnlyCount) {
  Profile::save();
  Profile::save();
  EXPECT_EQ(Profile::needSave, 2);
  EXPECT_FALSE(fileExists("profile.json"));
}

struct DeviceLanguageCase {
  const char* device;
  const char* lang;
  int32_t langType;  // the profile's number before the reset is 77
};

void PrintTo(const DeviceLanguageCase& c, std::ostream* os) { *os << c.device; }

// The part before the underscore chooses the language, so region and encoding do not matter. For
// it_IT there is no match: the code becomes "en", but the number stays at the 77 set before the
// reset, since reset changes it only when the device language is found.
const DeviceLanguageCase kDeviceLanguages[] = {
    {"en_GB.UTF-8", "en", 0}, {"fr_FR", "fr", 2}, {"es", "es", 5}, {"de_AT", "de", 4}, {"it_IT", "en", 77},
};

class ProfileDeviceLanguage : public ProfileStore, public testing::WithParamInterface<DeviceLanguageCase> {};

TEST_P(ProfileDeviceLanguage, ResetStartsInDeviceLanguageWhenItHasStrings) {
  LanguageApp app;
  engine::Application::setDeviceLanguageCode(GetParam().device);
  Profile::langType = 77;
  Profile::reset();
  EXPECT_EQ(Profile::lang, GetParam().lang);
  EXPECT_EQ(Profile::langType, GetParam().langType);
}

// Test names may hold only letters, digits and underscores, which rules out a device code such as
// en_GB.UTF-8. The expected language is used instead, and since "en" occurs twice the index keeps
// the names unique: en0 and en4.
INSTANTIATE_TEST_SUITE_P(ProfileStore, ProfileDeviceLanguage, testing::ValuesIn(kDeviceLanguages),
                         [](const auto& test) { return std::string(test.param.lang) + std::to_string(test.index); });

// Compares addresses, not contents: each lookup must return the row inside the table itself. A
// lookup that finds nothing gives nullptr and not English, so callers have to choose their own
// fallback.
TEST(LanguageTable, EveryWayToNameALanguageFindsItsRow) {
  ASSERT_EQ(&Language::english(), &Language::all().front());
  EXPECT_STREQ(Language::english().code, "en");
  for (const Language& language : Language::all()) {
    EXPECT_EQ(Language::byCode(language.code), &language) << language.code;
    EXPECT_EQ(Language::byEngineType(language.engineType), &language) << language.code;
    // Not every row needs an old record byte, so a row without one is skipped here.
    if (language.oldRecordByte) {
      EXPECT_EQ(Language::byOldRecordByte(*language.oldRecordByte), &language) << language.code;
    }
  }
  EXPECT_EQ(Language::byCode("xx"), nullptr);
  // Codes are compared with their letter case, unlike the keys of the JSON readers.
  EXPECT_EQ(Language::byCode("FR"), nullptr);
  EXPECT_EQ(Language::byCode(""), nullptr);
  EXPECT_EQ(Language::byEngineType(engine::LanguageType::Other), nullptr);
  // The cast to int makes a failure print the number; an int8_t would be streamed as a character.
  for (const int8_t byte : {0, 4, -1, 127}) EXPECT_EQ(Language::byOldRecordByte(byte), nullptr) << int{byte};
}

TEST(ProfileLanguage, NextLanguageCyclesAndUnknownCodesGiveEnglish) {
  // Starting from "en", the fourth step returns to it and the fifth repeats the first, which
  // proves that the cycle closes.
  const char* const cycle[] = {"fr", "es", "de", "en", "fr"};
  Profile::lang = "en";
  for (const char* expected : cycle) {
    Profile::nextLang();
    EXPECT_EQ(Profile::lang, expected);
    EXPECT_EQ(Profile::langType, Profile::getLangTypeByString(expected));
  }
  // An unknown code has no place in the cycle, so the next step goes to English and also replaces
  // the stale number 9 with 0. Since 0 is the number of English as well, getLangTypeByString
  // cannot tell a caller that a code was unknown.
  Profile::lang = "it";
  Profile::langType = 9;
  Profile::nextLang();
  EXPECT_EQ(Profile::lang, "en");
  EXPECT_EQ(Profile::langType, 0);
  EXPECT_EQ(Profile::getLangTypeByString("xx"), 0);
  Profile::lang = "zh-tw";
  EXPECT_TRUE(Profile::useSystemFont());
  Profile::lang = "de";
  EXPECT_FALSE(Profile::useSystemFont());
}

}  // namespace
