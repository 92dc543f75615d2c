/*
 * Follows a picture from PNG file to render backend. The size comes from the header when a texture
 * enters the cache; pixels are decoded, or painted by a callback, when a backend that wants them
 * first draws the texture. The cache finds a texture by its resolved path or, for painted ones, by
 * key, and gives up those nobody else holds when removeUnusedTextures() is called. The tests go
 * from the decoder through the cache alone to a full Director frame loop, where the backend's own
 * texture has to be released too.
 */
#include <png.h>

#include <fstream>
#include <iterator>

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "support/ParamName.h"
#include "support/TempFiles.h"
#include "support/engine/MediaFixtures.h"

namespace {

using mediatest::MediaTest;
using mediatest::RecordingBackend;
using mediatest::Rgba;

engine::TextureCache& cache() { return *engine::Director::getInstance()->getTextureCache(); }

struct PngCase {
  const char* name;
  int colourType;
  int bitDepth;
  // Channels the colour type lacks don't affect the result: plain grey uses r alone, and RGB
  // ignores a.
  Rgba fill;
  Rgba expected;  // straight-alpha RGBA after decoding
};

// A grey value is copied to all three colour channels, 77 giving 77, 77, 77, and a missing alpha
// becomes 255. The 16-bit case must come back as 8-bit values, and entries with partial alpha keep
// their colours unmultiplied.
const PngCase kPngCases[] = {
    {"RgbaEightBit", PNG_COLOR_TYPE_RGB_ALPHA, 8, {10, 20, 30, 128}, {10, 20, 30, 128}},
    {"RgbGetsOpaqueAlpha", PNG_COLOR_TYPE_RGB, 8, {200, 100, 50, 0}, {200, 100, 50, 255}},
    {"GreyExpandsToRgb", PNG_COLOR_TYPE_GRAY, 8, {77, 0, 0, 0}, {77, 77, 77, 255}},
    {"GreyAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {90, 0, 0, 40}, {90, 90, 90, 40}},
    {"PaletteWithTransparency", PNG_COLOR_TYPE_PALETTE, 8, {1, 2, 3, 60}, {1, 2, 3, 60}},
    {"SixteenBitStripped", PNG_COLOR_TYPE_RGB_ALPHA, 16, {250, 5, 128, 7}, {250, 5, 128, 7}},
};

class PngDecoding : public MediaTest, public testing::WithParamInterface<PngCase> {};

TEST_P(PngDecoding, HeaderSizeAndStraightRgba) {
  const PngCase& c = GetParam();
  const std::string file = path("picture.png");
  // Unequal, odd sides make swapped dimensions or padded rows show up.
  mediatest::writePng(file, 5, 3, c.colourType, c.bitDepth, c.fill);

  int width = 0, height = 0;
  ASSERT_TRUE(engine::readPngSize(file, width, height));
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);

  engine::Image image;
  ASSERT_TRUE(engine::decodePngRgba(file, image));
  ASSERT_EQ(image.width, 5);
  ASSERT_EQ(image.height, 3);
  ASSERT_EQ(image.rgba.size(), 5u * 3u * 4u);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    EXPECT_EQ(image.rgba[i + 0], c.expected.r) << "pixel " << i / 4;
    EXPECT_EQ(image.rgba[i + 1], c.expected.g) << "pixel " << i / 4;
    EXPECT_EQ(image.rgba[i + 2], c.expected.b) << "pixel " << i / 4;
    EXPECT_EQ(image.rgba[i + 3], c.expected.a) << "pixel " << i / 4;
  }
}

INSTANTIATE_TEST_SUITE_P(Texture, PngDecoding, testing::ValuesIn(kPngCases), testsupport::ParamName());

class TextureCacheTest : public MediaTest {};

TEST_F(TextureCacheTest, AddImageSizesFromHeaderAndResolvesThroughFiles) {
  std::filesystem::create_directories(root_ / "sprites");
  mediatest::writePng(path("sprites/card.png"), 17, 33, PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 1, 1, 1});
  engine::Files::getInstance()->setSearchPaths({"sprites"});

  engine::Texture* byName = cache().addImage("card.png");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->getWidth(), 17);
  EXPECT_EQ(byName->getHeight(), 33);
  EXPECT_EQ(byName->getPath(), path("sprites/card.png"));
  EXPECT_FALSE(byName->hasDecodedPixels());
  // The same file under another name is the same cached texture.
  EXPECT_EQ(cache().addImage(path("sprites/card.png")), byName);
  EXPECT_EQ(cache().addImage("sprites/card.png"), byName);
  // One entry for three spellings: what identifies a texture is the resolved path, not the name
  // passed in.
  EXPECT_EQ(cache().getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, MissingOrNonPngGivesNull) {
  testsupport::writeFile(path("text.png"), "not a picture at all");
  // The eight signature bytes alone, which a check of the signature by itself would accept.
  testsupport::writeFile(path("signature-only.png"), std::string("\x89PNG\r\n\x1a\n", 8));
  mediatest::writePng(path("good.png"), 4, 4, PNG_COLOR_TYPE_RGB, 8, {0, 0, 0, 0});
  {
    // A header cut short after the signature and the start of IHDR.
    std::ifstream in(path("good.png"), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 20 bytes are the 8-byte signature, then the chunk length, the IHDR type and the width at 4
    // bytes each, so the height is missing.
    testsupport::writeFile(path("cut.png"), bytes.substr(0, 20));
  }
  std::filesystem::create_directories(root_ / "folder.png");

  for (const char* name : {"absent.png", "text.png", "signature-only.png", "cut.png", "folder.png", ""}) {
    EXPECT_EQ(cache().addImage(name), nullptr) << name;
  }
  // A failed load must not leave an entry behind.
  EXPECT_EQ(cache().getTextureCount(), 0u);
  EXPECT_NE(cache().addImage("good.png"), nullptr);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesOthersHold) {
  mediatest::writePng(path("held.png"), 2, 2, PNG_COLOR_TYPE_RGB, 8, {0, 0, 0, 0});
  mediatest::writePng(path("loose.png"), 3, 3, PNG_COLOR_TYPE_RGB, 8, {0, 0, 0, 0});
  engine::RefPtr<engine::Texture> held(cache().addImage("held.png"));
  ASSERT_TRUE(held);
  ASSERT_NE(cache().addImage("loose.png"), nullptr);

  cache().removeUnusedTextures();
  EXPECT_EQ(cache().getTextureCount(), 1u);
  // Looks the path up without loading, so it can show that the texture is gone; addImage() would
  // bring it back.
  EXPECT_EQ(cache().getTextureForPath(path("loose.png")), nullptr);
  EXPECT_EQ(cache().addImage("held.png"), held.get());

  // Removing a texture a node still holds leaves it alive; the next addImage loads a new one.
  cache().removeTexture(held.get());
  // The cache has let go of its reference, leaving the one in held.
  EXPECT_EQ(held->getReferenceCount(), 1);
  EXPECT_EQ(held->getWidth(), 2);
  engine::Texture* again = cache().addImage("held.png");
  ASSERT_NE(again, nullptr);
  // Since held is still alive, the new texture can't have the same address by chance.
  EXPECT_NE(again, held.get());
}

TEST_F(TextureCacheTest, PixelsDecodedOnlyForABackendThatWantsThem) {
  mediatest::writePng(path("face.png"), 6, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, {9, 8, 7, 6});
  engine::Sprite* sprite = engine::Sprite::create("face.png");
  ASSERT_NE(sprite, nullptr);

  RecordingBackend headless(false);
  headless.drawNode(*sprite);
  ASSERT_EQ(headless.quads.size(), 1u);
  // Without pixels there is no backend texture, but the quad still names its file.
  EXPECT_EQ(headless.quads[0].texture, engine::kNoTexture);
  EXPECT_EQ(headless.quads[0].texturePath, path("face.png"));
  EXPECT_TRUE(headless.images.empty());
  EXPECT_FALSE(sprite->getTexture()->hasDecodedPixels());

  RecordingBackend drawing(true);
  drawing.drawNode(*sprite);
  drawing.drawNode(*sprite);
  ASSERT_EQ(drawing.images.size(), 1u) << "decoded and uploaded once";
  EXPECT_EQ(drawing.images[0].width, 6);
  EXPECT_EQ(drawing.images[0].rgba[3], 6);
  ASSERT_EQ(drawing.quads.size(), 2u);
  EXPECT_NE(drawing.quads[0].texture, engine::kNoTexture);
  EXPECT_EQ(drawing.quads[1].texture, drawing.quads[0].texture);
}

TEST_F(TextureCacheTest, PaintedImageIsCachedUnderItsKeyAndPaintedOnFirstDraw) {
  int paints = 0;
  // The painter gets an image already sized and cleared, which is why it can write to rgba[0] at
  // once and the remaining bytes are expected to be 0.
  auto paint = [&paints](engine::Image& image) {
    ++paints;
    image.rgba[0] = 7;  // the first pixel's red; the rest stays cleared
  };
  // Every row breaks one rule: an empty key, a side outside 1 to 8192, or no painter.
  const struct {
    const char* key;
    int width, height;
    bool painter;
  } refused[] = {{"", 4, 4, true},     {"k", 0, 4, true},    {"k", 4, -1, true},
                 {"k", 8193, 4, true}, {"k", 4, 8193, true}, {"k", 4, 4, false}};
  for (const auto& c : refused) {
    EXPECT_EQ(cache().addPaintedImage(c.key, c.width, c.height, c.painter ? engine::TexturePainter(paint) : nullptr),
              nullptr)
        << c.key << " " << c.width << "x" << c.height;
  }
  EXPECT_EQ(cache().getTextureCount(), 0u);
  EXPECT_NE(cache().addPaintedImage("tall", 1, 8192, paint), nullptr);
  EXPECT_NE(cache().addPaintedImage("wide", 8192, 1, paint), nullptr);
  // Nothing holds the two textures, so this empties the cache for the final count.
  cache().removeUnusedTextures();

  engine::Texture* texture = cache().addPaintedImage("painted:3x2", 3, 2, paint);
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->isPainted());
  EXPECT_EQ(texture->getWidth(), 3);
  EXPECT_EQ(texture->getHeight(), 2);
  EXPECT_EQ(cache().addPaintedImage("painted:3x2", 3, 2, paint), texture);
  EXPECT_EQ(paints, 0) << "nothing painted before a draw";

  RecordingBackend drawing(true);
  EXPECT_NE(texture->getBackendTexture(drawing), engine::kNoTexture);
  EXPECT_NE(texture->getBackendTexture(drawing), engine::kNoTexture);
  EXPECT_EQ(paints, 1);
  ASSERT_EQ(drawing.images.size(), 1u);
  const engine::Image& image = drawing.images[0];
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  ASSERT_EQ(image.rgba.size(), 24u);
  EXPECT_EQ(image.rgba[0], 7);
  for (size_t i = 1; i < image.rgba.size(); ++i) EXPECT_EQ(image.rgba[i], 0) << i;

  // Nobody else holds texture, so it goes away here and the pointer must not be used afterwards.
  cache().removeUnusedTextures();
  EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, FrameLoopDecodesOnceAndTheCacheFreesTheBackendTexture) {
  mediatest::writePng(path("deck.png"), 8, 8, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 0});
  engine::NullRenderBackend backend;
  backend.setRecording(true);
  engine::Director* director = engine::Director::getInstance();
  director->setRenderBackend(&backend);
  engine::Scene* scene = engine::Scene::create();
  engine::Sprite* sprite = engine::Sprite::create("deck.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setTag(3);
  scene->addChild(sprite);
  director->startWithScene(scene);

  director->runFrame(1.0f / 60);
  ASSERT_EQ(backend.getLastFrame().size(), 1u);
  EXPECT_EQ(backend.getLastFrame()[0].texturePath, path("deck.png"));
  EXPECT_EQ(backend.getLastFrame()[0].tag, 3);
  EXPECT_EQ(backend.getCreatedTextureCount(), 0) << "headless: no pixels";
  EXPECT_FALSE(sprite->getTexture()->hasDecodedPixels());

  // Turned on in mid-run: the texture already drawn without pixels is decoded now, and the second
  // frame reuses the upload.
  backend.setWantsPixels(true);
  director->runFrame(1.0f / 60);
  director->runFrame(1.0f / 60);
  EXPECT_EQ(backend.getCreatedTextureCount(), 1);
  EXPECT_EQ(backend.getLiveTextureCount(), 1);

  // The scene kept the sprite, and the sprite kept the texture. This has to come first, or
  // removeUnusedTextures() would still find the texture in use and leave the backend's copy alive.
  sprite->removeFromParent();
  director->getTextureCache()->removeUnusedTextures();
  EXPECT_EQ(backend.getLiveTextureCount(), 0);
  // The backend is a local variable, so the Director must let go of it before the test ends.
  director->setRenderBackend(nullptr);
}

}  // namespace
