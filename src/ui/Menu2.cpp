/*
 * Follows one finger from press to release as a two-state machine. A press on an item moves it
 * from Waiting to Tracking, sliding changes the tracked item, and release or cancel returns to
 * Waiting. Only a release over an item activates it.
 */
#include "ui/Menu2.h"

#include "engine/InputDispatcher.h"
#include "engine/RefCounted.h"
#include "ui/MenuItemImageZoom2.h"

Menu2* Menu2::create() { return createWithArray({}); }

Menu2* Menu2::create(std::initializer_list<engine::MenuItem*> items) { return createWithArray(items); }

Menu2* Menu2::createWithItems(std::initializer_list<engine::MenuItem*> items) { return createWithArray(items); }

Menu2* Menu2::createWithArray(const std::vector<engine::MenuItem*>& items) {
  auto* menu = new Menu2();
  return engine::autoreleasedOrNull(menu, menu->initWithItems(items));
}

bool Menu2::onTouchBegan(engine::Touch* touch, engine::Event*) {
  // While one finger is tracked a second is refused, so trackedItem_ belongs to a single touch.
  if (state_ == State::Tracking || !isVisibleInTree() || !isEnabled()) return false;
  engine::MenuItem* item = getItemForTouch(touch);
  if (item == nullptr) return false;
  trackedItem_ = item;
  state_ = State::Tracking;
  item->selected();
  return true;
}

void Menu2::onTouchMoved(engine::Touch* touch, engine::Event*) {
  if (state_ != State::Tracking) return;
  engine::MenuItem* item = getItemForTouch(touch);
  if (item == trackedItem_) return;
  if (trackedItem_ != nullptr) trackedItem_->unselected();
  // May become null when the finger leaves all items. The state stays Tracking, so sliding back
  // onto an item selects it again.
  trackedItem_ = item;
  if (item != nullptr) item->selected();
}

void Menu2::onTouchEnded(engine::Touch*, engine::Event*) {
  if (state_ != State::Tracking) return;
  // The activation may remove the menu or the item: both stay alive until it returns, and the state is
  // reset first so nothing is read from them afterwards.
  engine::RefPtr<Menu2> self(this);
  engine::RefPtr<engine::MenuItem> item(trackedItem_);
  state_ = State::Waiting;
  trackedItem_ = nullptr;
  // The finger was lifted away from the items, which drops the press without a command.
  if (!item) return;
  if (auto* zoom = dynamic_cast<MenuItemImageZoom2*>(item.get())) {
    zoom->unselected(true);
  } else {
    item->unselected();
  }
  item->activate();
}

void Menu2::onTouchCancelled(engine::Touch*, engine::Event*) {
  if (state_ != State::Tracking) return;
  engine::RefPtr<engine::MenuItem> item(trackedItem_);
  state_ = State::Waiting;
  trackedItem_ = nullptr;
  // Restores the look only; a cancelled touch never activates.
  if (item) item->unselected();
}

engine::MenuItem* Menu2::getItemForTouch(engine::Touch* touch) {
  if (touch == nullptr) return nullptr;
  engine::MenuItem* best = nullptr;
  for (engine::Node* child : getChildren()) {
    auto* item = dynamic_cast<engine::MenuItem*>(child);
    // Skipping hidden and disabled items here lets a touch reach an enabled item underneath them.
    if (item == nullptr || !item->isVisible() || !item->isEnabled()) continue;
    if (!item->hitTest(touch->getLocation())) continue;
    // Children are in draw order (ascending z), so a later hit never has a lower z.
    if (best == nullptr || item->getLocalZOrder() >= best->getLocalZOrder()) best = item;
  }
  return best;
}
