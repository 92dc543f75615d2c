/*
 * Turns one finger's touch into the selection and activation of menu items. Menu::init registers a
 * listener that forwards to the virtual touch handlers. A touch that begins on an item moves the
 * menu from Waiting to Tracking, moves shift the selection between items, and the end or
 * cancellation returns it to Waiting; only an end activates. state_ and trackedItem_ are separate
 * because a tracked finger may be over no item. SpriteMenuItem mirrors its enabled and selected
 * flags by showing one of its image children.
 */
#include "engine/Menu.h"

#include <cjson/cJSON.h>

#include "engine/Director.h"
#include "engine/InputDispatcher.h"

namespace engine {

// MenuItem -------------------------------------------------------------------------------------

MenuItem* MenuItem::create(MenuCallback callback) {
  auto* item = new MenuItem();
  return autoreleasedOrNull(item, item->initWithCallback(std::move(callback)));
}

bool MenuItem::initWithCallback(MenuCallback callback) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2{0.5f, 0.5f});
  callback_ = std::move(callback);
  return true;
}

void MenuItem::activate() {
  // An empty callback is skipped because calling an empty std::function throws.
  if (!enabled_ || !callback_) return;
  // A copy: the callback may replace itself through setCallback while it runs.
  const MenuCallback callback = callback_;
  callback(this);
}

// Subclasses may draw the state in their own way, so a change of it counts as a change to draw.
void MenuItem::selected() {
  if (!selected_) noteDrawChange();
  selected_ = true;
}

void MenuItem::unselected() {
  if (selected_) noteDrawChange();
  selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
  if (enabled != enabled_) noteDrawChange();
  enabled_ = enabled;
}

void MenuItem::addDumpFields(cJSON* object) const {
  cJSON_AddBoolToObject(object, "enabled", enabled_);
  cJSON_AddBoolToObject(object, "selected", selected_);
}

// SpriteMenuItem -------------------------------------------------------------------------------

SpriteMenuItem* SpriteMenuItem::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
  auto* item = new SpriteMenuItem();
  return autoreleasedOrNull(item, item->initWithImages(normal, selected, disabled, std::move(callback)));
}

bool SpriteMenuItem::initWithImages(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
  // The node must be initialised before the setters below add the images as its children.
  if (!MenuItem::initWithCallback(std::move(callback))) return false;
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

void SpriteMenuItem::setNormalImage(Node* image) {
  replaceImage(normal_, image);
  // Reads the slot, not the argument: a refused image leaves the old one and its size in force,
  // and an empty slot keeps the last size. Passing the current image again picks up a size it has
  // changed since.
  if (normal_ != nullptr) setContentSize(normal_->getContentSize());
}

void SpriteMenuItem::setSelectedImage(Node* image) { replaceImage(selected_, image); }

void SpriteMenuItem::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

void SpriteMenuItem::replaceImage(Node*& slot, Node* image) {
  if (image == slot) return;
  // An image that is already a child, for example one shared with another slot, skips the parent
  // check and is not added twice.
  if (image != nullptr && image->getParent() != this) {
    if (image->getParent() != nullptr) return;
    image->setPosition(Vec2{0, 0});
    image->setAnchorPoint(Vec2{0, 0});
    addChild(image, 0);
    if (image->getParent() != this) return;  // refused: the item itself or one of its ancestors
  }
  Node* old = slot;
  // The slot must change before old is compared with the three slots, or it would always match
  // itself and never be removed. If one node is both normal and selected, replacing the selected
  // image leaves it a child because normal_ still holds it.
  slot = image;
  // Another slot may show the same node; it stays a child while any slot holds it.
  if (old != nullptr && old != normal_ && old != selected_ && old != disabled_) removeChild(old, true);
  updateImages();
}

void SpriteMenuItem::removeChild(Node* child, bool cleanup) {
  // An image removed from outside empties its slot instead of leaving it dangling.
  if (child != nullptr) {
    // Separate tests, not else-if, because one node may fill several slots. They run before the
    // base call, which may release the node.
    if (child == normal_) normal_ = nullptr;
    if (child == selected_) selected_ = nullptr;
    if (child == disabled_) disabled_ = nullptr;
  }
  MenuItem::removeChild(child, cleanup);
}

void SpriteMenuItem::updateImages() {
  Node* shown = normal_;
  // A disabled item without a disabled image falls through to the next test, so it can still show
  // its selected image.
  if (!isEnabled() && disabled_ != nullptr) {
    shown = disabled_;
  } else if (isSelected() && selected_ != nullptr) {
    shown = selected_;
  }
  for (Node* image : {normal_, selected_, disabled_}) {
    // Comparing with shown, not with a slot, gives a node held by two slots the same answer both
    // times.
    if (image != nullptr) image->setVisible(image == shown);
  }
}

void SpriteMenuItem::selected() {
  // The base call comes first because updateImages() reads the flag it sets; unselected() and
  // setEnabled() depend on the same order.
  MenuItem::selected();
  updateImages();
}

void SpriteMenuItem::unselected() {
  MenuItem::unselected();
  updateImages();
}

void SpriteMenuItem::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImages();
}

// Menu -----------------------------------------------------------------------------------------

Menu* Menu::create() { return create({}); }

Menu* Menu::create(const std::vector<MenuItem*>& items) {
  auto* menu = new Menu();
  return autoreleasedOrNull(menu, menu->initWithItems(items));
}

bool Menu::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2{0, 0});
  setPosition(Vec2{0, 0});
  setContentSize(Director::getInstance()->getVisibleSize());
  TouchListener* listener = TouchListener::create();
  if (listener == nullptr) return false;
  listener->setSwallowing(true);
  // The lambdas call the virtual handlers, so overrides in a subclass take effect. They capture a
  // plain this, so the listener must not fire after the menu is gone.
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  Director::getInstance()->getInputDispatcher()->addListener(listener, this);
  return true;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
  if (!init()) return false;
  for (MenuItem* item : items) addChild(item);
  return true;
}

void Menu::removeChild(Node* child, bool cleanup) {
  // trackedItem_ holds no reference, so it is cleared before the base call can free the item.
  // state_ stays Tracking, and the same finger can still move onto another item.
  if (child != nullptr && child == trackedItem_) trackedItem_ = nullptr;
  Node::removeChild(child, cleanup);
}

void Menu::removeAllChildren(bool cleanup) {
  trackedItem_ = nullptr;
  Node::removeAllChildren(cleanup);
}

void Menu::onExit() {
  if (state_ == State::Tracking) {
    MenuItem* item = trackedItem_;
    state_ = State::Waiting;
    trackedItem_ = nullptr;
    if (item != nullptr) item->unselected();
  }
  Node::onExit();
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
  // Requiring Waiting turns away a second finger while the first is tracked.
  if (state_ != State::Waiting || !isVisibleInTree() || !enabled_) return false;
  MenuItem* item = getItemForTouch(touch);
  if (item == nullptr) return false;
  trackedItem_ = item;
  state_ = State::Tracking;
  item->selected();
  return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
  if (state_ != State::Tracking) return;
  MenuItem* item = getItemForTouch(touch);
  if (item == trackedItem_) return;
  if (trackedItem_ != nullptr) trackedItem_->unselected();
  // Becomes null when the finger slides off all items, but tracking goes on. Sliding from item A
  // over a gap to item B unselects A, then selects B, and a release there activates B.
  trackedItem_ = item;
  if (item != nullptr) item->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
  if (state_ != State::Tracking) return;
  // The callback may remove the menu or the item (a dialog closing itself): both stay alive until
  // it returns, and the state is reset first so nothing is read from them afterwards.
  RefPtr<Menu> self(this);
  // The release acts on the item last tracked and does not test the touch position again; it is
  // null when the finger was over no item.
  RefPtr<MenuItem> item(trackedItem_);
  state_ = State::Waiting;
  trackedItem_ = nullptr;
  if (item) {
    // Unselected first, so the callback sees the item in its resting state.
    item->unselected();
    item->activate();
  }
}

void Menu::onTouchCancelled(Touch*, Event*) {
  if (state_ != State::Tracking) return;
  MenuItem* item = trackedItem_;
  state_ = State::Waiting;
  trackedItem_ = nullptr;
  if (item != nullptr) item->unselected();
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
  if (touch == nullptr) return nullptr;
  const Vec2 point = touch->getLocation();
  // Children are in draw order, so the first hit from the back is the front-most.
  const std::vector<Node*>& children = getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    // A disabled or hidden item is passed over and does not block an item behind it. Ancestors'
    // visibility is checked in onTouchBegan, not here.
    if (item != nullptr && item->isVisible() && item->isEnabled() && item->hitTest(point)) return item;
  }
  return nullptr;
}

}  // namespace engine
