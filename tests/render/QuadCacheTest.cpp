// Slow quads kept as pictures: which are kept, when they go, the memory budget, and that a kept
// picture draws exactly what the quad drew before, wherever it crosses the frame's edge.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "support/ParamName.h"
#include "support/render/RenderFixture.h"

namespace {

using engine::Color4B;
using engine::Sprite;
using engine::Vec2;
using rendertest::RenderFixture;

// 40 x 40 with a colour per quadrant, so a cut or shifted picture shows.
Color4B quadrant(int x, int y) {
  if (y < 20) return x < 20 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
  return x < 20 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 0, 255);
}

class KeptQuads : public RenderFixture {
 protected:
  // Pictures are kept for quads drawn frame after frame, as every frame of a hardware renderer is drawn
  // whole; a software renderer would draw a still quad only once.
  engine::Image renderWholeFrame() {
    backend().redrawWholeNextFrame();
    return renderFrame();
  }

  Sprite* tilted(Vec2 position, float rotation) {
    Sprite* sprite = Sprite::create(writePicture("quadrants.png", 40, 40, quadrant));
    EXPECT_NE(sprite, nullptr);
    if (sprite == nullptr) return nullptr;
    sprite->setPosition(position);
    sprite->setRotation(rotation);
    scene()->addChild(sprite);
    return sprite;
  }
};

TEST_F(KeptQuads, AStillQuadIsKeptFromItsSecondFrameAMovingOneNever) {
  Sprite* still = tilted(Vec2(100, 150), 30);
  ASSERT_NE(still, nullptr);
  renderWholeFrame();
  EXPECT_EQ(backend().getKeptQuadCount(), 0u) << "kept on first sight";
  renderWholeFrame();
  EXPECT_EQ(backend().getKeptQuadCount(), 1u);

  Sprite* turning = tilted(Vec2(300, 150), 10);
  ASSERT_NE(turning, nullptr);
  for (int frame = 0; frame < 5; ++frame) {
    turning->setRotation(turning->getRotation() + 1);
    renderWholeFrame();
  }
  EXPECT_EQ(backend().getKeptQuadCount(), 1u) << "a quad that changes every frame was kept";
}

TEST_F(KeptQuads, StayKeptWhileDrawnEveryFrame) {
  Sprite* sprite = tilted(Vec2(200, 150), 30);
  ASSERT_NE(sprite, nullptr);
  renderWholeFrame();
  for (int frame = 2; frame <= 50; ++frame) {
    renderWholeFrame();
    ASSERT_EQ(backend().getKeptQuadCount(), 1u) << "frame " << frame;
  }
}

TEST_F(KeptQuads, GoBackOnceNoLongerDrawn) {
  Sprite* sprite = tilted(Vec2(200, 150), 30);
  ASSERT_NE(sprite, nullptr);
  renderWholeFrame();
  renderWholeFrame();
  ASSERT_EQ(backend().getKeptQuadCount(), 1u);
  sprite->setVisible(false);
  for (int frame = 0; frame < 40; ++frame) renderWholeFrame();
  EXPECT_EQ(backend().getKeptQuadCount(), 0u);
}

TEST_F(KeptQuads, AFlipIsNeverServedFromThePictureKeptBeforeIt) {
  Sprite* sprite = tilted(Vec2(200, 150), 30);
  ASSERT_NE(sprite, nullptr);
  sprite->setScale(2);
  renderWholeFrame();
  renderWholeFrame();
  ASSERT_EQ(backend().getKeptQuadCount(), 1u);
  // The top-left quadrant's centre shows the picture's top-right once mirrored, its bottom-left once
  // flipped upside down.
  const Vec2 topLeft = sprite->nodeToWorld(Vec2(10, 30));
  sprite->setFlippedX(true);
  for (int frame = 0; frame < 3; ++frame) {
    const Color4B drawn = pixelAtWorld(renderWholeFrame(), topLeft);
    EXPECT_TRUE(rendertest::sameColor(drawn, quadrant(30, 10), 2)) << "mirrored " << rendertest::describe(drawn);
  }
  sprite->setFlippedX(false);
  sprite->setFlippedY(true);
  for (int frame = 0; frame < 3; ++frame) {
    const Color4B drawn = pixelAtWorld(renderWholeFrame(), topLeft);
    EXPECT_TRUE(rendertest::sameColor(drawn, quadrant(10, 30), 2)) << "upside down " << rendertest::describe(drawn);
  }
}

TEST_F(KeptQuads, StopAtTheMemoryBudgetAndFreeItWhenGivenBack) {
  // Tilted 700 x 700 pictures, each kept at about 992 x 992 pixels: eight fit the 8 Mpx budget.
  const std::string path = solidPicture("large.png", 700, 700, Color4B(200, 100, 50, 255));
  auto addTen = [&](float rotation) {
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 10; ++i) {
      Sprite* sprite = Sprite::create(path);
      if (sprite == nullptr) break;
      sprite->setPosition(Vec2(200, 150));
      sprite->setRotation(rotation + 0.5f * static_cast<float>(i));
      scene()->addChild(sprite);
      sprites.push_back(sprite);
    }
    return sprites;
  };
  const std::vector<Sprite*> first = addTen(45);
  ASSERT_EQ(first.size(), 10u);
  renderWholeFrame();
  renderWholeFrame();
  EXPECT_EQ(backend().getKeptQuadCount(), 8u);

  for (Sprite* sprite : first) sprite->removeFromParent();
  for (int frame = 0; frame < 40; ++frame) renderWholeFrame();
  ASSERT_EQ(backend().getKeptQuadCount(), 0u);
  ASSERT_EQ(addTen(44.75f).size(), 10u);
  renderWholeFrame();
  renderWholeFrame();
  EXPECT_EQ(backend().getKeptQuadCount(), 8u) << "the given-back pictures still count against the budget";
}

// Where a kept quad sits relative to the 400 x 300 frame. SDL fills triangles whose corners lie above
// or left of the frame a little differently from the same triangles drawn into a picture of their
// own, so a tilted quad across the top or left edge may change a seam of edge pixels (`seam`: how
// many) once kept; a cut or shifted picture changes thousands.
struct PlaceCase {
  const char* name;
  Vec2 position;
  float rotation;
  float scale;
  std::uint8_t opacity;
  engine::Color3B color;
  int seam;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

const PlaceCase kPlaces[] = {
    {"TiltedInside", {200, 150}, 30, 2, 255, {255, 255, 255}, 0},
    {"TiltedAcrossTheTop", {200, 290}, 30, 2, 255, {255, 255, 255}, 80},
    {"TiltedAcrossTheBottom", {200, 10}, -20, 2, 255, {255, 255, 255}, 0},
    {"TiltedAcrossTheLeft", {5, 150}, 60, 2, 255, {255, 255, 255}, 80},
    {"TiltedAcrossTheRight", {395, 150}, 75, 2, 255, {255, 255, 255}, 0},
    {"TiltedAcrossTheTopLeftCorner", {2, 298}, 45, 3, 255, {255, 255, 255}, 80},
    {"TintedTiltedInside", {200, 150}, 30, 2, 255, {255, 128, 0}, 0},
    {"TintedFadedScaledInside", {200, 150}, 0, 2.5f, 128, {0, 128, 255}, 0},
    {"FadedScaledInside", {200, 150}, 0, 2.5f, 128, {255, 255, 255}, 0},
    {"FadedScaledAcrossTheTopLeft", {10, 295}, 0, 3, 128, {255, 255, 255}, 0},
    {"FadedScaledAcrossTheBottomRight", {390, 5}, 0, 3, 128, {255, 255, 255}, 0},
};

class KeptQuadPicture : public KeptQuads, public testing::WithParamInterface<PlaceCase> {};

TEST_P(KeptQuadPicture, DrawsWhatTheQuadDrew) {
  const PlaceCase& c = GetParam();
  Sprite* sprite = tilted(c.position, c.rotation);
  ASSERT_NE(sprite, nullptr);
  sprite->setScale(c.scale);
  sprite->setOpacity(c.opacity);
  sprite->setColor(c.color);
  const engine::Image drawn = renderWholeFrame();
  renderWholeFrame();
  ASSERT_EQ(backend().getKeptQuadCount(), 1u);
  const engine::Image kept = renderWholeFrame();
  ASSERT_EQ(kept.width, drawn.width);
  ASSERT_EQ(kept.height, drawn.height);
  int differing = 0;
  for (int y = 0; y < drawn.height; ++y) {
    for (int x = 0; x < drawn.width; ++x)
      differing += rendertest::sameColor(pixel(drawn, x, y), pixel(kept, x, y)) ? 0 : 1;
  }
  EXPECT_LE(differing, c.seam);
}

INSTANTIATE_TEST_SUITE_P(Sprites, KeptQuadPicture, testing::ValuesIn(kPlaces), testsupport::ParamName());

}  // namespace
