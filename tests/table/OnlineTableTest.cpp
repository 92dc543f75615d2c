// The table of an online game with hand-built texts from the other device: the first deal at the client, the
// later deals with their openings, bids and cards applied in turn, a card that arrives mid-flight, messages
// held over the round's results, the leave question, the verdict, the turn timers, the way back to the
// single game, and the messages that are malformed or not due, which change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "platform/PlatformCalls.h"
#include "support/ParamName.h"
#include "table/OnlineFixture.h"
#include "ui/ProgressBar3.h"
#include "ui/TextId.h"
#include "ui/TextPanel.h"

namespace {

using tabletest::handOf;
using tabletest::Hands;
using tabletest::handsText;
using tabletest::move;
using tabletest::OnlineFixture;
using tabletest::shuffledHands;

// Shared helpers for the online table tests. In messages built with move(kind, seat, value), seat
// and value are one-based and the seat is in the sender's numbering. At the server, peer seat 2 is
// our left and peer seat 4 our right; at the client, our left is peer seat 4 and our right peer
// seat 2. Kind 5 is a bid, 6 a card by its index in the hand, 7 a request to bid.
class OnlineTable : public OnlineFixture {
 protected:
  // A server table after its human bid 2 and the peer's seat after it (our left) bid 4; our top then bid.
  Game* serverAtPlay() {
    // An empty start text makes this device the server, so it deals and its bottom seat opens the
    // bidding.
    Game* table = launchOnline("");
    // Drops the opening deal from the record, so that a test's next sent() starts with the bids.
    sent();
    bidOnline(table, 2);
    // The order of the two bids matters: a bid is taken only from the seat that is due. Value 5 is
    // a bid of 4 for our left, our top then bids by itself, and value 2 is a bid of 1 for our
    // right, which completes the bidding and starts play.
    onNativeSetMultiplayerState(move(5, 2, 5));
    onNativeSetMultiplayerState(move(5, 4, 2));
    return table;
  }
  // A client table whose second round has begun: it waits for the server's deal.
  Game* clientAtSecondRound() {
    Game* table = launchOnline(handsText(shuffledHands(1)));
    // Called directly instead of playing a round out. A client does not deal for itself, so the
    // table stays at step 0 until a deal text arrives.
    Game::resetNewRound();
    host_->stepFrame(kFrame);
    sent();
    return table;
  }
  // The whole game with every card's picture left out, to compare what a message changed.
  static GameState record() {
    // Works on a copy, so clearing the node pointers does not touch the live table. Without the
    // clearing, equal games would compare unequal whenever the card sprites had been created anew,
    // as after a reload or in another scene.
    GameState state = g();
    for (PlayerState& p : state.players)
      for (CardState& c : p.hand) c.node = nullptr;
    return state;
  }
  // Searches the subtree depth first and stops at the first label containing the text. It matches
  // substrings, so a short number would also be found inside a longer one.
  static bool anyLabelSays(engine::Node* node, const std::string& text) {
    if (node == nullptr) return false;
    auto* label = dynamic_cast<engine::Label*>(node);
    if (label != nullptr && label->getString().find(text) != std::string::npos) return true;
    for (engine::Node* child : node->getChildren())
      if (anyLabelSays(child, text)) return true;
    return false;
  }
  static std::string panelText(Game* table, int tag) {
    auto* panel = dynamic_cast<TextPanel*>(table->getChildByTag(tag));
    return panel != nullptr && panel->getTextLabel() != nullptr ? panel->getTextLabel()->getString() : "<none>";
  }
};

TEST_F(OnlineTable, TheClientsFirstDealComesWithTheMatchStart) {
  // The shuffle depends on the salt alone, so the same salt gives the same hands again and a test
  // can compare the table with what it sent.
  const Hands hands = shuffledHands(1);
  Game* table = launchOnline(handsText(hands));
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(Game::isMultiplayerServer);
  // The server's seat s is our seat s + 1: its bottom hand is our left one, card for card.
  EXPECT_EQ(handOf(PLAYER_LEFT), hands[PLAYER_BOTTOM]);
  EXPECT_EQ(handOf(PLAYER_TOP), hands[PLAYER_LEFT]);
  EXPECT_EQ(handOf(PLAYER_RIGHT), hands[PLAYER_TOP]);
  EXPECT_EQ(handOf(PLAYER_BOTTOM), hands[PLAYER_RIGHT]);
  for (const CardState& c : g().players[PLAYER_BOTTOM].hand) EXPECT_NE(c.node, nullptr) << "bottom cards drawn";
  // -1 marks a seat that has not bid; 0 cannot serve for that because it is a real bid, Nil.
  for (const PlayerState& p : g().players) EXPECT_EQ(p.bid, -1);
  // The server's bottom seat opens; the client waits for it.
  EXPECT_EQ(g().turn, PLAYER_LEFT);
  EXPECT_EQ(table->getChildByTag(Game::kTagBidFrame), nullptr);
  EXPECT_TRUE(table->isWaitingOpponents());
  // This is the first sent() of the test, so it covers everything since the launch, including the
  // moment the match started.
  EXPECT_TRUE(sent().empty()) << "the client deals nothing";
}

TEST_F(OnlineTable, TheServerSendsItsDealAndOpensItsBidPanel) {
  std::vector<std::string> events;
  // Installed before the launch because the event is logged while the match starts. The observer
  // captures a local vector by reference, so it has to be removed again before the test ends.
  setLogEventObserver([&](const std::string& name, const std::string& text1, const std::string& text2, int) {
    if (name == "StartMultiplayer") events.push_back(text1 + "/" + text2);
  });
  MultiplayerGame::myPlayer.name = "Ann";
  Game* table = launchOnline("");
  setLogEventObserver({});
  EXPECT_EQ(events, std::vector<std::string>{"Ann/1"});
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(Game::isMultiplayerServer);
  // 52 cards at two characters each make 104. The first deal carries no opener character, unlike
  // those of later rounds.
  EXPECT_EQ(sent(), std::vector<std::string>{"deal 104"});
  Hands ours;
  for (int seat = 0; seat < kSeats; ++seat) ours[seat] = handOf(PlayerType(seat));
  // lastDeal_ is filled in by sent(), so this comparison has to come after that call. The hands go
  // out in the server's own seat order, without any rotation.
  EXPECT_EQ(lastDeal_, handsText(ours));
  EXPECT_EQ(g().step, 1);
  EXPECT_NE(table->getChildByTag(Game::kTagBidFrame), nullptr);
  EXPECT_FALSE(table->isWaitingOpponents());
}

TEST_F(OnlineTable, BidsAndCardsFromThePeerAreAppliedInTurn) {
  Game* table = launchOnline("");
  sent();
  // Two presses of the up arrow and a confirmation. The message then reads kind 5, seat 4 (our
  // bottom, 3 + 1), value 3 (bid 2 + 1) and 4 for the opening seat (3 + 1).
  bidOnline(table, 2);
  EXPECT_EQ(sent(), std::vector<std::string>{"5 4 3 4"}) << "bid 2 of our bottom seat, our bottom opened";
  EXPECT_TRUE(table->isWaitingOpponents());

  // The peer's top seat is our left; after it our top bids by itself and tells the peer.
  const int topBid = Game::computeBid(PLAYER_TOP);
  // Peer seat 2 is our left, and value 5 means a bid of 4. Our top is run by this device, so its
  // bid follows within the same call, with no frame stepped in between.
  onNativeSetMultiplayerState(move(5, 2, 5));
  EXPECT_EQ(g().players[PLAYER_LEFT].bid, 4);
  auto* leftBid = dynamic_cast<engine::Label*>(table->getPlayerNode(PLAYER_LEFT)->getChildByTag(Game::kTagSeatBid));
  ASSERT_NE(leftBid, nullptr);
  EXPECT_EQ(leftBid->getString(), GameApp::str(TEXT_BID) + " 4") << "the peer's bid is shown";
  EXPECT_EQ(g().players[PLAYER_TOP].bid, topBid);
  EXPECT_EQ(sent(), std::vector<std::string>{"5 2 " + std::to_string(topBid + 1) + " 4"});
  EXPECT_EQ(g().step, 1) << "the peer's human has not bid yet";

  // The peer's human is our right; its bid completes the bidding and our human plays first.
  onNativeSetMultiplayerState(move(5, 4, 2));
  EXPECT_EQ(g().players[PLAYER_RIGHT].bid, 1);
  EXPECT_EQ(g().step, 4);
  ASSERT_TRUE(until([&] { return humanMayPlay(table); }));

  const int ours = Game::chooseCard(PLAYER_BOTTOM);
  // Read before the tap because the message for our human's card carries the card's value as its
  // last number, after the one-based index.
  const int ourValue = g().players[PLAYER_BOTTOM].hand[ours].value;
  tap(g().players[PLAYER_BOTTOM].hand[ours].node);
  EXPECT_EQ(sent(), std::vector<std::string>{"6 4 " + std::to_string(ours + 1) + " " + std::to_string(ourValue)});

  ASSERT_TRUE(until([&] { return g().turn == PLAYER_LEFT && idle(table); }));
  const int left = Game::chooseCard(PLAYER_LEFT);
  // A copy, not a reference: the played card leaves the hand when the trick is collected, and the
  // checks against the history come after that.
  const CardState leftCard = g().players[PLAYER_LEFT].hand[left];
  onNativeSetMultiplayerState(move(6, 2, left + 1));
  EXPECT_EQ(g().players[PLAYER_LEFT].card_id, left);

  // Our top's card follows by itself and goes to the peer.
  ASSERT_TRUE(until([&] { return g().turn == PLAYER_RIGHT && idle(table); }));
  // The card stays in the hand while it lies on the table, with card_id pointing at it, so the
  // index is still valid here. For the computer's card the message ends in 1 instead of the card's
  // value.
  const int top = g().players[PLAYER_TOP].card_id;
  EXPECT_EQ(sent(), std::vector<std::string>{"6 2 " + std::to_string(top + 1) + " 1"});
  const int right = Game::chooseCard(PLAYER_RIGHT);
  const CardState rightCard = g().players[PLAYER_RIGHT].hand[right];
  onNativeSetMultiplayerState(move(6, 4, right + 1));

  // Waiting for idle as well as for the history entry lets the sweep finish, so the hands checked
  // below are already down to 12 cards.
  ASSERT_TRUE(until([&] { return g().history.size() == 1 && idle(table); }));
  EXPECT_EQ(g().history[0].cards[PLAYER_LEFT].suit, leftCard.suit);
  EXPECT_EQ(g().history[0].cards[PLAYER_LEFT].value, leftCard.value);
  EXPECT_EQ(g().history[0].cards[PLAYER_RIGHT].suit, rightCard.suit);
  EXPECT_EQ(g().history[0].cards[PLAYER_RIGHT].value, rightCard.value);
  for (const PlayerState& p : g().players) EXPECT_EQ(p.hand.size(), 12u);
}

TEST_F(OnlineTable, ACardThatArrivesMidFlightIsAppliedAfterTheFlight) {
  Game* table = serverAtPlay();
  ASSERT_TRUE(until([&] { return humanMayPlay(table); }));
  const int ours = Game::chooseCard(PLAYER_BOTTOM);
  tap(g().players[PLAYER_BOTTOM].hand[ours].node);
  // Guards the premise: if the card had already landed, the message below would be applied at once
  // and the test would prove nothing about waiting.
  ASSERT_TRUE(table->isAnimating());
  // The peer saw our card at once: its seat follows our suit when it can.
  const CardSuits led = g().players[PLAYER_BOTTOM].hand[ours].suit;
  const auto& leftHand = g().players[PLAYER_LEFT].hand;
  // Index 0 stands for a hand without the led suit, where any card may go. Otherwise the loop
  // takes the first card that follows suit, so the message is legal either way and a delay cannot
  // be mistaken for a rejection.
  int left = 0;
  for (int i = 0; i < static_cast<int>(leftHand.size()); ++i)
    if (leftHand[i].suit == led) {
      left = i;
      break;
    }
  onNativeSetMultiplayerState(move(6, 2, left + 1));
  EXPECT_EQ(g().players[PLAYER_LEFT].card_id, -1);
  // The message is held for a retry rather than dropped; the count is the number of messages still
  // waiting.
  EXPECT_EQ(table->getRetryCount(), 1u);

  ASSERT_TRUE(until([&] { return g().players[PLAYER_LEFT].card_id != -1; }));
  EXPECT_EQ(g().players[PLAYER_LEFT].card_id, left);
  EXPECT_EQ(g().players[PLAYER_BOTTOM].hand[ours].position, CARD_POS_TABLE_BOTTOM) << "our card had landed";
  // Putting the card down and passing the turn are separate steps: card_id is set first, and the
  // turn moves on only after this card's own flight.
  EXPECT_EQ(g().turn, PLAYER_LEFT);
  ASSERT_TRUE(until([&] { return g().turn == PLAYER_RIGHT && idle(table); }));
  EXPECT_EQ(g().players[PLAYER_LEFT].hand[left].position, CARD_POS_TABLE_LEFT);
}

// One way a later round can open, seen from the client. The local turn is the opener moved one
// seat on: the server's top (1) is our right (2), and its bottom (3) wraps round to our left (0).
struct LaterDealCase {
  const char* name;
  PlayerType opener;  // in the server's numbering
  std::string tail;   // after the opener's character
  PlayerType localTurn;
  bool panelOpens;
  bool topBidsAndSends;
};

// The tail depends on who plays the opener. The server runs its own top and bottom, so a top bid
// is three characters and a bottom opening adds nothing; left and right belong to the client, so
// they get a two-character request. The braces build a string from character codes: {7, 1} is the
// two characters 7 and 1, not seven copies of 1.
const LaterDealCase kLaterDeals[] = {
    // The server's top seat's bid travels with the deal; our bottom seat follows it.
    {"ServerTopOpensWithItsBid", PLAYER_TOP, move(5, 2, 4), PLAYER_RIGHT, true, false},
    {"ServerTopOpensWithThirteen", PLAYER_TOP, move(5, 2, 14), PLAYER_RIGHT, true, false},
    {"ServerBottomOpens", PLAYER_BOTTOM, "", PLAYER_LEFT, false, false},
    // The server's left seat is our top, asked to bid first.
    {"ServerLeftIsAskedToBid", PLAYER_LEFT, std::string{7, 1}, PLAYER_TOP, false, true},
    {"ServerRightIsAskedToBid", PLAYER_RIGHT, std::string{7, 3}, PLAYER_BOTTOM, true, false},
};

class OnlineLaterDeal : public OnlineTable, public testing::WithParamInterface<LaterDealCase> {};

TEST_P(OnlineLaterDeal, TheDealSetsTheHandsTheOpenerAndItsOpening) {
  const LaterDealCase& c = GetParam();
  Game* table = clientAtSecondRound();
  ASSERT_TRUE(table->isWaitingOpponents());
  ASSERT_EQ(g().step, 0);
  const Hands hands = shuffledHands(2);
  // 104 characters of cards, one for the opener, then the tail, which gives 105, 107 or 108 in
  // all.
  onNativeSetMultiplayerState(handsText(hands) + static_cast<char>(c.opener + 1) + c.tail);

  for (int seat = 0; seat < kSeats; ++seat)
    EXPECT_EQ(handOf(Game::getNextPlayer(PlayerType(seat))), hands[seat]) << "server seat " << seat;
  EXPECT_EQ(g().turn, c.localTurn);
  if (c.opener == PLAYER_TOP) {
    // The third character of the tail is the bid plus one: 4 is read as 3, and 14 as 13, the
    // highest bid.
    EXPECT_EQ(g().players[PLAYER_RIGHT].bid, static_cast<int>(c.tail[2]) - 1);
  }
  EXPECT_EQ(table->getChildByTag(Game::kTagBidFrame) != nullptr, c.panelOpens);
  // The step leaves 0 only when our human is asked to bid. While another seat is due the table
  // stays at 0 and shows that it is waiting.
  EXPECT_EQ(g().step, c.panelOpens ? 1 : 0);
  EXPECT_EQ(table->isWaitingOpponents(), !c.panelOpens);
  const std::vector<std::string> out = sent();
  if (c.topBidsAndSends) {
    ASSERT_EQ(out.size(), 1u);
    // The last number is the opening seat plus one in our own numbering: our top is seat 1, hence
    // 2.
    EXPECT_EQ(out[0], "5 2 " + std::to_string(g().players[PLAYER_TOP].bid + 1) + " 2");
  } else {
    EXPECT_TRUE(out.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Openers, OnlineLaterDeal, testing::ValuesIn(kLaterDeals), testsupport::ParamName());

TEST_F(OnlineTable, MessagesDuringTheRoundsResultsAreAppliedWhenTheNextRoundStarts) {
  Game* table = launchOnline(handsText(shuffledHands(1)));
  // The peer plays the server's seats; our human waits over the results.
  ASSERT_TRUE(playOnlineUntil(table, [&] { return g().step == 5 && table->getChildByTag(Game::kTagResults); }));
  // Taken once the results are showing, so any difference after the two messages would come from
  // the messages themselves.
  const GameState before = record();
  const Hands next = shuffledHands(5);
  onNativeSetMultiplayerState(handsText(next) + static_cast<char>(PLAYER_BOTTOM + 1));
  onNativeSetMultiplayerState(move(5, 4, 3));
  // Over the results the messages go to the pause queue, not to the table's retry list. Their
  // order has to survive, since the bid means nothing before its deal.
  EXPECT_EQ(Game::multiplayerPauseStateStack.size(), 2u);
  EXPECT_EQ(record(), before);

  sent();
  // Confirming the results starts the next round and works through the queue within this call, so
  // the checks below need no frames: first the deal, then the bid of 2 for our left, then our
  // top's own bid.
  table->command(CMD_SELECT, nullptr);
  EXPECT_EQ(g().round, 1);
  EXPECT_TRUE(Game::multiplayerPauseStateStack.empty());
  EXPECT_EQ(handOf(PLAYER_LEFT), next[PLAYER_BOTTOM]);
  EXPECT_EQ(g().players[PLAYER_LEFT].bid, 2);
  // Our top bids after the server's bottom seat.
  const std::vector<std::string> out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], "5 2 " + std::to_string(g().players[PLAYER_TOP].bid + 1) + " 1");
}

TEST_F(OnlineTable, MessagesThatArriveWhileTheTableIsBusyAreAppliedInTheirOrder) {
  Game* table = clientAtSecondRound();
  const Hands next = shuffledHands(6);
  // The table's own advance is due on the next frame: what arrives now waits for it.
  table->requestThink();
  onNativeSetMultiplayerState(handsText(next) + static_cast<char>(PLAYER_BOTTOM + 1));
  onNativeSetMultiplayerState(move(5, 4, 3));
  // Both messages must be held. Applying the bid first would find no deal to belong to, and it
  // would be rejected as not due.
  EXPECT_EQ(table->getRetryCount(), 2u);
  EXPECT_EQ(g().players[PLAYER_LEFT].bid, -1);
  ASSERT_TRUE(until([&] { return table->getRetryCount() == 0; }));
  EXPECT_EQ(handOf(PLAYER_LEFT), next[PLAYER_BOTTOM]);
  EXPECT_EQ(g().players[PLAYER_LEFT].bid, 2) << "the bid after its deal, not lost behind it";
}

TEST_F(OnlineTable, BackOpensAndClosesTheLeaveQuestionAndRestoresTheStep) {
  Game* table = launchOnline("");
  ASSERT_EQ(g().step, 1);
  // Opening the question sets step 3 and removes the bid panel.
  table->command(CMD_BACK, nullptr);
  EXPECT_EQ(g().step, 3);
  EXPECT_NE(table->getChildByTag(Game::kTagExitOnline), nullptr);
  EXPECT_EQ(table->getChildByTag(Game::kTagBidFrame), nullptr);
  // The panel writes its current value straight into the seat's bid, so closing it has to put back
  // -1; otherwise a value never confirmed would count as a bid.
  EXPECT_EQ(g().players[PLAYER_BOTTOM].bid, -1);
  table->command(CMD_BACK, nullptr);
  EXPECT_EQ(g().step, 1);
  EXPECT_EQ(table->getChildByTag(Game::kTagExitOnline), nullptr);
  EXPECT_NE(table->getChildByTag(Game::kTagBidFrame), nullptr) << "the bid panel opens again";

  // During play the question keeps the game underneath, and closing it goes on from there.
  bidOnline(table, 2);
  onNativeSetMultiplayerState(move(5, 2, 5));
  onNativeSetMultiplayerState(move(5, 4, 2));
  ASSERT_TRUE(until([&] { return humanMayPlay(table); }));
  tap(g().players[PLAYER_BOTTOM].hand[Game::chooseCard(PLAYER_BOTTOM)].node);
  ASSERT_TRUE(until([&] { return g().turn == PLAYER_LEFT && idle(table); }));
  table->command(CMD_BACK, nullptr);
  ASSERT_EQ(g().step, 3);
  // The peer goes on playing while our question is open, so its card is taken although the step is
  // 3 and not 4.
  const int left = Game::chooseCard(PLAYER_LEFT);
  onNativeSetMultiplayerState(move(6, 2, left + 1));
  EXPECT_EQ(g().players[PLAYER_LEFT].card_id, left) << "applied under the question";
  EXPECT_EQ(g().step, 3);
  frames(60);
  table->command(CMD_BACK, nullptr);
  // Closing returns to the step that was covered, here play, and the game then moves on from the
  // left seat's card to the right seat.
  EXPECT_EQ(g().step, 4);
  ASSERT_TRUE(until([&] { return g().turn == PLAYER_RIGHT && idle(table); }));

  // Confirming the question leaves the match.
  table->command(CMD_BACK, nullptr);
  // Counted beforehand so that the check below sees exactly one new menu scene from leaving.
  const int menus = menuScenes();
  table->command(CMD_SELECT, nullptr);
  host_->stepFrame(kFrame);
  EXPECT_EQ(callsNamed("systemMultiplayerLeaveGame").size(), 1u);
  EXPECT_FALSE(Game::isMultiplayer);
  EXPECT_EQ(menuScenes(), menus + 1);
}

TEST_F(OnlineTable, TheQuestionOpenedDuringASweepCountsTheTrickOnce) {
  Game* table = serverAtPlay();
  // Four cards down and an animation running means the trick is being swept up. The helper tests
  // its condition before it acts or steps a frame, so it stops while the sweep is still under way.
  ASSERT_TRUE(playOnlineUntil(table, [&] { return g().turn_counter == kSeats && table->isAnimating(); }));
  table->command(CMD_BACK, nullptr);
  ASSERT_EQ(g().step, 3);
  frames(5);
  table->command(CMD_BACK, nullptr);
  ASSERT_EQ(g().step, 4);
  frames(120);
  // Summed over all four seats, since which seat wins depends on the deal. A sweep completed twice
  // would give two tricks or two history entries.
  int tricks = 0;
  for (const PlayerState& p : g().players) tricks += p.tricks;
  EXPECT_EQ(g().history.size(), 1u);
  EXPECT_EQ(tricks, 1);
  EXPECT_EQ(g().turn_counter, 0);
}

TEST_F(OnlineTable, ARoundThatEndsUnderTheQuestionShowsItsResultsWhenItCloses) {
  Game* table = serverAtPlay();
  // A played card stays in the hand until its trick is swept, so one card left with four on the
  // table means the thirteenth trick.
  ASSERT_TRUE(playOnlineUntil(table, [&] {
    return g().players[PLAYER_BOTTOM].hand.size() == 1 && g().turn_counter == kSeats && table->isAnimating();
  }));
  table->command(CMD_BACK, nullptr);
  ASSERT_EQ(g().step, 3);
  // Long enough for the sweep to end the round underneath. The question must keep step 3
  // meanwhile; step 5 and the results appear only after it closes.
  frames(120);
  EXPECT_EQ(g().step, 3) << "the question stays open over the round's end";
  EXPECT_EQ(table->getChildByTag(Game::kTagResults), nullptr);
  table->command(CMD_BACK, nullptr);
  EXPECT_EQ(g().step, 5);
  frames(2);
  EXPECT_NE(table->getChildByTag(Game::kTagResults), nullptr);
}

TEST_F(OnlineTable, AVerdictInTheBackgroundIsAppliedOnTheReturn) {
  std::vector<std::string> events;
  setLogEventObserver([&](const std::string& name, const std::string& text1, const std::string& text2, int) {
    // Matches the prefix, so StartMultiplayer is left out and only the events for the verdict are
    // collected.
    if (name.rfind("Multiplayer", 0) == 0) events.push_back(name + "/" + text1 + "/" + text2);
  });
  MultiplayerGame::myPlayer.name = "Ann";
  Game* table = launchOnline("");
  MultiplayerGame::myPlayer.rating = 1500;
  MultiplayerGame::oppPlayer.rating = 1600;
  // The expected figure comes from the game's own calculation, so this test checks that the rating
  // is reported and shown, not the formula. The assertion after it makes sure there is a gain to
  // show.
  const int rating = MultiplayerGame::calculateRating(1);
  ASSERT_GT(rating, 1500);
  table->procLayer(PROC_BACKGROUND, 0);
  onNativeSetMultiplayerGameState(1);
  // In the background the verdict is stored and nothing else happens: no step change, no panel and
  // no rating report.
  EXPECT_EQ(table->getPendingGameState(), 1);
  EXPECT_EQ(g().step, 1);
  EXPECT_EQ(table->getChildByTag(Game::kTagOnlineState), nullptr);
  EXPECT_TRUE(callsNamed("setNewRating").empty());

  // Returns true here, where a stored verdict is applied; the background test with moves alone
  // expects false.
  EXPECT_TRUE(table->procLayer(PROC_FOREGROUND, 0));
  EXPECT_EQ(g().step, 6);
  EXPECT_TRUE(table->areTimersStopped());
  EXPECT_EQ(table->getChildByTag(Game::kTagBidFrame), nullptr);
  const std::string text = panelText(table, Game::kTagOnlineState);
  EXPECT_NE(text.find(GameApp::str(TEXT_ONLINE_OVER)), std::string::npos) << text;
  EXPECT_NE(text.find("+" + std::to_string(rating - 1500)), std::string::npos) << text;
  EXPECT_EQ(callsNamed("setNewRating"),
            std::vector<std::string>{"setNewRating(-1, " + std::to_string(rating) + ", 1)"});
  EXPECT_EQ(callsNamed("systemMultiplayerLeaveGame").size(), 1u);
  setLogEventObserver({});
  EXPECT_EQ(events, std::vector<std::string>{"MultiplayerWin/Ann/0"});

  // The match is decided: a second verdict and the peer's moves change nothing.
  const GameState decided = record();
  onNativeSetMultiplayerGameState(2);
  onNativeSetMultiplayerState(move(5, 2, 5));
  EXPECT_EQ(record(), decided);
  EXPECT_EQ(callsNamed("setNewRating").size(), 1u);
}

TEST_F(OnlineTable, MessagesInTheBackgroundAreAppliedOnTheReturn) {
  Game* table = launchOnline("");
  bidOnline(table, 2);
  table->procLayer(PROC_BACKGROUND, 0);
  onNativeSetMultiplayerState(move(5, 2, 5));
  onNativeSetMultiplayerState(move(5, 4, 2));
  EXPECT_EQ(Game::multiplayerPauseStateStack.size(), 2u);
  EXPECT_EQ(g().players[PLAYER_LEFT].bid, -1);
  EXPECT_FALSE(table->procLayer(PROC_FOREGROUND, 0));
  EXPECT_TRUE(Game::multiplayerPauseStateStack.empty());
  // The queue is emptied during the return itself, in order of arrival. Our top bids between the
  // two, so the second bid is due when its turn comes and completes the bidding.
  EXPECT_EQ(g().players[PLAYER_LEFT].bid, 4);
  EXPECT_EQ(g().players[PLAYER_RIGHT].bid, 1);
  EXPECT_EQ(g().step, 4);
}

TEST_F(OnlineTable, ALostVerdictReportsNoRating) {
  Game* table = launchOnline("");
  onNativeSetMultiplayerGameState(2);
  EXPECT_EQ(g().step, 6);
  EXPECT_TRUE(callsNamed("setNewRating").empty());
  // Compared as a whole, unlike the winner's text, so an added rating line would fail here.
  EXPECT_EQ(panelText(table, Game::kTagOnlineState), GameApp::str(TEXT_ONLINE_OVER));
}

// A way out of the match, by the question or after the verdict, with or without a single game
// saved beforehand.
struct LeaveCase {
  const char* name;
  bool byVerdict;
  bool singleGameBefore;
};

const LeaveCase kLeaves[] = {
    {"ByTheQuestion", false, true},
    {"AfterTheVerdict", true, true},
    {"ByTheQuestionWithNoGameBefore", false, false},
};

class OnlineLeave : public OnlineTable, public testing::WithParamInterface<LeaveCase> {};

TEST_P(OnlineLeave, TheSingleGameSavedBeforeTheMatchIsOfferedAgain) {
  // Launched by hand rather than through launchOnline, which resets the save just before the match
  // and would leave no room to play the single game first.
  launchAt({1920, 1080});
  Game::saveReset();
  GameState saved;
  if (GetParam().singleGameBefore) {
    Game* single = openTable();
    bidOne(single);
    ASSERT_TRUE(playUntil(single, [&] { return g().history.size() == 2 && !single->isAnimating(); }));
    single->command(CMD_BACK, nullptr);
    frames(3);
    ASSERT_TRUE(reloadSaved());
    // Recorded after reloading, so the later comparisons are against what the store gives back and
    // not against the live table.
    saved = record();
  }

  Game* table = openOnline("");
  ASSERT_TRUE(Game::isMultiplayer);
  // The match starts from nothing of the single game.
  EXPECT_EQ(g().round, 0);
  EXPECT_TRUE(g().history.empty());
  EXPECT_EQ(g().score_we + g().score_them, 0);
  // Gives the match bids of its own, so that anything of it leaking into the saved game would show
  // in the comparison.
  bidOnline(table, 1);
  onNativeSetMultiplayerState(move(5, 2, 2));
  frames(10);
  if (GetParam().byVerdict) {
    onNativeSetMultiplayerGameState(1);
    ASSERT_EQ(g().step, 6);
  } else {
    table->command(CMD_BACK, nullptr);
    ASSERT_EQ(g().step, 3);
  }
  // The same command confirms the leave question and the verdict panel, so both ways join here.
  table->command(CMD_SELECT, nullptr);
  frames(3);
  EXPECT_FALSE(Game::isMultiplayer);
  if (!GetParam().singleGameBefore) {
    EXPECT_FALSE(Game::saveIsExist()) << "the match itself is never offered to continue";
    return;
  }
  ASSERT_TRUE(Game::saveIsExist());
  // The game in memory is checked first, then again after a reload and after Scores::load, since
  // each of these could bring back different data.
  EXPECT_EQ(record(), saved);
  // What the store writes after the match is the single game again.
  ASSERT_TRUE(reloadSaved());
  EXPECT_EQ(record(), saved);
  Scores::load();
  EXPECT_EQ(record(), saved);
}

INSTANTIATE_TEST_SUITE_P(Ways, OnlineLeave, testing::ValuesIn(kLeaves), testsupport::ParamName());

TEST_F(OnlineTable, TheTurnTimersActForASilentHuman) {
  Game* table = launchOnline("");
  sent();
  EXPECT_EQ(table->getTurnTimeLimit(), 30.0f);
  // When the time runs out the human's seat bids what the computer would, so the expected bid is
  // worked out in advance.
  const int bid = Game::computeBid(PLAYER_BOTTOM);
  // Sixty frames make one second. After 29 seconds nothing may have gone out; two more seconds
  // pass the limit of 30.
  frames(29 * 60);
  EXPECT_TRUE(sent().empty());
  frames(2 * 60);
  EXPECT_EQ(sent(), std::vector<std::string>{"5 4 " + std::to_string(bid + 1) + " 4"});
  EXPECT_EQ(g().players[PLAYER_BOTTOM].bid, bid);

  onNativeSetMultiplayerState(move(5, 2, 5));
  onNativeSetMultiplayerState(move(5, 4, 2));
  ASSERT_TRUE(until([&] { return humanMayPlay(table); }));
  sent();
  const int card = Game::chooseCard(PLAYER_BOTTOM);
  const int value = g().players[PLAYER_BOTTOM].hand[card].value;
  frames(31 * 60);
  EXPECT_EQ(sent(), std::vector<std::string>{"6 4 " + std::to_string(card + 1) + " " + std::to_string(value)});
  // While the peer's seat is to play our human's clock rests.
  frames(40 * 60);
  EXPECT_EQ(g().turn, PLAYER_LEFT);
  EXPECT_TRUE(sent().empty());
  // The opponent's clock runs past 30 seconds without this device playing a card for the remote
  // seat.
  EXPECT_GT(table->getOpponentTime(), 30.0f);
}

TEST_F(OnlineTable, TheCountdownsShowWhoseClockRuns) {
  Game* table = launchOnline("");
  engine::Label* own = table->getCountdownLabel(true);
  engine::Label* opponent = table->getCountdownLabel(false);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(opponent, nullptr);
  ASSERT_NE(table->getTurnTimerBar(), nullptr);
  auto bidTime = [&]() -> std::string {
    engine::Node* frame = table->getChildByTag(Game::kTagBidFrame);
    auto* label =
        frame != nullptr ? dynamic_cast<engine::Label*>(frame->getChildByTag(Game::kTagOnlineBidTime)) : nullptr;
    return label != nullptr ? label->getString() : "<none>";
  };
  EXPECT_EQ(bidTime(), GameApp::str(TEXT_TIME) + " 30");
  // While bidding the time left stands in the bid panel.
  frames(10 * 60 + 30);
  // After 10.5 seconds 19.5 remain and the fraction is cut off. The half second keeps the expected
  // number away from the moment it changes.
  EXPECT_EQ(bidTime(), GameApp::str(TEXT_TIME) + " 19");
  EXPECT_FALSE(own->isVisible());
  EXPECT_FALSE(opponent->isVisible());
  EXPECT_FALSE(table->getTurnTimerBar()->isVisible()) << "the bar itself never shows";

  bidOnline(table, 1);
  frames(5 * 60 + 30);
  EXPECT_FALSE(own->isVisible());
  EXPECT_TRUE(opponent->isVisible());
  // 30 less 5.5 seconds is 24.5, shown as 24. The opponent's clock started afresh when our bid was
  // confirmed.
  EXPECT_EQ(opponent->getString(), "24");

  onNativeSetMultiplayerState(move(5, 2, 5));
  onNativeSetMultiplayerState(move(5, 4, 2));
  ASSERT_TRUE(until([&] { return humanMayPlay(table); }));
  frames(3 * 60);
  EXPECT_TRUE(own->isVisible());
  EXPECT_FALSE(opponent->isVisible());
  // Taken from the table's own clock, because the number of frames spent waiting for our turn is
  // not fixed.
  EXPECT_EQ(own->getString(), std::to_string(static_cast<int>(30 - table->getTurnTime())));

  onNativeSetMultiplayerGameState(2);
  frames(2);
  EXPECT_FALSE(own->isVisible());
  EXPECT_FALSE(opponent->isVisible());
}

TEST_F(OnlineTable, AConfirmedBidIsSentOnce) {
  Game* table = launchOnline("");
  sent();
  // A Nil asks first, then goes; the button is gone and a second confirmation sends nothing.
  table->command(CMD_SELECT, nullptr);
  // The panel starts at 0, so confirming it untouched is a Nil bid, which gets its own question at
  // step 2.
  ASSERT_EQ(g().step, 2);
  table->command(CMD_SELECT, nullptr);
  EXPECT_EQ(sent(), std::vector<std::string>{"5 4 1 4"});
  EXPECT_FALSE(table->getSelectButton()->isVisible());
  table->command(CMD_SELECT, nullptr);
  // 40 seconds exceed the turn limit of 30, so this also shows that the timer does not bid again
  // for a human who has already bid.
  frames(40 * 60);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(g().players[PLAYER_BOTTOM].bid, 0);
}

// The human opponent sits at our right on the server and at our left on the client, because the
// two devices number the seats one apart.
struct SeatNameCase {
  const char* name;
  bool server;
  PlayerType opponentSeat;
  PlayerType partnerSeat;
};

const SeatNameCase kSeatNames[] = {
    {"Server", true, PLAYER_RIGHT, PLAYER_TOP},
    {"Client", false, PLAYER_LEFT, PLAYER_TOP},
};

class OnlineSeatNames : public OnlineTable, public testing::WithParamInterface<SeatNameCase> {
 protected:
  static std::string seatName(Game* table, PlayerType seat) {
    auto* label = dynamic_cast<engine::Label*>(table->getPlayerNode(seat)->getChildByTag(Game::kTagSeatName));
    return label != nullptr ? label->getString() : "<none>";
  }
};

TEST_P(OnlineSeatNames, TheOpponentsSeatShowsItsShortenedName) {
  MultiplayerGame::oppPlayer.name = "Bartholomew Longname";
  Game* table = launchOnline(GetParam().server ? "" : handsText(shuffledHands(1)));
  EXPECT_EQ(seatName(table, GetParam().opponentSeat), MultiplayerGame::shortName2("Bartholomew Longname", 8));
  EXPECT_EQ(seatName(table, PLAYER_BOTTOM), GameApp::str(TEXT_SEAT_BOTTOM));
  // The client's partner sits where the host's partner is called by its name: the host's top is text 41.
  EXPECT_EQ(seatName(table, GetParam().partnerSeat), GameApp::str(GetParam().server ? TEXT_SEAT_TOP : TEXT_SEAT_LEFT));
}

TEST_F(OnlineTable, AnOpponentWithoutANameIsCalledOpponent) {
  Game* table = launchOnline("");
  auto* label = dynamic_cast<engine::Label*>(table->getPlayerNode(PLAYER_RIGHT)->getChildByTag(Game::kTagSeatName));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "Opponent");
}

INSTANTIATE_TEST_SUITE_P(Sides, OnlineSeatNames, testing::ValuesIn(kSeatNames), testsupport::ParamName());

TEST_F(OnlineTable, TheTurnTimeLimitIsTheRemoteSetting) {
  // Set before the launch, so that the table already finds the setting when it is created.
  java_.longs["tagManager_getLong(\"multiplayerTimer\")"] = 12;
  Game* table = launchOnline("");
  EXPECT_EQ(table->getTurnTimeLimit(), 12.0f);
  sent();
  // 13 seconds are past the limit of 12 but well short of the usual 30, so the bid can only come
  // from the changed setting.
  frames(13 * 60);
  EXPECT_EQ(sent().size(), 1u) << "the bid went after 12 seconds";
}

// A text that must be ignored, used for bids at the server and for deals at the client.
struct BadMessage {
  const char* name;
  std::string text;
};

// At the server, waiting for the bid of its left seat (the peer's top seat, peer seat 2).
const BadMessage kBadBids[] = {
    {"BidForOurTopSeat", move(5, 3, 2)},
    {"BidForOurBottomSeat", move(5, 1, 2)},
    {"BidOfTheSeatNotDue", move(5, 4, 2)},
    {"BidAboveThirteen", move(5, 2, 15)},
    {"BidBelowZero", std::string{5, 2, 0}},
    {"SeatZero", std::string{5, 0, 2}},
    {"SeatFive", move(5, 5, 2)},
    {"CardWhileBidding", move(6, 2, 1)},
    {"BidRequestOutsideADeal", move(7, 2, 1)},
    {"SeenBid", move(8, 2, 1)},
    {"UnknownKind", move(9, 2, 2)},
    {"TooShort", std::string{5, 2}},
    {"Empty", ""},
    {"DealAtTheServer", handsText(shuffledHands(7)) + static_cast<char>(PLAYER_BOTTOM + 1)},
    {"LongerThanAnyMessage", std::string(109, 5)},
};

// Values are one-based, so 15 stands for a bid of 14 and 0 for -1, just outside 0 to 13. The
// longest valid text is 104 + 1 + 3 = 108 characters, and the 109 copies of one character are one
// too many.
class OnlineBadBid : public OnlineTable, public testing::WithParamInterface<BadMessage> {};

TEST_P(OnlineBadBid, ChangesNothingAndTheRightMessageStillApplies) {
  Game* table = launchOnline("");
  // Our human has to bid first, so that our left seat is due and each message is judged against
  // that state.
  bidOnline(table, 2);
  frames(2);
  sent();
  const GameState before = record();
  onNativeSetMultiplayerState(GetParam().text);
  // Half a second of frames gives a message that was wrongly held for later the time to take
  // effect.
  frames(30);
  EXPECT_EQ(record(), before);
  EXPECT_TRUE(sent().empty());
  // A rejected message must not be parked either, or it could be applied at some later resume.
  EXPECT_TRUE(Game::multiplayerPauseStateStack.empty());
  onNativeSetMultiplayerState(move(5, 2, 5));
  EXPECT_EQ(g().players[PLAYER_LEFT].bid, 4);
  // Delivered twice: the second copy is dropped.
  const GameState once = record();
  onNativeSetMultiplayerState(move(5, 2, 5));
  EXPECT_EQ(record(), once);
}

INSTANTIATE_TEST_SUITE_P(Cases, OnlineBadBid, testing::ValuesIn(kBadBids), testsupport::ParamName());

TEST_F(OnlineTable, CardsNotDueChangeNothing) {
  Game* table = serverAtPlay();
  ASSERT_TRUE(until([&] { return humanMayPlay(table); }));
  tap(g().players[PLAYER_BOTTOM].hand[Game::chooseCard(PLAYER_BOTTOM)].node);
  ASSERT_TRUE(until([&] { return g().turn == PLAYER_LEFT && idle(table); }));
  sent();

  std::vector<std::string> bad = {
      move(6, 4, 1),              // our right seat is not to play
      move(6, 1, 1),              // our own bottom seat
      move(6, 3, 1),              // our own top seat
      std::string{6, 2, 0},       // index -1
      move(6, 2, kHandSize + 1),  // past the hand
      move(5, 2, 3),              // a bid during play
  };
  // A card of another suit while the seat holds the led suit.
  GameRules::CardIndexList legal;
  Game::thinkPlayableCards(legal, PLAYER_LEFT);
  // Adds the first card the rules forbid. If every card of the hand is legal, for instance because
  // it lacks the led suit, nothing is added and the other cases stand alone.
  for (int i = 0; i < static_cast<int>(g().players[PLAYER_LEFT].hand.size()); ++i) {
    bool isLegal = false;
    for (int l : legal) isLegal = isLegal || l == i;
    if (!isLegal) {
      bad.push_back(move(6, 2, i + 1));
      break;
    }
  }
  const GameState before = record();
  for (const std::string& text : bad) {
    onNativeSetMultiplayerState(text);
    frames(30);
    EXPECT_EQ(record(), before) << "message " << static_cast<int>(text[0]) << " " << static_cast<int>(text[1]) << " "
                                << static_cast<int>(text[2]);
  }
  EXPECT_TRUE(sent().empty());

  const int left = Game::chooseCard(PLAYER_LEFT);
  onNativeSetMultiplayerState(move(6, 2, left + 1));
  // Waits until the turn has passed on, so that the repeat below is judged as a late copy and not
  // as a card for the current turn.
  ASSERT_TRUE(until([&] { return g().turn == PLAYER_RIGHT && idle(table); }));
  // The same card delivered again once the turn has moved on.
  const GameState played = record();
  onNativeSetMultiplayerState(move(6, 2, left + 1));
  frames(30);
  EXPECT_EQ(record(), played);
}

// At the client, waiting for the second round's deal.
std::string withCard(std::string deal, size_t card, int value, int suit) {
  // Card n takes characters 2n (value) and 2n + 1 (suit), so card 3 is at 6 and 7. The index must
  // be below 52. The text is passed by value, so the shared deck stays as it was.
  deal[2 * card] = static_cast<char>(value);
  deal[2 * card + 1] = static_cast<char>(suit);
  return deal;
}

// Must stay above the table below: both are built at start-up in the order they are written, and
// the table copies this text.
const std::string kDeck = handsText(shuffledHands(9));

// Each text breaks one rule: the opener is 1 to 4, values run from 2 to 14 and suits from 1 to 4,
// no card occurs twice, and the tail fits the opener. Character 4 is the bottom seat, which takes
// no tail; 2 is the top, which needs its own bid; 1 is the left, which needs a request for itself.
const BadMessage kBadDeals[] = {
    {"OnlyTheHands", kDeck},
    {"OpenerZero", kDeck + std::string(1, '\0')},
    {"OpenerFive", kDeck + '\x05'},
    {"ACardTwice", withCard(kDeck, 1, kDeck[0], kDeck[1]) + '\x04'},
    {"ValueFifteen", withCard(kDeck, 3, 15, 1) + '\x04'},
    {"ValueOne", withCard(kDeck, 3, 1, 1) + '\x04'},
    {"SuitZero", withCard(kDeck, 3, 5, 0) + '\x04'},
    {"SuitFive", withCard(kDeck, 3, 5, 5) + '\x04'},
    {"TopOpensWithoutItsBid", kDeck + '\x02'},
    {"BottomOpensWithABid", kDeck + '\x04' + move(5, 2, 3)},
    {"RequestForAnotherSeat", kDeck + '\x01' + std::string{7, 3}},
    {"RequestForTheTopSeat", kDeck + '\x02' + std::string{7, 2}},
    {"TopBidFourteen", kDeck + '\x02' + move(5, 2, 15)},
    {"BidForAnotherSeat", kDeck + '\x02' + move(5, 1, 3)},
    {"OneCharacterTooMany", kDeck + '\x04' + '\x01'},
};

class OnlineBadDeal : public OnlineTable, public testing::WithParamInterface<BadMessage> {};

TEST_P(OnlineBadDeal, ChangesNothingAndTheRightDealStillApplies) {
  clientAtSecondRound();
  const GameState before = record();
  onNativeSetMultiplayerState(GetParam().text);
  frames(30);
  EXPECT_EQ(record(), before);
  EXPECT_TRUE(sent().empty());

  const Hands hands = shuffledHands(9);
  // The same deck as in the bad texts, now with a plain bottom opening, which shows that the
  // rejection left the table still waiting for its deal.
  onNativeSetMultiplayerState(kDeck + '\x04');
  EXPECT_EQ(handOf(PLAYER_LEFT), hands[PLAYER_BOTTOM]);
  const GameState dealt = record();
  // Uses another salt, so the hands would visibly change if a second deal were accepted in the
  // same round.
  onNativeSetMultiplayerState(handsText(shuffledHands(10)) + '\x04');
  EXPECT_EQ(record(), dealt) << "one deal a round";
}

INSTANTIATE_TEST_SUITE_P(Cases, OnlineBadDeal, testing::ValuesIn(kBadDeals), testsupport::ParamName());

TEST_F(OnlineTable, AGameEndedByTheScoresReportsTheRatingAndLeavesOnlineMode) {
  Game* table = launchOnline("");
  MultiplayerGame::myPlayer.rating = 1500;
  MultiplayerGame::oppPlayer.rating = 1500;
  // One round from the end: whatever this round gives, our side passes the target.
  g().score_we = 900;
  ASSERT_TRUE(playOnlineUntil(table, [&] { return g().step == 5 && table->getChildByTag(Game::kTagResults); }));
  table->command(CMD_SELECT, nullptr);
  frames(3);
  // With equal ratings and a win the gain is this figure less 1500; the same difference is looked
  // for in the dialog below.
  const int rating = MultiplayerGame::calculateRating(1);
  EXPECT_EQ(callsNamed("setNewRating"),
            std::vector<std::string>{"setNewRating(-1, " + std::to_string(rating) + ", 1)"});
  EXPECT_EQ(callsNamed("systemMultiplayerLeaveGame").size(), 1u);
  // The game-over dialog reports the gain.
  const std::string gain = GameApp::str(TEXT_RATING_GAIN) + " " + std::to_string(rating - 1500);
  EXPECT_TRUE(anyLabelSays(engine::Director::getInstance()->getRunningScene(), gain)) << gain;
  EXPECT_FALSE(Game::isMultiplayer);
  EXPECT_TRUE(Game::multiplayerPauseStateStack.empty());
  // No single game was saved before this match, so none is offered.
  EXPECT_FALSE(Game::saveIsExist());
}

struct ResizeCase {
  const char* name;
  int step;  // where the rebuild finds the game
  int tag;   // the panel that must stand again afterwards
  int stepAfter;
};

const ResizeCase kResizes[] = {
    {"BidPanel", 1, Game::kTagBidFrame, 1},
    // The panel comes back at its Nil value, without the question.
    {"NilQuestion", 2, Game::kTagBidFrame, 1},
    {"LeaveQuestion", 3, Game::kTagExitOnline, 3},
    {"Verdict", 6, Game::kTagOnlineState, 6},
};

class OnlineResize : public OnlineTable, public testing::WithParamInterface<ResizeCase> {};

TEST_P(OnlineResize, TheRebuildKeepsTheStepAndItsPanel) {
  Game* table = launchOnline("");
  // Brings the table to the step under test. Step 1 needs nothing, since the server's first bid
  // panel opens by itself.
  if (GetParam().step == 2) table->command(CMD_SELECT, nullptr);
  if (GetParam().step == 3) table->command(CMD_BACK, nullptr);
  if (GetParam().step == 6) onNativeSetMultiplayerGameState(2);
  ASSERT_EQ(g().step, GetParam().step);
  // Copies of the hands and bids, including the value in an open panel: 0 there, or -1 once the
  // leave question has closed it.
  std::vector<std::vector<std::pair<int, int>>> hands;
  std::vector<int> bids;
  for (int seat = 0; seat < kSeats; ++seat) {
    hands.push_back(handOf(PlayerType(seat)));
    bids.push_back(g().players[seat].bid);
  }
  // Turns the landscape frame into portrait, which makes the table rebuild its nodes; the bottom
  // cards must have pictures again afterwards.
  host_->resizeFrame(1080, 1920);
  frames(2);
  EXPECT_EQ(g().step, GetParam().stepAfter);
  EXPECT_NE(table->getChildByTag(GetParam().tag), nullptr);
  for (const CardState& c : g().players[PLAYER_BOTTOM].hand) EXPECT_NE(c.node, nullptr);
  for (int seat = 0; seat < kSeats; ++seat) {
    EXPECT_EQ(handOf(PlayerType(seat)), hands[seat]);
    EXPECT_EQ(g().players[seat].bid, bids[seat]);
  }
  // The match goes on after the rebuild.
  if (GetParam().stepAfter == 1) {
    sent();
    bidOnline(table, 1);
    // One press of the arrow gives 1, sent as 2, so the panel must have come back at 0 even after
    // the Nil question.
    EXPECT_EQ(sent(), std::vector<std::string>{"5 4 2 4"});
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, OnlineResize, testing::ValuesIn(kResizes), testsupport::ParamName());

struct ServerRoundCase {
  const char* name;
  int round;  // the round that begins
  size_t length;
  std::string tail;  // after the opener's character; the top seat's bid is filled in
  bool panelOpens;
};

// The opener moves one seat each round: left, top, right, then bottom. The lengths are 104 for the
// cards, 1 for the opener and 2, 3, 2 or 0 for the tail. The 0 in the top seat's tail only holds
// the place of its bid.
const ServerRoundCase kServerRounds[] = {
    {"LeftOpens", 1, 107, std::string{7, 1}, false},
    {"TopOpensWithItsBid", 2, 108, std::string{5, 2, 0}, false},
    {"RightOpens", 3, 107, std::string{7, 3}, false},
    {"BottomOpens", 4, 105, "", true},
};

class OnlineServerRound : public OnlineTable, public testing::WithParamInterface<ServerRoundCase> {};

TEST_P(OnlineServerRound, TheDealCarriesTheOpenerAndItsOpening) {
  const ServerRoundCase& c = GetParam();
  Game* table = launchOnline("");
  bidOnline(table, 1);
  // Set one short because starting a new round counts it up, so the wanted opener comes up without
  // playing the rounds before it.
  g().round = c.round - 1;
  Game::resetNewRound();
  const std::vector<std::string> out = sent();
  // The first deal and our bid are still in the list, as sent() was not called before, so the new
  // deal is the last entry.
  ASSERT_EQ(out.back(), "deal " + std::to_string(c.length));
  Hands ours;
  for (int seat = 0; seat < kSeats; ++seat) ours[seat] = handOf(PlayerType(seat));
  std::string tail = c.tail;
  // Only a top opening has three characters. Its bid is chosen while dealing, so it can be filled
  // in only now.
  if (tail.size() == 3) tail[2] = static_cast<char>(g().players[PLAYER_TOP].bid + 1);
  EXPECT_EQ(lastDeal_, handsText(ours) + static_cast<char>(g().turn + 1) + tail);
  EXPECT_EQ(table->getChildByTag(Game::kTagBidFrame) != nullptr, c.panelOpens);
  EXPECT_EQ(table->isWaitingOpponents(), !c.panelOpens);
  // The peer's answer to the opening is taken.
  if (g().turn == PLAYER_LEFT) {
    onNativeSetMultiplayerState(move(5, 2, 3));
    EXPECT_EQ(g().players[PLAYER_LEFT].bid, 2);
  } else if (g().turn != PLAYER_BOTTOM) {
    // Covers two openers: after the top's own bid the right seat is next, and when the right seat
    // opens it is due at once. Both are answered by peer seat 4.
    onNativeSetMultiplayerState(move(5, 4, 3));
    EXPECT_EQ(g().players[PLAYER_RIGHT].bid, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Rounds, OnlineServerRound, testing::ValuesIn(kServerRounds), testsupport::ParamName());

TEST_F(OnlineTable, ABidRequestLeavesAnOpenPanelAlone) {
  Game* table = launchOnline("");
  table->command(CMD_BID_UP, nullptr);
  table->command(CMD_BID_UP, nullptr);
  ASSERT_EQ(g().players[PLAYER_BOTTOM].bid, 2);
  // A request for peer seat 1, our bottom seat, while its panel is already open at 2. Opening the
  // panel anew would put the value back to 0.
  onNativeSetMultiplayerState(move(7, 1, 1));
  EXPECT_EQ(g().players[PLAYER_BOTTOM].bid, 2);
  EXPECT_TRUE(sent().size() == 1) << "only the deal went out";
}

TEST_F(OnlineTable, TheRebuildDuringPlayPutsTheTableCardsBack) {
  Game* table = serverAtPlay();
  ASSERT_TRUE(until([&] { return humanMayPlay(table); }));
  const int ours = Game::chooseCard(PLAYER_BOTTOM);
  tap(g().players[PLAYER_BOTTOM].hand[ours].node);
  ASSERT_TRUE(until([&] { return g().turn == PLAYER_LEFT && idle(table); }));
  const int left = Game::chooseCard(PLAYER_LEFT);
  onNativeSetMultiplayerState(move(6, 2, left + 1));
  ASSERT_TRUE(until([&] { return g().turn == PLAYER_RIGHT && idle(table); }));
  host_->resizeFrame(1080, 1920);
  frames(2);
  EXPECT_EQ(g().step, 4);
  // The three seats that have played by now, our top having followed the left seat by itself.
  // Their cards are still in the hands until the sweep, so card_id finds them.
  for (PlayerType seat : {PLAYER_BOTTOM, PLAYER_LEFT, PLAYER_TOP}) {
    const CardState& c = g().players[seat].hand[g().players[seat].card_id];
    EXPECT_NE(c.node, nullptr) << "seat " << seat;
    EXPECT_EQ(c.position, Game::getPositionCard(seat)) << "seat " << seat;
  }
  // The trick goes on from the peer's last seat.
  onNativeSetMultiplayerState(move(6, 4, Game::chooseCard(PLAYER_RIGHT) + 1));
  EXPECT_TRUE(until([&] { return g().history.size() == 1 && idle(table); }));
}

TEST_F(OnlineTable, MessagesBeforeTheTableAreKeptForIt) {
  launchAt({1920, 1080});
  Game::saveReset();
  const Hands hands = shuffledHands(1);
  // Starts the match without a table, as when the service reports it before the scene is opened.
  onNativeStartMultiplayerGame(handsText(hands));
  // The server's human bids before our table exists.
  onNativeSetMultiplayerState(move(5, 4, 3));
  // With no table to apply it, the bid waits in the pause queue. Opening the table must deal first
  // and only then work through the queue.
  EXPECT_EQ(Game::multiplayerPauseStateStack.size(), 1u);
  openOnlineTable();
  EXPECT_TRUE(Game::multiplayerPauseStateStack.empty());
  EXPECT_EQ(g().players[PLAYER_LEFT].bid, 2);
  EXPECT_NE(g().players[PLAYER_TOP].bid, -1) << "our top seat bid after it";
}

}  // namespace
