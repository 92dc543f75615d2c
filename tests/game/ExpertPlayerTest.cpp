// The expert level: its choices are legal and repeatable, the game and its generator are as they were
// after every search, and the fixed levels do not notice it is there.
#include "game/rules/ExpertPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/GameRules.h"
#include "game/rules/Mt19937.h"
#include "game/rules/SelfPlay.h"

namespace {

using R = GameRules;

struct LevelsReset {
  ~LevelsReset() {
    R::seatLevels = {-1, -1, -1, -1};
    R::difficulty = 0;
  }
};

TEST(ExpertPlayer, EveryDecisionIsLegalAndLeavesTheGameAndItsGeneratorAsTheyWere) {
  LevelsReset reset;
  int cards = 0, bids = 0;
  // A fixed-rules game; at every save moment the expert decides for the seat in turn and must change nothing.
  SelfPlay::playGame(3, 2, nullptr, [&] {
    const GameState before = R::gstate;
    const auto mtBefore = Mt19937::mt;
    const int kBefore = Mt19937::k;
    if (before.step == 4 && R::getTableCard(before.turn) == nullptr && !before.players[before.turn].hand.empty()) {
      DecisionReason why{};
      const int idx = expert::chooseCard(before.turn, &why);
      R::CardIndexList legal;
      R::thinkPlayableCards(legal, before.turn);
      bool isLegal = false;
      for (int i : legal) isLegal = isLegal || i == idx;
      EXPECT_TRUE(isLegal) << "round " << before.round << " trick " << before.history.size() + 1;
      if (legal.size() >= 2) {
        EXPECT_EQ(why, DecisionReason::ExpertCard);
      }
      ++cards;
    }
    if (before.step == 1) {
      DecisionReason why{};
      const int bid = expert::chooseBid(PLAYER_BOTTOM, &why);
      EXPECT_GE(bid, 0);
      EXPECT_LE(bid, kMaxBid);
      EXPECT_EQ(why, DecisionReason::ExpertBid);
      ++bids;
    }
    EXPECT_TRUE(R::gstate == before);
    EXPECT_EQ(Mt19937::mt, mtBefore);
    EXPECT_EQ(Mt19937::k, kBefore);
  });
  EXPECT_GT(cards, 20);
  EXPECT_GT(bids, 5);
}

std::string expertTranscript(unsigned seed) {
  std::string text;
  SelfPlay::playGame(seed, 3, &text);
  return text;
}

TEST(ExpertPlayer, TheSameSeedGivesTheSameGameAndAnotherSeedAnother) {
  LevelsReset reset;
  const std::string first = expertTranscript(11);
  EXPECT_EQ(expertTranscript(12).empty(), false);
  EXPECT_EQ(expertTranscript(11), first);
  EXPECT_NE(expertTranscript(12), first);
  // Not the fixed rules' game under another name.
  std::string fixed;
  SelfPlay::playGame(11, 2, &fixed);
  EXPECT_NE(fixed.substr(fixed.find('\n')), first.substr(first.find('\n')));
}

TEST(ExpertPlayer, SeatLevelsGiveEachSideItsOwnPlayerAndTheDefaultIsTheTables) {
  LevelsReset reset;
  std::string table2, seats2;
  SelfPlay::playGame(5, 2, &table2);
  // Every seat at level 2 by its own level plays exactly as the table's difficulty 2 does.
  R::seatLevels = {2, 2, 2, 2};
  SelfPlay::playGame(5, 2, &seats2);
  EXPECT_EQ(seats2, table2);
  // One expert side changes the game.
  R::seatLevels = {2, 3, 2, 3};
  std::string mixed;
  SelfPlay::playGame(5, 2, &mixed);
  EXPECT_NE(mixed, table2);
}

}  // namespace
