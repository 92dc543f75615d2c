/*
 * Places a node at the origin, sized to the visible area, and gives it input handlers that do
 * nothing until overridden.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

Layer* Layer::create() {
  auto* layer = new Layer();
  return autoreleasedOrNull(layer, layer->init());
}

bool Layer::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0, 0});
  setPosition({0, 0});
  setContentSize(Director::getInstance()->getVisibleSize());
  return true;
}

// Returning false declines the touch, so a subclass must override this to claim one.
bool Layer::onTouchBegan(Touch*, Event*) { return false; }

void Layer::onTouchMoved(Touch*, Event*) {}

void Layer::onTouchEnded(Touch*, Event*) {}

void Layer::onTouchCancelled(Touch*, Event*) {}

void Layer::onKeyPressed(KeyCode, Event*) {}

void Layer::onKeyReleased(KeyCode, Event*) {}

}  // namespace engine
