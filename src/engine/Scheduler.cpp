#include "engine/Scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/Node.h"
#include "engine/TimeSource.h"

namespace engine {

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

// Engine-thread queue

void Scheduler::runOnEngineThread(std::function<void()> function) {
  if (!function) return;
  std::lock_guard lock(queueMutex_);
  queue_.push_back(std::move(function));
}

void Scheduler::dropQueuedFunctions() {
  std::lock_guard lock(queueMutex_);
  queue_.clear();
  batch_.clear();
}

size_t Scheduler::getQueuedFunctionCount() const {
  std::lock_guard lock(queueMutex_);
  return queue_.size() + batch_.size();
}

void Scheduler::runQueuedFunctions() {
  {
    std::lock_guard lock(queueMutex_);
    batch_.swap(queue_);
    queue_.clear();
  }
  // One at a time under the lock, so a drop from inside a function (or another thread) reaches the rest of the batch.
  for (;;) {
    std::function<void()> function;
    {
      std::lock_guard lock(queueMutex_);
      if (batch_.empty()) break;
      function = std::move(batch_.front());
      batch_.pop_front();
    }
    function();
  }
}

// Timers

Scheduler::Timer* Scheduler::find(const Node* node, const std::string& key) const {
  for (const auto& timer : timers_)
    if (!timer->dead && timer->node == node && timer->key == key) return timer.get();
  return nullptr;
}

void Scheduler::add(Node* node, std::function<void(float)> callback, const std::string& key, bool once, double delay) {
  assert(node && "Scheduler::schedule(): null node");
  if (!node || !callback) return;
  Timer* timer = find(node, key);
  if (!timer) {
    timers_.push_back(std::make_unique<Timer>());
    timer = timers_.back().get();
    timer->node = node;
    timer->key = key;
    ++node->timerCount_;
  }
  // A fresh shared function: a callback replacing its own timer keeps running on the old one.
  timer->callback = std::make_shared<std::function<void(float)>>(std::move(callback));
  timer->once = once;
  timer->delay = delay;
  timer->elapsed = 0;
  timer->fresh = inTimerPhase_;
}

void Scheduler::schedule(Node* node, std::function<void(float)> callback, const std::string& key) {
  add(node, std::move(callback), key, false, 0);
}

void Scheduler::scheduleOnce(Node* node, std::function<void(float)> callback, double delay, const std::string& key) {
  add(node, std::move(callback), key, true, delay);
}

void Scheduler::kill(Timer& timer) {
  timer.dead = true;
  --timer.node->timerCount_;
  needsCompaction_ = true;
  // Last: the callback may hold the only reference to its node.
  auto callback = std::move(timer.callback);
  callback.reset();
}

void Scheduler::unschedule(Node* node, const std::string& key) {
  if (Timer* timer = find(node, key)) kill(*timer);
}

void Scheduler::unscheduleAll(Node* node) {
  for (size_t i = 0; i < timers_.size(); ++i)
    if (!timers_[i]->dead && timers_[i]->node == node) kill(*timers_[i]);
}

bool Scheduler::isScheduled(const Node* node, const std::string& key) const { return find(node, key) != nullptr; }

size_t Scheduler::getTimerCount() const {
  return size_t(std::count_if(timers_.begin(), timers_.end(), [](const auto& timer) { return !timer->dead; }));
}

void Scheduler::compact() {
  if (!needsCompaction_) return;
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& timer) { return timer->dead; }),
                timers_.end());
  needsCompaction_ = false;
}

void Scheduler::update(float dt) {
  compact();
  inTimerPhase_ = true;
  // Only the timers that existed when the phase began; entries are never removed during it, so indices stay valid.
  const size_t count = timers_.size();
  for (size_t i = 0; i < count; ++i) {
    Timer* timer = timers_[i].get();
    if (timer->dead || timer->fresh || !timer->node->running_) continue;
    // Hold the function: the callback may replace or cancel its own timer, or destroy the node.
    std::shared_ptr<std::function<void(float)>> callback = timer->callback;
    if (timer->once) {
      timer->elapsed += dt;
      if (timer->elapsed < timer->delay - kTimeTolerance) continue;
      double sum = timer->elapsed;
      kill(*timer);  // removed first, so the callback may schedule the key again
      (*callback)(float(sum));
    } else {
      (*callback)(dt);
    }
  }
  inTimerPhase_ = false;
  for (auto& timer : timers_) timer->fresh = false;
  compact();
}

void Scheduler::reset() {
  for (size_t i = 0; i < timers_.size(); ++i)
    if (!timers_[i]->dead) kill(*timers_[i]);
  timers_.clear();
  needsCompaction_ = false;
  std::lock_guard lock(queueMutex_);
  queue_.clear();
  batch_.clear();
}

}  // namespace engine
