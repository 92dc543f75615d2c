/*
 * Changes nodes over time: the manager keeps a list of retained actions and gives each frame's
 * time to those whose target is running. A timed action turns elapsed time into a progress value
 * for update(), where the concrete kinds blend from a value read at the start or do a one-off
 * effect. A sequence drives its steps in the same way and hands the time a finished step leaves
 * over to the next. Removal during the frame empties list slots without erasing them, so
 * call-backs may add and remove actions while the list is being walked.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Node.h"
#include "engine/TimeSource.h"

namespace engine {

namespace {

// The caller gets no reference of its own: an action must be retained before the pool is cleared,
// as addAction() and the Sequence constructor do.
template <class T>
T* autoreleased(T* action) {
  action->autorelease();
  return action;
}

}  // namespace

// Action

Action::Action() = default;

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
  target_ = target;
  done_ = false;
  stopped_ = false;
}

// Walks outward through the enclosing sequences, because the manager marks only the action it
// holds. With a step inside B and B inside A, stopping A makes this true for all three.
bool Action::isStopped() const {
  for (const Action* action = this; action; action = action->owner_)
    if (action->stopped_) return true;
  return false;
}

// TimedAction

TimedAction::TimedAction(float duration) : duration_(std::max(0.0f, duration)) {}

void TimedAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

// Example: an action of 0.5 s that stands at 0.4 and gets 0.3 reaches 0.7, receives update(1) and
// returns the unused 0.2.
double TimedAction::advance(double dt) {
  if (isDone()) return dt;
  elapsed_ += dt;
  // A zero duration ends here even on the slightly negative time a sequence may pass on, so the
  // division below never meets a zero.
  if (duration_ <= 0 || elapsed_ >= double(duration_) - kTimeTolerance) {
    // Set before update(1), whose call-back may remove this very action: removeAt() then finds it
    // finished and does not mark it stopped.
    setDone();
    update(1);
    // Negative when it ended within the tolerance short of its duration: the next step of a sequence
    // owes that time back, so a sequence lasts the sum of its steps.
    return elapsed_ - double(duration_);
  }
  // A step may start owing a hair of time; it never runs backwards for it.
  update(float(std::max(0.0, elapsed_) / duration_));
  return 0;
}

// MoveTo, ScaleTo, FadeTo, Delay

MoveTo* MoveTo::create(float seconds, Vec2 to) { return autoreleased(new MoveTo(seconds, to)); }

MoveTo::MoveTo(float seconds, Vec2 to) : TimedAction(seconds), to_(to) {}

// The start point is read now, not at creation, so a move later in a sequence begins where the
// earlier steps left the node.
void MoveTo::startWithTarget(Node* target) {
  TimedAction::startWithTarget(target);
  from_ = target->getPosition();
}

// The end uses to_ itself, since from_ + (to_ - from_) can miss it by a rounding error.
void MoveTo::update(float t) { getTarget()->setPosition(t >= 1 ? to_ : from_ + (to_ - from_) * t); }

ScaleTo* ScaleTo::create(float seconds, float scale) { return autoreleased(new ScaleTo(seconds, scale, scale)); }

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
  return autoreleased(new ScaleTo(seconds, scaleX, scaleY));
}

ScaleTo::ScaleTo(float seconds, float scaleX, float scaleY) : TimedAction(seconds), toX_(scaleX), toY_(scaleY) {}

void ScaleTo::startWithTarget(Node* target) {
  TimedAction::startWithTarget(target);
  fromX_ = target->getScaleX();
  fromY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  Node* target = getTarget();
  if (t >= 1) {
    target->setScaleX(toX_);
    target->setScaleY(toY_);
  } else {
    target->setScaleX(fromX_ + (toX_ - fromX_) * t);
    target->setScaleY(fromY_ + (toY_ - fromY_) * t);
  }
}

FadeTo* FadeTo::create(float seconds, uint8_t opacity) { return autoreleased(new FadeTo(seconds, opacity)); }

FadeTo::FadeTo(float seconds, uint8_t opacity) : TimedAction(seconds), to_(opacity) {}

void FadeTo::startWithTarget(Node* target) {
  TimedAction::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  float value = t >= 1 ? float(to_) : float(from_) + (float(to_) - float(from_)) * t;
  // Rounded, not truncated: halfway from 255 to 0 the value is 127.5 and the opacity 128.
  getTarget()->setOpacity(uint8_t(std::clamp(std::lround(value), 0L, 255L)));
}

Delay* Delay::create(float seconds) { return autoreleased(new Delay(seconds)); }

Delay::Delay(float seconds) : TimedAction(seconds) {}

void Delay::update(float) {}

// Call, RemoveFromParent

Call* Call::create(std::function<void()> function) { return autoreleased(new Call(std::move(function))); }

Call::Call(std::function<void()> function) : TimedAction(0), function_(std::move(function)) {}

void Call::update(float) {
  if (function_) function_();
}

RemoveFromParent* RemoveFromParent::create() { return autoreleased(new RemoveFromParent()); }

RemoveFromParent::RemoveFromParent() : TimedAction(0) {}

void RemoveFromParent::update(float) { getTarget()->removeFromParent(true); }

// Sequence

Sequence* Sequence::create(std::initializer_list<TimedAction*> steps) {
  return create(std::vector<TimedAction*>(steps));
}

// The summed duration serves getDuration(), for example when this sequence is a step of another;
// advance() goes by the steps alone.
Sequence* Sequence::create(const std::vector<TimedAction*>& steps) {
  std::vector<TimedAction*> kept;
  float duration = 0;
  for (TimedAction* step : steps) {
    if (!step) continue;
    kept.push_back(step);
    duration += step->getDuration();
  }
  return autoreleased(new Sequence(kept, duration));
}

Sequence::Sequence(const std::vector<TimedAction*>& steps, float duration) : TimedAction(duration), steps_(steps) {
  for (TimedAction* step : steps_) {
    step->retain();
    // There is room for one owner, so a step must belong to a single sequence for stopping to
    // reach it.
    step->owner_ = this;
  }
}

Sequence::~Sequence() {
  for (TimedAction* step : steps_) {
    // Somebody else may still retain the step, and isStopped() would then follow a pointer to a
    // dead sequence.
    step->owner_ = nullptr;
    step->release();
  }
}

void Sequence::startWithTarget(Node* target) {
  TimedAction::startWithTarget(target);
  current_ = 0;
  // The first step starts with the sequence, so a one-step sequence behaves exactly like its step.
  if (!steps_.empty()) steps_.front()->startWithTarget(target);
}

// Example: a delay of 0.5 s and a move of 0.25 s given 0.6 at once. The delay returns 0.1, the
// move starts and advances by that 0.1 to progress 0.4, and the sequence returns 0 because it goes
// on.
double Sequence::advance(double dt) {
  if (isDone()) return dt;
  Node* target = getTarget();
  double remaining = dt;
  while (current_ < steps_.size()) {
    TimedAction* step = steps_[current_];
    remaining = step->advance(remaining);
    // A step's call-back may have stopped this sequence (or an enclosing one): nothing more happens.
    if (isStopped()) return 0;
    if (!step->isDone()) return 0;
    step->detachTarget();
    // Started only after the step before it has ended, so it reads the node's values as that step
    // left them.
    if (++current_ < steps_.size()) steps_[current_]->startWithTarget(target);
  }
  setDone();
  return remaining;
}

// Nothing to do: advance() is overridden and drives the steps directly.
void Sequence::update(float) {}

// ActionManager

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { reset(); }

// The action is retained but the target is not, so a node must be taken off the list before it
// dies. Where asserts are compiled out, the same misuse is ignored.
void ActionManager::addAction(Action* action, Node* target) {
  assert(action && target && "ActionManager::addAction(): null action or target");
  assert(!action->getTarget() && "ActionManager::addAction(): action already running");
  if (!action || !target || action->getTarget()) return;
  action->retain();
  entries_.push_back({action, target});
  ++target->actionCount_;
  action->startWithTarget(target);
}

// The slot is emptied before the release, so whatever dies with the action finds the entry already
// gone.
void ActionManager::removeAt(size_t index) {
  Entry& entry = entries_[index];
  Action* action = entry.action;
  Node* target = entry.target;
  entry.action = nullptr;
  entry.target = nullptr;
  needsCompaction_ = true;
  // The mark makes a sequence that is in the middle of advance() quit after the current step.
  if (!action->isDone()) action->markStopped();
  action->detachTarget();
  --target->actionCount_;
  action->release();
  if (!inPhase_) compact();
}

void ActionManager::removeAction(Action* action) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].action == action) return removeAt(i);
}

// Takes the first match in run order; others with the same tag on this node stay.
void ActionManager::removeActionByTag(int tag, Node* target) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].action && entries_[i].target == target && entries_[i].action->getTag() == tag) return removeAt(i);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  // This may be called from a call-back inside update(), so the old flag is restored, not cleared.
  // Clearing it would let compact() shift slots under the loop in update().
  bool wasInPhase = inPhase_;
  inPhase_ = true;  // compact once at the end, not after each removal
  // The node's own count ends the search as soon as its last action is gone.
  for (size_t i = 0; i < entries_.size() && target->actionCount_ > 0; ++i)
    if (entries_[i].action && entries_[i].target == target) removeAt(i);
  inPhase_ = wasInPhase;
  if (!inPhase_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  for (const Entry& entry : entries_)
    if (entry.action && entry.target == target && entry.action->getTag() == tag) return entry.action;
  return nullptr;
}

size_t ActionManager::getActionCount() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.action != nullptr; }));
}

// Must not run while a loop walks the list by index; inPhase_ guards that. The remaining entries
// keep their order, which is the order they advance in.
void ActionManager::compact() {
  if (!needsCompaction_) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.action; }),
                 entries_.end());
  needsCompaction_ = false;
}

void ActionManager::update(float dt) {
  compact();
  inPhase_ = true;
  // Entries are only nulled during the phase, never erased, so indices stay valid; later ones wait a frame.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Action* action = entries_[i].action;
    if (!action) continue;
    Node* target = entries_[i].target;
    // The action keeps its slot and its elapsed time, so it resumes once the node runs again.
    if (!target->running_) continue;
    // Call-backs may stop the action or destroy its target; both live until the advance returns.
    RefPtr<Action> heldAction(action);
    RefPtr<Node> heldTarget(target);
    action->advance(dt);
    // Looked up again by index, because a call-back may have added actions and moved the vector's
    // storage. The comparison fails if the call-back already removed this action, which must not
    // be released twice.
    if (entries_[i].action == action && action->isDone()) removeAt(i);
  }
  inPhase_ = false;
  compact();
}

void ActionManager::reset() {
  bool wasInPhase = inPhase_;
  // Keeps removeAt() from compacting after each removal, which would make the index skip entries.
  inPhase_ = true;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].action) removeAt(i);
  inPhase_ = wasInPhase;
  needsCompaction_ = true;
  compact();
}

}  // namespace engine
