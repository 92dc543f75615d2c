// Sprites, nine-slices, visibility, colour, clipping, lines and the letterbox, checked pixel by pixel.
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "support/ParamName.h"
#include "support/render/RenderFixture.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
using rendertest::RenderFixture;

const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kYellow(255, 255, 0, 255);
const Color4B kGrey(128, 128, 128, 255);
const Color4B kWhite(255, 255, 255, 255);

// 40 x 40, a colour per quadrant: top-left red, top-right green, bottom-left blue, bottom-right yellow.
Color4B quadrant(int x, int y) {
  // Picture coordinates start at the top-left corner and y runs down, so rows 0 to 19 are the
  // upper half. The colour changes between 19 and 20 both ways: (19, 19) is red, (20, 19) green,
  // (19, 20) blue and (20, 20) yellow. With four different colours a mirrored or turned picture
  // can't be mistaken for an upright one.
  if (y < 20) return x < 20 ? kRed : kGreen;
  return x < 20 ? kBlue : kYellow;
}

// One arrangement of a 40 x 40 sprite and its parent. The position is in the parent's space, so it
// equals the world position only while the parent has neither scale nor rotation.
struct PlacementCase {
  const char* name;
  Vec2 position;
  Vec2 anchor;
  float scaleX;
  float scaleY;
  float rotation;
  bool flippedX;
  bool flippedY;
  float parentScale;
  float parentRotation;
};

// GoogleTest finds PrintTo through the type's own namespace and uses it to show a parameter;
// without it a failing case would be printed as raw bytes. The same holds for the other PrintTo
// overloads here.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

const PlacementCase kPlacements[] = {
    {"Centred", {200, 150}, {0.5f, 0.5f}, 1, 1, 0, false, false, 1, 0},
    {"CornerAnchorUnequalScale", {60, 40}, {0, 0}, 3, 1.5f, 0, false, false, 1, 0},
    {"AnchorTopRight", {300, 250}, {1, 1}, 2, 2, 0, false, false, 1, 0},
    {"Rotated30", {200, 150}, {0.5f, 0.5f}, 2, 2, 30, false, false, 1, 0},
    {"Rotated90UnequalScale", {200, 150}, {0.5f, 0.5f}, 3, 1, 90, false, false, 1, 0},
    {"FlippedX", {200, 150}, {0.5f, 0.5f}, 2, 2, 0, true, false, 1, 0},
    {"FlippedY", {200, 150}, {0.5f, 0.5f}, 2, 2, 0, false, true, 1, 0},
    {"FlippedBothRotated", {200, 150}, {0.5f, 0.5f}, 2, 2, -45, true, true, 1, 0},
    {"MirroredByNegativeScale", {200, 150}, {0.5f, 0.5f}, -2, 2, 0, false, false, 1, 0},
    {"ChildOfScaledParent", {40, 30}, {0.5f, 0.5f}, 1, 1, 0, false, false, 2.5f, 0},
    {"ChildOfScaledRotatedParent", {40, 30}, {0.5f, 0.5f}, 1.5f, 1, 20, true, false, 1.5f, -30},
};

class SpritePlacement : public RenderFixture, public testing::WithParamInterface<PlacementCase> {};

TEST_P(SpritePlacement, LandsWhereTheSceneGraphPutsIt) {
  const PlacementCase& c = GetParam();
  Sprite* sprite = Sprite::create(writePicture("quadrants.png", 40, 40, quadrant));
  ASSERT_NE(sprite, nullptr);
  Node* parent = Node::create();
  // The parent stays at the origin unless it transforms something, so in the plain cases the
  // sprite's numbers are world numbers. A transforming parent is moved inwards to keep the child
  // in the frame: with parent scale 2.5 the child at (40, 30) lands at 150 + 2.5 * 40 = 250 and
  // 100 + 2.5 * 30 = 175.
  if (c.parentScale != 1 || c.parentRotation != 0) parent->setPosition(Vec2(150, 100));
  parent->setScale(c.parentScale);
  parent->setRotation(c.parentRotation);
  scene()->addChild(parent);
  sprite->setPosition(c.position);
  sprite->setAnchorPoint(c.anchor);
  sprite->setScaleX(c.scaleX);
  sprite->setScaleY(c.scaleY);
  sprite->setRotation(c.rotation);
  sprite->setFlippedX(c.flippedX);
  sprite->setFlippedY(c.flippedY);
  parent->addChild(sprite);

  const engine::Image image = renderFrame();
  // The expected rectangle comes from the sprite's own world transform, not from numbers in the
  // table, so this checks that the renderer agrees with the scene graph. A new case needs no
  // expected values, but it must keep the whole sprite inside the frame or the lit box will be cut
  // short.
  expectBoxMatches(litBox(image), sprite->getWorldTransform().apply(Rect(0, 0, 40, 40)), kHeight);

  // Node space has y up, so the picture's top rows are the quadrants at y = 30; a flip mirrors the
  // picture inside its rectangle and leaves the geometry alone.
  struct Probe {
    Vec2 node;
    int pictureX;
    int pictureY;
  };
  // Each probe is ten units or more from a colour change and from the picture's edge, so rounding
  // under rotation or scaling can't push it into another quadrant. Node y 30 is ten below the top
  // of a 40-high picture, hence picture row 10.
  const Probe probes[] = {{{10, 30}, 10, 10}, {{30, 30}, 30, 10}, {{10, 10}, 10, 30}, {{30, 10}, 30, 30}};
  for (const Probe& probe : probes) {
    // Mirroring 0..39 maps a column to 39 minus itself. With flippedX the probe at node (10, 30)
    // reads column 39 - 10 = 29 and expects green instead of red.
    const int px = c.flippedX ? 39 - probe.pictureX : probe.pictureX;
    const int py = c.flippedY ? 39 - probe.pictureY : probe.pictureY;
    // The probe goes through the node's transform, so a negative scale needs no correction like
    // the flips above. In MirroredByNegativeScale node (10, 30) lands at x = 200 - 2 * (10 - 20) =
    // 220, right of the centre, and still shows red because geometry and picture turn over
    // together.
    const Color4B drawn = pixelAtWorld(image, sprite->nodeToWorld(probe.node));
    EXPECT_TRUE(rendertest::sameColor(drawn, quadrant(px, py)))
        << "node point (" << probe.node.x << ", " << probe.node.y << ") shows " << rendertest::describe(drawn);
  }
}

INSTANTIATE_TEST_SUITE_P(Sprites, SpritePlacement, testing::ValuesIn(kPlacements), testsupport::ParamName());

// 30 x 30 with 10-pixel corners of four colours, grey edges and a white centre.
Color4B sliced(int x, int y) {
  // The bands are 0 to 9, 10 to 19 and 20 to 29 in both directions. The corner tests have to come
  // before the edge test, because a corner pixel such as (0, 0) is both left and top and would
  // otherwise come out grey.
  const bool left = x < 10, right = x >= 20, top = y < 10, bottom = y >= 20;
  if (top && left) return kRed;
  if (top && right) return kGreen;
  if (bottom && left) return kBlue;
  if (bottom && right) return kYellow;
  if (left || right || top || bottom) return kGrey;
  return kWhite;
}

class NineSliceRender : public RenderFixture {
 protected:
  // Adds a stretched sprite to the scene with its bottom-left corner at world (50, 50), so node
  // point (x, y) is world (50 + x, 50 + y). The inset rectangle is the centre patch: it starts at
  // 10 and is 10 wide, which leaves borders of 10 on every side of the 30-pixel picture.
  engine::NineSliceSprite* slice(Size content) {
    engine::NineSliceSprite* sprite = engine::NineSliceSprite::create(writePicture("sliced.png", 30, 30, sliced));
    // The ASSERT macros return without a value and so don't compile in a function that returns a
    // pointer. The failure is recorded here, null is handed back, and each caller stops on it with
    // its own ASSERT_NE.
    EXPECT_NE(sprite, nullptr);
    if (sprite == nullptr) return nullptr;
    sprite->setCapInsets(Rect(10, 10, 10, 10));
    sprite->setContentSize(content);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(Vec2(50, 50));
    scene()->addChild(sprite);
    return sprite;
  }
  // Takes the point in node space, counted from the bottom-left corner with y up, so small y
  // values show the picture's bottom rows: blue and yellow, not red and green.
  void expectAt(const engine::Image& image, engine::NineSliceSprite* sprite, Vec2 node, Color4B expected) {
    const Color4B drawn = pixelAtWorld(image, sprite->nodeToWorld(node));
    EXPECT_TRUE(rendertest::sameColor(drawn, expected))
        << "node point (" << node.x << ", " << node.y << ") shows " << rendertest::describe(drawn) << ", wanted "
        << rendertest::describe(expected);
  }
};

TEST_F(NineSliceRender, CornersKeepTheirSizeWhenStretched) {
  engine::NineSliceSprite* sprite = slice(Size(200, 100));
  ASSERT_NE(sprite, nullptr);
  const engine::Image image = renderFrame();
  expectBoxMatches(litBox(image), Rect(50, 50, 200, 100), kHeight);
  // Just inside and just outside each 10-pixel corner, then the stretched edges and centre.
  expectAt(image, sprite, {1, 1}, kBlue);
  expectAt(image, sprite, {9, 9}, kBlue);
  expectAt(image, sprite, {11, 5}, kGrey);
  expectAt(image, sprite, {5, 11}, kGrey);
  // The right-hand corners start at 200 - 10 = 190, so 191 is still corner and 189 already edge.
  // The upper corners start at 100 - 10 = 90 in the same way, which puts 91 in the corner and 89
  // on the edge.
  expectAt(image, sprite, {191, 9}, kYellow);
  expectAt(image, sprite, {189, 5}, kGrey);
  expectAt(image, sprite, {9, 91}, kRed);
  expectAt(image, sprite, {5, 89}, kGrey);
  expectAt(image, sprite, {199, 99}, kGreen);
  expectAt(image, sprite, {191, 91}, kGreen);
  expectAt(image, sprite, {100, 5}, kGrey);
  expectAt(image, sprite, {100, 50}, kWhite);
}

TEST_F(NineSliceRender, BelowTheMinimumBordersShrinkAndNoCentreShows) {
  // Two borders of 10 need 20 across and get 12, so they share it evenly, 12 / 2 = 6 each. The
  // height of 100 is well above its own minimum, so just the width is under test.
  engine::NineSliceSprite* sprite = slice(Size(12, 100));
  ASSERT_NE(sprite, nullptr);
  const engine::Image image = renderFrame();
  expectBoxMatches(litBox(image), Rect(50, 50, 12, 100), kHeight);
  // Each side border is 6 wide now: left corners up to x = 6, right ones after, no white column.
  expectAt(image, sprite, {2, 2}, kBlue);
  expectAt(image, sprite, {10, 2}, kYellow);
  expectAt(image, sprite, {2, 98}, kRed);
  expectAt(image, sprite, {10, 98}, kGreen);
  // Steps through the middle of each of the twelve columns, 0.5 to 11.5. At half height a column
  // belongs to the left or right edge and is grey; a leftover strip of the centre would show as
  // white.
  for (float x = 0.5f; x < 12; x += 1) expectAt(image, sprite, {x, 50}, kGrey);
}

// What hides a sprite: every case must leave the frame black, after a frame that showed it.
struct HideCase {
  const char* name;
  // Gets both nodes, so that a case can act on the sprite itself or on its parent. It runs after
  // the first frame, when the two are already joined and have been drawn.
  std::function<void(Node* parent, Sprite* sprite)> hide;
};

void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }

const HideCase kHides[] = {
    {"Invisible", [](Node*, Sprite* s) { s->setVisible(false); }},
    {"ZeroOpacity", [](Node*, Sprite* s) { s->setOpacity(0); }},
    {"InvisibleParent", [](Node* p, Sprite*) { p->setVisible(false); }},
    {"CascadingParentAtZeroOpacity",
     [](Node* p, Sprite*) {
       // The parent's opacity reaches the child only with cascading switched on;
       // UncascadedParentIgnored among the tint cases shows the opposite, where a parent at
       // opacity 10 leaves its child at full strength.
       p->setCascadeOpacity(true);
       p->setOpacity(0);
     }},
    {"ZeroScale", [](Node*, Sprite* s) { s->setScale(0); }},
    {"OffScreen", [](Node*, Sprite* s) { s->setPosition(Vec2(-500, 150)); }},
};

class HiddenSprite : public RenderFixture, public testing::WithParamInterface<HideCase> {};

TEST_P(HiddenSprite, DrawsNothing) {
  Node* parent = Node::create();
  scene()->addChild(parent);
  Sprite* sprite = Sprite::create(solidPicture("white.png", 50, 50, kWhite));
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(Vec2(200, 150));
  parent->addChild(sprite);
  // Proves that the sprite is visible before it is hidden. Without this frame a sprite that was
  // never drawn at all would pass each case.
  ASSERT_FALSE(litBox(renderFrame()).empty);

  GetParam().hide(parent, sprite);
  const rendertest::PixelBox box = litBox(renderFrame());
  EXPECT_TRUE(box.empty) << "drawn at " << box.minX << "," << box.minY << " .. " << box.maxX << "," << box.maxY;
}

INSTANTIATE_TEST_SUITE_P(Sprites, HiddenSprite, testing::ValuesIn(kHides), testsupport::ParamName());

struct TintCase {
  const char* name;
  Color3B parentColor;
  std::uint8_t parentOpacity;
  bool cascade;
  Color3B color;
  std::uint8_t opacity;
  // Worked out as white times each colour, then weighted by the product of the opacities. For
  // ColourAndCascadedOpacity that is 128 * 128 / 255 = 64 of blue.
  Color4B expected;  // over black
};

void PrintTo(const TintCase& c, std::ostream* os) { *os << c.name; }

const TintCase kTints[] = {
    {"Plain", {255, 255, 255}, 255, false, {255, 255, 255}, 255, {255, 255, 255, 255}},
    {"Coloured", {255, 255, 255}, 255, false, {255, 0, 0}, 255, {255, 0, 0, 255}},
    {"HalfOpacity", {255, 255, 255}, 255, false, {255, 255, 255}, 128, {128, 128, 128, 255}},
    {"CascadedOpacity", {255, 255, 255}, 128, true, {255, 255, 255}, 255, {128, 128, 128, 255}},
    {"CascadedColour", {0, 255, 0}, 255, true, {255, 255, 255}, 255, {0, 255, 0, 255}},
    {"UncascadedParentIgnored", {0, 0, 255}, 10, false, {255, 255, 0}, 255, {255, 255, 0, 255}},
    {"ColourAndCascadedOpacity", {255, 255, 255}, 128, true, {0, 0, 255}, 128, {0, 0, 64, 255}},
};

class SpriteTint : public RenderFixture, public testing::WithParamInterface<TintCase> {};

TEST_P(SpriteTint, ModulatesColourAndBlendsByOpacity) {
  const TintCase& c = GetParam();
  Node* parent = Node::create();
  // One flag drives both kinds of cascading. With it off the parent's colour and opacity are still
  // set, so the case shows that they are ignored and not merely absent.
  parent->setCascadeOpacity(c.cascade);
  parent->setCascadeColor(c.cascade);
  parent->setColor(c.parentColor);
  parent->setOpacity(c.parentOpacity);
  scene()->addChild(parent);
  Sprite* sprite = Sprite::create(solidPicture("white.png", 50, 50, kWhite));
  ASSERT_NE(sprite, nullptr);
  sprite->setColor(c.color);
  sprite->setOpacity(c.opacity);
  sprite->setPosition(Vec2(200, 150));
  parent->addChild(sprite);
  const Color4B drawn = pixelAtWorld(renderFrame(), Vec2(200, 150));
  // The tolerance of 2 leaves room for rounding, since colour and opacity may be multiplied and
  // cut to eight bits more than once on the way to the pixel.
  EXPECT_TRUE(rendertest::sameColor(drawn, c.expected, 2)) << rendertest::describe(drawn);
}

INSTANTIATE_TEST_SUITE_P(Sprites, SpriteTint, testing::ValuesIn(kTints), testsupport::ParamName());

// An upright picture scaled up and reaching past the frame's edges: the renderer draws only the visible
// part, which must still show every source pixel where the scene graph puts it.
struct EdgeCase {
  const char* name;
  Vec2 position;
  float scale;
  std::uint8_t opacity;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

// Positions are sprite centres and the picture is 40 wide. At scale 3 it measures 120, so
// AcrossTheLeft spans x = -45 to 75 and loses its first 15 source columns. At scale 12 it measures
// 480 and, centred on 190, runs from -50 to 430, past both sides of a 400-wide frame.
const EdgeCase kEdges[] = {
    {"AcrossTheLeft", {15, 150}, 3, 255},
    {"AcrossTheRight", {385, 150}, 3, 255},
    {"AcrossTheTop", {200, 290}, 3, 255},
    {"AcrossTheBottom", {200, 10}, 3, 255},
    {"AcrossTheTopLeft", {25, 280}, 3, 255},
    {"AcrossTheBottomRight", {370, 35}, 3, 255},
    {"AcrossLeftAndRight", {190, 150}, 12, 255},
    {"AcrossTopAndBottom", {200, 140}, 9, 255},
    {"FadedAcrossTheLeft", {15, 150}, 3, 128},
    {"FadedAcrossTheTopLeft", {25, 280}, 3, 128},
    {"FadedAcrossTheBottomRight", {370, 35}, 3, 128},
    {"FadedAcrossEveryEdge", {205, 145}, 12, 128},
};

class SpriteAtTheEdge : public RenderFixture, public testing::WithParamInterface<EdgeCase> {};

TEST_P(SpriteAtTheEdge, ShowsItsVisiblePartUndistorted) {
  const EdgeCase& c = GetParam();
  Sprite* sprite = Sprite::create(writePicture("quadrants.png", 40, 40, quadrant));
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(c.position);
  sprite->setScale(c.scale);
  sprite->setOpacity(c.opacity);
  scene()->addChild(sprite);
  // Three frames: from the second on, the faded copy is drawn from a kept picture.
  for (int frame = 1; frame <= 3; ++frame) {
    const engine::Image image = renderFrame();
    int probed = 0;
    // The centre of every source pixel but those beside the quadrant borders; node y runs up.
    for (int nx = 0; nx < 40; ++nx) {
      for (int ny = 0; ny < 40; ++ny) {
        // These columns and rows touch the change of colour at 20, where scaling may mix two
        // neighbouring source pixels, so no single expected colour holds there.
        if (nx == 19 || nx == 20 || ny == 19 || ny == 20) continue;
        // The added half aims at the middle of a source pixel. At scale 3 a source pixel covers
        // three world units, and its middle is 1.5 units from either side, which leaves room for a
        // small rounding shift.
        const Vec2 world = sprite->nodeToWorld(Vec2(static_cast<float>(nx) + 0.5f, static_cast<float>(ny) + 0.5f));
        // Points beyond the frame have no pixel to read. The margin of one unit also drops those
        // right at the border, where rounding could step outside the image.
        if (world.x < 1 || world.y < 1 || world.x > kWidth - 1 || world.y > kHeight - 1) continue;
        ++probed;
        // Node rows count from the bottom and picture rows from the top, so node row 0 is picture
        // row 39.
        const Color4B source = quadrant(nx, 39 - ny);
        // Over a black background a faded channel is just the source times opacity: 255 * 128 /
        // 255 = 128. The product is worked out in int before the cast, so 255 * 255 doesn't wrap
        // at eight bits.
        const Color4B expected(static_cast<std::uint8_t>(source.r * c.opacity / 255),
                               static_cast<std::uint8_t>(source.g * c.opacity / 255),
                               static_cast<std::uint8_t>(source.b * c.opacity / 255), 255);
        const Color4B drawn = pixelAtWorld(image, world);
        // Stops at the first wrong pixel. A misplaced picture can be wrong at several hundred
        // points per frame, and one of them with its frame number tells enough.
        ASSERT_TRUE(rendertest::sameColor(drawn, expected, 2)) << "frame " << frame << ", source pixel (" << nx << ", "
                                                               << 39 - ny << ") shows " << rendertest::describe(drawn);
      }
    }
    // Keeps the loop from passing with next to nothing probed, as it would if the sprite were
    // placed off the frame. The corner cases still have plenty: AcrossTheTopLeft shows 26 usable
    // columns by 24 rows, 624 points.
    EXPECT_GT(probed, 50);
  }
}

INSTANTIATE_TEST_SUITE_P(Sprites, SpriteAtTheEdge, testing::ValuesIn(kEdges), testsupport::ParamName());

// One picture drawn twice in a frame: the first draw's tint, opacity or blending must not carry over to
// the second, whichever path each takes (upright copy, scaled copy kept as a picture, tilted triangles).
struct SharedPictureCase {
  const char* name;
  // A rotation of 0 gives an upright draw and another angle a tilted one, so the two rotations
  // choose the pair of paths under test. The second sprite has no colour field because it stays
  // untinted; a tint seen on it must come from the first.
  float firstRotation;
  Color3B firstColor;
  std::uint8_t firstOpacity;
  float secondRotation;
  float secondScale;
  std::uint8_t secondOpacity;
};

void PrintTo(const SharedPictureCase& c, std::ostream* os) { *os << c.name; }

const SharedPictureCase kSharedPictures[] = {
    {"FadedCopyThenTilted", 0, {255, 255, 255}, 100, 30, 1, 255},
    {"TintedCopyThenTilted", 0, {0, 0, 255}, 255, 30, 1, 255},
    {"FadedTiltedThenTilted", 20, {255, 255, 255}, 100, 30, 1, 255},
    {"TintedTiltedThenTilted", 20, {255, 0, 0}, 255, 30, 1, 255},
    {"FadedTiltedThenCopy", 20, {255, 255, 255}, 100, 0, 1, 255},
    {"TintedTiltedThenCopy", 20, {0, 255, 0}, 255, 0, 1, 255},
    {"TintedCopyThenFadedScaledCopy", 0, {0, 0, 255}, 255, 0, 2, 128},
    {"OpaqueCopyThenFadedTilted", 0, {255, 255, 255}, 255, 30, 1, 128},
    {"TintedCopyThenFadedTilted", 0, {255, 0, 0}, 255, 30, 1, 128},
};

class SharedPicture : public RenderFixture, public testing::WithParamInterface<SharedPictureCase> {};

TEST_P(SharedPicture, SecondDrawShowsOnlyItsOwnLook) {
  const SharedPictureCase& c = GetParam();
  // Both sprites must come from this one path, because state can carry over only through a picture
  // they share. A grey of 200 leaves room above and below, so a leftover shows whether it darkens
  // or brightens.
  const std::string path = solidPicture("grey.png", 40, 40, Color4B(200, 200, 200, 255));
  Sprite* first = Sprite::create(path);
  Sprite* second = Sprite::create(path);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->setPosition(Vec2(100, 150));
  first->setRotation(c.firstRotation);
  first->setColor(c.firstColor);
  first->setOpacity(c.firstOpacity);
  // The centres are 200 apart, more than the sprites reach even when tilted or doubled, so the
  // probe at (300, 150) never sees the first sprite's own pixels.
  second->setPosition(Vec2(300, 150));
  second->setRotation(c.secondRotation);
  second->setScale(c.secondScale);
  second->setOpacity(c.secondOpacity);
  // The order of adding is the order of drawing here, since both have the same parent and no
  // z-order is set. Swapping these two lines would leave the second sprite nothing to inherit.
  scene()->addChild(first);
  scene()->addChild(second);
  // Depends on the second sprite's opacity alone: 200 at 255, and 200 * 128 / 255 = 100 at 128.
  const auto grey = static_cast<std::uint8_t>(200 * c.secondOpacity / 255);
  // The first frame, before anything is kept as a picture, and later ones drawn from kept pictures.
  for (int frame = 1; frame <= 3; ++frame) {
    const Color4B drawn = pixelAtWorld(renderFrame(), Vec2(300, 150));
    EXPECT_TRUE(rendertest::sameColor(drawn, Color4B(grey, grey, grey, 255), 2))
        << "frame " << frame << " shows " << rendertest::describe(drawn);
  }
}

INSTANTIATE_TEST_SUITE_P(Sprites, SharedPicture, testing::ValuesIn(kSharedPictures), testsupport::ParamName());

class Blending : public RenderFixture {};

// The translucency is in the picture's own alpha, while both nodes keep full opacity. Red covers x
// = 170 to 230 and blue 200 to 260, so 215 lies in the overlap, 250 in blue alone and 180 in red
// alone. In the overlap red keeps 255 - 128 = 127 and blue adds 128.
TEST_F(Blending, TranslucentPictureBlendsOverWhatIsBeneath) {
  Sprite* below = Sprite::create(solidPicture("red.png", 60, 60, kRed));
  Sprite* above = Sprite::create(solidPicture("blue.png", 60, 60, Color4B(0, 0, 255, 128)));
  ASSERT_NE(below, nullptr);
  ASSERT_NE(above, nullptr);
  below->setPosition(Vec2(200, 150));
  above->setPosition(Vec2(230, 150));
  scene()->addChild(below);
  scene()->addChild(above);
  const engine::Image image = renderFrame();
  EXPECT_TRUE(rendertest::sameColor(pixelAtWorld(image, Vec2(215, 150)), Color4B(127, 0, 128, 255), 2));
  EXPECT_TRUE(rendertest::sameColor(pixelAtWorld(image, Vec2(250, 150)), Color4B(0, 0, 128, 255), 2));
  EXPECT_TRUE(rendertest::sameColor(pixelAtWorld(image, Vec2(180, 150)), kRed));
}

class Clipping : public RenderFixture {};

// The stencil is a bare node whose position and content size give the rectangle, measured from the
// clipping node: (100, 80) + (10, 10) puts it at (110, 90). The cover is moved back by (100, 80)
// to start at the world origin and is larger than the clip, so the lit box is the clip's rectangle
// and not the sprite's.
TEST_F(Clipping, ClippingNodeCutsToTheStencilRectangle) {
  Node* stencil = Node::create();
  stencil->setContentSize(Size(80, 60));
  stencil->setPosition(Vec2(10, 10));
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  clip->setPosition(Vec2(100, 80));
  scene()->addChild(clip);
  Sprite* cover = Sprite::create(solidPicture("white.png", 300, 300, kWhite));
  ASSERT_NE(cover, nullptr);
  cover->setAnchorPoint(Vec2(0, 0));
  cover->setPosition(Vec2(-100, -80));
  clip->addChild(cover);
  expectBoxMatches(litBox(renderFrame()), Rect(110, 90, 80, 60), kHeight);

  // A nested clip draws only where both overlap.
  Node* inner = Node::create();
  inner->setContentSize(Size(100, 30));
  engine::ClippingNode* nested = engine::ClippingNode::create(inner);
  // Measured from the outer clipping node's position, not from its stencil, which is 10 further
  // in. The outer clip covers x 110 to 190 and y 90 to 150, so the overlap is x 150 to 190 and y
  // 120 to 150, the 40 x 30 expected below.
  nested->setPosition(Vec2(50, 40));  // world (150, 120) .. (250, 150)
  clip->addChild(nested);
  // The old cover is a child of the outer clip alone and would light all of its 80 x 60, hiding
  // whether the nested clip cuts anything.
  cover->removeFromParent();
  Sprite* second = Sprite::create(solidPicture("white.png", 300, 300, kWhite));
  ASSERT_NE(second, nullptr);
  second->setPosition(Vec2(0, 0));
  nested->addChild(second);
  expectBoxMatches(litBox(renderFrame()), Rect(150, 120, 40, 30), kHeight);
}

TEST_F(Clipping, ClipsThatDoNotOverlapShowNothing) {
  Node* outerStencil = Node::create();
  outerStencil->setContentSize(Size(100, 100));
  engine::ClippingNode* outer = engine::ClippingNode::create(outerStencil);
  outer->setPosition(Vec2(20, 20));
  scene()->addChild(outer);
  Node* innerStencil = Node::create();
  innerStencil->setContentSize(Size(100, 100));
  engine::ClippingNode* inner = engine::ClippingNode::create(innerStencil);
  inner->setPosition(Vec2(200, 150));  // world (220, 170): clear of the outer clip
  outer->addChild(inner);
  // One of each kind of drawing, each covering both clips.
  Sprite* upright = Sprite::create(solidPicture("white.png", 300, 300, kWhite));
  Sprite* tilted = Sprite::create(solidPicture("white.png", 300, 300, kWhite));
  engine::Label* label = engine::Label::createFromFontFile("CLIPPED", "fonts/Anton-Regular.ttf", 120);
  engine::DrawNode* line = engine::DrawNode::create(30);
  ASSERT_NE(upright, nullptr);
  ASSERT_NE(tilted, nullptr);
  ASSERT_NE(label, nullptr);
  upright->setPosition(Vec2(0, 0));
  tilted->setPosition(Vec2(0, 0));
  tilted->setRotation(20);
  line->drawLine(Vec2(-200, -150), Vec2(200, 150), engine::Color4F(1, 1, 1, 1));
  for (Node* node : std::initializer_list<Node*>{upright, tilted, label, line}) inner->addChild(node);
  EXPECT_TRUE(litBox(renderFrame()).empty);
  EXPECT_TRUE(litBox(renderFrame()).empty) << "drawn from kept pictures";
}

TEST_F(Clipping, ScrollViewShowsOnlyItsWindowOfTheContent) {
  engine::ScrollView* view = engine::ScrollView::create();
  view->setContentSize(Size(120, 100));
  view->setPosition(Vec2(140, 100));
  view->setInnerContainerSize(Size(120, 400));
  scene()->addChild(view);
  // Content 400 tall: the bottom 300 white, the top 100 red; at the top only red shows.
  Sprite* white = Sprite::create(solidPicture("white.png", 120, 300, kWhite));
  Sprite* red = Sprite::create(solidPicture("red.png", 120, 100, kRed));
  ASSERT_NE(white, nullptr);
  ASSERT_NE(red, nullptr);
  white->setAnchorPoint(Vec2(0, 0));
  red->setAnchorPoint(Vec2(0, 0));
  red->setPosition(Vec2(0, 300));
  view->addChild(white);
  view->addChild(red);
  engine::Image image = renderFrame();
  expectBoxMatches(litBox(image), Rect(140, 100, 120, 100), kHeight);
  EXPECT_TRUE(rendertest::sameColor(pixelAtWorld(image, Vec2(200, 150)), kRed));

  // A duration of 0 with the last argument false makes the jump take effect before the next frame,
  // so no frames have to be waited for. The window on screen must stay the same while the colour
  // at its centre changes.
  view->scrollToPercent(100, 0, false);
  image = renderFrame();
  expectBoxMatches(litBox(image), Rect(140, 100, 120, 100), kHeight);
  EXPECT_TRUE(rendertest::sameColor(pixelAtWorld(image, Vec2(200, 150)), kWhite));
}

class DrawNodeLines : public RenderFixture {};

TEST_F(DrawNodeLines, KeepTheirWorldWidthUnderAScaledParent) {
  Node* parent = Node::create();
  parent->setScale(3);
  scene()->addChild(parent);
  // The width is in world units. Under a parent scaled by 3 the end points move from x 20..120 to
  // 60..360, but the line stays 6 thick and covers y = 117 to 123, not 18. The expected box is
  // also exactly as long as the line, so the ends add nothing.
  engine::DrawNode* lines = engine::DrawNode::create(6);
  lines->drawLine(Vec2(20, 40), Vec2(120, 40), engine::Color4F(1, 0, 0, 1));  // world (60, 120) .. (360, 120)
  parent->addChild(lines);
  const engine::Image image = renderFrame();
  expectBoxMatches(litBox(image), Rect(60, 117, 300, 6), kHeight);
  EXPECT_TRUE(rendertest::sameColor(pixelAtWorld(image, Vec2(200, 120)), kRed));
}

TEST_F(DrawNodeLines, OpacityFollowsTheNode) {
  engine::DrawNode* lines = engine::DrawNode::create(10);
  lines->drawLine(Vec2(50, 150), Vec2(350, 150), engine::Color4F(1, 1, 1, 1));
  // Set after the line was recorded, so opacity has to be applied when the node is drawn and not
  // stored with the line's colour.
  lines->setOpacity(128);
  scene()->addChild(lines);
  EXPECT_TRUE(rendertest::sameColor(pixelAtWorld(renderFrame(), Vec2(200, 150)), Color4B(128, 128, 128, 255), 2));
}

class Screenshot : public RenderFixture {};

TEST_F(Screenshot, HoldsTheFramePixels) {
  Sprite* sprite = Sprite::create(writePicture("quadrants.png", 40, 40, quadrant));
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(Vec2(100, 100));
  scene()->addChild(sprite);
  const engine::Image frame = renderFrame();
  const std::string path = pathFor("shot.png");
  ASSERT_TRUE(backend().saveScreenshot(path));
  engine::Image saved;
  ASSERT_TRUE(engine::decodePngRgba(path, saved));
  EXPECT_EQ(saved.width, kWidth);
  EXPECT_EQ(saved.height, kHeight);
  // Compares the buffers byte for byte without a tolerance, so a change in row order, channel
  // order or alpha on the way through the file would fail even though the size is right.
  EXPECT_EQ(saved.rgba, frame.rgba);
}

class TextureUpload : public RenderFixture {};

TEST_F(TextureUpload, OncePerFile) {
  const std::string path = solidPicture("white.png", 10, 10, kWhite);
  for (int i = 0; i < 5; ++i) {
    Sprite* sprite = Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(Vec2(20.0f + 30 * i, 50));
    scene()->addChild(sprite);
  }
  renderFrame();
  renderFrame();
  // Five sprites over two frames give one texture. A count of 5 would mean an upload per sprite,
  // and a count that grew with the frames an upload per draw.
  EXPECT_EQ(backend().getTextureCount(), 1u);
}

// A frame narrower than the output is scaled to fit and centred, with bars either side.
class LetterboxedFrame : public RenderFixture {
 protected:
  // Gives the scene a logical size different from the output, which is what brings the letterbox
  // into play. The scale is the smaller of 400 / 100 = 4 and 300 / 150 = 2.
  Size frameSize() const override { return Size(100, 150); }
};

TEST_F(LetterboxedFrame, IsScaledToFitAndCentred) {
  Sprite* cover = Sprite::create(solidPicture("white.png", 100, 150, kWhite));
  ASSERT_NE(cover, nullptr);
  cover->setAnchorPoint(Vec2(0, 0));
  scene()->addChild(cover);
  const rendertest::PixelBox box = litBox(renderFrame());
  ASSERT_FALSE(box.empty);
  // 100 x 150 into 400 x 300: twice the size, 200 x 300, centred horizontally.
  EXPECT_NEAR(box.minX, 100, 1);
  // The box's maximum is the last lit column, so 1 is added to get the edge: column 299 gives 300.
  // The vertical checks are exact because the frame fills the full height and has no bar there.
  EXPECT_NEAR(box.maxX + 1, 300, 1);
  EXPECT_EQ(box.minY, 0);
  EXPECT_EQ(box.maxY + 1, kHeight);
}

TEST_F(LetterboxedFrame, KeptQuadsStayInPlace) {
  Sprite* tilted = Sprite::create(writePicture("quadrants.png", 40, 40, quadrant));
  ASSERT_NE(tilted, nullptr);
  tilted->setPosition(Vec2(50, 75));
  // The tilt makes this a quad and not an upright copy, which is the kind of drawing the kept
  // picture is used for here.
  tilted->setRotation(25);
  scene()->addChild(tilted);
  const rendertest::PixelBox first = litBox(renderFrame());
  // Two empty boxes could compare equal in the loop below, so the first frame has to show
  // something before the later ones are measured against it.
  ASSERT_FALSE(first.empty);
  // From the second frame on the quad is drawn from a kept picture, through the same letterbox.
  for (int frame = 2; frame <= 4; ++frame) {
    const rendertest::PixelBox box = litBox(renderFrame());
    EXPECT_EQ(box.minX, first.minX) << frame;
    EXPECT_EQ(box.maxX, first.maxX) << frame;
    EXPECT_EQ(box.minY, first.minY) << frame;
    EXPECT_EQ(box.maxY, first.maxY) << frame;
  }
}

}  // namespace
