// What the recording null backend keeps: world corners, effective colours and nested clips, frame by frame.
#include <gtest/gtest.h>

#include "engine/Action.h"
#include "engine/InputDispatcher.h"
#include "support/engine/SceneFixture.h"

using engine::DrawRecord;
using scenetest::MarkNode;

namespace {

// Clips its children to its own world rectangle, as clipping nodes and scroll views do.
class ClipNode : public MarkNode {
 public:
  static ClipNode* create(const std::string& name) {
    auto* node = new ClipNode(name);
    node->autorelease();
    return node;
  }
  // An invisible node returns before the push, so no clip is left on the stack without its pop.
  void visit(engine::RenderContext& context, const engine::Affine& parentToWorld) override {
    if (!isVisible()) return;
    engine::Affine toWorld = getLocalTransform().concat(parentToWorld);
    engine::Size size = getContentSize();
    context.pushClip(toWorld.apply(engine::Rect{0, 0, size.width, size.height}));
    // Passes parentToWorld and not toWorld, because the base visit takes the parent's transform
    // and adds the local one itself; toWorld would apply it twice. The node's own quad is drawn in
    // here too, so it falls inside the clip.
    MarkNode::visit(context, parentToWorld);
    context.popClip();
  }

 private:
  explicit ClipNode(const std::string& name) : MarkNode(name, nullptr) {}
};

class RenderRecording : public scenetest::SceneFixture {};

// The child's corner (0, 0) becomes (3, 4) in the parent, then doubled and shifted (106, 58). The
// opposite corner (10, 5) becomes (13, 9), then (126, 68). Only opacity cascades, so the child's
// colour stays and its alpha is 255 * 128 / 255 = 128.
TEST_F(RenderRecording, KeepsWorldCornersAndEffectiveColour) {
  MarkNode* parent = MarkNode::create("parent");
  parent->setPosition(100, 50);
  parent->setScale(2);
  parent->setOpacity(128);
  parent->setCascadeOpacity(true);
  MarkNode* child = MarkNode::create("child");
  child->setContentSize({10, 5});
  child->setPosition(3, 4);
  child->setColor({10, 20, 30});
  child->setTag(9);
  scene_->addChild(parent);
  parent->addChild(child);
  host_.stepFrame();
  const auto& frame = host_.renderer().getLastFrame();
  // The scene adds no quad of its own: record 0 is the parent and record 1 the child.
  ASSERT_EQ(frame.size(), 2u);
  const DrawRecord& quad = frame[1];
  EXPECT_EQ(quad.name, "child");
  EXPECT_EQ(quad.tag, 9);
  EXPECT_EQ(quad.corners[0], (engine::Vec2{106, 58}));
  EXPECT_EQ(quad.corners[2], (engine::Vec2{126, 68}));
  EXPECT_EQ(quad.color, (engine::Color4B{10, 20, 30, 128}));
  EXPECT_FALSE(quad.clipped);
}

TEST_F(RenderRecording, NestedClipsIntersect) {
  ClipNode* outer = ClipNode::create("outer");
  outer->setContentSize({100, 100});
  ClipNode* inner = ClipNode::create("inner");
  inner->setContentSize({100, 100});
  inner->setPosition(50, 60);
  scene_->addChild(outer);
  outer->addChild(inner);
  inner->addChild(MarkNode::create("deep"));
  scene_->addChild(MarkNode::create("after"));
  host_.stepFrame();
  EXPECT_EQ(host_.renderer().describeLastFrame(),
            "push-clip\nquad tag=-1 name=outer\npush-clip\nquad tag=-1 name=inner\nquad tag=-1 name=deep\n"
            "pop-clip\npop-clip\nquad tag=-1 name=after\n");
  const auto& frame = host_.renderer().getLastFrame();
  // Clip pushes are records as well, so the indexes run push, outer, push, inner, deep.
  const DrawRecord& deep = frame[4];
  ASSERT_TRUE(deep.clipped);
  // The inner view covers (50, 60) to (150, 160) and the outer one ends at (100, 100), which
  // leaves 50 by 40.
  EXPECT_EQ(deep.clip, (engine::Rect{50, 60, 50, 40}));
  EXPECT_EQ(frame[1].clip, (engine::Rect{0, 0, 100, 100}));
  EXPECT_FALSE(frame.back().clipped);
}

// The recording is cleared first so that the frame numbers start at this test's own frames. A
// frame without draws is still kept as an empty entry, while the third frame, run with recording
// off, adds none.
TEST_F(RenderRecording, KeepsEveryFrameWhileRecording) {
  MarkNode* node = MarkNode::create("n");
  scene_->addChild(node);
  host_.renderer().clearRecording();
  host_.stepFrame();
  node->setVisible(false);
  host_.stepFrame();
  host_.renderer().setRecording(false);
  host_.stepFrame();
  const auto& frames = host_.renderer().getFrames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].size(), 1u);
  EXPECT_TRUE(frames[1].empty());
}

// Programmer errors stop debug builds with a message naming the operation.
TEST(EngineDeathTest, MisuseIsCaughtInDebugBuilds) {
  // In a debug build the block runs in a child process that must die with this text. With NDEBUG
  // set it simply runs here, which is why the Director is shut down at the end. The pool inside
  // the block gives the autoreleased objects an owner, since no frame is running.
  EXPECT_DEBUG_DEATH(
      {
        engine::AutoreleasePool pool;
        auto* listener = engine::TouchListener::create();
        engine::Director::getInstance()->getInputDispatcher()->addListener(listener, 0);
      },
      "addListener");
  EXPECT_DEBUG_DEATH(
      {
        engine::AutoreleasePool pool;
        engine::Node* a = engine::Node::create();
        engine::Node* b = engine::Node::create();
        engine::Action* move = engine::MoveTo::create(1, {1, 1});
        a->runAction(move);
        b->runAction(move);
      },
      "already running");
  engine::Director::getInstance()->shutdown();
}

}  // namespace
