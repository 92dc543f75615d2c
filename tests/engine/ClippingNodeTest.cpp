/*
 * Checks how a clipping node limits its children's drawing to the rectangle of its stencil, by
 * reading the draw records of a null render backend after a frame. The fixture starts a scene and
 * runs one frame, so nodes that a test adds enter a scene that is already running. A test then
 * builds its tree, calls drawFrame and compares the order, tags and clip rectangles of the
 * records. The later tests follow the stencil itself: its parent, running state, reference count
 * and replacement.
 */
#include "engine/ClippingNode.h"

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Scene.h"
#include "engine/backend/null/NullRenderBackend.h"

using engine::Director;
using engine::DrawNode;
using engine::DrawRecord;
using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

// A running scene drawn into a recording null backend.
class ClippingNode : public testing::Test {
 protected:
  void SetUp() override {
    renderer_.setRecording(true);
    Director::getInstance()->setRenderBackend(&renderer_);
    scene_ = engine::Scene::create();
    Director::getInstance()->startWithScene(scene_);
    Director::getInstance()->runFrame(1.0f / 60);
  }
  // The director holds the address of renderer_, so it has to shut down here, before the fixture's
  // members are destroyed.
  void TearDown() override { Director::getInstance()->shutdown(); }

  // A draw node with one line, tagged so its record can be told apart.
  static DrawNode* lineNode(int tag) {
    DrawNode* node = DrawNode::create();
    node->drawLine({0, 0}, {10, 10}, engine::Color4F(1, 1, 1, 1));
    node->setTag(tag);
    return node;
  }
  // A plain node with a position and a size that draws nothing itself, which is all a stencil
  // needs: only its rectangle matters.
  static Node* box(float x, float y, float w, float h) {
    Node* node = Node::create();
    node->setPosition({x, y});
    node->setContentSize({w, h});
    return node;
  }
  // The result refers to the backend's own list, so read it before the next frame is drawn.
  const std::vector<DrawRecord>& drawFrame() {
    Director::getInstance()->runFrame(1.0f / 60);
    return renderer_.getLastFrame();
  }
  // Compares with a small tolerance, because rotation and scaling in floats do not give exact
  // values.
  static void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.getMinX(), expected.getMinX(), 1e-3);
    EXPECT_NEAR(actual.getMinY(), expected.getMinY(), 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
  }

  engine::NullRenderBackend renderer_;
  engine::Scene* scene_ = nullptr;
};

TEST_F(ClippingNode, ChildrenClippedToStencilWorldRectangle) {
  DrawNode* stencil = lineNode(99);
  stencil->setPosition({10, 10});
  stencil->setContentSize({40, 30});
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  clip->setPosition({100, 50});
  clip->setScale(2);
  clip->addChild(lineNode(1));
  scene_->addChild(clip);
  scene_->addChild(lineNode(2));

  const auto& records = drawFrame();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].kind, DrawRecord::Kind::PushClip);
  EXPECT_EQ(records[1].kind, DrawRecord::Kind::Line);
  EXPECT_EQ(records[1].tag, 1);
  ASSERT_TRUE(records[1].clipped);
  // Stencil (10..50, 10..40) in the clipping node, scaled by 2 from (100, 50).
  expectRectNear(records[1].clip, Rect(120, 70, 80, 60));
  EXPECT_EQ(records[2].kind, DrawRecord::Kind::PopClip);
  // The stencil's own line is never drawn; a sibling after the clipping node is not clipped.
  EXPECT_EQ(records[3].tag, 2);
  EXPECT_FALSE(records[3].clipped);
}

TEST_F(ClippingNode, RotatedStencilClipsToItsAxisAlignedBox) {
  Node* stencil = box(0, 0, 40, 30);
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  clip->setPosition({100, 100});
  clip->setRotation(90);  // clockwise: x' = 100 + y, y' = 100 - x
  clip->addChild(lineNode(1));
  scene_->addChild(clip);
  const auto& records = drawFrame();
  ASSERT_EQ(records.size(), 3u);
  ASSERT_TRUE(records[1].clipped);
  // The stencil's corners (0, 0), (40, 0), (0, 30) and (40, 30) land on (100, 100), (100, 60),
  // (130, 100) and (130, 60). The box around them starts at (100, 60), with width and height
  // swapped to 30 and 40.
  expectRectNear(records[1].clip, Rect(100, 60, 30, 40));
}

TEST_F(ClippingNode, NoStencilNoClip) {
  engine::ClippingNode* clip = engine::ClippingNode::create();
  clip->addChild(lineNode(1));
  scene_->addChild(clip);
  const auto& records = drawFrame();
  // One record means that there is no push or pop either, not just an unclipped line.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, DrawRecord::Kind::Line);
  EXPECT_FALSE(records[0].clipped);
}

TEST_F(ClippingNode, NestedClipsIntersect) {
  engine::ClippingNode* outer = engine::ClippingNode::create(box(0, 0, 100, 100));
  engine::ClippingNode* inner = engine::ClippingNode::create(box(50, 50, 100, 100));
  inner->addChild(lineNode(1));
  outer->addChild(inner);
  outer->addChild(lineNode(2));
  scene_->addChild(outer);
  const auto& records = drawFrame();
  ASSERT_EQ(records.size(), 6u);
  ASSERT_EQ(records[2].tag, 1);
  // The inner stencil spans 50..150 and the outer one 0..100 on both axes, so they share 50..100.
  expectRectNear(records[2].clip, Rect(50, 50, 50, 50));
  // After the inner clip is popped, the outer one applies again.
  ASSERT_EQ(records[4].tag, 2);
  expectRectNear(records[4].clip, Rect(0, 0, 100, 100));
}

TEST_F(ClippingNode, InvisibleClippingNodeDrawsNothing) {
  engine::ClippingNode* clip = engine::ClippingNode::create(box(0, 0, 10, 10));
  clip->addChild(lineNode(1));
  clip->setVisible(false);
  scene_->addChild(clip);
  // The frame lacks the clip's push and pop as well as the child's line.
  EXPECT_TRUE(drawFrame().empty());
}

TEST_F(ClippingNode, StencilRunsWithTheNodeButIsNotAChild) {
  Node* stencil = box(0, 0, 10, 10);
  int ticks = 0;
  stencil->schedule([&ticks](float) { ++ticks; }, "tick");
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  EXPECT_EQ(clip->getStencil(), stencil);
  // The stencil knows the clipping node as its parent, yet is missing from the child list, so code
  // that walks the children does not meet it.
  EXPECT_EQ(stencil->getParent(), clip);
  EXPECT_TRUE(clip->getChildren().empty());
  EXPECT_EQ(clip->getAnchorPoint(), Vec2(0, 0));
  // The clipping node is not in the scene yet; the stencil starts and stops running together with
  // it.
  EXPECT_FALSE(stencil->isRunning());

  scene_->addChild(clip);
  EXPECT_TRUE(stencil->isRunning());
  drawFrame();
  EXPECT_EQ(ticks, 1);

  // After a frame the scene holds the only reference to the node. Without this retain, removing it
  // would destroy the node, and the checks below would read freed memory.
  clip->retain();
  clip->removeFromParent(false);
  // Leaving the scene also silences the stencil's timer: the count stays at 1 through another
  // frame.
  EXPECT_FALSE(stencil->isRunning());
  drawFrame();
  EXPECT_EQ(ticks, 1);
  clip->release();
}

TEST_F(ClippingNode, ReplacingTheStencil) {
  Node* first = box(0, 0, 10, 10);
  // Keeps the first stencil alive after the clipping node lets go of it, so that its state can
  // still be checked.
  first->retain();
  engine::ClippingNode* clip = engine::ClippingNode::create(first);
  scene_->addChild(clip);
  // The count is compared with this saved value, not with a fixed number, because no frame runs
  // here and the pool's pending reference is still included.
  const int held = first->getReferenceCount();

  Node* second = box(0, 0, 20, 20);
  clip->setStencil(second);
  EXPECT_EQ(clip->getStencil(), second);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_FALSE(first->isRunning());
  EXPECT_EQ(first->getReferenceCount(), held - 1);
  // The clipping node is already in the running scene, so a new stencil has to start at once.
  EXPECT_TRUE(second->isRunning());

  // A node with another parent is refused.
  Node* owned = box(0, 0, 5, 5);
  scene_->addChild(owned);
  clip->setStencil(owned);
  // A refused stencil changes nothing: the previous one stays in place, and the refused node keeps
  // its own parent.
  EXPECT_EQ(clip->getStencil(), second);
  EXPECT_EQ(owned->getParent(), scene_);

  clip->setStencil(nullptr);
  EXPECT_EQ(clip->getStencil(), nullptr);
  EXPECT_EQ(second->getParent(), nullptr);
  first->release();
}

TEST_F(ClippingNode, StencilMovesWithTheNode) {
  Node* stencil = box(0, 0, 10, 10);
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  clip->addChild(lineNode(1));
  scene_->addChild(clip);
  // Position and size change after the node was built, so the clip has to follow the current
  // values: the origin (30, 40) comes from the clipping node and the size 20 by 5 from the
  // stencil.
  clip->setPosition({30, 40});
  stencil->setContentSize({20, 5});
  const auto& records = drawFrame();
  ASSERT_EQ(records.size(), 3u);
  expectRectNear(records[1].clip, Rect(30, 40, 20, 5));
  // Coordinates convert through the clipping node too, although the stencil is not one of its
  // children.
  EXPECT_EQ(stencil->nodeToWorld({0, 0}), Vec2(30, 40));
}

}  // namespace
