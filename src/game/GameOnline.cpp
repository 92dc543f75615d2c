// The table of an online game: the deal and the moves sent to the other device, the messages that arrive from
// it (checked, applied in turn, queued or retried), the service's verdict, the question whether to leave, the
// turn timers that act for a silent human, and the way back to the single game saved before the match.
#include <algorithm>
#include <array>
#include <string>

#include "app/CommonHelpers.h"
#include "app/GameApp.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "game/Game.h"
#include "game/GameOnline.h"
#include "online/MultiplayerGame.h"
#include "platform/AppEventQueue.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformNatives.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/ProcLayerType.h"
#include "ui/ProgressBar3.h"
#include "ui/TextId.h"
#include "ui/TextPanel.h"

// The text the match was started with: empty on the device that acts as server, the first round's
// deal on the other one.
std::string Game::multiplayerSave;
// Messages that cannot be applied yet because there is no table, the app is in the background or
// the score sheet is up. In spite of its name it is a queue: added at the back, taken from the
// front.
std::deque<std::string> Game::multiplayerPauseStateStack;

namespace {

// The four hands, 13 cards of two characters each.
constexpr size_t kDealChars = 104;
// The longest text a peer sends: a later round's deal with the top seat's bid.
constexpr size_t kMaxMessageChars = 108;
// A text longer than this is a deal.
constexpr size_t kMaxMoveChars = 10;
// Far more than a match ever has in flight; a peer that sends more is flooding.
constexpr size_t kMaxQueuedMessages = 256;
constexpr int kOnlinePanelZOrder = 12;

// The first character of a move. The second is the seat and the third the value, both plus one; a
// bid of 3 is therefore sent as 5, seat + 1, 4.
constexpr int kMoveBid = 5;
constexpr int kMoveCard = 6;
constexpr int kMoveBidRequest = 7;

// The cast through unsigned char keeps a character above 127 from turning negative, which would
// slip past checks that test only an upper bound.
int codeAt(const std::string& text, size_t i) { return static_cast<unsigned char>(text[i]); }

// Left and right are played on the other device; bottom is the human here and top is the computer
// seat this device plays.
bool isRemoteSeat(PlayerType seat) { return seat == PLAYER_LEFT || seat == PLAYER_RIGHT; }

// The first 104 characters hold 52 cards of value 2..14 and suit 1..4, each card of the deck once.
bool holdsWholeDeck(const std::string& text) {
  if (text.size() < kDealChars) return false;
  std::array<bool, kDeckSize> seen{};
  for (size_t i = 0; i < kDealChars; i += 2) {
    const int value = codeAt(text, i);
    const int suit = codeAt(text, i + 1);
    if (!isCard(suit, value)) return false;
    const int id = cardOrderId(suit, value);
    // No repeat among 52 valid cards already means that the whole deck is there. isCard has to
    // come before this, so that the id is a proper index.
    if (seen[id]) return false;
    seen[id] = true;
  }
  return true;
}

// The four hands of this device's seats 0..3, as the deal's first 104 characters.
std::string handsText() {
  std::string text;
  text.reserve(kMaxMessageChars);
  for (const PlayerState& p : GameRules::gstate.players)
    for (const CardState& c : p.hand) {
      text += static_cast<char>(c.value);
      text += static_cast<char>(c.suit);
    }
  return text;
}

// Writes the hands of a deal's first 104 characters: the sender's seat s is this device's seat s + 1.
void writeHands(const std::string& text) {
  // Casts the characters without a check, so the text must have passed holdsWholeDeck. Pictures
  // are not touched here; after a later deal initPlayerHandUI replaces them.
  size_t at = 0;
  for (int peer = 0; peer < kSeats; ++peer) {
    PlayerState& p = GameRules::gstate.players[GameRules::getNextPlayer(PlayerType(peer))];
    p.bid = -1;
    p.hand.resize(kHandSize);
    for (CardState& c : p.hand) {
      c.value = CardValues(codeAt(text, at));
      c.suit = CardSuits(codeAt(text, at + 1));
      c.position = CARD_POS_NONE;
      at += 2;
    }
  }
}

// True only before the first card of a round: full hands, no card down and no turn counted.
bool handsAreFresh() {
  for (const PlayerState& p : GameRules::gstate.players)
    if (p.hand.size() != kHandSize || p.card_id != -1) return false;
  return GameRules::gstate.turn_counter == 0;
}

std::string ownName() { return MultiplayerGame::myPlayer.name; }

}  // namespace

// The callbacks of the online service that reach the table.

void onNativeStartMultiplayerGame(const std::string& text) {
  if (app == nullptr) return;
  // Messages kept from an earlier match must not be replayed into this one.
  Game::multiplayerPauseStateStack.clear();
  Game::isMultiplayerServer = text.empty();
  Game::multiplayerSave = text;
  GameApp::pushEvent(EVENT_PROC_LAYERS, PROC_ONLINE_STARTED, 0);
}

void onNativeSetMultiplayerState(const std::string& text) {
  if (game != nullptr) {
    game->setMultiplayerState(text);
    return;
  }
  // These limits repeat those of setMultiplayerState because a message that arrives before the
  // table exists goes straight into the queue.
  if (text.empty() || text.size() > kMaxMessageChars) return;
  if (Game::multiplayerPauseStateStack.size() < kMaxQueuedMessages) Game::multiplayerPauseStateStack.push_back(text);
}

void onNativeSetMultiplayerGameState(int state) {
  if (game != nullptr) {
    game->setMultiplayerGameState(state);
    return;
  }
  GameApp::pushEvent(EVENT_PROC_LAYERS, PROC_ONLINE_STATE, state);
}

void addTableOnlineCallbacks(OnlineCallbacks& callbacks) {
  callbacks.onNativeStartMultiplayerGame = onNativeStartMultiplayerGame;
  callbacks.onNativeSetMultiplayerState = onNativeSetMultiplayerState;
  callbacks.onNativeSetMultiplayerGameState = onNativeSetMultiplayerGameState;
}

// Creation

void Game::initMultiplayer() {
  // Both devices deal for themselves first, so the table has complete hands to show. The server
  // then sends its hands, and the client writes the received ones over its own.
  systemLogEvent("StartMultiplayer", ownName(), isMultiplayerServer ? 1 : 0);
  waitingOpponents = true;
  opponentTime = 0;
  turnTime = 0;
  timersStopped = false;
  retryStates.clear();
  const int limit = systemTagManagerGetLong("multiplayerTimer");
  // A configured limit below 1 would end every turn at once, so the default is used instead.
  turnTimeLimit = limit >= 1 ? static_cast<float>(limit) : kDefaultTurnSeconds;
  dealStart();
  saveNew();
  initPlayers();
  dealDrawn();
  gstate.turn = getTurnFromRound(gstate.round);
  if (isMultiplayerServer) {
    sendMultiplayerCards();
    roundDealReceived = true;
    return;
  }
  // The server opens the first round at its own bottom seat.
  gstate.turn = getNextPlayer(gstate.turn);
  // The first deal is the bare 104 characters, as its opener is known without being sent. If it
  // does not hold a whole deck the flag stays false and applyMultiplayerMove refuses bids for the
  // round.
  roundDealReceived = multiplayerSave.size() == kDealChars && holdsWholeDeck(multiplayerSave);
  if (roundDealReceived) writeHands(multiplayerSave);
}

void Game::sendMultiplayerCards() { systemInitMultiplayerGame(handsText()); }

// Sends a later round: the hands, the opener, and what the opener's seat calls for. The text has
// 105 characters when this device's bottom seat opens, 107 with a bid request for a remote seat,
// and 108 with the top seat's finished bid.
void Game::sendMultiplayerRound() {
  GameState& g = gstate;
  roundDealReceived = true;
  for (PlayerState& p : g.players) p.bid = -1;
  std::string text = handsText();
  // Seats and bids travel plus one, so the text contains no zero character, which would end a C
  // string early.
  text += static_cast<char>(g.turn + 1);
  if (g.turn == PLAYER_TOP) {
    const int bid = thinkPlayerBid(PLAYER_TOP);
    text += static_cast<char>(kMoveBid);
    text += static_cast<char>(PLAYER_TOP + 1);
    text += static_cast<char>(bid + 1);
  } else if (isRemoteSeat(g.turn)) {
    text += static_cast<char>(kMoveBidRequest);
    text += static_cast<char>(g.turn + 1);
  }
  systemInitMultiplayerGame(text);
  if (g.turn == PLAYER_BOTTOM) {
    // Only an opening bottom seat bids here at once. In the other cases a remote seat is due,
    // either as the opener or after the top seat's bid, so this device waits.
    showMakeBet();
  } else {
    waitingOpponents = true;
    opponentTime = 0;
    setGameOpponentsInProgressMP(true);
  }
}

// Messages

PlayerType Game::seatFromPeer(int peerSeat) {
  // The client's seats are the server's moved on by one, so each side undoes the other's shift.
  // The server's bottom seat is the client's left, and the client's bottom seat is the server's
  // right.
  const auto seat = PlayerType(peerSeat);
  return isMultiplayerServer ? getPrevPlayer(seat) : getNextPlayer(seat);
}

// Sends an incoming message one of four ways: it is dropped, put into retryStates while the table
// is busy for a moment, put into the pause queue while the table is held for longer, or applied.
// In both queues messages keep their order, and beyond 256 further ones are dropped.
void Game::setMultiplayerState(const std::string& text) {
  if (!isMultiplayer || text.empty() || text.size() > kMaxMessageChars) return;
  if (historyShown) pushScroll();
  // The leave question sets the step to 3, and the real step of the game is then in savedStep.
  const int shownStep = gstate.step == 3 ? savedStep : gstate.step;
  const bool held = inBackground || !gstate.exist || shownStep == 5;
  // Older messages still waiting keep their place ahead of this one.
  if (!retryStates.empty() || (!held && (moveNow || animating || resizing || thinkRequest))) {
    if (retryStates.size() < kMaxQueuedMessages) retryStates.push_back(text);
    // One timer serves the whole queue; later messages only join it.
    if (!retryScheduled) {
      retryScheduled = true;
      after(kOnlineRetrySeconds, [this] { retryMultiplayerStates(); });
    }
    return;
  }
  // During a replay the rest of the queue must not stop the message just taken from its front,
  // hence the test for replaying. Outside a replay a new message lines up behind the older ones
  // and the queue is then worked off.
  if (held || (!replaying && !multiplayerPauseStateStack.empty())) {
    if (multiplayerPauseStateStack.size() < kMaxQueuedMessages) multiplayerPauseStateStack.push_back(text);
    if (!held) replayMultiplayerStates();
    return;
  }
  applyMultiplayerState(text);
}

void Game::retryMultiplayerStates() {
  retryScheduled = false;
  std::deque<std::string> waiting;
  // The queue is emptied before the loop because setMultiplayerState puts a message back whenever
  // retryStates is not empty. If the table is still busy, the messages return in the same order
  // and a new timer starts.
  waiting.swap(retryStates);
  for (const std::string& text : waiting) setMultiplayerState(text);
}

void Game::replayMultiplayerStates() {
  if (replaying) return;
  replaying = true;
  while (!multiplayerPauseStateStack.empty()) {
    // The hold is tested again before each message, since the one just applied may have changed
    // the step. Once a card sets thinkRequest, the messages after it pass into retryStates, still
    // in order.
    const int shownStep = gstate.step == 3 ? savedStep : gstate.step;
    if (inBackground || !gstate.exist || shownStep == 5) break;
    std::string text = std::move(multiplayerPauseStateStack.front());
    multiplayerPauseStateStack.pop_front();
    setMultiplayerState(text);
  }
  replaying = false;
}

void Game::applyMultiplayerState(const std::string& text) {
  // With the leave question open the game goes on underneath it, at the step the question will give back.
  const bool asking = gstate.step == 3;
  if (asking) gstate.step = savedStep;
  // The length tells the kinds apart: more than 10 characters is a deal, 3 to 10 a move, and
  // anything shorter is ignored. Characters after a move's third are not read.
  if (text.size() > kMaxMoveChars) {
    applyMultiplayerDeal(text);
  } else if (text.size() >= 3) {
    const int kind = codeAt(text, 0);
    const int peerSeat = codeAt(text, 1) - 1;
    // The peer's seat is checked before it is converted. The last argument is false, so a bid
    // request that comes outside a deal is refused.
    if (peerSeat >= 0 && peerSeat < kSeats)
      applyMultiplayerMove(kind, seatFromPeer(peerSeat), codeAt(text, 2) - 1, false);
  }
  if (asking) {
    // The message may have changed the step, so the new one is saved and closing the question
    // leads to where the game is now.
    savedStep = gstate.step;
    gstate.step = 3;
  }
}

// Checks the whole message before it writes anything, so a refused deal leaves the round as it
// was.
bool Game::applyMultiplayerDeal(const std::string& text) {
  GameState& g = gstate;
  // Only the client takes a deal, once a round, before anything of the round has happened.
  if (isMultiplayerServer || roundDealReceived || g.step != 0 || !handsAreFresh()) return false;
  for (const PlayerState& p : g.players)
    if (p.bid != -1) return false;
  if (!holdsWholeDeck(text)) return false;
  // A text of exactly 104 characters fails here: reading a const string at its size gives a zero
  // character, so opener becomes -1.
  const int opener = codeAt(text, kDealChars) - 1;
  if (opener < 0 || opener >= kSeats) return false;
  // What follows the opener must be what the opener's seat calls for.
  switch (text.size()) {
    case kDealChars + 1:
      if (opener != PLAYER_BOTTOM) return false;
      break;
    case kDealChars + 3:
      if (!isRemoteSeat(PlayerType(opener)) || codeAt(text, kDealChars + 1) != kMoveBidRequest ||
          codeAt(text, kDealChars + 2) != opener + 1)
        return false;
      break;
    case kDealChars + 4:
      if (opener != PLAYER_TOP || codeAt(text, kDealChars + 1) != kMoveBid ||
          codeAt(text, kDealChars + 2) != PLAYER_TOP + 1 || codeAt(text, kDealChars + 3) - 1 < 0 ||
          codeAt(text, kDealChars + 3) - 1 > kMaxBid)
        return false;
      break;
    default:
      return false;
  }
  writeHands(text);
  // The flag and the turn have to be set before the move below is applied: a bid is refused
  // without the flag, and seatToBid starts counting from the turn.
  roundDealReceived = true;
  g.turn = getNextPlayer(PlayerType(opener));
  initPlayerHandUI();
  updatePlayerUI(true);
  if (text.size() > kDealChars + 1) {
    // Only the 108-character deal carries a bid. A bid request passes 0, which its branch does not
    // read.
    const int value = text.size() > kDealChars + 3 ? codeAt(text, kDealChars + 3) - 1 : 0;
    applyMultiplayerMove(codeAt(text, kDealChars + 1), seatFromPeer(codeAt(text, kDealChars + 2) - 1), value, true);
  }
  return true;
}

namespace {

// The seat whose bid is due: from the opener in the order of play, the first without a bid, the bottom seat
// also while its bid panel is open. -1 when every seat has bid.
int seatToBid(bool panelOpen) {
  PlayerType seat = GameRules::gstate.turn;
  for (int i = 0; i < kSeats; ++i) {
    const PlayerState& p = GameRules::gstate.players[seat];
    if (p.bid == -1 || (seat == PLAYER_BOTTOM && panelOpen)) return seat;
    seat = GameRules::getNextPlayer(seat);
  }
  return -1;
}

bool isLegalCard(PlayerType seat, int index) {
  GameRules::CardIndexList legal;
  GameRules::thinkPlayableCards(legal, seat);
  for (int i : legal)
    if (i == index) return true;
  return false;
}

}  // namespace

// Applies one move of the other device. Seat, step, turn and range are checked, and a move that
// does not fit is dropped without a reply.
void Game::applyMultiplayerMove(int kind, PlayerType seat, int value, bool insideDeal) {
  GameState& g = gstate;
  const bool panelOpen = getChildByTag(kTagBidFrame) != nullptr;
  if (kind == kMoveBid) {
    if (!isRemoteSeat(seat) || value < 0 || value > kMaxBid || g.step > 2 || !roundDealReceived) return;
    if (seatToBid(panelOpen) != seat) return;
    g.players[seat].bid = value;
    updateBid(value, seat, false);
    // After a remote bid the next seat is a local one or the bidding is over: the bottom seat gets
    // its panel, the top seat bids by itself, and otherwise play starts once all bids are in.
    const PlayerType next = getNextPlayer(seat);
    if (g.players[next].bid == -1 && next == PLAYER_BOTTOM) {
      turnTime = 0;
      // This comes before enableCards(true), which would turn the request into off while opponents
      // are still awaited.
      waitingOpponents = false;
      g.step = 1;
      // With the leave question open, closing it opens the panel.
      if (getChildByTag(kTagExitOnline) == nullptr) {
        enableCards(true);
        showMakeBet();
      }
    } else if (g.players[next].bid == -1 && next == PLAYER_TOP) {
      bidForLocalSeat(PLAYER_TOP);
    } else if (isBiddingComplete()) {
      startOnlinePlay();
    }
    return;
  }
  if (kind == kMoveBidRequest) {
    if (!insideDeal || isRemoteSeat(seat) || seatToBid(panelOpen) != seat) return;
    if (seat == PLAYER_BOTTOM) {
      waitingOpponents = false;
      turnTime = 0;
      g.step = 1;
      if (getChildByTag(kTagExitOnline) == nullptr) {
        enableCards(true);
        showMakeBet();
      }
    } else {
      bidForLocalSeat(seat);
    }
    return;
  }
  if (kind == kMoveCard) {
    if (!isRemoteSeat(seat) || g.step != 4 || g.turn != seat || g.turn_counter >= kSeats) return;
    PlayerState& p = g.players[seat];
    // value is an index into the seat's hand and not a card; a seat with a card already down may
    // not play a second one.
    if (p.card_id != -1 || value < 0 || value >= static_cast<int>(p.hand.size())) return;
    const CardState& card = p.hand[value];
    if (card.position >= CARD_POS_AWAY_LEFT || card.suit == 0 || !isLegalCard(seat, value)) return;
    // Counts the cards already down before this one is entered. With two on the table turn_counter
    // becomes 2, and this card is the third of the trick.
    int down = 0;
    for (const PlayerState& other : g.players) down += other.card_id >= 0 ? 1 : 0;
    g.turn_counter = down;
    p.card_id = value;
    const int id = getCardOrderId(card);
    if (id >= 0 && id < static_cast<int>(g.out.size())) g.out[id] = 1;
    if (card.suit == SUIT_SPADES) g.can_spades = 1;
    // The card is only recorded here; the request lets the game go on with it. Until the request
    // has been dealt with, setMultiplayerState holds further messages back.
    thinkRequest = true;
  }
}

// Bids for a computer seat on this device and sends the result in this device's own seat numbers,
// which the receiver converts with seatFromPeer. Opponents are marked as awaited because the next
// seat in order is a remote one.
void Game::bidForLocalSeat(PlayerType seat) {
  waitingOpponents = true;
  setGameOpponentsInProgressMP(true);
  opponentTime = 0;
  const int bid = thinkPlayerBid(seat);
  systemMultiplayerSendState(kMoveBid, seat + 1, bid + 1, gstate.turn + 1);
  // The last bid of the round may be this seat's own: then play begins here too.
  if (isBiddingComplete()) startOnlinePlay();
}

void Game::startOnlinePlay() {
  GameState& g = gstate;
  // The human also waits while the top seat plays, although that seat is played on this device.
  waitingOpponents = g.turn != PLAYER_BOTTOM;
  activateCards();
  updateBids(false);
  updateTricks(false);
  g.step = 4;
  thinkRequest = true;
  saveGameAndScores();
}

void Game::setGameOpponentsInProgressMP(bool inProgress) {
  // Only switching off happens here; false changes nothing, and enabling is left to the code that
  // clears waitingOpponents.
  if (isMultiplayer && inProgress) enableCards(false);
}

// The verdict and leaving

void Game::setMultiplayerGameState(int state) {
  // timersStopped also marks the verdict as taken, so a second one for the same match is ignored.
  if (!isMultiplayer || timersStopped) return;
  // In the background the verdict is only remembered, and -1 means that none is waiting.
  // timersStopped is not yet set at that point, so the same state can be passed in again later.
  pendingGameState = state;
  if (inBackground) return;
  pendingGameState = -1;
  timersStopped = true;
  if (state == 1) {
    systemLogEvent("MultiplayerWin", ownName(), 0);
    systemMultiplayerSetNewRating(-1, MultiplayerGame::calculateRating(1), 1);
  } else if (state == 2) {
    systemLogEvent("MultiplayerLose", ownName(), 0);
  }
  // The bid panel and the leave question belong to steps that end here; at step 6 a confirm leads
  // to the main menu.
  removeChildByTag(kTagBidFrame);
  removeChildByTag(kTagExitOnline);
  gstate.step = 6;
  showMultiplayerGameStateDialog(state);
  systemMultiplayerLeaveGame();
}

// Shows again what belongs to the current step after the table was built anew. Bids and tricks
// follow the real step under an open leave question, while the sheets follow g.step, so at most
// one of the three comes up.
void Game::restoreMultiplayerTable(bool bidPanelOpen) {
  GameState& g = gstate;
  const int shownStep = g.step == 3 ? savedStep : g.step;
  updateBidsInited();
  updateTricks(shownStep < 4);
  if (bidPanelOpen && g.step <= 2) {
    // The time already used is put back after the panel opens, so rebuilding the table does not
    // give the human a fresh turn.
    const float used = turnTime;
    showMakeBet();
    turnTime = used;
  }
  if (shownStep == 4) {
    // The order matters: activateCards enables every card in the hand, updateCardsOnTable then
    // takes out the one already played, and moveCardsCheck greys the illegal ones among the rest.
    activateCards();
    updateCardsOnTable();
    moveCardsCheck(false);
    // As the table's start does: the menu rests while others play, the card on the table stays there.
    if (waitingOpponents && cardsMenu != nullptr) cardsMenu->setEnabled(false);
  }
  if (g.step == 5) showGameResults();
  if (g.step == 3) showOnlinePanel(TEXT_LEAVE_ONLINE_QUESTION, std::string(), kTagExitOnline);
  if (g.step == 6) showMultiplayerGameStateDialog(verdictShown);
  autoButtonsStates();
}

void Game::showMultiplayerGameStateDialog(int state) {
  // Kept so that restoreMultiplayerTable can show the same verdict again. The line about the
  // rating is added only for state 1: a rating going from 1000 to 1016 would read +16.
  verdictShown = state;
  std::string text = GameApp::str(TEXT_ONLINE_OVER);
  if (state == 1)
    text += "\n" + GameApp::str(TEXT_RATING_GAIN) + " +" +
            std::to_string(MultiplayerGame::calculateRating(1) - MultiplayerGame::myPlayer.rating);
  showOnlinePanel(0, text, kTagOnlineState);
  autoButtonsStates();
}

void Game::showOnlinePanel(int textId, const std::string& text, int tag) {
  // A panel with the same tag is replaced, so repeated calls do not stack panels.
  removeChildByTag(tag);
  const float width = crect.size.width * (isLandscape ? 0.5f : 0.7f);
  TextPanel* panel = TextPanel::create(textId, text, width, 0);
  if (panel == nullptr) return;
  // The panel only shows text; the answer comes through the table's own buttons, with pushSelect
  // handling steps 3 and 6.
  panel->setButtonsEnabled(false);
  panel->setTextHeight(textHeight);
  panel->fitPanelSize(false);
  panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  if (isLandscape)
    panel->setPosition(crect.getMidX(), crect.size.height * 0.58f);
  else
    panel->setPosition(crect.getMidX(), (app != nullptr ? app->areaMidY : srect.getMidY()) * 1.08f);
  addChild(panel, kOnlinePanelZOrder, tag);
}

// Works as a switch: the first call opens the question, the next one closes it and gives back
// savedStep. Messages applied in between have kept savedStep up to date, so it may differ from the
// step at which the question was opened.
void Game::showExitMultiplayer() {
  GameState& g = gstate;
  if (g.step == 3) {
    removeChildByTag(kTagExitOnline);
    g.step = savedStep;
    autoButtonsStates();
    if ((g.step == 1 || g.step == 2) && g.players[PLAYER_BOTTOM].bid == -1) showMakeBet();
    return;
  }
  savedStep = g.step;
  if (getChildByTag(kTagBidFrame) != nullptr) {
    removeChildByTag(kTagBidFrame);
    // A bid chosen in the panel but not yet confirmed is withdrawn. The seat then still counts as
    // due, and closing the question opens the panel again.
    g.players[PLAYER_BOTTOM].bid = -1;
  }
  showOnlinePanel(TEXT_LEAVE_ONLINE_QUESTION, std::string(), kTagExitOnline);
  g.step = 3;
  autoButtonsStates();
}

void Game::leaveMultiplayerGame() {
  isMultiplayer = false;
  multiplayerPauseStateStack.clear();
  multiplayerSave.clear();
  // The match is dropped before the store is read, so the loaded single game is what remains. It
  // is resumed only if the store held one.
  saveDelete();
  // Nothing was written during the match, so the store still holds the single game saved before it.
  Scores::load();
  if (saveIsExist()) dealResume();
  Profile::save();
  Scores::save();
}

// The turn timers

std::string Game::onlineOpponentName() {
  const std::string name = MultiplayerGame::shortName2(MultiplayerGame::oppPlayer.name, 8);
  return name.empty() ? "Opponent" : name;
}

// Builds the time displays anew, for example after the layout changed, and leaves them hidden;
// showOnlineTimers decides which one is seen. The panels are needed because the labels are placed
// from them.
void Game::makeOnlineTimers() {
  removeOnlineTimers();
  if (bottomPanel == nullptr || leftPanel == nullptr || rightPanel == nullptr) return;
  const float bottomH = getHeight(bottomPanel);
  const float barH = bottomH * 0.1f;
  turnTimerBar = ProgressBar3::create("bar_shape.png", "bar_full.png", engine::Rect(15, 12, 560, 1));
  if (turnTimerBar != nullptr && menusNode != nullptr) {
    turnTimerBar->setContentSize(engine::Size(crect.size.width * 0.9f, barH));
    // In portrait the bar's y is half a card and half a bar below handY: with handY = 200, a card
    // height of 180 and a bar height of 10 that is 105.
    const float y = isLandscape ? (backButton != nullptr ? getPosTop(backButton) : 0) + barH * 0.5f
                                : handY - cardHeight * 0.5f - barH * 0.5f;
    turnTimerBar->setPosition(crect.size.width * 0.5f, y);
    turnTimerBar->setMinMax(0, turnTimeLimit);
    turnTimerBar->setValue(turnTime);
    turnTimerBar->setTag(kTagTurnTimer);
    turnTimerBar->setVisible(false);
    menusNode->addChild(turnTimerBar, 30);
  } else {
    turnTimerBar = nullptr;
  }
  auto countdown = [this, bottomH](const engine::Node* panel, float fx, float fy) -> engine::Label* {
    engine::Label* label = createLabelWithTTF("60", "fonts/Anton-Regular.ttf", bottomH * 0.3f);
    if (label == nullptr) return nullptr;
    label->setColor(engine::Color3B{255, 255, 255});
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // This is the point getCardPoint gives for a card on the same panel, so the countdown stands
    // where the seat's card will lie.
    label->setPosition(getPosLeft(panel) + getWidth(panel) * fx + cardWidth * 0.5f,
                       getPosTop(panel) - getHeight(panel) * fy - cardHeight * 0.5f);
    label->setVisible(false);
    addChild(label, kOnlinePanelZOrder);
    return label;
  };
  opponentCountdownLabel = countdown(isMultiplayerServer ? rightPanel : leftPanel, 0.065f, 0.038f);
  ownCountdownLabel = countdown(bottomPanel, 0.035f, 0.065f);
  turnTimeLabel = createLabelWithTTF(GameApp::str(TEXT_TIME) + ": 0", "fonts/Anton-Regular.ttf", 80,
                                     engine::Size(crect.size.width * 0.9f, 0), engine::TextHAlign::Center);
  if (turnTimeLabel != nullptr && tableNode != nullptr) {
    turnTimeLabel->setColor(engine::Color3B{255, 255, 255});
    turnTimeLabel->setPosition(crect.getMidX(), getPosBottom(leftPanel) + getHeight(leftPanel) * 0.5f);
    turnTimeLabel->setVisible(false);
    tableNode->addChild(turnTimeLabel, 40);
  } else {
    turnTimeLabel = nullptr;
  }
}

void Game::removeOnlineTimers() {
  for (engine::Node* node :
       {static_cast<engine::Node*>(turnTimerBar), static_cast<engine::Node*>(opponentCountdownLabel),
        static_cast<engine::Node*>(ownCountdownLabel), static_cast<engine::Node*>(turnTimeLabel)})
    if (node != nullptr) node->removeFromParent();
  // The nodes are gone from the scene, so the pointers are cleared; showOnlineTimers returns at
  // once when the bar is null.
  turnTimerBar = nullptr;
  opponentCountdownLabel = ownCountdownLabel = turnTimeLabel = nullptr;
}

void Game::showOnlineTimers() {
  if (turnTimerBar == nullptr) return;
  turnTimerBar->setVisible(false);
  turnTimerBar->setValue(turnTime);
  const bool running = !timersStopped;
  const PlayerType remote = isMultiplayerServer ? PLAYER_RIGHT : PLAYER_LEFT;
  // The opponent's countdown gives way as soon as that seat has a card down, because the card
  // takes its place.
  const bool opponentShown = running && waitingOpponents && !historyShown && gstate.players[remote].card_id == -1;
  if (opponentCountdownLabel != nullptr) {
    opponentCountdownLabel->setVisible(opponentShown);
    if (opponentShown)
      opponentCountdownLabel->setString(std::to_string(std::max(0, static_cast<int>(turnTimeLimit - opponentTime))));
  }
  const bool ownRunning = running && !waitingOpponents;
  // The cast cuts off the fraction: with a limit of 60 and 12.4 seconds used the label reads 47.
  // The lower bound of 0 hides a slight overrun.
  const int left = std::max(0, static_cast<int>(turnTimeLimit - turnTime));
  const bool overSheet = ownRunning && (historyShown || getChildByTag(kTagResults) != nullptr);
  if (turnTimeLabel != nullptr) {
    turnTimeLabel->setVisible(overSheet);
    if (overSheet) turnTimeLabel->setString(GameApp::str(TEXT_TIME) + ": " + std::to_string(left));
  }
  engine::Node* frame = getChildByTag(kTagBidFrame);
  auto* bidTime = frame != nullptr ? dynamic_cast<engine::Label*>(frame->getChildByTag(kTagOnlineBidTime)) : nullptr;
  if (bidTime != nullptr && ownRunning) bidTime->setString(GameApp::str(TEXT_TIME) + " " + std::to_string(left));
  // The own countdown on the bottom panel is the fallback: over the history or the score sheet
  // turnTimeLabel is used, and an open bid panel shows the time itself.
  const bool ownShown = ownRunning && !overSheet && bidTime == nullptr;
  if (ownCountdownLabel != nullptr) {
    ownCountdownLabel->setVisible(ownShown);
    if (ownShown) ownCountdownLabel->setString(std::to_string(left));
  }
}

// Runs one of two clocks, depending on who is awaited. The opponent's only feeds the display and
// pauses while the history is open; the human's own clock makes the move when it runs out.
void Game::thinkOnlineTimers(float dt) {
  if (!isMultiplayer) return;
  showOnlineTimers();
  if (timersStopped) return;
  if (waitingOpponents) {
    if (!historyShown) opponentTime += dt;
    return;
  }
  turnTime += dt;
  if (turnTime < turnTimeLimit) return;
  if (historyShown) pushScroll();
  // Reset before acting, or the limit would be exceeded again on the very next call.
  turnTime = 0;
  GameState& g = gstate;
  // Closing the leave question restores the real step, so the switch below acts on bidding, play
  // or the score sheet instead of confirming the wish to leave.
  if (g.step == 3) showExitMultiplayer();
  switch (g.step) {
    case 1:
    case 2:
      autoSelect = true;
      pushSelect();
      break;
    case 4:
      // The flag is set only around this one call, so the human's next turn is not played
      // automatically.
      autoPlay = true;
      thinkPlayer(PLAYER_BOTTOM);
      autoPlay = false;
      break;
    case 5:
      pushSelect();
      break;
    default:
      break;
  }
}
