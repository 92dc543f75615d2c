// The table scene: background, title, the four seat panels with their texts, the table buttons and the
// history arrows, the card geometry the hand and the card motion use, and the rebuild after a resize.
#include <cmath>
#include <cstdio>

#include "app/GameApp.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "game/Game.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/TextId.h"

namespace {

// These orders only rank children of the same parent, and the parents differ: the buttons sit in
// layerMenu, the cards in menusNode, the panels in tableNode and the cover directly in this layer.
// Comparing, say, the button order with the panel order means nothing.
constexpr int kTableButtonsZOrder = 10;
constexpr int kCardsMenuZOrder = 4;
constexpr int kPanelZOrder = 2;
constexpr int kTableLayerZOrder = 16;
constexpr int kCoverZOrder = 1000;
// Card faces are 114 x 147.
constexpr float kCardAspect = 0.7755102f;

// The three helpers let the layout run without an app object: inset and banner then count as zero
// and the middle is that of srect.
float bottomInsetOf() { return app != nullptr ? app->bottomInset : 0.0f; }
float bannerHeightOf() { return app != nullptr ? app->bannerHeight : 0.0f; }
float areaMidYOf() { return app != nullptr ? app->areaMidY : srect.getMidY(); }

// The name is the offline text; online, makeSeatTexts puts another in its place for some seats.
struct SeatLook {
  PlayerType seat;
  TextId name;
  engine::Color3B colour;
  bool side;  // the left and right plates stand upright
};

constexpr SeatLook kSeatLooks[] = {
    {PLAYER_LEFT, TEXT_SEAT_LEFT, {115, 69, 255}, true},
    {PLAYER_TOP, TEXT_SEAT_TOP, {255, 0, 0}, false},
    {PLAYER_RIGHT, TEXT_SEAT_RIGHT, {115, 69, 255}, true},
    {PLAYER_BOTTOM, TEXT_SEAT_BOTTOM, {255, 0, 0}, false},
};

// The returned file name also serves as the panel's node name in selectPlayerUI, so the plain and
// highlighted pictures of a seat must keep different names.
const char* panelPicture(PlayerType seat, bool highlighted) {
  const bool side = seat == PLAYER_LEFT || seat == PLAYER_RIGHT;
  if (side) return highlighted ? "player_lr_select_3.png" : "player_lr_3.png";
  return highlighted ? "player_pd_select_3.png" : "player_pd_3.png";
}

// The size limits are applied again after the text changes, because another string can be wider or
// taller than the one before.
void setCaption(MenuItemImageZoom2* button, int textId) {
  if (button == nullptr) return;
  auto* caption = dynamic_cast<engine::Label*>(button->getChildByTag(MenuItemImageZoom::kCaptionTag));
  if (caption == nullptr) return;
  setLabelAppStrID(caption, textId);
  updateLabelMaxWidth(caption);
  updateLabelMaxHeight(caption);
}

}  // namespace

// The order matters: the scroll button gives arrowSize, which sizes the arrows and the title; the
// title's height places the top panel in portrait; the panels' scale gives the card height, and
// that places the hand. doResize runs all of this again after removing the old nodes.
void Game::initUI() {
  setLayerName("GAME");
  setLocalZOrder(kTableLayerZOrder);
  createMenus();
  const float inset = bottomInsetOf();

  cardsMenu = Menu2::create();
  cardsMenu->setPosition(0, 0);
  menusNode->addChild(cardsMenu, kCardsMenuZOrder);
  tableNode = engine::Node::create();
  tableNode->setPosition(0, 0);
  // Positions in tableNode include the bottom inset, while layerMenu is itself moved up by it, so
  // a height taken from one must be corrected by the inset before it is used in the other.
  tableNode->setContentSize(engine::Size(srect.size.width, srect.size.height + inset));
  addChild(tableNode);

  const engine::MenuCallback cb = getMenuCallback();
  backButton = Dialog::createButtonBack(TEXT_TABLE_BACK, std::string(), cb, CMD_BACK);
  selectButton = Dialog::createButtonApply(TEXT_TABLE_CONFIRM, std::string(), cb, CMD_SELECT);
  scrollButton = Dialog::createButtonScroll(0, std::string(), cb, CMD_SCROLL);
  for (MenuItemImageZoom2* button : {backButton, selectButton, scrollButton})
    if (button != nullptr) layerMenu->addChild(button, kTableButtonsZOrder);
  setSelectButton(false, 0);
  if (scrollButton != nullptr) {
    scrollButton->setNormalImageSwap(false);
    moveNodeX(scrollButton, isLandscape ? -40.0f : -1.0f);
    arrowSize = getSize(scrollButton);

    // The label is fitted with the longest page text, thirteen of thirteen, and starts fully
    // transparent.
    if (engine::Label* page = Dialog::createText(0, "13/13", engine::Color3B{255, 0, 0}, 1, 0, true)) {
      fitNodeSize(page, 0, srect.size.height * 0.055f * 1.25f, true);
      page->setAnchorPoint(engine::Vec2(0.5f, 1));
      page->setPosition(getWidth1(scrollButton) / 2, 0);
      page->setOpacity(0);
      scrollButton->addChild(page, 1, kTagHistoryPage);
    }
  }

  // In landscape an arrow's outer edge stands 20 + 70 = 90 from the side of crect, in portrait 1.
  // An arrow 100 wide therefore has its centre at 140 or 51.
  const float m = isLandscape ? 20.0f : 1.0f;
  const float t = isLandscape ? 70.0f : 0.0f;
  const float w = arrowSize.width;
  const float arrowY = crect.getMinY() + crect.size.height * 0.58f;
  historyPrev = Dialog::createButton(0, std::string(), cb, ButtonKind::ArrowLeft, arrowSize, LabelStyle::None);
  historyNext = Dialog::createButton(0, std::string(), cb, ButtonKind::ArrowRight, arrowSize, LabelStyle::None);
  if (historyPrev != nullptr) {
    historyPrev->setPosition(crect.getMinX() + m + w / 2 + t, arrowY);
    historyPrev->setTag(CMD_HISTORY_PREV);
  }
  if (historyNext != nullptr) {
    historyNext->setPosition(crect.getMaxX() - m - w / 2 - t, arrowY);
    historyNext->setTag(CMD_HISTORY_NEXT);
  }
  for (MenuItemImageZoom2* arrow : {historyPrev, historyNext}) {
    if (arrow == nullptr) continue;
    arrow->setEnabled(false);
    arrow->setVisible(false);
    layerMenu->addChild(arrow, kTableButtonsZOrder);
  }

  backgroundSprite = createSprite("background.png");
  if (backgroundSprite != nullptr) {
    fitNodeSizeBackground(backgroundSprite);
    tableNode->addChild(backgroundSprite);
  }
  titleSprite = createSprite("title_spades.png");
  if (titleSprite != nullptr) {
    fitNodeSize(titleSprite, 0, arrowSize.height * 0.9f, true);
    titleSprite->setAnchorPoint(engine::Vec2(0, 1));
    titleSprite->setPosition(crect.getMinX() + (isLandscape ? 20.0f : 0.0f), crect.size.height + inset);
    tableNode->addChild(titleSprite);
  }

  leftPanel = createSprite("player_lr_3.png");
  topPanel = createSprite("player_pd_3.png");
  rightPanel = createSprite("player_lr_3.png");
  bottomPanel = createSprite("player_pd_3.png");
  for (engine::Sprite* panel : {leftPanel, topPanel, rightPanel, bottomPanel})
    if (panel != nullptr) tableNode->addChild(panel, kPanelZOrder);
  // placePanels and the steps after it use all four panels without a null check, so one missing
  // picture ends the setup here, before the hand rows and seat texts.
  if (leftPanel == nullptr || topPanel == nullptr || rightPanel == nullptr || bottomPanel == nullptr) return;

  // One scale serves all four panels. It comes from the left panel: half the height of crect in
  // landscape, a quarter of its width in portrait, or a fifth on a tablet.
  float s = 1;
  if (isLandscape) {
    fitNodeSize(leftPanel, 0, crect.size.height * 0.5f, true);
    s = leftPanel->getScaleY();
  } else {
    fitNodeSize(leftPanel, crect.size.width * (isTablet ? 0.2f : 0.25f), 0, true);
    s = leftPanel->getScaleX();
  }
  placePanels(s);

  if (isLandscape && titleSprite != nullptr && scrollButton != nullptr) {
    // In landscape the upper three panels share the top with the title and the scroll button. When
    // their row takes more than nine tenths of the free width it is scaled to that width: with 900
    // free and a span of 1000, s is multiplied by 0.9.
    const float freeWidth = getPosLeft(scrollButton, true) - getPosRight(titleSprite, true);
    const float span = getPosRight(rightPanel, true) - getPosLeft(leftPanel, true);
    if (freeWidth * 0.9f < span && span > 0) {
      s *= freeWidth / span;
      placePanels(s);
    }
  }
  {
    // The panels may reach down over at most 60% of the height. Both terms of d grow with s, so
    // one correction is exact: with a height of 1000 and d at 750, s is multiplied by 600 / 750 =
    // 0.8.
    const float d = crect.getMaxY() - getPosBottom(bottomPanel, true);
    if (crect.size.height * 0.6f < d && d > 0) {
      s *= crect.size.height * 0.6f / d;
      placePanels(s);
    }
  }

  // placeHandRows reads this margin to keep the cards above the banner, so it must be set first.
  bannerMargin = engine::Size(0, bannerHeightOf());
  placeHandRows();

  if (isLandscape) {
    // The gap lies between the bottom panel and the top edge of a hand card plus 10 units; below
    // zero they overlap. With d at 400 and a gap of -50, s is multiplied by 350 / 400, which lifts
    // the panel's lower edge by 50. The cards shrink with the panels, so the hand is placed again.
    const float gap = getPosBottom(bottomPanel, true) - (handY + cardHeight * 0.5f + 10);
    if (gap < 0) {
      const float d = crect.getMaxY() - getPosBottom(bottomPanel, true);
      const float shortfall = std::trunc(std::fabs(gap));
      if (d > 0) {
        s *= (d - shortfall) / d;
        placePanels(s);
        placeHandRows();
      }
    }
    // The same gap decides the raise, so a hand that made the panels shrink is not raised again.
    if (gap > cardHeight * 0.2f) {
      // Both heights rise by the same quarter of the gap, which keeps the distance between them.
      // With cards 200 high and a gap of 80, over the limit of 40, the hand rises by 20.
      handY += gap * 0.25f;
      handYLow += gap * 0.25f;
    }
  } else {
    // The portrait arrows go below the left panel, so they wait until placeHandRows has given it
    // its final height. The inset is subtracted because they are children of layerMenu, not of
    // tableNode.
    for (MenuItemImageZoom2* arrow : {historyPrev, historyNext})
      if (arrow != nullptr)
        arrow->setPositionY(getPosBottom(leftPanel, true) - inset - arrow->getContentSize().height * 0.7f);
  }

  // The width is taken only now because each call of placePanels can change cardHeight.
  cardWidth = cardHeight * kCardAspect;
  for (engine::Sprite* panel : {leftPanel, topPanel, rightPanel, bottomPanel}) fitNodeSizeResetScale(panel);
  makeSeatTexts();
  if (isMultiplayer) makeOnlineTimers();
  makeHelpButtons();
}

// Scales all four panels, then places them from their new sizes, and derives cardHeight from the
// left panel. A call made after the hand is placed must be followed by placeHandRows. In portrait,
// the side and bottom positions set here are provisional, since placeHandRows replaces them.
void Game::placePanels(float s) {
  for (engine::Sprite* panel : {leftPanel, topPanel, rightPanel, bottomPanel}) panel->setScale(s);
  const float leftW = getWidth(leftPanel);
  const float leftH = getHeight(leftPanel);
  const float topH = getHeight(topPanel);
  const float midX = crect.getMidX();
  if (isLandscape) {
    topPanel->setPosition(midX, crect.getMaxY() - topH / 2);
    const float sideY = crect.getMaxY() - leftH / 2 - topH * 0.2f;
    // The side panels touch the edges of the top panel, so that one must be placed before them.
    leftPanel->setPosition(getPosLeft(topPanel) - leftW / 2, sideY);
    rightPanel->setPosition(getPosRight(topPanel) + leftW / 2, sideY);
  } else {
    const float titleH = titleSprite != nullptr ? getHeight(titleSprite) : 0.0f;
    topPanel->setPosition(midX, crect.size.height + bottomInsetOf() - titleH - topH / 2);
    leftPanel->setPosition(leftW / 2, areaMidYOf());
    rightPanel->setPosition(crect.getMaxX() - leftW / 2, areaMidYOf());
  }
  // The top and bottom plates are equally high. In landscape, with a height of 100, the top one
  // covers 0 to 100 below the upper edge and this one 120 to 220.
  bottomPanel->setPosition(midX, crect.getMaxY() - topH * 1.7f);
  cardHeight = leftH * 0.5f;
}

// Sets the centre heights of the hand's cards from the back button and cardHeight; each Low height
// is a tenth of a card below its partner. Portrait adds an upper row and moves three panels to fit
// above it.
void Game::placeHandRows() {
  const float backTop = backButton != nullptr ? getPosTop(backButton) : 0.0f;
  handY = backTop + cardHeight * 0.5f;
  if (!isLandscape) handY += bottomInsetOf() + 20;
  handYLow = handY - cardHeight * 0.1f;
  // c is the room between a lowered card's bottom edge and the banner plus 3% of a card. With
  // cards 100 high, handYLow at 100 and a banner of 90, c is 50 - 93 = -43, so both heights rise
  // by 43.
  const float c = handYLow - cardHeight * 0.5f - (bannerMargin.height + cardHeight * 0.03f);
  if (c < 0) {
    const float raise = std::trunc(std::fabs(c));
    handY += raise;
    handYLow += raise;
  }
  if (isLandscape) return;
  upperRowY = handY + cardHeight;
  upperRowYLow = upperRowY - cardHeight * 0.1f;
  // The panel's lower edge ends up half a card above the top of a lowered card in the upper row.
  bottomPanel->setPosition(crect.getMidX(), upperRowYLow + cardHeight + getHeight(topPanel) * 0.5f);
  // The side panels are centred between the top and bottom panels, so this must follow the move of
  // the bottom one.
  const float sideY = getPosTop(bottomPanel) + (getPosBottom(topPanel) - getPosTop(bottomPanel)) * 0.5f;
  const float leftW = getWidth(leftPanel);
  leftPanel->setPosition(leftW / 2, sideY);
  rightPanel->setPosition(crect.getMaxX() - leftW / 2, sideY);
}

void Game::makeSeatTexts() {
  for (const SeatLook& look : kSeatLooks) {
    engine::Sprite* panel = getPlayerNode(look.seat);
    const float w = getWidth(panel);
    const float h = getHeight(panel);
    const float textH = look.side ? h / 6 : w / 6;
    // Only the left panel sets the shared textHeight, with a floor of 6.875% of the screen height:
    // a row of 50 on a screen 1000 high gives 68.75.
    if (look.seat == PLAYER_LEFT) textHeight = std::max(textH, srect.size.height * 0.055f * 1.25f);
    const float x = look.side ? w * 0.5f : w * 0.7f;
    const float nameY = look.side ? h * 0.45f : h * 0.85f;
    // Online, the opponent's seat shows its name; the two partners keep the texts of the seats they hold.
    int nameId = look.name;
    std::string nameText;
    if (isMultiplayer && look.seat == (isMultiplayerServer ? PLAYER_RIGHT : PLAYER_LEFT)) {
      nameId = 0;
      nameText = onlineOpponentName();
    } else if (isMultiplayer && !isMultiplayerServer && look.seat == PLAYER_TOP) {
      nameId = TEXT_SEAT_LEFT;
    } else if (isMultiplayer && look.seat == PLAYER_RIGHT) {
      // Only the device that is not the server gets here, since on the server the first branch has
      // already taken the right seat. There the left seat's text moves to the top and the top
      // seat's to the right.
      nameId = TEXT_SEAT_TOP;
    }
    engine::Label* name = Dialog::createText(nameId, nameText, look.colour, 1, 0, true);
    // The sample texts give the labels a real size to fit and stack; the final ones are set once
    // the rows are in place.
    engine::Label* bid = Dialog::createText(0, "Bid Nil", engine::Color3B{255, 255, 255}, 1, 0, true);
    engine::Label* tricks = Dialog::createText(0, "13", engine::Color3B{255, 255, 255}, 1, 0, true);
    if (name == nullptr || bid == nullptr || tricks == nullptr) continue;
    float y = nameY;
    const std::pair<engine::Label*, int> rows[] = {{name, kTagSeatName}, {bid, kTagSeatBid}, {tricks, kTagSeatTricks}};
    for (const auto& [label, tag] : rows) {
      fitNodeSize(label, 0, textH, true);
      label->setAnchorPoint(engine::Vec2(0.5f, 1));
      label->setPosition(x, y);
      panel->addChild(label, 1, tag);
      // Each row's box starts a fifth of a row above the last one's bottom: the three lines stand close.
      y = getPosBottom(label) + textH * 0.2f;
    }
    // While the rows are stacked, y means a label's top edge, so the anchors may change only after
    // the last row is placed.
    for (const auto& row : rows) resetAnchorToCenter(row.first);
    bid->setString(" ");
    setLabelAppStrID(tricks, TEXT_TRICKS);
  }
}

// Any value other than the first three seats gives the bottom panel. Fetch the pointer again after
// selectPlayerUI, which can put a new sprite in a seat.
engine::Sprite* Game::getPlayerNode(PlayerType player) const {
  switch (player) {
    case PLAYER_LEFT:
      return leftPanel;
    case PLAYER_TOP:
      return topPanel;
    case PLAYER_RIGHT:
      return rightPanel;
    default:
      return bottomPanel;
  }
}

// Only the field changes here. A null sprite is ignored, so the seat keeps its panel.
void Game::setPlayerNode(engine::Sprite* sprite, PlayerType player) {
  if (sprite == nullptr) return;
  switch (player) {
    case PLAYER_LEFT:
      leftPanel = sprite;
      break;
    case PLAYER_TOP:
      topPanel = sprite;
      break;
    case PLAYER_RIGHT:
      rightPanel = sprite;
      break;
    default:
      bottomPanel = sprite;
      break;
  }
}

void Game::updatePlayerUI(bool bottom) { selectPlayerUI(bottom ? PLAYER_BOTTOM : gstate.turn); }

// Walks all four seats, so the same pass that lights one panel turns the previous one back to
// plain.
void Game::selectPlayerUI(PlayerType player) {
  for (const SeatLook& look : kSeatLooks) {
    engine::Sprite* panel = getPlayerNode(look.seat);
    if (panel == nullptr) continue;
    const bool highlighted = look.seat == player;
    // The plate's picture only changes when its highlight does.
    if (panel->getName() == panelPicture(look.seat, highlighted)) continue;
    engine::Sprite* fresh = changeSprite(panel, panelPicture(look.seat, highlighted));
    if (fresh == nullptr) continue;
    // Without the name the check above would not recognise the picture, and the next call would
    // swap it again.
    fresh->setName(panelPicture(look.seat, highlighted));
    setPlayerNode(fresh, look.seat);
  }
}

// A hidden button also loses its command tag, and showing it puts CMD_SELECT back. A textId below
// 1 means the default caption.
void Game::setSelectButton(bool shown, int textId) {
  if (selectButton == nullptr) return;
  setCaption(selectButton, textId >= 1 ? textId : TEXT_TABLE_CONFIRM);
  selectButton->setVisible(shown);
  selectButton->setEnabled(shown);
  selectButton->setTag(shown ? CMD_SELECT : kTagHiddenButton);
}

void Game::setBackButton(bool shown, int textId) {
  if (backButton == nullptr) return;
  setCaption(backButton, textId >= 1 ? textId : TEXT_TABLE_BACK);
  backButton->setVisible(shown);
  backButton->setEnabled(shown);
  backButton->setTag(shown ? CMD_BACK : kTagHiddenButton);
}

// Derives both buttons from historyShown and gstate.step alone, so it has to run after either
// changes. An open history overrides the step, and a step outside 0 to 6 leaves the buttons as
// they are.
void Game::autoButtonsStates() {
  if (historyShown) {
    setSelectButton(false, 0);
    setBackButton(true, TEXT_BACK);
    return;
  }
  switch (gstate.step) {
    case 0:
    case 4:
      setSelectButton(false, 0);
      setBackButton(true, 0);
      break;
    case 1:
      // Online, a confirmed bid has gone to the other device: nothing is left to confirm until the next panel.
      setSelectButton(!isMultiplayer || getChildByTag(kTagBidFrame) != nullptr, 0);
      setBackButton(true, 0);
      break;
    case 2:
    case 3:
      setSelectButton(true, TEXT_CONFIRM);
      setBackButton(true, TEXT_CANCEL);
      break;
    case 5:
      setSelectButton(true, TEXT_GAME_OVER_BACK);
      setBackButton(true, 0);
      break;
    case 6:
      // Back is hidden in this step, so the confirm button is the only one of the two left.
      setSelectButton(true, TEXT_GAME_OVER_BACK);
      setBackButton(false, 0);
      break;
    default:
      break;
  }
}

// The two moves are opposite and one screen high, so they cancel out only when this runs once as
// the history opens and once as it closes. Steps without a frame, or with the frame already gone,
// change nothing.
void Game::autoFramesStates() {
  int tag = -1;
  if (gstate.step == 1 || gstate.step == 2) tag = kTagBidFrame;
  if (gstate.step == 5) tag = kTagResults;
  if (tag == -1) return;
  engine::Node* frame = getChildByTag(tag);
  if (frame == nullptr) return;
  moveNodeY(frame, historyShown ? -srect.size.height : srect.size.height);
  frame->setVisible(!historyShown);
}

// Rebuilds at once when the table is at rest. Otherwise it covers the table and tries again later,
// with at most one retry pending however many resizes arrive.
void Game::resize() {
  bool moving = animating;
  if (cardsMenu != nullptr)
    for (engine::Node* card : cardsMenu->getChildren()) moving = moving || card->getRunningActionCount() > 0;
  if (!moving) {
    doResize();
    return;
  }
  showResizeCover();
  // Retried until nothing moves: the rebuild places every card at rest.
  if (resizeWaiting) return;
  resizeWaiting = true;
  after(kResizeRetrySeconds, [this] {
    // Cleared before the call, because resize returns early while it is set: a table still moving
    // could not arm the next retry and the rebuild would never come.
    resizeWaiting = false;
    resize();
  });
}

// The cover hides the old layout until doResize removes it by its tag; the same tag keeps repeated
// calls from stacking covers.
void Game::showResizeCover() {
  if (getChildByTag(kTagResizeCover) != nullptr) return;
  engine::Sprite* cover = createSprite("background.png");
  if (cover == nullptr) return;
  if (isLandscape) {
    fitNodeSizeBackground(cover);
  } else {
    fitNodeSize(cover, srect.size.width, srect.size.height + bottomInsetOf(), false);
    cover->setPosition(srect.size.width / 2, (srect.size.height + bottomInsetOf()) / 2);
  }
  addChild(cover, kCoverZOrder, kTagResizeCover);
}

void Game::doResize() {
  resizing = true;
  // Read now because the frame is removed further down, and restoreMultiplayerTable needs to know
  // whether it was open.
  const bool bidPanelOpen = getChildByTag(kTagBidFrame) != nullptr;
  // Before tableNode goes: one of the timer texts lives in it.
  removeOnlineTimers();
  removeChildByTag(kTagResizeCover);
  if (historyShown) pushScroll();
  removeCardsAll();
  historyCleared();
  if (tableNode != nullptr) tableNode->removeFromParent();
  tableNode = nullptr;
  if (layerMenu != nullptr) {
    layerMenu->removeAllChildren();
    layerMenu->setPosition(0, bottomInsetOf());
  }
  if (cardsMenu != nullptr) cardsMenu->removeFromParent();
  cardsMenu = nullptr;
  // The buttons were children of layerMenu and went with it, so no pointer to them may survive
  // into initUI.
  backButton = selectButton = scrollButton = historyPrev = historyNext = nullptr;

  initUI();
  dealNewGameIfNone();
  // In step 5 all thirteen tricks are swept, so there are no hand cards to lay out.
  if (gstate.step != 5) initPlayerHandUI();
  // Both frames hang directly on this layer, so removing tableNode did not take them.
  removeChildByTag(kTagResults);
  removeChildByTag(kTagBidFrame);
  updatePlayerUI(true);
  Layer1::resize();
  if (!isMultiplayer) {
    start(0);
    resizing = false;
    return;
  }
  restoreMultiplayerTable(bidPanelOpen);
  // The flag falls before the replay, so replayMultiplayerStates runs as in normal play, while
  // restoreMultiplayerTable, like start in a single game, still runs with it set.
  resizing = false;
  replayMultiplayerStates();
}
