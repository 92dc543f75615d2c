// The statistics store: what each round and game adds, the document's round trip, the reader's answer to values
// no game could have written, and the reset that keeps the games, rounds and hands played.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "storage/GameStats.h"
#include "storage/Profile.h"
#include "support/ParamName.h"
#include "support/core/StoreFixture.h"

// Runs the static GameStats store and checks what it leaves in values, needSave and loaded. Tables
// of cases feed the parameterised suites for single rounds, hand-changed documents and win shares,
// while the plain tests cover sequences, limits, saving and clearing. State is shared through
// static members, so the expected totals hold only when a test starts from a fresh store. PrintTo
// gives GoogleTest a readable form of StatsValues for failed comparisons; it stands outside the
// unnamed namespace so that argument-dependent lookup can find it.
void PrintTo(const StatsValues& v, std::ostream* os) {
  *os << "{made " << v.contractsMade << " set " << v.contractsSet << " nil " << v.nilMade << "/" << v.nilTried
      << " bags " << v.bagsTaken << " penalties " << v.bagPenalties << " rounds " << v.roundsRecorded << " best "
      << v.bestRound << " worst " << v.worstRound << " run " << v.winningRun << "/" << v.longestWinningRun << "}";
}

namespace {

using storagetest::documentOf;

// The top of the int32_t counters, where one more plain addition would be signed overflow.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class GameStatsStore : public storagetest::StoreFixture {};

// One round as the scoring gives it: our side's bid, tricks, bags, penalty and points, and the bottom seat's bid
// and tricks.
struct RoundCase {
  const char* name;
  GameResult we;
  // 0 is a Nil and counts as tried; it counts as made only when bottomTricks is 0 too.
  int32_t bottomBid;
  int32_t bottomTricks;
  StatsValues after;  // from a fresh store
};

// All five parameters share one type, so a swapped pair still compiles. The penalty is passed as 0
// or as negative points.
GameResult result(int32_t bid, int32_t tricks, int32_t bags, int32_t penalty, int32_t roundPoints) {
  GameResult r;
  r.bid = bid;
  r.tricks = tricks;
  r.bags = bags;
  r.bagsPenalty = penalty;
  r.roundPoints = roundPoints;
  return r;
}

// Fields a row does not name are zero, so each row also checks that no other counter moved. The
// contract is judged on the side's bid and tricks: 5 bid and 7 taken is made with 2 bags, 6 bid
// and 5 taken is set, and a side bid of 0 counts as neither. A lost Nil leaves the contract alone:
// bid 4 with 5 tricks is still made. Penalties are counted from their points, so -100 is one and
// -200 is two.
const RoundCase kRounds[] = {
    {"ContractMadeExactly",
     result(5, 5, 0, 0, 50),
     3,
     2,
     {.contractsMade = 1, .roundsRecorded = 1, .bestRound = 50, .worstRound = 50}},
    {"ContractMadeWithBags",
     result(5, 7, 2, 0, 52),
     3,
     4,
     {.contractsMade = 1, .bagsTaken = 2, .roundsRecorded = 1, .bestRound = 52, .worstRound = 52}},
    {"ContractSet",
     result(6, 5, 0, 0, -60),
     4,
     2,
     {.contractsSet = 1, .roundsRecorded = 1, .bestRound = -60, .worstRound = -60}},
    {"NilMadeBesideThePartnersContract",
     result(4, 4, 0, 0, 140),
     0,
     0,
     {.contractsMade = 1, .nilTried = 1, .nilMade = 1, .roundsRecorded = 1, .bestRound = 140, .worstRound = 140}},
    {"NilLost",
     result(4, 5, 1, 0, -59),
     0,
     1,
     {.contractsMade = 1, .nilTried = 1, .bagsTaken = 1, .roundsRecorded = 1, .bestRound = -59, .worstRound = -59}},
    // Both partners at Nil: no contract either way; the partner's tricks count as bags.
    {"BothNilHasNoContract",
     result(0, 2, 2, 0, -198),
     0,
     0,
     {.nilTried = 1, .nilMade = 1, .bagsTaken = 2, .roundsRecorded = 1, .bestRound = -198, .worstRound = -198}},
    {"OnePenalty",
     result(3, 6, 3, -100, -67),
     2,
     3,
     {.contractsMade = 1, .bagsTaken = 3, .bagPenalties = 1, .roundsRecorded = 1, .bestRound = -67, .worstRound = -67}},
    // Thirteen bags over a last digit of 9 cross two tens.
    {"TwoPenaltiesAtOnce",
     result(0, 13, 13, -200, -287),
     1,
     6,
     {.bagsTaken = 13, .bagPenalties = 2, .roundsRecorded = 1, .bestRound = -287, .worstRound = -287}},
};

// The parameter comes through WithParamInterface because the store fixture already brings the test
// base; TestWithParam would add a second one.
class GameStatsRound : public GameStatsStore, public testing::WithParamInterface<RoundCase> {};

TEST_P(GameStatsRound, AddsWhatTheRoundShows) {
  GameStats::recordRound(GetParam().we, GetParam().bottomBid, GetParam().bottomTricks);
  EXPECT_EQ(GameStats::values, GetParam().after);
  EXPECT_EQ(GameStats::needSave, 1);
}

INSTANTIATE_TEST_SUITE_P(Stats, GameStatsRound, testing::ValuesIn(kRounds), testsupport::ParamName());

TEST_F(GameStatsStore, BestAndWorstFollowEveryRound) {
  // 30 opens as both best and worst, -40 lowers the worst, 120 raises the best, and 12 lies
  // between them and changes neither.
  for (const int32_t points : {30, -40, 120, 12}) GameStats::recordRound(result(3, 3, 0, 0, points), 1, 1);
  EXPECT_EQ(GameStats::values.bestRound, 120);
  EXPECT_EQ(GameStats::values.worstRound, -40);
  EXPECT_EQ(GameStats::values.roundsRecorded, 4);
  // A first round below 0 is both: the zeros of a fresh store are no round.
  GameStats::reset();
  // Comparing with the stored 0 alone would leave the best at 0 instead of -30.
  GameStats::recordRound(result(3, 2, 0, 0, -30), 1, 1);
  EXPECT_EQ(GameStats::values.bestRound, -30);
  EXPECT_EQ(GameStats::values.worstRound, -30);
}

TEST_F(GameStatsStore, TheLongestRunOutlivesALoss) {
  struct Step {
    bool won;
    int32_t run;
    int32_t longest;
  };
  // After the first loss the run restarts at 0 while the longest stays 2. The next two wins only
  // draw level with it, and the third raises it to 3.
  const Step steps[] = {{true, 1, 1}, {true, 2, 2}, {false, 0, 2}, {true, 1, 2},
                        {true, 2, 2}, {true, 3, 3}, {false, 0, 3}};
  for (const Step& s : steps) {
    GameStats::recordGame(s.won);
    EXPECT_EQ(GameStats::values.winningRun, s.run);
    EXPECT_EQ(GameStats::values.longestWinningRun, s.longest);
  }
}

TEST_F(GameStatsStore, CountersStopAtTheirTop) {
  GameStats::values.bagsTaken = kMax - 1;
  GameStats::values.contractsMade = kMax;
  GameStats::values.winningRun = kMax;
  GameStats::values.longestWinningRun = kMax;
  // Ten bags on kMax - 1 must stop at kMax rather than wrap, and the made contract adds to a
  // counter that is already full.
  GameStats::recordRound(result(3, 13, 10, -100, -70), 1, 5);
  GameStats::recordGame(true);
  EXPECT_EQ(GameStats::values.bagsTaken, kMax);
  EXPECT_EQ(GameStats::values.contractsMade, kMax);
  EXPECT_EQ(GameStats::values.winningRun, kMax);
  EXPECT_EQ(GameStats::values.longestWinningRun, kMax);
}

TEST_F(GameStatsStore, ASavedDocumentLoadsTheSameValues) {
  // These values agree with each other: no more Nils made than tried, a run within the longest, a
  // best above the worst, and rounds recorded. The reader would alter a set that broke these
  // rules, and the comparison would then fail.
  GameStats::values = {.contractsMade = 12,
                       .contractsSet = 3,
                       .nilTried = 4,
                       .nilMade = 2,
                       .bagsTaken = 31,
                       .bagPenalties = 2,
                       .roundsRecorded = 15,
                       .bestRound = 140,
                       .worstRound = -210,
                       .winningRun = 1,
                       .longestWinningRun = 3};
  const StatsValues saved = GameStats::values;
  ASSERT_TRUE(GameStats::saveReal());
  // Clears the values in memory, so that a match after loading can only come from the document.
  GameStats::reset();
  GameStats::load();
  EXPECT_TRUE(GameStats::loaded);
  EXPECT_EQ(GameStats::values, saved);
  EXPECT_TRUE(events_.empty());
  // Every field of the table is a line of the document.
  const std::unique_ptr<engine::JsonDoc> doc = engine::JsonDoc::parse(readFile(GameStats::kFileName));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->root().getInt("version", 0), 1);
  // The fallback of -1 equals none of the saved values, so a key missing from the document fails
  // here.
  for (const StatsField& field : GameStats::fields())
    EXPECT_EQ(doc->root().getInt(field.key, -1), saved.*field.member) << field.key;
}

TEST_F(GameStatsStore, AMissingDocumentIsZerosAndAScheduledSave) {
  // A leftover count shows that loading clears old values even when there is no file to read.
  GameStats::values.nilTried = 9;
  GameStats::load();
  EXPECT_EQ(GameStats::values, StatsValues{});
  EXPECT_FALSE(GameStats::loaded);
  EXPECT_EQ(GameStats::needSave, 1);
  EXPECT_FALSE(fileExists(GameStats::kFileName + std::string(".damaged")));
}

// A document changed by hand, one field per row: what each value reads as.
struct ReadCase {
  const char* name;
  // Raw JSON member lines, each with its trailing comma; documentOf turns them into the document
  // that is written.
  const char* fields;
  StatsValues read;
};

// A bad value is repaired on its own and its neighbours survive: 7 Nils made of 2 tried reads as
// 2, and a run of 4 over a longest of 3 reads as 3. Best and worst are dropped as a pair, so -20
// below 80 gives 0 for both while the 2 rounds stay.
const ReadCase kReads[] = {
    {"MissingKeysAreZero", "\"version\":1,\n\"bagsTaken\":5,\n", {.bagsTaken = 5}},
    {"ANegativeCounterIsZero", "\"bagsTaken\":-5,\n\"contractsSet\":2,\n", {.contractsSet = 2}},
    {"ATextIsZero", "\"bagsTaken\":\"5\",\n", {}},
    {"MoreNilsMadeThanTriedAreCut", "\"nilTried\":2,\n\"nilMade\":7,\n", {.nilTried = 2, .nilMade = 2}},
    {"ARunLongerThanTheLongestIsCut",
     "\"winningRun\":4,\n\"longestWinningRun\":3,\n",
     {.winningRun = 3, .longestWinningRun = 3}},
    {"BestAndWorstWithoutARoundAreZero", "\"bestRound\":80,\n\"worstRound\":-20,\n", {}},
    {"BestBelowWorstIsZero", "\"roundsRecorded\":2,\n\"bestRound\":-20,\n\"worstRound\":80,\n", {.roundsRecorded = 2}},
    {"NegativeRoundsAreKept",
     "\"roundsRecorded\":2,\n\"bestRound\":-20,\n\"worstRound\":-80,\n",
     {.roundsRecorded = 2, .bestRound = -20, .worstRound = -80}},
    {"ANewerVersionIsReadAsFarAsKnown", "\"version\":2,\n\"nilTried\":1,\n\"futureField\":4,\n", {.nilTried = 1}},
    {"TheLowestPointsAreKept",
     "\"roundsRecorded\":1,\n\"bestRound\":10,\n\"worstRound\":-2147483648,\n",
     {.roundsRecorded = 1, .bestRound = 10, .worstRound = std::numeric_limits<int32_t>::min()}},
};

class GameStatsRead : public GameStatsStore, public testing::WithParamInterface<ReadCase> {};

TEST_P(GameStatsRead, ReadsOnlyWhatAGameCouldHaveWritten) {
  writeFile(GameStats::kFileName, documentOf(GetParam().fields));
  GameStats::load();
  EXPECT_TRUE(GameStats::loaded);
  EXPECT_EQ(GameStats::values, GetParam().read);
  // Repaired values do not schedule a save; reading alone leaves the store unmarked.
  EXPECT_EQ(GameStats::needSave, 0);
  // Only a document of a newer format is reported.
  const bool newer = std::string(GetParam().fields).find("\"version\":2") != std::string::npos;
  // The expected event follows from searching the row's text, so a new row must spell the version
  // without a space to be recognised. Rows with no version expect no event.
  EXPECT_EQ(events_,
            newer ? std::vector<std::string>{"ErrorSave|version!=STATS_VERSION|2 != 1"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Stats, GameStatsRead, testing::ValuesIn(kReads), testsupport::ParamName());

TEST_F(GameStatsStore, ClearingKeepsTheGamesRoundsAndHandsPlayed) {
  GameStats::values = {.contractsMade = 2, .nilTried = 1, .roundsRecorded = 3, .bestRound = 40, .worstRound = -10};
  Profile::winsCount = 5;
  Profile::loseCount = 6;
  Profile::gamesTotal = 11;
  Profile::roundsTotal = 90;
  Profile::handsPlayed = 91;
  // Set to 0 first, so that the 1 checked at the end must come from the clearing.
  Profile::needSave = 0;
  GameStats::clearWithWinsAndLosses();
  EXPECT_EQ(GameStats::values, StatsValues{});
  EXPECT_EQ(Profile::winsCount, 0);
  EXPECT_EQ(Profile::loseCount, 0);
  EXPECT_EQ(Profile::gamesTotal, 11);
  EXPECT_EQ(Profile::roundsTotal, 90);
  EXPECT_EQ(Profile::handsPlayed, 91);
  // The clearing changes both stores, so both must be marked for saving.
  EXPECT_EQ(GameStats::needSave, 1);
  EXPECT_EQ(Profile::needSave, 1);
}

struct ShareCase {
  const char* name;
  int32_t wins;
  int32_t losses;
  int32_t percent;
};

// Halves round up: 1 win in 8 games is 12.5 and gives 13, while 4 in 7 is 57.14 and gives 57. No
// games gives 0 instead of a division by zero. Two counts of kMax need a sum wider than int32_t to
// reach 50, and -3 wins are taken as 0.
const ShareCase kShares[] = {
    {"NoGame", 0, 0, 0},
    {"AllWon", 3, 0, 100},
    {"AllLost", 0, 4, 0},
    {"HalfUp", 1, 7, 13},
    {"JustBelowHalf", 4, 3, 57},
    {"TwoThirds", 2, 1, 67},
    {"HugeCounters", kMax, kMax, 50},
    {"DamagedNegativeCountsAsNone", -3, 1, 0},
};

// Needs no store fixture, since the share depends only on the two counts passed in.
class WinShare : public testing::TestWithParam<ShareCase> {};

TEST_P(WinShare, RoundsToAWholePercent) {
  EXPECT_EQ(GameStats::winSharePercent(GetParam().wins, GetParam().losses), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Stats, WinShare, testing::ValuesIn(kShares), testsupport::ParamName());

}  // namespace
