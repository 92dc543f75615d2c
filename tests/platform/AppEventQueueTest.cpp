// The app event queue's order and re-entrancy, and the drain from a layer's frame into the layer registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "platform/AppEventQueue.h"
#include "platform/PlatformNatives.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "ui/Layer1.h"

namespace {

// Exercises a static queue of events, each a kind and two integers, from two sides. The first
// fixture pushes events directly and drains them into a lambda that logs both integers through
// text(). The second launches a headless host, lets native functions queue the events, steps
// frames and reads what the layers in the scene logged. The queue outlives each test, so both
// fixtures clear it before and after every case. In the frame tests, a layer has to be in the
// running scene with its think scheduled before a stepped frame delivers anything.
std::string text(int32_t value1, int32_t value2) { return std::to_string(value1) + " " + std::to_string(value2); }

class AppEventQueueTest : public testing::Test {
 protected:
  void SetUp() override { AppEventQueue::clear(); }
  void TearDown() override { AppEventQueue::clear(); }
  std::vector<std::string> heard;
};

TEST_F(AppEventQueueTest, DrainsInTheOrderQueued) {
  AppEventQueue::push(EVENT_PROC_LAYERS, PROC_CONSENT_READY, 0);
  AppEventQueue::push(EVENT_PROC_LAYERS, PROC_REWARD_VERIFIED, 1);
  AppEventQueue::push(EVENT_PROC_LAYERS, PROC_ONLINE_STATE, -3);
  // The callback gets only the two values; the kind is used up by drain() itself. The -3 checks
  // that a negative value arrives unchanged.
  AppEventQueue::drain([this](int32_t value1, int32_t value2) { heard.push_back(text(value1, value2)); });
  EXPECT_EQ(heard, (std::vector<std::string>{text(PROC_CONSENT_READY, 0), text(PROC_REWARD_VERIFIED, 1),
                                             text(PROC_ONLINE_STATE, -3)}));
  EXPECT_EQ(AppEventQueue::size(), 0u);
}

TEST_F(AppEventQueueTest, EventQueuedDuringDeliveryComesAfterTheWaitingOnesInTheSameDrain) {
  AppEventQueue::push(EVENT_PROC_LAYERS, 1, 0);
  AppEventQueue::push(EVENT_PROC_LAYERS, 2, 0);
  // When 1 is delivered, 2 is still waiting, so the push puts 3 behind it. The drain must run
  // until the queue is empty: stopping after the two events present at the start would leave 3
  // behind and a size of 1.
  AppEventQueue::drain([this](int32_t value1, int32_t value2) {
    heard.push_back(text(value1, value2));
    if (value1 == 1) AppEventQueue::push(EVENT_PROC_LAYERS, 3, 9);
  });
  EXPECT_EQ(heard, (std::vector<std::string>{"1 0", "2 0", "3 9"}));
  EXPECT_EQ(AppEventQueue::size(), 0u);
}

TEST_F(AppEventQueueTest, OtherKindsLeaveTheQueueUnheard) {
  AppEventQueue::push(1, 7, 7);
  AppEventQueue::push(EVENT_PROC_LAYERS, 4, 0);
  AppEventQueue::push(-1, 8, 8);
  AppEventQueue::drain([this](int32_t value1, int32_t value2) { heard.push_back(text(value1, value2)); });
  EXPECT_EQ(heard, (std::vector<std::string>{"4 0"}));
  // The two events of other kinds are removed and dropped, not kept for a later drain.
  EXPECT_EQ(AppEventQueue::size(), 0u);
}

// A layer whose message handler runs another frame's duties must not hear the same event again.
TEST_F(AppEventQueueTest, NestedDrainDeliversEveryEventOnce) {
  AppEventQueue::push(EVENT_PROC_LAYERS, 1, 0);
  AppEventQueue::push(EVENT_PROC_LAYERS, 2, 0);
  AppEventQueue::push(EVENT_PROC_LAYERS, 3, 0);
  // Declared before it is assigned because the lambda captures it by reference and passes itself
  // on to the inner drain.
  AppEventQueue::Deliver deliver;
  deliver = [this, &deliver](int32_t value1, int32_t value2) {
    heard.push_back(text(value1, value2));
    // The inner drain delivers 2 and 3 while 1 is still being handled, and the outer one then
    // finds nothing left. This needs 1 to be off the queue before its callback runs; otherwise the
    // inner drain would deliver it again and recurse without end.
    if (value1 == 1) AppEventQueue::drain(deliver);
  };
  AppEventQueue::drain(deliver);
  EXPECT_EQ(heard, (std::vector<std::string>{"1 0", "2 0", "3 0"}));
}

// An application object that skips the launch sequence: the natives only need it to exist.
class BareGameApp : public GameApp {
 public:
  bool onLaunch() override { return true; }
};

// Logs every message it hears, then consumes PROC_REWARD_VERIFIED and leaves the rest to Layer1.
// Several layers share one log, which makes the order between them visible.
class ListeningLayer : public Layer1 {
 public:
  static ListeningLayer* create(const std::string& name, std::vector<std::string>& log) {
    auto* layer = new ListeningLayer(name, log);
    // A layer whose init() fails is still owned here and must be deleted; after autorelease() the
    // caller must not delete it.
    if (!layer->init()) {
      delete layer;
      return nullptr;
    }
    layer->autorelease();
    return layer;
  }
  bool procLayer(ProcLayerType type, int value) override {
    // Logged before the decision below, so a consumed message shows up too.
    log_.push_back(name_ + " " + text(type, value));
    if (type == PROC_REWARD_VERIFIED) return true;
    return Layer1::procLayer(type, value);
  }

 private:
  ListeningLayer(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  std::string name_;
  // Refers to the fixture's vector, which must outlive the layer; TearDown shuts the director down
  // while that vector still exists.
  std::vector<std::string>& log_;
};

// The real path: natives queue, the layers' next frame broadcasts oldest layer first until one consumes.
class AppEventsInFrames : public testing::Test {
 protected:
  AppEventsInFrames() : host_({1920, 1080}, "platform-test") {}
  void SetUp() override {
    AppEventQueue::clear();
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/platform-events-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dataDir_ = std::string(pattern) + "/";
    ASSERT_TRUE(host_.launch(app_));
    engine::Files::getInstance()->setWritablePath(dataDir_);
    engine::Director::getInstance()->runFrame(0);
    // An empty scene is started and one frame stepped, so that the tests have a running scene to
    // add layers to.
    engine::Director::getInstance()->startWithScene(engine::Scene::create());
    ASSERT_TRUE(host_.stepFrame(0));
    app = &app_;
  }
  void TearDown() override {
    // The global points at a member of this fixture and must not outlive it.
    app = nullptr;
    engine::Director::getInstance()->shutdown();
    AppEventQueue::clear();
    // These flags are static, so a value left here would carry over into later tests.
    Profile::needSave = 0;
    Scores::needSave = 0;
    std::error_code ignored;
    // The error_code overload does not throw, so a failed clean-up does not fail the test.
    std::filesystem::remove_all(dataDir_, ignored);
  }

  BareGameApp app_;
  engine::HeadlessHost host_;
  std::string dataDir_;
  std::vector<std::string> log_;
};

TEST_F(AppEventsInFrames, NativesReachLayersOnTheNextFrameInOrder) {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  ListeningLayer* older = ListeningLayer::create("older", log_);
  ListeningLayer* newer = ListeningLayer::create("newer", log_);
  scene->addChild(older);
  scene->addChild(newer);
  // Only the newer layer is scheduled, yet the older one hears each event first: the order of the
  // broadcast does not depend on which layer's frame drains the queue.
  newer->scheduleThink();
  nativeConsentStateReady();
  cppRewardedVideoVerified();
  EXPECT_TRUE(log_.empty()) << "natives must not reach screens in the middle of their own work";
  ASSERT_TRUE(host_.stepFrame());
  // Three lines, not four: the older layer returns true for the reward, so the newer one never
  // hears it.
  EXPECT_EQ(log_,
            (std::vector<std::string>{"older " + text(PROC_CONSENT_READY, 0), "newer " + text(PROC_CONSENT_READY, 0),
                                      "older " + text(PROC_REWARD_VERIFIED, 1)}));
  log_.clear();
  ASSERT_TRUE(host_.stepFrame());
  EXPECT_TRUE(log_.empty());
}

TEST_F(AppEventsInFrames, EventsWaitForTheFirstScreen) {
  nativeConsentStateReady();
  ASSERT_TRUE(host_.stepFrame());
  // A frame without any layer leaves the event in the queue; the first scheduled layer receives it
  // one frame later.
  EXPECT_EQ(AppEventQueue::size(), 1u);
  ListeningLayer* layer = ListeningLayer::create("first", log_);
  engine::Director::getInstance()->getRunningScene()->addChild(layer);
  layer->scheduleThink();
  ASSERT_TRUE(host_.stepFrame());
  EXPECT_EQ(log_, (std::vector<std::string>{"first " + text(PROC_CONSENT_READY, 0)}));
}

}  // namespace
