/*
 * Checks that a draw node keeps its lines from frame to frame and hands them to the render backend
 * with its transform and opacity applied. The fixture runs a scene on a backend that records each
 * draw and also collects line widths in a list of its own. drawFrame empties that list, runs one
 * frame and returns the records, so both describe only the frame just drawn.
 */
#include "engine/DrawNode.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/backend/null/NullRenderBackend.h"

using engine::Color4B;
using engine::Color4F;
using engine::Director;
using engine::DrawRecord;
using engine::Vec2;

namespace {

// The null backend's records lack line widths; keep them here as well.
class WidthRecordingBackend : public engine::NullRenderBackend {
 public:
  void drawLine(const engine::LineCmd& line) override {
    widths.push_back(line.width);
    // Forwarding keeps the normal record; without it the frames would look empty to the tests.
    NullRenderBackend::drawLine(line);
  }
  // Grows with each line drawn until drawFrame clears it.
  std::vector<float> widths;
};

// The fixture has the same name as the engine's class and hides it here, so the tests write
// engine::DrawNode in full.
class DrawNode : public testing::Test {
 protected:
  void SetUp() override {
    renderer_.setRecording(true);
    Director::getInstance()->setRenderBackend(&renderer_);
    scene_ = engine::Scene::create();
    Director::getInstance()->startWithScene(scene_);
    Director::getInstance()->runFrame(1.0f / 60);
  }
  void TearDown() override { Director::getInstance()->shutdown(); }

  const std::vector<DrawRecord>& drawFrame() {
    renderer_.widths.clear();
    Director::getInstance()->runFrame(1.0f / 60);
    return renderer_.getLastFrame();
  }

  WidthRecordingBackend renderer_;
  engine::Scene* scene_ = nullptr;
};

TEST_F(DrawNode, LinesInOrderThroughTheTransform) {
  engine::DrawNode* node = engine::DrawNode::create(3);
  node->setPosition({10, 20});
  node->setScale(2);
  node->setTag(5);
  node->setName("grid");
  node->drawLine({0, 0}, {5, 0}, Color4F(1, 0, 0, 1));
  node->drawLine({1, 1}, {2, 3}, Color4F(0, 0, 1, 1));
  scene_->addChild(node);

  const auto& records = drawFrame();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].kind, DrawRecord::Kind::Line);
  EXPECT_EQ(records[0].corners[0], Vec2(10, 20));
  // Points are scaled first and then moved: (5, 0) * 2 + (10, 20) = (20, 20). In the second line
  // (2, 3) becomes (14, 26) the same way.
  EXPECT_EQ(records[0].corners[1], Vec2(20, 20));
  EXPECT_EQ(records[0].color, Color4B(255, 0, 0, 255));
  EXPECT_EQ(records[0].tag, 5);
  EXPECT_EQ(records[0].name, "grid");
  EXPECT_EQ(records[1].corners[0], Vec2(12, 22));
  EXPECT_EQ(records[1].corners[1], Vec2(14, 26));
  EXPECT_EQ(records[1].color, Color4B(0, 0, 255, 255));
  // World units: the node's scale of 2 does not thicken the lines.
  EXPECT_EQ(renderer_.widths, (std::vector<float>{3, 3}));
}

TEST_F(DrawNode, LinesStayUntilCleared) {
  engine::DrawNode* node = engine::DrawNode::create();
  node->drawLine({0, 0}, {1, 1}, Color4F(1, 1, 1, 1));
  scene_->addChild(node);
  EXPECT_EQ(drawFrame().size(), 1u);
  // The second frame draws the line again although no drawLine call came in between.
  EXPECT_EQ(drawFrame().size(), 1u);
  node->drawLine({1, 1}, {2, 2}, Color4F(1, 1, 1, 1));
  EXPECT_EQ(drawFrame().size(), 2u);
  EXPECT_EQ(node->getLineCount(), 2u);
  node->clear();
  EXPECT_TRUE(drawFrame().empty());
  // Set before the next drawLine, whose line is then drawn with width 4.
  node->setLineWidth(4);
  node->drawLine({0, 0}, {1, 0}, Color4F(1, 1, 1, 1));
  drawFrame();
  EXPECT_EQ(renderer_.widths, std::vector<float>{4});
}

struct OpacityCase {
  const char* name;
  uint8_t parentOpacity;
  bool parentCascades;
  uint8_t nodeOpacity;
  float lineAlpha;
  // The line's alpha times the node's opacity, and times the parent's only if the parent cascades.
  // For "Product" that is 0.2 * 51 = 10.2, stored as 10.
  uint8_t expectedAlpha;
};

const OpacityCase kOpacityCases[] = {
    {"Opaque", 255, false, 255, 1.0f, 255},        {"LineAlphaOnly", 255, false, 255, 0.2f, 51},
    {"NodeOpacity", 255, false, 51, 1.0f, 51},     {"Product", 255, false, 51, 0.2f, 10},
    {"ParentCascades", 102, true, 255, 1.0f, 102}, {"ParentWithoutCascadeIgnored", 102, false, 255, 1.0f, 255},
    {"Transparent", 255, false, 0, 1.0f, 0},
};

class DrawNodeOpacity : public DrawNode, public testing::WithParamInterface<OpacityCase> {};

TEST_P(DrawNodeOpacity, AlphaTimesEffectiveOpacity) {
  const OpacityCase& c = GetParam();
  engine::Node* parent = engine::Node::create();
  parent->setOpacity(c.parentOpacity);
  parent->setCascadeOpacity(c.parentCascades);
  engine::DrawNode* node = engine::DrawNode::create();
  node->setOpacity(c.nodeOpacity);
  // The channels become bytes by a factor of 255: 0.2, 0.4 and 0.6 give 51, 102 and 153, whatever
  // the opacity.
  node->drawLine({0, 0}, {1, 1}, Color4F(0.2f, 0.4f, 0.6f, c.lineAlpha));
  parent->addChild(node);
  scene_->addChild(parent);
  const auto& records = drawFrame();
  // Each case expects a record, "Transparent" included: an opacity of 0 yields a line with alpha
  // 0, not a skipped draw.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].color.a, c.expectedAlpha);
  // The colour channels are the line's own.
  EXPECT_EQ(records[0].color.r, 51);
  EXPECT_EQ(records[0].color.g, 102);
  EXPECT_EQ(records[0].color.b, 153);
}

INSTANTIATE_TEST_SUITE_P(DrawNode, DrawNodeOpacity, testing::ValuesIn(kOpacityCases), testsupport::ParamName());

TEST_F(DrawNode, InvisibleNodeDrawsNothing) {
  engine::DrawNode* node = engine::DrawNode::create();
  node->drawLine({0, 0}, {1, 1}, Color4F(1, 1, 1, 1));
  node->setVisible(false);
  scene_->addChild(node);
  // Hiding differs from zero opacity: here no record is made at all.
  EXPECT_TRUE(drawFrame().empty());
}

TEST_F(DrawNode, Defaults) {
  engine::DrawNode* node = engine::DrawNode::create();
  EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(node->getLineWidth(), 1);
  EXPECT_EQ(node->getLineCount(), 0u);
  // The argument of create is the line width, 1 when left out.
  EXPECT_FLOAT_EQ(engine::DrawNode::create(2.5f)->getLineWidth(), 2.5f);
}

}  // namespace
