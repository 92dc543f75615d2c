// Measuring, layer-space accumulation, fitting, group layout, label markers and picture helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "storage/Profile.h"
#include "support/ParamName.h"
#include "support/core/UiFixture.h"
#include "ui/Label1.h"
#include "ui/NodeHelpers.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

// Checks layout helpers on bare nodes whose sizes, anchors and scales are picked so that the
// results can be worked out by hand, then on real labels and sprites. The plain tests open an
// autorelease pool before they create nodes through this function; the label and picture tests get
// their surroundings from UiFixture instead. Label limits travel as text markers in the node's
// name, written by the setters and read back by the update functions. Button centring and
// background fitting also depend on the global srect, which those tests set beforehand.
Node* box(float w, float h, Vec2 anchor = {0.5f, 0.5f}, Vec2 scale = {1, 1}) {
  Node* node = Node::create();
  node->setContentSize(Size(w, h));
  node->setAnchorPoint(anchor);
  node->setScaleX(scale.x);
  node->setScaleY(scale.y);
  return node;
}

// ---- fitNodeSize / fitNodeSizeLimit as tables of cases: content 200 x 100 at the start scale.

struct FitCase {
  const char* name;
  Vec2 startScale;
  // Zero means that no size is asked for on that axis.
  float width, height;
  // grow matters to the limit cases alone; the fitNodeSize test does not pass it on.
  bool keepAspect, proportional, grow;
  Vec2 expected;
};

// The content is 200 x 100, so a width of 100 means x scale 0.5. From {1, 2}, keepAspect then
// makes y 0.5 as well, while proportional keeps the ratio and halves y from 2 to 1. When both axes
// are given, the two flags have no effect: 100/200 = 0.5 and 300/100 = 3.
const FitCase kFitCases[] = {
    {"NeitherAxisLeavesTheScale", {0.7f, 0.3f}, 0, 0, true, true, false, {0.7f, 0.3f}},
    {"BothAxesSetUnequalScalesEvenWithKeepAspect", {1, 1}, 100, 300, true, true, false, {0.5f, 3}},
    {"WidthOnlyLeavesTheOtherScale", {1, 2}, 100, 0, false, false, false, {0.5f, 2}},
    {"WidthOnlyKeepAspectMakesScalesEqual", {1, 2}, 100, 0, true, false, false, {0.5f, 0.5f}},
    {"WidthOnlyProportionalKeepsTheRatio", {1, 2}, 100, 0, false, true, false, {0.5f, 1}},
    {"KeepAspectWinsOverProportional", {1, 2}, 100, 0, true, true, false, {0.5f, 0.5f}},
    {"HeightOnlyKeepAspect", {3, 1}, 0, 50, true, false, false, {0.5f, 0.5f}},
    {"HeightOnlyProportional", {3, 1}, 0, 50, false, true, false, {1.5f, 0.5f}},
};

class FitNodeSize : public testing::TestWithParam<FitCase> {};

TEST_P(FitNodeSize, SetsTheScales) {
  const FitCase& c = GetParam();
  // Has to exist before the first node is created, because create() hands out autoreleased
  // objects; the pool then outlives the checks.
  engine::AutoreleasePool pool;
  Node* node = box(200, 100, {0.5f, 0.5f}, c.startScale);
  fitNodeSize(node, c.width, c.height, c.keepAspect, c.proportional);
  EXPECT_FLOAT_EQ(node->getScaleX(), c.expected.x);
  EXPECT_FLOAT_EQ(node->getScaleY(), c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitNodeSize, testing::ValuesIn(kFitCases), testsupport::ParamName());

// A limit compares the scaled size: at scale 2 the node is 200 high, so a limit of 100 halves it.
// KeepAspect makes the scales equal even when nothing has to shrink, whereas proportional leaves
// such a node alone. With grow a smaller node is enlarged, 400/200 = 2, but one already 600 wide
// is not cut back to 400.
const FitCase kLimitCases[] = {
    {"LargerThanTheWidthShrinks", {1, 1}, 100, 0, false, false, false, {0.5f, 1}},
    {"WithinTheWidthStays", {1, 1}, 300, 0, false, false, false, {1, 1}},
    {"KeepAspectEqualisesEvenWithinTheLimit", {1, 2}, 300, 0, true, false, false, {1, 1}},
    {"ProportionalFollowsTheLimitedAxis", {1, 2}, 100, 0, false, true, false, {0.5f, 1}},
    {"ProportionalWithinTheLimitStays", {1, 2}, 300, 0, false, true, false, {1, 2}},
    {"GrowEnlargesASmallerNode", {1, 1}, 400, 0, true, false, true, {2, 2}},
    {"GrowLeavesALargerNode", {3, 3}, 400, 0, false, false, true, {3, 3}},
    {"HeightLimitProportional", {2, 2}, 0, 100, false, true, false, {1, 1}},
    {"BothAxesLimitEachAndNothingMore", {2, 2}, 200, 400, true, true, false, {1, 2}},
};

class FitNodeSizeLimit : public testing::TestWithParam<FitCase> {};

TEST_P(FitNodeSizeLimit, LimitsTheScales) {
  const FitCase& c = GetParam();
  engine::AutoreleasePool pool;
  Node* node = box(200, 100, {0.5f, 0.5f}, c.startScale);
  fitNodeSizeLimit(node, c.width, c.height, c.keepAspect, c.proportional, c.grow);
  EXPECT_FLOAT_EQ(node->getScaleX(), c.expected.x);
  EXPECT_FLOAT_EQ(node->getScaleY(), c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitNodeSizeLimit, testing::ValuesIn(kLimitCases), testsupport::ParamName());

// A node of 120 is within 150 and keeps its scale; one of 300 gets 150/300 = 0.5. The last
// argument decides whether the height shrinks along with the width.
TEST(NodeFitting, FitLabelX2ShrinksOnlyAWiderNode) {
  engine::AutoreleasePool pool;
  Node* narrow = box(120, 40);
  fitLabelX2(narrow, 150, true);
  EXPECT_FLOAT_EQ(narrow->getScaleX(), 1);
  Node* wide = box(300, 40);
  fitLabelX2(wide, 150, true);
  EXPECT_FLOAT_EQ(wide->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(wide->getScaleY(), 0.5f);
  Node* wideOnly = box(300, 40);
  fitLabelX2(wideOnly, 150, false);
  EXPECT_FLOAT_EQ(wideOnly->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(wideOnly->getScaleY(), 1);
}

// With true the smaller factor wins: 100/200 = 0.5 against 100/100 = 1. For 800 x 800 the smaller
// factor is 4, which the last argument caps at 2. With false the axes are fitted separately, to
// 0.5 and 3. The calls reuse one node, so a result must not build on the scale left by the call
// before.
TEST(NodeFitting, FitNodeUsesTheSmallerFactorCappedOrEachAxis) {
  engine::AutoreleasePool pool;
  Node* node = box(200, 100);
  fitNode(node, Size(100, 100), true);
  EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
  fitNode(node, Size(800, 800), true, 2);
  EXPECT_FLOAT_EQ(node->getScaleX(), 2);
  fitNode(node, Size(100, 300), false);
  EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 3);
}

// Resetting moves the scale into the content size, 200 * 0.5 = 100 and 100 * 2 = 200, so the node
// looks as large as before at scale 1. The delta is added to the content size as it is, without
// regard to the scale of 1.5.
TEST(NodeFitting, ResetScaleRescaleAndDeltaContentSize) {
  engine::AutoreleasePool pool;
  Node* node = box(200, 100, {0.5f, 0.5f}, {0.5f, 2});
  fitNodeSizeResetScale(node);
  EXPECT_EQ(node->getContentSize(), Size(100, 200));
  EXPECT_FLOAT_EQ(node->getScaleX(), 1);
  EXPECT_FLOAT_EQ(node->getScaleY(), 1);
  fitNodeSizeRescale(node, 1.5f);
  EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 1.5f);
  addDeltaContentSize(node, Size(10, -20));
  EXPECT_EQ(node->getContentSize(), Size(110, 180));
}

// The smallest vertical scale is 0.25. Node a goes from 1 to 0.25, a factor that also takes its x
// scale from 2 to 0.5; b already has the minimum and stays. The null entry is passed over.
TEST(NodeFitting, SetNodesScaleMinGivesEveryNodeTheSmallestVerticalScaleAndKeepsAspect) {
  engine::AutoreleasePool pool;
  Node* a = box(10, 10, {0.5f, 0.5f}, {2, 1});
  Node* b = box(10, 10, {0.5f, 0.5f}, {0.5f, 0.25f});
  setNodesScaleMin({a, nullptr, b});
  EXPECT_FLOAT_EQ(a->getScaleY(), 0.25f);
  EXPECT_FLOAT_EQ(a->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(b->getScaleY(), 0.25f);
  EXPECT_FLOAT_EQ(b->getScaleX(), 0.5f);
}

// ---- measuring and layer space

TEST(NodeMeasuring, EdgesFollowAnchorAndScale) {
  engine::AutoreleasePool pool;
  Node* node = box(100, 40, {0.25f, 0.5f}, {2, 0.5f});
  node->setPosition(300, 200);
  EXPECT_FLOAT_EQ(getWidth(node), 200);
  EXPECT_FLOAT_EQ(getHeight(node), 20);
  EXPECT_FLOAT_EQ(getWidth1(node), 100);
  EXPECT_FLOAT_EQ(getHeight1(node), 40);
  EXPECT_FLOAT_EQ(getPosLeft(node), 250);
  EXPECT_FLOAT_EQ(getPosRight(node), 450);
  EXPECT_FLOAT_EQ(getPosBottom(node), 190);
  EXPECT_FLOAT_EQ(getPosTop(node), 210);
  EXPECT_FLOAT_EQ(getPosX(node, 0.25f), 300);
  EXPECT_FLOAT_EQ(getPosXmiddle(node), 350);
  EXPECT_FLOAT_EQ(getPosYmiddle(node), 200);
}

// The sums stop at the layer: neither its scale of 3 nor the root's position may show up in the
// results.
TEST(NodeMeasuring, LayerSpaceAccumulatesScalesAndPositionsUpToTheLayer) {
  engine::AutoreleasePool pool;
  engine::Node* root = Node::create();
  root->setPosition(1000, 1000);  // above the layer: not counted
  engine::Layer* layer = engine::Layer::create();
  layer->setScale(3);
  root->addChild(layer);
  Node* outer = box(10, 10, {0.5f, 0.5f}, {4, 4});
  outer->setPosition(100, 50);
  Node* inner = box(20, 10, {0.5f, 0.5f}, {0.5f, 0.5f});
  inner->setPosition(10, 20);
  Node* leaf = box(40, 20, {0.5f, 0.5f}, {1, 3});
  leaf->setPosition(4, 6);
  layer->addChild(outer);
  outer->addChild(inner);
  inner->addChild(leaf);

  EXPECT_EQ(getWorldPosition(outer), Vec2(100, 50)) << "a child of a layer is at its own position";
  // leaf (4, 6) x inner 0.5 + (10, 20) = (12, 23); x outer 4 + (100, 50) = (148, 142).
  EXPECT_EQ(getWorldPosition(leaf), Vec2(148, 142));
  // With true the positions are added without their parents' scales: 100 + 10 + 4 = 114 and 50 +
  // 20 + 6 = 76.
  EXPECT_EQ(getWorldPosition(leaf, true), Vec2(114, 76));
  // The leaf's own scale times 0.5 and 4 gives 1 * 2 and 3 * 2. With true in the next line its own
  // scale is left out, which leaves the ancestors' 2 for both axes.
  EXPECT_EQ(getWorldScale(leaf), Vec2(2, 6));
  EXPECT_EQ(getWorldScale(leaf, true), Vec2(2, 2));
  EXPECT_FLOAT_EQ(getWorldWidth(leaf), 80);
  EXPECT_FLOAT_EQ(getWorldHeight(leaf), 120);
  // Half the layer-space width is 40 and half the height 60, so from the leaf at (148, 142) the
  // edges are 148 - 40 = 108, 188 and, at the top, 202.
  EXPECT_FLOAT_EQ(getPosLeft(leaf, true), 108);
  EXPECT_FLOAT_EQ(getPosRight(leaf, true), 188);
  EXPECT_FLOAT_EQ(getPosTop(leaf, true), 202);
  EXPECT_FLOAT_EQ(getAnchorDeltaHeight(leaf, true), 60);
  // Without the flag the leaf's own scale alone counts: half of 40 * 1 is 20.
  EXPECT_FLOAT_EQ(getAnchorDeltaWidth(leaf), 20);

  // Moving by layer-space units divides by the ancestors' scale.
  moveNodeX(leaf, 10, true);
  // 10 layer units over the ancestors' scale of 2 are 5 local ones, so 4 becomes 9. The y move
  // below passes false and adds the full 10.
  EXPECT_FLOAT_EQ(leaf->getPositionX(), 9);
  moveNodeY(leaf, 10, false);
  EXPECT_FLOAT_EQ(leaf->getPositionY(), 16);
}

// Moving the anchor from the corner to the centre of a node that is 200 x 20 when scaled needs a
// shift of (100, 10). The bounding box is taken beforehand to show that nothing moves on screen.
TEST(NodeMeasuring, ResetAnchorToKeepsTheNodeInPlace) {
  engine::AutoreleasePool pool;
  Node* node = box(100, 40, {0, 0}, {2, 0.5f});
  node->setPosition(10, 20);
  const engine::Rect before = node->getBoundingBox();
  resetAnchorToCenter(node);
  EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(node->getPosition(), Vec2(110, 30));
  EXPECT_EQ(node->getBoundingBox(), before);
}

TEST(NodeMeasuring, SetCoordRelativeMovesToTheSameScreenPoint) {
  engine::AutoreleasePool pool;
  Node* root = Node::create();
  Node* ref = box(0, 0, {0, 0}, {2, 2});
  ref->setPosition(100, 100);
  Node* other = box(0, 0, {0, 0});
  other->setPosition(-50, 10);
  Node* node = box(10, 10);
  node->setPosition(5, 5);
  root->addChild(ref);
  root->addChild(other);
  other->addChild(node);
  setCoordRelative(node, ref);
  // (5, 5) in ref is (110, 110) on screen, (160, 100) in other.
  EXPECT_EQ(node->getPosition(), Vec2(160, 100));
  // Sets y alone from the given value: 20 in ref is 20 * 2 + 100 = 140 on screen and 130 in other,
  // whose y is 10. The x stays at 160.
  setCoordRelativeY(node, ref, 20);
  EXPECT_EQ(node->getPosition(), Vec2(160, 130));
  Node* orphan = box(1, 1);
  orphan->setPosition(1, 2);
  setCoordRelative(orphan, ref);
  EXPECT_EQ(orphan->getPosition(), Vec2(1, 2)) << "without a parent nothing happens";
}

// The scale of a null node reads as (1, 1), which is neutral when multiplied; the other measures
// read as zero. The calls without a result pass simply by returning.
TEST(NodeMeasuring, NullNodesDoNothingAndReadAsZero) {
  EXPECT_EQ(getWidth(nullptr), 0);
  EXPECT_EQ(getSize(nullptr), Size());
  EXPECT_EQ(getWorldPosition(nullptr), Vec2());
  EXPECT_EQ(getWorldScale(nullptr), Vec2(1, 1));
  EXPECT_EQ(getPosTop(nullptr, true), 0);
  EXPECT_EQ(getLabelAppStrID(nullptr), 0);
  EXPECT_EQ(getLabelMarker(nullptr, "w:"), 0);
  EXPECT_EQ(createSprite<engine::Sprite>(nullptr), nullptr);
  EXPECT_EQ(changeSprite(nullptr, "frame.png"), nullptr);
  fitNodeSize(nullptr, 1, 1);
  fitNodeSizeLimit(nullptr, 1, 1);
  fitNodeSizeBackground(nullptr);
  moveNodeX(nullptr, 1, true);
  resetAnchorToCenter(nullptr);
  setLabelMaxWidth(nullptr, 10, true);
  updateLabelMaxHeight(nullptr);
  setTextMaxLineWidth(nullptr, 10, 10);
  centerButtons({nullptr, nullptr}, 100, 5);
}

// ---- group layout

TEST(NodeGroups, CenterNodesHeightCentresTheGroupsExtent) {
  engine::AutoreleasePool pool;
  Node* a = box(10, 20);
  a->setPosition(0, 100);  // 90..110
  Node* b = box(10, 40, {0.5f, 0});
  b->setPosition(0, 300);  // 300..340
  centerNodesHeight({a, nullptr, b}, 1000, 0.25f);
  // extent 90..340, middle 215 -> 250.
  EXPECT_FLOAT_EQ(a->getPositionY(), 135);
  EXPECT_FLOAT_EQ(b->getPositionY(), 335);
}

// The null entry takes up neither a place nor a gap, so buttons[2] follows directly under
// buttons[0]. The x of 384 is the middle of srect, which must be set before the call.
TEST(NodeGroups, CenterButtonsStacksWithATenthGapAndCentresTheStack) {
  engine::AutoreleasePool pool;
  srect = engine::Rect(0, 0, 768, 1024);
  std::vector<Node*> buttons{box(200, 100), nullptr, box(300, 100), box(100, 100)};
  centerButtons(buttons, 600, 40);
  // Stack of 320 (three of 100 and two gaps of 10) with its middle at 300 + 40.
  EXPECT_FLOAT_EQ(getPosTop(buttons[0]), 340 + 160);
  EXPECT_FLOAT_EQ(getPosBottom(buttons[3]), 340 - 160);
  EXPECT_FLOAT_EQ(getPosBottom(buttons[0]) - getPosTop(buttons[2]), 10);
  for (Node* button : buttons) {
    if (button != nullptr) {
      EXPECT_FLOAT_EQ(button->getPositionX(), 384);
    }
  }
  // The brace-list form lays out the same.
  std::vector<Node*> again{box(200, 100), box(300, 100), box(100, 100)};
  centerButtons({again[0], again[1], again[2]}, 600, 40);
  EXPECT_FLOAT_EQ(again[0]->getPositionY(), buttons[0]->getPositionY());
  EXPECT_FLOAT_EQ(again[2]->getPositionY(), buttons[3]->getPositionY());
}

// With an area of -100 the gap drops from the usual tenth of the height, 10, to 2. The middle of
// the stack is still half the area, -50.
TEST(NodeGroups, CenterButtonsShrinksTheGapForAVeryNegativeArea) {
  engine::AutoreleasePool pool;
  srect = engine::Rect(0, 0, 768, 1024);
  Node* a = box(100, 100);
  Node* b = box(100, 100);
  centerButtons({a, b}, -100, 0);
  EXPECT_FLOAT_EQ(getPosBottom(a) - getPosTop(b), 2);
  EXPECT_FLOAT_EQ((getPosTop(a) + getPosBottom(b)) / 2, -50);
}

// ---- label markers, with real labels measured from the font

class LabelMarkers : public uitest::UiFixture {
 protected:
  engine::Label* label(const std::string& text = "Marker text") {
    engine::Label* made = engine::Label::createFromFontFile(text, "fonts/FreeSansBold.otf", 40);
    EXPECT_NE(made, nullptr);
    return made;
  }
  // Scales the label so that it is exactly this wide and high on screen.
  static void makeScaledSize(engine::Label* l, float width, float height) {
    // Dividing by the content size removes the font's metrics from the result, so tests can use
    // round screen sizes whatever the text measures. The label needs a non-empty text for this.
    l->setScaleX(width / l->getContentSize().width);
    l->setScaleY(height / l->getContentSize().height);
  }
};

// Markers are joined without a separator, so reading the id must stop at the w that follows the
// 12. The width is written with six decimals, and a marker that is absent reads as 0.
TEST_F(LabelMarkers, MarkersFollowEachOtherWithoutSeparator) {
  engine::Label* l = label();
  setLabelAppStrID(l, 12, false);
  setLabelMaxWidth(l, 150, false);
  EXPECT_EQ(l->getName(), "appstr:12w:150.000000");
  EXPECT_EQ(getLabelAppStrID(l), 12);
  EXPECT_FLOAT_EQ(getLabelMarker(l, "w:"), 150);
  EXPECT_FLOAT_EQ(getLabelMarker(l, "mh:"), 0);
}

// A label without an outline reads as size -1 and opaque black, so -1 and not 0 stands for none. A
// null label gives the same -1, and a font size of 0.
TEST_F(LabelMarkers, Label1ReadsFontAndOutlineAndKeepsTheFontFile) {
  engine::Label* system = engine::Label::createFromSystemFont("12:05", "Arial", 30);
  ASSERT_NE(system, nullptr);
  EXPECT_FLOAT_EQ(Label1::getFontSize(system), 30);
  EXPECT_EQ(Label1::getOutlineSize(system), -1);
  EXPECT_EQ(Label1::getOutlineColor(system), engine::Color4B(0, 0, 0, 255));
  Label1::memberFontFilePath(system, "fonts/Anton-Regular.ttf");
  EXPECT_EQ(system->getFontConfig().fontFilePath, "fonts/Anton-Regular.ttf");
  EXPECT_TRUE(system->isSystemFont()) << "remembering a font file changes nothing else";
  system->setOutline(engine::Color4B(10, 20, 30, 40), 3);
  EXPECT_EQ(Label1::getOutlineSize(system), 3);
  EXPECT_EQ(Label1::getOutlineColor(system), engine::Color4B(10, 20, 30, 40));
  EXPECT_EQ(Label1::getOutlineSize(nullptr), -1);
  EXPECT_FLOAT_EQ(Label1::getFontSize(nullptr), 0);
}

TEST_F(LabelMarkers, AppliedStringIdShowsItsText) {
  Profile::lang = "en";
  GameApp::loadStrings();
  engine::Label* l = label();
  setLabelAppStrID(l, 8, true);
  EXPECT_EQ(l->getString(), GameApp::str(8));
  EXPECT_NE(l->getString(), "???");
  EXPECT_EQ(getLabelAppStrID(l), 8);
}

// A rewrite takes the old marker out and appends the new one. After w, appstr and mh, writing w
// again gives appstr, mh, w; writing appstr again then moves it behind w.
TEST_F(LabelMarkers, RewritingAMarkerMovesItToTheEndAndKeepsTheOthersInOrder) {
  engine::Label* l = label();
  setLabelMaxWidth(l, 150, false);
  setLabelAppStrID(l, 7, false);
  setLabelMaxHeight(l, 40.5f, false);
  setLabelMaxWidth(l, 90.25f, false);
  EXPECT_EQ(l->getName(), "appstr:7mh:40.500000w:90.250000");
  setLabelAppStrID(l, 113, false);
  EXPECT_EQ(l->getName(), "mh:40.500000w:90.250000appstr:113");
  EXPECT_EQ(getLabelAppStrID(l), 113);
}

// The limits ask to be applied at once, yet zero and negative values must leave both the name and
// the scaled width of 300 untouched.
TEST_F(LabelMarkers, NonPositiveLimitsWriteNothingAndChangeNothing) {
  engine::Label* l = label();
  makeScaledSize(l, 300, 50);
  setLabelMaxWidth(l, 0, true);
  setLabelMaxHeight(l, -1, true);
  setLabelInitScaleY(l, 0);
  EXPECT_EQ(l->getName(), "");
  EXPECT_FLOAT_EQ(getWidth(l), 300);
}

// A label of 120 is under the limit of 150 and keeps its scale. One of 300 x 50 is halved on both
// axes, so its height becomes 25.
TEST_F(LabelMarkers, MaxWidthShrinksAWiderLabelOnBothAxes) {
  engine::Label* fits = label();
  makeScaledSize(fits, 120, 50);
  const float fitsScaleX = fits->getScaleX();
  setLabelMaxWidth(fits, 150, true);
  EXPECT_FLOAT_EQ(fits->getScaleX(), fitsScaleX);

  engine::Label* wide = label();
  makeScaledSize(wide, 300, 50);
  setLabelMaxWidth(wide, 150, true);
  EXPECT_NEAR(getWidth(wide), 150, 1e-3);
  EXPECT_NEAR(getHeight(wide), 25, 1e-3);

  // New, longer text: the stored limit refits it.
  wide->setScale(1);
  wide->setString("A much longer marker text than before");
  updateLabelMaxWidth(wide);
  EXPECT_NEAR(getWidth(wide), 150, 1e-3);
}

TEST_F(LabelMarkers, InitialScaleIsRestoredBeforeTheHeightLimit) {
  engine::Label* l = label();
  const float limit = 15;
  setLabelInitScaleY(l, 0.5f);
  setLabelMaxHeight(l, limit, false);
  // Starts from scales that differ from the stored ones on both axes, so the result shows that x
  // went back to 1 and y to 0.5 before the limit was applied.
  l->setScaleX(2);
  l->setScaleY(1);
  const float contentHeight = l->getContentSize().height;
  ASSERT_GT(contentHeight * 0.5f, limit) << "the label must be taller than the limit for this case";
  updateLabelMaxHeight(l);
  // Back to (1, 0.5) first, then limited to the height proportionally.
  const float k = limit / (contentHeight * 0.5f);
  EXPECT_NEAR(getHeight(l), limit, 1e-3);
  EXPECT_NEAR(l->getScaleX(), 1 * k, 1e-5);
  EXPECT_NEAR(l->getScaleY(), 0.5f * k, 1e-5);

  // A label already within the limit only gets its initial scale back.
  engine::Label* small = label();
  setLabelInitScaleY(small, 0.25f);
  setLabelMaxHeight(small, 100, false);
  small->setScaleX(3);
  small->setScaleY(0.75f);
  updateLabelMaxHeight(small);
  EXPECT_FLOAT_EQ(small->getScaleY(), 0.25f);
  EXPECT_FLOAT_EQ(small->getScaleX(), 1);
}

TEST_F(LabelMarkers, TextMaxLineWidthScalesToTheLineHeightAndWrapsOnScreen) {
  engine::Label* l = label("one two three four five six seven eight nine ten");
  // A second label in the same font and size gives the height of a single line, which is the
  // measure the expected scale is built on.
  const float dummyHeight = label("DUMMY")->getContentSize().height;
  setTextMaxLineWidth(l, 20, 300);
  const float scale = 20 / dummyHeight;
  EXPECT_FLOAT_EQ(l->getScaleX(), scale);
  EXPECT_FLOAT_EQ(l->getScaleY(), scale);
  EXPECT_EQ(l->getString(), "one two three four five six seven eight nine ten");
  // The wrap width is stored in the label's unscaled units: 300 / scale, multiplied by the scale
  // again, is 300 on screen.
  EXPECT_FLOAT_EQ(l->getMaxLineWidth(), 300 / scale);
  EXPECT_LE(getWidth(l), 300.001f);
  EXPECT_GT(getHeight(l), 20 * 1.5f) << "the text wraps onto several lines";
}

// ---- pictures

class Pictures : public uitest::UiFixture {};

TEST_F(Pictures, CreateSpriteTakesAFileFirstThenAFrame) {
  engine::Sprite* fromFile = createSprite<engine::Sprite>("fon.png");
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(fromFile->getSourceName(), "fon.png");
  engine::NineSliceSprite* fromFrame = createSprite<engine::NineSliceSprite>("frame.png");
  ASSERT_NE(fromFrame, nullptr);
  EXPECT_EQ(fromFrame->getOriginalSize(), Size(150, 150));
  EXPECT_EQ(createSprite<engine::Sprite>("no_such_picture.png"), nullptr);
  EXPECT_NE(createSprite(std::string("panel_menu.png")), nullptr);
}

// The old sprite gets values unlike a new sprite's, so a property that is not carried over shows
// up. Its neighbours at z 4 and 6 fix the slot the replacement must take, and the action on a
// child must survive the change of parent.
TEST_F(Pictures, ChangeSpriteTakesOverLookPlaceAndChildren) {
  engine::Sprite* old = createSprite<engine::Sprite>("panel_menu.png");
  old->setAnchorPoint(Vec2(0, 1));
  old->setPosition(12, 34);
  old->setContentSize(Size(40, 30));
  old->setScaleX(2);
  old->setScaleY(3);
  old->setColor(Color3BInt(0x102030));
  old->setCascadeOpacity(true);
  old->setCascadeColor(true);
  old->setTag(77);
  old->setName("panel");
  Node* first = Node::create();
  Node* second = Node::create();
  old->addChild(first, 1);
  old->addChild(second, 2);
  Node* before = Node::create();
  Node* after = Node::create();
  scene_->addChild(before, 4);
  scene_->addChild(old, 5);
  scene_->addChild(after, 6);
  first->runAction(engine::MoveTo::create(1, Vec2(5, 5)));

  engine::Sprite* fresh = changeSprite(old, "panel_menu_back.png");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->getSourceName(), "panel_menu_back.png");
  EXPECT_EQ(fresh->getParent(), scene_);
  EXPECT_EQ(scene_->getChildren()[1], fresh) << "same z order, same place";
  EXPECT_EQ(fresh->getLocalZOrder(), 5);
  EXPECT_EQ(fresh->getAnchorPoint(), Vec2(0, 1));
  EXPECT_EQ(fresh->getPosition(), Vec2(12, 34));
  EXPECT_EQ(fresh->getContentSize(), Size(40, 30));
  EXPECT_FLOAT_EQ(fresh->getScaleX(), 2);
  EXPECT_FLOAT_EQ(fresh->getScaleY(), 3);
  EXPECT_EQ(fresh->getColor(), (engine::Color3B{0x10, 0x20, 0x30}));
  EXPECT_TRUE(fresh->isCascadeOpacity());
  EXPECT_TRUE(fresh->isCascadeColor());
  EXPECT_EQ(fresh->getTag(), 77);
  EXPECT_EQ(fresh->getName(), "panel");
  ASSERT_EQ(fresh->getChildrenCount(), 2u);
  EXPECT_EQ(fresh->getChildren()[0], first);
  EXPECT_EQ(fresh->getChildren()[1], second);
  EXPECT_TRUE(first->isRunning());
  EXPECT_EQ(first->getRunningActionCount(), 1) << "a moved child keeps its actions";

  // A picture that cannot be found returns null before anything is taken apart, so the caller
  // still has the sprite it passed in.
  EXPECT_EQ(changeSprite(fresh, "no_such_picture.png"), nullptr);
  EXPECT_EQ(fresh->getParent(), scene_) << "the old sprite stays without a picture";
}

TEST_F(Pictures, BackgroundInPortraitIsCutToItsMiddleSlice) {
  // Fitting reads the screen from this global. 1024/2048 gives scale 0.5, and 768 of the resulting
  // 1024 is 3/4, so 2048 * 3/4 = 1536 texture units remain, starting at (2048 - 1536) / 2 = 256.
  srect = engine::Rect(0, 0, 768, 1024);
  engine::Sprite* background = createSprite<engine::Sprite>("background.png");
  ASSERT_NE(background, nullptr);
  ASSERT_EQ(background->getContentSize(), Size(2048, 2048));
  fitNodeSizeBackground(background);
  // As high as the screen at scale 0.5 it would be 1024 wide: the middle 3/4 of the texture is kept.
  EXPECT_FLOAT_EQ(background->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(background->getScaleY(), 0.5f);
  EXPECT_EQ(background->getTextureRect(), engine::Rect(256, 0, 1536, 2048));
  EXPECT_FLOAT_EQ(getWidth(background), 768);
  EXPECT_FLOAT_EQ(getHeight(background), 1024);
  EXPECT_EQ(background->getPosition(), Vec2(384, 512));
}

TEST_F(Pictures, BackgroundInLandscapeGrowsToTheWidthAndStaysWhole) {
  // Fitted to the height, 768/2048 = 0.375, the picture would be just 768 wide. The width decides
  // instead, 1365/2048, which makes it 1365 high; the part beyond 768 hangs over the screen and
  // the texture is not cut.
  srect = engine::Rect(0, 0, 1365, 768);
  engine::Sprite* background = createSprite<engine::Sprite>("background.png");
  fitNodeSizeBackground(background);
  EXPECT_FLOAT_EQ(getWidth(background), 1365);
  EXPECT_FLOAT_EQ(background->getScaleY(), background->getScaleX());
  EXPECT_GT(getHeight(background), 768);
  EXPECT_EQ(background->getTextureRect(), engine::Rect(0, 0, 2048, 2048));
  EXPECT_EQ(background->getPosition(), Vec2(682.5f, 384));
}

TEST_F(Pictures, TextureCutAndInsetsAndColours) {
  engine::Sprite* sprite = createSprite<engine::Sprite>("frame.png");
  const engine::Rect region = sprite->getTextureRect();
  // The fractions refer to the sprite's own region of 150: 0.25 * 150 = 37.5 is added to the
  // region's origin and 0.5 * 150 = 75 is the new width. A frame in an atlas need not start at 0,
  // so the origin is read first.
  setTextureCutX(sprite, 0.25f, 0.5f);
  EXPECT_FLOAT_EQ(sprite->getTextureRect().origin.x, region.origin.x + 37.5f);
  EXPECT_FLOAT_EQ(sprite->getTextureRect().size.width, 75);
  EXPECT_FLOAT_EQ(sprite->getContentSize().width, 75);

  engine::NineSliceSprite* slice = createSprite<engine::NineSliceSprite>("frame.png");
  // The arguments run left, right, top, bottom; four different values would expose a swapped pair.
  setInsets(slice, 10, 20, 30, 40);
  EXPECT_FLOAT_EQ(slice->getInsetLeft(), 10);
  EXPECT_FLOAT_EQ(slice->getInsetRight(), 20);
  EXPECT_FLOAT_EQ(slice->getInsetTop(), 30);
  EXPECT_FLOAT_EQ(slice->getInsetBottom(), 40);

  EXPECT_EQ(Color3BInt(0x7f123456), (engine::Color3B{0x12, 0x34, 0x56})) << "the alpha byte is ignored";
  // -1 has all bits set, so the three colour bytes are 0xff.
  EXPECT_EQ(Color3BInt(-1), (engine::Color3B{0xff, 0xff, 0xff}));
}

}  // namespace
