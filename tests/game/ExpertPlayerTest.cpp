// The expert level: its choices are legal and repeatable, the game and its generator are as they were
// after every search, and the fixed levels do not notice it is there.
#include "game/rules/ExpertPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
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

struct BudgetReset {
  ~BudgetReset() { expert::setBudget(expert::Budget{}); }
};

GameResult side(int bid, int tricks, int roundPoints) {
  GameResult r;
  r.bid = bid;
  r.tricks = tricks;
  r.roundPoints = roundPoints;
  return r;
}

TEST(ExpertPlayer, ARoundIsWorthItsMarginLessTheSetCostOnlyWhenTheSidesOwnContractFails) {
  struct Case {
    const char* name;
    GameResult ours, theirs;
    double value;
  };
  const double set = expert::kSetCost;
  for (const Case& c : std::initializer_list<Case>{
           {"made with a bag", side(5, 6, 51), side(6, 7, 61), -10},
           {"set by one trick", side(7, 6, -70), side(6, 7, 61), -131 - set},
           {"the tricks but a Nil lost", side(4, 5, -59), side(3, 8, 35), -94},
           {"both Nil kept, no contract to fail", side(0, 0, 200), side(9, 13, 94), 106},
           {"the others set earn nothing more", side(4, 6, 42), side(9, 7, -90), 132},
           {"exactly made", side(13, 13, 130), side(0, 0, -200), 330},
       })
    EXPECT_DOUBLE_EQ(expert::roundValue(c.ours, c.theirs), c.value) << c.name;
}

TEST(ExpertPlayer, AGainOverTheFixedChoiceCountsOnlyWhenItIsClearDealByDeal) {
  struct Case {
    const char* name;
    std::vector<double> gains;
    bool clear;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"no deals", {}, false},
           {"one deal says nothing of the spread", {80}, false},
           {"two steady deals are enough", {10, 10}, true},
           {"steady and large", {10, 10, 10, 10}, true},
           {"steady but small", {4, 4, 4, 4, 4, 4}, false},
           {"steady at the threshold", {5, 5, 5}, false},
           {"large on average, all luck", {60, -40, 60, -40}, false},
           {"large with a little spread", {12, 8, 12, 8, 10}, true},
           {"two lucky deals among losses", {100, 100, -5, -5, -5, -5, -5, -5, -5, -5}, false},
           {"a loss", {-10, -12, -9}, false},
       }) {
    expert::PairedGain g;
    for (double x : c.gains) g.add(x);
    EXPECT_EQ(g.clear(), c.clear) << c.name << " (mean " << g.mean() << ")";
  }
}

TEST(ExpertPlayer, TheBidsWeighedAreTheFixedBidOneLessAndNil) {
  struct Case {
    int fixedBid;
    std::vector<int> inReach;
  };
  for (const Case& c : std::initializer_list<Case>{{4, {0, 3, 4}}, {1, {0, 1}}, {0, {0}}, {13, {0, 12, 13}}}) {
    std::vector<int> got;
    for (int b = 0; b <= kMaxBid; ++b)
      if (expert::bidInReach(b, c.fixedBid)) got.push_back(b);
    EXPECT_EQ(got, c.inReach) << "fixed bid " << c.fixedBid;
  }
}

// Runs check at every moment of fixed-rules games where the bottom seat decides (step 1: its bid, step 4:
// a card it leads or follows with a choice).
template <typename Check>
void atBottomDecisions(int step, Check check) {
  for (unsigned seed = 1; seed <= 3; ++seed)
    SelfPlay::playGame(seed, 2, nullptr, [&] {
      const GameState& g = R::gstate;
      if (g.step != step) return;
      if (step == 4) {
        if (g.turn != PLAYER_BOTTOM || R::getTableCard(PLAYER_BOTTOM) != nullptr) return;
        R::CardIndexList legal;
        R::thinkPlayableCards(legal, PLAYER_BOTTOM);
        if (legal.size() < 2) return;
      }
      check(seed);
    });
}

TEST(ExpertPlayer, TheBidStaysWithinReachOfTheFixedRulesAndTheSearchStillChooses) {
  LevelsReset reset;
  int bids = 0, nils = 0, oneLess = 0;
  atBottomDecisions(1, [&](unsigned seed) {
    GameState asked = R::gstate;
    asked.players[PLAYER_BOTTOM].bid = -1;
    R::gstate = asked;
    const int fixed = R::computeBid(PLAYER_BOTTOM);
    R::gstate = asked;
    const int chosen = expert::chooseBid(PLAYER_BOTTOM, nullptr);
    EXPECT_TRUE(expert::bidInReach(chosen, fixed))
        << "seed " << seed << " round " << asked.round << ": bid " << chosen << ", fixed rules " << fixed;
    ++bids;
    nils += chosen == 0 && fixed != 0;
    oneLess += chosen != 0 && chosen == fixed - 1;
  });
  EXPECT_GT(bids, 20);
  // Both ways out of the fixed bid are taken somewhere.
  EXPECT_GT(nils, 0);
  EXPECT_GT(oneLess, 0);
}

// The bidding position of a fixed-rules game with the bottom seat, first to bid, holding exactly `cards`
// (order ids) and the others the rest of the deck.
GameState bottomBidsFirstWith(const std::vector<int>& cards) {
  GameState g;
  SelfPlay::playGame(1, 2, nullptr, [&] {
    if (R::gstate.step == 1 && g.players[PLAYER_BOTTOM].hand.empty()) g = R::gstate;
  });
  std::vector<int> rest;
  for (int id = 0; id < kDeckSize; ++id)
    if (std::find(cards.begin(), cards.end(), id) == cards.end()) rest.push_back(id);
  size_t next = 0;
  for (int s = 0; s < kSeats; ++s) {
    PlayerState& p = g.players[s];
    p.hand.clear();
    p.bid = -1;
    for (int i = 0; i < kHandSize; ++i) {
      const int id = s == PLAYER_BOTTOM ? cards[static_cast<size_t>(i)] : rest[next++];
      p.hand.push_back(CardState{nullptr, CardSuits(suitOfOrderId(id)), CardValues(valueOfOrderId(id)), CARD_POS_HAND});
    }
  }
  return g;
}

TEST(ExpertPlayer, TheBidSearchTakesNilOrTheWholeHandWhereTheCardsLeaveNoDoubt) {
  LevelsReset reset;
  struct Case {
    const char* name;
    std::vector<int> cards;  // order ids: spades 0-12, clubs 13-25, diamonds 26-38, hearts 39-51
    int fixedBid, bid;
  };
  for (const Case& c : std::initializer_list<Case>{
           // Four spades keep the fixed rules off Nil, but every card is the lowest of its suit.
           {"the lowest cards of every suit", {0, 1, 2, 3, 13, 14, 15, 26, 27, 28, 39, 40, 41}, 1, 0},
           // Every trick: a Nil would be lost thirteen times over.
           {"all thirteen spades", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 13, 13},
       }) {
    const GameState at = bottomBidsFirstWith(c.cards);
    R::gstate = at;
    R::sortHand(PLAYER_BOTTOM);
    const GameState sorted = R::gstate;
    EXPECT_EQ(R::computeBid(PLAYER_BOTTOM), c.fixedBid) << c.name;
    R::gstate = sorted;
    EXPECT_EQ(expert::chooseBid(PLAYER_BOTTOM, nullptr), c.bid) << c.name;
  }
}

TEST(ExpertPlayer, AHandOfTopCardsIsNeverBidNil) {
  LevelsReset reset;
  // Four top spades and every outside ace and king: a Nil is lost in every deal, so it may only win the
  // search if its play-out is skipped or miscounted.
  const GameState at = bottomBidsFirstWith({12, 11, 10, 9, 25, 24, 38, 37, 51, 50, 13, 26, 39});
  R::gstate = at;
  R::sortHand(PLAYER_BOTTOM);
  const GameState sorted = R::gstate;
  const int fixed = R::computeBid(PLAYER_BOTTOM);
  ASSERT_GE(fixed, 6);
  R::gstate = sorted;
  const int bid = expert::chooseBid(PLAYER_BOTTOM, nullptr);
  EXPECT_TRUE(bid == fixed || bid == fixed - 1) << "bid " << bid << " with the fixed rules' " << fixed;
}

TEST(ExpertPlayer, ASeatBiddingBeforeTheBottomSeatTakesItsShownZeroForNoBidYet) {
  LevelsReset reset;
  // The deal of each round, the seats before the bottom seat not yet bid and the bottom showing 0 as the
  // table does; the expert must weigh it exactly as a seat still to bid.
  std::vector<GameState> deals;
  for (unsigned seed : {1u, 2u, 3u})
    SelfPlay::playGame(seed, 2, nullptr, [&] {
      if (R::gstate.step != 1 || R::gstate.turn == PLAYER_BOTTOM) return;
      GameState g = R::gstate;
      for (PlayerState& p : g.players) p.bid = -1;
      g.players[PLAYER_BOTTOM].bid = 0;
      deals.push_back(g);
    });
  ASSERT_GE(deals.size(), 10u);
  int compared = 0;
  for (const GameState& shown : deals) {
    GameState notYet = shown;
    notYet.players[PLAYER_BOTTOM].bid = -1;
    const PlayerType seat = shown.turn;
    R::gstate = shown;
    const int fixedShown = R::computeBid(seat);
    R::gstate = notYet;
    // The fixed rules read the shown 0 their own way; only positions where they bid alike compare.
    if (R::computeBid(seat) != fixedShown) continue;
    expert::Outcome a, b;
    R::gstate = shown;
    const int bidShown = expert::chooseBid(seat, nullptr, &a);
    R::gstate = notYet;
    const int bidNotYet = expert::chooseBid(seat, nullptr, &b);
    EXPECT_EQ(bidShown, bidNotYet) << "round " << shown.round;
    EXPECT_DOUBLE_EQ(a.expectedScore, b.expectedScore) << "round " << shown.round;
    ++compared;
  }
  EXPECT_GE(compared, 5);

  // A seat bidding after the bottom seat takes its 0 for the Nil it is: a bottom Nil and a bottom 4 are
  // different rounds for the left seat.
  int afterBottom = 0;
  for (const GameState& shown : deals) {
    if (shown.turn == PLAYER_LEFT) continue;
    expert::Outcome nil, four;
    R::gstate = shown;
    expert::chooseBid(PLAYER_LEFT, nullptr, &nil);
    R::gstate = shown;
    R::gstate.players[PLAYER_BOTTOM].bid = 4;
    expert::chooseBid(PLAYER_LEFT, nullptr, &four);
    EXPECT_NE(nil.expectedScore, four.expectedScore) << "round " << shown.round;
    ++afterBottom;
  }
  EXPECT_GE(afterBottom, 5);
}

TEST(ExpertPlayer, OneSampledDealNeverTalksTheExpertOutOfTheFixedRulesCard) {
  LevelsReset reset;
  BudgetReset budgetReset;
  int positions = 0, departuresOfOne = 0, departuresEarly = 0;
  atBottomDecisions(4, [&](unsigned) {
    const GameState at = R::gstate;
    // Early in the round every deal is played out by the fixed rules; the solver takes the last tricks.
    const bool early = at.players[PLAYER_BOTTOM].hand.size() >= 8;
    const int fixed = R::chooseCard(PLAYER_BOTTOM);
    R::gstate = at;
    expert::Budget one;
    one.cardSamples = 1;
    expert::setBudget(one);
    departuresOfOne += expert::chooseCard(PLAYER_BOTTOM, nullptr) != fixed;
    expert::setBudget(expert::Budget{});
    departuresEarly += early && expert::chooseCard(PLAYER_BOTTOM, nullptr) != fixed;
    R::gstate = at;
    ++positions;
  });
  EXPECT_GT(positions, 50);
  EXPECT_EQ(departuresOfOne, 0);
  // At the full budget the played-out deals do find better cards.
  EXPECT_GT(departuresEarly, 0);
}

}  // namespace
