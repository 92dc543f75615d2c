#pragma once
// Node timers fired in registration order, and the queue of functions posted to the engine thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/EngineFwd.h"

namespace engine {

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Any thread: appended under a mutex, run at the start of a later frame, oldest first.
  void runOnEngineThread(std::function<void()> function);
  // Any thread: drops everything still waiting, the rest of a running batch included (not the running function).
  void dropQueuedFunctions();
  size_t getQueuedFunctionCount() const;

  // Timers, keyed per node. A new key goes last; rescheduling a key replaces callback and timing in its old place.
  void schedule(Node* node, std::function<void(float)> callback, const std::string& key);
  void scheduleOnce(Node* node, std::function<void(float)> callback, double delay, const std::string& key);
  void unschedule(Node* node, const std::string& key);
  void unscheduleAll(Node* node);
  bool isScheduled(const Node* node, const std::string& key) const;
  size_t getTimerCount() const;

  // Frame steps, called by the director.
  void runQueuedFunctions();
  void update(float dt);
  // Forgets every timer and queued function (shutdown).
  void reset();

 private:
  struct Timer {
    Node* node = nullptr;
    std::string key;
    std::shared_ptr<std::function<void(float)>> callback;
    bool once = false;
    double delay = 0;
    double elapsed = 0;
    bool dead = false;
    // Made during the running timer phase: counts only from the next one.
    bool fresh = false;
  };

  void add(Node* node, std::function<void(float)> callback, const std::string& key, bool once, double delay);
  Timer* find(const Node* node, const std::string& key) const;
  void kill(Timer& timer);
  void compact();

  std::vector<std::unique_ptr<Timer>> timers_;
  bool inTimerPhase_ = false;
  bool needsCompaction_ = false;

  mutable std::mutex queueMutex_;
  std::deque<std::function<void()>> queue_;
  // Functions of the batch being run that have not started yet; dropped together with the queue.
  std::deque<std::function<void()>> batch_;
};

}  // namespace engine
