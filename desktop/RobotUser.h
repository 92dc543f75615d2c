#pragma once
// The robot user: it drives the running app the way a person does, through touches at the on-screen centres of
// the nodes it sees, following a plan of steps that each wait (in frames) for what they need.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/Types.h"

namespace desktop {

class Host;

// Whether a person could press the node: it and every ancestor visible, and when it is a menu item, the item
// and every menu above it enabled.
bool isPressable(const engine::Node& node);
// The first pressable node with the tag under root (root included), depth-first in draw order: children with a
// negative z, the node, the other children; an invisible node hides its subtree. Null when there is none.
engine::Node* findPressable(engine::Node* root, int tag);
// The centre of the node's world bounding box, in frame pixels of the view.
engine::Vec2 frameCentreOf(const engine::Node& node, const engine::View& view);

class RobotUser {
 public:
  enum class Status { Running, Done, Failed };
  // The robot has one finger, like the desktop's mouse.
  static constexpr int kTouchId = 0;
  // Ten seconds of frames at 60 a second.
  static constexpr int kDefaultTimeoutFrames = 600;
  // Polled between frames until it reports true.
  using Condition = std::function<bool()>;
  using Finder = std::function<engine::Node*()>;

  explicit RobotUser(Host& host);
  // Its steps hold on to it.
  RobotUser(const RobotUser&) = delete;
  RobotUser& operator=(const RobotUser&) = delete;

  // The plan. Steps run in the order they are added, except that steps added while a step runs come right after
  // that step, so a step can expand into smaller ones. Each fails the plan when it has not finished within its
  // timeout, counted in frames from the frame it came up.
  void waitFor(std::string what, Condition condition, int timeoutFrames = kDefaultTimeoutFrames);
  void waitFrames(int frames);
  // Waits for a pressable node with the tag in the running scene, touches its centre (began), and lifts the
  // finger there one frame later (ended).
  void press(int tag, int timeoutFrames = kDefaultTimeoutFrames);
  // The same for the node the finder returns once it returns one.
  void press(std::string what, Finder find, int timeoutFrames = kDefaultTimeoutFrames);
  // Runs the action once when its turn comes.
  void run(std::string what, std::function<void()> action);
  // Keeps a player's plan alive as long as the robot, for players that hand each other only weak links.
  void keep(std::shared_ptr<void> owner) { kept_.push_back(std::move(owner)); }
  // Ends the plan as failed with the reason, for a step that found the app showing something wrong.
  void fail(const std::string& why);

  // The host calls this between frames, before each one.
  Status beforeFrame();
  Status getStatus() const { return status_; }
  // "frame <n>: waited <t> frames for <what>" (or the reason given to fail) once the plan has failed, else empty.
  const std::string& getFailure() const { return failure_; }
  // Frames run so far: the director's count.
  static uint64_t currentFrame();

 private:
  struct Step {
    std::string what;
    Condition poll;
    int timeoutFrames = 0;
    bool started = false;
    uint64_t startFrame = 0;
  };

  void add(Step step);

  Host& host_;
  std::deque<Step> steps_;
  // Steps added while a step runs; they go in front of the rest once it has run.
  std::vector<Step> added_;
  bool inStep_ = false;
  std::vector<std::shared_ptr<void>> kept_;
  Status status_ = Status::Running;
  std::string failure_;
};

}  // namespace desktop
