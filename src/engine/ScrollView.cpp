/*
 * Scrolls by moving one inner container up and down under a fixed clip rectangle. Children added
 * to the view land in that container, and its y is the scroll position that percent, timed scrolls
 * and drags share. scrollToPercent starts a timed scroll and update carries it on until it ends,
 * or until a jump, a drag movement or a size change stops it. init() has to succeed first, because
 * children, sizes and scrolling go through inner_.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/TimeSource.h"
#include "engine/backend/RenderBackend.h"

namespace engine {

ScrollView* ScrollView::create() {
  auto* view = new ScrollView();
  return autoreleasedOrNull(view, view->init());
}

bool ScrollView::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2{0, 0});
  inner_ = Node::create();
  if (inner_ == nullptr) return false;
  inner_->setAnchorPoint(Vec2{0, 0});
  // Qualified because the override would add the container to itself.
  Node::addChild(inner_);
  // Registered now so a timed scroll advances before the timers its owner makes later.
  scheduleUpdate();

  TouchListener* listener = TouchListener::create();
  if (listener == nullptr) return false;
  listener->setSwallowing(true);
  // These callbacks capture a raw this, so the listener must not fire after the view is gone.
  listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
  listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
  listener->onTouchEnded = [this](Touch*, Event*) { dragging_ = false; };
  listener->onTouchCancelled = [this](Touch*, Event*) { dragging_ = false; };
  Director::getInstance()->getInputDispatcher()->addListener(listener, this);
  return true;
}

void ScrollView::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  // Ends the drag in progress, so enabling touch again takes effect only with a new touch.
  if (!enabled) dragging_ = false;
}

void ScrollView::setInnerContainerSize(const Size& size) { fitInnerContainer(size); }

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

void ScrollView::setContentSize(const Size& size) {
  Node::setContentSize(size);
  // init() has not made the container yet when Node's own initialisation sets a size.
  if (inner_ != nullptr) fitInnerContainer(inner_->getContentSize());
}

// Taken by value, since setContentSize passes the container's own size, which is overwritten here.
// The running scroll stops because its target came from the old range.
void ScrollView::fitInnerContainer(Size requested) {
  const Size& view = getContentSize();
  inner_->setContentSize(Size(std::max(requested.width, view.width), std::max(requested.height, view.height)));
  stopScroll();
  inner_->setPosition(Vec2{0, minInnerY()});
}

float ScrollView::minInnerY() const { return getContentSize().height - inner_->getContentSize().height; }

// std::clamp needs minInnerY() to be at most 0, which holds while the container is resized only
// through fitInnerContainer.
void ScrollView::setInnerY(float y) { inner_->setPosition(Vec2{0, std::clamp(y, minInnerY(), 0.0f)}); }

float ScrollView::getScrollPercent() const {
  const float range = minInnerY();  // V − I, never positive
  if (range == 0) return 0;
  return 100.0f * (1.0f - inner_->getPositionY() / range);
}

void ScrollView::scrollToPercent(float percent, float seconds, bool attenuated) {
  if (std::isnan(percent)) percent = 0;
  percent = std::clamp(percent, 0.0f, 100.0f);
  // With view height 300 and inner height 1000 the range is -700, so 25 percent gives y = -525,
  // and getScrollPercent turns that back into 25.
  const float target = minInnerY() * (1.0f - percent / 100.0f);
  if (!(seconds > 0)) {
    stopScroll();
    inner_->setPosition(Vec2{0, target});
    return;
  }
  scrolling_ = true;
  attenuated_ = attenuated;
  scrollElapsed_ = 0;
  scrollDuration_ = seconds;
  scrollFromY_ = inner_->getPositionY();
  scrollToY_ = target;
}

void ScrollView::update(float dt) {
  if (!scrolling_) return;
  scrollElapsed_ += dt;
  // The last step sets the stored target itself, so rounding in the interpolation can't leave the
  // container slightly off.
  if (scrollElapsed_ >= scrollDuration_ - kTimeTolerance) {
    stopScroll();
    inner_->setPosition(Vec2{0, scrollToY_});
    return;
  }
  const double t = scrollElapsed_ / scrollDuration_;
  // Halfway through (t = 0.5) the eased scroll has already covered 0.875 of the distance.
  const double eased = attenuated_ ? 1.0 - std::pow(1.0 - t, 3.0) : t;
  inner_->setPosition(Vec2{0, static_cast<float>(scrollFromY_ + (scrollToY_ - scrollFromY_) * eased)});
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) { inner_->addChild(child, localZOrder, tag); }

void ScrollView::removeChild(Node* child, bool cleanup) {
  if (child != nullptr && child != inner_ && child->getParent() == inner_) {
    inner_->removeChild(child, cleanup);
    return;
  }
  // The container itself is part of the view and is never removed.
  if (child != inner_) Node::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren(bool cleanup) { inner_->removeAllChildren(cleanup); }

void ScrollView::visit(RenderContext& context, const Affine& parentToWorld) {
  if (!isVisible()) return;
  const Affine toWorld = getLocalTransform().concat(parentToWorld);
  const Size& size = getContentSize();
  // Push and pop must stay paired around Node::visit, or the clip would reach nodes drawn after
  // this view.
  context.pushClip(toWorld.apply(Rect(0, 0, size.width, size.height)));
  Node::visit(context, parentToWorld);
  context.popClip();
}

bool ScrollView::onTouchBegan(Touch* touch) {
  // The direction isn't checked here: with None the touch is still claimed, but onTouchMoved moves
  // nothing.
  if (!touchEnabled_ || !isVisibleInTree() || !hitTest(touch->getLocation())) return false;
  dragging_ = true;
  return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
  if (!dragging_ || !touchEnabled_ || direction_ != ScrollDirection::Vertical) return;
  // The finger's movement in the view's own space, so a scaled or rotated view drags correctly.
  const float dy = worldToNode(touch->getLocation()).y - worldToNode(touch->getPreviousLocation()).y;
  // A touch without vertical movement leaves a timed scroll running.
  if (dy == 0) return;
  stopScroll();
  setInnerY(inner_->getPositionY() + dy);
}

}  // namespace engine
