/*
 * Keeps a tree of nodes in which a parent retains its children in z order and each child points
 * back with a plain pointer. addChild and removeChild tie membership to the life cycle, and
 * onEnter, onExit and cleanup spread down the tree from there. Setters for visual and geometric
 * state ignore repeated values and note a draw change; the geometric ones also mark the cached
 * local transform stale, and getLocalTransform rebuilds it on the next read. visit carries the
 * combined transform down the tree while drawing. Actions and timers live in services reached
 * through Director.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/DrawRevision.h"
#include "engine/InputDispatcher.h"
#include "engine/Scheduler.h"
#include "engine/backend/RenderBackend.h"

namespace engine {

Node* Node::create() {
  auto* node = new Node();
  return autoreleasedOrNull(node, node->init());
}

bool Node::init() { return true; }

Node::Node() = default;

Node::~Node() {
  // Services outlive nodes except after shutdown; a node dying then has nothing registered anywhere.
  if (Director* director = Director::getInstanceIfExists()) {
    if (actionCount_ > 0) director->getActionManager()->removeAllActionsFromTarget(this);
    if (timerCount_ > 0) director->getScheduler()->unscheduleAll(this);
    if (listenerCount_ > 0) director->getInputDispatcher()->removeListenersFor(this);
  }
  for (Node* child : children_) {
    // A child retained elsewhere outlives this node, so its link is cleared before the reference
    // is given up; otherwise it would point to a destroyed parent.
    child->parent_ = nullptr;
    child->release();
  }
}

// Children

void Node::addChild(Node* child, int localZOrder, int tag) {
  // Adding an ancestor would close a cycle: upward walks such as getWorldTransform would never
  // end, and the nodes would keep each other alive.
  if (!child || child->parent_ || child == this || child->isAncestorOf(this)) return;
  child->retain();
  child->localZOrder_ = localZOrder;
  // -1 stands for no tag given, so the child keeps the one it already has.
  if (tag != -1) child->tag_ = tag;
  child->parent_ = this;
  insertChild(child);
  noteDrawChange();
  // Comes last, so the child's handler finds its parent, z and place in the list already set.
  // Under a parent that is not running, the child enters later, with the parent's own onEnter.
  if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanupChild) {
  if (!child || child->parent_ != this) return;
  // onExit and cleanup run while the child is still attached, so their handlers can still reach
  // the parent.
  if (child->running_) child->onExit();
  if (cleanupChild) child->cleanup();
  // An onExit handler may already have detached it.
  if (child->parent_ != this) return;
  eraseChild(child);
  child->parent_ = nullptr;
  // This may destroy the child, so it is not touched afterwards.
  child->release();
  noteDrawChange();
}

// Takes the front child anew each time rather than iterating, because an onExit handler may change
// the list.
void Node::removeAllChildren(bool cleanupChildren) {
  while (!children_.empty()) removeChild(children_.front(), cleanupChildren);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanupChild);
}

void Node::removeFromParent(bool cleanupSelf) {
  if (parent_) parent_->removeChild(this, cleanupSelf);
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_)
    if (child->tag_ == tag) return child;
  return nullptr;
}

void Node::insertChild(Node* child) {
  // Last among equal z: the first child with a greater z marks the spot.
  auto at = std::upper_bound(children_.begin(), children_.end(), child->localZOrder_,
                             [](int z, const Node* other) { return z < other->localZOrder_; });
  children_.insert(at, child);
}

void Node::eraseChild(Node* child) {
  auto at = std::find(children_.begin(), children_.end(), child);
  if (at != children_.end()) children_.erase(at);
}

// The walk starts at the parent, so a node is not its own ancestor; addChild tests for that case
// separately.
bool Node::isAncestorOf(const Node* node) const {
  for (const Node* up = node ? node->parent_ : nullptr; up; up = up->parent_)
    if (up == this) return true;
  return false;
}

// Properties

void Node::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  noteDrawChange();
}

void Node::setOpacity(uint8_t opacity) {
  if (opacity == opacity_) return;
  opacity_ = opacity;
  noteDrawChange();
}

void Node::setColor(const Color3B& color) {
  if (color == color_) return;
  color_ = color;
  noteDrawChange();
}

void Node::setCascadeOpacity(bool cascade) {
  if (cascade == cascadeOpacity_) return;
  cascadeOpacity_ = cascade;
  noteDrawChange();
}

void Node::setCascadeColor(bool cascade) {
  if (cascade == cascadeColor_) return;
  cascadeColor_ = cascade;
  noteDrawChange();
}

void Node::setLocalZOrder(int z) {
  if (z == localZOrder_) return;
  localZOrder_ = z;
  noteDrawChange();
  if (parent_) {
    // The new z is already stored, so the list may be out of order at this point. eraseChild
    // searches by pointer and does not mind, but insertChild's binary search needs a sorted list,
    // hence erase first. The parent's reference carries over, as neither call retains or releases.
    parent_->eraseChild(this);
    parent_->insertChild(this);
  }
}

void Node::setPosition(Vec2 position) {
  if (position_ == position) return;
  position_ = position;
  markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
  if (anchorPoint_ == anchor) return;
  anchorPoint_ = anchor;
  markTransformDirty();
}

void Node::setContentSize(const Size& size) {
  if (contentSize_ == size) return;
  contentSize_ = size;
  // The anchor is a fraction of the size, so a resize changes the translation in the local
  // transform too.
  markTransformDirty();
}

void Node::setScale(float scale) {
  if (scaleX_ == scale && scaleY_ == scale) return;
  scaleX_ = scaleY_ = scale;
  markTransformDirty();
}

void Node::setScaleX(float scale) {
  if (scaleX_ == scale) return;
  scaleX_ = scale;
  markTransformDirty();
}

void Node::setScaleY(float scale) {
  if (scaleY_ == scale) return;
  scaleY_ = scale;
  markTransformDirty();
}

void Node::setRotation(float degrees) {
  if (rotation_ == degrees) return;
  rotation_ = degrees;
  markTransformDirty();
}

uint8_t Node::getEffectiveOpacity() const {
  if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
  // Own 128 under an effective 128 gives 128 * 128 / 255 = 64, rounded down. The recursion stops
  // at the first parent that does not cascade, even if nodes further up do.
  return uint8_t(unsigned(opacity_) * parent_->getEffectiveOpacity() / 255u);
}

Color3B Node::getEffectiveColor() const {
  if (!parent_ || !parent_->cascadeColor_) return color_;
  Color3B up = parent_->getEffectiveColor();
  // Red 200 under an effective red of 100 gives 78; a parent channel of 255 leaves the child's
  // unchanged.
  return {uint8_t(unsigned(color_.r) * up.r / 255u), uint8_t(unsigned(color_.g) * up.g / 255u),
          uint8_t(unsigned(color_.b) * up.b / 255u)};
}

// Geometry

Affine Node::getLocalTransform() const {
  // The cache is mutable, so this const getter writes to the node on the first read after a
  // change.
  if (transformDirty_) {
    float c = 1, s = 0;
    if (rotation_ != 0) {
      double radians = double(rotation_) * std::numbers::pi / 180.0;
      c = float(std::cos(radians));
      s = float(std::sin(radians));
    }
    float ox = anchorPoint_.x * contentSize_.width;
    float oy = anchorPoint_.y * contentSize_.height;
    // x' = px + c·sx·(x − ox) + s·sy·(y − oy), y' = py − s·sx·(x − ox) + c·sy·(y − oy): clockwise on screen.
    Affine t;
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    // Chosen so that the anchor lands on the position. With size 100 by 50, anchor (0.5, 0.5),
    // scale 2, no rotation and position (200, 100), tx is 200 - 2 * 50 = 100 and ty is 100 - 2 *
    // 25 = 50.
    t.tx = position_.x - t.a * ox - t.c * oy;
    t.ty = position_.y - t.b * ox - t.d * oy;
    localTransform_ = t;
    transformDirty_ = false;
  }
  return localTransform_;
}

Affine Node::getWorldTransform() const {
  Affine world = getLocalTransform();
  // The left operand of concat applies first, so the node's own transform comes first and the
  // root's last. The result is not cached; each call walks up the whole parent chain.
  for (const Node* up = parent_; up; up = up->parent_) world = world.concat(up->getLocalTransform());
  return world;
}

Affine Node::getInverseWorldTransform() const { return getWorldTransform().invert(); }

Vec2 Node::nodeToWorld(Vec2 point) const { return getWorldTransform().apply(point); }

Vec2 Node::worldToNode(Vec2 point) const { return getInverseWorldTransform().apply(point); }

Vec2 Node::touchToNode(const Touch* touch) const { return touch ? worldToNode(touch->getLocation()) : Vec2{}; }

Rect Node::getBoundingBox() const {
  return getLocalTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

bool Node::hitTest(Vec2 worldPoint) const {
  Affine world = getWorldTransform();
  // A node scaled to 0 has no inverse, and the identity that stands in for it would test the raw
  // world point against the content rectangle. Visibility plays no part here; isVisibleInTree
  // answers that.
  if (!world.isInvertible()) return false;
  Vec2 local = world.invert().apply(worldPoint);
  return Rect{0, 0, contentSize_.width, contentSize_.height}.containsPoint(local);
}

bool Node::isVisibleInTree() const {
  for (const Node* node = this; node; node = node->parent_)
    if (!node->visible_) return false;
  return true;
}

// Life cycle

void Node::onEnter() {
  // Set before the children enter, so that a child added by a handler finds its parent running and
  // enters through addChild. The running test in the loop then keeps it from entering twice.
  running_ = true;
  ++enterCount_;
  // A snapshot: handlers may add, remove or re-order children; those added meanwhile have already entered.
  if (children_.empty()) return;
  // The RefPtr copies keep a child alive if a sibling's handler removes it; the parent test then
  // skips it.
  std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
  for (const RefPtr<Node>& child : snapshot)
    if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
  if (!children_.empty()) {
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : snapshot)
      if (child->parent_ == this && child->running_) child->onExit();
  }
  // Cleared after the children have left, so this node still counts as running during their
  // onExit.
  running_ = false;
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAll();
  if (children_.empty()) return;
  // cleanup is virtual, so an override below may change the child list; the snapshot keeps the
  // loop valid.
  std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
  for (const RefPtr<Node>& child : snapshot)
    if (child->parent_ == this) child->cleanup();
}

// Actions

Action* Node::runAction(Action* action) {
  assert(action && "Node::runAction(): null action");
  // Builds with NDEBUG drop the assert, and this check then turns a null action into a null
  // result.
  if (!action) return nullptr;
  Director::getInstance()->getActionManager()->addAction(action, this);
  return action;
}

void Node::stopAction(Action* action) {
  // The target test leaves an action that runs on another node alone.
  if (action && action->getTarget() == this) Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
  if (actionCount_ > 0) Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActions() {
  if (actionCount_ > 0) Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
  if (actionCount_ == 0) return nullptr;
  return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

int Node::getRunningActionCount() const { return actionCount_; }

// Timers

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
  Director::getInstance()->getScheduler()->schedule(this, std::move(callback), key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
  Director::getInstance()->getScheduler()->scheduleOnce(this, std::move(callback), delay, key);
}

void Node::unschedule(const std::string& key) {
  if (timerCount_ > 0) Director::getInstance()->getScheduler()->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
  return timerCount_ > 0 && Director::getInstance()->getScheduler()->isScheduled(this, key);
}

void Node::scheduleUpdate() {
  // The lambda holds a plain this pointer and does not keep the node alive; the destructor's
  // unscheduleAll is what removes the timer in time. An ordinary timer scheduled under the key
  // "update" would take its place.
  schedule([this](float dt) { update(dt); }, "update");
}

void Node::unscheduleUpdate() { unschedule("update"); }

void Node::update(float) {}

void Node::unscheduleAll() {
  // With a count of 0 the Director is not asked for at all, which keeps cleanup cheap for plain
  // nodes.
  if (timerCount_ > 0) Director::getInstance()->getScheduler()->unscheduleAll(this);
}

// Drawing

void Node::draw(RenderContext&, const Affine&) {}

void Node::visit(RenderContext& context, const Affine& parentToWorld) {
  if (!visible_) return;
  Affine toWorld = getLocalTransform().concat(parentToWorld);
  size_t i = 0;
  // The list is sorted by z, so the negative ones form a prefix and one index serves both loops: z
  // values -1, 0 and 5 draw as -1, this node, 0, 5. The list is read live, without a snapshot, so
  // drawing code must not add, remove or reorder children.
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(context, toWorld);
  draw(context, toWorld);
  for (; i < children_.size(); ++i) children_[i]->visit(context, toWorld);
}

void Node::addDumpFields(cJSON*) const {}

}  // namespace engine
