// Touch and key delivery: front-most first, claims, swallowing, and listeners coming and going mid-dispatch.
#include <gtest/gtest.h>

#include "engine/InputDispatcher.h"
#include "support/ParamName.h"
#include "support/engine/SceneFixture.h"

using engine::KeyCode;
using engine::Node;
using engine::TouchListener;
using engine::TouchPhase;
using engine::Vec2;
using scenetest::MarkNode;

namespace {

// The listeners write one line per call to the shared log_, and the tests compare the whole text.
// That checks the order and also that nobody else was called.
class InputDispatch : public scenetest::SceneFixture {
 protected:
  engine::InputDispatcher* input() { return director()->getInputDispatcher(); }

  // A listener that logs every phase under `label` and answers began with `claims`.
  TouchListener* listen(const std::string& label, bool claims, bool swallows) {
    TouchListener* listener = TouchListener::create();
    listener->setSwallowing(swallows);
    // The label and the answer are captured by value, because the callback runs long after this
    // function has returned.
    listener->onTouchBegan = [this, label, claims](engine::Touch* touch, engine::Event*) {
      log_.add(label + " began " + std::to_string(touch->getId()));
      return claims;
    };
    listener->onTouchMoved = [this, label](engine::Touch*, engine::Event*) { log_.add(label + " moved"); };
    listener->onTouchEnded = [this, label](engine::Touch*, engine::Event*) { log_.add(label + " ended"); };
    listener->onTouchCancelled = [this, label](engine::Touch*, engine::Event*) { log_.add(label + " cancelled"); };
    listener->onTouchHeld = [this, label](engine::Touch* touch, engine::Event*) {
      log_.add(label + " held at " + std::to_string(static_cast<int>(touch->getLocation().x)));
    };
    return listener;
  }
  // Ties the listener to a node, so its turn follows the node's place in the scene. The listener
  // is returned so that a test can disable it or replace a handler.
  TouchListener* listenOn(Node* node, const std::string& label, bool claims, bool swallows) {
    TouchListener* listener = listen(label, claims, swallows);
    input()->addListener(listener, node);
    return listener;
  }
  // The parent keeps the node alive and the returned pointer is a plain view of it. Siblings with
  // equal z lie in the order they were added, the latest in front.
  MarkNode* add(Node* parent, const std::string& name, int z = 0) {
    MarkNode* node = MarkNode::create(name);
    parent->addChild(node, z);
    return node;
  }
  // One complete touch. Its three points differ, so that a mixed-up start, previous or current
  // location can be noticed.
  void tap(int id = 0) {
    input()->dispatchTouch(TouchPhase::Began, id, {10, 10});
    input()->dispatchTouch(TouchPhase::Moved, id, {11, 11});
    input()->dispatchTouch(TouchPhase::Ended, id, {12, 12});
  }
};

TEST_F(InputDispatch, FrontMostNodeFirstThenFixedPriorities) {
  MarkNode* back = add(scene_, "back", 0);
  MarkNode* front = add(scene_, "front", 1);
  MarkNode* under = add(front, "under", -1);  // drawn before front, so behind it
  MarkNode* top = add(front, "top", 0);
  input()->addListener(listen("late", false, false), 5);
  input()->addListener(listen("first", false, false), -20);
  input()->addListener(listen("second", false, false), -10);
  listenOn(back, "back", false, false);
  listenOn(under, "under", false, false);
  listenOn(front, "front", false, false);
  listenOn(top, "top", false, false);
  listenOn(top, "top-newer", false, false);
  // Nobody claims, so the event passes through the whole order: negative priorities from the
  // lowest up (-20, -10), then nodes from front to back, then the positive priority 5. On one node
  // the newer listener comes first, so "top-newer" is ahead of "top".
  input()->dispatchTouch(TouchPhase::Began, 0, {0, 0});
  EXPECT_EQ(log_.text(),
            "first began 0\nsecond began 0\ntop-newer began 0\ntop began 0\nfront began 0\nunder began 0\n"
            "back began 0\nlate began 0\n");
}

TEST_F(InputDispatch, OrderIgnoresVisibilityAndFollowsZChanges) {
  MarkNode* a = add(scene_, "a");
  MarkNode* b = add(scene_, "b");
  listenOn(a, "a", false, false);
  listenOn(b, "b", false, false);
  // Hiding b does not cost it its turn: it was added later, so it still comes before a.
  b->setVisible(false);
  input()->dispatchTouch(TouchPhase::Began, 0, {0, 0});
  a->setLocalZOrder(3);
  // A new id starts a separate touch, for which a, now at z 3, comes before b.
  input()->dispatchTouch(TouchPhase::Began, 1, {0, 0});
  EXPECT_EQ(log_.text(), "b began 0\na began 0\na began 1\nb began 1\n");
}

struct ClaimCase {
  const char* name;
  bool frontClaims;
  // Has an effect only together with a claim: the refused case sets it, and the back listener
  // still gets the touch.
  bool frontSwallows;
  bool backClaims;
  const char* expected;
};

const ClaimCase kClaimCases[] = {
    {"SwallowedBeganHidesTheTouchFromThoseBehind", true, true, true, "front began 0\nfront moved\nfront ended\n"},
    {"ClaimWithoutSwallowingStillReachesThoseBehind", true, false, true,
     "front began 0\nback began 0\nfront moved\nback moved\nfront ended\nback ended\n"},
    {"RefusedBeganGetsNothingMore", false, true, true, "front began 0\nback began 0\nback moved\nback ended\n"},
    {"NobodyClaims", false, false, false, "front began 0\nback began 0\n"},
};

class TouchClaims : public InputDispatch, public testing::WithParamInterface<ClaimCase> {};

TEST_P(TouchClaims, FollowTheBeganAnswers) {
  const ClaimCase& c = GetParam();
  // The back node is added first, so with equal z the other one lies in front of it and is asked
  // first.
  listenOn(add(scene_, "back"), "back", c.backClaims, false);
  listenOn(add(scene_, "front"), "front", c.frontClaims, c.frontSwallows);
  tap();
  EXPECT_EQ(log_.text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Input, TouchClaims, testing::ValuesIn(kClaimCases), testsupport::ParamName());

TEST_F(InputDispatch, OffSceneAndDisabledListenersGetNothing) {
  // No parent holds this node, so the RefPtr must keep it alive until it joins the scene further
  // down.
  engine::RefPtr<MarkNode> detached(MarkNode::create("detached"));
  listenOn(detached.get(), "detached", true, false);
  TouchListener* disabled = listenOn(add(scene_, "disabled"), "disabled", true, false);
  disabled->setEnabled(false);
  TouchListener* fixedOff = listen("fixed-off", true, false);
  fixedOff->setEnabled(false);
  // Covers the fixed-priority route as well, where no node is there to decide whether the listener
  // is live.
  input()->addListener(fixedOff, 1);
  listenOn(add(scene_, "live"), "live", true, false);
  tap();
  EXPECT_EQ(log_.text(), "live began 0\nlive moved\nlive ended\n");
  // The detached node's listener wakes up once it joins the running scene.
  log_.clear();
  // With z 10 the node lies in front of "live", so its line must come first.
  scene_->addChild(detached.get(), 10);
  input()->dispatchTouch(TouchPhase::Began, 0, {0, 0});
  EXPECT_EQ(log_.text(), "detached began 0\nlive began 0\n");
}

TEST_F(InputDispatch, ClaimerLeavingTheSceneGetsNothingMore) {
  MarkNode* node = add(scene_, "n");
  // The extra reference carries the node over the time without a parent; release() below gives it
  // back.
  node->retain();
  listenOn(node, "n", true, false);
  // A second claimer behind the node shows that only the claim of the removed node is lost, while
  // the same touch goes on for the others.
  listenOn(add(scene_, "back", -1), "back", true, false);
  input()->dispatchTouch(TouchPhase::Began, 0, {0, 0});
  node->removeFromParent();
  input()->dispatchTouch(TouchPhase::Moved, 0, {1, 1});
  scene_->addChild(node);  // coming back does not restore the claim
  input()->dispatchTouch(TouchPhase::Ended, 0, {1, 1});
  node->release();
  EXPECT_EQ(log_.text(), "n began 0\nback began 0\nback moved\nback ended\n");
}

// Here no event falls between the removal and the return. Checking at the next event whether the
// node is in the scene would find it there and wrongly keep the claim, so leaving the scene must
// itself end it.
TEST_F(InputDispatch, ClaimLapsesEvenWhenTheNodeReturnsBeforeTheNextEvent) {
  MarkNode* node = add(scene_, "n");
  engine::RefPtr<MarkNode> held(node);
  listenOn(node, "n", true, false);
  listenOn(add(scene_, "back", -1), "back", true, false);
  input()->dispatchTouch(TouchPhase::Began, 0, {0, 0});
  node->removeFromParent();
  scene_->addChild(node);  // re-parented between two events of the same touch
  input()->dispatchTouch(TouchPhase::Moved, 0, {1, 1});
  input()->dispatchTouch(TouchPhase::Ended, 0, {1, 1});
  EXPECT_EQ(log_.text(), "n began 0\nback began 0\nback moved\nback ended\n");
}

TEST_F(InputDispatch, SwallowingListenerRemovedInItsOwnBeganStillHidesTheTouch) {
  listenOn(add(scene_, "back"), "back", true, false);
  TouchListener* front = listenOn(add(scene_, "front"), "front", true, true);
  // A dialog closing on the tap that dismisses it: the tap must not reach the layer behind.
  front->onTouchBegan = [&](engine::Touch*, engine::Event*) {
    log_.add("front began");
    // The listener is gone before its answer is known, yet the returned true still counts as a
    // swallowing claim. The front listener gets no moved or ended, and the back one is never
    // offered the touch.
    input()->removeListener(front);
    return true;
  };
  tap();
  EXPECT_EQ(log_.text(), "front began\n");
}

TEST_F(InputDispatch, RemovalInsideAHandlerIsSafe) {
  MarkNode* front = add(scene_, "front", 2);
  MarkNode* middle = add(scene_, "middle", 1);
  TouchListener* frontListener = listenOn(front, "front", true, false);
  TouchListener* middleListener = listenOn(middle, "middle", true, false);
  listenOn(add(scene_, "back"), "back", true, false);
  // Began on the front removes the middle listener and destroys the middle node.
  frontListener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
    log_.add("front began");
    // The middle listener is next in line for this very event, so the dispatch under way must
    // notice the removal and pass it over before touching its node.
    input()->removeListener(middleListener);
    middle->removeFromParent();
    return true;
  };
  // Moved on the front removes its own listener while it runs.
  frontListener->onTouchMoved = [&](engine::Touch*, engine::Event*) {
    log_.add("front moved");
    // The handler is still running when its listener is removed, so the listener must stay alive
    // until the call returns.
    input()->removeListener(frontListener);
  };
  tap();
  EXPECT_EQ(log_.text(), "front began\nback began 0\nfront moved\nback moved\nback ended\n");
  // Front and middle were removed, which leaves the back listener alone.
  EXPECT_EQ(input()->getListenerCount(), 1u);
}

TEST_F(InputDispatch, NodeDestroyedInsideItsOwnHandler) {
  MarkNode* node = add(scene_, "n");
  host_.stepFrame();  // now only the scene holds it
  TouchListener* listener = listenOn(node, "n", true, true);
  // Replaces the handler from listen(), which would leave the node in place. The pointer is
  // captured by value and must not be used after the removal.
  listener->onTouchEnded = [this, node](engine::Touch*, engine::Event*) {
    log_.add("n ended");
    node->removeFromParent();  // the only reference: the node and its listeners go at once
  };
  int aliveBefore = MarkNode::aliveCount();
  tap();
  EXPECT_EQ(MarkNode::aliveCount(), aliveBefore - 1);
  // Nobody calls removeListener here: the destruction of the node has to take its listener off the
  // dispatcher.
  EXPECT_EQ(input()->getListenerCount(), 0u);
  EXPECT_EQ(log_.text(), "n began 0\nn moved\nn ended\n");
}

TEST_F(InputDispatch, ListenerAddedDuringDispatchJoinsFromTheNextEvent) {
  MarkNode* node = add(scene_, "n");
  TouchListener* first = listenOn(node, "first", true, false);
  first->onTouchBegan = [&](engine::Touch*, engine::Event*) {
    log_.add("first began");
    listenOn(node, "added", true, false);  // newer, so it would be first on this node
    return true;
  };
  input()->dispatchTouch(TouchPhase::Began, 0, {0, 0});
  input()->dispatchTouch(TouchPhase::Ended, 0, {0, 0});
  input()->dispatchTouch(TouchPhase::Began, 1, {0, 0});
  // "added" did not claim the first touch, so it gets no ended for it. On the second touch it
  // comes first as the newer listener. That began adds yet another one, which again has to wait,
  // so a single "added" line appears.
  EXPECT_EQ(log_.text(), "first began\nfirst ended\nadded began 1\nfirst began\n");
}

TEST_F(InputDispatch, TouchesArePerIdAndARepeatedBeganCancelsTheOld) {
  listenOn(add(scene_, "n"), "n", true, false);
  input()->dispatchTouch(TouchPhase::Began, 1, {0, 0});
  input()->dispatchTouch(TouchPhase::Began, 2, {0, 0});
  // Id 1 is still down, so its claimer is told of the cancellation before the new began arrives.
  // Touch 2 keeps its own claim, as its ended shows.
  input()->dispatchTouch(TouchPhase::Began, 1, {5, 5});
  input()->dispatchTouch(TouchPhase::Moved, 3, {0, 0});  // never began: ignored
  input()->dispatchTouch(TouchPhase::Ended, 2, {0, 0});
  input()->dispatchTouch(TouchPhase::Ended, 2, {0, 0});  // already ended: ignored
  EXPECT_EQ(log_.text(), "n began 1\nn began 2\nn cancelled\nn began 1\nn ended\n");
}

TEST_F(InputDispatch, TouchKeepsStartAndPreviousLocations) {
  TouchListener* listener = listenOn(add(scene_, "n"), "n", true, false);
  std::vector<Vec2> seen;
  listener->onTouchEnded = [&](engine::Touch* touch, engine::Event*) {
    // When the touch ends, the previous location is the point of the last move, (11, 11), and not
    // the start.
    seen = {touch->getStartLocation(), touch->getPreviousLocation(), touch->getLocation()};
  };
  tap();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (Vec2{10, 10}));
  EXPECT_EQ(seen[1], (Vec2{11, 11}));
  EXPECT_EQ(seen[2], (Vec2{12, 12}));
}

// A long press: one finger down at x = 10, perhaps moved, the frames of the time it stays down, then lifted.
struct HoldCase {
  const char* name;
  float moveTo;  // x of a move before the wait; 0 for none
  int framesDown;
  bool hostHolds;  // the host sends held at once (a right click)
  const char* expected;
};

// The wait is half a second, or 30 frames: 29 are too few, 31 are enough, and 40 must not hold
// twice. The wobble goes to x = 10 + kHoldSlop - 1, so the 21 in its text stands for a slop of 12
// and has to change with it.
const HoldCase kHoldCases[] = {
    {"StillForHalfASecondIsHeldOnce", 0, 40, false, "n began 0\nn held at 10\nn ended\n"},
    {"LiftedJustBeforeIsATapOnly", 0, 29, false, "n began 0\nn ended\n"},
    {"AWobbleWithinTheSlopStillHolds", 10 + engine::InputDispatcher::kHoldSlop - 1, 31, false,
     "n began 0\nn moved\nn held at 21\nn ended\n"},
    {"MovedBeyondTheSlopNeverHolds", 10 + engine::InputDispatcher::kHoldSlop + 1, 60, false,
     "n began 0\nn moved\nn ended\n"},
    {"TheHostsHoldComesAtOnceAndOnlyOnce", 0, 60, true, "n began 0\nn held at 10\nn ended\n"},
};

class TouchHold : public InputDispatch, public testing::WithParamInterface<HoldCase> {};

TEST_P(TouchHold, FollowsTheTimeDownAndTheMotion) {
  const HoldCase& c = GetParam();
  listenOn(add(scene_, "n"), "n", true, true);
  input()->dispatchTouch(TouchPhase::Began, 0, {10, 10});
  // Comes before the waiting frames, which at 60 would be long enough for a timed hold too; the
  // expected text allows only this one.
  if (c.hostHolds) input()->dispatchTouch(TouchPhase::Held, 0, {10, 10});
  if (c.moveTo != 0) input()->dispatchTouch(TouchPhase::Moved, 0, {c.moveTo, 10});
  for (int i = 0; i < c.framesDown; ++i) ASSERT_TRUE(host_.stepFrame(1.0f / 60));
  input()->dispatchTouch(TouchPhase::Ended, 0, {10, 10});
  EXPECT_EQ(log_.text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Input, TouchHold, testing::ValuesIn(kHoldCases), testsupport::ParamName());

TEST_F(InputDispatch, HeldReachesTheClaimersOfEachTouchEvenWhilePaused) {
  listenOn(add(scene_, "back"), "back", true, false);
  listenOn(add(scene_, "front"), "front", false, false);
  // The time a finger stays down must go on counting while the Director is paused.
  director()->pause();
  input()->dispatchTouch(TouchPhase::Began, 3, {10, 10});
  input()->dispatchTouch(TouchPhase::Began, 4, {30, 30});
  for (int i = 0; i < 20; ++i) host_.stepFrame(1.0f / 60);
  // Touch 4 has been down for 20 frames, about a third of a second, so it ends without a hold.
  input()->dispatchTouch(TouchPhase::Ended, 4, {30, 30});
  // Touch 3 now reaches 40 frames in all and is held once, at its own x of 10. The front listener
  // refused began and hears nothing of it.
  for (int i = 0; i < 20; ++i) host_.stepFrame(1.0f / 60);
  director()->resume();
  EXPECT_EQ(log_.text(), "front began 3\nback began 3\nfront began 4\nback began 4\nback ended\nback held at 10\n");
}

TEST_F(InputDispatch, KeysReachEveryEnabledListenerInOrder) {
  MarkNode* node = add(scene_, "n");
  // Key handlers return nothing, so unlike touches a key cannot be claimed or kept from the
  // listeners that follow.
  auto keyListener = [this](const std::string& label) {
    auto* listener = engine::KeyboardListener::create();
    listener->onKeyPressed = [this, label](KeyCode key, engine::Event*) {
      log_.add(label + (key == KeyCode::Back ? " back down" : " other down"));
    };
    listener->onKeyReleased = [this, label](KeyCode, engine::Event*) { log_.add(label + " up"); };
    return listener;
  };
  input()->addListener(keyListener("fixed"), -11);
  input()->addListener(keyListener("node"), node);
  engine::KeyboardListener* off = keyListener("off");
  off->setEnabled(false);
  input()->addListener(off, 3);
  engine::RefPtr<MarkNode> detached(MarkNode::create("detached"));
  input()->addListener(keyListener("detached"), detached.get());
  // Sent through the host instead of the dispatcher, so the path from the host is covered as well.
  host_.key(KeyCode::Back, true);
  host_.key(KeyCode::Back, false);
  EXPECT_EQ(log_.text(), "fixed back down\nnode back down\nfixed up\nnode up\n");
}

}  // namespace
