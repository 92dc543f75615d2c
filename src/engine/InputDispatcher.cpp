/*
 * Keeps the registered listeners and the touches now down, and turns touches and keys into
 * callbacks. A Began is offered to the listeners in order; those that return true become the
 * touch's claimers, and its later phases go to them alone until it ends or is cancelled. advance
 * adds the Held phase by timing touches that have stayed put. Callbacks may change listeners and
 * touches during a dispatch, so later phases are delivered from a copy of the claims, with the
 * touch looked up again before each one.
 */
#include "engine/InputDispatcher.h"

#include <algorithm>
#include <cassert>
#include <tuple>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

// Listeners

Listener::Listener() = default;

Listener::~Listener() = default;

TouchListener::TouchListener() = default;

TouchListener* TouchListener::create() {
  auto* listener = new TouchListener();
  listener->autorelease();
  return listener;
}

KeyboardListener::KeyboardListener() = default;

KeyboardListener* KeyboardListener::create() {
  auto* listener = new KeyboardListener();
  listener->autorelease();
  return listener;
}

// Registration

InputDispatcher::InputDispatcher() = default;

InputDispatcher::~InputDispatcher() { reset(); }

// Shared last step of both addListener overloads, which set the node or priority first. The
// reference taken here is given back by removeListener or reset.
void InputDispatcher::add(Listener* listener) {
  listener->retain();
  listener->order_ = nextOrder_++;
  listener->registered_ = true;
  listeners_.push_back(listener);
}

void InputDispatcher::addListener(Listener* listener, Node* node) {
  assert(listener && node && "InputDispatcher::addListener(): null listener or node");
  assert((!listener || !listener->registered_) && "InputDispatcher::addListener(): listener already added");
  // Where asserts are compiled out, the same conditions turn the call into a no-op.
  if (!listener || !node || listener->registered_) return;
  listener->node_ = node;
  listener->fixedPriority_ = 0;
  // Kept in step with registration: removeListener and reset lower it again. The node itself is
  // not retained, so its listeners must be removed before it is destroyed.
  ++node->listenerCount_;
  add(listener);
}

void InputDispatcher::addListener(Listener* listener, int fixedPriority) {
  assert(listener && "InputDispatcher::addListener(): null listener");
  assert(fixedPriority != 0 && "InputDispatcher::addListener(): priority 0 is reserved for node listeners");
  assert((!listener || !listener->registered_) && "InputDispatcher::addListener(): listener already added");
  if (!listener || fixedPriority == 0 || listener->registered_) return;
  listener->node_ = nullptr;
  listener->fixedPriority_ = fixedPriority;
  add(listener);
}

void InputDispatcher::removeListener(Listener* listener) {
  if (!listener || !listener->registered_) return;
  // Cleared before anything else, because a dispatch in progress may still hold this listener in
  // its snapshot, and isLive reads this flag to skip it.
  listener->registered_ = false;
  if (listener->node_) --listener->node_->listenerCount_;
  listener->node_ = nullptr;
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
  // Claims are dropped too, so a touch already down sends this listener no further phases.
  for (auto& [id, state] : touches_)
    std::erase_if(state.claimers, [listener](const Claim& claim) { return claim.listener.get() == listener; });
  // Comes last, since it may destroy the listener.
  listener->release();
}

void InputDispatcher::removeListenersFor(Node* node) {
  // Collected first, because removeListener erases from listeners_ and would invalidate the loop
  // over it.
  std::vector<Listener*> found;
  for (Listener* listener : listeners_)
    if (listener->node_ == node) found.push_back(listener);
  for (Listener* listener : found) removeListener(listener);
}

void InputDispatcher::reset() {
  touches_.clear();
  std::vector<Listener*> all;
  // The member list is emptied before the first release, so code that runs when a listener is
  // destroyed finds no half-cleared list.
  all.swap(listeners_);
  for (Listener* listener : all) {
    listener->registered_ = false;
    if (listener->node_) --listener->node_->listenerCount_;
    listener->node_ = nullptr;
    listener->release();
  }
}

// Asked again right before a callback, not just when the order is taken, because an earlier
// callback may have disabled or removed the listener or taken its node out of the scene.
bool InputDispatcher::isLive(const Listener* listener) {
  return listener->registered_ && listener->enabled_ && (!listener->node_ || listener->node_->isRunning());
}

// Ordering

namespace {

// Visit order of the whole tree, visibility ignored; only nodes carrying listeners get an index.
void numberNodes(const Node* node, int& next, std::unordered_map<const Node*, int>& index) {
  const auto& children = node->getChildren();
  size_t i = 0;
  // Children with negative z are numbered before their parent and the rest after it, which relies
  // on getChildren being sorted by z. A root with leaf children at z -1 and 0 gives them 0 and 2
  // and takes 1 itself.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberNodes(children[i], next, index);
  index[node] = next++;
  for (; i < children.size(); ++i) numberNodes(children[i], next, index);
}

}  // namespace

// Sorts by group, then by position within it: 0 for negative priorities, 1 for nodes, 2 for
// positive priorities. Negating the visit index makes the ascending sort put the last visited node
// first. Priorities -5 and 2 with nodes visited at 3 and 7 come out as -5, node 7, node 3, 2.
// Equal priorities keep addition order. The returned references keep a listener alive even if a
// callback removes it midway.
std::vector<RefPtr<Listener>> InputDispatcher::ordered() const {
  std::unordered_map<const Node*, int> visitIndex;
  Director* director = Director::getInstanceIfExists();
  Scene* scene = director ? director->getRunningScene() : nullptr;
  if (scene) {
    int next = 0;
    numberNodes(scene, next, visitIndex);
  }

  struct Keyed {
    std::tuple<int, int64_t, int64_t> key;
    Listener* listener;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(listeners_.size());
  for (Listener* listener : listeners_) {
    if (listener->node_) {
      auto at = visitIndex.find(listener->node_);
      if (at == visitIndex.end()) continue;  // not in the running scene
      // Front-most (last visited) first; on one node, newest first.
      keyed.push_back({{1, -int64_t(at->second), -int64_t(listener->order_)}, listener});
    } else {
      int group = listener->fixedPriority_ < 0 ? 0 : 2;
      keyed.push_back({{group, listener->fixedPriority_, int64_t(listener->order_)}, listener});
    }
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& l, const Keyed& r) { return l.key < r.key; });
  std::vector<RefPtr<Listener>> result;
  result.reserve(keyed.size());
  for (const Keyed& k : keyed) result.emplace_back(k.listener);
  return result;
}

// Dispatch

void InputDispatcher::deliverToClaimers(TouchPhase phase, int id) {
  auto state = touches_.find(id);
  if (state == touches_.end()) return;
  // A copy, because a callback may remove listeners or end the touch, changing the stored claims
  // during the loop.
  std::vector<Claim> claims = state->second.claimers;
  for (const Claim& claim : claims) {
    const RefPtr<TouchListener>& claimer = claim.listener;
    state = touches_.find(id);
    if (state == touches_.end()) return;
    auto& current = state->second.claimers;
    auto held = std::find_if(current.begin(), current.end(),
                             [&claimer](const Claim& other) { return other.listener == claimer; });
    // The claim was withdrawn by an earlier callback in this same delivery.
    if (held == current.end()) continue;
    if (claimer->node_ && (!claimer->node_->isRunning() || claimer->node_->enterCount_ != claim.nodeEntry)) {
      // Its node left the running scene (perhaps to come back since): the claim lapses for good.
      current.erase(held);
      continue;
    }
    // A disabled listener misses this phase but keeps its claim, so it receives later ones if
    // enabled again in time.
    if (!isLive(claimer.get())) continue;
    Event event(Event::Type::Touch);
    event.setCurrentTarget(claimer->node_);
    Touch* touch = &state->second.touch;
    switch (phase) {
      case TouchPhase::Moved:
        if (claimer->onTouchMoved) claimer->onTouchMoved(touch, &event);
        break;
      case TouchPhase::Ended:
        if (claimer->onTouchEnded) claimer->onTouchEnded(touch, &event);
        break;
      case TouchPhase::Cancelled:
        if (claimer->onTouchCancelled) claimer->onTouchCancelled(touch, &event);
        break;
      case TouchPhase::Held:
        if (claimer->onTouchHeld) claimer->onTouchHeld(touch, &event);
        break;
      // Never delivered from here; dispatchTouch offers Began itself.
      case TouchPhase::Began:
        break;
    }
  }
}

void InputDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 world) {
  if (phase == TouchPhase::Held) {
    auto state = touches_.find(id);
    if (state == touches_.end() || state->second.holdSettled) return;
    // Set before delivery, so a handler that leads back here cannot cause a second hold.
    state->second.holdSettled = true;
    state->second.touch.moveTo(world);
    deliverToClaimers(phase, id);
    return;
  }
  if (phase != TouchPhase::Began) {
    auto state = touches_.find(id);
    // Touches that nobody claimed were dropped at Began, so their later phases stop here.
    if (state == touches_.end()) return;
    TouchState& down = state->second;
    down.touch.moveTo(world);
    const Vec2 from = down.touch.getStartLocation();
    const float dx = world.x - from.x, dy = world.y - from.y;
    // Compares squares to avoid a root. A move of (9, 8) gives 145, above 144, and rules out a
    // hold; (12, 0) gives exactly 144 and does not. Returning to the start does not restore the
    // chance.
    if (dx * dx + dy * dy > kHoldSlop * kHoldSlop) down.holdSettled = true;
    deliverToClaimers(phase, id);
    // Erased by id, not through the iterator, because a callback may already have removed the
    // entry.
    if (phase != TouchPhase::Moved) touches_.erase(id);
    return;
  }

  if (touches_.count(id)) {
    // A finger that went down again without lifting: the old touch is cancelled where it was.
    deliverToClaimers(TouchPhase::Cancelled, id);
    touches_.erase(id);
  }
  // Stored before any listener is asked. A std::map keeps its elements in place, so the pointer
  // taken below survives other touches being added.
  auto [state, inserted] = touches_.emplace(id, TouchState{Touch(id, world), {}});
  (void)inserted;
  Touch* touch = &state->second.touch;
  std::vector<Claim> claimers;
  for (const RefPtr<Listener>& listener : ordered()) {
    auto* touchListener = dynamic_cast<TouchListener*>(listener.get());
    if (!touchListener || !isLive(touchListener) || !touchListener->onTouchBegan) continue;
    Event event(Event::Type::Touch);
    event.setCurrentTarget(touchListener->node_);
    bool claimed = touchListener->onTouchBegan(touch, &event);
    if (!claimed) continue;
    // A listener removed by its own began still claimed and swallowed this touch; it just gets nothing more.
    if (touchListener->registered_) {
      // The enter count is noted with the claim, so deliverToClaimers can tell a node that stayed
      // from one that left and came back.
      Node* node = touchListener->node_;
      claimers.push_back({RefPtr<TouchListener>(touchListener), node ? node->enterCount_ : 0});
    }
    if (touchListener->isSwallowing()) break;
  }
  auto again = touches_.find(id);
  if (again == touches_.end()) return;
  // An unclaimed touch is forgotten, so advance does not time it either.
  if (claimers.empty()) {
    touches_.erase(again);
    return;
  }
  again->second.claimers = std::move(claimers);
}

void InputDispatcher::advance(float dt) {
  // Ids are gathered first, because delivering a hold may erase entries from the map being walked.
  // With dt 0.125, a still touch becomes due on the fourth call, at 0.5.
  std::vector<int> due;
  for (auto& [id, state] : touches_) {
    if (state.holdSettled) continue;
    state.downSeconds += dt;
    if (state.downSeconds >= kHoldSeconds) due.push_back(id);
  }
  // A held handler may end other touches or add listeners: each touch is looked up again.
  for (int id : due) {
    auto state = touches_.find(id);
    if (state == touches_.end() || state->second.holdSettled) continue;
    // Sent at the touch's current location, so the hold itself adds no movement.
    dispatchTouch(TouchPhase::Held, id, state->second.touch.getLocation());
  }
}

// Keys have no claims or swallowing: each live keyboard listener with a matching handler is
// called. Press and release take the order separately, so a listener added between them can
// receive a release without its press.
void InputDispatcher::dispatchKey(KeyCode key, bool pressed) {
  for (const RefPtr<Listener>& listener : ordered()) {
    auto* keyboard = dynamic_cast<KeyboardListener*>(listener.get());
    if (!keyboard || !isLive(keyboard)) continue;
    Event event(Event::Type::Keyboard);
    event.setCurrentTarget(keyboard->node_);
    auto& handler = pressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
    if (handler) handler(key, &event);
  }
}

}  // namespace engine
