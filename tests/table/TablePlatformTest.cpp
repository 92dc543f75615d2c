// What the table asks of the platform: an interstitial advert between rounds (never after the first round of
// the player's first game), and hand rows kept above a bottom banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "storage/Profile.h"
#include "support/ParamName.h"
#include "support/core/FakeJava.h"
#include "table/TableFixture.h"

namespace {

using tabletest::TableFixture;

class TablePlatform : public TableFixture {
 protected:
  int advertsShown() const {
    const std::vector<std::string> calls = java_.invocations();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
      return call.rfind("smart_interstitial_show(", 0) == 0;
    }));
  }
  // Adverts shown by the end of each of the first `rounds` rounds.
  std::vector<int> advertsByRound(int rounds) {
    Game* table = newTable({1920, 1080});
    std::vector<int> shown;
    for (int r = 0; r < rounds; ++r) {
      EXPECT_TRUE(playUntil(table, [&] { return g().round == r && g().step == 5; }));
      shown.push_back(advertsShown());
      EXPECT_TRUE(playUntil(table, [&] { return g().round == r + 1; }));
    }
    return shown;
  }

  platformtest::FakeJava java_;
};

struct AdvertCase {
  const char* name;
  int every;  // Profile::interstitialRound, from the platform's remote settings
  std::vector<int> shown;
};

const AdvertCase kAdverts[] = {
    {"EverySecondRound", 2, {0, 1, 1, 2, 2}},
    {"EveryRound", 1, {0, 1, 2, 3, 4}},
    {"EveryThirdRound", 3, {0, 1, 1, 1, 2}},
    // A setting of 0 cannot divide the rounds: it counts as every round.
    {"ZeroCountsAsEveryRound", 0, {0, 1, 2, 3, 4}},
};

class TableAdvert : public TablePlatform, public testing::WithParamInterface<AdvertCase> {};

TEST_P(TableAdvert, FollowsTheRoundsButNotThePlayersVeryFirst) {
  java_.booleans["canShowSmartInterstitial"] = JNI_TRUE;
  Profile::interstitialRound = GetParam().every;
  EXPECT_EQ(advertsByRound(static_cast<int>(GetParam().shown.size())), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Settings, TableAdvert, testing::ValuesIn(kAdverts), testsupport::ParamName());

TEST_F(TablePlatform, WithoutAnAdvertToShowTheCounterWaits) {
  EXPECT_EQ(advertsByRound(3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(g().score_int, 0);
}

struct BannerCase {
  const char* name;
  engine::Size frame;
};

const BannerCase kBanners[] = {{"Landscape", {1920, 1080}}, {"Portrait", {1080, 1920}}};

class TableBanner : public TablePlatform, public testing::WithParamInterface<BannerCase> {};

TEST_P(TableBanner, HandRowsStayAboveTheBanner) {
  java_.floats["getBannerAdHeightPercent"] = 0.3f;
  Game* table = newTable(GetParam().frame);
  ASSERT_GT(app_->bannerHeight, 0);
  const float ch = table->getCardHeight();
  // A greyed card of the lower row ends above the banner (the raise is truncated to whole units).
  EXPECT_GE(table->getHandYLow() - ch * 0.5f, app_->bannerHeight + ch * 0.03f - 1);
  for (const CardState& c : g().players[PLAYER_BOTTOM].hand)
    EXPECT_GE(c.node->getPositionY() - ch * 0.5f, app_->bannerHeight - 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, TableBanner, testing::ValuesIn(kBanners), testsupport::ParamName());

}  // namespace
