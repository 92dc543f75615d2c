#pragma once
// A screen-sized node with overridable input handlers; it registers no listener itself.
#include "engine/Node.h"

namespace engine {

class Layer : public Node {
 public:
  static Layer* create();
  // Anchor and position (0, 0), content size = the visible size now (not followed later).
  bool init() override;

  virtual bool onTouchBegan(Touch* touch, Event* event);  // false
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  virtual void onKeyPressed(KeyCode key, Event* event);
  virtual void onKeyReleased(KeyCode key, Event* event);

 protected:
  Layer() = default;
};

}  // namespace engine
