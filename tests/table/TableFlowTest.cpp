// The table on the virtual clock through touches on its real nodes: bidding, the card's flight and the
// trick's sweep with their fixed times, refused touches, the round's results, the history, leaving, and
// continuing saved games.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "storage/Profile.h"
#include "table/TableFixture.h"
#include "ui/Dialog.h"
#include "ui/NodeHelpers.h"
#include "ui/PauseDelegate.h"
#include "ui/TextId.h"

namespace {

using tabletest::TableFixture;

const engine::Size kLandscape(1920, 1080);

class TableFlow : public TableFixture {};

std::string bidValueText(Game* table) {
  engine::Node* frame = table->getChildByTag(Game::kTagBidFrame);
  auto* value = frame != nullptr ? dynamic_cast<engine::Label*>(frame->getChildByTag(Game::kTagBidValue)) : nullptr;
  return value != nullptr ? value->getString() : "<none>";
}

TEST_F(TableFlow, FreshGameOpensTheBidPanelInTheFrameOfInit) {
  launchAt(kLandscape);
  Game::saveReset();
  engine::Scene* scene = Game::scene(0);
  ASSERT_NE(scene, nullptr);
  // No frame has run yet.
  ASSERT_NE(game, nullptr);
  EXPECT_NE(game->getChildByTag(Game::kTagBidFrame), nullptr);
  EXPECT_EQ(g().step, 1);
  EXPECT_EQ(g().players[PLAYER_BOTTOM].bid, 0);
  EXPECT_TRUE(g().exist);
  EXPECT_FALSE(game->getCardsMenu()->isEnabled()) << "no card is played while bidding";
  engine::Director::getInstance()->replaceScene(scene);
}

TEST_F(TableFlow, ArrowsWrapTheNilQuestionGoesBackAndConfirmingStartsPlay) {
  Game* table = newTable(kLandscape);
  ASSERT_NE(table, nullptr);
  {
    // The bid stands centred between its arrows.
    engine::Node* frame = table->getChildByTag(Game::kTagBidFrame);
    const float down = centreOf(bidArrow(table, CMD_BID_DOWN)).x;
    const float up = centreOf(bidArrow(table, CMD_BID_UP)).x;
    const float value = centreOf(frame->getChildByTag(Game::kTagBidValue)).x;
    EXPECT_LT(down, value);
    EXPECT_LT(value, up);
    EXPECT_NEAR(value, centreOf(frame).x, 1.0f);
    EXPECT_NEAR(up - value, value - down, 1.0f);
  }
  tap(bidArrow(table, CMD_BID_DOWN));
  EXPECT_EQ(g().players[PLAYER_BOTTOM].bid, 13);
  EXPECT_EQ(bidValueText(table), "13");
  tap(bidArrow(table, CMD_BID_UP));
  EXPECT_EQ(g().players[PLAYER_BOTTOM].bid, 0);
  EXPECT_EQ(bidValueText(table), GameApp::str(TEXT_BID_NIL));

  // Nil asks first; back (the button, then the back key) only closes the question.
  tap(table->getSelectButton());
  EXPECT_EQ(g().step, 2);
  engine::Node* frame = table->getChildByTag(Game::kTagBidFrame);
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(frame->getChildByTag(Game::kTagBidQuestion), nullptr);
  // The arrows rest while the question is open.
  tap(bidArrow(table, CMD_BID_UP));
  EXPECT_EQ(g().players[PLAYER_BOTTOM].bid, 0);
  tap(table->getBackButton());
  EXPECT_EQ(g().step, 1);
  EXPECT_EQ(frame->getChildByTag(Game::kTagBidQuestion), nullptr);
  EXPECT_EQ(g().players[PLAYER_BOTTOM].bid, 0);
  EXPECT_EQ(menuScenes(), 0);
  EXPECT_EQ(game, table);

  tap(table->getSelectButton());
  ASSERT_EQ(g().step, 2);
  tap(table->getSelectButton());
  EXPECT_EQ(g().step, 4);
  EXPECT_EQ(table->getChildByTag(Game::kTagBidFrame), nullptr);
  for (const PlayerState& p : g().players) EXPECT_GE(p.bid, 0);
  EXPECT_EQ(g().players[PLAYER_BOTTOM].bid, 0);
  // Every seat's plate shows its bid and its tricks.
  for (PlayerType seat : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT, PLAYER_BOTTOM}) {
    engine::Node* plate = table->getPlayerNode(seat);
    auto* bid = dynamic_cast<engine::Label*>(plate->getChildByTag(Game::kTagSeatBid));
    auto* tricks = dynamic_cast<engine::Label*>(plate->getChildByTag(Game::kTagSeatTricks));
    ASSERT_NE(bid, nullptr);
    ASSERT_NE(tricks, nullptr);
    EXPECT_EQ(bid->getString(), GameApp::str(TEXT_BID) + " " + std::to_string(g().players[seat].bid));
    EXPECT_EQ(tricks->getString(), "0");
  }
}

TEST_F(TableFlow, CommandsAreRefusedWhilePausedWhileTheSeatsActAndOnceLeaving) {
  Game* table = newTable(kLandscape);
  // Paused by a dialog on top: nothing is taken, and the cards stay off during bidding when it resumes.
  table->pause(true);
  EXPECT_FALSE(table->getLayerMenu()->isEnabled());
  EXPECT_FALSE(table->command(CMD_BID_UP, nullptr));
  EXPECT_EQ(g().players[PLAYER_BOTTOM].bid, 0);
  table->pause(false);
  EXPECT_TRUE(table->getLayerMenu()->isEnabled());
  EXPECT_FALSE(table->getCardsMenu()->isEnabled());
  EXPECT_TRUE(table->command(CMD_BID_UP, nullptr));
  EXPECT_EQ(g().players[PLAYER_BOTTOM].bid, 1);

  tap(table->getSelectButton());
  ASSERT_TRUE(playUntil(table, [&] { return table->isMoveNow(); }));
  EXPECT_TRUE(table->isWaitingOpponents());
  // While the computer seats act only the reserved numbers pass.
  EXPECT_FALSE(table->command(CMD_SCROLL, nullptr));
  EXPECT_FALSE(table->isHistoryShown());
  EXPECT_FALSE(table->command(CMD_BACK, nullptr));
  EXPECT_FALSE(table->getLayerMenu()->isEnabled());
  table->pause(true);
  table->pause(false);
  EXPECT_FALSE(table->getCardsMenu()->isEnabled()) << "resuming does not hand the seats' turn to the human";

  // Leaving: once the scene is being replaced the table takes nothing more.
  ASSERT_TRUE(until([&] { return humanMayPlay(table); }));
  EXPECT_TRUE(table->command(CMD_BACK, nullptr));
  EXPECT_FALSE(table->command(CMD_SCROLL, nullptr));
}

TEST_F(TableFlow, TouchesDuringAFlightChangeNothing) {
  Game* table = newTable(kLandscape);
  bidOne(table);
  ASSERT_TRUE(playUntil(table, [&] { return table->isAnimating() && g().turn == PLAYER_BOTTOM; }));
  const int flying = g().players[PLAYER_BOTTOM].card_id;
  const int counter = g().turn_counter;
  ASSERT_GE(flying, 0);
  // Another card of the hand, the score-sheet button and the felt.
  tap(g().players[PLAYER_BOTTOM].hand[flying == 0 ? 1 : 0].node);
  tap(table->getScrollButton());
  tapAt(engine::Vec2(crect.getMinX() + 5, crect.getMidY()));
  EXPECT_EQ(g().players[PLAYER_BOTTOM].card_id, flying);
  EXPECT_FALSE(table->isHistoryShown());
  ASSERT_TRUE(until([&] { return !table->isAnimating(); }, 60));
  EXPECT_EQ(g().turn_counter, counter + 1);
  EXPECT_EQ(g().players[PLAYER_BOTTOM].hand[flying].position, CARD_POS_TABLE_BOTTOM);
}

TEST_F(TableFlow, TheGameEndsWithTheGameOverDialogAndLeavesNoSavedGame) {
  Game* table = newTable(kLandscape);
  ASSERT_TRUE(playUntil(
      table, [&] { return !Game::saveIsExist(); }, 200000));
  EXPECT_TRUE(Game::isGameFinal(Game::end_score_we, Game::end_score_them));
  EXPECT_TRUE(Game::gstate_save.empty());
  Dialog* over = nullptr;
  for (engine::Node* child : table->getChildren())
    if (auto* dialog = dynamic_cast<Dialog*>(child)) over = dialog;
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->getKind(), DLG_GAME_OVER_SCORES);
  const int margin = Game::end_score_we - Game::end_score_them;
  EXPECT_EQ(over->getParam(), margin > 0 ? margin : -1);
  EXPECT_EQ(Profile::gamesTotal, 1);
  EXPECT_EQ(Profile::gamesCurrent, 1);
  EXPECT_EQ(Profile::winsCount + Profile::loseCount, 1);
  EXPECT_EQ(Profile::winsCount, margin > 0 ? 1 : 0);
  EXPECT_EQ(Profile::roundsTotal, Profile::handsPlayed);
  EXPECT_EQ(Profile::roundsCurrent, Profile::roundsTotal);
  EXPECT_TRUE(table->getCardsMenu()->getChildren().empty());
  EXPECT_TRUE(table->isWaitingOpponents()) << "the clocks stop with the game";
  frames(2);
  const std::string scores = apptest::readFile(dataDir_ + "/scores.bin");
  EXPECT_NE(scores.find("best_scores"), std::string::npos);
  EXPECT_EQ(scores.find("g_exist"), std::string::npos);
}

// The time from a card's choice to the turn counter moving on, and from the fourth card to the page.
TEST_F(TableFlow, CardsFlyAndTheTrickIsSweptOnTheFixedTimes) {
  Game* table = newTable(kLandscape);
  bidOne(table);
  // Round 0 is opened by the bottom seat: the human leads the first trick.
  ASSERT_TRUE(until([&] { return humanMayPlay(table); }));
  const int index = Game::chooseCard(PLAYER_BOTTOM);
  engine::Node* card = g().players[PLAYER_BOTTOM].hand[index].node;
  host_->touchWorld(engine::TouchPhase::Began, 0, centreOf(card));
  host_->stepFrame(kFrame);
  host_->touchWorld(engine::TouchPhase::Ended, 0, centreOf(card));
  ASSERT_TRUE(until([&] { return g().players[PLAYER_BOTTOM].card_id == index; }, 5));

  // Each event is seen at the end of a frame; an advance starts the motion one frame after its request.
  auto secondsUntil = [&](const std::function<bool()>& event) {
    double elapsed = 0;
    for (int i = 0; i < 200 && !event(); ++i) {
      host_->stepFrame(kFrame);
      elapsed += kFrame;
    }
    return elapsed;
  };
  bool raised = false;
  const double bottomFlight = secondsUntil([&] {
    raised = raised || g().players[PLAYER_BOTTOM].hand[index].position == CARD_POS_RAISED;
    return g().turn_counter == 1;
  });
  EXPECT_TRUE(raised);
  EXPECT_GE(bottomFlight, 0.53 - 1e-6);
  EXPECT_LE(bottomFlight, 0.53 + 3 * kFrame);
  EXPECT_EQ(g().players[PLAYER_BOTTOM].hand[index].position, CARD_POS_TABLE_BOTTOM);

  ASSERT_TRUE(until([&] { return g().players[PLAYER_LEFT].card_id != -1; }, 5));
  const double leftFlight = secondsUntil([&] { return g().turn_counter == 2; });
  EXPECT_GE(leftFlight, 0.33 - 1e-6);
  EXPECT_LE(leftFlight, 0.33 + 3 * kFrame);

  ASSERT_TRUE(until([&] { return g().turn_counter == 4; }, 200));
  const double sweep = secondsUntil([&] { return g().history.size() == 1; });
  EXPECT_GE(sweep, 0.3 + 0.33 - 1e-6);
  EXPECT_LE(sweep, 0.3 + 0.33 + 3 * kFrame);
  for (const PlayerState& p : g().players) EXPECT_EQ(p.hand.size(), 12u);
}

TEST_F(TableFlow, GreyedCardsOtherSeatsCardsAndEmptyFeltTakeNoTouch) {
  Game* table = newTable(kLandscape);
  bidOne(table);
  // A human turn with a greyed card and a card of another seat on the table.
  auto greyedTurn = [&] {
    if (!humanMayPlay(table) || g().turn_counter == 0) return false;
    for (const CardState& c : g().players[PLAYER_BOTTOM].hand)
      if (c.position == CARD_POS_HAND_DISABLED) return true;
    return false;
  };
  ASSERT_TRUE(playUntil(table, greyedTurn));
  const GameState before = g();
  for (const CardState& c : g().players[PLAYER_BOTTOM].hand) {
    if (c.position != CARD_POS_HAND_DISABLED) continue;
    EXPECT_FALSE(static_cast<MenuItemImageZoom2*>(c.node)->isEnabled());
    tap(c.node);
  }
  tap(Game::getTableCard(Game::getFirstPlayer())->node);
  tapAt(engine::Vec2(crect.getMidX(), crect.getMidY()));
  frames(30);
  EXPECT_EQ(g(), before);
}

// The round ends a frame before its result sheet comes up. A tap in that frame confirms nothing: it used to
// confirm the unseen sheet and leave the next round's bidding refusing every command, the table stuck.
TEST_F(TableFlow, ATapBeforeTheResultSheetIsUpConfirmsNothing) {
  Game* table = newTable(kLandscape);
  bidOne(table);
  ASSERT_TRUE(playUntil(table, [&] { return g().step == 5; }));
  ASSERT_EQ(table->getChildByTag(Game::kTagResults), nullptr) << "the sheet comes with the next frame";
  const engine::Vec2 felt(crect.getMinX() + 5, crect.getMaxY() * 0.5f);
  host_->touchWorld(engine::TouchPhase::Began, 0, felt);
  host_->touchWorld(engine::TouchPhase::Ended, 0, felt);
  EXPECT_EQ(g().round, 0);
  ASSERT_TRUE(until([&] { return table->getChildByTag(Game::kTagResults) != nullptr; }, 5));
  tapAt(felt);
  EXPECT_EQ(g().round, 1);
  EXPECT_EQ(g().step, 1);
  EXPECT_FALSE(table->isMoveNow()) << "the next round's bidding takes commands";
}

// A resize retried from the last trick's sweep can bring the sheet up before the advance hands the table back.
// A tap on that sheet waits for the hand-over, as the confirm button does; it used to confirm at once and leave
// the next round's bidding refusing every command.
TEST_F(TableFlow, ATapOnASheetUpBeforeTheHandOverConfirmsNothing) {
  Game* table = newTable(kLandscape);
  bidOne(table);
  ASSERT_TRUE(playUntil(table, [&] { return g().step == 5; }));
  table->resize();
  ASSERT_NE(table->getChildByTag(Game::kTagResults), nullptr) << "the rebuilt table shows the sheet";
  ASSERT_TRUE(table->isMoveNow());
  const engine::Vec2 felt(crect.getMinX() + 5, crect.getMaxY() * 0.5f);
  host_->touchWorld(engine::TouchPhase::Began, 0, felt);
  host_->touchWorld(engine::TouchPhase::Ended, 0, felt);
  EXPECT_EQ(g().round, 0);
  ASSERT_TRUE(until([&] { return !table->isMoveNow(); }, 5));
  tapAt(felt);
  EXPECT_EQ(g().round, 1);
  EXPECT_FALSE(table->isMoveNow()) << "the next round's bidding takes commands";
}

// The history opened and closed while a trick is swept leaves the bottom seat's card of the trick going
// away: the toggle used to put it back among the hand's cards, and the sweep then left it in the hand.
TEST_F(TableFlow, TheHistoryToggledDuringASweepLeavesTheTricksCardGoing) {
  Game* table = newTable(kLandscape);
  bidOne(table);
  ASSERT_TRUE(playUntil(table, [&] {
    const CardState* down = Game::getTableCard(PLAYER_BOTTOM);
    return down != nullptr && down->position >= CARD_POS_AWAY_LEFT;
  }));
  const size_t finished = g().history.size();
  table->pushScroll();
  table->pushScroll();
  const CardState* down = Game::getTableCard(PLAYER_BOTTOM);
  ASSERT_NE(down, nullptr);
  EXPECT_GE(down->position, CARD_POS_AWAY_LEFT);
  ASSERT_TRUE(until([&] { return g().history.size() > finished; }, 60));
  for (const PlayerState& p : g().players) EXPECT_EQ(p.hand.size(), kHandSize - g().history.size());
}

TEST_F(TableFlow, TheLastCardGoesAloneThenTheResultsAndATapDealsTheNextRound) {
  Game* table = newTable(kLandscape);
  bidOne(table);
  ASSERT_TRUE(playUntil(table, [&] {
    return g().step == 4 && g().turn == PLAYER_BOTTOM && g().players[PLAYER_BOTTOM].hand.size() == 1;
  }));
  ASSERT_TRUE(until([&] { return g().players[PLAYER_BOTTOM].card_id == 0; }, 3));
  ASSERT_TRUE(until([&] { return table->getChildByTag(Game::kTagResults) != nullptr; }, 200));
  EXPECT_EQ(g().step, 5);
  int tricks = 0;
  for (const PlayerState& p : g().players) tricks += p.tricks;
  EXPECT_EQ(tricks, 13);
  EXPECT_EQ(g().history.size(), 13u);
  EXPECT_EQ(Profile::handsPlayed, 1);
  // Six rows always; Nil, bags and the bag penalty only when a side has any.
  GameResult we, them;
  Game::thinkGameResults(we, them);
  const int expectedRows = 6 + (we.nil != 0 || them.nil != 0) + (we.bags != 0 || them.bags != 0) +
                           (we.bagsPenalty != 0 || them.bagsPenalty != 0);
  int rows = 0;
  for (engine::Node* child : table->getChildByTag(Game::kTagResults)->getChildren()) {
    auto* label = dynamic_cast<engine::Label*>(child);
    const int id = label != nullptr ? getLabelAppStrID(label) : 0;
    rows += id == TEXT_BID || id == TEXT_TRICKS || (id >= TEXT_SHEET_CONTRACT && id <= TEXT_SHEET_TOTAL);
  }
  EXPECT_EQ(rows, expectedRows);

  // A tap on the felt confirms the results; the new deal marks the bottom seat whoever was marked before.
  table->selectPlayerUI(PLAYER_LEFT);
  tapAt(engine::Vec2(crect.getMinX() + 5, crect.getMaxY() * 0.5f));
  EXPECT_EQ(g().round, 1);
  EXPECT_EQ(g().turn, PLAYER_LEFT);
  EXPECT_EQ(g().step, 1);
  EXPECT_EQ(Profile::roundsTotal, 1);
  EXPECT_NE(g().score_we, 0);
  EXPECT_EQ(table->getChildByTag(Game::kTagResults), nullptr);
  EXPECT_NE(table->getChildByTag(Game::kTagBidFrame), nullptr);
  // The new round's plates: the human's bid and every trick count blank, the bottom seat marked.
  engine::Sprite* bottom = table->getPlayerNode(PLAYER_BOTTOM);
  EXPECT_EQ(static_cast<engine::Label*>(bottom->getChildByTag(Game::kTagSeatBid))->getString(), " ");
  for (PlayerType seat : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT, PLAYER_BOTTOM})
    EXPECT_EQ(static_cast<engine::Label*>(table->getPlayerNode(seat)->getChildByTag(Game::kTagSeatTricks))->getString(),
              GameApp::str(TEXT_TRICKS));
  EXPECT_EQ(bottom->getName(), "player_pd_select_3.png");
  EXPECT_EQ(table->getPlayerNode(PLAYER_LEFT)->getName(), "player_lr_3.png");
}

TEST_F(TableFlow, HistoryPagesThroughTheTricksAndTheLiveTable) {
  Game* table = newTable(kLandscape);
  bidOne(table);
  ASSERT_TRUE(playUntil(table, [&] { return g().history.size() == 3 && humanMayPlay(table); }));
  auto counter = [&] {
    return static_cast<engine::Label*>(table->getScrollButton()->getChildByTag(Game::kTagHistoryPage))->getString();
  };
  tap(table->getScrollButton());
  ASSERT_TRUE(table->isHistoryShown());
  EXPECT_EQ(counter(), "4/4");
  EXPECT_EQ(table->getHistoryPage(), 3);
  ASSERT_TRUE(table->getHistoryArrow(false)->isVisible());
  EXPECT_FALSE(table->getHistoryArrow(true)->isVisible());
  tap(table->getHistoryArrow(false));
  EXPECT_EQ(counter(), "3/4");
  for (const CardState& c : g().history[2].cards) {
    ASSERT_NE(c.node, nullptr);
    EXPECT_TRUE(c.node->isVisible());
  }
  EXPECT_TRUE(table->getHistoryArrow(true)->isVisible());
  tap(table->getHistoryArrow(false));
  tap(table->getHistoryArrow(false));
  EXPECT_EQ(table->getHistoryPage(), 0);
  EXPECT_FALSE(table->getHistoryArrow(false)->isVisible());
  for (const CardState& c : g().history[2].cards) EXPECT_FALSE(c.node->isVisible());

  // Back closes the view and gives the hand back.
  tap(table->getBackButton());
  EXPECT_FALSE(table->isHistoryShown());
  for (const HistoryState& page : g().history)
    for (const CardState& c : page.cards) EXPECT_EQ(c.node, nullptr);
  EXPECT_TRUE(humanMayPlay(table));
  bool anyEnabled = false;
  for (const CardState& c : g().players[PLAYER_BOTTOM].hand)
    anyEnabled = anyEnabled || static_cast<MenuItemImageZoom2*>(c.node)->isEnabled();
  EXPECT_TRUE(anyEnabled);
}

TEST_F(TableFlow, BackLeavesWithTheGameSavedAndItContinuesMidTrick) {
  Game* table = newTable(kLandscape);
  bidOne(table);
  ASSERT_TRUE(playUntil(table, [&] { return humanMayPlay(table) && g().turn_counter == 2; }));
  const GameState atSave = g();
  tap(table->getBackButton());
  // The table is gone with its scene.
  EXPECT_EQ(menuScenes(), 1);
  frames(2);
  EXPECT_EQ(game, nullptr);
  EXPECT_EQ(std::find(PauseDelegate::pauseVector.begin(), PauseDelegate::pauseVector.end(),
                      static_cast<PauseDelegate*>(table)),
            PauseDelegate::pauseVector.end())
      << "a table gone from the screen left the pause list";

  ASSERT_TRUE(reloadSaved());
  // The human's turn as it was, before the advance greyed the cards it may not play.
  for (int seat = 0; seat < kSeats; ++seat) {
    const PlayerState& was = atSave.players[seat];
    const PlayerState& now = g().players[seat];
    EXPECT_EQ(now.bid, was.bid);
    EXPECT_EQ(now.tricks, was.tricks);
    EXPECT_EQ(now.card_id, was.card_id);
    ASSERT_EQ(now.hand.size(), was.hand.size());
    for (size_t i = 0; i < now.hand.size(); ++i) {
      EXPECT_EQ(now.hand[i].suit, was.hand[i].suit);
      EXPECT_EQ(now.hand[i].value, was.hand[i].value);
      if (seat != PLAYER_BOTTOM) {
        EXPECT_EQ(now.hand[i].position, was.hand[i].position);
      }
    }
  }
  EXPECT_EQ(g().history.size(), atSave.history.size());
  const GameState saved = g();
  EXPECT_EQ(saved.turn_counter, 2);

  Game* again = openTable();
  ASSERT_NE(again, nullptr);
  for (PlayerType seat : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT, PLAYER_BOTTOM})
    EXPECT_EQ(static_cast<engine::Label*>(again->getPlayerNode(seat)->getChildByTag(Game::kTagSeatBid))->getString(),
              GameApp::str(TEXT_BID) + " " + std::to_string(g().players[seat].bid));
  // The two cards already played lie on the table again and the human is to play.
  for (PlayerType seat : {Game::getPrevPlayer(PLAYER_BOTTOM), Game::getOppositePlayer(PLAYER_BOTTOM)}) {
    const CardState* c = Game::getTableCard(seat);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->node, nullptr);
    EXPECT_EQ(c->position, Game::getPositionCard(seat));
  }
  ASSERT_TRUE(until([&] { return humanMayPlay(again); }, 60));
  EXPECT_TRUE(playUntil(again, [&] { return g().step == 5; }));
}

TEST_F(TableFlow, ContinuingInBiddingAndAfterTheRoundReopensTheirViews) {
  Game* table = newTable(kLandscape);
  (void)table;
  ASSERT_TRUE(reloadSaved());
  EXPECT_EQ(g().step, 1);
  Game* bidding = openTable();
  EXPECT_NE(bidding->getChildByTag(Game::kTagBidFrame), nullptr);
  // Round 0 opens with the human: the others have not bid and show nothing; the human's 0 shows.
  for (PlayerType seat : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT})
    EXPECT_EQ(static_cast<engine::Label*>(bidding->getPlayerNode(seat)->getChildByTag(Game::kTagSeatBid))->getString(),
              " ");
  EXPECT_EQ(
      static_cast<engine::Label*>(bidding->getPlayerNode(PLAYER_BOTTOM)->getChildByTag(Game::kTagSeatBid))->getString(),
      GameApp::str(TEXT_BID) + " 0");
  bidOne(bidding);
  ASSERT_TRUE(playUntil(bidding, [&] { return bidding->getChildByTag(Game::kTagResults) != nullptr; }));

  ASSERT_TRUE(reloadSaved());
  EXPECT_EQ(g().step, 5);
  Game* results = openTable();
  EXPECT_NE(results->getChildByTag(Game::kTagResults), nullptr);
  for (const PlayerState& p : g().players) EXPECT_TRUE(p.hand.empty());
  EXPECT_TRUE(results->getCardsMenu()->getChildren().empty());
  tap(results->getSelectButton());
  EXPECT_EQ(g().round, 1);
  EXPECT_EQ(g().step, 1);
}

TEST_F(TableFlow, ARotationDuringAFlightWaitsBehindTheCover) {
  Game* table = newTable(kLandscape);
  bidOne(table);
  ASSERT_TRUE(playUntil(table, [&] { return table->isAnimating() && g().turn != PLAYER_BOTTOM; }));
  const int counter = g().turn_counter;
  host_->resizeFrame(1080, 1920);
  frames(1);
  EXPECT_FALSE(isLandscape);
  EXPECT_NE(table->getChildByTag(Game::kTagResizeCover), nullptr);
  ASSERT_TRUE(until([&] { return !table->isAnimating(); }, 60));
  EXPECT_EQ(g().turn_counter, counter + 1);
  // Retried every 0.3 s until it finds nothing in the air, at the latest when the human is to play.
  ASSERT_TRUE(until([&] { return table->getChildByTag(Game::kTagResizeCover) == nullptr; }, 600));
  EXPECT_FALSE(table->isAnimating());
  // Rebuilt for the new orientation: the side panels stand at the screen's edges.
  EXPECT_NEAR(getPosLeft(table->getPlayerNode(PLAYER_LEFT)), 0, 0.5f);
  // The rebuilt table plays on.
  EXPECT_TRUE(playUntil(table, [&] { return g().step == 5; }))
      << "step " << g().step << " turn " << g().turn << " counter " << g().turn_counter << " card "
      << g().players[g().turn].card_id << " hand " << g().players[PLAYER_BOTTOM].hand.size() << " animating "
      << table->isAnimating() << " waiting " << table->isWaitingOpponents() << " think " << table->hasThinkRequest();
}

}  // namespace
