// The profile store: reset values, the document's exact text, defaults for missing keys, and versions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "game/rules/Mt19937.h"
#include "storage/Profile.h"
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
    Mt19937::seed(5489);
    Profile::needSave = 0;
    Profile::langType = 0;
  }
  void TearDown() override {
    engine::Application::setDeviceLanguageCode("");
    StoreFixture::TearDown();
  }
};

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

TEST_F(ProfileStore, GuestNumberIsDrawnFromTheGameGenerator) {
  Mt19937::seed(1);
  const int draw = Mt19937::rand(900000);
  Mt19937::seed(1);
  Profile::reset();
  EXPECT_EQ(Profile::userId, 50000 + draw);
}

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

TEST_F(ProfileStore, EveryPersistedMemberRoundTrips) {
  Profile::reset();
  Profile::termsAccepted = 1;
  Profile::difficulty = 1;
  Profile::sounds = false;
  Profile::music = false;
  Profile::cheats = false;
  Profile::loseCount = 11;
  Profile::winsCount = 12;
  Profile::reviewed = true;
  Profile::userId = 777777;
  Profile::userName = "line\nbreak \xc3\xa9";
  Profile::gamesTotal = 23;
  Profile::gamesReview = 5;
  Profile::roundsTotal = 140;
  Profile::lastGameTime = 4102444800;
  Profile::lang = "de";
  Profile::sessionsCount = 31;
  Profile::installTime = 1600000000;
  Profile::generateLeadSend = true;
  Profile::handsPlayed = 99;
  Profile::system_notifications_enabled = false;
  Profile::saveReal();
  const std::string written = readFile("profile.json");

  Profile::load();
  EXPECT_TRUE(Profile::loaded);
  EXPECT_EQ(Profile::termsAccepted, 1);
  EXPECT_EQ(Profile::difficulty, 1);
  EXPECT_FALSE(Profile::sounds);
  EXPECT_FALSE(Profile::music);
  EXPECT_FALSE(Profile::cheats);
  EXPECT_EQ(Profile::loseCount, 11);
  EXPECT_EQ(Profile::winsCount, 12);
  EXPECT_TRUE(Profile::reviewed);
  EXPECT_EQ(Profile::userId, 777777);
  EXPECT_EQ(Profile::userName, "line\nbreak \xc3\xa9");
  EXPECT_EQ(Profile::gamesTotal, 23);
  EXPECT_EQ(Profile::gamesReview, 5);
  EXPECT_EQ(Profile::roundsTotal, 140);
  EXPECT_EQ(Profile::lastGameTime, 4102444800);
  EXPECT_EQ(Profile::lang, "de");
  EXPECT_EQ(Profile::langType, 4);
  EXPECT_EQ(Profile::sessionsCount, 31);
  EXPECT_EQ(Profile::installTime, 1600000000);
  EXPECT_TRUE(Profile::generateLeadSend);
  EXPECT_EQ(Profile::handsPlayed, 99);
  EXPECT_FALSE(Profile::system_notifications_enabled);
  EXPECT_EQ(Profile::timeStamp, 1704067200);
  // Saved again at the same time, the document is the same text.
  Profile::saveReal();
  EXPECT_EQ(readFile("profile.json"), written);
}

TEST_F(ProfileStore, MissingKeysLoadTheirDefaults) {
  writeFile("profile.json", documentOf(""));
  Profile::load();
  EXPECT_TRUE(Profile::loaded);
  EXPECT_EQ(Profile::userName, "<username>");
  EXPECT_EQ(Profile::userId, 0);
  EXPECT_EQ(Profile::lang, "en");
  EXPECT_TRUE(Profile::sounds);
  EXPECT_TRUE(Profile::music);
  EXPECT_TRUE(Profile::cheats);
  EXPECT_TRUE(Profile::system_notifications_enabled);
  EXPECT_FALSE(Profile::reviewed);
  EXPECT_EQ(Profile::installTime, 0);
  EXPECT_EQ(Profile::needSave, 0);
  EXPECT_TRUE(events_.empty());
}

TEST_F(ProfileStore, NewerVersionIsLoggedOnceAndLoadedCompletely) {
  writeFile("profile.json", documentOf("\"version\":2,\n\"difficulty\":2,\n\"userName\":\"Zed\",\n\"lang\":\"fr\",\n"
                                       "\"unknownKey\":5,\n"));
  Profile::load();
  EXPECT_TRUE(Profile::loaded);
  EXPECT_EQ(Profile::difficulty, 2);
  EXPECT_EQ(Profile::userName, "Zed");
  EXPECT_EQ(Profile::lang, "fr");
  EXPECT_EQ(Profile::langType, 2);
  EXPECT_EQ(events_, std::vector<std::string>{"ErrorSave|version!=PROFILE_VERSION|2 != 1"});
}

TEST_F(ProfileStore, DamagedDocumentKeepsResetValuesAndIsLogged) {
  writeFile("profile.json", "{\"difficulty\":2");
  Profile::load();
  EXPECT_FALSE(Profile::loaded);
  EXPECT_EQ(Profile::difficulty, 0);
  EXPECT_EQ(Profile::needSave, 1);
  EXPECT_EQ(events_, std::vector<std::string>{"ErrorSave|profile.json|load json = NULL"});
}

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

INSTANTIATE_TEST_SUITE_P(ProfileStore, ProfileDeviceLanguage, testing::ValuesIn(kDeviceLanguages),
                         [](const auto& info) { return std::string(info.param.lang) + std::to_string(info.index); });

TEST(ProfileLanguage, NextLanguageCyclesAndUnknownCodesGiveEnglish) {
  const char* const cycle[] = {"fr", "es", "de", "en", "fr"};
  Profile::lang = "en";
  for (const char* expected : cycle) {
    Profile::nextLang();
    EXPECT_EQ(Profile::lang, expected);
    EXPECT_EQ(Profile::langType, Profile::getLangTypeByString(expected));
  }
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
