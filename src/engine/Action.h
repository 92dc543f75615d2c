#pragma once
// Timed changes of a node (move, scale, fade, delay, call-back, removal, sequences) and the manager advancing them.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/RefCounted.h"
#include "engine/Types.h"

namespace engine {

class Action : public RefCounted {
 public:
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  // The node it runs on; null before it runs and after it left the manager.
  Node* getTarget() const { return target_; }
  bool isDone() const { return done_; }

  // Internal: the manager and sequences drive these.
  virtual void startWithTarget(Node* target);
  // Advances by dt; returns the part of dt left over after the action ended (0 while it goes on;
  // slightly negative when it ended within the time tolerance short of its duration).
  virtual double advance(double dt) = 0;
  // Marks the action stopped: no further effect, even later within the same advance.
  void markStopped() { stopped_ = true; }
  bool isStopped() const;
  void detachTarget() { target_ = nullptr; }

 protected:
  Action();
  ~Action() override;

  void setDone() { done_ = true; }

 private:
  friend class Sequence;

  Node* target_ = nullptr;
  Action* owner_ = nullptr;  // the sequence holding this step, so stopping the outer one stops the step
  int tag_ = -1;
  bool done_ = false;
  bool stopped_ = false;
};

// An action with a duration; update(t) receives the progress 0..1, exactly 1 on the last advance.
class TimedAction : public Action {
 public:
  float getDuration() const { return duration_; }

  void startWithTarget(Node* target) override;
  double advance(double dt) override;

 protected:
  explicit TimedAction(float duration);

  virtual void update(float t) = 0;
  double getElapsed() const { return elapsed_; }

 private:
  float duration_ = 0;
  double elapsed_ = 0;
};

class MoveTo : public TimedAction {
 public:
  static MoveTo* create(float seconds, Vec2 to);

 protected:
  MoveTo(float seconds, Vec2 to);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 from_;
  Vec2 to_;
};

class ScaleTo : public TimedAction {
 public:
  static ScaleTo* create(float seconds, float scale);
  static ScaleTo* create(float seconds, float scaleX, float scaleY);

 protected:
  ScaleTo(float seconds, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float fromX_ = 1, fromY_ = 1;
  float toX_, toY_;
};

class FadeTo : public TimedAction {
 public:
  static FadeTo* create(float seconds, uint8_t opacity);

 protected:
  FadeTo(float seconds, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  uint8_t from_ = 255;
  uint8_t to_;
};

class Delay : public TimedAction {
 public:
  static Delay* create(float seconds);

 protected:
  explicit Delay(float seconds);
  void update(float t) override;
};

// Calls the function on its first advance.
class Call : public TimedAction {
 public:
  static Call* create(std::function<void()> function);

 protected:
  explicit Call(std::function<void()> function);
  void update(float t) override;

 private:
  std::function<void()> function_;
};

// Removes the target from its parent, with cleanup, on its first advance.
class RemoveFromParent : public TimedAction {
 public:
  static RemoveFromParent* create();

 protected:
  RemoveFromParent();
  void update(float t) override;
};

// Steps one after another; the time left when a step ends goes to the next step in the same advance.
class Sequence : public TimedAction {
 public:
  // Null steps are skipped; the sequence retains its steps.
  static Sequence* create(std::initializer_list<TimedAction*> steps);
  static Sequence* create(const std::vector<TimedAction*>& steps);

  void startWithTarget(Node* target) override;
  double advance(double dt) override;

 protected:
  explicit Sequence(const std::vector<TimedAction*>& steps, float duration);
  ~Sequence() override;
  void update(float t) override;

 private:
  std::vector<TimedAction*> steps_;
  size_t current_ = 0;
};

// Advances every running action once per frame, in the order they were run.
class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  void addAction(Action* action, Node* target);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getActionCount() const;

  // The frame's action phase: actions run during it first advance in the next one.
  void update(float dt);
  // Drops every action without touching the nodes (shutdown).
  void reset();

 private:
  struct Entry {
    Action* action = nullptr;  // retained; null once removed
    Node* target = nullptr;
  };

  void removeAt(size_t index);
  void compact();

  std::vector<Entry> entries_;
  bool inPhase_ = false;
  bool needsCompaction_ = false;
};

}  // namespace engine
