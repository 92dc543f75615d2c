/*
 * Checks sprites made from a picture file or an atlas frame: the region and content size they take
 * on, and the quad they give a render backend. Before each test the fixture writes a 40 x 30 sheet
 * and loads an atlas with one full and one trimmed frame. The drawing tests pass the sprite to a
 * RecordingBackend and read its quads list, which keeps growing from draw to draw.
 */
#include <png.h>

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "support/ParamName.h"
#include "support/engine/MediaFixtures.h"

namespace {

using mediatest::MediaTest;
using mediatest::RecordingBackend;

class SpriteTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    mediatest::writePng(path("sheet.png"), 40, 30, PNG_COLOR_TYPE_RGB_ALPHA, 8, {255, 255, 255, 255});
    mediatest::writeAtlas(
        path("sheet.plist"),
        {{"whole", "{{0,0},{40,30}}", "", "", false}, {"trimmed", "{{10,5},{8,6}}", "{3,2}", "{20,16}", false}},
        "sheet.png");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // frames.
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addFramesFromAtlas("sheet.plist"));
  }
};

TEST_F(SpriteTest, ContentSizeIsThePicturesOrTheFramesOriginalSize) {
  engine::Sprite* fromFile = engine::Sprite::create("sheet.png");
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(fromFile->getContentSize(), engine::Size(40, 30));
  EXPECT_EQ(fromFile->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(fromFile->getTextureRect(), engine::Rect(0, 0, 40, 30));
  EXPECT_EQ(fromFile->getSourceName(), "sheet.png");

  engine::Sprite* trimmed = engine::Sprite::createFromFrameName("trimmed");
  ASSERT_NE(trimmed, nullptr);
  // Layout uses the untrimmed 20 x 16, while the texture region stays the 8 x 6 that is stored in
  // the sheet.
  EXPECT_EQ(trimmed->getContentSize(), engine::Size(20, 16));
  EXPECT_EQ(trimmed->getTextureRect(), engine::Rect(10, 5, 8, 6));
  EXPECT_EQ(trimmed->getSourceName(), "trimmed");

  engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getFrame("whole");
  engine::Sprite* fromFrame = engine::Sprite::createFromFrame(frame);
  ASSERT_NE(fromFrame, nullptr);
  EXPECT_EQ(fromFrame->getFrame(), frame);
  EXPECT_EQ(fromFrame->getSourceName(), "whole");
}

TEST_F(SpriteTest, CreateFailsWithoutFileOrFrame) {
  EXPECT_EQ(engine::Sprite::create("absent.png"), nullptr);
  // This file exists but is no PNG, unlike the absent one above.
  EXPECT_EQ(engine::Sprite::create("sheet.plist"), nullptr);
  EXPECT_EQ(engine::Sprite::createFromFrameName("absent"), nullptr);
  EXPECT_EQ(engine::Sprite::createFromFrame(nullptr), nullptr);
}

struct TextureRectCase {
  const char* name;
  engine::Rect requested;
  engine::Rect kept;
};

// The 40 x 30 sheet cuts {30,20,25,25} at its right and bottom edges to 10 x 10. {-5,-4,15,10}
// loses 5 columns and 4 rows, leaving 10 x 6 at the origin. A rectangle wholly outside collapses
// onto the far corner (40, 30).
const TextureRectCase kTextureRects[] = {
    {"InsideIsKept", {5, 6, 10, 12}, {5, 6, 10, 12}},
    {"PastTheRightAndBottomIsCut", {30, 20, 25, 25}, {30, 20, 10, 10}},
    {"NegativeOriginIsCut", {-5, -4, 15, 10}, {0, 0, 10, 6}},
    {"WhollyOutsideShrinksToNothing", {50, 40, 5, 5}, {40, 30, 0, 0}},
    {"ZeroWidthCutForAProgressBar", {0, 0, 0, 30}, {0, 0, 0, 30}},
};

class SpriteTextureRect : public SpriteTest, public testing::WithParamInterface<TextureRectCase> {};

TEST_P(SpriteTextureRect, IsClampedToTheTextureAndSetsTheContentSize) {
  engine::Sprite* sprite = engine::Sprite::create("sheet.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setTextureRect(GetParam().requested);
  EXPECT_EQ(sprite->getTextureRect(), GetParam().kept);
  EXPECT_EQ(sprite->getContentSize(), GetParam().kept.size);
}

INSTANTIATE_TEST_SUITE_P(Sprite, SpriteTextureRect, testing::ValuesIn(kTextureRects), testsupport::ParamName());

TEST_F(SpriteTest, DrawsTheRegionStretchedOverTheContent) {
  engine::Sprite* sprite = engine::Sprite::create("sheet.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(100, 50);
  sprite->setContentSize(engine::Size(80, 15));
  sprite->setTag(7);
  sprite->setName("felt");
  sprite->setOpacity(128);
  sprite->setColor(engine::Color3B{10, 20, 30});

  RecordingBackend backend(false);
  backend.drawNode(*sprite);
  ASSERT_EQ(backend.quads.size(), 1u);
  const engine::QuadCmd& quad = backend.quads[0];
  EXPECT_EQ(quad.source, engine::Rect(0, 0, 40, 30));
  // The default anchor is the centre, so the rectangle starts at x = 100 - 80 / 2 = 60 and y = 50
  // - 15 / 2 = 42.5.
  EXPECT_EQ(mediatest::quadWorldRect(quad), engine::Rect(60, 42.5f, 80, 15));
  EXPECT_EQ(quad.color, engine::Color4B(10, 20, 30, 128));
  EXPECT_EQ(quad.tag, 7);
  EXPECT_EQ(quad.name, "felt");
  EXPECT_EQ(quad.textureWidth, 40);
  EXPECT_EQ(quad.textureHeight, 30);
}

TEST_F(SpriteTest, TrimmedFrameDrawsShiftedByItsOffset) {
  engine::Sprite* sprite = engine::Sprite::createFromFrameName("trimmed");
  ASSERT_NE(sprite, nullptr);
  // Puts the content's corner on the origin, so the quad's world rectangle equals its place inside
  // the content.
  sprite->setAnchorPoint(engine::Vec2(0, 0));

  RecordingBackend backend(false);
  backend.drawNode(*sprite);
  // 8 x 6 centred in 20 x 16 sits at (6, 5); the offset moves it right 3 and up 2.
  ASSERT_EQ(backend.quads.size(), 1u);
  EXPECT_EQ(mediatest::quadWorldRect(backend.quads[0]), engine::Rect(9, 7, 8, 6));

  // Stretching scales the placement with the picture; a flip mirrors the offset.
  sprite->setContentSize(engine::Size(40, 16));
  sprite->setFlippedX(true);
  backend.drawNode(*sprite);
  ASSERT_EQ(backend.quads.size(), 2u);
  // Going from width 20 to 40 doubles x values: 9 becomes 18 and 8 becomes 16. Mirrored in 40 that
  // is 40 - 18 - 16 = 6; y stays 7 because the height didn't change.
  EXPECT_EQ(mediatest::quadWorldRect(backend.quads[1]), engine::Rect(6, 7, 16, 6));
  EXPECT_TRUE(backend.quads[1].flippedX);
  EXPECT_EQ(sprite->getBoundingBox(), engine::Rect(0, 0, 40, 16)) << "flips leave geometry alone";
}

}  // namespace
