/*
 * Checks how a sprite is cut into a three by three grid whose corners keep their size while the
 * edges and centre stretch. SetUp writes a 30 × 20 picture, the tests change insets, content size,
 * texture rectangle or flipping, and a recording backend collects the quads that drawing produces.
 * Each quad pairs a source rectangle, measured downwards from the picture's top, with a world
 * rectangle, measured upwards from the bottom. Cells without any area are not drawn, so the number
 * of quads tells how many parts of the grid remain.
 */
#include <png.h>

#include <algorithm>

#include "engine/NineSliceSprite.h"
#include "engine/SpriteFrame.h"
#include "support/ParamName.h"
#include "support/engine/MediaFixtures.h"

namespace {

using mediatest::MediaTest;
using mediatest::RecordingBackend;

// A 30 x 20 picture; insets centre (10, 4, 12, 10) gives borders left 10, top 4, right 8, bottom 6.
class NineSliceSpriteTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    mediatest::writePng(path("panel.png"), 30, 20, PNG_COLOR_TYPE_RGB_ALPHA, 8, {255, 255, 255, 255});
  }

  // ASSERT macros cannot be used in a function that returns a value, so a failed load is recorded
  // here and returned as null; callers stop on it themselves. The anchor at (0, 0) puts the
  // sprite's lower left corner at the world origin, so expected cells start at 0.
  engine::NineSliceSprite* panel() {
    engine::NineSliceSprite* sprite = engine::NineSliceSprite::create("panel.png");
    EXPECT_NE(sprite, nullptr);
    if (sprite == nullptr) return nullptr;
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setCapInsets(engine::Rect(10, 4, 12, 10));
    return sprite;
  }

  // The quads' world rectangles, in emission order.
  static std::vector<engine::Rect> cells(const RecordingBackend& backend) {
    std::vector<engine::Rect> out;
    for (const auto& quad : backend.quads) out.push_back(mediatest::quadWorldRect(quad));
    return out;
  }
};

// Right and bottom are what the centre leaves over: 30 − (10 + 12) = 8 and 20 − (4 + 10) = 6.
// Reading the cap insets back turns the borders into the same centre rectangle.
TEST_F(NineSliceSpriteTest, CapInsetsAreKeptAsBorders) {
  engine::NineSliceSprite* sprite = panel();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), engine::Size(30, 20));
  EXPECT_EQ(sprite->getOriginalSize(), engine::Size(30, 20));
  EXPECT_EQ(sprite->getInsetLeft(), 10);
  EXPECT_EQ(sprite->getInsetTop(), 4);
  EXPECT_EQ(sprite->getInsetRight(), 8);
  EXPECT_EQ(sprite->getInsetBottom(), 6);
  EXPECT_EQ(sprite->getCapInsets(), engine::Rect(10, 4, 12, 10));

  // A centre reaching past the picture leaves borders of 0, never negative.
  sprite->setCapInsets(engine::Rect(-5, 2, 50, 30));
  // By plain arithmetic the left border would be −5, the right 30 − (−5 + 50) = −15 and the bottom
  // 20 − (2 + 30) = −12; all three end at 0, and only the top keeps its 2.
  EXPECT_EQ(sprite->getInsetLeft(), 0);
  EXPECT_EQ(sprite->getInsetRight(), 0);
  EXPECT_EQ(sprite->getInsetTop(), 2);
  EXPECT_EQ(sprite->getInsetBottom(), 0);
  // With a right border of 0, the left one may take up the full picture width of 30 but no more.
  sprite->setInsetLeft(40);
  EXPECT_EQ(sprite->getInsetLeft(), 30);
}

// The corners use 10 + 8 of the width and 4 + 6 of the height, which leaves 100 − 18 = 82 and 50 −
// 10 = 40 for the stretching parts.
TEST_F(NineSliceSpriteTest, AboveTheMinimumCornersKeepTheirSize) {
  engine::NineSliceSprite* sprite = panel();
  ASSERT_NE(sprite, nullptr);
  sprite->setContentSize(engine::Size(100, 50));
  RecordingBackend backend(false);
  backend.drawNode(*sprite);

  // Reading order: the picture's top row first (on screen y from 46 to 50).
  const std::vector<engine::Rect> expected = {
      {0, 46, 10, 4}, {10, 46, 82, 4}, {92, 46, 8, 4},  // top
      {0, 6, 10, 40}, {10, 6, 82, 40}, {92, 6, 8, 40},  // middle
      {0, 0, 10, 6},  {10, 0, 82, 6},  {92, 0, 8, 6},   // bottom
  };
  EXPECT_EQ(cells(backend), expected);
  // The same cells in the same order, now in picture coordinates: row y 0 at the top of the
  // picture is the one drawn at world y 46.
  const std::vector<engine::Rect> sources = {
      {0, 0, 10, 4},  {10, 0, 12, 4}, {22, 0, 8, 4},   {0, 4, 10, 10}, {10, 4, 12, 10},
      {22, 4, 8, 10}, {0, 14, 10, 6}, {10, 14, 12, 6}, {22, 14, 8, 6},
  };
  // Stops the test on a wrong count, so the loop never indexes past the recorded quads.
  ASSERT_EQ(backend.quads.size(), sources.size());
  for (size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(backend.quads[i].source, sources[i]) << "cell " << i;
}

// Each axis shrinks by its own factor, here 9 / 18 and 5 / 10, so the borders always fill the
// available size exactly. Only the drawn size shrinks; the source regions stay whole, which
// squeezes the corners instead of cropping them.
TEST_F(NineSliceSpriteTest, BelowTheMinimumBordersShrinkInProportion) {
  engine::NineSliceSprite* sprite = panel();
  ASSERT_NE(sprite, nullptr);
  // Width 9 < 10 + 8: borders become 5 and 4; height 5 < 4 + 6: borders 2 and 3.
  sprite->setContentSize(engine::Size(9, 5));
  RecordingBackend backend(false);
  backend.drawNode(*sprite);

  const std::vector<engine::Rect> expected = {
      {0, 3, 5, 2},
      {5, 3, 4, 2},
      {0, 0, 5, 3},
      {5, 0, 4, 3},
  };
  EXPECT_EQ(cells(backend), expected) << "corners only: the centre and edges have no room";
  // The corners still show the whole corner regions of the picture.
  EXPECT_EQ(backend.quads[0].source, engine::Rect(0, 0, 10, 4));
  EXPECT_EQ(backend.quads[3].source, engine::Rect(22, 14, 8, 6));
}

struct ShrinkCase {
  const char* name;
  engine::Size content;
};

// ExactMinimum is 10 + 8 by 4 + 6, the size at which the stretching parts reach zero. NarrowOnly
// and ShortOnly fall below the minimum on one axis while the other still stretches.
const ShrinkCase kShrinks[] = {
    {"Zero", {0, 0}},           {"NarrowOnly", {3, 40}}, {"ShortOnly", {60, 1}},
    {"ExactMinimum", {18, 10}}, {"Negative", {-10, -4}}, {"Tiny", {0.5f, 0.25f}},
};

class NineSliceShrink : public NineSliceSpriteTest, public testing::WithParamInterface<ShrinkCase> {};

// Checks rules that hold at any size instead of an exact layout: every drawn cell has a positive
// area and stays inside the content box. For zero and negative sizes that box collapses to a
// point, so a cell of any visible size would fail.
TEST_P(NineSliceShrink, NeverDrawsANegativeOrInvertedCell) {
  engine::NineSliceSprite* sprite = panel();
  ASSERT_NE(sprite, nullptr);
  sprite->setContentSize(GetParam().content);
  RecordingBackend backend(false);
  backend.drawNode(*sprite);
  const float width = std::max(GetParam().content.width, 0.0f);
  const float height = std::max(GetParam().content.height, 0.0f);
  for (const auto& quad : backend.quads) {
    EXPECT_GT(quad.size.width, 0);
    EXPECT_GT(quad.size.height, 0);
    EXPECT_GT(quad.source.size.width, 0);
    EXPECT_GT(quad.source.size.height, 0);
    const engine::Rect cell = mediatest::quadWorldRect(quad);
    // The small margin allows for float rounding in the scaled borders.
    EXPECT_GE(cell.getMinX(), -1e-4f);
    EXPECT_GE(cell.getMinY(), -1e-4f);
    EXPECT_LE(cell.getMaxX(), width + 1e-4f);
    EXPECT_LE(cell.getMaxY(), height + 1e-4f);
  }
  EXPECT_LE(backend.quads.size(), 9u);
}

INSTANTIATE_TEST_SUITE_P(NineSliceSprite, NineSliceShrink, testing::ValuesIn(kShrinks), testsupport::ParamName());

// With all borders at 0 the eight outer cells have no area, and the centre cell is the whole
// picture.
TEST_F(NineSliceSpriteTest, WithoutInsetsThePictureStretchesAsOnePiece) {
  engine::NineSliceSprite* sprite = engine::NineSliceSprite::create("panel.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setAnchorPoint(engine::Vec2(0, 0));
  sprite->setContentSize(engine::Size(60, 10));
  RecordingBackend backend(false);
  backend.drawNode(*sprite);
  ASSERT_EQ(backend.quads.size(), 1u);
  EXPECT_EQ(backend.quads[0].source, engine::Rect(0, 0, 30, 20));
  EXPECT_EQ(mediatest::quadWorldRect(backend.quads[0]), engine::Rect(0, 0, 60, 10));
}

TEST_F(NineSliceSpriteTest, TextureRectKeepsBordersAndContentSize) {
  engine::NineSliceSprite* sprite = panel();
  ASSERT_NE(sprite, nullptr);
  sprite->setContentSize(engine::Size(50, 20));
  // A progress bar cutting its fill to 15 pixels: the right border (8) still fits, the left stays 10.
  sprite->setTextureRect(engine::Rect(0, 0, 15, 20));
  EXPECT_EQ(sprite->getOriginalSize(), engine::Size(15, 20));
  EXPECT_EQ(sprite->getContentSize(), engine::Size(50, 20));
  // The left border is kept first. A picture 15 wide leaves 15 − 10 = 5 for the right one, down
  // from 8; the height is still 20, so top and bottom do not change.
  EXPECT_EQ(sprite->getInsetLeft(), 10);
  EXPECT_EQ(sprite->getInsetRight(), 5) << "clamped to what the narrower picture leaves";
  EXPECT_EQ(sprite->getInsetTop(), 4);
  EXPECT_EQ(sprite->getInsetBottom(), 6);

  // From x 20 the 30-wide texture has only 10 pixels left, so the requested width of 40 is cut to
  // 10.
  sprite->setTextureRect(engine::Rect(20, 0, 40, 20));
  EXPECT_EQ(sprite->getTextureRect(), engine::Rect(20, 0, 10, 20)) << "clamped to the texture";
}

// Emission order and source rectangles stay as they were without the flip. Only the placement
// changes, with the left column moving to 100 − 10 = 90, and each quad's content is marked as
// mirrored.
TEST_F(NineSliceSpriteTest, FlipMirrorsTheWholePicture) {
  engine::NineSliceSprite* sprite = panel();
  ASSERT_NE(sprite, nullptr);
  sprite->setContentSize(engine::Size(100, 50));
  sprite->setFlippedX(true);
  RecordingBackend backend(false);
  backend.drawNode(*sprite);
  ASSERT_EQ(backend.quads.size(), 9u);
  // The picture's left column (10 wide) now shows at the right edge, mirrored.
  EXPECT_EQ(backend.quads[0].source, engine::Rect(0, 0, 10, 4));
  EXPECT_EQ(mediatest::quadWorldRect(backend.quads[0]), engine::Rect(90, 46, 10, 4));
  EXPECT_TRUE(backend.quads[0].flippedX);
}

// The content size comes from the 20 × 10 frame and not from the 30 × 20 texture behind it.
// Unknown frame names and absent files both give null.
TEST_F(NineSliceSpriteTest, CreatesFromFramesLikeSprites) {
  mediatest::writeAtlas(path("ui.plist"), {{"box", "{{2,2},{20,10}}", "", "", false}}, "panel.png");
  ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addFramesFromAtlas("ui.plist"));
  engine::NineSliceSprite* sprite = engine::NineSliceSprite::createFromFrameName("box");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), engine::Size(20, 10));
  EXPECT_EQ(sprite->getSourceName(), "box");
  EXPECT_EQ(engine::NineSliceSprite::createFromFrameName("nothing"), nullptr);
  EXPECT_EQ(engine::NineSliceSprite::create("absent.png"), nullptr);
}

}  // namespace
