#pragma once
// The touch menu of every button row and hand: the item drawn on top takes an overlapping touch, a finger
// sliding across items moves the press, and a zoom button is activated on release without zooming back first.
#include <initializer_list>
#include <vector>

#include "engine/Menu.h"

class Menu2 : public engine::Menu {
 public:
  // Null when the engine's initialisation fails.
  static Menu2* create();
  static Menu2* create(std::initializer_list<engine::MenuItem*> items);
  static Menu2* createWithItems(std::initializer_list<engine::MenuItem*> items);
  static Menu2* createWithArray(const std::vector<engine::MenuItem*>& items);

  engine::MenuItem* getTrackedItem() const { return trackedItem_; }
  bool isTracking() const { return state_ == State::Tracking; }

 protected:
  Menu2() = default;

  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
  // Of the visible, enabled items under the touch: the highest local z, on equal z the last child.
  engine::MenuItem* getItemForTouch(engine::Touch* touch) override;
};
