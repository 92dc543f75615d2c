#include "desktop/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/GameApp.h"
#include "desktop/FocusRing.h"
#include "desktop/Host.h"
#include "desktop/RobotUser.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "game/Game.h"
#include "ui/CommandType.h"
#include "ui/Dialog.h"

namespace desktop {

namespace {

// A dialog's title plate and the table's hidden buttons share this tag: items no command answers.
static_assert(Dialog::kTitleTag == Game::kTagHiddenButton);
constexpr int kInertTag = Dialog::kTitleTag;
// Points tried along a covered node's middle line for a stretch a touch reaches.
constexpr int kSamples = 41;
// Presses one bid may take: the arrows wrap, so the longest way is half the bids.
constexpr int kMaxBidPresses = kMaxBid + 1;

engine::Rect worldBoxOf(const engine::Node& node) {
  const engine::Size size = node.getContentSize();
  return node.getWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
}

// Inside every clipping ancestor's window: a button scrolled out of a list is not there to press.
bool isInsideClips(const engine::Node& node, engine::Vec2 point) {
  for (const engine::Node* n = node.getParent(); n != nullptr; n = n->getParent()) {
    const auto* clip = dynamic_cast<const engine::ClippingNode*>(n);
    if (clip != nullptr && clip->getStencil() != nullptr && !worldBoxOf(*clip->getStencil()).containsPoint(point)) {
      return false;
    }
  }
  return true;
}

// Items in draw order, so a later one lies in front of an earlier one.
void collectItems(engine::Node& node, std::vector<engine::MenuItem*>& items) {
  if (!node.isVisible() || node.getName() == FocusRing::kName) return;
  if (auto* item = dynamic_cast<engine::MenuItem*>(&node)) {
    // An item's children are its pictures and caption.
    if (item->getTag() != kInertTag && isPressable(*item)) items.push_back(item);
    return;
  }
  for (engine::Node* child : node.getChildren()) collectItems(*child, items);
}

bool reaches(const std::vector<engine::MenuItem*>& items, size_t index, engine::Vec2 point) {
  if (!items[index]->hitTest(point) || !isInsideClips(*items[index], point)) return false;
  for (size_t front = index + 1; front < items.size(); ++front) {
    if (items[front]->hitTest(point)) return false;
  }
  return true;
}

// The centre when a touch there reaches the item, else the middle of the longest reachable stretch of its
// middle line (a card of a fanned hand shows only its left edge).
std::optional<engine::Vec2> pressPointOf(const std::vector<engine::MenuItem*>& items, size_t index,
                                         const engine::Rect& box) {
  const engine::Vec2 centre(box.getMidX(), box.getMidY());
  if (reaches(items, index, centre)) return centre;
  int bestStart = -1, bestLength = 0;
  for (int start = 0; start < kSamples;) {
    auto at = [&](int sample) {
      return engine::Vec2(box.getMinX() + box.size.width * (static_cast<float>(sample) + 0.5f) / kSamples, centre.y);
    };
    if (!reaches(items, index, at(start))) {
      ++start;
      continue;
    }
    int end = start;
    while (end < kSamples && reaches(items, index, at(end))) ++end;
    if (end - start > bestLength) {
      bestStart = start;
      bestLength = end - start;
    }
    start = end;
  }
  if (bestStart < 0) return std::nullopt;
  return engine::Vec2(
      box.getMinX() + box.size.width * (static_cast<float>(bestStart) + static_cast<float>(bestLength) / 2) / kSamples,
      centre.y);
}

// Two nodes share a row when their middles are closer than half the lower one's height.
bool sameRow(const Focusable& a, const Focusable& b) {
  const float apart = std::fabs(a.box.getMidY() - b.box.getMidY());
  return apart < std::min(a.box.size.height, b.box.size.height) / 2;
}

engine::Vec2 shareOf(engine::Vec2 world, engine::Size visible) {
  return {visible.width > 0 ? world.x / visible.width : 0, visible.height > 0 ? world.y / visible.height : 0};
}

engine::Vec2 centreOf(const engine::Rect& box) { return {box.getMidX(), box.getMidY()}; }

float distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The bid panel when a bid can be stepped on it now: its arrows take a press.
engine::Node* steppableBidPanel() {
  if (game == nullptr || Game::gstate.step != 1) return nullptr;
  engine::Node* frame = game->getChildByTag(Game::kTagBidFrame);
  if (frame == nullptr || findPressable(frame, CMD_BID_UP) == nullptr) return nullptr;
  return frame;
}

}  // namespace

std::vector<Focusable> focusablesOf(engine::Node* root, engine::Size visible) {
  std::vector<Focusable> found;
  if (root == nullptr) return found;
  std::vector<engine::MenuItem*> items;
  collectItems(*root, items);
  const engine::Rect screen(0, 0, visible.width, visible.height);
  for (size_t index = 0; index < items.size(); ++index) {
    const engine::Rect box = worldBoxOf(*items[index]);
    if (box.size.width <= 0 || box.size.height <= 0) continue;
    const std::optional<engine::Vec2> point = pressPointOf(items, index, box);
    if (!point || !screen.containsPoint(*point)) continue;
    found.push_back({items[index], box, *point, 0});
  }
  // Top to bottom (y grows upwards), then rows gathered from the top and each read from the left.
  std::stable_sort(found.begin(), found.end(),
                   [](const Focusable& a, const Focusable& b) { return a.box.getMidY() > b.box.getMidY(); });
  std::vector<Focusable> ordered;
  size_t rowStart = 0;
  int row = 0;
  while (rowStart < found.size()) {
    size_t rowEnd = rowStart + 1;
    while (rowEnd < found.size() && sameRow(found[rowStart], found[rowEnd])) ++rowEnd;
    std::vector<Focusable> members(found.begin() + static_cast<std::ptrdiff_t>(rowStart),
                                   found.begin() + static_cast<std::ptrdiff_t>(rowEnd));
    std::stable_sort(members.begin(), members.end(),
                     [](const Focusable& a, const Focusable& b) { return a.box.getMidX() < b.box.getMidX(); });
    for (Focusable& member : members) {
      member.row = row;
      ordered.push_back(member);
    }
    rowStart = rowEnd;
    ++row;
  }
  return ordered;
}

std::optional<int> bidForKey(char symbol) {
  if (symbol >= '0' && symbol <= '9') return symbol - '0';
  switch (symbol) {
    case 't':
      return 10;
    case 'j':
      return 11;
    case 'q':
      return 12;
    case 'k':
      return 13;
    default:
      return std::nullopt;
  }
}

KeyboardFocus::KeyboardFocus(Host& host) : host_(host) {}

KeyboardFocus::~KeyboardFocus() {
  if (ring_ && ring_->getParent() != nullptr) ring_->removeFromParent();
}

int KeyboardFocus::refresh(std::vector<Focusable>& all) {
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  all = focusablesOf(director->getRunningScene(), visible);
  auto kept = std::find_if(all.begin(), all.end(), [this](const Focusable& f) { return f.item == target_.get(); });
  if (kept != all.end() && !adopted_) {
    lastPlace_ = shareOf(centreOf(kept->box), visible);
    return static_cast<int>(kept - all.begin());
  }
  if (all.empty()) {
    // Nothing takes a press for now (cards in flight, a dialog on its way): the focus waits for the screen.
    if (target_) adopted_ = true;
    target_.reset();
    return -1;
  }
  if (!target_ && !adopted_) {
    target_.reset(all.front().item);
    lastTag_ = all.front().item->getTag();
    lastPlace_ = shareOf(centreOf(all.front().box), visible);
    return 0;
  }
  // The node went (played, rebuilt by a resize or a new language, its dialog closed): the nearest one with its
  // tag to where it was stands in, else the nearest of all. The place the person chose is kept until the next
  // move, so a stand-in picked while the table was busy gives way once the like of the node is back (the cards
  // after the other seats' turns).
  float best = std::numeric_limits<float>::max();
  bool bestHasTag = false;
  for (auto it = all.begin(); it != all.end(); ++it) {
    const bool hasTag = it->item->getTag() == lastTag_;
    const float apart = distance(shareOf(centreOf(it->box), visible), lastPlace_);
    if ((hasTag && !bestHasTag) || (hasTag == bestHasTag && apart < best)) {
      kept = it;
      best = apart;
      bestHasTag = hasTag;
    }
  }
  adopted_ = true;
  target_.reset(kept->item);
  return static_cast<int>(kept - all.begin());
}

void KeyboardFocus::placeRing(const Focusable* focusable) {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  const bool wanted = shown_ && focusable != nullptr && scene != nullptr;
  if (!wanted) {
    if (ring_ && ring_->isVisible()) ring_->setVisible(false);
    return;
  }
  if (!ring_) ring_.reset(FocusRing::create());
  if (!ring_) return;
  // A new scene (the menu after the table) gets the ring moved onto it.
  if (ring_->getParent() != scene) {
    if (ring_->getParent() != nullptr) ring_->removeFromParent();
    scene->addChild(ring_.get(), FocusRing::kZOrder);
  }
  if (!ring_->isVisible()) ring_->setVisible(true);
  // A corner button runs past the screen's edges: its ring stays inside them.
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const float outer = FocusRing::kGap + FocusRing::kRimWidth;
  const engine::Rect inside(outer, outer, visible.width - 2 * outer, visible.height - 2 * outer);
  engine::Rect box = focusable->box.intersection(inside);
  if (box.size.width <= 0 || box.size.height <= 0) box = focusable->box;
  ring_->surround(*focusable->item, box, focusable->pressPoint);
}

void KeyboardFocus::afterFrame() {
  stepBid();
  if (!shown_ && !target_ && !adopted_) {
    placeRing(nullptr);
    return;
  }
  std::vector<Focusable> all;
  const int index = refresh(all);
  placeRing(index >= 0 ? &all[static_cast<size_t>(index)] : nullptr);
}

void KeyboardFocus::focusOn(const Focusable& focusable) {
  adopted_ = false;
  target_.reset(focusable.item);
  lastTag_ = focusable.item->getTag();
  lastPlace_ = shareOf(centreOf(focusable.box), engine::Director::getInstance()->getVisibleSize());
  placeRing(&focusable);
}

void KeyboardFocus::move(Move move) {
  std::vector<Focusable> all;
  const int index = refresh(all);
  if (index < 0) return;
  const int count = static_cast<int>(all.size());
  const Focusable& from = all[static_cast<size_t>(index)];
  switch (move) {
    case Move::Next:
      focusOn(all[static_cast<size_t>((index + 1) % count)]);
      return;
    case Move::Previous:
      focusOn(all[static_cast<size_t>((index + count - 1) % count)]);
      return;
    case Move::RowUp:
    case Move::RowDown: {
      // The rows wrap round; in the row reached, the node nearest across.
      const int rows = all.back().row + 1;
      const int row = (from.row + (move == Move::RowDown ? 1 : rows - 1)) % rows;
      const Focusable* best = nullptr;
      for (const Focusable& candidate : all) {
        if (candidate.row != row) continue;
        if (best == nullptr || std::fabs(candidate.box.getMidX() - from.box.getMidX()) <
                                   std::fabs(best->box.getMidX() - from.box.getMidX())) {
          best = &candidate;
        }
      }
      if (best != nullptr) focusOn(*best);
      return;
    }
  }
}

void KeyboardFocus::pressAt(engine::Vec2 world, bool began) {
  const engine::View* view = engine::Director::getInstance()->getView();
  if (view == nullptr) return;
  host_.touch(began ? engine::TouchPhase::Began : engine::TouchPhase::Ended, kTouchId, view->worldToFrame(world));
}

bool KeyboardFocus::handleKey(const engine::KeyStroke& stroke) {
  using engine::KeyCode;
  const bool activates = stroke.code == KeyCode::Enter || stroke.code == KeyCode::Space;
  if (!stroke.pressed) {
    // The touch a key began ends when that key comes up, as a finger lifts where it pressed.
    if (activates && stroke.code == pressingKey_) {
      pressingKey_ = KeyCode::Unknown;
      pressAt(pressingPoint_, false);
      return true;
    }
    return activates || stroke.code == KeyCode::Tab || stroke.code == KeyCode::Left || stroke.code == KeyCode::Right ||
           stroke.code == KeyCode::Up || stroke.code == KeyCode::Down;
  }
  if (stroke.code == KeyCode::Character) {
    const std::optional<int> bid = bidForKey(stroke.symbol);
    if (!bid || steppableBidPanel() == nullptr) return false;
    wantedBid_ = bid;
    bidPresses_ = 0;
    confirmAfterBid_ = false;
    // A bid key is a key too: the ring shows, and lands on the confirm button once the bid is set.
    shown_ = true;
    stepBid();
    return true;
  }
  const bool navigates = stroke.code == KeyCode::Tab || stroke.code == KeyCode::Left || stroke.code == KeyCode::Right ||
                         stroke.code == KeyCode::Up || stroke.code == KeyCode::Down;
  if (!navigates && !activates) return false;
  if (!shown_) {
    // The first key after the pointer only shows where the focus is.
    if (stroke.repeat) return true;
    shown_ = true;
    afterFrame();
    return true;
  }
  if (activates) {
    if (stroke.repeat || pressingKey_ != KeyCode::Unknown) return true;
    if (wantedBid_) {
      // A bid key then Enter at once: the table would drop a press made while the arrows' commands are on
      // their way, so the confirm waits for the bid.
      confirmAfterBid_ = true;
      return true;
    }
    std::vector<Focusable> all;
    const int index = refresh(all);
    if (index < 0) return true;
    const Focusable& focused = all[static_cast<size_t>(index)];
    placeRing(&focused);
    pressingKey_ = stroke.code;
    pressingPoint_ = focused.pressPoint;
    pressAt(pressingPoint_, true);
    return true;
  }
  switch (stroke.code) {
    case KeyCode::Tab:
      move(stroke.shift ? Move::Previous : Move::Next);
      break;
    case KeyCode::Right:
      move(Move::Next);
      break;
    case KeyCode::Left:
      move(Move::Previous);
      break;
    case KeyCode::Up:
      move(Move::RowUp);
      break;
    case KeyCode::Down:
      move(Move::RowDown);
      break;
    default:
      break;
  }
  return true;
}

void KeyboardFocus::pointerUsed() {
  shown_ = false;
  placeRing(nullptr);
}

void KeyboardFocus::stepBid() {
  if (!wantedBid_) return;
  engine::Node* panel = steppableBidPanel();
  if (panel == nullptr || bidPresses_ > kMaxBidPresses) {
    wantedBid_.reset();
    confirmAfterBid_ = false;
    return;
  }
  // One press at a time: the next waits until the table has run the last one's command.
  if (game->hasPendingCommand() || pressingKey_ != engine::KeyCode::Unknown) return;
  const int current = Game::gstate.players[PLAYER_BOTTOM].bid;
  if (current == *wantedBid_) {
    wantedBid_.reset();
    // The bid is set: the confirm button is what the next Enter presses.
    std::vector<Focusable> all;
    refresh(all);
    for (const Focusable& focusable : all) {
      if (focusable.item->getTag() != CMD_SELECT) continue;
      focusOn(focusable);
      if (confirmAfterBid_) {
        pressAt(focusable.pressPoint, true);
        pressAt(focusable.pressPoint, false);
      }
      break;
    }
    confirmAfterBid_ = false;
    return;
  }
  const int upSteps = (*wantedBid_ - current + kMaxBid + 1) % (kMaxBid + 1);
  engine::Node* arrow = findPressable(panel, upSteps <= (kMaxBid + 1) / 2 ? CMD_BID_UP : CMD_BID_DOWN);
  if (arrow == nullptr) return;
  const engine::Rect box = worldBoxOf(*arrow);
  ++bidPresses_;
  pressAt(centreOf(box), true);
  pressAt(centreOf(box), false);
}

}  // namespace desktop
