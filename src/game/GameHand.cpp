// The bottom hand's layout in one or two rows, the cards' places on the table, their timed moves, the
// flight of a played card and the sweep of a trick, and what the human does on the table.
#include <algorithm>
#include <array>

#include "app/GameApp.h"
#include "engine/Action.h"
#include "engine/Sprite.h"
#include "game/Game.h"
#include "platform/PlatformCalls.h"
#include "storage/Scores.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"

namespace {

constexpr int kHandZOrder = 4;
constexpr int kTableCardZOrder = 6;
constexpr float kAdjustSeconds = 0.2f;
constexpr const char* kGreyedPicture = "cards_no_use.png";

// A raised, table or away card counts as out of the hand, which is how moveCardsAdjust closes the
// gap behind a played card although the card keeps its index in the hand vector.
bool isInHand(const CardState& c) {
  return c.position == CARD_POS_HAND_ENABLED || c.position == CARD_POS_HAND_DISABLED;
}

// A dynamic_cast of null gives null, so callers test one pointer for both a card without a picture
// and a node of another type.
MenuItemImageZoom2* cardItem(const CardState& c) { return dynamic_cast<MenuItemImageZoom2*>(c.node); }

// A row shift that centres the cards between the content rectangle's edges.
float centringShift(float left, float right) { return ((crect.getMaxX() - right) - (left - crect.getMinX())) / 2; }

}  // namespace

void Game::initPlayerHandUI() {
  makeCards();
  moveCards();
}

// Rebuilds the picture of each card in the bottom hand. The pictures start disabled and without a
// place: moveCards sets their positions, and activateCards, enableCards or moveCardsAdjust later
// lets the human press them.
void Game::makeCards() {
  if (cardsMenu == nullptr) return;
  for (CardState& c : gstate.players[PLAYER_BOTTOM].hand) {
    // The old picture goes first, so a second call does not leave a duplicate in the menu. It also
    // leaves node null when createCard fails, and the layout and move methods accept that.
    removeCard(c);
    MenuItemImageZoom2* card = Dialog::createCard(c.suit, c.value, false, getMenuCallback(), CMD_CARD);
    if (card == nullptr) continue;
    card->setEnabled(false);
    cardsMenu->addChild(card, kHandZOrder);
    fitNodeSize(card, 0, cardHeight, true);
    c.node = card;
  }
}

engine::Vec2 Game::offscreenPoint(PlayerType player) const {
  switch (player) {
    case PLAYER_LEFT:
      return {-cardHeight, srect.size.height * 0.7f};
    case PLAYER_RIGHT:
      return {srect.size.width + cardHeight, srect.size.height * 0.7f};
    default:
      return {crect.getMidX(), srect.size.height + cardHeight};
  }
}

// Gives an opponent's card a picture just before it is needed on the table. It starts beyond the
// screen edge on that seat's side, so a following moveCard makes it fly in, and it already has the
// table z-order. The bottom seat is refused because makeCards builds its pictures.
void Game::makeOpponentCard(PlayerType player, int index) {
  if (!isSeat(player) || player == PLAYER_BOTTOM || cardsMenu == nullptr) return;
  auto& hand = gstate.players[player].hand;
  if (index < 0 || index >= static_cast<int>(hand.size())) return;
  CardState& c = hand[index];
  removeCard(c);
  MenuItemImageZoom2* card = Dialog::createCard(c.suit, c.value, false, getMenuCallback(), 0);
  if (card == nullptr) return;
  card->setEnabled(false);
  cardsMenu->addChild(card, kTableCardZOrder);
  fitNodeSize(card, 0, cardHeight, true);
  card->setPosition(offscreenPoint(player));
  c.node = card;
}

// Fills one centre point per considered card, in hand order. With all false only cards still in
// the hand get a point, so points[i] need not belong to hand[i] and the caller has to skip the
// same cards.
void Game::moveCardsGetPositions(std::vector<engine::Vec2>& points, bool all) {
  points.clear();
  if (!isLandscape) {
    moveCardsGetPositionsPortret(points, all);
    return;
  }
  auto& hand = gstate.players[PLAYER_BOTTOM].hand;
  const int n = static_cast<int>(hand.size());
  // Landscape has one row. Clearing the flags left by a portrait layout keeps getCardPoint from
  // using the upper row's height after a rotation.
  for (CardState& c : hand) c.row = false;
  float w = cardWidth, o = 0, s = 0, x = 0;
  int previousSuit = 0;
  for (const CardState& c : hand) {
    if (!all && !isInHand(c)) continue;
    if (points.empty()) {
      if (c.node != nullptr) w = getWidth(c.node);
      // The measured width is kept in the member because moveCardsAdjust, getCardPoint and the
      // other layout code work out card edges from it.
      cardWidth = w;
      const float g = 0.05f * w;
      s = 0.1f * w;
      const float avail = crect.size.width - 2 * g - 3 * s - 80;
      // The overlap is planned for a full hand in four suits: 13 cards have 12 steps, 3 of them
      // suit changes without overlap, which leaves 9. With w = 100 and a content width of 1000,
      // avail is 1000 - 10 - 30 - 80 = 880 and o = (1300 - 880) / 9, about 46.7. As the full hand
      // size is used, the spacing stays the same while cards leave, until one card is left.
      o = (kHandSize * w < avail || n == 1) ? 0 : (kHandSize * w - avail) / 9;
      x = crect.getMinX() + g + 0.5f * w + 40;
    } else {
      x += w - o;
      // A new suit gives the overlap back and adds the suit gap.
      if (c.suit != previousSuit) x += o + s;
    }
    previousSuit = c.suit;
    points.emplace_back(x, handY);
  }
}

// Portrait layout: whole suit groups are shared between an upper and a lower row, each row is laid
// from x = 0 and then centred, and the points are handed back in hand order whatever order the
// rows were filled in.
void Game::moveCardsGetPositionsPortret(std::vector<engine::Vec2>& points, bool all) {
  auto& hand = gstate.players[PLAYER_BOTTOM].hand;
  // The considered cards by suit group, in hand order: diamonds, clubs, hearts, spades.
  constexpr std::array<int, kSuits> kGroupSuits = {SUIT_DIAMONDS, SUIT_CLUBS, SUIT_HEARTS, SUIT_SPADES};
  std::array<std::vector<int>, kSuits> groups;
  for (int i = 0; i < static_cast<int>(hand.size()); ++i) {
    const CardState& c = hand[i];
    if (!all && !isInHand(c)) continue;
    for (int gi = 0; gi < kSuits; ++gi)
      if (c.suit == kGroupSuits[gi]) groups[gi].push_back(i);
  }
  const int d = static_cast<int>(groups[0].size());
  const int cl = static_cast<int>(groups[1].size());
  const int h = static_cast<int>(groups[2].size());
  const int j = d + cl + h + static_cast<int>(groups[3].size());
  // upper is the number of suit groups that go into the upper row, chosen so that a row holds at
  // most seven cards where the suits allow it. With 3, 3, 4 and 3 cards, d + cl = 6 and 7 remain,
  // so upper is 2. With 2, 2, 3 and 6, nine would remain below two groups, but three groups make
  // 7, so upper is 3. Fewer than eight cards stay in the lower row.
  int upper = 0;
  if (j < 8)
    upper = 0;
  else if (j - d < 8 || d + cl >= 8)
    upper = 1;
  else if (j - (d + cl) < 8)
    upper = 2;
  else if (d + cl + h < 8)
    upper = 3;
  else
    upper = 2;

  std::vector<engine::Vec2> byIndex(hand.size(), engine::Vec2(0, 0));
  // Cards that were not considered keep false here and get no point; otherwise their default (0,
  // 0) would be handed out and shift the points of the cards after them.
  std::vector<bool> placed(hand.size(), false);
  auto layRow = [&](int firstGroup, int endGroup, float y) {
    // k counts the row's cards and e its non-empty suit groups, so k - e is the number of steps
    // between neighbours of the same suit, the only ones that may overlap.
    int k = 0, e = 0, first = -1;
    for (int gi = firstGroup; gi < endGroup; ++gi) {
      if (groups[gi].empty()) continue;
      k += static_cast<int>(groups[gi].size());
      ++e;
      if (first < 0) first = groups[gi].front();
    }
    if (k == 0) return;
    const CardState& head = hand[first];
    const float w = head.node != nullptr ? getWidth(head.node) : cardWidth;
    const float s = 0.1f * w;
    // The row spans (k - e) steps, e - 1 suit changes of w + s each, and one card; with half a card to
    // spare it must fit the width. (Counting the suit gaps with the other sign lets a seven-card row of four
    // suits spill past both screen edges.)
    const float needed = k * w + (e - 1) * s + 0.5f * w;
    float step = w, o = 0;
    // Only steps inside a suit shrink, and k > e keeps the division from having a zero divisor
    // when each suit has one card. With w = 100, s = 10, a width of 800 and eight cards in two
    // suits, needed is 860, so step = (800 - 50 - 200 - 10) / 6 = 90 and o = 10. The row then
    // spans 6 * 90 + 110 + 100 = 750, half a card less than the width.
    if (needed > crect.size.width && k > e) {
      step = (crect.size.width - 0.5f * w - e * w - (e - 1) * s) / (k - e);
      o = w - step;
    }
    float x = 0;
    bool firstCard = true, groupStart = false;
    float firstX = 0, lastX = 0;
    std::vector<int> row;
    for (int gi = firstGroup; gi < endGroup; ++gi) {
      if (groups[gi].empty()) continue;
      for (int idx : groups[gi]) {
        if (firstCard) {
          firstCard = false;
        } else if (groupStart) {
          x += o + s + step;
        } else {
          x += step;
        }
        groupStart = false;
        byIndex[idx] = engine::Vec2(x, y);
        placed[idx] = true;
        row.push_back(idx);
      }
      groupStart = true;
    }
    firstX = byIndex[row.front()].x;
    lastX = byIndex[row.back()].x;
    // Puts the first and last centres equally far from 0 and from the content width. A row from 0
    // to 650 in a width of 800 moves by 75 and runs from 75 to 725.
    const float shift = (crect.size.width - firstX - lastX) / 2;
    for (int idx : row) byIndex[idx].x += shift;
  };
  layRow(0, upper, upperRowY);
  layRow(upper, kSuits, handY);

  for (int i = 0; i < static_cast<int>(hand.size()); ++i) {
    if (!placed[i]) continue;
    // The flag outlives this layout: getCardPoint reads it to raise, grey or restore a card at the
    // height of its own row, and the hint does the same.
    hand[i].row = byIndex[i].y > handY;
    points.push_back(byIndex[i]);
  }
}

// Places the whole bottom hand at once, without animation. It asks for points for all cards, so
// here points[i] does belong to hand[i].
void Game::moveCards() {
  auto& hand = gstate.players[PLAYER_BOTTOM].hand;
  const bool missing = std::any_of(hand.begin(), hand.end(), [](const CardState& c) { return c.node == nullptr; });
  if (missing) {
    // The layout adds a gap at each change of suit, so the order of the hand has to be settled
    // before pictures and points are made. A hand whose pictures all exist keeps its order.
    sortHand(PLAYER_BOTTOM);
    makeCards();
  }
  std::vector<engine::Vec2> points;
  moveCardsGetPositions(points, true);
  for (size_t i = 0; i < hand.size() && i < points.size(); ++i)
    if (hand[i].node != nullptr) hand[i].node->setPosition(points[i]);
  // The portrait rows are already centred by their layout. The landscape row starts from a fixed
  // margin and is centred below by the real edges of its first and last pictures.
  if (!isLandscape || hand.empty()) return;
  const engine::Node* first = nullptr;
  const engine::Node* last = nullptr;
  for (const CardState& c : hand) {
    if (c.node == nullptr) continue;
    if (first == nullptr) first = c.node;
    last = c.node;
  }
  if (first == nullptr) return;
  // With content from 0 to 1000 and cards from 45 to 905, the shift is (95 - 45) / 2 = 25, which
  // leaves a margin of 70 on both sides.
  const float shift = centringShift(getPosLeft(first), getPosRight(last));
  for (CardState& c : hand)
    if (c.node != nullptr) moveNodeX(c.node, shift);
}

// Lays out again only the cards still in the hand, so the row closes up after a card is played.
// Unless keepDisabled holds, it also turns every card it places back to enabled and drops the grey
// picture, so moveCardsCheck has to run afterwards for illegal cards to be grey again.
void Game::moveCardsAdjust(bool animate) {
  auto& hand = gstate.players[PLAYER_BOTTOM].hand;
  if (hand.empty()) return;
  std::vector<engine::Vec2> points;
  moveCardsGetPositions(points, false);
  if (isLandscape && !points.empty()) {
    const float shift = centringShift(points.front().x - cardWidth / 2, points.back().x + cardWidth / 2);
    for (engine::Vec2& p : points) p.x += shift;
  }
  size_t next = 0;
  // While the others play a trick online, the cards move together but stay disabled, so the human
  // cannot play out of turn.
  const bool keepDisabled = isMultiplayer && waitingOpponents && gstate.step == 4;
  for (CardState& c : hand) {
    if (!isInHand(c)) continue;
    if (next >= points.size()) break;
    // The point is taken before the test for a picture, because a card without one was given a
    // point too; skipping it earlier would shift every later card by one place.
    const engine::Vec2 point = points[next++];
    if (c.node == nullptr) continue;
    c.node->stopAllActions();
    if (animate) {
      if (engine::Action* move = engine::MoveTo::create(kAdjustSeconds, point)) c.node->runAction(move);
    } else {
      c.node->setPosition(point);
    }
    if (keepDisabled) continue;
    c.position = CARD_POS_HAND_ENABLED;
    if (MenuItemImageZoom2* item = cardItem(c)) {
      item->removeImage(MenuImageDisabled);
      item->setEnabled(true);
    }
  }
}

// Greys the cards the rules forbid now and restores those they allow. The result is true only when
// a change was animated, so a caller can tell whether there is a movement to wait for.
bool Game::moveCardsCheck(bool animate) {
  CardIndexList playable;
  thinkPlayableCards(playable, PLAYER_BOTTOM);
  auto& hand = gstate.players[PLAYER_BOTTOM].hand;
  bool changed = false;
  for (int i = 0; i < static_cast<int>(hand.size()); ++i) {
    CardState& c = hand[i];
    if (!isInHand(c)) continue;
    const bool legal = std::find(playable.begin(), playable.end(), i) != playable.end();
    const bool greyed = c.position == CARD_POS_HAND_DISABLED;
    // The two flags are opposites when nothing has to change. They are equal when a legal card is
    // still greyed or an illegal one is not.
    const bool change = legal == greyed;
    // Unchanged cards go through here as well, without animation, which sets them at the exact
    // height for their state.
    setCardEnabled(c, legal, animate && change);
    changed = changed || change;
  }
  return animate && changed;
}

// Puts the current trick back on the table without animation, after the table was rebuilt for
// instance. A card_id below 0 means that the seat has no card down. Only opponents' pictures are
// made here, as the bottom card's comes from makeCards.
void Game::updateCardsOnTable() {
  for (int seat = 0; seat < kSeats; ++seat) {
    PlayerState& p = gstate.players[seat];
    const int i = p.card_id;
    if (i < 0 || i >= static_cast<int>(p.hand.size())) continue;
    if (p.hand[i].node == nullptr && seat != PLAYER_BOTTOM) makeOpponentCard(PlayerType(seat), i);
    if (p.hand[i].node != nullptr) moveCard(p.hand[i], getPositionCard(PlayerType(seat)), false);
  }
}

// The ranges rely on the order of CardPositions: enabled to raised lie together, and so do the
// table and away positions. A new value put between them would take over the timing of its
// neighbours.
float Game::moveCardGetAnimationTime(CardPositions position) {
  if (position >= CARD_POS_TABLE_LEFT && position <= CARD_POS_AWAY_BOTTOM) return kTableMoveSeconds;
  if (position >= CARD_POS_HAND_ENABLED && position <= CARD_POS_RAISED) return kRaiseSeconds;
  return 0;
}

// Turns a logical position into the centre point of the picture. The hand positions change only
// the height and keep the current x, so greying or raising a card leaves its place in the row
// alone.
engine::Vec2 Game::getCardPoint(CardPositions position, bool row, engine::Vec2 current) const {
  const float rowY = row ? upperRowY : handY;
  const float rowYLow = row ? upperRowYLow : handYLow;
  // Without its picture (the game atlas missing) a seat's card lies beside the table's centre, on its side
  // (sx, sy in card sizes).
  auto onPanel = [this](const engine::Node* panel, float fx, float fy, float sx, float sy) {
    if (panel == nullptr) return engine::Vec2(crect.getMidX() + sx * cardWidth, srect.getMidY() + sy * cardHeight);
    // fx and fy are insets from the panel's top left corner to the card's, as shares of the panel
    // size; half a card then leads to the centre. A panel at x = 200 that is 400 wide, with fx =
    // 0.065 and a card width of 100, gives 200 + 26 + 50 = 276.
    return engine::Vec2(getPosLeft(panel) + getWidth(panel) * fx + cardWidth * 0.5f,
                        getPosTop(panel) - getHeight(panel) * fy - cardHeight * 0.5f);
  };
  switch (position) {
    case CARD_POS_HAND_ENABLED:
      return {current.x, rowY};
    case CARD_POS_HAND_DISABLED:
      return {current.x, rowYLow};
    case CARD_POS_RAISED:
      return {current.x, rowY + cardWidth * 0.47f};
    case CARD_POS_TABLE_LEFT:
      return onPanel(leftPanel, 0.065f, 0.038f, -1.2f, 0);
    case CARD_POS_TABLE_RIGHT:
      return onPanel(rightPanel, 0.065f, 0.038f, 1.2f, 0);
    case CARD_POS_TABLE_TOP:
      return onPanel(topPanel, 0.035f, 0.065f, 0, 0.6f);
    case CARD_POS_TABLE_BOTTOM:
      return onPanel(bottomPanel, 0.035f, 0.065f, 0, -0.6f);
    case CARD_POS_AWAY_LEFT:
      return {-cardHeight, srect.size.height * 0.7f};
    case CARD_POS_AWAY_RIGHT:
      return {srect.size.width + cardHeight, srect.size.height * 0.7f};
    case CARD_POS_AWAY_TOP:
      return {srect.size.width * 0.5f, srect.size.height + cardHeight};
    case CARD_POS_AWAY_BOTTOM:
      return {srect.size.width * 0.5f, -cardHeight};
    default:
      return current;
  }
}

// Moves only the picture; the overload for CardState keeps the game's state. Any running move is
// stopped first, since two moves on one node would pull it to different points. If no action can
// be created, the node is set at its target directly.
bool Game::moveCard(engine::Node* node, CardPositions position, bool row, bool animate) {
  if (node == nullptr || position <= CARD_POS_HAND || position > CARD_POS_AWAY_BOTTOM) return false;
  const engine::Vec2 point = getCardPoint(position, row, node->getPosition());
  node->stopAllActions();
  engine::Action* move = nullptr;
  if (animate) move = engine::Sequence::create({engine::MoveTo::create(moveCardGetAnimationTime(position), point)});
  if (move != nullptr)
    node->runAction(move);
  else
    node->setPosition(point);
  if (position >= CARD_POS_TABLE_LEFT) node->setLocalZOrder(kTableCardZOrder);
  if (auto* item = dynamic_cast<MenuItemImageZoom2*>(node)) {
    if (position == CARD_POS_HAND_DISABLED) {
      item->setImage(MenuImageDisabled, kGreyedPicture);
      item->setEnabled(false);
    } else {
      item->removeImage(MenuImageDisabled);
      // Only an enabled hand card can be pressed. A raised, flying or swept card is switched off
      // here, so a second touch cannot play it again.
      item->setEnabled(position == CARD_POS_HAND_ENABLED);
    }
  }
  return true;
}

bool Game::moveCard(CardState& card, CardPositions position, bool animate) {
  if (position <= CARD_POS_HAND || position > CARD_POS_AWAY_BOTTOM) return false;
  // Where a card lies is the game's state, the picture only shows it: a card without a picture (its atlas
  // missing) or a table without its panels still reaches the table and is swept, so the round goes on.
  moveCard(card.node, position, card.row, animate);
  // The state changes at once, while the picture may still be on its way. Code that has to wait
  // for the picture uses the returned animation times and not the position.
  card.position = position;
  return true;
}

void Game::setCardEnabled(CardState& card, bool enabled, bool animate) {
  moveCard(card, enabled ? CARD_POS_HAND_ENABLED : CARD_POS_HAND_DISABLED, animate);
}

void Game::activateCards() {
  for (CardState& c : gstate.players[PLAYER_BOTTOM].hand) {
    MenuItemImageZoom2* item = cardItem(c);
    if (item == nullptr) continue;
    item->setMoveEnabled(true);
    item->setMoveDelta(engine::Vec2(0, cardHeight * 0.08f));
    item->setMoveType(MenuImageMoveBack);
    item->updateMoveOrigin();
    item->updateScaleOrigin();
    item->setEnabled(true);
    item->setDisabledAsActivated(true);
  }
}

void Game::updateCards() {
  for (CardState& c : gstate.players[PLAYER_BOTTOM].hand) {
    if (MenuItemImageZoom2* item = cardItem(c)) {
      item->updateScaleOrigin();
      item->updateMoveOrigin();
    }
  }
}

// Switches the cards left in the hand on or off. While opponents are awaited online the request is
// turned into off, so waitingOpponents has to be cleared before the cards can be enabled.
void Game::enableCards(bool enabled) {
  if (isMultiplayer && waitingOpponents) enabled = false;
  bool touched = false;
  PlayerState& bottom = gstate.players[PLAYER_BOTTOM];
  for (size_t i = 0; i < bottom.hand.size(); ++i) {
    CardState& c = bottom.hand[i];
    // The card played in this trick is on its way to the table or away with the trick: the sweep takes only
    // cards it sent away, so one put back among the hand would stay there.
    const bool played = static_cast<int>(i) == bottom.card_id || c.position >= CARD_POS_TABLE_LEFT;
    if (c.node == nullptr || played) continue;
    setCardEnabled(c, enabled, false);
    touched = true;
  }
  if (!touched) return;
  updateCards();
  // All cards were enabled above; during play this second pass greys those that may not be played
  // in the current trick.
  if (enabled && gstate.step == 4) moveCardsCheck(false);
}

// Drops only the picture. Suit, value and position stay, so the card can be drawn again from its
// state. The pointer is cleared because other methods take a non-null node as one they may still
// move.
void Game::removeCard(CardState& card) {
  if (card.node == nullptr) return;
  card.node->stopAllActions();
  card.node->cleanup();
  card.node->unscheduleAll();
  card.node->removeFromParent();
  card.node = nullptr;
}

void Game::removeCardsAll() {
  for (PlayerState& p : gstate.players)
    for (CardState& c : p.hand) removeCard(c);
}

// Clears the cards that have been swept. The entries stay in the vector with suit 0 instead of
// being erased, so the indices of the other cards, and any card_id, keep their meaning.
void Game::removeAwayCardsAll() {
  for (PlayerState& p : gstate.players) {
    for (CardState& c : p.hand) {
      if (c.position < CARD_POS_AWAY_LEFT || c.position > CARD_POS_AWAY_BOTTOM) continue;
      removeCard(c);
      c.position = CARD_POS_NONE;
      c.suit = CardSuits(0);
      c.value = CardValues(0);
    }
  }
}

CardPositions Game::getPositionCardAway(PlayerType player) {
  switch (player) {
    case PLAYER_LEFT:
      return CARD_POS_AWAY_LEFT;
    case PLAYER_RIGHT:
      return CARD_POS_AWAY_RIGHT;
    case PLAYER_TOP:
      return CARD_POS_AWAY_TOP;
    default:
      return CARD_POS_AWAY_BOTTOM;
  }
}

// Starts the flight of a played card and returns how long to wait before the trick goes on, or 0
// when there is nothing to animate. An opponent's card makes one move; the bottom card makes two
// timed steps.
float Game::animateCardToTable(int index, PlayerType player) {
  if (!isSeat(player)) return 0;
  auto& hand = gstate.players[player].hand;
  if (index < 0 || index >= static_cast<int>(hand.size()) || hand[index].node == nullptr) return 0;
  if (player != PLAYER_BOTTOM) {
    moveCard(hand[index], getPositionCard(player), true);
    return kTableMoveSeconds + kLandingSlackSeconds;
  }
  // The card rises out of the hand, then flies; the hand closes the gap behind it.
  auto cardAt = [index]() -> CardState* {
    // The card is looked up again when each step runs, as a pointer taken now could dangle if the
    // hand vector changed during the delay.
    auto& bottom = gstate.players[PLAYER_BOTTOM].hand;
    return index < static_cast<int>(bottom.size()) ? &bottom[index] : nullptr;
  };
  engine::Action* steps = engine::Sequence::create({
      engine::Call::create([this, cardAt] {
        if (CardState* c = cardAt()) moveCard(*c, CARD_POS_RAISED, true);
      }),
      engine::Delay::create(kRaiseSeconds),
      engine::Call::create([this, cardAt] {
        if (CardState* c = cardAt()) moveCard(*c, CARD_POS_TABLE_BOTTOM, true);
        // The played card has a table position by now, so the layout leaves it out and the
        // remaining cards slide together.
        moveCardsAdjust(true);
      }),
  });
  if (steps != nullptr) runAction(steps);
  return kRaiseSeconds + kTableMoveSeconds + kLandingSlackSeconds;
}

void Game::animateCardToTableEnd(int index, PlayerType player, float delay) {
  after(delay, [this, index, player] { animateCardToTableEndInner(index, player); });
}

float Game::animateCardsOutToPlayer(PlayerType winner) {
  bool moved = false;
  for (int seat = 0; seat < kSeats; ++seat) {
    CardState* c = getTableCard(seat);
    if (c == nullptr) continue;
    // A card without a picture goes away all the same, or the sweep would leave it in the hand.
    const bool shown = c->node != nullptr;
    // moveCard stands first on purpose: with moved in front, the short circuit would skip the
    // sweep of every card after the first one shown.
    moved = (moveCard(*c, getPositionCardAway(winner), true) && shown) || moved;
  }
  return moved ? kTableMoveSeconds + kLandingSlackSeconds : 0;
}

void Game::animateCardsOutToPlayerEnd(PlayerType winner, float delay) {
  GameApp::playSoundId("sound_a", 0.8f);
  after(delay, [this, winner] { animateCardsOutToPlayerEndInner(winner); });
}

// The confirm action depends on the step: 1 and 2 confirm the bid, 5 confirms the round, 3 (the
// leave question) and 6 (the online verdict) end the match and go to the main menu. During play,
// step 4, it does nothing.
void Game::pushSelect() {
  switch (gstate.step) {
    case 1:
    case 2:
      confirmBid();
      break;
    case 3:
    case 6:
      systemMultiplayerLeaveGame();
      // The pictures go while the hands still hold their pointers, before leaveMultiplayerGame
      // drops the match and loads the earlier single game.
      removeCardsAll();
      leaveMultiplayerGame();
      startScene(SCENE_MAIN_MENU);
      break;
    case 5:
      confirmRound();
      break;
    default:
      break;
  }
}

// Closes one layer at a time: first the history, then the bid question, which leads back to the
// open bid panel at step 1, and only then the table itself. The menus in the panel are switched on
// again because the question on top of them is gone.
void Game::pushBack() {
  if (historyShown) {
    pushScroll();
    return;
  }
  if (gstate.step == 2) {
    if (engine::Node* frame = getChildByTag(kTagBidFrame)) {
      frame->removeChildByTag(kTagBidQuestion);
      for (engine::Node* child : frame->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) menu->setEnabled(true);
    }
    gstate.step = 1;
    autoButtonsStates();
    return;
  }
  // The saved game stays as the last save moment left it; the scores store writes it on its next save.
  Scores::save();
  startScene(SCENE_MAIN_MENU);
  // Only a scene that is really being replaced takes the cards with it.
  if (!acceptsCommands) removeCardsAll();
}

void Game::pushScroll() {
  historyShown = !historyShown;
  showHistory(historyShown);
  autoButtonsStates();
  autoFramesStates();
}

bool Game::onTouchBegan(engine::Touch*, engine::Event*) {
  // A reason shown by a long press stays until the next touch of the table.
  hideReasons();
  return true;
}

void Game::onTouchEnded(engine::Touch*, engine::Event*) {
  if (!tableStarted || tablePaused || !acceptsCommands) return;
  // Only the sheet on screen, once the advance has handed the table back from the computer seats (as for the
  // confirm button): the round ends a frame before its sheet comes up, and a resize may show it earlier.
  if (!saveIsExist() || historyShown || gstate.step != 5 || moveNow) return;
  // A touch on the table counts as the confirm button here; at step 5 pushSelect confirms the
  // round.
  if (getChildByTag(kTagResults) != nullptr) pushSelect();
}

void Game::onKeyReleased(engine::KeyCode key, engine::Event*) {
  if (key == engine::KeyCode::Back) command(CMD_BACK, nullptr);
}
