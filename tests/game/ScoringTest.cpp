// A round's results: contracts, bags and their penalty, Nil; applying them; the end of the game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/rules/TableEvents.h"
#include "support/ParamName.h"
#include "support/rules/RulesFixture.h"

namespace {

// The pair is bottom and top when the row is played for We, left and right when it is played for
// Them.
struct SideCase {
  const char* name;
  int bid1, tricks1, bid2, tricks2;  // bottom and top
  int before;
  GameResult expected;  // bid, tricks, points, nil, bags, bagsPenalty, roundPoints, scoreBefore, scoreAfter
};

// Bags already held are the total's distance above the next lower multiple of ten: 247 holds 7,
// and -33 holds 7 as well, because it lies 7 above -40. With 3 new bags both reach ten, so the
// round is 60 + 3 - 100 = -37. Starting from 9, 11 new bags make 20 and cost two penalties. Tricks
// of a broken Nil still count towards the partner's contract.
const SideCase kSides[] = {
    {"MadeWithOneBag", 4, 5, 3, 3, 0, {7, 8, 70, 0, 1, 0, 71, 0, 71}},
    {"SetLosesTenPerTrickBid", 2, 1, 3, 3, 100, {5, 4, -50, 0, 0, 0, -50, 100, 50}},
    {"NilKeptWithPartnerOvertrick", 0, 0, 4, 5, 0, {4, 5, 40, 100, 1, 0, 141, 0, 141}},
    {"NilBrokenButContractMade", 0, 2, 4, 3, 0, {4, 5, 40, -100, 1, 0, -59, 0, -59}},
    {"DoubleNilKept", 0, 0, 0, 0, 0, {0, 0, 0, 200, 0, 0, 200, 0, 200}},
    {"DoubleNilBothBroken", 0, 6, 0, 7, 0, {0, 13, 0, -200, 13, -100, -287, 0, -287}},
    {"TenthBagCostsHundred", 3, 5, 3, 4, 247, {6, 9, 60, 0, 3, -100, -37, 247, 210}},
    {"BagsBelowTenCostNothing", 3, 4, 3, 4, 247, {6, 8, 60, 0, 2, 0, 62, 247, 309}},
    {"NegativeTotalsCountBagsFromTheLastDigit", 3, 5, 3, 4, -33, {6, 9, 60, 0, 3, -100, -37, -33, -70}},
    {"ElevenBagsAtOnceCostOneHundred", 1, 12, 0, 0, 0, {1, 12, 10, 100, 11, -100, 21, 0, 21}},
    {"BagsCrossingTwoTensCostTwoHundred", 1, 12, 0, 0, 9, {1, 12, 10, 100, 11, -200, -79, 9, -70}},
};

// RulesFixture is already a test fixture, so the row comes in through WithParamInterface;
// TestWithParam would add a second testing::Test base.
class SideResult : public RulesFixture, public testing::WithParamInterface<SideCase> {};

TEST_P(SideResult, WeMatchesTable) {
  const SideCase& c = GetParam();
  seat(PLAYER_BOTTOM).bid = c.bid1;
  seat(PLAYER_BOTTOM).tricks = c.tricks1;
  seat(PLAYER_TOP).bid = c.bid2;
  seat(PLAYER_TOP).tricks = c.tricks2;
  g().score_we = c.before;
  GameResult we, them;
  GameRules::thinkGameResults(we, them);
  EXPECT_EQ(we, c.expected);
  EXPECT_EQ(g().score_we, c.before);  // showing the result changes nothing
}

// Runs the same rows through the other partnership, so a scoring rule that treats the two sides
// differently fails here.
TEST_P(SideResult, ThemMatchesTable) {
  const SideCase& c = GetParam();
  seat(PLAYER_LEFT).bid = c.bid1;
  seat(PLAYER_LEFT).tricks = c.tricks1;
  seat(PLAYER_RIGHT).bid = c.bid2;
  seat(PLAYER_RIGHT).tricks = c.tricks2;
  g().score_them = c.before;
  GameResult we, them;
  GameRules::thinkGameResults(we, them);
  EXPECT_EQ(them, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rounds, SideResult, testing::ValuesIn(kSides), testsupport::ParamName());

class RoundTotals : public RulesFixture {};

TEST_F(RoundTotals, ConfirmingAddsBothSides) {
  g().score_we = 247;
  g().score_them = -33;
  seat(PLAYER_BOTTOM).bid = 4;
  seat(PLAYER_BOTTOM).tricks = 5;
  seat(PLAYER_TOP).bid = 3;
  seat(PLAYER_TOP).tricks = 3;
  seat(PLAYER_LEFT).bid = 2;
  seat(PLAYER_LEFT).tricks = 1;
  seat(PLAYER_RIGHT).bid = 3;
  seat(PLAYER_RIGHT).tricks = 3;
  // We bid 7 and took 8: 247 holds 7 bags, the new one makes 8, so no penalty falls due and the
  // round is 70 + 1. Them bid 5 and took 4, which loses 50.
  GameRules::memoryGameEndResults();
  EXPECT_EQ(g().score_we, 247 + 71);
  EXPECT_EQ(g().score_them, -33 - 50);
}

struct FinalCase {
  int we, them;
  bool final;
  GameSide winner;  // by the totals, also while the game goes on
};

constexpr GameSide kWe = GameSide::We;
constexpr GameSide kThem = GameSide::Them;

// The game ends once a side has 500 or more and the totals differ, so 500 to 500 plays on. We wins
// only when strictly ahead; a tie reports Them.
const FinalCase kFinals[] = {
    {510, 480, true, kWe},
    {500, 500, false, kThem},
    {480, 520, true, kThem},
    {499, 499, false, kThem},
    {-900, 300, false, kThem},
    {500, 499, true, kWe},
    {720, 650, true, kWe},
    {0, 0, false, kThem},
    {499, 500, true, kThem},
    {-20, -30, false, kWe},
    // Totals from a damaged save: the winner is still told without overflowing.
    {INT32_MAX, INT32_MIN, true, kWe},
    {INT32_MIN, INT32_MAX, true, kThem},
};

class GameFinal : public RulesFixture, public testing::WithParamInterface<FinalCase> {};

TEST_P(GameFinal, MatchesTable) {
  EXPECT_EQ(GameRules::isGameFinal(GetParam().we, GetParam().them), GetParam().final);
  g().score_we = GetParam().we;
  g().score_them = GetParam().them;
  EXPECT_EQ(GameRules::isGameFinal(), GetParam().final);
  // checkGameFinal answers false while no game exists, so the flag must be set before its result
  // can follow the totals.
  g().exist = true;
  EXPECT_EQ(GameRules::checkGameFinal(), GetParam().final);
  EXPECT_EQ(GameRules::getGameWinner(GetParam().we, GetParam().them), GetParam().winner);
  EXPECT_EQ(GameRules::getGameWinner(), GetParam().winner);
}

INSTANTIATE_TEST_SUITE_P(Totals, GameFinal, testing::ValuesIn(kFinals));

// Writes one word per notification, so a single string comparison checks how many came, in what
// order and with which flag.
class CountedRounds : public TableEvents {
 public:
  std::string log;
  void roundCounted(bool final) override { log += final ? "final " : "more "; }
};

// As a TEST_F on a parameterised fixture this runs once without a row, so it must not call
// GetParam().
TEST_F(GameFinal, WithoutAGameNothingIsCounted) {
  CountedRounds events;
  GameRules::tableEvents = &events;
  g().score_we = 600;
  g().exist = false;
  EXPECT_FALSE(GameRules::checkGameFinal());
  EXPECT_EQ(GameRules::getScoreWe(), 0);
  EXPECT_EQ(events.log, "");
  g().exist = true;
  EXPECT_TRUE(GameRules::checkGameFinal());
  // Levels the totals at 600, so the second counted round is reported as "more" although both
  // sides are past 500.
  g().score_them = 600;
  EXPECT_FALSE(GameRules::checkGameFinal());
  EXPECT_EQ(events.log, "final more ");
  EXPECT_EQ(GameRules::getScoreWe(), 600);
  EXPECT_EQ(GameRules::getScoreThem(), 600);
}

}  // namespace
