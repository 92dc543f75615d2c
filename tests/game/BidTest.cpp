// The computer bid: the Nil check, the point count and the adjustment to the bids already made.
#include <gtest/gtest.h>

#include <string>

#include "game/rules/Mt19937.h"
#include "game/rules/TableEvents.h"
#include "support/ParamName.h"
#include "support/rules/RulesFixture.h"

namespace {

struct BidCase {
  const char* name;
  const char* hand;  // the left seat's hand
  int partner;       // right's bid (-1 not yet)
  int next;          // top's bid
  int prev;          // bottom's bid
  int bid;
};

const BidCase kBids[] = {
    // Point counts with nobody else bid yet.
    {"BareKingOfSpadesCountsNothing", "2D 3D 9D AD 10C JC 2H 4H 8H 9H 10H JH KS", -1, -1, -1, 1},
    {"HonoursWithAceAndLength", "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS", -1, -1, -1, 4},
    {"LongSpadesWithoutHonours", "4D 5D 6D 10D JD 5C 6H 7H 2S 3S 6S 7S 10S", -1, -1, -1, 2},
    {"LowCardsEverywhereIsNil", "2D 3D 9D 4C 6C 10C QC 2H 5H JH 3S 5S 8S", -1, -1, -1, 0},
    {"SecondLowestQueenSpoilsNil", "2D 3D 5D 9D 4C 6C 10C QC 2H QH 3S 5S 8S", -1, -1, -1, 1},
    {"LowestEightSpoilsNil", "8D 9D 10D 4C 6C 10C QC 2H 5H JH 3S 5S 7S", -1, -1, -1, 1},
    {"FourSpadesSpoilNil", "2D 3D 4D 2C 3C 4C 2H 3H 4H 2S 3S 4S 5S", -1, -1, -1, 1},
    {"AceSpoilsNil", "2D 3D 4D 2C 3C 4C 2H 3H 4H 5H 2S 3S AD", -1, -1, -1, 1},
    {"KingsBelowAceAndQueensInSpades", "2D 3D 4H 5H AC KC QC 2C KS QS AS 3S 4S", -1, -1, -1, 7},
    {"LongSideSuitHonoursCountLess", "AD KD QD 9D 8D 7D 2C 3C 4C 2H 3H 4H 5S", -1, -1, -1, 2},
    // The queen of spades counts 60 + 20 for each ace or king above it; each total lies on a boundary.
    {"SpadeQueenUnderTheAceMakesTheThirdTrick", "AS QS 2S KD 2D 3D QC 2C 3C 4C 5C 2H 3H", -1, -1, -1, 3},       // 300
    {"SpadeQueenUnderAceAndKingMakesTheFourthTrick", "AS KS QS KD 2D 3D 4D 5D QC 2C 3C 4C 5C", -1, -1, -1, 4},  // 400
    {"SpadeQueenUnderAceAndKingCountsNoMore", "AS KS QS KD 2D 3D 4D 5D 2C 3C 4C 5C 6C", -1, -1, -1, 3},         // 390
    // Adjustment to the table.
    {"PartnerBidTwelveCapsAtOne", "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS", 12, -1, -1, 1},
    {"PartnerBidThirteenGivesZero", "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS", 13, -1, -1, 0},
    {"OverbidTableTakesOneOff", "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS", 0, 0, 13, 3},
    {"OverbidTableNeverBelowOne", "2D 3D 9D AD 10C JC 2H 4H 8H 9H 10H JH KS", 2, 5, 8, 1},
    {"RoomOnTheTableKeepsTheBid", "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS", 3, 3, 3, 4},
    {"NilNeedsNoRoom", "2D 3D 9D 4C 6C 10C QC 2H 5H JH 3S 5S 8S", 13, 13, 13, 0},
    // Seats still without a bid count as bidding nothing: with the bottom's 10 there is room for 3.
    {"BidsNotYetMadeCountAsNothing", "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS", -1, -1, 10, 3},
    {"PartnerNotYetBidCountsAsNothing", "AS QS 2S KD 2D 3D QC 2C 3C 4C 5C 2H 3H", -1, 5, 5, 3},
    // A partner's bid beyond the tricks of a round (a damaged record) still gives a bid of 0.
    {"PartnerBidOutOfRangeGivesZero", "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS", 20, -1, -1, 0},
};

class ComputerBid : public RulesFixture, public testing::WithParamInterface<BidCase> {};

TEST_P(ComputerBid, MatchesTable) {
  const BidCase& c = GetParam();
  hand(PLAYER_LEFT, c.hand);
  seat(PLAYER_LEFT).bid = -1;
  seat(PLAYER_RIGHT).bid = c.partner;
  seat(PLAYER_TOP).bid = c.next;
  seat(PLAYER_BOTTOM).bid = c.prev;
  EXPECT_EQ(GameRules::thinkPlayerBid(PLAYER_LEFT), c.bid);
  EXPECT_EQ(seat(PLAYER_LEFT).bid, c.bid);
}

INSTANTIATE_TEST_SUITE_P(Hands, ComputerBid, testing::ValuesIn(kBids), testsupport::ParamName());

class BidLabel : public TableEvents {
 public:
  std::string log;
  void updateBid(int bid, PlayerType seat, bool animate) override {
    log += std::to_string(seat) + ":" + std::to_string(bid) + (animate ? "!" : "") + " ";
  }
};

class ComputerBidLabel : public RulesFixture {};

TEST_F(ComputerBidLabel, ShownForComputerSeatsOnlyAndNotForNil) {
  BidLabel label;
  GameRules::tableEvents = &label;
  hand(PLAYER_TOP, "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS");
  hand(PLAYER_BOTTOM, "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS");
  hand(PLAYER_RIGHT, "2D 3D 9D 4C 6C 10C QC 2H 5H JH 3S 5S 8S");
  for (PlayerState& p : g().players) p.bid = -1;
  GameRules::thinkPlayerBid(PLAYER_TOP);
  GameRules::thinkPlayerBid(PLAYER_BOTTOM);
  GameRules::thinkPlayerBid(PLAYER_RIGHT);
  EXPECT_EQ(label.log, "1:4 ");
  EXPECT_EQ(seat(PLAYER_BOTTOM).bid, 4);
  EXPECT_EQ(seat(PLAYER_RIGHT).bid, 0);
}

// The order of bidding by the round's opener: who bids before the human, who after, in which order.
struct OrderCase {
  const char* name;
  PlayerType opener;
  const char* before;  // seats by number, in the order they bid
  const char* after;
};

const OrderCase kOrders[] = {
    {"BottomOpensAllBidAfter", PLAYER_BOTTOM, "", "0 1 2 "},
    {"LeftOpensAllBidBefore", PLAYER_LEFT, "0 1 2 ", ""},
    {"TopOpensLeftBidsAfter", PLAYER_TOP, "1 2 ", "0 "},
    {"RightOpensLeftAndTopBidAfter", PLAYER_RIGHT, "2 ", "0 1 "},
};

class BidOrderLog : public TableEvents {
 public:
  std::string log;
  void updateBid(int, PlayerType seat, bool) override { log += std::to_string(seat) + " "; }
};

class BiddingOrder : public RulesFixture, public testing::WithParamInterface<OrderCase> {};

TEST_P(BiddingOrder, SeatsBidAroundTheHuman) {
  const OrderCase& c = GetParam();
  // Hands that bid a number, so that every bid reaches the label.
  for (PlayerType p : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT, PLAYER_BOTTOM}) {
    hand(p, "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS");
    seat(p).bid = -1;
  }
  seat(PLAYER_BOTTOM).bid = 0;
  g().turn = c.opener;
  BidOrderLog log;
  GameRules::tableEvents = &log;
  const int before = GameRules::bidSeatsBeforeHuman();
  EXPECT_EQ(log.log, c.before);
  EXPECT_EQ(GameRules::isBiddingComplete(), before == 3);
  log.log.clear();
  const int after = GameRules::bidSeatsAfterHuman();
  EXPECT_EQ(log.log, c.after);
  EXPECT_EQ(before + after, 3);
  EXPECT_TRUE(GameRules::isBiddingComplete());
  // Nobody bids twice.
  EXPECT_EQ(GameRules::bidSeatsBeforeHuman() + GameRules::bidSeatsAfterHuman(), 0);
  GameRules::tableEvents = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Openers, BiddingOrder, testing::ValuesIn(kOrders), testsupport::ParamName());

TEST_F(ComputerBidLabel, ComputedBidChangesNothing) {
  hand(PLAYER_TOP, "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS");
  seat(PLAYER_TOP).bid = -1;
  const GameState before = g();
  EXPECT_EQ(GameRules::computeBid(PLAYER_TOP), 4);
  EXPECT_EQ(g(), before);
}

// A hand with an emptied record is read record by record, a dealt hand from its set of cards: an emptied
// record counts for nothing, so both readings must give every dealt hand the same bid and reason.
TEST_F(ComputerBidLabel, EmptiedRecordChangesNoBidOfManyDeals) {
  int nils = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    Mt19937::seed(seed);
    GameRules::initPlayers();
    for (int p = 0; p < kSeats; ++p) {
      const PlayerType s = PlayerType(p);
      DecisionReason fromSet{}, fromRecords{};
      const int bid = GameRules::computeBid(s, &fromSet);
      seat(s).hand.push_back(CardState{});
      ASSERT_EQ(GameRules::computeBid(s, &fromRecords), bid) << "seed " << seed << " seat " << p;
      ASSERT_EQ(fromRecords, fromSet) << "seed " << seed << " seat " << p;
      nils += bid == 0 ? 1 : 0;
    }
  }
  EXPECT_GT(nils, 0);  // the Nil rule was reached both ways
}

TEST_F(ComputerBidLabel, SeatOutOfRangeBidsNothing) {
  EXPECT_EQ(GameRules::thinkPlayerBid(PlayerType(4)), -1);
  EXPECT_EQ(GameRules::thinkPlayerBid(PlayerType(-2)), -1);
}

}  // namespace
