// The bid panel: the seats before the human bid, the human steps a bid between two arrows and confirms it,
// a Nil needs a second confirmation, then the rest bid and play begins; and the seats' bid and trick labels.
#include <cstdio>
#include <string>

#include "app/GameApp.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "game/Game.h"
#include "platform/PlatformCalls.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/TextId.h"
#include "ui/TextPanel.h"

namespace {

// Runs the human's bid from the opened panel to the confirmed number. showMakeBet builds the frame
// and sets step 1, showMakeBetInc changes the bid straight in gstate, and confirmBid reads it back
// from there. A Nil goes through showMakeBetQuestion and step 2 first. After that a single game
// moves to step 4, while an online game sends the bid and waits for the other seats. The label
// methods at the end only copy the seats' bids and tricks onto their plates.
constexpr int kPanelZOrder = 12;
// Counts inside the frame, not on the table: the arrows lie above the bid value at 1 and the Nil
// question at 2.
constexpr int kArrowMenuZOrder = 6;
// The frame picture's fixed border.
constexpr float kFrameInset = 34;

std::string bidText(int bid) { return bid == 0 ? GameApp::str(TEXT_BID_NIL) : std::to_string(bid); }

engine::Menu* arrowMenuOf(engine::Node* frame) {
  if (frame == nullptr) return nullptr;
  for (engine::Node* child : frame->getChildren())
    if (auto* menu = dynamic_cast<engine::Menu*>(child)) return menu;
  return nullptr;
}

}  // namespace

void Game::showMakeBet() {
  GameState& g = gstate;
  if (g.step > 3) return;
  if (!isMultiplayer) {
    SeatReasons seats;
    bidSeatsBeforeHuman(&seats);
    recordBidReasons(seats);
  }
  // Reopening replaces the old panel, and a Nil question hanging on it goes too, being the frame's
  // child.
  removeChildByTag(kTagBidFrame);

  engine::Label* title = Dialog::createText(TEXT_YOUR_BID, std::string(), engine::Color3B{255, 255, 255}, 1, 0, true);
  // The wide text is there to be measured: the frame's width comes from it, so the panel keeps its
  // size while the bid changes. bidText(0) replaces it below.
  engine::Label* value = Dialog::createText(0, "WWW", engine::Color3B{255, 0, 0}, 1, 0, true);
  const engine::MenuCallback cb = getMenuCallback();
  const engine::Size arrowWanted(-2, textHeight * 1.6f);
  MenuItemImageZoom2* down =
      Dialog::createButton(0, std::string(), cb, ButtonKind::ArrowLeft, arrowWanted, LabelStyle::None);
  MenuItemImageZoom2* up =
      Dialog::createButton(0, std::string(), cb, ButtonKind::ArrowRight, arrowWanted, LabelStyle::None);
  Menu2* arrows = Menu2::create();
  if (title == nullptr || value == nullptr || down == nullptr || up == nullptr || arrows == nullptr) return;
  fitNodeSize(title, 0, textHeight, true);
  fitNodeSize(value, 0, textHeight, true);

  const float m = getWidth(topPanel) * 0.1f;
  const float aw = getWidth(down);
  const float ah = getHeight(down);
  // The wider of the arrow row and the title decides. With arrows of 60, a margin of 40, a value
  // of 90 and a title of 250, the row needs 290 and the title 330, so the width is 330.
  const float w = std::max(2 * aw + 2 * m + getWidth(value), getWidth(title) + 2 * m);
  engine::Label* time = nullptr;
  if (isMultiplayer) {
    time = Dialog::createText(0, GameApp::str(TEXT_TIME) + " " + std::to_string(static_cast<int>(turnTimeLimit)),
                              engine::Color3B{255, 255, 255}, 1, 0, true);
    if (time != nullptr) fitNodeSize(time, 0, textHeight, true);
  }
  const float h = getHeight(title) + ah + 2 * m + (time != nullptr ? getHeight(time) : 0);
  engine::NineSliceSprite* frame = Dialog::createFrame(w, h);
  if (frame == nullptr) return;
  // The children are placed by the size the frame reports, which need not be the w and h asked
  // for.
  const float fw = frame->getContentSize().width;
  const float fh = frame->getContentSize().height;
  frame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  if (isLandscape)
    frame->setPosition(crect.getMidX(), crect.size.height * 0.58f);
  else
    frame->setPosition(crect.getMidX(), (app != nullptr ? app->areaMidY : srect.getMidY()) * 1.08f);
  addChild(frame, kPanelZOrder, kTagBidFrame);

  title->setAnchorPoint(engine::Vec2(0.5f, 1));
  title->setPosition(fw / 2, fh - kFrameInset * 0.7f);
  if (time != nullptr) {
    // The time left takes the title's place; the title stands just below it.
    time->setAnchorPoint(engine::Vec2(0.5f, 1));
    time->setPosition(fw / 2, fh - kFrameInset * 0.7f);
    frame->addChild(time, 1, kTagOnlineBidTime);
    title->setPosition(fw / 2, getPosBottom(time) + getHeight(time) * 0.55f);
  }
  frame->addChild(title);
  const float arrowY = getPosBottom(title) * 0.55f;
  down->setPosition(m + aw / 2, arrowY);
  up->setPosition(fw - m - aw / 2, arrowY);
  down->setTag(CMD_BID_DOWN);
  up->setTag(CMD_BID_UP);
  arrows->setPosition(0, 0);
  arrows->addChild(down);
  arrows->addChild(up);
  frame->addChild(arrows, kArrowMenuZOrder);
  value->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  value->setPosition(fw / 2, arrowY);
  value->setString(bidText(0));
  frame->addChild(value, 1, kTagBidValue);

  // The panel opens on Nil, so confirming without touching an arrow leads to the Nil question.
  g.players[PLAYER_BOTTOM].bid = 0;
  g.step = 1;
  if (cardsMenu != nullptr) cardsMenu->setEnabled(false);
  if (isMultiplayer) {
    turnTime = 0;
    waitingOpponents = false;
  }
  autoButtonsStates();
}

// Steps the bid by one and wraps at both ends: down from 0 gives kMaxBid, up from kMaxBid gives 0.
// Without an open panel the bid stays as it is.
void Game::showMakeBetInc(bool up) {
  engine::Node* frame = getChildByTag(kTagBidFrame);
  auto* value = frame != nullptr ? dynamic_cast<engine::Label*>(frame->getChildByTag(kTagBidValue)) : nullptr;
  if (value == nullptr) return;
  int& bid = gstate.players[PLAYER_BOTTOM].bid;
  bid += up ? 1 : -1;
  if (bid > kMaxBid) bid = 0;
  if (bid < 0) bid = kMaxBid;
  value->setString(bidText(bid));
}

void Game::showMakeBetQuestion() {
  engine::Node* frame = getChildByTag(kTagBidFrame);
  if (frame == nullptr) return;
  const float fw = frame->getContentSize().width;
  const float width = isLandscape ? 2 * fw : crect.size.width * 0.7f;
  if (TextPanel* question = TextPanel::create(TEXT_NIL_QUESTION, std::string(), width, 0)) {
    question->setButtonsEnabled(false);
    question->setTextHeight(textHeight);
    question->fitPanelSize(false);
    question->setAnchorPoint(engine::Vec2(0.5f, 0));
    // Anchored by its bottom edge to the frame's top edge, so the question stands above the panel
    // and leaves the bid visible.
    question->setPosition(fw / 2, frame->getContentSize().height);
    frame->addChild(question, 2, kTagBidQuestion);
  }
  // Step 2 lets the next confirmBid pass its Nil check. It is set even when the question could not
  // be created; otherwise each confirmation would ask again and a Nil could never be bid.
  gstate.step = 2;
  autoButtonsStates();
  if (engine::Menu* arrows = arrowMenuOf(frame)) arrows->setEnabled(false);
}

void Game::confirmBid() {
  GameState& g = gstate;
  // An online bid is confirmed once, from its panel.
  if (isMultiplayer && getChildByTag(kTagBidFrame) == nullptr) {
    autoSelect = false;
    return;
  }
  // With autoSelect the -1 keeps a panel still standing at 0 from raising the Nil question;
  // thinkPlayerBid then supplies the bid.
  int b = autoSelect ? -1 : g.players[PLAYER_BOTTOM].bid;
  if (b == 0 && g.step == 1) {
    showMakeBetQuestion();
    return;
  }
  if (autoSelect) {
    autoSelect = false;
    b = thinkPlayerBid(PLAYER_BOTTOM);
  }
  turnTime = 0;
  if (isMultiplayer) {
    g.players[PLAYER_BOTTOM].bid = b;
    updateBid(b, PLAYER_BOTTOM, false);
    // Seat, bid and turn are sent one higher than they are held: a Nil goes out as 1, a bid of 3
    // as 4.
    systemMultiplayerSendState(5, PLAYER_BOTTOM + 1, b + 1, g.turn + 1);
    // With the frame gone, a repeated confirmation stops at the check at the top and the bid is
    // not sent twice.
    removeChildByTag(kTagBidFrame);
    // A confirmed Nil leaves its question behind: the bidding goes on at the panel's step.
    g.step = 1;
    waitingOpponents = true;
    setGameOpponentsInProgressMP(true);
    opponentTime = 0;
    // The last seat to bid starts play at once; otherwise waitingOpponents stays set.
    if (isBiddingComplete()) startOnlinePlay();
    autoButtonsStates();
    return;
  }
  SeatReasons seats;
  bidSeatsAfterHuman(&seats);
  recordBidReasons(seats);
  activateCards();
  updateBids(false);
  updateTricks(false);
  // Locks the table and hand menus until opponentsEnd opens them again, which
  // thinkPlayerTurnCurrent arranges on the human's turn.
  opponentsBegin();
  g.step = 4;
  thinkRequest = true;
  // Saved only after step has become 4, when the bidding is already over.
  saveGameAndScores();
  removeChildByTag(kTagBidFrame);
  autoButtonsStates();
}

// A seat without a plate or bid label is skipped. Unlike the panel, the plate writes a Nil as the
// number 0, not as the word.
void Game::updateBid(int bid, PlayerType player, bool blank) {
  engine::Sprite* panel = getPlayerNode(player);
  auto* label = panel != nullptr ? dynamic_cast<engine::Label*>(panel->getChildByTag(kTagSeatBid)) : nullptr;
  if (label == nullptr) return;
  if (blank) {
    label->setString(" ");
    return;
  }
  char text[128];
  std::snprintf(text, sizeof text, "%s %d", GameApp::str(TEXT_BID).c_str(), bid);
  label->setString(text);
}

// Here blank brings back the caption word, where updateBid leaves just a space.
void Game::updateTrick(int tricks, PlayerType player, bool blank) {
  engine::Sprite* panel = getPlayerNode(player);
  auto* label = panel != nullptr ? dynamic_cast<engine::Label*>(panel->getChildByTag(kTagSeatTricks)) : nullptr;
  if (label == nullptr) return;
  if (blank) {
    setLabelAppStrID(label, TEXT_TRICKS);
    return;
  }
  // A number follows no language: the marker goes, so a language switch does not write the word back.
  label->setName(std::string());
  label->setString(std::to_string(tricks));
}

void Game::updateBids(bool blank) {
  for (int seat = 0; seat < kSeats; ++seat) updateBid(gstate.players[seat].bid, PlayerType(seat), blank);
}

void Game::updateTricks(bool blank) {
  for (int seat = 0; seat < kSeats; ++seat) updateTrick(gstate.players[seat].tricks, PlayerType(seat), blank);
}

// A seat that has not bid holds -1 and gets a blank label, while a Nil of 0 is shown.
// updateBids(false) would print the -1.
void Game::updateBidsInited() {
  for (int seat = 0; seat < kSeats; ++seat) {
    const int bid = gstate.players[seat].bid;
    updateBid(bid, PlayerType(seat), bid < 0);
  }
}
