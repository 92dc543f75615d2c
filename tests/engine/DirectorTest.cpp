// The frame's steps: scene replacement, end, pausing, the frame loop switch and the autorelease pool.
#include <gtest/gtest.h>

#include "engine/Action.h"
#include "engine/Layer.h"
#include "engine/Scheduler.h"
#include "engine/View.h"
#include "support/engine/SceneFixture.h"

using engine::Scene;
using scenetest::MarkNode;

namespace {

// A scene that logs its life cycle and draws one marker quad named like itself.
class LoggedScene : public Scene {
 public:
  // The new scene's first reference goes to the autorelease pool, so a scene that nobody retains
  // dies when the pool is drained. The marker carries the scene's name, which lets a test read
  // from the drawn names which scene was on screen.
  static LoggedScene* create(const std::string& name, scenetest::Transcript* log) {
    auto* scene = new LoggedScene(name, log);
    scene->autorelease();
    scene->addChild(MarkNode::create(name));
    return scene;
  }
  // Enter and cleanup are logged before the base class acts and exit after it, so an exit line
  // means that the base class has finished its part of leaving.
  void onEnter() override {
    log_->add("enter " + getName());
    Scene::onEnter();
  }
  void onExit() override {
    Scene::onExit();
    log_->add("exit " + getName());
  }
  void cleanup() override {
    log_->add("cleanup " + getName());
    Scene::cleanup();
  }

 private:
  LoggedScene(const std::string& name, scenetest::Transcript* log) : log_(log) { setName(name); }
  ~LoggedScene() override { log_->add("destroy " + getName()); }
  // Not owned. The destructor still writes to it, so the transcript has to outlive the scene.
  scenetest::Transcript* log_;
};

class Frames : public scenetest::SceneFixture {};

TEST_F(Frames, ReplacementActsAfterTheSchedulerAndDrawsThatFrame) {
  LoggedScene* next = nullptr;
  MarkNode* holder = MarkNode::create("holder");
  scene_->addChild(holder);
  holder->scheduleOnce(
      [&](float) {
        next = LoggedScene::create("next", &log_);
        // Scheduled before the scene has entered; the timer must wait until the scene runs.
        next->schedule([&](float) { log_.add("next ticks"); }, "tick");
        director()->replaceScene(next);
        log_.add("requested");
      },
      0, "swap");
  // This second timer shows that a replacement request does not cut short the scheduler phase in
  // which it was made.
  holder->schedule([&](float) { log_.add("old timer still runs"); }, "later");
  host_.stepFrame();
  // The old scene ran its whole scheduler phase; the new one entered and was drawn, but did not tick.
  EXPECT_EQ(log_.text(), "requested\nold timer still runs\nenter next\n");
  EXPECT_EQ(director()->getRunningScene(), next);
  EXPECT_EQ(drawnNames(), "next");
  log_.clear();
  host_.stepFrame();
  EXPECT_EQ(log_.text(), "next ticks\n");
}

TEST_F(Frames, OldSceneExitsCleansUpAndDiesOnReplacement) {
  LoggedScene* first = LoggedScene::create("first", &log_);
  director()->replaceScene(first);
  // Lets "first" enter and drops its pool reference at the end of the frame. The director then
  // holds the last one, which is why "destroy first" comes before "enter second" below.
  host_.stepFrame();
  log_.clear();
  director()->replaceScene(LoggedScene::create("second", &log_));
  host_.stepFrame();
  EXPECT_EQ(log_.text(), "exit first\ncleanup first\ndestroy first\nenter second\n");
}

TEST_F(Frames, LastRequestWins) {
  director()->replaceScene(LoggedScene::create("a", &log_));
  // Overwrites the earlier request before a frame has acted on it, so "a" gets neither enter, exit
  // nor cleanup.
  director()->replaceScene(LoggedScene::create("b", &log_));
  host_.stepFrame();
  EXPECT_EQ(director()->getRunningScene()->getName(), "b");
  // "a" never ran; it dies with the frame's pool.
  EXPECT_EQ(log_.text(), "enter b\ndestroy a\n");
}

TEST_F(Frames, HandlerReplacingTheSceneFinishesOnTheOldOne) {
  MarkNode* node = MarkNode::create("n");
  scene_->addChild(node);
  host_.stepFrame();
  // Only compared inside the action, while the old scene is alive; after the frame this pointer is
  // stale.
  engine::Scene* before = director()->getRunningScene();
  node->runAction(engine::Call::create([&] {
    director()->replaceScene(LoggedScene::create("next", &log_));
    // Still the same tree: the node and its scene live until the frame's step 3.
    log_.add(director()->getRunningScene() == before && node->isRunning() ? "old scene intact" : "swapped early");
  }));
  host_.stepFrame();
  EXPECT_EQ(log_.text(), "old scene intact\nenter next\n");
}

TEST_F(Frames, EndShutsDownAfterTheCurrentFrame) {
  LoggedScene* scene = LoggedScene::create("s", &log_);
  director()->replaceScene(scene);
  host_.stepFrame();
  log_.clear();
  scene->schedule(
      [&](float) {
        log_.add("tick");
        director()->end();
        // The queue is worked off at the start of a frame, so this function would have to wait for
        // a next frame, which never comes.
        director()->getScheduler()->runOnEngineThread([&] { log_.add("never runs"); });
      },
      "t");
  // The ending frame finishes its steps, drawing included, then the scenes go and runFrame says stop.
  EXPECT_FALSE(host_.stepFrame());
  EXPECT_EQ(drawnNames(), "s");
  EXPECT_TRUE(director()->hasEnded());
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  // Stepping again after the end also reports stop, and adds nothing to the log.
  EXPECT_FALSE(host_.stepFrame());
  EXPECT_EQ(log_.text(), "tick\nexit s\ncleanup s\ndestroy s\n");
}

TEST_F(Frames, EndBetweenFramesDropsTheQueue) {
  director()->getScheduler()->runOnEngineThread([&] { log_.add("queued"); });
  // Ending between frames does not skip the next one: it runs in full, and the shutdown follows
  // it.
  director()->end();
  EXPECT_FALSE(host_.stepFrame());
  // The frame still ran its steps, the queue first.
  EXPECT_EQ(log_.text(), "queued\n");
  EXPECT_EQ(director()->getScheduler()->getQueuedFunctionCount(), 0u);
}

TEST_F(Frames, PausedFramesStillRunQueueReplacementAndDrawing) {
  MarkNode* node = MarkNode::create("n");
  scene_->addChild(node);
  node->schedule([&](float) { log_.add("tick"); }, "t");
  director()->pause();
  director()->getScheduler()->runOnEngineThread([&] { log_.add("queued"); });
  director()->replaceScene(LoggedScene::create("next", &log_));
  host_.stepFrame();
  // The missing "tick" is the effect of the pause; the queue, the replacement and the drawing go
  // on.
  EXPECT_EQ(log_.text(), "queued\nenter next\n");
  EXPECT_EQ(drawnNames(), "next");
  director()->resume();
  EXPECT_FALSE(director()->isPaused());
}

TEST_F(Frames, StoppedFrameLoopDoesNothing) {
  MarkNode* node = MarkNode::create("n");
  scene_->addChild(node);
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, "t");
  // The fixture may already have run frames, so the test compares with a saved count.
  uint64_t before = director()->getFrameCount();
  director()->stopFrameLoop();
  // True means keep going: a stopped loop is not an ended one, so the host has to go on calling.
  EXPECT_TRUE(host_.stepFrame());
  EXPECT_EQ(director()->getFrameCount(), before);
  EXPECT_EQ(ticks, 0);
  director()->startFrameLoop();
  host_.stepFrame();
  // One tick only: the frame skipped while stopped is not made up for.
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(director()->getFrameCount(), before + 1);
}

TEST_F(Frames, LayerTakesTheVisibleSizeAtCreation) {
  director()->getView()->setDesignResolution(1280, 720, engine::ResolutionPolicy::FixedHeight);
  engine::Layer* layer = engine::Layer::create();
  EXPECT_EQ(layer->getContentSize(), (engine::Size{1280, 720}));
  EXPECT_EQ(layer->getAnchorPoint(), (engine::Vec2{0, 0}));
  host_.resizeFrame(1080, 1920);
  EXPECT_EQ(layer->getContentSize(), (engine::Size{1280, 720}));  // screens rebuild; the layer does not follow
  EXPECT_FALSE(layer->onTouchBegan(nullptr, nullptr));
}

// The autorelease pool

TEST_F(Frames, UnretainedObjectDiesAtTheEndOfTheFrame) {
  // Nothing retains the node, so the pool's reference is its only one and the end of the frame
  // destroys it.
  MarkNode::create("loose", &log_);
  EXPECT_TRUE(log_.empty());
  host_.stepFrame();
  EXPECT_EQ(log_.text(), "destroy loose\n");
}

TEST_F(Frames, ChildSurvivesTheFrameAndDiesWhenRemovedFromItsOnlyParent) {
  MarkNode* child = MarkNode::create("child", &log_);
  scene_->addChild(child);
  host_.stepFrame();
  // The pool's reference went with the frame and the scene's remains. Removal therefore destroys
  // the child within the call, without waiting for another frame.
  EXPECT_EQ(child->getReferenceCount(), 1);
  log_.clear();
  child->removeFromParent();
  EXPECT_EQ(log_.text(), "exit child\ncleanup child\ndestroy child\n");
}

TEST_F(Frames, AutoreleasedTwiceIsReleasedTwice) {
  MarkNode* node = MarkNode::create("twice", &log_);
  node->retain();
  // Autorelease only promises a later release, so the count stays at 2 for now. The pool then
  // holds the node twice, once from create and once from here, and draining it takes 2 down to 0.
  node->autorelease();
  EXPECT_EQ(node->getReferenceCount(), 2);
  host_.stepFrame();
  EXPECT_EQ(log_.text(), "destroy twice\n");
}

TEST_F(Frames, ScopedPoolReleasesWhenDestroyed) {
  {
    // The pool makes itself current when constructed, so the next object lands in it and dies at
    // the closing brace, with no frame run. Its destruction makes the frame pool current again.
    engine::AutoreleasePool pool;
    MarkNode::create("scoped", &log_);
    EXPECT_EQ(engine::AutoreleasePool::current(), &pool);
  }
  EXPECT_EQ(log_.text(), "destroy scoped\n");
  EXPECT_EQ(engine::AutoreleasePool::current(), engine::AutoreleasePool::framePool());
}

// A node whose init fails: create must delete it and return null.
class FailingNode : public MarkNode {
 public:
  static FailingNode* create(scenetest::Transcript* log) {
    auto* node = new FailingNode(log);
    if (!node->init()) {
      // A plain delete is right here because the node has not been autoreleased yet: nothing else
      // holds a reference. Autoreleasing before init would leave the pool with a dangling pointer.
      delete node;
      return nullptr;
    }
    node->autorelease();
    return node;
  }
  bool init() override {
    // The part has two references, its parent's and the pool's. Deleting the parent drops the
    // first; the second goes only when the frame ends, so the test steps a frame before it counts
    // live nodes.
    addChild(MarkNode::create("part"));  // a part made before failing must not leak either
    return false;
  }

 private:
  explicit FailingNode(scenetest::Transcript* log) : MarkNode("failing", log) {}
};

TEST_F(Frames, FailedCreateReturnsNullAndLeaksNothing) {
  int aliveBefore = MarkNode::aliveCount();
  EXPECT_EQ(FailingNode::create(&log_), nullptr);
  EXPECT_EQ(log_.text(), "destroy failing\n");
  host_.stepFrame();
  EXPECT_EQ(MarkNode::aliveCount(), aliveBefore);
}

TEST_F(Frames, ShutdownRestoresAFreshDirector) {
  MarkNode* node = MarkNode::create("n", &log_);
  scene_->addChild(node);
  // Drops the "enter n" line. The next steps leave a timer, an action, a queued function and a
  // pause behind, so that each reset checked below has something to undo.
  log_.clear();
  node->schedule([](float) {}, "t");
  node->runAction(engine::MoveTo::create(1, {1, 1}));
  director()->getScheduler()->runOnEngineThread([] {});
  director()->pause();
  director()->shutdown();
  EXPECT_EQ(log_.text(), "exit n\ncleanup n\ndestroy n\n");
  // Fetched again after the shutdown, so that the checks read the state that later callers will
  // get.
  engine::Director* fresh = engine::Director::getInstance();
  EXPECT_EQ(fresh->getRunningScene(), nullptr);
  EXPECT_FALSE(fresh->isPaused());
  EXPECT_EQ(fresh->getFrameCount(), 0u);
  EXPECT_EQ(fresh->getScheduler()->getQueuedFunctionCount(), 0u);
  EXPECT_EQ(fresh->getScheduler()->getTimerCount(), 0u);
  EXPECT_EQ(fresh->getActionManager()->getActionCount(), 0u);
  EXPECT_EQ(fresh->getView(), nullptr);
  EXPECT_EQ(fresh->getVisibleSize(), (engine::Size{0, 0}));
}

}  // namespace
