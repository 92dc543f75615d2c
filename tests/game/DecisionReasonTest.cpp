// The reasons of the computer's decisions: the key table itself, and the reason each rule gives in
// situations where that rule is known to decide (the same choice with and without a reason asked).
#include "game/rules/DecisionReason.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/ParamName.h"
#include "support/rules/RulesFixture.h"

namespace {

// Each value goes to its key and back again, so a key that is missing, shared or tied to another
// value fails. The sentence is checked for its shape: a capital at the start and a full stop at
// the end.
TEST(DecisionReasonKeys, AreDistinctLowerCaseWordsThatLookUpTheirValue) {
  std::set<std::string> keys;
  for (DecisionReason r : allDecisionReasons()) {
    const std::string key = reasonKey(r);
    SCOPED_TRACE(key);
    // An assertion that stops the test, because front() and back() below are undefined on an empty
    // string. The sentence gets the same guard.
    ASSERT_FALSE(key.empty());
    for (char c : key) EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '-') << "'" << c << "'";
    EXPECT_NE(key.front(), '-');
    EXPECT_NE(key.back(), '-');
    EXPECT_TRUE(keys.insert(key).second) << "duplicate key";
    EXPECT_EQ(reasonFromKey(key), r);
    const std::string sentence = reasonSentence(r);
    ASSERT_GT(sentence.size(), 1u);
    EXPECT_TRUE(sentence.front() >= 'A' && sentence.front() <= 'Z');
    EXPECT_EQ(sentence.back(), '.');
  }
  // Without a lower bound the loop above would also pass on an empty or badly shortened list of
  // reasons.
  EXPECT_GE(keys.size(), 20u);
}

TEST(DecisionReasonKeys, UnknownKeysFindNothing) {
  // These are near misses: a capital letter, a trailing space, a bare prefix, and an underscore in
  // place of the hyphen. "unknown" is the fallback text for a value outside the table, and it must
  // not turn into a reason when looked up.
  for (const char* key : {"", "Forced", "forced ", "bid", "cheapest_winner", "unknown"})
    EXPECT_FALSE(reasonFromKey(key).has_value()) << key;
  EXPECT_STREQ(reasonKey(DecisionReason(200)), "unknown");
  EXPECT_STREQ(reasonSentence(DecisionReason(200)), "");
}

// Comparing whole sets works both ways: a bid rule that isBidReason leaves out fails, and so does
// a card rule that it lets in.
TEST(DecisionReasonKeys, BidReasonsAreTheFiveBidRules) {
  std::set<std::string> bids;
  for (DecisionReason r : allDecisionReasons())
    if (isBidReason(r)) bids.insert(reasonKey(r));
  EXPECT_EQ(bids, (std::set<std::string>{"bid-nil", "bid-points", "bid-minimum", "bid-partner-cap", "bid-table-cut"}));
}

// The bids are named as the left seat sees them: partner is right, next is top, prev is bottom. A
// bid of -1 means that the seat has not bid yet.
struct BidReasonCase {
  const char* name;
  const char* hand;  // the left seat's
  int partner, next, prev;
  int bid;
  DecisionReason why;
};

// Rows share hands so that the other bids alone change the result. The hand worth 4 at a table of
// threes drops to 13 - 12 = 1 beside a partner's 12, and to 3 when the others bid 0, 0 and 13. The
// minimum of 1 gives way to a partner's 13 and becomes 0. In the last row the other bids already
// add up to 15, yet the bid stays 1 and the reason stays the point count.
const BidReasonCase kBidReasons[] = {
    {"NilHand", "2D 3D 9D 4C 6C 10C QC 2H 5H JH 3S 5S 8S", 13, 13, 13, 0, DecisionReason::BidNil},
    {"PointCount", "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS", 3, 3, 3, 4, DecisionReason::BidPoints},
    // 50 and three side queens without honours (30 + 10 + 10): the count alone makes the 1.
    {"ExactlyAHundredPoints", "8H 9H QH 2C 3C 4C 5C QC 2D 3D 4D 5D QD", -1, -1, -1, 1, DecisionReason::BidPoints},
    {"UnderAHundredPoints", "8D 9D 10D 4C 6C 10C QC 2H 5H JH 3S 5S 7S", -1, -1, -1, 1, DecisionReason::BidMinimum},
    {"PartnersTwelve", "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS", 12, -1, -1, 1, DecisionReason::BidPartnerCap},
    {"PartnersThirteenOverTheMinimum", "8D 9D 10D 4C 6C 10C QC 2H 5H JH 3S 5S 7S", 13, -1, -1, 0,
     DecisionReason::BidPartnerCap},
    {"OverbidTable", "7D QD 4C 6C 7C KC AC 3H 5H KH JS QS AS", 0, 0, 13, 3, DecisionReason::BidTableCut},
    {"OverbidTableNeverBelowOne", "2D 3D 9D AD 10C JC 2H 4H 8H 9H 10H JH KS", 2, 5, 8, 1, DecisionReason::BidPoints},
};

class BidReason : public RulesFixture, public testing::WithParamInterface<BidReasonCase> {};

TEST_P(BidReason, NamesTheRuleThatSetTheBid) {
  const BidReasonCase& c = GetParam();
  hand(PLAYER_LEFT, c.hand);
  seat(PLAYER_LEFT).bid = -1;
  seat(PLAYER_RIGHT).bid = c.partner;
  seat(PLAYER_TOP).bid = c.next;
  seat(PLAYER_BOTTOM).bid = c.prev;
  // No row expects Forced, so a call that leaves the reason unwritten fails the comparison. It is
  // set again before the second call for the same cause.
  DecisionReason why = DecisionReason::Forced;
  EXPECT_EQ(GameRules::computeBid(PLAYER_LEFT, &why), c.bid);
  EXPECT_STREQ(reasonKey(why), reasonKey(c.why));
  // The reason is an optional output: leaving the pointer out must not change the bid.
  EXPECT_EQ(GameRules::computeBid(PLAYER_LEFT), c.bid);
  why = DecisionReason::Forced;
  // thinkPlayerBid has to agree with computeBid on both the bid and the reason for these hands.
  EXPECT_EQ(GameRules::thinkPlayerBid(PLAYER_LEFT, &why), c.bid);
  EXPECT_STREQ(reasonKey(why), reasonKey(c.why));
}

INSTANTIATE_TEST_SUITE_P(Hands, BidReason, testing::ValuesIn(kBidReasons), testsupport::ParamName());

// A situation lists the hands, bids and tricks as left, top, right, bottom, then the leading seat
// and the cards down from that seat on. In PartnersStandingKing bottom leads the king of hearts
// and left adds the five, so top is to play, and the card expected is top's 3H.
struct CardReasonCase {
  const char* name;
  Situation situation;
  int difficulty;
  const char* card;
  DecisionReason why;
};

// Every seat bid 3 and took nothing unless the row says otherwise: both sides contest.
const CardReasonCase kCardReasons[] = {
    {"SureWinnerLeads",
     {{"2H 6H 7H", "8H 2S", "3S 9D", "5D AH 3H 4S AS"}, {3, 3, 3, 3}, {0, 0, 0, 0}, PLAYER_BOTTOM, ""},
     0,
     "AH",
     DecisionReason::StrongLead},
    {"PartnerCanTrumpTheLead",
     {{"QC JD AH KH", "2S 4S 7D 8H", "KC AC 9D 2H", "4C 9C 10C 5D 6H 3S"},
      {3, 3, 3, 3},
      {0, 0, 0, 0},
      PLAYER_BOTTOM,
      ""},
     0,
     "4C",
     DecisionReason::LeadPartnerVoid},
    {"LeadUnderThePartnersNil",
     {{"AD AC AH", "2H 2S 8D", "3D 9D QC KC 5H", "QH JC"}, {3, 0, 3, 3}, {0, 0, 0, 0}, PLAYER_BOTTOM, ""},
     0,
     "JC",
     DecisionReason::LeadUnderPartnerNil},
    {"SmartLeadForThePartnersNil",
     {{"3D 9D QC KC 5H", "AD AC", "2D 2C 2H AS", "AH JC"}, {3, 3, 0, 3}, {0, 0, 0, 0}, PLAYER_LEFT, ""},
     2,
     "KC",
     DecisionReason::LeadCoverNil},
    {"PlainLeadForThePartnersNil",
     {{"3D 9D QC KC 5H", "AD AC", "2D 2C 2H AS", "AH JC"}, {3, 3, 0, 3}, {0, 0, 0, 0}, PLAYER_LEFT, ""},
     0,
     "5H",
     DecisionReason::LeadShortSuit},
    {"TrumpWithTheLowestSpade",
     {{"4C 10D 7S", "KC 8D AS", "3H 7H QH 2S 3S 4S 5S 6S 9S", "2C 9D KS"},
      {3, 3, 3, 3},
      {1, 1, 1, 1},
      PLAYER_TOP,
      "KC"},
     0,
     "2S",
     DecisionReason::TrumpLowest},
    {"DiscardTheGreatestValue",
     {{"4C 10D 7S", "KC 8D AS 4H 5H 6H", "3H 7H QH 2S 3S 4S 5S 6S 9S 7D", "2C 9D KS"},
      {1, 6, 1, 5},
      {2, 0, 2, 0},
      PLAYER_TOP,
      "KC"},
     0,
     "QH",
     DecisionReason::DiscardValue},
    {"OwnNilStaysUnder",
     {{"10D 3C", "2D 9D JD QD", "4C 5H", "AS KS"}, {3, 0, 3, 3}, {0, 0, 0, 0}, PLAYER_LEFT, "10D"},
     0,
     "9D",
     DecisionReason::NilStayUnder},
    {"OwnNilOverWithTheLowest",
     {{"10D 3C", "JD QD 2C", "4C 5H", "AS KS"}, {3, 0, 3, 3}, {0, 0, 0, 0}, PLAYER_LEFT, "10D"},
     0,
     "JD",
     DecisionReason::NilLowestOver},
    {"PartnersStandingKing",
     {{"5H 3C", "3H AH 4C", "9H 5C", "KH 2C"}, {3, 3, 3, 3}, {0, 0, 0, 0}, PLAYER_BOTTOM, "KH 5H"},
     0,
     "3H",
     DecisionReason::PartnerWinning},
    {"OvertakeABeatableQueen",
     {{"5H 3C", "3H AH 4C", "9H KH", "QH 2C"}, {3, 3, 3, 3}, {0, 0, 0, 0}, PLAYER_BOTTOM, "QH 5H"},
     0,
     "AH",
     DecisionReason::SureWinner},
    {"OneLegalCard",
     {{"5H 3C", "3H 4C", "9H KH", "QH 2C"}, {3, 3, 3, 3}, {0, 0, 0, 0}, PLAYER_BOTTOM, "QH 5H"},
     0,
     "3H",
     DecisionReason::Forced},
};

class CardReason : public RulesFixture, public testing::WithParamInterface<CardReasonCase> {};

TEST_P(CardReason, NamesTheRuleThatChoseTheCard) {
  const CardReasonCase& c = GetParam();
  GameRules::difficulty = c.difficulty;
  arrange(c.situation);
  // The seat to move is read after arranging, because it follows from the leader and the number of
  // cards already down.
  const PlayerType s = g().turn;
  // Choosing must leave the game untouched. The copy is compared at the end, after the calls with
  // and without a reason.
  const GameState before = g();
  // None of the rows expects NoRealCard, so an unwritten reason shows up as a mismatch.
  DecisionReason why = DecisionReason::NoRealCard;
  const int idx = GameRules::chooseCard(s, &why);
  // The result is an index into the hand and is used as one on the next line, so a negative value
  // has to stop the test here.
  ASSERT_GE(idx, 0);
  EXPECT_EQ(testsupport::cardsText({seat(s).hand[idx]}), c.card);
  EXPECT_STREQ(reasonKey(why), reasonKey(c.why));
  EXPECT_EQ(GameRules::chooseCard(s), idx);
  EXPECT_EQ(g(), before);
}

INSTANTIATE_TEST_SUITE_P(Situations, CardReason, testing::ValuesIn(kCardReasons), testsupport::ParamName());

// With every suit damaged there is no real card to pick, yet the caller still gets index 0, and
// the reason is what tells this case apart from a normal choice of the first card.
TEST_F(RulesFixture, NoRealLegalCardIsNamed) {
  hand(PLAYER_BOTTOM, "2C 3C");
  for (CardState& c : seat(PLAYER_BOTTOM).hand) c.suit = CardSuits(9);  // damaged records
  lead(PLAYER_BOTTOM);
  DecisionReason why = DecisionReason::Forced;
  EXPECT_EQ(GameRules::chooseCard(PLAYER_BOTTOM, &why), 0);
  EXPECT_EQ(why, DecisionReason::NoRealCard);
}

}  // namespace
