// Action timing at fixed frame steps, stopping, sequences and call-backs that reshape the tree.
#include <gtest/gtest.h>

#include "engine/Action.h"
#include "support/ParamName.h"
#include "support/engine/SceneFixture.h"

using engine::Call;
using engine::Delay;
using engine::MoveTo;
using engine::Node;
using engine::Sequence;
using engine::Vec2;
using scenetest::MarkNode;

namespace {

constexpr float kStep = 1.0f / 60;

// Tests build nodes in the fixture's scene and move time on by hand with stepFrame, so every
// position can be worked out from the steps given.
class Actions : public scenetest::SceneFixture {
 protected:
  // A logged node writes its life cycle into the transcript.
  MarkNode* add(const std::string& name, bool logged = false) {
    // A null log keeps the node silent, so that tests reading the transcript see only the lines
    // they ask for.
    MarkNode* node = MarkNode::create(name, logged ? &log_ : nullptr);
    scene_->addChild(node);
    return node;
  }
  // Steps frames until `done` or the limit; returns the 1-based frame where done became true, 0 if never.
  int framesUntil(const std::function<bool()>& done, int limit = 200) {
    // The step comes before the check, so an action that ends on its first advance gives 1 and 0
    // is free to mean never.
    for (int frame = 1; frame <= limit; ++frame) {
      host_.stepFrame(kStep);
      if (done()) return frame;
    }
    return 0;
  }
};

TEST_F(Actions, MoveToStartsWhereTheNodeIsWhenItStartsAndEndsOnTarget) {
  MarkNode* node = add("n");
  node->setPosition(10, 10);
  node->runAction(MoveTo::create(0.5f, {110, 210}));
  // Half way from the recorded start (10, 10) is (60, 110). Starting from the new place would give
  // x = 10 instead.
  node->setPosition(-90, 10);  // after the start: the action keeps its recorded start
  host_.stepFrame(0.25f);
  EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 110, 1e-3);
  host_.stepFrame(0.3f);  // overshooting the duration lands exactly on the target
  EXPECT_EQ(node->getPosition(), (Vec2{110, 210}));
  EXPECT_EQ(node->getRunningActionCount(), 0);
}

TEST_F(Actions, StoppingLeavesTheNodeInPlace) {
  MarkNode* node = add("n");
  engine::Action* move = node->runAction(MoveTo::create(1, {100, 0}));
  host_.stepFrame(0.25f);
  node->stopAction(move);
  host_.stepFrame(0.25f);
  // A quarter of the way to 100; the second quarter second adds nothing.
  EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
  EXPECT_EQ(node->getRunningActionCount(), 0);
}

struct DurationCase {
  const char* name;
  float duration;
  int expectedFrame;  // frames of 1/60 s, counting the first advance as 1
};

// 0.3 s is 18 frames and 0.5 s is 30. One and a half frames round up to 2, and a zero duration
// still needs one advance to end. Added steps of 1/60 may miss a duration by a rounding error,
// which must not cost another frame.
const DurationCase kDurationCases[] = {
    {"ZeroEndsOnFirstAdvance", 0, 1},   {"OneFrame", kStep, 1},
    {"PointThreeIsEighteen", 0.3f, 18}, {"JustOverAFrameTakesTwo", kStep * 1.5f, 2},
    {"HalfSecondIsThirty", 0.5f, 30},
};

// Actions is already a test class, so only the parameter interface is added; TestWithParam would
// bring in a second test base.
class SequenceTiming : public Actions, public testing::WithParamInterface<DurationCase> {};

TEST_P(SequenceTiming, OneStepSequenceEndsOnItsStepsFrame) {
  MarkNode* plain = add("plain");
  MarkNode* wrapped = add("wrapped");
  plain->runAction(MoveTo::create(GetParam().duration, {50, 0}));
  // Wrapping a single step must cost no extra frame, so the same move runs bare on one node and in
  // a sequence on the other.
  wrapped->runAction(Sequence::create({MoveTo::create(GetParam().duration, {50, 0})}));
  int plainDone = framesUntil([&] { return plain->getRunningActionCount() == 0; });
  EXPECT_EQ(plainDone, GetParam().expectedFrame);
  // Both advanced frame by frame together, so the wrapped one ended on the same frame.
  EXPECT_EQ(wrapped->getRunningActionCount(), 0);
  EXPECT_EQ(wrapped->getPosition(), plain->getPosition());
}

TEST_P(SequenceTiming, DelayThenCallFiresOnTheFrameTheTimeIsReached) {
  MarkNode* node = add("n");
  int calledOn = 0;
  int frame = 0;
  node->runAction(Sequence::create({Delay::create(GetParam().duration), Call::create([&] { calledOn = frame; })}));
  while (frame < 100 && calledOn == 0) {
    // Raised before the step, so the call-back records the frame it runs in, counted from 1. A
    // call that never comes leaves calledOn at 0 and the loop stops at 100.
    ++frame;
    host_.stepFrame(kStep);
  }
  EXPECT_EQ(calledOn, GetParam().expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Action, SequenceTiming, testing::ValuesIn(kDurationCases), testsupport::ParamName());

TEST_F(Actions, LeftoverTimeFlowsIntoTheNextStep) {
  MarkNode* node = add("n");
  node->runAction(Sequence::create({MoveTo::create(0.1f, {10, 0}), MoveTo::create(0.2f, {10, 20})}));
  // The first move uses 0.1 s of the 0.2 s and the rest goes to the second, which is then 0.1 s
  // into its own 0.2 s, at y = 10.
  host_.stepFrame(0.2f);  // 0.1 s into the second step: half way up
  EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
  EXPECT_NEAR(node->getPositionY(), 10, 1e-3);
  host_.stepFrame(0.1f);
  EXPECT_EQ(node->getPosition(), (Vec2{10, 20}));
}

TEST_F(Actions, SequenceLastsTheSumOfItsStepsWhenStepsEndWithinTheTolerance) {
  // Each step ends a little short of its 0.1 s (within 1e-6); the shortfalls must not add up, so the
  // sequence ends on the frame its whole 0.2 s is reached: 5 frames, as 4 x dt < 0.2 - 1e-6.
  constexpr float kDt = 0.05f - 4e-7f;
  MarkNode* node = add("n");
  int calledOn = 0;
  int frame = 0;
  node->runAction(
      Sequence::create({Delay::create(0.1f), Delay::create(0.1f), Call::create([&] { calledOn = frame; })}));
  while (frame < 20 && calledOn == 0) {
    ++frame;
    host_.stepFrame(kDt);
  }
  // Two frames are 0.8 millionths short of 0.1 s, within the tolerance, so the first delay ends
  // there. Four are 1.6 millionths short of 0.2 s, outside it. Ending on frame 4 would mean each
  // step had been forgiven its shortfall separately.
  EXPECT_EQ(calledOn, 5);
}

TEST_F(Actions, StepStartingOnABorrowedInstantDoesNotMoveBackwards) {
  constexpr float kDt = 0.05f - 4e-7f;
  MarkNode* node = add("n");
  node->setPosition(10, 0);
  node->runAction(Sequence::create({Delay::create(0.1f), MoveTo::create(0.1f, {20, 0})}));
  host_.stepFrame(kDt);
  host_.stepFrame(kDt);  // the delay ends a hair short; the move has not really begun
  // The delay ends about 8e-7 s early, so the move starts with slightly negative time. Unless that
  // is held at zero, x would be about 10 - 10 * 8e-6, just under its start.
  EXPECT_GE(node->getPositionX(), 10.0f);
}

TEST_F(Actions, SecondStepStartsFromWhereTheNodeIsWhenReached) {
  MarkNode* node = add("n");
  node->runAction(Sequence::create({Delay::create(0.1f), MoveTo::create(0.1f, {100, 0})}));
  node->setPosition(50, 0);  // before the move step starts
  // The move is 0.05 s into its 0.1 s: half way from 50 to 100 is 75. A start recorded when the
  // sequence was run would give 50.
  host_.stepFrame(0.15f);
  EXPECT_NEAR(node->getPositionX(), 75, 1e-3);
}

TEST_F(Actions, ActionRunFromACallBackStartsNextFrame) {
  MarkNode* node = add("n");
  std::vector<Vec2> positions;
  // The first frame only fires the call, and the new move waits. It covers half its two frames on
  // the second frame and ends on the third.
  node->runAction(Call::create([&] { node->runAction(MoveTo::create(2 * kStep, {100, 0})); }));
  for (int i = 0; i < 3; ++i) {
    host_.stepFrame(kStep);
    positions.push_back(node->getPosition());
  }
  EXPECT_EQ(positions[0], (Vec2{0, 0}));
  EXPECT_NEAR(positions[1].x, 50, 1e-3);
  EXPECT_EQ(positions[2], (Vec2{100, 0}));
}

TEST_F(Actions, ActionRunFromATimerAdvancesThatFrame) {
  MarkNode* node = add("n");
  // Timers fire before actions advance within a frame, so the move already gets its first half,
  // unlike one run from an action's call-back.
  node->scheduleOnce([&](float) { node->runAction(MoveTo::create(2 * kStep, {100, 0})); }, 0, "start");
  host_.stepFrame(kStep);
  EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
}

TEST_F(Actions, StopByTagStopsOnlyThatAction) {
  MarkNode* node = add("n");
  engine::Action* move = MoveTo::create(1, {100, 0});
  move->setTag(static_cast<int>(0xc0c05002u));
  engine::Action* scale = engine::ScaleTo::create(1, 3);
  scale->setTag(4);
  engine::Action* otherMove = MoveTo::create(1, {0, 100});
  otherMove->setTag(static_cast<int>(0xc0c05002u));
  node->runAction(move);
  node->runAction(scale);
  node->runAction(otherMove);  // same tag, run later
  // Of two actions with the same tag, the one run first is found, and stopping by tag takes that
  // one alone; the next lookup then finds the other.
  EXPECT_EQ(node->getActionByTag(static_cast<int>(0xc0c05002u)), move);
  node->stopActionByTag(static_cast<int>(0xc0c05002u));
  EXPECT_EQ(node->getActionByTag(static_cast<int>(0xc0c05002u)), otherMove);
  EXPECT_EQ(node->getActionByTag(4), scale);
  EXPECT_EQ(node->getActionByTag(99), nullptr);
  EXPECT_EQ(node->getRunningActionCount(), 2);
  host_.stepFrame(0.5f);
  // Half way through, the scale is between 1 and 3 and the surviving move is at y = 50. The
  // stopped move never advanced, so x is still 0.
  EXPECT_NEAR(node->getScale(), 2, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
  EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
}

TEST_F(Actions, StopAllLeavesChildrensActions) {
  MarkNode* parent = add("p");
  MarkNode* child = MarkNode::create("c");
  parent->addChild(child);
  parent->runAction(MoveTo::create(1, {10, 0}));
  child->runAction(MoveTo::create(1, {10, 0}));
  // The child's own action stays: stopping does not go down the tree.
  parent->stopAllActions();
  EXPECT_EQ(parent->getRunningActionCount(), 0);
  EXPECT_EQ(child->getRunningActionCount(), 1);
}

TEST_F(Actions, CallBackRemovingItsOwnTargetFinishesSafely) {
  MarkNode* node = add("n", true);
  host_.stepFrame();  // only the scene holds the node now
  // Drops the lines written while the node entered the scene.
  log_.clear();
  node->runAction(Sequence::create({Call::create([&] {
                                      log_.add("call");
                                      node->removeFromParent();
                                      log_.add("after remove");
                                    }),
                                    Call::create([&] { log_.add("never"); })}));
  host_.stepFrame();
  // The target lived until the advance returned; removal cleaned up, so the second step never ran.
  EXPECT_EQ(log_.text(), "call\nexit n\ncleanup n\nafter remove\ndestroy n\n");
}

TEST_F(Actions, RemoveFromParentActsOnItsFirstAdvance) {
  MarkNode* node = add("n", true);
  host_.stepFrame();
  node->runAction(Sequence::create({Delay::create(2 * kStep), engine::RemoveFromParent::create()}));
  host_.stepFrame(kStep);
  // One of the delay's two frames has passed, so the node must still be there. The next frame ends
  // the delay and removes the node in the same advance.
  EXPECT_EQ(node->getParent(), scene_);
  log_.clear();
  host_.stepFrame(kStep);
  EXPECT_EQ(log_.text(), "exit n\ncleanup n\ndestroy n\n");
}

TEST_F(Actions, StoppingInsideASequenceSkipsTheRestOfTheSameAdvance) {
  MarkNode* node = add("n");
  // Declared apart from its assignment because the call-back captures it by reference. The
  // call-back first runs in stepFrame, when runAction has already returned the pointer.
  engine::Action* sequence = nullptr;
  sequence = node->runAction(Sequence::create({Call::create([&] {
                                                 log_.add("first");
                                                 node->stopAction(sequence);
                                               }),
                                               Call::create([&] { log_.add("second"); })}));
  host_.stepFrame();
  // A second frame shows that the second call is dropped and not merely put off.
  host_.stepFrame();
  EXPECT_EQ(log_.text(), "first\n");
}

TEST_F(Actions, FinishedActionCountsAsRunningDuringItsCallBack) {
  MarkNode* node = add("n");
  // Starts at -1 so that a call-back that never ran differs from one that counted nothing.
  int countInside = -1;
  node->runAction(Call::create([&] { countInside = node->getRunningActionCount(); }));
  host_.stepFrame();
  EXPECT_EQ(countInside, 1);
  EXPECT_EQ(node->getRunningActionCount(), 0);
}

TEST_F(Actions, NotRunningNodesAndAPausedDirectorDoNotAdvance) {
  // Held by a reference because it has no parent to keep it alive across the frames.
  engine::RefPtr<MarkNode> detached(MarkNode::create("d"));
  MarkNode* node = add("n");
  detached->runAction(MoveTo::create(0.1f, {10, 0}));
  node->runAction(MoveTo::create(0.1f, {10, 0}));
  director()->pause();
  host_.stepFrame(0.05f);
  EXPECT_EQ(node->getPositionX(), 0);
  director()->resume();
  host_.stepFrame(0.05f);
  EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
  EXPECT_EQ(detached->getPositionX(), 0);
  // The detached node has missed two frames of 0.05 s, as long as its whole move. Had that time
  // been counted, it would stand at 10 after the next step and not at 5.
  scene_->addChild(detached.get());
  host_.stepFrame(0.05f);
  EXPECT_NEAR(detached->getPositionX(), 5, 1e-3);  // nothing accumulated while off-scene
}

TEST_F(Actions, FadeAndScaleEndExactly) {
  MarkNode* node = add("n");
  node->setOpacity(0);
  node->runAction(engine::FadeTo::create(0.3f, 200));
  node->runAction(engine::ScaleTo::create(0.3f, 2, 0.5f));
  host_.stepFrame(0.15f);
  EXPECT_EQ(node->getOpacity(), 100);
  host_.stepFrame(0.15f);
  EXPECT_EQ(node->getOpacity(), 200);
  EXPECT_EQ(node->getScaleX(), 2);
  EXPECT_EQ(node->getScaleY(), 0.5f);
}

TEST_F(Actions, EmptySequenceAndNullStepsEndAtOnce) {
  MarkNode* node = add("n");
  node->runAction(Sequence::create(std::vector<engine::TimedAction*>{}));
  // Null steps are skipped, so the call between them still runs, and in the first frame.
  node->runAction(Sequence::create({nullptr, Call::create([&] { log_.add("call"); }), nullptr}));
  host_.stepFrame();
  EXPECT_EQ(node->getRunningActionCount(), 0);
  EXPECT_EQ(log_.text(), "call\n");
}

TEST_F(Actions, ActionsAdvanceInRunOrderAcrossNodes) {
  MarkNode* a = add("a");
  MarkNode* b = add("b");
  b->runAction(Call::create([&] { log_.add("b first"); }));
  a->runAction(Call::create([&] { log_.add("a second"); }));
  b->runAction(Call::create([&] { log_.add("b third"); }));
  host_.stepFrame();
  // Actions form one order across all nodes. Advancing node by node would put both of b's lines
  // ahead of a's.
  EXPECT_EQ(log_.text(), "b first\na second\nb third\n");
}

}  // namespace
