#pragma once
// Touchable items and the menu that tracks one finger over them, activating on release.
#include <functional>
#include <vector>

#include "engine/Node.h"
#include "engine/RefCounted.h"

namespace engine {

using MenuCallback = std::function<void(RefCounted* sender)>;

// Anchor (0.5, 0.5), enabled, not selected; the touch rectangle is (0, 0, content size).
class MenuItem : public Node {
 public:
  static MenuItem* create(MenuCallback callback = nullptr);
  bool initWithCallback(MenuCallback callback);

  // Calls the callback with this item when enabled.
  virtual void activate();
  virtual void selected();
  virtual void unselected();
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  bool isSelected() const { return selected_; }
  void setCallback(MenuCallback callback) { callback_ = std::move(callback); }

  // "enabled" and "selected".
  void addDumpFields(cJSON* object) const override;

 protected:
  MenuItem() = default;

 private:
  MenuCallback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

// Shows one of up to three images, each a child at (0, 0) with anchor (0, 0): disabled when disabled
// and present, else selected when selected and present, else normal.
class SpriteMenuItem : public MenuItem {
 public:
  static SpriteMenuItem* create(Node* normal, Node* selected, Node* disabled, MenuCallback callback);
  bool initWithImages(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

  // Replacing an image removes the old one with cleanup; null empties the slot. An image that
  // already has another parent is refused. The normal image also gives the item its content size.
  void setNormalImage(Node* image);
  Node* getNormalImage() const { return normal_; }
  void setSelectedImage(Node* image);
  Node* getSelectedImage() const { return selected_; }
  void setDisabledImage(Node* image);
  Node* getDisabledImage() const { return disabled_; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  void removeChild(Node* child, bool cleanup = true) override;

 protected:
  SpriteMenuItem() = default;

 private:
  void replaceImage(Node*& slot, Node* image);
  void updateImages();

  // Children of this item (the child list holds the references).
  Node* normal_ = nullptr;
  Node* selected_ = nullptr;
  Node* disabled_ = nullptr;
};

// Anchor and position (0, 0), the visible size as content size; items are its children. One swallowing
// touch listener tied to the menu drives the virtual handlers.
class Menu : public Node {
 public:
  static Menu* create();
  static Menu* create(const std::vector<MenuItem*>& items);
  bool init() override;
  bool initWithItems(const std::vector<MenuItem*>& items);

  // Read only when a touch begins.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // Forget a tracked item that leaves the menu, so a later release activates nothing.
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildren(bool cleanup = true) override;
  // A menu leaving the scene mid-touch gets no more events: drop the touch as if cancelled.
  void onExit() override;

 protected:
  enum class State { Waiting, Tracking };

  Menu() = default;

  // Refused while tracking, when the menu or an ancestor is invisible, when disabled, or off every item.
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  // Of the visible, enabled items hit by the touch: the highest z, on equal z the last in child order.
  virtual MenuItem* getItemForTouch(Touch* touch);

  State state_ = State::Waiting;
  MenuItem* trackedItem_ = nullptr;

 private:
  bool enabled_ = true;
};

}  // namespace engine
