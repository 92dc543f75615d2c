// The hint for the human: its button beside the score-sheet button, the card the computer rules would play
// raised out of the hand or the bid they would make shown below the bid panel, with the rule's reason.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameApp.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "game/Game.h"
#include "game/rules/ExpertPlayer.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"

namespace {

constexpr int kHelpButtonZOrder = 10;
const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kRed{255, 0, 0};

bool isInHand(const CardState& c) {
  return c.position == CARD_POS_HAND_ENABLED || c.position == CARD_POS_HAND_DISABLED;
}

}  // namespace

void Game::makeHelpButtons() {
  // A fresh layout: nothing is raised and no box is left from before.
  hintShown = false;
  hintedCard = -1;
  reasonsShown = false;
  hintButton = nullptr;
  whyButton = nullptr;
  if (layerMenu == nullptr || scrollButton == nullptr || titleSprite == nullptr) return;
  const float scrollW = getWidth(scrollButton);
  const float scrollH = getHeight(scrollButton);
  engine::Size size;
  engine::Vec2 centre;
  if (isLandscape) {
    // Below the score-sheet button and the history's page counter that hangs under it, above the history's
    // right arrow: the column right of the seat plates is free there.
    float below = getPosBottom(scrollButton);
    if (const engine::Node* counter = scrollButton->getChildByTag(kTagHistoryPage))
      below -= getHeight(counter) * scrollButton->getScaleY();
    size = engine::Size(scrollW, scrollH * 0.5f);
    centre = engine::Vec2(getPosXmiddle(scrollButton), below - scrollH * 0.1f - size.height / 2);
  } else {
    // Between the title and the score-sheet button, above the top seat's plate.
    const float titleRight = getPosRight(titleSprite);
    const float gap = getPosLeft(scrollButton) - titleRight;
    size = engine::Size(std::min(scrollW, gap * 0.9f), scrollH * 0.5f);
    centre = engine::Vec2(titleRight + gap / 2, getPosYmiddle(scrollButton));
  }
  const engine::MenuCallback cb = getMenuCallback();
  for (auto [button, text] : {std::pair{&hintButton, TEXT_HINT}, std::pair{&whyButton, TEXT_WHY}}) {
    MenuItemImageZoom2* item = Dialog::createButton(text, std::string(), cb, ButtonKind::Main, size, LabelStyle::Font);
    if (item == nullptr) continue;
    item->setPosition(centre);
    item->updateScaleOrigin();
    layerMenu->addChild(item, kHelpButtonZOrder);
    *button = item;
    setHelpButton(item, false, CMD_NONE);
  }
}

void Game::setHelpButton(MenuItemImageZoom2* button, bool shown, int command) {
  if (button == nullptr) return;
  if (button->isVisible() == shown && button->getTag() == (shown ? command : kTagHiddenButton)) return;
  button->setVisible(shown);
  button->setEnabled(shown);
  button->setTag(shown ? command : kTagHiddenButton);
}

bool Game::canHint() const {
  if (isMultiplayer || !tableStarted || historyShown || !saveIsExist()) return false;
  const GameState& g = gstate;
  if (g.step == 1) return getChildByTag(kTagBidFrame) != nullptr;
  const PlayerState& bottom = g.players[PLAYER_BOTTOM];
  return g.step == 4 && g.turn == PLAYER_BOTTOM && g.turn_counter < kSeats && bottom.card_id == -1 &&
         bottom.hand.size() >= 2 && !animating && !moveNow && !waitingOpponents;
}

std::array<int, 7> Game::helpMoment() const {
  const GameState& g = gstate;
  return {g.round,
          g.step,
          static_cast<int>(g.history.size()),
          g.turn_counter,
          static_cast<int>(g.turn),
          historyShown ? 1 : 0,
          historyShown ? historyPage : -1};
}

void Game::thinkHelp() {
  const bool hint = canHint();
  setHelpButton(hintButton, hint, CMD_HINT);
  setHelpButton(whyButton, historyShown && !isMultiplayer, CMD_WHY);
  if (hintShown && (!hint || helpMoment() != hintMoment)) showHint(false);
  if (reasonsShown && helpMoment() != reasonsMoment) hideReasons();
}

void Game::showHint(bool shown) {
  if (hintShown) {
    if (engine::Node* frame = getChildByTag(kTagBidFrame)) frame->removeChildByTag(kTagHelpBox);
    auto& hand = gstate.players[PLAYER_BOTTOM].hand;
    if (hintedCard >= 0 && hintedCard < static_cast<int>(hand.size())) {
      CardState& c = hand[hintedCard];
      // Back into its row, unless it has left the hand meanwhile.
      if (c.node != nullptr && isInHand(c)) {
        c.node->setPositionY(c.row ? upperRowY : handY);
        if (c.position == CARD_POS_HAND_DISABLED) c.node->setPositionY(c.row ? upperRowYLow : handYLow);
        if (auto* item = dynamic_cast<MenuItemImageZoom2*>(c.node)) item->updateMoveOrigin();
      }
    }
    hintedCard = -1;
    hintShown = false;
    removeHelpBoxes();
  }
  if (!shown || !canHint()) return;
  hideReasons();
  hintShown = true;
  hintMoment = helpMoment();
  if (gstate.step == 1)
    showHintBid();
  else
    showHintCard();
}

void Game::showHintBid() {
  engine::Node* frame = getChildByTag(kTagBidFrame);
  if (frame == nullptr) return;
  DecisionReason why = DecisionReason::BidPoints;
  expert::Outcome outcome;
  const bool searched = playsExpert(PLAYER_BOTTOM);
  const int bid = searched ? expert::chooseBid(PLAYER_BOTTOM, &why, &outcome) : computeBid(PLAYER_BOTTOM, &why);
  engine::NineSliceSprite* box = makeBidHintBox(bid, why, searched ? expectedScoreText(outcome) : std::string());
  if (box == nullptr) return;
  // Hanging from the panel's lower edge, so it reads as part of the panel.
  box->setAnchorPoint(engine::Vec2(0.5f, 1));
  box->setPosition(frame->getContentSize().width / 2, 0);
  frame->addChild(box, 3, kTagHelpBox);
}

engine::NineSliceSprite* Game::makeBidHintBox(int bid, DecisionReason why, const std::string& expected) {
  const std::string value = bid == 0 ? GameApp::str(TEXT_BID_NIL) : std::to_string(bid);
  const float width = isLandscape ? crect.size.width * 0.4f : crect.size.width * 0.8f;
  std::vector<std::string> lines = {GameApp::str(TEXT_HINT_BID), value, GameApp::str(reasonTextId(why))};
  std::vector<engine::Color3B> colours = {kWhite, kRed, kWhite};
  if (!expected.empty()) {
    lines.push_back(expected);
    colours.push_back(kWhite);
  }
  return makeHelpBox(lines, colours, width, 1);
}

std::string Game::expectedScoreText(const expert::Outcome& outcome) {
  char points[16];
  std::snprintf(points, sizeof points, "%+ld", std::lround(outcome.expectedScore));
  return GameApp::filled(TEXT_HINT_EXPECTED, {points});
}

void Game::showHintCard() {
  DecisionReason why = DecisionReason::Forced;
  expert::Outcome outcome;
  const bool searched = playsExpert(PLAYER_BOTTOM);
  const int index = searched ? expert::chooseCard(PLAYER_BOTTOM, &why, &outcome) : chooseCard(PLAYER_BOTTOM, &why);
  auto& hand = gstate.players[PLAYER_BOTTOM].hand;
  if (index < 0 || index >= static_cast<int>(hand.size()) || hand[index].node == nullptr) return;
  CardState& c = hand[index];
  // Raised as a played card rises, but left where a touch still plays it.
  c.node->stopAllActions();
  c.node->setPositionY((c.row ? upperRowY : handY) + cardWidth * 0.47f);
  if (auto* item = dynamic_cast<MenuItemImageZoom2*>(c.node)) item->updateMoveOrigin();
  hintedCard = index;
  const float width = isLandscape ? crect.size.width * 0.4f : crect.size.width * 0.8f;
  // A forced card was not searched, so it has no expected score.
  std::vector<std::string> lines = {GameApp::str(reasonTextId(why))};
  if (searched && why == DecisionReason::ExpertCard) lines.push_back(expectedScoreText(outcome));
  if (engine::NineSliceSprite* box = makeHelpBox(lines, std::vector<engine::Color3B>(lines.size(), kWhite), width))
    placeHelpBox(box, c.node);
}
