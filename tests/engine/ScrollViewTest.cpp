/*
 * Drives a scroll view through the Director and checks where its inner container ends up after
 * jumps, timed scrolls, size changes and drags, and also how children are routed and clipped. The
 * fixture starts a scene on a recording null backend, and the tests advance time in steps of 1/60
 * s and send touches straight to the input dispatcher. Most results are read from the inner
 * container's y, which runs from view height minus inner height at the top to 0 at the bottom. The
 * parameterised suites derive from the same fixture, and its TearDown shuts the Director down
 * between tests.
 */
#include "engine/ScrollView.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/InputDispatcher.h"
#include "engine/Scene.h"
#include "engine/backend/null/NullRenderBackend.h"

using engine::Director;
using engine::Size;
using engine::TouchPhase;
using engine::Vec2;

namespace {

constexpr float kDt = 1.0f / 60;

// A running scene with a 200 × 100 view at (50, 50) over content 400 high: y runs from −300 to 0.
class ScrollView : public testing::Test {
 protected:
  void SetUp() override {
    renderer_.setRecording(true);
    Director::getInstance()->setRenderBackend(&renderer_);
    scene_ = engine::Scene::create();
    Director::getInstance()->startWithScene(scene_);
    Director::getInstance()->runFrame(kDt);
    view_ = engine::ScrollView::create();
    view_->setPosition({50, 50});
    view_->setContentSize({200, 100});
    // The inner height exceeds the view's by 300, which is the whole scroll range, and y starts at
    // 100 - 400 = -300. The numbers expected further down follow from these two sizes.
    view_->setInnerContainerSize({200, 400});
    scene_->addChild(view_);
  }
  // The Director was given a pointer to the renderer_ member. gtest calls TearDown before it
  // destroys the fixture, so the backend still exists during the shutdown.
  void TearDown() override { Director::getInstance()->shutdown(); }

  float innerY() const { return view_->getInnerContainer()->getPositionY(); }
  static void frames(int count) {
    for (int i = 0; i < count; ++i) Director::getInstance()->runFrame(kDt);
  }
  // Uses touch id 0 throughout, so a test plays a single finger and has to send Began before Moved
  // or Ended. Points are in world coordinates, not in the view's.
  static void touch(TouchPhase phase, Vec2 world) {
    Director::getInstance()->getInputDispatcher()->dispatchTouch(phase, 0, world);
  }

  engine::NullRenderBackend renderer_;
  engine::Scene* scene_ = nullptr;
  engine::ScrollView* view_ = nullptr;
};

TEST_F(ScrollView, Defaults) {
  engine::ScrollView* fresh = engine::ScrollView::create();
  EXPECT_EQ(fresh->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(fresh->getDirection(), engine::ScrollDirection::Vertical);
  EXPECT_TRUE(fresh->isTouchEnabled());
  EXPECT_FALSE(fresh->isBounceEnabled());
  EXPECT_EQ(fresh->getInnerContainer()->getAnchorPoint(), Vec2(0, 0));
  // A fresh view has nothing to scroll, and that reads as the top.
  EXPECT_FLOAT_EQ(fresh->getScrollPercent(), 0);
  fresh->setBounceEnabled(true);
  EXPECT_TRUE(fresh->isBounceEnabled());
}

TEST_F(ScrollView, StartsAtTheTop) {
  EXPECT_FLOAT_EQ(innerY(), -300);
  EXPECT_FLOAT_EQ(view_->getInnerContainer()->getPositionX(), 0);
  EXPECT_FLOAT_EQ(view_->getScrollPercent(), 0);
}

// Between the limits expectedY is -300 * (1 - requested / 100), so 25 gives -225. Requests outside
// 0 to 100 are brought to the nearer end, and the percentage read back shows the limited value.
struct PercentCase {
  const char* name;
  float requested;
  float expectedY;
  float expectedPercent;
};

const PercentCase kPercentCases[] = {
    {"Top", 0, -300, 0},
    {"Bottom", 100, 0, 100},
    {"Middle", 50, -150, 50},
    {"Quarter", 25, -225, 25},
    {"AboveHundredClamped", 150, 0, 100},
    {"NegativeClamped", -20, -300, 0},
};

class ScrollViewPercent : public ScrollView, public testing::WithParamInterface<PercentCase> {};

// A time of 0 takes effect inside the call: no frame is run before the checks, and no scroll may
// be left pending.
TEST_P(ScrollViewPercent, JumpsWithoutTime) {
  view_->scrollToPercent(GetParam().requested, 0, false);
  EXPECT_FLOAT_EQ(innerY(), GetParam().expectedY);
  EXPECT_FLOAT_EQ(view_->getScrollPercent(), GetParam().expectedPercent);
  EXPECT_FALSE(view_->isScrolling());
}

INSTANTIATE_TEST_SUITE_P(ScrollView, ScrollViewPercent, testing::ValuesIn(kPercentCases), testsupport::ParamName());

struct SizeCase {
  const char* name;
  Size view;
  Size inner;
  Size expected;
};

const SizeCase kSizeCases[] = {
    {"LargerInnerKept", {200, 100}, {300, 500}, {300, 500}},
    {"SmallerInnerRaised", {200, 100}, {50, 40}, {200, 100}},
    {"EachAxisRaisedAlone", {200, 100}, {50, 400}, {200, 400}},
    {"ZeroInnerRaised", {200, 100}, {0, 0}, {200, 100}},
};

class ScrollViewSize : public ScrollView, public testing::WithParamInterface<SizeCase> {};

// Width and height are raised separately: an inner size of 50 by 400 in a 200 by 100 view becomes
// 200 by 400.
TEST_P(ScrollViewSize, InnerNeverSmallerThanView) {
  view_->setContentSize(GetParam().view);
  view_->setInnerContainerSize(GetParam().inner);
  EXPECT_EQ(view_->getInnerContainerSize(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(ScrollView, ScrollViewSize, testing::ValuesIn(kSizeCases), testsupport::ParamName());

TEST_F(ScrollView, GrowingTheViewRaisesTheInner) {
  // The inner size was 200 by 400, so both sides grow with the view. The range is then 600 - 600 =
  // 0, and the percentage cannot be had by dividing by it.
  view_->setContentSize({250, 600});
  EXPECT_EQ(view_->getInnerContainerSize(), Size(250, 600));
  EXPECT_FLOAT_EQ(view_->getScrollPercent(), 0);
  view_->scrollToPercent(100, 0, false);
  EXPECT_FLOAT_EQ(innerY(), 0);
  EXPECT_FLOAT_EQ(view_->getScrollPercent(), 0);  // nothing to scroll: always the top
}

// The view is scrolled away from the top before each change, so a position that was merely kept
// would show. The new top is 100 - 250 = -150, and after the view shrinks 50 - 250 = -200.
TEST_F(ScrollView, SizeChangeScrollsBackToTheTop) {
  view_->scrollToPercent(100, 0, false);
  view_->setInnerContainerSize({200, 250});
  EXPECT_FLOAT_EQ(innerY(), -150);
  view_->scrollToPercent(60, 0, false);
  view_->setContentSize({200, 50});
  EXPECT_FLOAT_EQ(innerY(), -200);
  EXPECT_FLOAT_EQ(view_->getScrollPercent(), 0);
}

TEST_F(ScrollView, SizeChangeStopsATimedScroll) {
  view_->scrollToPercent(100, 1, false);
  frames(3);
  view_->setInnerContainerSize({200, 300});
  EXPECT_FALSE(view_->isScrolling());
  // A scroll that was still running would move the content away from the new top of 100 - 300 =
  // -200 in these frames.
  frames(3);
  EXPECT_FLOAT_EQ(innerY(), -200);
}

TEST_F(ScrollView, TimedScrollLandsExactlyOnTarget) {
  // 0.1 s at 1/60 s: the sixth frame reaches the time.
  view_->scrollToPercent(100, 0.1f, false);
  float last = innerY();
  for (int frame = 1; frame <= 5; ++frame) {
    frames(1);
    EXPECT_GT(innerY(), last) << "frame " << frame;
    EXPECT_LT(innerY(), 0) << "frame " << frame;
    last = innerY();
  }
  frames(1);
  // Compared exactly: the last step has to set the target itself, because adding up six float
  // steps may end slightly beside it. The extra frames below show that the finished scroll no
  // longer moves the content.
  EXPECT_EQ(innerY(), 0.0f);
  EXPECT_EQ(view_->getScrollPercent(), 100.0f);
  EXPECT_FALSE(view_->isScrolling());
  frames(5);
  EXPECT_EQ(innerY(), 0.0f);
}

TEST_F(ScrollView, TimedScrollToAnUnevenTarget) {
  view_->scrollToPercent(15, 0.1f, true);
  frames(6);
  // The expectation uses float arithmetic for -300 * 0.85, about -255, and must match to the bit.
  // The percentage is worked back from the position, so it gets a small tolerance.
  EXPECT_EQ(innerY(), -300 * (1 - 0.15f));
  EXPECT_NEAR(view_->getScrollPercent(), 15, 1e-4);
}

// The third value is the position at half the time; both kinds of scroll start and finish at the
// same places.
struct EasingCase {
  const char* name;
  bool attenuated;
  float expectedY;  // halfway through a 0.1 s scroll from −300 to 0
};

// At half the time the linear scroll has 150 left to go, the eased one 300 * 0.125 = 37.5.
const EasingCase kEasingCases[] = {
    {"Linear", false, -150}, {"EasesOut", true, -37.5f},  // 1 − (1 − 0.5)³ = 0.875 of the way
};

class ScrollViewEasing : public ScrollView, public testing::WithParamInterface<EasingCase> {};

TEST_P(ScrollViewEasing, HalfwayPosition) {
  view_->scrollToPercent(100, 0.1f, GetParam().attenuated);
  frames(3);  // 3/60 s = half the time
  EXPECT_NEAR(innerY(), GetParam().expectedY, 0.01);
  frames(3);
  EXPECT_EQ(innerY(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(ScrollView, ScrollViewEasing, testing::ValuesIn(kEasingCases), testsupport::ParamName());

// Thirty frames are half of the one-second scroll, hence about -150. The second scroll starts from
// there and takes six frames. If the first were still running it would pull the content on towards
// 0.
TEST_F(ScrollView, NewScrollReplacesRunningOne) {
  view_->scrollToPercent(100, 1, false);
  frames(30);
  const float halfway = innerY();
  EXPECT_NEAR(halfway, -150, 1);
  view_->scrollToPercent(0, 0.1f, false);
  frames(1);
  EXPECT_LT(innerY(), halfway);  // heading back up from where it was
  frames(5);
  EXPECT_EQ(innerY(), -300.0f);
  EXPECT_FLOAT_EQ(view_->getScrollPercent(), 0);
}

TEST_F(ScrollView, TimedScrollWaitsWhileOffScene) {
  // The frames below run while the view has no parent, so the test needs its own reference. The
  // removal passes false so that cleanup does not cancel the scroll.
  view_->retain();
  view_->removeFromParent(false);
  view_->scrollToPercent(100, 0.1f, false);
  frames(10);
  EXPECT_FLOAT_EQ(innerY(), -300);
  scene_->addChild(view_);
  view_->release();
  // The ten frames off the scene would have been enough to finish, yet the full six are needed
  // after the return, so none of the earlier time was counted.
  frames(6);
  EXPECT_EQ(innerY(), 0.0f);
}

// The view passes children on to its inner container along with z and tag, and removal takes the
// same way. The container is the view's one direct child, so removeAllChildren must empty it
// without removing it.
TEST_F(ScrollView, ChildrenGoIntoTheInnerContainer) {
  engine::Node* text = engine::Node::create();
  view_->addChild(text, 3, 42);
  EXPECT_EQ(text->getParent(), view_->getInnerContainer());
  EXPECT_EQ(text->getLocalZOrder(), 3);
  EXPECT_EQ(text->getTag(), 42);
  view_->removeChild(text);
  EXPECT_TRUE(view_->getInnerContainer()->getChildren().empty());

  view_->addChild(engine::Node::create());
  view_->addChild(engine::Node::create());
  view_->removeAllChildren();
  EXPECT_TRUE(view_->getInnerContainer()->getChildren().empty());
  ASSERT_EQ(view_->getChildren().size(), 1u);
  EXPECT_EQ(view_->getChildren()[0], view_->getInnerContainer());
}

TEST_F(ScrollView, ContentClippedToTheView) {
  engine::DrawNode* lines = engine::DrawNode::create();
  lines->drawLine({0, 0}, {10, 0}, engine::Color4F(1, 1, 1, 1));
  view_->addChild(lines);
  frames(1);
  const auto& records = renderer_.getLastFrame();
  // A clip push, the line and the pop make three records. The line's corners are kept as drawn,
  // with y = 50 - 300 = -250, well outside the clip: the clip is noted beside the quad and does
  // not cut it.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].kind, engine::DrawRecord::Kind::PushClip);
  ASSERT_TRUE(records[1].clipped);
  EXPECT_EQ(records[1].clip, engine::Rect(50, 50, 200, 100));
  // The content's bottom sits 300 below the view's bottom at the top position.
  EXPECT_EQ(records[1].corners[0], Vec2(50, -250));
}

// Sixty units up turn -300 into -240, which is 60 / 300 = 20 percent. Each move is added to the
// limited position: after overshooting to y 1000, going back by 100 gives -100 at once. Measured
// from the start of the touch, the content would still be held at 0.
TEST_F(ScrollView, DraggingMovesTheContentWithinRange) {
  touch(TouchPhase::Began, {100, 100});
  touch(TouchPhase::Moved, {100, 160});  // finger up: content follows up
  EXPECT_FLOAT_EQ(innerY(), -240);
  EXPECT_FLOAT_EQ(view_->getScrollPercent(), 20);
  touch(TouchPhase::Moved, {100, 1000});
  EXPECT_FLOAT_EQ(innerY(), 0);
  touch(TouchPhase::Moved, {100, 900});
  EXPECT_FLOAT_EQ(innerY(), -100);
  touch(TouchPhase::Moved, {100, -1000});
  EXPECT_FLOAT_EQ(innerY(), -300);
  touch(TouchPhase::Ended, {100, -1000});
  // No inertia after release.
  frames(10);
  EXPECT_FLOAT_EQ(innerY(), -300);
}

// Sixty world units are only 30 in a view scaled by 2, so the content moves from -300 to -270 and
// stays under the finger.
TEST_F(ScrollView, DragInScaledViewUsesViewUnits) {
  view_->setScale(2);  // the view now covers (50..450, 50..250)
  touch(TouchPhase::Began, {300, 100});
  touch(TouchPhase::Moved, {300, 160});
  EXPECT_FLOAT_EQ(innerY(), -270);
}

// The position after the drag is stored and compared five frames later; a timed scroll left
// running would have carried the content on.
TEST_F(ScrollView, DragStopsATimedScroll) {
  view_->scrollToPercent(100, 1, false);
  frames(2);
  touch(TouchPhase::Began, {100, 100});
  touch(TouchPhase::Moved, {100, 110});
  const float dragged = innerY();
  EXPECT_FALSE(view_->isScrolling());
  frames(5);
  EXPECT_FLOAT_EQ(innerY(), dragged);
  touch(TouchPhase::Ended, {100, 110});
}

TEST_F(ScrollView, TouchesTakenOnlyOnTheVisibleEnabledView) {
  int behind = 0;
  engine::TouchListener* listener = engine::TouchListener::create();
  // Returning false means this listener claims no touch, so it only counts those that get past the
  // view. The view is asked first; when it takes a touch, the counter stands still.
  listener->onTouchBegan = [&behind](engine::Touch*, engine::Event*) {
    ++behind;
    return false;
  };
  Director::getInstance()->getInputDispatcher()->addListener(listener, 5);

  auto drag = [](Vec2 from) {
    touch(TouchPhase::Began, from);
    touch(TouchPhase::Moved, from + Vec2(0, 50));
    touch(TouchPhase::Ended, from + Vec2(0, 50));
  };
  drag({10, 10});  // outside the view
  EXPECT_EQ(behind, 1);
  view_->setTouchEnabled(false);
  drag({100, 100});
  EXPECT_EQ(behind, 2);
  view_->setTouchEnabled(true);
  // Hides the scene and not the view, so the view has to consider its ancestors' visibility as
  // well as its own flag.
  scene_->setVisible(false);
  drag({100, 100});
  EXPECT_EQ(behind, 3);
  EXPECT_FLOAT_EQ(innerY(), -300);

  scene_->setVisible(true);
  drag({100, 100});
  EXPECT_EQ(behind, 3);  // taken and swallowed
  EXPECT_FLOAT_EQ(innerY(), -250);
}

// The same 50-unit drag would bring the content to -250 in a vertical view; with no direction set
// it must stay at the top.
TEST_F(ScrollView, NoDirectionNoDragging) {
  view_->setDirection(engine::ScrollDirection::None);
  touch(TouchPhase::Began, {100, 100});
  touch(TouchPhase::Moved, {100, 150});
  touch(TouchPhase::Ended, {100, 150});
  EXPECT_FLOAT_EQ(innerY(), -300);
}

}  // namespace
