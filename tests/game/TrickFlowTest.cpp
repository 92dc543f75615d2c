// Legal cards, the trick's winner, and the bookkeeping of a trick and a round.
#include <gtest/gtest.h>

#include <string>

#include "game/rules/Mt19937.h"
#include "game/rules/TableEvents.h"
#include "support/ParamName.h"
#include "support/rules/Cards.h"
#include "support/rules/RulesFixture.h"

namespace {

// These tests drive the card rules through the shared game state that g() returns: hands are dealt
// from short texts, lead() names the seat that opens, and play() puts cards down in turn order.
// Two tables cover which cards a seat may play and who takes a finished trick. The single tests
// then follow the state as a trick is recorded, swept and counted, and as a round ends or begins.
// The order matters: deal first, then lead, then play, and only then call the rule under test.
struct LegalCase {
  const char* name;
  const char* hand;  // the bottom seat's hand
  const char* led;   // left's card, or "" when bottom leads
  bool spadesBroken;
  const char* legal;
};

// A spade may be led before spades are broken when the hand holds nothing else, as in the first
// row; with 4H JH 3S AS the same flag leaves just the hearts.
const LegalCase kLegal[] = {
    {"LeadOnlySpadesBeforeBreak", "2S 9S KS", "", false, "2S 9S KS"},
    {"LeadHeartsNotSpadesBeforeBreak", "4H JH 3S AS", "", false, "4H JH"},
    {"LeadSpadesAfterBreak", "4H JH 3S AS", "", true, "4H JH 3S AS"},
    {"FollowSuitWhenPossible", "2C 9C 5D AS", "KC", false, "2C 9C"},
    {"VoidMayPlayAnythingIncludingSpades", "5D 2H AS", "KC", false, "5D 2H AS"},
    {"FollowSpadeLead", "2H 3S 9S", "QS", true, "3S 9S"},
};

class LegalCards : public RulesFixture, public testing::WithParamInterface<LegalCase> {};

TEST_P(LegalCards, MatchesTable) {
  const LegalCase& c = GetParam();
  hand(PLAYER_BOTTOM, c.hand);
  // Right sits directly before bottom in turn order, so one card from right makes bottom the next
  // to play. This hand holds both cards the table leads, KC and QS.
  hand(PLAYER_RIGHT, "KC QS 2D");
  g().can_spades = c.spadesBroken ? 1 : 0;
  if (*c.led != '\0') {
    lead(PLAYER_RIGHT);
    play(c.led);
  } else {
    lead(PLAYER_BOTTOM);
  }
  // Whole texts are compared, so the order of the cards counts too: legal cards are expected in
  // the order of the hand.
  EXPECT_EQ(legal(PLAYER_BOTTOM), c.legal);
}

INSTANTIATE_TEST_SUITE_P(Situations, LegalCards, testing::ValuesIn(kLegal), testsupport::ParamName());

// With one card counted but none found, the rule cannot tell the suit to follow. Treating bottom
// as void would allow both cards; the lead rules leave 4H, as 3S may not open before spades are
// broken.
TEST_F(LegalCards, LeaderCardMissingFallsBackToLeadRules) {
  hand(PLAYER_BOTTOM, "4H 3S");
  g().turn = PLAYER_BOTTOM;
  g().turn_counter = 1;  // right should have a card down, but its record is gone
  EXPECT_EQ(legal(PLAYER_BOTTOM), "4H");
}

// Either card may be chosen here, so the test reads the choice back and checks that the flag
// agrees with it: AS must set can_spades to 1, 5D must leave it 0.
TEST_F(LegalCards, DiscardingASpadeBreaksSpades) {
  hand(PLAYER_RIGHT, "KC");
  hand(PLAYER_BOTTOM, "5D AS");
  lead(PLAYER_RIGHT);
  play("KC");
  GameRules::thinkPlayerCard(PLAYER_BOTTOM);  // void in clubs: either card is legal
  const CardState& c = seat(PLAYER_BOTTOM).hand[seat(PLAYER_BOTTOM).card_id];
  if (c.suit == SUIT_SPADES) {
    EXPECT_EQ(g().can_spades, 1);
  } else {
    EXPECT_EQ(g().can_spades, 0);
  }
  // Whichever card went down, its slot in out is marked, so the table of played cards follows the
  // choice.
  EXPECT_EQ(g().out[GameRules::getCardOrderId(c)], 1);
}

struct TrickCase {
  const char* name;
  PlayerType leader;
  const char* cards;  // in turn order from the leader
  PlayerType winner;
};

// Turn order is left, top, right, bottom and round again. In the third row top leads 2D, right and
// bottom throw off-suit aces, and left's 3D wins as the highest diamond.
const TrickCase kTricks[] = {
    {"LowSpadeTrumps", PLAYER_LEFT, "10H AC 2S KH", PLAYER_RIGHT},
    {"HighestOfLedSuitWithoutTrump", PLAYER_LEFT, "10H AC 3D KH", PLAYER_BOTTOM},
    {"OffSuitAcesNeverWin", PLAYER_TOP, "2D AC AH 3D", PLAYER_LEFT},
    {"LeaderKeepsTrickWhenNobodyFollowsHigher", PLAYER_BOTTOM, "9C 2C 3H 4D", PLAYER_BOTTOM},
    {"HigherSpadeOverTrumps", PLAYER_RIGHT, "4D 5S 9S 2S", PLAYER_LEFT},
    {"SpadeLedHighestSpadeWins", PLAYER_TOP, "QS KS AH 3S", PLAYER_RIGHT},
};

class TrickWinner : public RulesFixture, public testing::WithParamInterface<TrickCase> {};

TEST_P(TrickWinner, MatchesTable) {
  const TrickCase& c = GetParam();
  const auto played = testsupport::cards(c.cards);
  PlayerType s = c.leader;
  // Every seat gets just the one card it will play, dealt from the leader onward, so the text of a
  // row maps to seats by turn order and not by a fixed seat.
  for (const CardState& card : played) {
    seat(s).hand = {card};
    s = GameRules::getNextPlayer(s);
  }
  lead(c.leader);
  // play() takes text, so the parsed card is turned back into text one at a time.
  for (const CardState& card : played) play(testsupport::cardsText({card}).c_str());
  EXPECT_EQ(g().turn_counter, 4);
  EXPECT_EQ(GameRules::thinkTrickPlayer(), c.winner);
}

INSTANTIATE_TEST_SUITE_P(Tricks, TrickWinner, testing::ValuesIn(kTricks), testsupport::ParamName());

// Records the hooks the rules call, in order, as one line each.
class EventLog : public TableEvents {
 public:
  // Every hook appends a line ending in a newline, so one text comparison checks which hooks ran,
  // their arguments, their order and that no others ran.
  std::string log;
  void requestThink() override { log += "think\n"; }
  void updateBid(int bid, PlayerType seat, bool animate) override {
    log += "bid " + std::to_string(bid) + " seat " + std::to_string(seat) + (animate ? " animate" : "") + "\n";
  }
  void roundEnded() override { log += "roundEnded\n"; }
  void roundClearing() override { log += "roundClearing\n"; }
  void historyCleared() override { log += "historyCleared\n"; }
  void roundDealt() override { log += "roundDealt\n"; }
  void roundCounted(bool final) override { log += std::string("roundCounted ") + (final ? "final" : "more") + "\n"; }
};

class TrickEnd : public RulesFixture {
 protected:
  // A full trick led by top: top AH, right 2H, bottom 5S (trump), left KH; bottom wins.
  void playTrick() {
    // Each seat also holds a low club that is not played, so the hands are not empty after the
    // sweep and the round can go on.
    hand(PLAYER_LEFT, "KH 3C");
    hand(PLAYER_TOP, "AH 4C");
    hand(PLAYER_RIGHT, "2H 5C");
    hand(PLAYER_BOTTOM, "5S 6C");
    lead(PLAYER_TOP);
    for (const char* c : {"AH", "2H", "5S", "KH"}) play(c);
  }
};

TEST_F(TrickEnd, TurnPassesUntilTheFourthCard) {
  hand(PLAYER_LEFT, "KH");
  hand(PLAYER_TOP, "AH");
  lead(PLAYER_LEFT);
  play("KH");
  EXPECT_EQ(g().turn, PLAYER_TOP);
  EXPECT_EQ(g().turn_counter, 1);
  // Leading again starts a fresh count: one card was already down, yet the counter reads 4 after
  // this trick and not 5.
  playTrick();
  EXPECT_EQ(g().turn_counter, 4);
  EXPECT_EQ(g().turn, PLAYER_LEFT);  // the last seat keeps the turn while the trick is swept
}

TEST_F(TrickEnd, HistoryRecordsEveryCardBySeatAndTheWinner) {
  playTrick();
  const PlayerType w = GameRules::thinkTrickPlayer();
  ASSERT_EQ(w, PLAYER_BOTTOM);
  GameRules::memoryHistory(w);
  ASSERT_EQ(g().history.size(), 1u);
  const HistoryState& page = g().history[0];
  EXPECT_EQ(page.trick_player, PLAYER_BOTTOM);
  // The page keeps cards by seat, left, top, right, bottom, so KH comes first although left played
  // last.
  std::vector<CardState> bySeat(page.cards.begin(), page.cards.end());
  EXPECT_EQ(testsupport::cardsText(bySeat), "KH AH 2H 5S");
  for (const CardState& c : page.cards) {
    // The recorded copy is back in hand position and holds no node, so a history page does not
    // depend on the cards on the table.
    EXPECT_EQ(c.position, CARD_POS_HAND);
    EXPECT_EQ(c.node, nullptr);
  }
}

// Two refusals are covered: a trick with two cards down, and a full trick whose winner, 6, is not
// one of the four seats.
TEST_F(TrickEnd, IncompleteTrickIsNotRecorded) {
  hand(PLAYER_LEFT, "KH");
  hand(PLAYER_TOP, "AH");
  lead(PLAYER_LEFT);
  play("KH");
  play("AH");
  GameRules::memoryHistory(PLAYER_TOP);
  EXPECT_TRUE(g().history.empty());
  playTrick();
  GameRules::memoryHistory(PlayerType(6));
  EXPECT_TRUE(g().history.empty());
}

TEST_F(TrickEnd, SweptCardsLeaveTheHands) {
  playTrick();
  // card_id is the index of the played card in the hand, so this marks the trick's four cards as
  // swept and leaves the clubs alone.
  for (PlayerState& p : g().players) p.hand[p.card_id].position = CARD_POS_AWAY_BOTTOM;
  seat(PLAYER_LEFT).hand.push_back(CardState{});  // an already emptied record goes too
  GameRules::removeSweptCards();
  EXPECT_EQ(testsupport::cardsText(seat(PLAYER_LEFT).hand), "3C");
  EXPECT_EQ(testsupport::cardsText(seat(PLAYER_TOP).hand), "4C");
  EXPECT_EQ(testsupport::cardsText(seat(PLAYER_RIGHT).hand), "5C");
  EXPECT_EQ(testsupport::cardsText(seat(PLAYER_BOTTOM).hand), "6C");
}

// A trick is credited and the next one opened by separate calls. The reload gives the winner the
// turn, sets the counter to 0 and clears the chosen cards to -1.
TEST_F(TrickEnd, WinnerLeadsNextAndTricksAreCounted) {
  playTrick();
  GameRules::increasePlayerTricks(PLAYER_BOTTOM);
  GameRules::increasePlayerTricks(PlayerType(8));  // ignored
  GameRules::thinkPlayerTurnReload(PLAYER_BOTTOM);
  EXPECT_EQ(seat(PLAYER_BOTTOM).tricks, 1);
  EXPECT_EQ(g().turn, PLAYER_BOTTOM);
  EXPECT_EQ(g().turn_counter, 0);
  for (const PlayerState& p : g().players) EXPECT_EQ(p.card_id, -1);
  EXPECT_EQ(g().step, 4);  // the bottom hand still has cards
}

// No hand is dealt, so bottom has no cards and the step becomes 5 instead of 4. The end of the
// round must be announced before the next think is requested.
TEST_F(TrickEnd, RoundEndsWhenTheBottomHandIsEmpty) {
  EventLog events;
  GameRules::tableEvents = &events;
  GameRules::thinkPlayerTurnReload(PLAYER_LEFT);
  EXPECT_EQ(g().step, 5);
  EXPECT_EQ(events.log, "roundEnded\nthink\n");
}

// A seat without cards still uses up its turn: the counter rises to 1 and right is next, so the
// game cannot stall on an empty hand.
TEST_F(TrickEnd, EmptyHandPassesTheTurn) {
  lead(PLAYER_TOP);
  GameRules::thinkPlayerCard(PLAYER_TOP);
  EXPECT_EQ(g().turn, PLAYER_RIGHT);
  EXPECT_EQ(g().turn_counter, 1);
}

TEST_F(TrickEnd, ComputerCardIsMarkedPlayedAndRequestsTheAdvance) {
  EventLog events;
  GameRules::tableEvents = &events;
  hand(PLAYER_TOP, "3S");
  // The only card is a spade, so it may be led although spades are unbroken, and playing it breaks
  // them.
  g().can_spades = 0;
  lead(PLAYER_TOP);
  GameRules::thinkPlayerCard(PLAYER_TOP);
  EXPECT_EQ(seat(PLAYER_TOP).card_id, 0);
  EXPECT_EQ(g().out[GameRules::getCardOrderId(SUIT_SPADES, CardValues(3))], 1);
  EXPECT_EQ(g().can_spades, 1);
  EXPECT_EQ(g().turn, PLAYER_TOP);  // the card flies on the next frame; the turn moves when it lands
  EXPECT_EQ(events.log, "think\n");
}

TEST_F(TrickEnd, HumanCardByNode) {
  hand(PLAYER_BOTTOM, "4D 9S");
  // The test needs just a distinct non-null address to match a card by; the seat's own address
  // serves for that.
  auto* node = reinterpret_cast<engine::Node*>(&seat(PLAYER_BOTTOM));
  seat(PLAYER_BOTTOM).hand[1].node = node;
  // A null node selects nothing: the answer is -1 and card_id stays unset.
  EXPECT_EQ(GameRules::pushCard(nullptr), -1);
  EXPECT_EQ(seat(PLAYER_BOTTOM).card_id, -1);
  EXPECT_EQ(GameRules::pushCard(node), GameRules::getCardOrderId(SUIT_SPADES, CardValues(9)));
  EXPECT_EQ(seat(PLAYER_BOTTOM).card_id, 1);
  EXPECT_EQ(g().can_spades, 1);
  // Slot 7 is the order id of the nine of spades written out, so this pins the numbering as well
  // as the mark.
  EXPECT_EQ(g().out[7], 1);
}

class NewRound : public RulesFixture {};

TEST_F(NewRound, OpenerRotatesAndEverythingIsDealtAgain) {
  EventLog events;
  GameRules::tableEvents = &events;
  const PlayerType openers[] = {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT, PLAYER_BOTTOM};
  Mt19937::seed(4);
  for (int r = 1; r <= 4; ++r) {
    // The state is dirtied before each reset, so the zeros and the empty history below must come
    // from the reset. The score is set as well, because it has to survive.
    g().step = 5;
    g().can_spades = 1;
    g().turn_counter = 3;
    g().history.resize(13);
    g().score_we = 120;
    GameRules::resetNewRound();
    EXPECT_EQ(g().round, r);
    EXPECT_EQ(g().turn, openers[r - 1]) << "round " << r;
    EXPECT_EQ(g().step, 0);
    EXPECT_EQ(g().turn_counter, 0);
    EXPECT_EQ(g().can_spades, 0);
    EXPECT_TRUE(g().history.empty());
    EXPECT_EQ(g().score_we, 120);
    for (const PlayerState& p : g().players) EXPECT_EQ(p.hand.size(), 13u);
    EXPECT_EQ(seat(PLAYER_LEFT).bid, -1);
  }
  // Comparing the full log also shows that dealing a round calls no other hook, such as a think
  // request.
  std::string expected;
  for (int r = 0; r < 4; ++r) expected += "roundClearing\nhistoryCleared\nroundDealt\n";
  EXPECT_EQ(events.log, expected);
}

}  // namespace
