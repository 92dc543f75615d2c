// Continuing the game already in gstate, as the table resumes a continued game: from a fresh deal, from a
// round boundary, and from hand-built situations in the middle of a round.
#include <gtest/gtest.h>

#include <string>

#include "game/rules/GameRules.h"
#include "game/rules/Mt19937.h"
#include "game/rules/SelfPlay.h"
#include "support/ParamName.h"
#include "support/rules/Cards.h"

namespace {

using R = GameRules;

// The game playGame(seed, ...) starts from: the seed's deal, bidding not yet opened.
void dealFresh(unsigned seed) {
  Mt19937::seed(seed);
  R::gstate = GameState{};
  R::initPlayers();
  R::gstate.exist = true;
}

std::string withoutGameRecord(const std::string& transcript) { return transcript.substr(transcript.find('\n') + 1); }

class ContinueFromDeal : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { R::tableEvents = nullptr; }
};

TEST_P(ContinueFromDeal, PlaysTheSelfPlayGameOfTheSeed) {
  const int difficulty = GetParam();
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string whole, rest;
    const SelfPlaySummary expected = SelfPlay::playGame(seed, difficulty, &whole);
    dealFresh(seed);
    R::difficulty = difficulty == 0 ? 2 : 0;  // the continuation sets the difficulty it is given
    const SelfPlaySummary s = SelfPlay::continueGame(difficulty, SelfPlay::kMaxRounds, &rest);
    EXPECT_EQ(rest, withoutGameRecord(whole));
    EXPECT_TRUE(s.finished);
    EXPECT_EQ(s.rounds, expected.rounds);
    EXPECT_EQ(s.decisions, expected.decisions);
    EXPECT_EQ(s.scoreWe, expected.scoreWe);
    EXPECT_EQ(s.scoreThem, expected.scoreThem);
  }
}

TEST_P(ContinueFromDeal, StoppingAfterEveryRoundChangesNothing) {
  const int difficulty = GetParam();
  std::string whole, pieces;
  const SelfPlaySummary expected = SelfPlay::playGame(7, difficulty, &whole);
  dealFresh(7);
  int calls = 0;
  SelfPlaySummary s;
  do {
    s = SelfPlay::continueGame(difficulty, 1, &pieces);
    ++calls;
    ASSERT_EQ(s.rounds, 1);
    if (!s.finished) {
      // Stopped where the table saves a new round: dealt, bidding not opened.
      EXPECT_EQ(R::gstate.step, 0);
      EXPECT_EQ(R::gstate.players[PLAYER_BOTTOM].hand.size(), 13u);
    }
  } while (!s.finished && calls <= expected.rounds);
  EXPECT_EQ(calls, expected.rounds);
  EXPECT_EQ(pieces, withoutGameRecord(whole));
}

INSTANTIATE_TEST_SUITE_P(Difficulties, ContinueFromDeal, testing::Values(0, 2));

// A round in progress, built by hand: bids of 3 everywhere, the given hands, play (step 4) with nobody's card
// down, scores 100 (we) and 200 (them), round 5.
void roundInPlay() {
  R::gstate = GameState{};
  GameState& g = R::gstate;
  g.exist = true;
  g.out.assign(52, 1);
  g.step = 4;
  g.round = 5;
  g.score_we = 100;
  g.score_them = 200;
  for (PlayerState& p : g.players) p.bid = 3;
}

void setHand(PlayerType seat, const char* cards) {
  R::gstate.players[seat].hand = testsupport::cards(cards);
  for (CardState& c : R::gstate.players[seat].hand)
    c.position = seat == PLAYER_BOTTOM ? CARD_POS_HAND_ENABLED : CARD_POS_HAND;
}

void setTricks(int left, int top, int right, int bottom) {
  const int tricks[4] = {left, top, right, bottom};
  for (int s = 0; s < 4; ++s) R::gstate.players[s].tricks = tricks[s];
}

// The last trick, saved after the left seat led the ten of hearts: its card lies on the table.
void lastTrickLedByLeft() {
  roundInPlay();
  setHand(PLAYER_LEFT, "10H");
  setHand(PLAYER_TOP, "AC");
  setHand(PLAYER_RIGHT, "2S");
  setHand(PLAYER_BOTTOM, "KH");
  setTricks(3, 3, 2, 4);
  GameState& g = R::gstate;
  g.players[PLAYER_LEFT].card_id = 0;
  g.players[PLAYER_LEFT].hand[0].position = CARD_POS_TABLE_LEFT;
  g.turn = PLAYER_TOP;
  g.turn_counter = 1;
}

// The round's results on show (step 5); confirming them takes "we" past 500.
void resultsThatEndTheGame() {
  roundInPlay();
  GameState& g = R::gstate;
  g.step = 5;
  g.score_we = 490;
  g.score_them = 300;
  g.players[PLAYER_BOTTOM].bid = 4;
  setTricks(2, 3, 3, 5);
}

// An online game's end (step 6) in a single game's record: the table shows nothing and waits.
void onlineGameEnd() {
  resultsThatEndTheGame();
  R::gstate.step = 6;
}

// The human's turn in the last trick with no card left to play, the other three cards on the table.
void humanToPlayWithoutCards() {
  lastTrickLedByLeft();
  GameState& g = R::gstate;
  g.players[PLAYER_TOP].card_id = 0;
  g.players[PLAYER_TOP].hand[0].position = CARD_POS_TABLE_TOP;
  g.players[PLAYER_RIGHT].card_id = 0;
  g.players[PLAYER_RIGHT].hand[0].position = CARD_POS_TABLE_RIGHT;
  g.players[PLAYER_BOTTOM].hand.clear();
  g.turn = PLAYER_BOTTOM;
  g.turn_counter = 3;
}

// The top seat, next to play, holds nothing: it passes, and the trick goes on without its card.
void topToPlayWithoutCards() {
  lastTrickLedByLeft();
  R::gstate.players[PLAYER_TOP].hand.clear();
}

struct ContinueCase {
  const char* name;
  void (*situation)();
  int maxRounds;
  bool finished;
  int rounds;
  const char* transcript;
};

const ContinueCase kContinueCases[] = {
    {"LastTrickIsPlayedOutAndScored", lastTrickLedByLeft, 1, false, 1,
     "trick 1 leader=left left=10H top=AC right=2S bottom=KH winner=right\n"
     "result we bid=6 tricks=7 points=60 nil=0 bags=1 penalty=0 round=61 before=100 after=161\n"
     "result them bid=6 tricks=6 points=60 nil=0 bags=0 penalty=0 round=60 before=200 after=260\n"},
    {"ConfirmedResultsEndTheGame", resultsThatEndTheGame, 1000, true, 1,
     "result we bid=7 tricks=8 points=70 nil=0 bags=1 penalty=0 round=71 before=490 after=561\n"
     "result them bid=6 tricks=5 points=-60 nil=0 bags=0 penalty=0 round=-60 before=300 after=240\n"
     "end we=561 them=240 winner=we\n"},
    // A trick without a card of every seat leaves no page in the history, so it has no record here.
    {"ComputerSeatWithoutCardsPasses", topToPlayWithoutCards, 1, false, 1,
     "result we bid=6 tricks=7 points=60 nil=0 bags=1 penalty=0 round=61 before=100 after=161\n"
     "result them bid=6 tricks=6 points=60 nil=0 bags=0 penalty=0 round=60 before=200 after=260\n"},
    {"NoRoundAllowedPlaysNothing", lastTrickLedByLeft, 0, false, 0, ""},
    {"OnlineGameEndStalls", onlineGameEnd, 1000, false, 0, ""},
    {"HumanWithoutCardsStalls", humanToPlayWithoutCards, 1000, false, 0, ""},
};

class ContinueSituation : public testing::TestWithParam<ContinueCase> {
 protected:
  void SetUp() override { R::tableEvents = nullptr; }
};

TEST_P(ContinueSituation, PlaysOnAsTheTableWould) {
  const ContinueCase& c = GetParam();
  c.situation();
  std::string transcript;
  const SelfPlaySummary s = SelfPlay::continueGame(0, c.maxRounds, &transcript);
  EXPECT_EQ(transcript, c.transcript);
  EXPECT_EQ(s.finished, c.finished);
  EXPECT_EQ(s.rounds, c.rounds);
  EXPECT_EQ(s.scoreWe, R::gstate.score_we);
  EXPECT_EQ(s.scoreThem, R::gstate.score_them);
}

INSTANTIATE_TEST_SUITE_P(ContinueGame, ContinueSituation, testing::ValuesIn(kContinueCases), testsupport::ParamName());

TEST(ContinueGame, NextRoundIsDealtAfterTheScoredRound) {
  lastTrickLedByLeft();
  SelfPlay::continueGame(0, 1, nullptr);
  const GameState& g = R::gstate;
  EXPECT_EQ(g.step, 0);
  EXPECT_EQ(g.round, 6);
  EXPECT_EQ(g.turn, PLAYER_TOP);  // round 6 opens one seat on from round 5's right seat
  for (int seat = PLAYER_LEFT; seat <= PLAYER_BOTTOM; ++seat) {
    const PlayerState& p = g.players[seat];
    EXPECT_EQ(p.hand.size(), 13u);
    EXPECT_EQ(p.bid, seat == PLAYER_BOTTOM ? 0 : -1);  // the human's panel starts at 0
    EXPECT_EQ(p.tricks, 0);
  }
  EXPECT_TRUE(g.history.empty());
}

TEST(ContinueGame, StalledGameIsLeftAsItWas) {
  for (void (*situation)() : {onlineGameEnd, humanToPlayWithoutCards}) {
    situation();
    const GameState before = R::gstate;
    SelfPlay::continueGame(2, 1000, nullptr);
    EXPECT_EQ(R::gstate, before);
  }
}

// A seat that already bid before the human keeps its bid, and the later seats bid against it.
TEST(ContinueGame, OpenBiddingKeepsTheBidsAlreadyMade) {
  dealFresh(3);
  GameState& g = R::gstate;
  g.round = 1;
  g.turn = PLAYER_LEFT;  // round 1 is opened by the left seat
  g.step = 1;
  g.players[PLAYER_LEFT].bid = 13;
  std::string transcript;
  SelfPlay::continueGame(0, 1, &transcript);
  const size_t bids = transcript.find("bids ");
  ASSERT_NE(bids, std::string::npos);
  const std::string line = transcript.substr(bids, transcript.find('\n', bids) - bids);
  EXPECT_NE(line.find("left=13 "), std::string::npos) << line;
  // The partner of a seat that bid 13 has no trick left to bid.
  EXPECT_NE(line.find("right=0 "), std::string::npos) << line;
}

}  // namespace
