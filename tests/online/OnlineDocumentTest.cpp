/*
 * Feeds JSON texts to the player and leaderboard readers and compares the resulting values, mostly
 * with damaged or unreadable input. A player's parse also writes the tournament numbers, which are
 * statics of MultiplayerGame, while parseSimple fills the player alone. Because those statics
 * outlive a test, the fixture resets them on both sides of each one. The two readers differ on
 * unreadable text: a player keeps its old values, a leaderboard is emptied.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "online/MultiplayerGame.h"
#include "support/ParamName.h"

namespace {

class OnlineDocument : public testing::Test {
 protected:
  void SetUp() override { MultiplayerGame::reset(); }
  void TearDown() override { MultiplayerGame::reset(); }
};

// The key turnamentId is the spelling the reader looks for; the account table below has a row
// showing that tournamentId is ignored.
TEST_F(OnlineDocument, AccountFillsPlayerAndTournamentNumbers) {
  MyPlayer player;
  ASSERT_TRUE(player.parse(R"({"id":"p-17","name":"Ann","place":4,"rating":1234,)"
                           R"("last_tournament_id":41,"turnamentId":42,"reward":300})"));
  EXPECT_EQ(player, (MyPlayer{"p-17", "Ann", 4, 1234}));
  EXPECT_EQ(MultiplayerGame::last_tournament_id, 41);
  EXPECT_EQ(MultiplayerGame::tournament_id, 42);
  EXPECT_EQ(MultiplayerGame::reward, 300);
}

// One account text with the player and the three static numbers expected after parsing it. A
// missing or wrongly typed member reads as "" or -1, so "rating":"1500" gives -1, while 1500.9 is
// cut to 1500, -2.5 to -2, and 1e30 stops at INT32_MAX.
struct AccountCase {
  const char* name;
  const char* text;
  MyPlayer player;
  int lastTournament;
  int tournament;
  int reward;
};

// Each row damages or drops fields; what is damaged reads as its default and the rest is kept.
const AccountCase kAccountCases[] = {
    {"EmptyObjectGivesDefaults", "{}", {"", "", -1, -1}, -1, -1, -1},
    {"NumberAsTextIsDefault", R"({"id":"a","rating":"1500","place":"3","reward":"10"})", {"a", "", -1, -1}, -1, -1, -1},
    {"TextAsNumberIsEmpty", R"({"id":7,"name":true,"rating":900})", {"", "", -1, 900}, -1, -1, -1},
    {"NullValuesAreDefaults", R"({"id":null,"rating":null,"last_tournament_id":null})", {"", "", -1, -1}, -1, -1, -1},
    {"ObjectValuesAreDefaults", R"({"name":{"x":1},"place":[1],"turnamentId":{}})", {"", "", -1, -1}, -1, -1, -1},
    {"FractionsCutTowardZero", R"({"rating":1500.9,"reward":-2.5})", {"", "", -1, 1500}, -1, -1, -2},
    {"HugeNumbersSaturate", R"({"rating":1e30,"place":-1e30})", {"", "", INT32_MIN, INT32_MAX}, -1, -1, -1},
    {"CorrectlySpelledTournamentKeyIsNotRead", R"({"tournamentId":5})", {"", "", -1, -1}, -1, -1, -1},
};

class AccountDocument : public OnlineDocument, public testing::WithParamInterface<AccountCase> {};

TEST_P(AccountDocument, ReadsWithDefaults) {
  const AccountCase& c = GetParam();
  // Starts from values that differ from the defaults, so a member absent from the text must be
  // overwritten and not merely left alone. For {} the rating goes from 9 to -1 and the reward from
  // 77 to -1.
  MyPlayer player{"old", "Old", 9, 9};
  MultiplayerGame::reward = 77;
  ASSERT_TRUE(player.parse(c.text));
  EXPECT_EQ(player, c.player);
  EXPECT_EQ(MultiplayerGame::last_tournament_id, c.lastTournament);
  EXPECT_EQ(MultiplayerGame::tournament_id, c.tournament);
  EXPECT_EQ(MultiplayerGame::reward, c.reward);
}

INSTANTIATE_TEST_SUITE_P(Online, AccountDocument, testing::ValuesIn(kAccountCases), testsupport::ParamName());

TEST_F(OnlineDocument, TextThatIsNoObjectChangesNothing) {
  // Covers broken JSON, such as the trailing comma after a good id, as well as valid JSON whose
  // top level is no object. The id before the comma must not be stored, so nothing may be written
  // until the whole text has been read.
  for (const char* text : {"", "{", "not json", R"({"id":"a",})", "[1,2]", "42", R"("text")", "null"}) {
    SCOPED_TRACE(text);
    MyPlayer player{"keep", "Kept", 3, 1100};
    MultiplayerGame::reward = 5;
    MultiplayerGame::last_tournament_id = 6;
    MultiplayerGame::tournament_id = 7;
    // Both readers run on the same player, so the checks below hold only if neither of them wrote
    // anything.
    EXPECT_FALSE(player.parse(text));
    EXPECT_FALSE(player.parseSimple(text));
    EXPECT_EQ(player, (MyPlayer{"keep", "Kept", 3, 1100}));
    EXPECT_EQ(MultiplayerGame::reward, 5);
    EXPECT_EQ(MultiplayerGame::last_tournament_id, 6);
    EXPECT_EQ(MultiplayerGame::tournament_id, 7);
  }
}

TEST_F(OnlineDocument, OpponentDocumentLeavesTournamentNumbersAlone) {
  MultiplayerGame::reward = 5;
  MultiplayerGame::last_tournament_id = 6;
  MultiplayerGame::tournament_id = 7;
  MyPlayer opponent;
  // The text carries all three tournament members with the value 1, which would show in the
  // statics if this reader took them.
  ASSERT_TRUE(opponent.parseSimple(R"({"id":"o","name":"Olaf","place":2,"rating":1300,"reward":1,)"
                                   R"("last_tournament_id":1,"turnamentId":1})"));
  EXPECT_EQ(opponent, (MyPlayer{"o", "Olaf", 2, 1300}));
  EXPECT_EQ(MultiplayerGame::reward, 5);
  EXPECT_EQ(MultiplayerGame::last_tournament_id, 6);
  EXPECT_EQ(MultiplayerGame::tournament_id, 7);
}

// Works without the fixture, since reset is itself under test. Every static first gets a value
// other than its default, so a new static needs a line both before and after the reset.
TEST(MultiplayerGameReset, BringsEveryStaticBack) {
  MultiplayerGame::myPlayer = {"a", "Ann", 1, 2};
  MultiplayerGame::oppPlayer = {"b", "Bo", 3, 4};
  MultiplayerGame::last_tournament_id = 5;
  MultiplayerGame::tournament_id = 6;
  MultiplayerGame::reward = 7;
  MultiplayerGame::lastTournament = std::make_unique<NetworkLeaderList>();
  MultiplayerGame::reset();
  EXPECT_EQ(MultiplayerGame::myPlayer, MyPlayer());
  EXPECT_EQ(MultiplayerGame::oppPlayer, MyPlayer());
  EXPECT_EQ(MultiplayerGame::last_tournament_id, -1);
  EXPECT_EQ(MultiplayerGame::tournament_id, -1);
  EXPECT_EQ(MultiplayerGame::reward, -1);
  EXPECT_EQ(MultiplayerGame::lastTournament, nullptr);
}

// The array is found by position and not by name, so "second" is not read. Entries keep the
// document's order: the score of 30 stays ahead of 50, and nothing is sorted here.
TEST(NetworkLeaderList, ReadsFirstMemberInDocumentOrder) {
  NetworkLeaderList list;
  ASSERT_TRUE(list.fromTournamentJson(R"({"whatever":[)"
                                      R"({"id":"a","name":"Ann","image":"a.png","score":30,"place":2},)"
                                      R"({"id":"b","name":"Bo","image":"","score":50,"place":1}],)"
                                      R"("second":[{"id":"z"}]})"));
  // The initializer gives place before score, the reverse of the JSON above.
  EXPECT_EQ(list, (NetworkLeaderList{{{"a", "Ann", "a.png", 2, 30}, {"b", "Bo", "", 1, 50}}}));
}

// An element that is no object still takes up a row, filled with defaults, so six elements give
// six entries. A place of 3.7 is cut to 3, and a score given as text reads as -1.
TEST(NetworkLeaderList, DamagedElementsReadAsDefaults) {
  NetworkLeaderList list;
  ASSERT_TRUE(list.fromTournamentJson(R"({"list":[)"
                                      R"({"id":5,"name":"Cy","score":"12","place":3.7},)"
                                      R"(17, "text", null, [1,2],)"
                                      R"({"name":["x"],"image":{},"score":8}]})"));
  const NetworkLeader blank;
  EXPECT_EQ(list, (NetworkLeaderList{{{"", "Cy", "", 3, -1}, blank, blank, blank, blank, {"", "", "", -1, 8}}}));
}

TEST(NetworkLeaderList, UnreadableDocumentLeavesListEmpty) {
  // Only the first member counts: when it is a text or an object the document is refused, even if
  // a later member is an array.
  for (const char* text : {"", "garbage", R"({"list":[{"id":"a"})", R"([{"id":"a"}])", R"({"list":{"id":"a"}})",
                           R"({"list":"a","other":[{"id":"a"}]})", "{}"}) {
    SCOPED_TRACE(text);
    NetworkLeaderList list;
    // The old entry must go even though reading fails, so a caller never shows a stale
    // leaderboard.
    list.push_back(NetworkLeader{"old", "Old", "", 1, 1});
    EXPECT_FALSE(list.fromTournamentJson(text));
    EXPECT_TRUE(list.empty());
  }
}

// Only the return value tells this from an unreadable document, because the list ends up empty in
// both cases.
TEST(NetworkLeaderList, EmptyArrayIsAnEmptyLeaderboard) {
  NetworkLeaderList list;
  list.push_back(NetworkLeader{"old", "Old", "", 1, 1});
  EXPECT_TRUE(list.fromTournamentJson(R"({"list":[]})"));
  EXPECT_TRUE(list.empty());
}

}  // namespace
