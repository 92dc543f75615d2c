// Timers in registration order before actions, one-shots, cancellation, pausing, and the engine-thread queue.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/Action.h"
#include "engine/Scheduler.h"
#include "support/engine/SceneFixture.h"

using scenetest::MarkNode;

namespace {

constexpr float kStep = 1.0f / 60;

class Timers : public scenetest::SceneFixture {
 protected:
  // The node gets no transcript, so its enter and exit events stay out of log_ and the expected
  // texts hold only what the callbacks write.
  MarkNode* add(const std::string& name) {
    MarkNode* node = MarkNode::create(name);
    scene_->addChild(node);
    return node;
  }
  engine::Scheduler* scheduler() { return director()->getScheduler(); }
};

// Logs each update call, so scheduleUpdate can be told apart from plain timers.
class UpdatingNode : public MarkNode {
 public:
  static UpdatingNode* create(scenetest::Transcript* log) {
    auto* node = new UpdatingNode(log);
    node->autorelease();
    return node;
  }
  void update(float) override { log_->add("update"); }

 private:
  // MarkNode receives a null log for the same reason; the pointer kept here serves update() alone
  // and is not owned.
  explicit UpdatingNode(scenetest::Transcript* log) : MarkNode("u", nullptr), log_(log) {}
  scenetest::Transcript* log_;
};

// The action is started first and still comes last, because the timers run as a phase before the
// actions. Both nodes use the key "one" without disturbing each other, so a key belongs to its
// node. Replacing b's "one" swaps the callback but keeps the first slot.
TEST_F(Timers, FireInRegistrationOrderAcrossNodesBeforeActions) {
  MarkNode* a = add("a");
  MarkNode* b = add("b");
  a->runAction(engine::Call::create([&] { log_.add("action"); }));
  b->schedule([&](float) { log_.add("b1"); }, "one");
  a->schedule([&](float) { log_.add("a1"); }, "one");
  UpdatingNode* u = UpdatingNode::create(&log_);
  scene_->addChild(u);
  u->scheduleUpdate();
  b->schedule([&](float) { log_.add("b2"); }, "two");
  // Rescheduling a key keeps its place.
  b->schedule([&](float) { log_.add("b1 again"); }, "one");
  host_.stepFrame();
  EXPECT_EQ(log_.text(), "b1 again\na1\nupdate\nb2\naction\n");
}

TEST_F(Timers, PerFrameTimerGetsEachDt) {
  MarkNode* node = add("n");
  std::vector<float> seen;
  node->schedule([&](float dt) { seen.push_back(dt); }, "t");
  host_.stepFrame(0.1f);
  host_.stepFrame(0.25f);
  EXPECT_EQ(seen, (std::vector<float>{0.1f, 0.25f}));
}

// The delay of 0.05 s is three steps of 1/60 s, so the timer fires on the third of the ten frames
// and receives the time gathered since it was set, not the last dt.
TEST_F(Timers, OneShotFiresOnceWithTheSum) {
  MarkNode* node = add("n");
  std::vector<float> fired;
  node->scheduleOnce([&](float sum) { fired.push_back(sum); }, 0.05f, "once");
  int frames = 0;
  for (; frames < 10; ++frames) host_.stepFrame(kStep);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_NEAR(fired[0], 3 * kStep, 1e-6);
  EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(Timers, OneShotMayRescheduleItsOwnKey) {
  MarkNode* node = add("n");
  int fired = 0;
  // The lambda refers to itself by reference, so this variable has to outlive the timers that call
  // it. The new timer is set under a key whose one-shot is just firing; removing the fired one
  // must not take the new one along, or the count would stop at 1.
  std::function<void(float)> again = [&](float) {
    if (++fired < 3) node->scheduleOnce(again, 0, "loop");
  };
  node->scheduleOnce(again, 0, "loop");
  for (int i = 0; i < 5; ++i) host_.stepFrame();
  EXPECT_EQ(fired, 3);  // once per frame: a timer made during the phase counts from the next one
}

// Had the second call kept the first one's elapsed 0.05 s, the timer would fire in the next frame.
// Instead it starts at zero, reaches 0.05 and then 0.1 one frame later, and the first callback is
// never run.
TEST_F(Timers, ReschedulingRestartsTheClock) {
  MarkNode* node = add("n");
  std::vector<std::string> fired;
  node->scheduleOnce([&](float sum) { fired.push_back("first " + std::to_string(sum)); }, 0.1f, "k");
  host_.stepFrame(0.05f);
  node->scheduleOnce([&](float sum) { fired.push_back("second " + std::to_string(sum)); }, 0.1f, "k");
  host_.stepFrame(0.05f);
  EXPECT_TRUE(fired.empty());
  host_.stepFrame(0.05f);
  EXPECT_EQ(fired, (std::vector<std::string>{"second 0.100000"}));
}

TEST_F(Timers, OneShotMadeDuringTouchHandlingFiresNextFrame) {
  MarkNode* node = add("n");
  host_.stepFrame();
  bool fired = false;
  node->scheduleOnce([&](float) { fired = true; }, 0.01f, "deferred");  // between frames, as from a handler
  // One step of about 0.0167 s already exceeds the 0.01 s delay. The timer was made between
  // frames, so this frame counts for it in full.
  host_.stepFrame(kStep);
  EXPECT_TRUE(fired);
}

// The timer on a comes first and cancels one that is still due in the same pass, then itself. The
// loop over the timers must therefore check each entry again just before calling it. The second
// frame shows that neither returns.
TEST_F(Timers, UnschedulingInsideAPhaseIsFinal) {
  MarkNode* a = add("a");
  MarkNode* b = add("b");
  a->schedule(
      [&](float) {
        log_.add("a");
        b->unschedule("t");
        a->unschedule("t");
      },
      "t");
  b->schedule([&](float) { log_.add("b"); }, "t");
  host_.stepFrame();
  host_.stepFrame();
  EXPECT_EQ(log_.text(), "a\n");
}

TEST_F(Timers, TimerMadeDuringThePhaseCountsFromTheNext) {
  MarkNode* node = add("n");
  node->schedule(
      [&](float) {
        log_.add("maker");
        // The guard creates the second timer once only, so the later frame shows it firing and not
        // being set again.
        if (!node->isScheduled("made")) node->schedule([&](float) { log_.add("made"); }, "made");
      },
      "maker");
  host_.stepFrame();
  host_.stepFrame();
  EXPECT_EQ(log_.text(), "maker\nmaker\nmade\n");
}

// Ten paused frames add up to 0.5 s, five times the delay, and must count for nothing. After the
// resume the attached node gathers 0.05 and 0.1 s. The detached one joins a frame later and so
// fires a frame later, with a sum that leaves out its time off the scene.
TEST_F(Timers, OffSceneAndPausedAccumulateNothing) {
  engine::RefPtr<MarkNode> detached(MarkNode::create("d"));
  MarkNode* node = add("n");
  std::vector<std::string> fired;
  detached->scheduleOnce([&](float sum) { fired.push_back("detached " + std::to_string(sum)); }, 0.1f, "t");
  node->scheduleOnce([&](float sum) { fired.push_back("node " + std::to_string(sum)); }, 0.1f, "t");
  director()->pause();
  for (int i = 0; i < 10; ++i) host_.stepFrame(0.05f);
  director()->resume();
  EXPECT_TRUE(fired.empty());
  host_.stepFrame(0.05f);
  scene_->addChild(detached.get());
  host_.stepFrame(0.05f);
  EXPECT_EQ(fired, (std::vector<std::string>{"node 0.100000"}));
  host_.stepFrame(0.05f);
  EXPECT_EQ(fired.back(), "detached 0.100000");
}

TEST_F(Timers, CallbackDestroyingItsNodeIsSafe) {
  MarkNode* node = add("n");
  // Empties the pool's hold on the node, so the scene keeps it alive alone and the removal below
  // can destroy it from inside its own timer callback.
  host_.stepFrame();
  int count = 0;
  node->schedule([&](float) { ++count; }, "second");  // registered after, on the same node
  node->scheduleOnce([&](float) { node->removeFromParent(); }, 0, "killer");
  MarkNode* other = add("other");
  other->schedule([&](float) { log_.add("other"); }, "t");
  host_.stepFrame();
  EXPECT_EQ(count, 1);  // fired before the killer, which comes later in order
  host_.stepFrame();
  EXPECT_EQ(count, 1);
  EXPECT_EQ(log_.text(), "other\nother\n");
}

TEST_F(Timers, DestroyedNodeCancelsItsTimers) {
  MarkNode* node = add("n");
  node->schedule([](float) {}, "t");
  EXPECT_EQ(scheduler()->getTimerCount(), 1u);
  node->removeFromParent();
  host_.stepFrame();  // the pool lets go of it
  EXPECT_EQ(scheduler()->getTimerCount(), 0u);
}

// The engine-thread queue

TEST_F(Timers, QueuedFunctionsRunAtTheStartOfTheNextFrameInOrder) {
  // The functions waiting at the start of a frame form one batch. What a batch member queues waits
  // for the next frame; otherwise a function that queues itself again would keep the frame from
  // ever ending.
  MarkNode* node = add("n");
  node->schedule([&](float) { log_.add("timer"); }, "t");
  scheduler()->runOnEngineThread([&] { log_.add("q1"); });
  scheduler()->runOnEngineThread([&] {
    log_.add("q2");
    scheduler()->runOnEngineThread([&] { log_.add("q3 later"); });
  });
  host_.stepFrame();
  log_.add("-- frame");
  host_.stepFrame();
  EXPECT_EQ(log_.text(), "q1\nq2\ntimer\n-- frame\nq3 later\ntimer\n");
}

// A drop from inside the batch also discards members that have not run yet. It covers only what
// was queued before it, so a function queued right afterwards survives and runs in the next frame.
TEST_F(Timers, DropClearsWhatWaitsIncludingTheRestOfTheBatch) {
  scheduler()->runOnEngineThread([&] {
    log_.add("dropper");
    scheduler()->dropQueuedFunctions();
    scheduler()->runOnEngineThread([&] { log_.add("queued after the drop"); });
  });
  scheduler()->runOnEngineThread([&] { log_.add("rest of batch"); });
  host_.stepFrame();
  host_.stepFrame();
  EXPECT_EQ(log_.text(), "dropper\nqueued after the drop\n");
}

TEST_F(Timers, DropBetweenFramesThenQueueKeepsOnlyTheLatest) {
  scheduler()->runOnEngineThread([&] { log_.add("old size"); });
  scheduler()->dropQueuedFunctions();
  scheduler()->runOnEngineThread([&] { log_.add("new size"); });
  host_.stepFrame();
  EXPECT_EQ(log_.text(), "new size\n");
}

TEST_F(Timers, OtherThreadsMayQueue) {
  std::atomic<int> sum{0};
  // Fetched before the threads start, so the workers call nothing but runOnEngineThread and leave
  // the Director alone.
  engine::Scheduler* queue = scheduler();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // The thread number is captured by copy because the loop variable is gone by the time the
      // function runs. `sum` is captured by reference, which holds because the queue is emptied
      // before the test returns.
      for (int i = 0; i < 250; ++i) queue->runOnEngineThread([&, t] { sum += t + 1; });
    });
  // Frames run while the threads post.
  for (int i = 0; i < 5; ++i) host_.stepFrame();
  // All posts must be in before the last frame, or a late one would miss it. The total is then 250
  // * 10 = 2500, and any lost or doubled function changes it.
  for (auto& thread : threads) thread.join();
  host_.stepFrame();
  EXPECT_EQ(sum.load(), 250 * (1 + 2 + 3 + 4));
  EXPECT_EQ(scheduler()->getQueuedFunctionCount(), 0u);
}

}  // namespace
