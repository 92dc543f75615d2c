// Anchors, clockwise rotation, world/node round trips, bounding boxes and hit tests.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Node.h"
#include "engine/RefCounted.h"
#include "support/ParamName.h"

using engine::Node;
using engine::Vec2;

namespace {

// Rotation goes through float trigonometry, so results are compared within a tolerance and never
// exactly.
void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}

// The node is held only by the autorelease pool until it gets a parent, so callers need a live
// pool for as long as they use it.
Node* makeNode(Vec2 position, Vec2 anchor, engine::Size size, float rotation = 0, float sx = 1, float sy = 1) {
  Node* node = Node::create();
  node->setPosition(position);
  node->setAnchorPoint(anchor);
  node->setContentSize(size);
  node->setRotation(rotation);
  node->setScaleX(sx);
  node->setScaleY(sy);
  return node;
}

// nodePoint is measured from the node's lower left corner, not from its anchor; expectedInParent
// is where that point lands in the parent's space.
struct LocalCase {
  const char* name;
  float rotation, scaleX, scaleY;
  Vec2 anchor;
  Vec2 nodePoint;
  Vec2 expectedInParent;
};

// A 100 × 50 node placed at (200, 300).
const LocalCase kLocalCases[] = {
    {"AnchorSitsAtThePosition", 0, 1, 1, {0.5f, 0.5f}, {50, 25}, {200, 300}},
    {"BottomLeftAnchor", 0, 1, 1, {0, 0}, {0, 0}, {200, 300}},
    {"TopRightCorner", 0, 1, 1, {0, 0}, {100, 50}, {300, 350}},
    {"ScaleAboutTheAnchor", 0, 2, 3, {0.5f, 0.5f}, {100, 50}, {300, 375}},
    // Clockwise on screen with y up: the point right of the anchor ends up below it.
    {"QuarterTurnIsClockwise", 90, 1, 1, {0, 0}, {10, 0}, {200, 290}},
    {"QuarterTurnMovesUpToRight", 90, 1, 1, {0, 0}, {0, 10}, {210, 300}},
    {"RotationAboutTheAnchor", 90, 1, 1, {0.5f, 0.5f}, {50, 25}, {200, 300}},
    {"HalfTurnWithUnequalScale", 180, 2, 1, {0, 0}, {10, 10}, {180, 290}},
    {"NegativeRotationIsCounterClockwise", -90, 1, 1, {0, 0}, {10, 0}, {200, 310}},
};

class NodeLocalTransform : public testing::TestWithParam<LocalCase> {
 protected:
  // Created before the test body and destroyed after it, so the nodes stay alive for the whole
  // test.
  engine::AutoreleasePool pool_;
};

// A point is taken relative to the anchor, scaled, rotated and then moved to the position. For
// HalfTurnWithUnequalScale, (10, 10) scales to (20, 10), turns to (−20, −10) and lands at (180,
// 290).
TEST_P(NodeLocalTransform, MapsNodePointIntoParent) {
  const LocalCase& c = GetParam();
  Node* node = makeNode({200, 300}, c.anchor, {100, 50}, c.rotation, c.scaleX, c.scaleY);
  expectNear(node->getLocalTransform().apply(c.nodePoint), c.expectedInParent);
  expectNear(node->nodeToWorld(c.nodePoint), c.expectedInParent);  // no parent: world is the parent space
  expectNear(node->worldToNode(c.expectedInParent), c.nodePoint);
}

INSTANTIATE_TEST_SUITE_P(Node, NodeLocalTransform, testing::ValuesIn(kLocalCases), testsupport::ParamName());

// The chain mixes unequal scales, rotations and a mirrored leaf, so a wrong order of
// multiplication cannot pass unnoticed. The leaf's anchor (1, 0) on its 13 × 17 size is the node
// point (13, 0) used at the end.
TEST(NodeTransform, RoundTripsUnderNestedScaledRotatedParents) {
  engine::AutoreleasePool pool;
  Node* root = makeNode({400, 300}, {0.5f, 0.5f}, {800, 600}, 30, 1.5f, 0.75f);
  Node* middle = makeNode({100, -50}, {0.2f, 0.8f}, {40, 90}, -75, 0.5f, 2.5f);
  Node* leaf = makeNode({7, 11}, {1, 0}, {13, 17}, 200, -1.25f, 3);
  root->addChild(middle);
  middle->addChild(leaf);
  const Vec2 points[] = {{0, 0}, {13, 17}, {-40, 250}, {1000, -3}};
  for (Vec2 p : points) {
    // The tolerance is doubled because rounding errors add up over three nested transforms and
    // their inverse.
    expectNear(leaf->worldToNode(leaf->nodeToWorld(p)), p, 2e-3f);
    expectNear(leaf->nodeToWorld(leaf->worldToNode(p)), p, 2e-3f);
  }
  // The world transform is the chain of local ones, innermost first.
  Vec2 p{3, 4};
  Vec2 byHand = root->getLocalTransform().apply(middle->getLocalTransform().apply(leaf->getLocalTransform().apply(p)));
  expectNear(leaf->nodeToWorld(p), byHand);
  // The anchor of a nested node lands on its position in the parent, seen from the world.
  expectNear(leaf->nodeToWorld({13, 0}), middle->nodeToWorld({7, 11}));
}

TEST(NodeTransform, BoundingBoxIncludesRotation) {
  engine::AutoreleasePool pool;
  Node* node = makeNode({100, 100}, {0.5f, 0.5f}, {40, 20}, 90, 2, 1);
  // Scaled 80 × 20, turned a quarter: 20 wide, 80 high, centred on the position.
  engine::Rect box = node->getBoundingBox();
  // Centred on (100, 100), the turned box reaches 10 to the left and 40 down, hence 90 and 60.
  EXPECT_NEAR(box.getMinX(), 90, 1e-3);
  EXPECT_NEAR(box.getMinY(), 60, 1e-3);
  EXPECT_NEAR(box.size.width, 20, 1e-3);
  EXPECT_NEAR(box.size.height, 80, 1e-3);
  node->setRotation(45);
  // At 45 degrees both sides project onto the x axis by 1/√2, so the width is (80 + 20) / √2,
  // about 70.7.
  float diagonal = (80 + 20) / std::sqrt(2.0f);
  EXPECT_NEAR(node->getBoundingBox().size.width, diagonal, 1e-3);
}

struct HitCase {
  const char* name;
  Vec2 world;
  bool hit;
};

// A 100 × 50 child at (10, 20) with anchor (0, 0) inside a parent at (100, 100) scaled by 2.
const HitCase kHitCases[] = {
    {"Inside", {150, 180}, true},       {"BottomLeftEdge", {120, 140}, true}, {"TopRightEdge", {320, 240}, true},
    {"JustLeft", {119.9f, 150}, false}, {"JustAbove", {200, 240.1f}, false},
};

class NodeHitTest : public testing::TestWithParam<HitCase> {
 protected:
  engine::AutoreleasePool pool_;
};

// The world point is brought into the child's space first: (320, 240) becomes (110, 70) in the
// parent and (100, 50) in the child, exactly its top right corner. The parent is only 10 × 10, so
// a child can be hit outside its parent's bounds.
TEST_P(NodeHitTest, EdgesIncluded) {
  Node* parent = makeNode({100, 100}, {0, 0}, {10, 10}, 0, 2, 2);
  Node* child = makeNode({10, 20}, {0, 0}, {100, 50});
  parent->addChild(child);
  EXPECT_EQ(child->hitTest(GetParam().world), GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(Node, NodeHitTest, testing::ValuesIn(kHitCases), testsupport::ParamName());

// A zero scale leaves no inverse to map a world point back with, so even points on the collapsed
// line miss, and children inherit this from their parent. Restoring the parent's scale must take
// effect in the child at once.
TEST(NodeTransform, ZeroScaleIsNeverHit) {
  engine::AutoreleasePool pool;
  Node* parent = makeNode({0, 0}, {0, 0}, {100, 100}, 0, 0, 1);
  Node* child = makeNode({0, 0}, {0, 0}, {100, 100});
  parent->addChild(child);
  EXPECT_FALSE(parent->getWorldTransform().isInvertible());
  EXPECT_FALSE(child->hitTest({0, 0}));
  EXPECT_FALSE(parent->hitTest({0, 50}));
  parent->setScaleX(1);
  EXPECT_TRUE(child->hitTest({0, 0}));
}

}  // namespace
