// A decision request loaded into the rules' state: the other seats get unseen cards that fit exactly the
// suits the request gives them, even where only one distribution fits, and the table is set as in the game.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/rules/DecisionRequest.h"
#include "game/rules/GameRules.h"
#include "support/ParamName.h"
#include "support/rules/Cards.h"

namespace {

std::vector<int> ids(const char* text) {
  std::vector<int> out;
  for (const CardState& c : testsupport::cards(text)) out.push_back(GameRules::getCardOrderId(c));
  return out;
}

unsigned suitBits(const char* letters) {
  unsigned bits = 0;
  for (const char* c = letters; *c != '\0'; ++c) bits |= 1u << testsupport::card(std::string("2") + *c).suit;
  return bits;
}

// Seed 1, round 0: left plays the last card of trick 3 after 7D, 8D and 10D; the bottom seat showed no clubs.
DecisionRequest leftEndsTrickThree(const char* top, const char* right, const char* bottom) {
  DecisionRequest r;
  r.seat = PLAYER_LEFT;
  r.opener = PLAYER_BOTTOM;
  r.hand = ids("2D 3D 9D AD 2H 4H 8H 9H 10H JH KS");
  r.suits = {std::nullopt, suitBits(top), suitBits(right), suitBits(bottom)};
  r.played = {{PLAYER_BOTTOM, ids("5C 10C AC 2C")}, {PLAYER_TOP, ids("KC 3C 4D JC")}};
  r.trick = TrickPlay{PLAYER_TOP, ids("7D 8D 10D")};
  r.bids = {1, 4, 3, 2};
  return r;
}

struct DealCase {
  const char* name;
  const char* top;
  const char* right;
  const char* bottom;
};

// 30 unseen cards (5 diamonds, 6 clubs, 7 hearts, 12 spades) for three hands of 10.
const DealCase kDealCases[] = {
    {"EverySuitAnywhere", "DCHS", "DCHS", "DHS"},
    {"ClubsOnlyAtTheTop", "DCHS", "DHS", "DHS"},
    // Right takes ten of the twelve spades, so top and bottom get exactly one each, and top every club.
    {"OnlyOneDistributionOfSpades", "DCHS", "S", "DHS"},
    {"TopOnlyClubsAndSpades", "CS", "DHS", "DHS"},
};

class ServeDecisionRequestDeal : public testing::TestWithParam<DealCase> {};

TEST_P(ServeDecisionRequestDeal, HandsHoldExactlyTheGivenSuits) {
  const DealCase& c = GetParam();
  const DecisionRequest r = leftEndsTrickThree(c.top, c.right, c.bottom);
  ASSERT_FALSE(r.check().has_value()) << r.check()->text();
  r.load();
  const GameState& g = GameRules::gstate;

  std::array<int, kDeckSize> copies{};
  for (const HistoryState& page : g.history)
    for (const CardState& card : page.cards) ++copies[GameRules::getCardOrderId(card)];
  for (int p = 0; p < kSeats; ++p) {
    unsigned held = 0;
    int inHand = 0;
    for (int i = 0; i < static_cast<int>(g.players[p].hand.size()); ++i) {
      const CardState& card = g.players[p].hand[i];
      ++copies[GameRules::getCardOrderId(card)];
      if (i == g.players[p].card_id) continue;
      held |= 1u << card.suit;
      ++inHand;
    }
    if (p == PLAYER_LEFT) {
      EXPECT_EQ(testsupport::cardsText(g.players[p].hand), "2D 3D 9D AD 2H 4H 8H 9H 10H JH KS");
      continue;
    }
    EXPECT_EQ(held, *r.suits[p]) << "seat " << p;
    EXPECT_EQ(inHand, 10) << "seat " << p;
  }
  for (int id = 0; id < kDeckSize; ++id) EXPECT_EQ(copies[id], 1) << "order id " << id;
}

INSTANTIATE_TEST_SUITE_P(Serve, ServeDecisionRequestDeal, testing::ValuesIn(kDealCases), testsupport::ParamName());

TEST(ServeDecisionRequest, LoadsTheTableAsTheGameHasIt) {
  leftEndsTrickThree("DCHS", "DCHS", "DHS").load();
  const GameState& g = GameRules::gstate;
  EXPECT_EQ(g.turn, PLAYER_LEFT);
  EXPECT_EQ(g.turn_counter, 3);
  EXPECT_EQ(GameRules::getFirstPlayer(), PLAYER_TOP);
  EXPECT_EQ(GameRules::getTurnFromRound(0), PLAYER_BOTTOM);
  EXPECT_EQ(g.can_spades, 0);
  const char* down[kSeats] = {nullptr, "7D", "8D", "10D"};
  for (int p = 1; p < kSeats; ++p) {
    const CardState* c = GameRules::getTableCard(p);
    ASSERT_NE(c, nullptr) << p;
    EXPECT_EQ(testsupport::cardsText({*c}), down[p]);
  }
  EXPECT_EQ(GameRules::getTableCard(PLAYER_LEFT), nullptr);
  const std::array<int, kSeats> tricks{g.players[0].tricks, g.players[1].tricks, g.players[2].tricks,
                                       g.players[3].tricks};
  EXPECT_EQ(tricks, (std::array<int, kSeats>{0, 2, 0, 0}));
  ASSERT_EQ(g.history.size(), 2u);
  EXPECT_EQ(g.history[1].trick_player, PLAYER_TOP);
}

TEST(ServeDecisionRequest, DecidesAsTheGameDid) {
  DecisionAnswer answer;
  ASSERT_FALSE(leftEndsTrickThree("DCHS", "DCHS", "DHS").decide(answer).has_value());
  EXPECT_EQ(answer.card, GameRules::getCardOrderId(testsupport::card("AD")));
  EXPECT_EQ(answer.bid, -1);
}

// The expert weighs the game's scores: a side one bag short of the penalty expects less of the same round.
TEST(ServeDecisionRequest, TheExpertCountsTheBagsOfTheScores) {
  DecisionRequest r;
  r.seat = PLAYER_LEFT;
  r.decision = DecisionKind::Bid;
  r.difficulty = 3;
  r.opener = PLAYER_BOTTOM;
  r.hand = ids("2D 3D 9D AD 10C JC 2H 4H 8H 9H 10H JH KS");
  r.bids = {-1, -1, -1, 2};
  r.seed = 1;
  DecisionAnswer clean, nineBags;
  ASSERT_FALSE(r.decide(clean).has_value());
  r.scores = {209, 180};
  ASSERT_FALSE(r.decide(nineBags).has_value());
  ASSERT_TRUE(clean.expectedScore.has_value());
  ASSERT_TRUE(nineBags.expectedScore.has_value());
  EXPECT_EQ(clean.reason, DecisionReason::ExpertBid);
  EXPECT_LT(*nineBags.expectedScore, *clean.expectedScore - 10);
  // The fixed rules expect nothing.
  r.difficulty = 2;
  DecisionAnswer fixed;
  ASSERT_FALSE(r.decide(fixed).has_value());
  EXPECT_FALSE(fixed.expectedScore.has_value());
}

}  // namespace
