// Drawing only what changed: the tiles that tell a changed part of the frame, and frames drawn that way
// equal, pixel for pixel, the same frames drawn whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/backend/sdl/FrameDamage.h"
#include "support/render/RenderFixture.h"

namespace {

using engine::Color4B;
using engine::FrameDamage;
using engine::Node;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
using Box = FrameDamage::Box;

constexpr int kTile = FrameDamage::kTile;

std::vector<Box> frame(FrameDamage& damage, const std::vector<std::pair<Box, std::uint64_t>>& drawn, int width = 320,
                       int height = 256) {
  damage.begin(width, height, 0);
  for (const auto& [bounds, signature] : drawn) damage.add(bounds, signature);
  return damage.finish();
}

TEST(FrameDamage, DrawsWholeFirstAndAfterASizeChangeThenOnlyWhatChanged) {
  FrameDamage damage;
  const Box felt{0, 0, 320, 256};
  const Box card{40, 40, 50, 70};
  EXPECT_EQ(frame(damage, {{felt, 1}, {card, 2}}), (std::vector<Box>{felt})) << "first frame";
  EXPECT_TRUE(frame(damage, {{felt, 1}, {card, 2}}).empty()) << "nothing changed";

  // The card moves a little (its signature holds its place): the tiles under its old and its new place, as
  // one rectangle.
  EXPECT_EQ(frame(damage, {{felt, 1}, {Box{50, 40, 50, 70}, 3}}), (std::vector<Box>{{32, 32, 3 * kTile, 3 * kTile}}));
  // Gone: where it was.
  EXPECT_EQ(frame(damage, {{felt, 1}}), (std::vector<Box>{{32, 32, 3 * kTile, 3 * kTile}}));

  EXPECT_EQ(frame(damage, {{felt, 1}}, 200, 100), (std::vector<Box>{{0, 0, 200, 100}})) << "new size";
  EXPECT_TRUE(frame(damage, {{felt, 1}}, 200, 100).empty());
  damage.invalidate();
  EXPECT_EQ(frame(damage, {{felt, 1}}, 200, 100), (std::vector<Box>{{0, 0, 200, 100}})) << "after invalidate()";
}

TEST(FrameDamage, DrawingOrderAndEdgeTilesCount) {
  FrameDamage damage;
  const Box a{0, 0, 64, 32};
  const Box b{32, 0, 64, 32};
  frame(damage, {{a, 1}, {b, 2}});
  // The same two things drawn the other way round: only the tile where they overlap looks different.
  EXPECT_EQ(frame(damage, {{b, 2}, {a, 1}}), (std::vector<Box>{{32, 0, kTile, kTile}}));

  // A change in the last, partial tile is cut to the frame.
  frame(damage, {}, 100, 70);
  EXPECT_EQ(frame(damage, {{Box{98, 69, 1, 1}, 5}}, 100, 70), (std::vector<Box>{{96, 64, 4, 6}}));
  // Bounds outside the frame change nothing.
  EXPECT_TRUE(
      frame(damage, {{Box{98, 69, 1, 1}, 5}, {Box{-50, -50, 20, 20}, 6}, {Box{100, 0, 9, 9}, 7}}, 100, 70).empty());
}

TEST(FrameDamage, SeparateChangesStaySeparate) {
  FrameDamage damage;
  frame(damage, {});
  const std::vector<Box> boxes = frame(damage, {{Box{0, 0, 10, 10}, 1}, {Box{300, 200, 10, 10}, 2}});
  EXPECT_EQ(boxes, (std::vector<Box>{{0, 0, kTile, kTile}, {288, 192, kTile, kTile}}));
  // In the same column with an unchanged row between: the lower change is not taken for the upper's.
  frame(damage, {});
  EXPECT_EQ(frame(damage, {{Box{0, 0, 10, 10}, 1}, {Box{0, 2 * kTile, 10, 2 * kTile}, 2}}),
            (std::vector<Box>{{0, 0, kTile, kTile}, {0, 2 * kTile, kTile, 2 * kTile}}));
}

// A small table: an opaque felt, a see-through panel with a label, a tilted card, a scaled faded badge, a
// clipped strip and a line, each changed in turn.
class ChangedRegions : public rendertest::RenderFixture {
 protected:
  void buildTable() {
    felt_ = Sprite::create(writePicture("felt.png", 100, 75, [](int x, int y) {
      return Color4B(static_cast<std::uint8_t>(20 + x), static_cast<std::uint8_t>(90 + y), 40, 255);
    }));
    ASSERT_NE(felt_, nullptr);
    felt_->setAnchorPoint(Vec2(0, 0));
    felt_->setScale(4);
    scene()->addChild(felt_);

    panel_ = Sprite::create(writePicture(
        "panel.png", 60, 30, [](int x, int) { return Color4B(0, 0, 0, static_cast<std::uint8_t>(100 + x)); }));
    ASSERT_NE(panel_, nullptr);
    panel_->setPosition(Vec2(110, 250));
    panel_->setScale(1.5f);
    scene()->addChild(panel_);
    label_ = engine::Label::createFromFontFile("120", "fonts/Anton-Regular.ttf", 20);
    ASSERT_NE(label_, nullptr);
    label_->setPosition(Vec2(110, 250));
    scene()->addChild(label_);

    card_ = Sprite::create(writePicture("card.png", 30, 44, [](int x, int y) {
      const bool corner = (x < 2 || x > 27) && (y < 2 || y > 41);
      return corner ? Color4B(0, 0, 0, 0) : Color4B(250, static_cast<std::uint8_t>(5 * y), 240, 255);
    }));
    ASSERT_NE(card_, nullptr);
    card_->setPosition(Vec2(200, 120));
    card_->setRotation(12);
    scene()->addChild(card_);

    badge_ = Sprite::create(solidPicture("badge.png", 16, 16, Color4B(255, 200, 0, 255)));
    ASSERT_NE(badge_, nullptr);
    badge_->setPosition(Vec2(320, 60));
    badge_->setScale(2.5f);
    badge_->setOpacity(160);
    scene()->addChild(badge_);

    Node* stencil = Node::create();
    stencil->setContentSize(Size(120, 40));
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setPosition(Vec2(20, 20));
    scene()->addChild(clip);
    strip_ = Sprite::create(solidPicture("strip.png", 200, 20, Color4B(90, 160, 255, 255)));
    ASSERT_NE(strip_, nullptr);
    strip_->setPosition(Vec2(60, 20));
    clip->addChild(strip_);

    line_ = engine::DrawNode::create(3);
    line_->drawLine(Vec2(250, 250), Vec2(380, 200), engine::Color4F(1, 1, 1, 0.8f));
    scene()->addChild(line_);
  }

  // The frame as drawn by changes only, and the same frame drawn whole again: they must be equal.
  void expectSameAsWhole(const std::string& step) {
    const engine::Image changed = renderFrame();
    backend().redrawWholeNextFrame();
    const engine::Image whole = renderFrame();
    ASSERT_EQ(changed.rgba.size(), whole.rgba.size());
    int differing = 0, firstX = -1, firstY = -1;
    for (std::size_t i = 0; i < whole.rgba.size(); i += 4) {
      if (changed.rgba[i] != whole.rgba[i] || changed.rgba[i + 1] != whole.rgba[i + 1] ||
          changed.rgba[i + 2] != whole.rgba[i + 2]) {
        if (differing++ == 0) {
          firstX = static_cast<int>(i / 4) % whole.width;
          firstY = static_cast<int>(i / 4) / whole.width;
        }
      }
    }
    EXPECT_EQ(differing, 0) << step << ": pixels differ from the whole frame, the first at (" << firstX << ", "
                            << firstY << ")";
  }

  Sprite* felt_ = nullptr;
  Sprite* panel_ = nullptr;
  engine::Label* label_ = nullptr;
  Sprite* card_ = nullptr;
  Sprite* badge_ = nullptr;
  Sprite* strip_ = nullptr;
  engine::DrawNode* line_ = nullptr;
};

TEST_F(ChangedRegions, EveryKindOfChangeDrawsWhatAWholeFrameDraws) {
  ASSERT_TRUE(backend().redrawsChangesOnly()) << "the offscreen renderer is a software one";
  buildTable();
  renderFrame();
  const struct {
    const char* step;
    std::function<void()> change;
  } kSteps[] = {
      {"card flies over the panel", [&] { card_->setPosition(Vec2(130, 240)); }},
      {"card turns", [&] { card_->setRotation(40); }},
      {"card is mirrored", [&] { card_->setFlippedX(true); }},
      {"card sits on a fraction of a pixel", [&] { card_->setPosition(Vec2(131.37f, 239.5f)); }},
      {"label text changes", [&] { label_->setString("1200"); }},
      {"badge fades", [&] { badge_->setOpacity(60); }},
      {"badge moves across the frame's edge", [&] { badge_->setPosition(Vec2(395, 5)); }},
      {"strip slides under its clip", [&] { strip_->setPosition(Vec2(95, 30)); }},
      {"panel goes behind the card", [&] { panel_->setLocalZOrder(5), card_->setLocalZOrder(0); }},
      {"line goes", [&] { line_->removeFromParent(); }},
      {"card goes", [&] { card_->setVisible(false); }},
  };
  for (const auto& step : kSteps) {
    step.change();
    expectSameAsWhole(step.step);
  }
}

TEST_F(ChangedRegions, AStillFrameDrawsNothingAndASmallMoveLittle) {
  buildTable();
  renderFrame();
  renderFrame();
  EXPECT_EQ(backend().getLastRedrawnPixels(), 0u);
  card_->setPosition(card_->getPosition() + Vec2(3, -2));
  renderFrame();
  const std::uint64_t frame = static_cast<std::uint64_t>(kWidth) * kHeight;
  EXPECT_GT(backend().getLastRedrawnPixels(), 0u);
  EXPECT_LT(backend().getLastRedrawnPixels(), frame / 4) << "a card's move drew most of the frame";
}

}  // namespace
