// The reasons of the computer seats' bids and cards as this table saw them decide (memory only, so a continued
// game knows none of the tricks before it), the framed boxes that show a reason, the long press on a card or
// seat plate, and the trick history's Why? button.
#include <algorithm>

#include "app/GameApp.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "game/Game.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"

namespace {

// Stores why a seat bid or played as it did and turns that into a framed sentence on the table.
// The record methods write a DecisionReason per seat into reasons, stamped with gstate.round, and
// the getters answer only while that stamp still matches. A card is filed under its trick's index
// in gstate.history, and the history's size stands for the trick on the table. A held touch or the
// trick history picks the trick and seat, looks the reason up, and hangs a box on cardsMenu. The
// boxes share the tag kTagHelpBox, and reasonsShown remembers that some are up.
constexpr int kHelpBoxZOrder = 20;
// Base of the padding in the boxes: makeHelpBox takes 0.8 of it, so 27.2 on each side.
constexpr float kFrameInset = 34;
const engine::Color3B kWhite{255, 255, 255};

struct ReasonText {
  DecisionReason reason;
  TextId text;
};

using R = DecisionReason;

// One text per rule; a rule without a row here shows as "no reason kept", and a test lists it.
constexpr ReasonText kReasonTexts[] = {
    {R::BidNil, TEXT_REASON_BID_NIL},
    {R::BidPoints, TEXT_REASON_BID_POINTS},
    {R::BidMinimum, TEXT_REASON_BID_MINIMUM},
    {R::BidPartnerCap, TEXT_REASON_BID_PARTNER_CAP},
    {R::BidTableCut, TEXT_REASON_BID_TABLE_CUT},
    {R::Forced, TEXT_REASON_FORCED},
    {R::NoRealCard, TEXT_REASON_NO_REAL_CARD},
    {R::StrongLead, TEXT_REASON_STRONG_LEAD},
    {R::LeadPartnerVoid, TEXT_REASON_LEAD_PARTNER_VOID},
    {R::LeadUnderPartnerNil, TEXT_REASON_LEAD_UNDER_NIL},
    {R::LeadCoverNil, TEXT_REASON_LEAD_COVER_NIL},
    {R::LeadShortSuit, TEXT_REASON_LEAD_SHORT_SUIT},
    {R::CoverNilTrump, TEXT_REASON_COVER_NIL_TRUMP},
    {R::CoverNilOvertake, TEXT_REASON_COVER_NIL_OVERTAKE},
    {R::CoverNilHighest, TEXT_REASON_COVER_NIL_HIGHEST},
    {R::CoverNilLowest, TEXT_REASON_COVER_NIL_LOWEST},
    {R::CoverNilAbove, TEXT_REASON_COVER_NIL_ABOVE},
    {R::NilStayUnder, TEXT_REASON_NIL_STAY_UNDER},
    {R::NilLowestOver, TEXT_REASON_NIL_LOWEST_OVER},
    {R::NilThrowHigh, TEXT_REASON_NIL_THROW_HIGH},
    {R::TrumpLowest, TEXT_REASON_TRUMP_LOWEST},
    {R::TrumpHighest, TEXT_REASON_TRUMP_HIGHEST},
    {R::SureWinner, TEXT_REASON_SURE_WINNER},
    {R::WinHighest, TEXT_REASON_WIN_HIGHEST},
    {R::CheapestWinner, TEXT_REASON_CHEAPEST_WINNER},
    {R::PartnerWinning, TEXT_REASON_PARTNER_WINNING},
    {R::CannotWin, TEXT_REASON_CANNOT_WIN},
    {R::VoidNoTrump, TEXT_REASON_VOID_NO_TRUMP},
    {R::LeaveToNil, TEXT_REASON_LEAVE_TO_NIL},
    {R::DiscardValue, TEXT_REASON_DISCARD_VALUE},
    {R::DiscardLowest, TEXT_REASON_DISCARD_LOWEST},
    {R::ExpertCard, TEXT_REASON_EXPERT_CARD},
    {R::ExpertBid, TEXT_REASON_EXPERT_BID},
};

// The seat names and their colours on the plates, outside online games.
TextId seatNameId(PlayerType seat) {
  switch (seat) {
    case PLAYER_LEFT:
      return TEXT_SEAT_LEFT;
    case PLAYER_TOP:
      return TEXT_SEAT_TOP;
    case PLAYER_RIGHT:
      return TEXT_SEAT_RIGHT;
    default:
      return TEXT_SEAT_BOTTOM;
  }
}

// Partners share a colour: left and right are blue, top and bottom red. The result sheet heads its
// two columns in the same blue and red, so change them together.
engine::Color3B seatColour(PlayerType seat) {
  return seat == PLAYER_LEFT || seat == PLAYER_RIGHT ? engine::Color3B{115, 69, 255} : engine::Color3B{255, 0, 0};
}

// Starts from the node's own box at (0, 0) and carries it through the world transform, so the
// parents' offsets and scales count. That makes it comparable with a touch's location.
engine::Rect worldBox(const engine::Node* node) {
  const engine::Size size = node->getContentSize();
  return node->getWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
}

}  // namespace

// The first row that matches wins, so a second row for the same rule would never be shown.
TextId Game::reasonTextId(DecisionReason why) {
  for (const ReasonText& row : kReasonTexts)
    if (row.reason == why) return row.text;
  return TEXT_NO_REASON;
}

void Game::recordBidReason(PlayerType seat, DecisionReason why) {
  // The first reason of a new round throws away the bids and tricks of the old one. Without this,
  // an old card's reason could show up under the new round's stamp.
  if (reasons.round != gstate.round) reasons = RoundReasons{gstate.round, {}, {}};
  reasons.bids.set(seat, why);
}

// Copies only the seats marked known, so a bid reason stored earlier in the round survives when
// its seat is unknown here. If no seat is known, nothing changes, not even the round stamp.
void Game::recordBidReasons(const SeatReasons& seats) {
  for (int seat = 0; seat < kSeats; ++seat)
    if (seats.known[seat]) recordBidReason(PlayerType(seat), seats.why[seat]);
}

// Must run before the trick moves into gstate.history. With 3 finished tricks the reason goes to
// index 3; once the trick has been added, the same call would file it under index 4.
void Game::recordCardReason(PlayerType seat, DecisionReason why) {
  if (reasons.round != gstate.round) reasons = RoundReasons{gstate.round, {}, {}};
  // The trick being played is the one after the finished ones.
  const size_t trick = gstate.history.size();
  // An index past the last trick is dropped silently instead of writing outside the array.
  if (trick < reasons.tricks.size()) reasons.tricks[trick].set(seat, why);
}

// An empty result covers an old round, a trick or seat out of range, and a seat whose reason was
// never recorded. The range tests come first because the arrays are indexed right after them.
std::optional<DecisionReason> Game::getCardReason(int trick, PlayerType seat) const {
  if (reasons.round != gstate.round || trick < 0 || trick >= kHandSize || !isSeat(seat)) return std::nullopt;
  const SeatReasons& r = reasons.tricks[static_cast<size_t>(trick)];
  // why holds some value even when nothing was recorded, so known has to be asked first.
  if (!r.known[seat]) return std::nullopt;
  return r.why[seat];
}

std::optional<DecisionReason> Game::getBidReason(PlayerType seat) const {
  if (reasons.round != gstate.round || !isSeat(seat) || !reasons.bids.known[seat]) return std::nullopt;
  return reasons.bids.why[seat];
}

// Builds and measures the labels first, since the frame's size follows from them, then stacks them
// from the top down. Returns null when a label or the frame can't be made. Line number valueLine
// gets the larger size and the tag kTagHintBidValue, and lines without a colour are white.
engine::NineSliceSprite* Game::makeHelpBox(const std::vector<std::string>& lines,
                                           const std::vector<engine::Color3B>& colours, float maxWidth, int valueLine) {
  const float pad = kFrameInset * 0.8f;
  const float lineHeight = textHeight * 0.5f;
  // The floor of four line heights keeps the wrap width positive in a narrow box. With textHeight
  // 40 and maxWidth 300 it is 300 - 54.4 = 245.6, and it never drops below 80.
  const float textWidth = std::max(maxWidth - 2 * pad, lineHeight * 4);
  std::vector<engine::Label*> labels;
  float width = 0, height = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const engine::Color3B colour = i < colours.size() ? colours[i] : kWhite;
    engine::Label* label = Dialog::createText(0, lines[i], colour, 1, 0, true);
    if (label == nullptr) return nullptr;
    // A heading or a value reads larger than the reason's sentence, which wraps to the box.
    if (static_cast<int>(i) == valueLine)
      fitNodeSize(label, 0, textHeight * 0.8f, true);
    else
      setTextMaxLineWidth(label, lineHeight, textWidth);
    // Wrapping can't help a single long word, and the value line isn't wrapped at all, so whatever
    // is still too wide is shrunk to fit.
    if (getWidth(label) > textWidth) fitNodeSize(label, textWidth, 0, true);
    labels.push_back(label);
    width = std::max(width, getWidth(label));
    height += getHeight(label);
  }
  const float gap = lineHeight * 0.25f;
  // Gaps lie between labels only. The test for an empty list matters because size() is unsigned,
  // and 0 - 1 would wrap to a huge number.
  height += gap * static_cast<float>(labels.size() > 0 ? labels.size() - 1 : 0);
  engine::NineSliceSprite* box = Dialog::createFrame(width + 2 * pad, height + 2 * pad);
  if (box == nullptr) return nullptr;
  const engine::Size size = box->getContentSize();
  // Centres the block of labels in the frame's real height. Labels 20 and 40 high with a gap of 5
  // make 65; in a frame of 119.4 the first top edge is at 92.2 and the second at 67.2, leaving
  // 27.2 below.
  float top = size.height - (size.height - height) / 2;
  for (size_t i = 0; i < labels.size(); ++i) {
    engine::Label* label = labels[i];
    label->setAnchorPoint(engine::Vec2(0.5f, 1));
    label->setPosition(size.width / 2, top);
    box->addChild(label, 1, static_cast<int>(i) == valueLine ? kTagHintBidValue : -1);
    top -= getHeight(label) + gap;
  }
  return box;
}

// Puts the box centred above the node beside, or below it when there is no room, or in the middle
// of the area when beside is null. The box is added to cardsMenu here, so callers hand it over and
// don't add it themselves.
void Game::placeHelpBox(engine::NineSliceSprite* box, const engine::Node* beside) {
  if (cardsMenu == nullptr || box == nullptr) return;
  const engine::Size size = box->getContentSize();
  box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  float x = crect.getMidX(), y = crect.getMidY();
  if (beside != nullptr) {
    const float gap = cardHeight * 0.05f;
    x = getPosXmiddle(beside);
    const float above = getPosTop(beside) + gap + size.height / 2;
    // With a node top of 700, a gap of 5 and a box 100 high, the centre would be at 755 and the
    // upper edge at 805. If srect ends at 800, the box goes below the node instead.
    y = above + size.height / 2 <= srect.getMaxY() ? above : getPosBottom(beside) - gap - size.height / 2;
  }
  x = std::clamp(x, crect.getMinX() + size.width / 2, std::max(crect.getMinX(), crect.getMaxX() - size.width / 2));
  y = std::clamp(y, srect.getMinY() + size.height / 2, std::max(srect.getMinY(), srect.getMaxY() - size.height / 2));
  box->setPosition(x, y);
  cardsMenu->addChild(box, kHelpBoxZOrder, kTagHelpBox);
}

// Several boxes can carry the same tag, one per seat in the trick history, so removal repeats
// until none is found.
void Game::removeHelpBoxes() {
  if (cardsMenu == nullptr) return;
  while (cardsMenu->getChildByTag(kTagHelpBox) != nullptr) cardsMenu->removeChildByTag(kTagHelpBox);
}

engine::NineSliceSprite* Game::makeReasonBox(PlayerType seat, std::optional<DecisionReason> why) {
  const std::string reason = GameApp::str(why ? reasonTextId(*why) : TEXT_NO_REASON);
  const float width = isLandscape ? crect.size.width * 0.3f : crect.size.width * 0.6f;
  return makeHelpBox({GameApp::str(seatNameId(seat)), reason}, {seatColour(seat), kWhite}, width);
}

void Game::showSeatReason(PlayerType seat, std::optional<DecisionReason> why, const engine::Node* beside) {
  if (engine::NineSliceSprite* box = makeReasonBox(seat, why)) placeHelpBox(box, beside);
}

// The flag guards the removal, so help boxes that were put up without setting reasonsShown stay
// where they are.
void Game::hideReasons() {
  if (!reasonsShown) return;
  reasonsShown = false;
  removeHelpBoxes();
}

// Returns true only when a box was put up for this point. Cards are tested before seat plates, so
// a card lying over a plate wins. Outside a local, started, saved game at step 4 it leaves at
// once, and boxes already open stay.
bool Game::showReasonAt(engine::Vec2 world) {
  if (isMultiplayer || !tableStarted || !saveIsExist() || gstate.step != 4) return false;
  hideReasons();
  const int n = static_cast<int>(gstate.history.size());
  // Past the finished tricks, the history page is the live table, so its cards come from
  // getTableCard and its reasons from index n. That is the index recordCardReason uses for the
  // trick in play.
  const bool page = historyShown && historyPage < n;
  const int trick = page ? historyPage : n;
  for (int seat = 0; seat < kSeats; ++seat) {
    const PlayerType s = PlayerType(seat);
    const CardState* c = page ? &gstate.history[static_cast<size_t>(historyPage)].cards[seat] : getTableCard(seat);
    if (c == nullptr || c->node == nullptr || !c->node->isVisible() || !worldBox(c->node).containsPoint(world))
      continue;
    // The human's own card has no reason to show.
    if (s == PLAYER_BOTTOM) return false;
    showHint(false);
    showSeatReason(s, getCardReason(trick, s), c->node);
    reasonsShown = true;
    reasonsMoment = helpMoment();
    return true;
  }
  // A plate answers for the bid, a card for the card played. The bottom plate is left out because
  // the human's own bid has no reason to show.
  for (PlayerType s : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT}) {
    const engine::Sprite* plate = getPlayerNode(s);
    if (plate == nullptr || !worldBox(plate).containsPoint(world)) continue;
    showHint(false);
    showSeatReason(s, getBidReason(s), plate);
    reasonsShown = true;
    reasonsMoment = helpMoment();
    return true;
  }
  return false;
}

// Puts a box at each visible card of the three computer seats on the open page. It relies on
// showHistoryUpdate having built and shown the page's cards, because a card without a visible node
// is skipped.
void Game::showTrickReasons(bool shown) {
  hideReasons();
  if (!shown || !historyShown) return;
  const int n = static_cast<int>(gstate.history.size());
  const bool page = historyPage < n;
  const int trick = page ? historyPage : n;
  for (PlayerType s : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT}) {
    const CardState* c = page ? &gstate.history[static_cast<size_t>(historyPage)].cards[s] : getTableCard(s);
    if (c == nullptr || c->node == nullptr || !c->node->isVisible()) continue;
    showSeatReason(s, getCardReason(trick, s), c->node);
    reasonsShown = true;
  }
  // Taken once after the loop, so all boxes of the page share one moment.
  reasonsMoment = helpMoment();
}

// The base class runs first, and the held handler is then attached to the listener it leaves, if
// there is one. The lambda captures this, so the listener must not call it once the table is gone.
void Game::touchesEnable() {
  Layer1::touchesEnable();
  if (engine::TouchListener* listener = getTouchListener())
    listener->onTouchHeld = [this](engine::Touch* touch, engine::Event*) { onTouchHeld(touch); };
}

void Game::onTouchHeld(engine::Touch* touch) {
  if (touch == nullptr || tablePaused || !acceptsCommands) return;
  showReasonAt(touch->getLocation());
}
