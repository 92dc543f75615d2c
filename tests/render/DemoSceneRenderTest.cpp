// The demo scene through the SDL backend: kept quads redraw the first frame exactly, and the parts
// of the scene land where the scene graph says.
#include <algorithm>
#include <cstdlib>

#include "engine-demo/DemoScene.h"
#include "engine/ClippingNode.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "support/render/RenderFixture.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::Size;
using engine::Vec2;
using rendertest::RenderFixture;

// Pixels whose channels differ by more than the tolerance.
int differingPixels(const Image& a, const Image& b, int tolerance = 0) {
  if (a.width != b.width || a.height != b.height) return -1;
  int count = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    int most = 0;
    for (size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(a.rgba[i + k] - b.rgba[i + k]));
    if (most > tolerance) ++count;
  }
  return count;
}

class SteadyFrames : public RenderFixture {};

// Rotated, mirrored and stretched translucent quads are kept as pictures from the second frame
// on; what they draw must not change, inside a clip or not.
TEST_F(SteadyFrames, MatchTheFirstFrame) {
  const std::string quadrants = writePicture("quadrants.png", 40, 40, [](int x, int y) {
    return Color4B(x < 20 ? 255 : 0, y < 20 ? 255 : 0, 128, static_cast<std::uint8_t>(120 + x * 3));
  });
  engine::Node* clipped = engine::ClippingNode::create([] {
    engine::Node* stencil = engine::Node::create();
    stencil->setContentSize(Size(150, 120));
    return stencil;
  }());
  clipped->setPosition(Vec2(220, 120));
  scene()->addChild(clipped);
  struct Placement {
    engine::Node* parent;
    Vec2 position;
    float rotation;
    float scaleX;
    float scaleY;
    bool flipped;
  };
  const Placement placements[] = {{scene(), {80, 80}, 33, 1.7f, 1.2f, false},
                                  {scene(), {150.3f, 220.7f}, -12, 2, 2, true},
                                  {scene(), {80, 220}, 0, -1.5f, 1, false},
                                  {clipped, {20, 30}, 70, 2.5f, 2.5f, true},
                                  {clipped, {120, 100}, 0, 3, 2, false}};
  for (const Placement& p : placements) {
    engine::Sprite* sprite = engine::Sprite::create(quadrants);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(p.position);
    sprite->setRotation(p.rotation);
    sprite->setScaleX(p.scaleX);
    sprite->setScaleY(p.scaleY);
    sprite->setFlippedX(p.flipped);
    p.parent->addChild(sprite);
  }
  engine::NineSliceSprite* panel = engine::NineSliceSprite::create(quadrants);
  ASSERT_NE(panel, nullptr);
  panel->setCapInsets(engine::Rect(10, 10, 20, 20));
  panel->setContentSize(Size(130, 70));
  panel->setPosition(Vec2(300, 250));
  panel->setOpacity(200);
  scene()->addChild(panel);
  engine::Label* label = engine::Label::createFromFontFile("TILTED", "fonts/Anton-Regular.ttf", 30);
  ASSERT_NE(label, nullptr);
  label->setRotation(-20);
  label->setPosition(Vec2(320, 60));
  scene()->addChild(label);

  const Image first = renderFrame();
  ASSERT_FALSE(litBox(first).empty);
  // A kept quad is blended by SDL's plain blitter rather than while scaling or filling triangles,
  // whose rounding differs by a level or two.
  for (int frame = 2; frame <= 4; ++frame) EXPECT_EQ(differingPixels(first, renderFrame(), 2), 0) << "frame " << frame;

  // Fading a kept quad fades it as drawing it afresh would.
  panel->setOpacity(90);
  label->setOpacity(120);
  const Image faded = renderFrame();
  EXPECT_GT(differingPixels(first, faded, 2), 1000);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(differingPixels(faded, renderFrame(), 2), 0) << "faded frame " << frame;
  }
}

// The demo at the app's landscape size: its parts drawn where the scene graph puts them.
class DemoScene : public RenderFixture {};

TEST_F(DemoScene, DrawsItsPartsInPlace) {
  ASSERT_TRUE(demo::loadDemoAssets(SPADES_ASSETS_DIR));
  engine::Director* director = engine::Director::getInstance();
  director->setView(demo::createDemoView(Size(kWidth, kHeight)));
  engine::Scene* scene = demo::createDemoScene(director->getVisibleSize());
  ASSERT_NE(scene, nullptr);
  director->replaceScene(scene);
  const Image image = renderFrame();
  const float scale = director->getView()->getScale();

  // The felt fills the frame: no pixel is left at the black clear colour along the border.
  for (int x = 0; x < image.width; x += 7) {
    EXPECT_GT(pixel(image, x, 0).g, 40) << x;
    EXPECT_GT(pixel(image, x, image.height - 1).g, 40) << x;
  }
  // Each card's face shows near its top, wherever rotation and the scaled hand put it.
  int checked = 0;
  std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
    if (!node->isVisible()) return;
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite != nullptr && sprite->getSourceName() == "cards.png") {
      const Vec2 centre =
          sprite->nodeToWorld(Vec2(sprite->getContentSize().width / 2, sprite->getContentSize().height * 0.9f));
      const Color4B face =
          pixel(image, static_cast<int>(centre.x * scale), static_cast<int>(image.height - centre.y * scale));
      // Card faces are white, or grey under the greyed overlay.
      EXPECT_GT(face.r, 100) << "card at " << centre.x << "," << centre.y;
      EXPECT_NEAR(face.r, face.g, 8);
      EXPECT_NEAR(face.g, face.b, 8);
      ++checked;
    }
    for (engine::Node* child : node->getChildren()) visit(child);
  };
  visit(scene);
  EXPECT_EQ(checked, 4);
}

}  // namespace
