#pragma once
// A vertical scrolling window over an inner container, clipped to the view, scrolled by percent or by dragging.
#include "engine/Node.h"

namespace engine {

enum class ScrollDirection { None, Vertical };

// Anchor (0, 0); the content size is the window. Children go into the inner container (anchor (0, 0),
// x = 0), whose y runs from V − I (content top at the window's top) to 0 for view height V, inner height I.
class ScrollView : public Node {
 public:
  static ScrollView* create();
  bool init() override;

  void setDirection(ScrollDirection direction) { direction_ = direction; }
  ScrollDirection getDirection() const { return direction_; }
  // Stored only; the view does not bounce.
  void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
  bool isBounceEnabled() const { return bounceEnabled_; }
  // On by default: a touch on the visible view drags the container.
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }

  // Never smaller than the view on either axis; any size change scrolls back to the top.
  void setInnerContainerSize(const Size& size);
  const Size& getInnerContainerSize() const;
  Node* getInnerContainer() const { return inner_; }
  // 0 at the top, 100 at the bottom, 0 when the content is no taller than the view.
  float getScrollPercent() const;
  // Clamped to 0..100; linear or easing out (1 − (1 − t)³) when attenuated; ≤ 0 s jumps. Ends exactly on
  // the target and replaces a running scroll.
  void scrollToPercent(float percent, float seconds, bool attenuated);
  bool isScrolling() const { return scrolling_; }

  // Into the inner container.
  void addChild(Node* child, int localZOrder = 0, int tag = -1) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildren(bool cleanup = true) override;
  // The visible window.
  void setContentSize(const Size& size) override;

  // Advances a timed scroll; registered at creation. Overrides must call it.
  void update(float dt) override;
  // Clips the content to the view's world rectangle.
  void visit(RenderContext& context, const Affine& parentToWorld) override;

 protected:
  ScrollView() = default;

 private:
  void fitInnerContainer(Size requested);
  float minInnerY() const;
  void setInnerY(float y);
  void stopScroll() { scrolling_ = false; }
  bool onTouchBegan(Touch* touch);
  void onTouchMoved(Touch* touch);

  Node* inner_ = nullptr;  // a child; the child list holds the reference
  ScrollDirection direction_ = ScrollDirection::Vertical;
  bool bounceEnabled_ = false;
  bool touchEnabled_ = true;
  bool dragging_ = false;

  bool scrolling_ = false;
  bool attenuated_ = false;
  double scrollElapsed_ = 0;
  double scrollDuration_ = 0;
  float scrollFromY_ = 0;
  float scrollToY_ = 0;
};

}  // namespace engine
