/*
 * Plays the program by script: the caller queues steps, and beforeFrame polls the front one until
 * its condition holds or its frame limit runs out. A finished step hands over to the next within
 * the same call, so several steps can pass in one frame. Steps planned from inside a running step
 * go to a separate list and are put ahead of the rest, which is how a press gets its finger lifted
 * before anything queued after it. Targets are searched for by tag among visible, enabled nodes,
 * and touches go through the host at the node's centre.
 */
#include "desktop/RobotUser.h"

#include <cassert>
#include <memory>
#include <utility>

#include "desktop/Host.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/View.h"

namespace desktop {

namespace {

// A disabled item or a menu switched off (a paused layer's) ignores the touch, as a person would find.
bool isEnabledForTouch(const engine::Node& node) {
  // The walk starts at the node itself, so an enabled item inside a switched-off menu is refused
  // too.
  for (const engine::Node* n = &node; n != nullptr; n = n->getParent()) {
    if (const auto* item = dynamic_cast<const engine::MenuItem*>(n); item != nullptr && !item->isEnabled()) {
      return false;
    }
    if (const auto* menu = dynamic_cast<const engine::Menu*>(n); menu != nullptr && !menu->isEnabled()) return false;
  }
  return true;
}

// Visible nodes only: an invisible one is skipped with its subtree, as the draw walk does.
engine::Node* findInDrawOrder(engine::Node& node, int tag) {
  // Order for children with z -1, 0 and 2: the -1 child, the node itself, then 0 and 2. The first
  // loop stops at the first z of 0 or more, so it counts on the list being sorted. A match that is
  // disabled does not end the search.
  if (!node.isVisible()) return nullptr;
  const std::vector<engine::Node*>& children = node.getChildren();
  size_t next = 0;
  for (; next < children.size() && children[next]->getLocalZOrder() < 0; ++next) {
    if (engine::Node* found = findInDrawOrder(*children[next], tag)) return found;
  }
  if (node.getTag() == tag && isEnabledForTouch(node)) return &node;
  for (; next < children.size(); ++next) {
    if (engine::Node* found = findInDrawOrder(*children[next], tag)) return found;
  }
  return nullptr;
}

}  // namespace

bool isPressable(const engine::Node& node) { return node.isVisibleInTree() && isEnabledForTouch(node); }

engine::Node* findPressable(engine::Node* root, int tag) {
  if (root == nullptr) return nullptr;
  // One search is enough: if the check below fails, the cause lies above the root and would rule
  // out every other match as well.
  engine::Node* found = findInDrawOrder(*root, tag);
  // Above the root there may be an invisible ancestor or a switched-off menu.
  return found != nullptr && isPressable(*found) ? found : nullptr;
}

engine::Vec2 frameCentreOf(const engine::Node& node, const engine::View& view) {
  const engine::Size size = node.getContentSize();
  const engine::Rect box = node.getWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
  return view.worldToFrame(engine::Vec2(box.getMidX(), box.getMidY()));
}

RobotUser::RobotUser(Host& host) : host_(host) {}

uint64_t RobotUser::currentFrame() { return engine::Director::getInstance()->getFrameCount(); }

void RobotUser::add(Step step) {
  assert(step.poll && "RobotUser::add(): a step without a condition");
  assert(step.timeoutFrames > 0 && "RobotUser::add(): a step needs at least one frame");
  // While a step is being polled, new steps wait in added_, so they can go in front of those
  // already queued.
  if (inStep_) {
    added_.push_back(std::move(step));
  } else {
    steps_.push_back(std::move(step));
  }
}

void RobotUser::waitFor(std::string what, Condition condition, int timeoutFrames) {
  add(Step{std::move(what), std::move(condition), timeoutFrames});
}

void RobotUser::waitFrames(int frames) {
  assert(frames > 0 && "RobotUser::waitFrames(): at least one frame");
  // The frame count when the wait came up is known only then: the first poll records it.
  auto until = std::make_shared<uint64_t>(0);
  auto first = std::make_shared<bool>(true);
  // With 3 frames first polled at frame 10, until becomes 13 and the limit is 4, which would only
  // fail at frame 14. The lambda is not mutable, so the state it changes sits behind the pointers.
  add(Step{std::to_string(frames) + " frames to pass",
           [frames, until, first] {
             if (*first) {
               *until = currentFrame() + static_cast<uint64_t>(frames);
               *first = false;
             }
             return currentFrame() >= *until;
           },
           frames + 1});
}

void RobotUser::press(int tag, int timeoutFrames) {
  press(
      "a pressable node tagged " + std::to_string(tag),
      [tag] { return findPressable(engine::Director::getInstance()->getRunningScene(), tag); }, timeoutFrames);
}

void RobotUser::press(std::string what, Finder find, int timeoutFrames) {
  // Built first, because the next statement moves what away.
  const std::string liftWhat = "the next frame to lift the finger from " + what;
  add(Step{std::move(what),
           [this, find = std::move(find), liftWhat] {
             // Searched again at each poll, so no node is kept between frames; the lift reuses the
             // position, not the node.
             engine::Node* node = find();
             const engine::View* view = engine::Director::getInstance()->getView();
             if (node == nullptr || view == nullptr) return false;
             const engine::Vec2 at = frameCentreOf(*node, *view);
             const uint64_t touchedAt = currentFrame();
             host_.touch(engine::TouchPhase::Began, kTouchId, at);
             add(Step{liftWhat,
                      [this, at, touchedAt] {
                        // This step is first polled in the frame of the touch itself, hence the
                        // wait for a later count.
                        if (currentFrame() <= touchedAt) return false;
                        host_.touch(engine::TouchPhase::Ended, kTouchId, at);
                        return true;
                      },
                      2});
             return true;
           },
           timeoutFrames});
}

void RobotUser::run(std::string what, std::function<void()> action) {
  add(Step{std::move(what),
           [action = std::move(action)] {
             action();
             return true;
           },
           1});
}

void RobotUser::fail(const std::string& why) {
  // The first failure is kept, and a finished run cannot turn into a failed one.
  if (status_ != Status::Running) return;
  failure_ = "frame " + std::to_string(currentFrame()) + ": " + why;
  status_ = Status::Failed;
}

RobotUser::Status RobotUser::beforeFrame() {
  if (status_ != Status::Running) return status_;
  const uint64_t frame = currentFrame();
  while (!steps_.empty()) {
    Step& step = steps_.front();
    if (!step.started) {
      step.started = true;
      step.startFrame = frame;
    }
    // Checked before polling: a limit of 2 starting at frame 10 allows polls at 10 and 11 and
    // fails at 12.
    if (frame - step.startFrame >= static_cast<uint64_t>(step.timeoutFrames)) {
      failure_ = "frame " + std::to_string(frame) + ": waited " + std::to_string(step.timeoutFrames) + " frames for " +
                 step.what;
      status_ = Status::Failed;
      return status_;
    }
    inStep_ = true;
    const bool finished = step.poll();
    inStep_ = false;
    // The step's own code may have called fail, which outweighs its result.
    if (status_ == Status::Failed) return status_;
    if (!finished) {
      assert(added_.empty() && "RobotUser::beforeFrame(): only a finished step may plan what follows it");
      return status_;
    }
    steps_.pop_front();
    // Inserted in the order they were added, after the finished step has left the queue.
    steps_.insert(steps_.begin(), std::make_move_iterator(added_.begin()), std::make_move_iterator(added_.end()));
    added_.clear();
  }
  // An empty queue ends the run for good: later calls return at the top, so steps added from then
  // on are not polled.
  status_ = Status::Done;
  return status_;
}

}  // namespace desktop
