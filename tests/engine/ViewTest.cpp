// Resolution policies on phone and tablet frames, and touches mapped from frame pixels into the world.
#include <gtest/gtest.h>

#include "engine/InputDispatcher.h"
#include "engine/View.h"
#include "support/ParamName.h"
#include "support/engine/SceneFixture.h"

using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

namespace {

// One frame and design size under a policy, with the visible world size and the pixels per world
// unit that must result.
struct PolicyCase {
  const char* name;
  Size frame;
  Size design;
  ResolutionPolicy policy;
  Size visible;
  float scale;
};

// The landscape game designs for a fixed height, the portrait one for a fixed width.
const PolicyCase kPolicyCases[] = {
    {"PhoneLandscapeFixedHeight", {1920, 1080}, {1280, 720}, ResolutionPolicy::FixedHeight, {1280, 720}, 1.5f},
    {"PhonePortraitFixedHeight", {1080, 1920}, {1280, 720}, ResolutionPolicy::FixedHeight, {405, 720}, 2.6666667f},
    {"TabletFixedHeight", {2048, 1536}, {1280, 720}, ResolutionPolicy::FixedHeight, {960, 720}, 2.1333333f},
    {"PhoneLandscapeFixedWidth", {1920, 1080}, {720, 1280}, ResolutionPolicy::FixedWidth, {720, 405}, 2.6666667f},
    {"PhonePortraitFixedWidth", {1080, 1920}, {720, 1280}, ResolutionPolicy::FixedWidth, {720, 1280}, 1.5f},
    {"TabletFixedWidth", {2048, 1536}, {720, 1280}, ResolutionPolicy::FixedWidth, {720, 540}, 2.8444445f},
    {"NotRounded", {1920, 1080}, {1024, 768}, ResolutionPolicy::FixedHeight, {1365.3334f, 768}, 1.40625f},
};

class ResolutionPolicies : public scenetest::SceneFixture, public testing::WithParamInterface<PolicyCase> {
 protected:
  // gtest sets the parameter before it constructs the fixture, so the row's frame size can already
  // be passed to the base here.
  ResolutionPolicies() : SceneFixture(GetParam().frame) {}
};

TEST_P(ResolutionPolicies, GiveTheVisibleSize) {
  const PolicyCase& c = GetParam();
  engine::View* view = director()->getView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getVisibleSize(), c.frame);  // before a design resolution: the frame, scale 1
  view->setDesignResolution(c.design.width, c.design.height, c.policy);
  // With a fixed height the scale is frame height over design height, and the width follows from
  // it. The tablet row gives 1536 / 720 = 2.1333, then 2048 / 2.1333 = 960. A fixed width swaps
  // the two axes.
  EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 1e-3);
  EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 1e-3);
  // The design resolution reads back as adjusted by the policy, not as passed in: 960 by 720 on
  // that tablet, not 1280 by 720.
  EXPECT_EQ(view->getDesignResolution(), view->getVisibleSize());
  EXPECT_EQ(director()->getVisibleSize(), view->getVisibleSize());
  EXPECT_NEAR(view->getScale(), c.scale, 1e-5);
}

TEST_P(ResolutionPolicies, TouchesMapThroughThePolicy) {
  const PolicyCase& c = GetParam();
  engine::View* view = director()->getView();
  view->setDesignResolution(c.design.width, c.design.height, c.policy);
  Size visible = view->getVisibleSize();
  // Frame corners: top-left pixel is the world's top-left, bottom-right the world's bottom-right.
  EXPECT_NEAR(view->frameToWorld({0, 0}).y, visible.height, 1e-3);
  // Frame y grows downward and world y upward, so the largest pixel row maps to world y 0.
  Vec2 bottomRight = view->frameToWorld({c.frame.width, c.frame.height});
  EXPECT_NEAR(bottomRight.x, visible.width, 1e-2);
  EXPECT_NEAR(bottomRight.y, 0, 1e-2);

  // A node in the world's centre receives the touch at the frame's centre.
  scenetest::MarkNode* target = scenetest::MarkNode::create("target");
  target->setContentSize({20, 20});
  // The centred anchor makes the position below the middle of the 20 by 20 box, so it reaches 10
  // units to each side of the touch.
  target->setAnchorPoint({0.5f, 0.5f});
  target->setPosition(visible.width / 2, visible.height / 2);
  scene_->addChild(target);
  // A location outside the visible world, so a listener that never runs fails the checks below
  // instead of passing by chance.
  Vec2 seen{-1, -1};
  bool hit = false;
  auto* listener = engine::TouchListener::create();
  // Captures the locals by reference, so it must not be called once the test body has returned.
  // The checks read them right after the touch, which therefore has to be delivered within that
  // call.
  listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
    seen = touch->getLocation();
    hit = target->hitTest(touch->getLocation());
    return true;
  };
  director()->getInputDispatcher()->addListener(listener, target);
  host_.touch(engine::TouchPhase::Began, 0, {c.frame.width / 2, c.frame.height / 2});
  EXPECT_NEAR(seen.x, visible.width / 2, 1e-2);
  EXPECT_NEAR(seen.y, visible.height / 2, 1e-2);
  EXPECT_TRUE(hit);
  // And back: the world point converts to the same pixels.
  Vec2 pixels = view->worldToFrame(seen);
  // The tolerance is wider than for the sizes because the point has been through the float
  // conversion in both directions.
  EXPECT_NEAR(pixels.x, c.frame.width / 2, 1e-2);
  EXPECT_NEAR(pixels.y, c.frame.height / 2, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(View, ResolutionPolicies, testing::ValuesIn(kPolicyCases), testsupport::ParamName());

TEST(ViewFrame, ResizeKeepsDesignAndPolicyAndIgnoresNonPositive) {
  engine::AutoreleasePool pool;
  engine::View* view = engine::View::createHeadless("t", {1920, 1080});
  view->setDesignResolution(1280, 720, ResolutionPolicy::FixedHeight);
  view->setFrameSize(1080, 1920);
  // The new frame is refitted to the design height given earlier: 1920 / 720 = 2.6667, and 1080 /
  // 2.6667 = 405. Refitting from the previous visible size would lose the original design.
  EXPECT_NEAR(view->getVisibleSize().width, 405, 1e-3);
  EXPECT_EQ(view->getVisibleSize().height, 720);
  // A size that is zero or negative leaves the last valid frame in place, here 1080 by 1920.
  view->setFrameSize(0, -5);
  EXPECT_EQ(view->getFrameSize(), (Size{1080, 1920}));
  EXPECT_EQ(view->getTitle(), "t");
}

}  // namespace
