// A continued game deals on as the uninterrupted one would: "deal.json" beside the saved game keeps the
// generator's seed and the deals drawn; without a readable one the seeding of a new table is used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/ExpertPlayer.h"
#include "game/rules/Mt19937.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "table/TableFixture.h"

namespace {

using tabletest::TableFixture;

constexpr unsigned kSeed = 5;

using Hands = std::vector<std::vector<std::pair<int, int>>>;

Hands handsOf(const GameState& state) {
  Hands hands;
  for (const PlayerState& p : state.players) {
    hands.emplace_back();
    for (const CardState& c : p.hand) hands.back().emplace_back(c.suit, c.value);
  }
  return hands;
}

// The n-th deal (from 1) of the seed, drawn on a scratch record.
Hands dealOfSeed(unsigned seed, int n) {
  const GameState kept = Game::gstate;
  Mt19937::seed(seed);
  for (int i = 0; i < n; ++i) Game::initPlayers();
  const Hands hands = handsOf(Game::gstate);
  Game::gstate = kept;
  return hands;
}

class TableDeal : public TableFixture {
 protected:
  // A game played into round 1's bidding, then read back from the stores as the next launch would, with the
  // generator moved elsewhere meanwhile; the hands of round 2 once round 1 has been played from there.
  Hands continueIntoRoundTwo(const std::function<void()>& beforeRelaunch) {
    Game* table = newTable({1920, 1080}, kSeed);
    EXPECT_TRUE(playUntil(table, [&] { return g().round == 1 && humanMayBid(table); }));
    frames(2);
    beforeRelaunch();
    Game::saveReset();
    Scores::load();
    EXPECT_TRUE(Game::saveIsExist());
    EXPECT_EQ(g().round, 1);
    Mt19937::seed(12345);
    Game* again = openTable();
    EXPECT_TRUE(playUntil(again, [&] { return g().round == 2 && g().step == 1; }));
    return handsOf(g());
  }
  std::string dealFile() const { return dataDir_ + "/deal.json"; }
};

TEST_F(TableDeal, AContinuedGameDealsTheNextRoundOfTheUninterruptedOne) {
  const Hands round2 = continueIntoRoundTwo([&] { EXPECT_TRUE(std::filesystem::exists(dealFile())); });
  EXPECT_EQ(round2, dealOfSeed(kSeed, 3));
}

// An expert game read back from the stores plays on as the uninterrupted one: the expert's generator is
// seeded from the record's seed again, wherever it was left meanwhile. Round 1 is played after the launch.
TEST_F(TableDeal, AContinuedExpertGamePlaysOnAsTheUninterruptedOne) {
  // Few samples, so that the choices hang on the expert's seed; the budget is this thread's.
  expert::setBudget(expert::Budget{4, 6, 3});
  const auto scoresAfterRoundOne = [&](bool relaunch) {
    launchAt({1920, 1080}, kSeed);
    Profile::difficulty = 3;
    Game::saveReset();
    Game* table = openTable();
    EXPECT_TRUE(playUntil(table, [&] { return g().round == 1 && humanMayBid(table); }));
    if (relaunch) {
      frames(2);
      Game::saveReset();
      Scores::load();
      EXPECT_EQ(g().round, 1);
      expert::setGameSeed(12345);
      table = openTable();
    }
    EXPECT_TRUE(playUntil(table, [&] { return g().round == 2 && g().step == 1; }));
    return std::pair{g().score_we, g().score_them};
  };
  const std::pair<int, int> uninterrupted = scoresAfterRoundOne(false);
  TearDown();
  SetUp();
  EXPECT_EQ(scoresAfterRoundOne(true), uninterrupted);
  expert::setBudget(expert::Budget{});
}

TEST_F(TableDeal, WithoutAReadableRecordTheTablesSeedingDeals) {
  // A good record padded past the stores' megabyte counts as damaged, as a stored document does.
  const std::string padded = "{\"seed\":\"5\",\"deals\":2}" + std::string(Scores::kMaxDocumentBytes, ' ');
  const std::optional<std::string> kDamaged[] = {std::nullopt, "{\"seed\":\"5\",\"deals\":-1}", "{\"deals\":2}",
                                                 "not json", padded};
  for (const std::optional<std::string>& text : kDamaged) {
    const Hands round2 = continueIntoRoundTwo([&] {
      std::filesystem::remove(dealFile());
      if (text) std::ofstream(dealFile()) << *text;
    });
    // The fixed seed stands in for the clock: the table starts its deals afresh.
    EXPECT_EQ(round2, dealOfSeed(kSeed, 1)) << (text ? text->substr(0, 40) : "no file");
    EXPECT_NE(round2, dealOfSeed(kSeed, 3));
    TearDown();
    SetUp();
  }
}

}  // namespace
