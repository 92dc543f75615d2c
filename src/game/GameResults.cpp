// The round's result sheet (a row per part of the score, a column per side) and the trick history, which
// pages through the finished tricks of the round and the live table.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "app/GameApp.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "game/Game.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/TextId.h"

namespace {

// Lays out the score sheet after a round and drives the paging of the trick history.
// showGameResults has thinkGameResults fill one GameResult per side, measures the labels from the
// bottom row up, and sizes the frame only when the widths are known. For the history, showHistory
// opens at the newest page, showHistoryInc moves historyPage by one, and both end in
// showHistoryUpdate, which makes the cards match. Pages below the history's size are finished
// tricks, and a page equal to it is the live table.
constexpr int kSheetZOrder = 12;
constexpr int kHistoryCardZOrder = 8;
// Base of the sheet's margins: 1.1 of it, 37.4, at the sides and 0.85 of it, 28.9, at the top and
// bottom.
constexpr float kFrameInset = 34;
const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kGreen{49, 255, 49};
const engine::Color3B kBlue{115, 69, 255};

struct SheetRow {
  TextId label;
  // A pointer to a member, so one loop can read the same field from both sides' results.
  int GameResult::*value;
  // Adds a plus sign and the green or red colour; plain counts such as the bid go without.
  bool signedFormat;
  bool droppable;  // dropped when both sides have 0
};

// From the top row down.
const std::array<SheetRow, 9> kRows = {{
    {TEXT_BID, &GameResult::bid, false, false},
    {TEXT_TRICKS, &GameResult::tricks, false, false},
    {TEXT_SHEET_CONTRACT, &GameResult::points, true, false},
    {TEXT_SHEET_NIL, &GameResult::nil, true, true},
    {TEXT_SHEET_BAGS, &GameResult::bags, true, true},
    {TEXT_SHEET_BAG_PENALTY, &GameResult::bagsPenalty, true, true},
    {TEXT_SHEET_ROUND, &GameResult::roundPoints, true, false},
    {TEXT_SHEET_PREVIOUS, &GameResult::scoreBefore, true, false},
    {TEXT_SHEET_TOTAL, &GameResult::scoreAfter, true, false},
}};
// Rows with a separator along their top edge: the score after, the round's points, the contract points.
constexpr std::array<TextId, 3> kSeparatedRows = {TEXT_SHEET_TOTAL, TEXT_SHEET_ROUND, TEXT_SHEET_CONTRACT};

// With signedFormat, 50 becomes a green "+50", -20 a red "-20" and 0 a white "0". Without it every
// value is white and has no plus sign.
engine::Label* sheetValue(int value, bool signedFormat) {
  engine::Color3B colour = kWhite;
  std::string text = std::to_string(value);
  if (signedFormat && value > 0) {
    text = "+" + text;
    colour = kGreen;
  } else if (signedFormat && value < 0) {
    colour = kRed;
  }
  return Dialog::createText(0, text, colour, 1, 0, true);
}

}  // namespace

// Does nothing before step 5. A sheet already open is removed first, so calling again replaces it
// instead of stacking a second one.
void Game::showGameResults() {
  if (gstate.step < 5) return;
  removeChildByTag(kTagResults);
  // Created without a size because width and height depend on the labels; setContentSize further
  // down gives the real one.
  engine::NineSliceSprite* frame = Dialog::createFrame(engine::Size(0, 0));
  if (frame == nullptr) return;
  frame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  frame->setPosition(crect.getMidX(), app != nullptr ? app->areaMidY : srect.getMidY());
  addChild(frame, kSheetZOrder, kTagResults);
  const float x0 = kFrameInset * 1.1f;
  const float y0 = kFrameInset * 0.85f;
  const float gap = textHeight * 0.1f;

  GameResult we, them;
  thinkGameResults(we, them);
  // The game's last sheet keeps room at its bottom for the seed and the nonce of the deal's commitment.
  const bool reveal = dealRevealShown();
  const float revealHeight = reveal ? dealRevealHeight() : 0;
  // Decided once for both the layout and the row count, so the frame's height agrees with the rows
  // placed. One side with a value is enough to keep a row for both.
  std::array<bool, kRows.size()> kept{};
  for (size_t r = 0; r < kRows.size(); ++r)
    kept[r] = !kRows[r].droppable || we.*kRows[r].value != 0 || them.*kRows[r].value != 0;

  // Labels from the bottom row up.
  std::array<engine::Label*, kRows.size()> labels{};
  float y = y0 + revealHeight;
  float a = 0;
  float top = y0;
  // Compares before it decrements, so the unsigned index runs from 8 down to 0 and never wraps.
  // Each row sits one gap above the one before it, with the total at the bottom.
  for (size_t i = kRows.size(); i-- > 0;) {
    if (!kept[i]) continue;
    engine::Label* label = Dialog::createText(kRows[i].label, std::string(), kWhite, 1, 0, true);
    if (label == nullptr) continue;
    fitNodeSize(label, 0, textHeight, true);
    // In portrait a label gets at most 36% of the width, which leaves room for the two value
    // columns.
    if (!isLandscape && getWidth(label) > crect.size.width * 0.36f)
      fitNodeSize(label, crect.size.width * 0.36f, 0, true);
    label->setAnchorPoint(engine::Vec2(0, 0));
    label->setPosition(x0, y);
    frame->addChild(label);
    labels[i] = label;
    // The widest label sets where the columns begin and the edge the labels are aligned to later.
    a = std::max(a, getWidth(label));
    top = getPosTop(label);
    y = top + gap;
  }

  engine::Label* weHeader = Dialog::createText(TEXT_SHEET_WE, std::string(), kRed, 1, 0, true);
  engine::Label* themHeader = Dialog::createText(TEXT_SHEET_THEM, std::string(), kBlue, 1, 0, true);
  if (weHeader == nullptr || themHeader == nullptr) return;
  for (engine::Label* header : {weHeader, themHeader}) {
    fitNodeSize(header, 0, textHeight, true);
    header->setAnchorPoint(engine::Vec2(0, 0));
    header->setPositionY(top + gap);
    frame->addChild(header);
  }
  // The widest a side's header may need, measured in the them header's look.
  auto measured = [this](const char* text) {
    engine::Label* probe = Dialog::createText(0, text, kBlue, 1, 0, true);
    if (probe == nullptr) return 0.0f;
    fitNodeSize(probe, 0, textHeight, true);
    return getWidth(probe);
  };
  const float weW = getWidth(weHeader);
  const float themW = getWidth(themHeader);
  float weEnd = 0, themEnd = 0, width = 0;
  // Landscape gives both columns 1.1 times the widest header. With a = 200 and m = 100 the columns
  // end at 347.4 and 457.4 and the frame is 484.8 wide, since the last column's spare 10 is taken
  // off again.
  if (isLandscape) {
    const float m = std::max({themW, weW, measured("THEM")});
    const float c = 1.1f * m;
    weEnd = x0 + a + c;
    themEnd = x0 + a + 2 * c;
    width = 2 * x0 + a + 2 * c - 0.1f * m;
  } else {
    // In portrait each column has its own width, but never less than the sample text. With a =
    // 200, t = 120 and narrower headers, the ends are 357.4 and 477.4 and the width is 514.8.
    const float t = measured("THEM_");
    const float c1 = std::max(weW, t);
    const float c2 = std::max(themW, t);
    weEnd = x0 + a + c1;
    themEnd = x0 + a + c1 + c2;
    width = 2 * x0 + a + c1 + c2;
  }
  weHeader->setPositionX(weEnd - weW);
  themHeader->setPositionX(themEnd - themW);
  const int rowsShown = static_cast<int>(std::count(kept.begin(), kept.end(), true));
  // One row more than rowsShown for the headers, and one gap less than rows. Nine rows at
  // textHeight 40 give 57.8 + 10 * 44 - 4 = 493.8, plus the reveal's room. Labels narrowed for
  // portrait are lower than textHeight, so they need less than this.
  const float height = 2 * y0 + (rowsShown + 1) * (gap + textHeight) - gap + revealHeight;
  frame->setContentSize(engine::Size(width, height));
  if (reveal) addDealReveal(frame, x0, y0, width - 2 * x0);

  // The labels were placed at the left margin before the widest was known. Moving each by what it
  // lacks, 50 for a 150 wide label when a is 200, lines up their right edges.
  for (engine::Label* label : labels)
    if (label != nullptr) moveNodeX(label, a - getWidth(label));

  // Values are anchored at their lower right corner, so digits end at the column's edge and stand
  // on the same base as the row's label. Rows without a label, dropped ones included, get no
  // values.
  for (size_t r = 0; r < kRows.size(); ++r) {
    if (labels[r] == nullptr) continue;
    const std::pair<const GameResult*, float> sides[] = {{&we, weEnd}, {&them, themEnd}};
    for (const auto& [result, end] : sides) {
      engine::Label* value = sheetValue(result->*kRows[r].value, kRows[r].signedFormat);
      if (value == nullptr) continue;
      fitNodeSize(value, 0, textHeight, true);
      value->setAnchorPoint(engine::Vec2(1, 0));
      value->setPosition(end, getPosBottom(labels[r]));
      frame->addChild(value);
    }
  }

  if (engine::DrawNode* lines = engine::DrawNode::create(1)) {
    const engine::Color4F grey(224 / 255.0f, 224 / 255.0f, 224 / 255.0f, 1);
    // The rows are found by their text id, not by position, so kRows can be reordered without
    // touching the lines.
    for (TextId id : kSeparatedRows) {
      for (size_t r = 0; r < kRows.size(); ++r) {
        if (kRows[r].label != id || labels[r] == nullptr) continue;
        const float lineY = getPosTop(labels[r]);
        lines->drawLine(engine::Vec2(x0, lineY), engine::Vec2(width - 0.8f * x0, lineY), grey);
      }
    }
    frame->addChild(lines);
  }

  const float shortfall = bannerMargin.height + 10 - getPosBottom(frame);
  if (shortfall > 0 && height > 0) frame->setScale((height - shortfall) / height);
  autoButtonsStates();
}

// Opens or closes the history, at the newest page in both cases. historyShown must already match
// open, because showHistoryUpdate goes by that flag and not by this argument.
void Game::showHistory(bool open) {
  const int n = static_cast<int>(gstate.history.size());
  // The highest page index. After 3 tricks of a longer hand it is 3, the live table, and the
  // counter reads "4/4". When all kHandSize tricks are finished there is no live page, and the cap
  // makes the last finished trick the last page.
  const int pages = std::min(n, kHandSize - 1);
  historyPage = pages;
  auto* counter =
      scrollButton != nullptr ? dynamic_cast<engine::Label*>(scrollButton->getChildByTag(kTagHistoryPage)) : nullptr;
  if (open) {
    if (counter != nullptr) {
      char text[32];
      std::snprintf(text, sizeof text, "%d/%d", pages + 1, pages + 1);
      counter->setString(text);
      counter->setOpacity(255);
    }
    // The newest page has nothing after it, so only the arrow back is turned on, and only when a
    // finished trick exists.
    if (pages > 0 && historyPrev != nullptr) {
      historyPrev->setEnabled(true);
      historyPrev->setVisible(true);
    }
  } else {
    if (counter != nullptr) counter->setOpacity(0);
    for (MenuItemImageZoom2* arrow : {historyPrev, historyNext}) {
      if (arrow == nullptr) continue;
      arrow->setEnabled(false);
      arrow->setVisible(false);
    }
  }
  // The picture is swapped whatever open says, so calls have to alternate between opening and
  // closing.
  if (scrollButton != nullptr) scrollButton->swapNormalImage();
  enableCards(!open);
  showHistoryUpdate();
}

// Before the first finished trick there is nothing to page through and it returns. At either end
// the clamp keeps the page and the arrow pointing outwards is hidden. From page 3 of "4/4", one
// step back gives "3/4" with both arrows showing.
void Game::showHistoryInc(bool forward) {
  const int n = static_cast<int>(gstate.history.size());
  const int pages = std::min(n, kHandSize - 1);
  if (pages < 1) return;
  historyPage = std::clamp(historyPage + (forward ? 1 : -1), 0, pages);
  if (scrollButton != nullptr) {
    if (auto* counter = dynamic_cast<engine::Label*>(scrollButton->getChildByTag(kTagHistoryPage))) {
      char text[32];
      std::snprintf(text, sizeof text, "%d/%d", historyPage + 1, pages + 1);
      counter->setString(text);
    }
  }
  if (historyPrev != nullptr) {
    historyPrev->setEnabled(historyPage > 0);
    historyPrev->setVisible(historyPage > 0);
  }
  if (historyNext != nullptr) {
    historyNext->setEnabled(historyPage < pages);
    historyNext->setVisible(historyPage < pages);
  }
  showHistoryUpdate();
}

// Hides the cards of every finished trick first and then shows those of one page, so two tricks
// never lie on the table together. With no finished trick it changes nothing.
void Game::showHistoryUpdate() {
  const int n = static_cast<int>(gstate.history.size());
  if (n <= 0) return;
  for (HistoryState& page : gstate.history) {
    for (CardState& c : page.cards) {
      // The cast gives null for a card that has no node yet, so those are passed over.
      if (auto* item = dynamic_cast<MenuItemImageZoom2*>(c.node)) {
        item->setEnabled(false);
        item->setVisible(false);
      }
    }
  }
  if (!historyShown) {
    historyCleared();
    updatePlayerUI(false);
    return;
  }
  const int pages = std::min(n, kHandSize - 1);
  historyPage = std::clamp(historyPage, 0, pages);
  // The live table's cards aren't part of gstate.history, so hiding the finished tricks is all
  // this page needs.
  if (historyPage >= n) {
    updatePlayerUI(false);
    return;
  }
  HistoryState& page = gstate.history[historyPage];
  for (int seat = 0; seat < kSeats; ++seat) {
    CardState& c = page.cards[seat];
    // A card's node is built the first time its page is shown and kept in c.node, so later visits
    // reuse it.
    if (c.node == nullptr && cardsMenu != nullptr) {
      MenuItemImageZoom2* card = Dialog::createCard(c.suit, c.value, false, getMenuCallback(), 0);
      if (card == nullptr) continue;
      cardsMenu->addChild(card, kHistoryCardZOrder);
      fitNodeSize(card, 0, cardHeight, true);
      c.node = card;
      moveCard(card, getPositionCard(PlayerType(seat)), false, false);
      // Set again after moveCard, so the card ends up at the history's order whatever the move did
      // to it.
      card->setLocalZOrder(kHistoryCardZOrder);
    }
    c.node->setVisible(true);
  }
  // The seat marked is the one stored with the page, while the closed history and the live page go
  // through updatePlayerUI instead.
  selectPlayerUI(PlayerType(page.trick_player));
}
