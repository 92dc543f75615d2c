// Child order, draw order, the running state and cascading colours of the node tree.
#include <gtest/gtest.h>

#include "support/ParamName.h"
#include "support/engine/SceneFixture.h"

using engine::Node;
using scenetest::MarkNode;

namespace {

class NodeTree : public scenetest::SceneFixture {
 protected:
  // The returned pointer is borrowed: the parent's child list keeps the node alive. After a
  // removal the node lasts only as long as this frame's pool or a reference of the test's own, so
  // a test that uses it past the next frame must hold one.
  MarkNode* add(Node* parent, const std::string& name, int z = 0, int tag = -1) {
    MarkNode* node = MarkNode::create(name, &log_);
    parent->addChild(node, z, tag);
    return node;
  }
  // Reads the child list itself and not the recorded draws, so it shows the order even when no
  // frame has run since the last change. The space goes in only once `out` has text, which keeps
  // the joined string free of a leading blank.
  std::string childNames(const Node* parent) {
    std::string out;
    for (const Node* child : parent->getChildren()) out += (out.empty() ? "" : " ") + child->getName();
    return out;
  }
};

// Sorting is by z first and by arrival second: the z 0 pair b, d comes before the z 1 pair a, c,
// and inside each pair the earlier addChild wins. The child list and the recorded draws must agree
// on this.
TEST_F(NodeTree, EqualZDrawsInArrivalOrder) {
  add(scene_, "a", 1);
  add(scene_, "b", 0);
  add(scene_, "c", 1);
  add(scene_, "d", 0);
  host_.stepFrame();
  EXPECT_EQ(drawnNames(), "b d a c");
  EXPECT_EQ(childNames(scene_), "b d a c");
}

// Moving a from z 0 to z 2 counts as a new arrival there, so it lands behind c, which was at z 2
// already, although a was added to the scene first.
TEST_F(NodeTree, ChangingZReArrivesLastOfTheNewZ) {
  MarkNode* a = add(scene_, "a");
  add(scene_, "b");
  add(scene_, "c", 2);
  a->setLocalZOrder(2);
  host_.stepFrame();
  EXPECT_EQ(drawnNames(), "b c a");
  // Setting the same value again is not an arrival.
  scene_->getChildren()[1]->setLocalZOrder(2);
  EXPECT_EQ(childNames(scene_), "b c a");
  // Back and forth: the node arrives twice and ends last of z 0.
  MarkNode* b = static_cast<MarkNode*>(scene_->getChildren()[0]);
  // With d added the order is b d c a. Raising b to 5 gives d c a b, and dropping it back to 0
  // puts it behind d, so a round trip does not restore the old place.
  add(scene_, "d");
  b->setLocalZOrder(5);
  b->setLocalZOrder(0);
  EXPECT_EQ(childNames(scene_), "d b c a");
}

// The parent's own quad sits between its children with negative z and the rest: -3 and -1 come
// first, then the parent, then 0 and 1.
TEST_F(NodeTree, NegativeZDrawsBeneathTheParent) {
  MarkNode* parent = add(scene_, "parent");
  add(parent, "above", 1);
  add(parent, "zero", 0);
  add(parent, "below", -1);
  add(parent, "lowest", -3);
  host_.stepFrame();
  EXPECT_EQ(drawnNames(), "lowest below parent zero above");
}

// The child at z -1 matters here: it would draw before its parent's quad, so visibility has to be
// tested before the negative children are visited, not merely before the parent draws itself.
TEST_F(NodeTree, InvisibleNodeSkipsItsSubtree) {
  MarkNode* parent = add(scene_, "parent");
  add(parent, "child");
  add(parent, "under", -1);
  add(scene_, "sibling");
  parent->setVisible(false);
  host_.stepFrame();
  EXPECT_EQ(drawnNames(), "sibling");
}

// Two children share tag 7. The one at z 1 is found although it was added second, because the
// search follows the sorted list.
TEST_F(NodeTree, ChildByTagIsTheFirstInDrawOrder) {
  add(scene_, "late", 3, 7);
  add(scene_, "early", 1, 7);
  add(scene_, "other", 0, 8);
  ASSERT_NE(scene_->getChildByTag(7), nullptr);
  EXPECT_EQ(scene_->getChildByTag(7)->getName(), "early");
  EXPECT_EQ(scene_->getChildByTag(9), nullptr);
  // Takes away one match only: "early" goes, while "late" stays in the scene with the same tag.
  scene_->removeChildByTag(7);
  EXPECT_EQ(childNames(scene_), "other late");
  // Re-arrival changes which one is first.
  add(scene_, "again", 3, 7);
  // Both remaining holders of tag 7 were at z 3 with "late" ahead. The lookup finds "late" and
  // moves it to z 4, which leaves "again" as the first match.
  scene_->getChildByTag(7)->setLocalZOrder(4);
  EXPECT_EQ(scene_->getChildByTag(7)->getName(), "again");
}

// Each refused call must return quietly and leave both sides as they were. Accepting a node as a
// child of itself or of its own descendant would close a loop, and a walk down the tree would
// never end.
TEST_F(NodeTree, AddChildIgnoresInvalidChildren) {
  MarkNode* a = add(scene_, "a");
  MarkNode* b = add(a, "b");
  MarkNode* other = MarkNode::create("other");
  other->addChild(nullptr);
  other->addChild(other);
  b->addChild(a);       // an ancestor
  b->addChild(scene_);  // the root, also an ancestor
  other->addChild(b);   // already has a parent
  EXPECT_EQ(other->getChildrenCount(), 0u);
  EXPECT_EQ(b->getChildrenCount(), 0u);
  EXPECT_EQ(b->getParent(), a);
  // Removing a non-child does nothing.
  scene_->removeChild(b);
  EXPECT_EQ(b->getParent(), a);
}

// The nodes are attached with addChild directly, because the add() helper passes a tag argument
// every time and could not show the case where none is given.
TEST_F(NodeTree, TagIsKeptUnlessGiven) {
  MarkNode* node = MarkNode::create("n");
  node->setTag(5);
  scene_->addChild(node);
  EXPECT_EQ(node->getTag(), 5);
  node->removeFromParent();
  MarkNode* other = MarkNode::create("o");
  other->setTag(5);
  scene_->addChild(other, 0, 9);
  EXPECT_EQ(other->getTag(), 9);
}

// Entering and cleaning up go from the parent down, exiting goes from the deepest node up, and the
// whole subtree has exited before the first cleanup. Building the subtree off the scene logs
// nothing, so the enter lines come from the one addChild on the running scene.
TEST_F(NodeTree, EnterAndExitOrder) {
  MarkNode* parent = MarkNode::create("parent", &log_);
  MarkNode* child = MarkNode::create("child", &log_);
  parent->addChild(child);
  child->addChild(MarkNode::create("grandchild", &log_));
  EXPECT_FALSE(parent->isRunning());
  scene_->addChild(parent);
  EXPECT_TRUE(child->isRunning());
  parent->removeFromParent();
  EXPECT_EQ(log_.text(),
            "enter parent\nenter child\nenter grandchild\n"
            "exit grandchild\nexit child\nexit parent\n"
            "cleanup parent\ncleanup child\ncleanup grandchild\n");
  // Still held by this frame's pool: destroyed when the frame ends.
  log_.clear();
  host_.stepFrame();
  EXPECT_EQ(log_.text(), "destroy parent\ndestroy child\ndestroy grandchild\n");
}

// The RefPtr is needed because a frame runs while the node has no parent; without it the pool
// would let go of the last reference and the timer would vanish with the node.
TEST_F(NodeTree, RemoveWithoutCleanupKeepsTimersAndActions) {
  engine::RefPtr<MarkNode> node(add(scene_, "n"));
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, "tick");
  node->removeFromParent(false);
  EXPECT_TRUE(node->isScheduled("tick"));
  host_.stepFrame();
  EXPECT_EQ(ticks, 0);  // not running: paused, not cancelled
  scene_->addChild(node.get());
  host_.stepFrame();
  EXPECT_EQ(ticks, 1);
  // With cleanup requested the timer is cancelled for good, where the earlier removal with false
  // only stopped it from ticking.
  node->removeFromParent(true);
  EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(NodeTree, RemoveAllChildrenGoesInChildOrder) {
  add(scene_, "b", 1);
  add(scene_, "a", 0);
  add(scene_, "c", 2);
  // This frame empties the pool that still holds the new nodes. Afterwards the scene has the last
  // reference, so each destroy line appears inside removeAllChildren, right behind that child's
  // cleanup, instead of at the end of a later frame.
  host_.stepFrame();
  log_.clear();
  scene_->removeAllChildren();
  EXPECT_EQ(log_.text(), "exit a\ncleanup a\ndestroy a\nexit b\ncleanup b\ndestroy b\nexit c\ncleanup c\ndestroy c\n");
}

// One chain of grandparent, parent and child. A node's cascade flag decides whether its effective
// opacity reaches its children, so parentCascades acts on the child and grandCascades on the
// parent. The expected value holds for the child's effective opacity and for the drawn alpha.
struct CascadeCase {
  const char* name;
  bool parentCascades;
  uint8_t grandOpacity, parentOpacity, childOpacity;
  bool grandCascades;
  uint8_t expected;
};

// Rows are filled by position, with grandCascades after the three opacities. In the last row the
// grandparent's 10 reaches the parent, but the parent does not pass it on, so the child keeps 255.
const CascadeCase kCascadeCases[] = {
    {"NoCascadingKeepsOwn", false, 100, 100, 200, false, 200},
    {"ParentCascades", true, 255, 128, 200, false, 100},  // 200 * 128 / 255 = 100.39
    {"ChainCascades", true, 128, 128, 255, true, 64},     // 128 * 128 / 255 = 64.25, then * 255 / 255
    {"OnlyGrandCascadesStopsAtParent", false, 10, 255, 255, true, 255},
};

class OpacityCascade : public scenetest::SceneFixture, public testing::WithParamInterface<CascadeCase> {};

TEST_P(OpacityCascade, CombinesRoundingDown) {
  const CascadeCase& c = GetParam();
  MarkNode* grand = MarkNode::create("g");
  MarkNode* parent = MarkNode::create("p");
  MarkNode* child = MarkNode::create("c");
  scene_->addChild(grand);
  grand->addChild(parent);
  parent->addChild(child);
  grand->setOpacity(c.grandOpacity);
  grand->setCascadeOpacity(c.grandCascades);
  parent->setOpacity(c.parentOpacity);
  parent->setCascadeOpacity(c.parentCascades);
  child->setOpacity(c.childOpacity);
  EXPECT_EQ(child->getEffectiveOpacity(), c.expected);
  host_.stepFrame();
  // The child is the deepest node and is drawn last, so back() is its quad. The recorded alpha has
  // to match the value the getter gave before the frame.
  EXPECT_EQ(host_.renderer().getLastFrame().back().color.a, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Node, OpacityCascade, testing::ValuesIn(kCascadeCases), testsupport::ParamName());

// Each channel is multiplied and divided by 255: {255, 128, 0} over {128, 255, 255} gives {128,
// 128, 0}. No frame runs between a change and its check, so the getter must not answer from a
// value worked out during the last draw.
TEST_F(NodeTree, ColourCascadesPerChannelAndFollowsChangesAtOnce) {
  MarkNode* parent = add(scene_, "p");
  MarkNode* child = add(parent, "c");
  parent->setColor({255, 128, 0});
  child->setColor({128, 255, 255});
  EXPECT_EQ(child->getEffectiveColor(), (engine::Color3B{128, 255, 255}));
  parent->setCascadeColor(true);
  EXPECT_EQ(child->getEffectiveColor(), (engine::Color3B{128, 128, 0}));
  parent->setColor({0, 255, 255});
  EXPECT_EQ(child->getEffectiveColor(), (engine::Color3B{0, 255, 255}));
  // Moving the child away from the cascading parent ends the effect.
  child->retain();
  child->removeFromParent();
  scene_->addChild(child);
  child->release();
  EXPECT_EQ(child->getEffectiveColor(), (engine::Color3B{128, 255, 255}));
}

// Other tests build on these values: with both cascade flags off a child first shows its own
// colour, and with anchor and position at zero its world corners follow from the parent alone.
TEST_F(NodeTree, DefaultsMatchTheContract) {
  Node* node = Node::create();
  EXPECT_EQ(node->getPosition(), (engine::Vec2{0, 0}));
  EXPECT_EQ(node->getAnchorPoint(), (engine::Vec2{0, 0}));
  EXPECT_EQ(node->getContentSize(), (engine::Size{0, 0}));
  EXPECT_EQ(node->getScaleX(), 1.0f);
  EXPECT_EQ(node->getScaleY(), 1.0f);
  EXPECT_EQ(node->getRotation(), 0.0f);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getOpacity(), 255);
  EXPECT_EQ(node->getColor(), (engine::Color3B{255, 255, 255}));
  EXPECT_FALSE(node->isCascadeOpacity());
  EXPECT_FALSE(node->isCascadeColor());
  EXPECT_EQ(node->getTag(), -1);
  EXPECT_EQ(node->getName(), "");
  EXPECT_EQ(node->getLocalZOrder(), 0);
}

}  // namespace

namespace {

// Moves itself to the back of its siblings when it enters, re-ordering the list being walked.
class RestlessNode : public MarkNode {
 public:
  static RestlessNode* create(const std::string& name, scenetest::Transcript* log) {
    auto* node = new RestlessNode(name, log);
    node->autorelease();
    return node;
  }
  // The base call comes first so that the "enter" line is logged before the move. Adding 10
  // carries the node past its siblings at z 0.
  void onEnter() override {
    MarkNode::onEnter();
    setLocalZOrder(getLocalZOrder() + 10);
  }

 private:
  RestlessNode(const std::string& name, scenetest::Transcript* log) : MarkNode(name, log) {}
};

// The children are attached while the parent is off the scene, so one walk enters them all. If
// that walk used an index into the live list, the list would turn from restless b c into b c
// restless after the first step; index 1 would then be c, b would be missed and restless would
// enter twice.
TEST_F(NodeTree, ChildrenReorderingDuringEnterStillAllEnterOnce) {
  MarkNode* parent = MarkNode::create("parent", &log_);
  parent->addChild(RestlessNode::create("restless", &log_));
  parent->addChild(MarkNode::create("b", &log_));
  parent->addChild(MarkNode::create("c", &log_));
  scene_->addChild(parent);
  EXPECT_EQ(log_.text(), "enter parent\nenter restless\nenter b\nenter c\n");
  EXPECT_EQ(childNames(parent), "b c restless");
}

}  // namespace
