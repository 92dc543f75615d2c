// Geometry helpers and the atlas string parsers.
#include <gtest/gtest.h>

#include "engine/Types.h"
#include "support/ParamName.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

struct RectParseCase {
  const char* name;
  const char* text;
  // Malformed text expects a rectangle of zeros, so a failed parse cannot be told from a real zero
  // rectangle.
  Rect expected;
};

const RectParseCase kRectCases[] = {
    {"Plain", "{{1,2},{3,4}}", {1, 2, 3, 4}},
    {"SpacesAndFractions", " { { 1.5 , -2 } , { 30 , 4e1 } } ", {1.5f, -2, 30, 40}},
    {"MissingBrace", "{{1,2},{3,4}", {}},
    {"TrailingText", "{{1,2},{3,4}}x", {}},
    {"NotNumbers", "{{a,2},{3,4}}", {}},
    {"Empty", "", {}},
};

class RectFromString : public testing::TestWithParam<RectParseCase> {};

TEST_P(RectFromString, ParsesOrGivesZero) { EXPECT_EQ(engine::rectFromString(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Types, RectFromString, testing::ValuesIn(kRectCases), testsupport::ParamName());

TEST(TypesParse, SizeAndPoint) {
  EXPECT_EQ(engine::sizeFromString("{64,32}"), (Size{64, 32}));
  EXPECT_EQ(engine::pointFromString("{-3.5, 2}"), (Vec2{-3.5f, 2}));
  // The number of values and the nesting must fit the type exactly. One value is no size, and a
  // rectangle's text is no point; both give zeros.
  EXPECT_EQ(engine::sizeFromString("{64}"), (Size{}));
  EXPECT_EQ(engine::pointFromString("{{1,2},{3,4}}"), (Vec2{}));
  EXPECT_EQ(engine::pointFromString("1,2"), (Vec2{}));
}

TEST(TypesRect, ContainsIntersectsAndUnites) {
  Rect r{0, 0, 10, 5};
  // Edges count as inside, on the far sides as well as at the origin.
  EXPECT_TRUE(r.containsPoint({10, 5}));
  EXPECT_TRUE(r.containsPoint({0, 0}));
  EXPECT_FALSE(r.containsPoint({10.01f, 2}));
  EXPECT_TRUE(r.intersectsRect({10, 5, 3, 3}));  // touching corners
  EXPECT_FALSE(r.intersectsRect({11, 0, 3, 3}));
  // The union spans x from -5 to 10 and y from 0 to 12, hence width 15 and height 12.
  EXPECT_EQ(r.unionWithRect({-5, 2, 1, 10}), (Rect{-5, 0, 15, 12}));
  EXPECT_EQ(r.getMidX(), 5);
  EXPECT_EQ(r.getMaxY(), 5);
}

TEST(TypesAffine, ConcatAppliesInnerFirstAndInvertRoundTrips) {
  engine::Affine scale{2, 0, 0, 3, 0, 0};
  engine::Affine move{1, 0, 0, 1, 10, 20};
  Vec2 p{1, 1};
  // The left operand acts first: (1,1) scales to (2,3), then moves to (12,23). Swapped below, it
  // moves to (11,21), then scales to (22,63).
  EXPECT_EQ(scale.concat(move).apply(p), (Vec2{12, 23}));
  EXPECT_EQ(move.concat(scale).apply(p), (Vec2{22, 63}));
  engine::Affine skew{1.5f, 0.5f, -0.25f, 2, 7, -3};
  Vec2 back = skew.invert().apply(skew.apply({4, 5}));
  EXPECT_NEAR(back.x, 4, 1e-4);
  EXPECT_NEAR(back.y, 5, 1e-4);
  // The determinant is 0 * 1 - 0 * 0 = 0, so no inverse exists.
  EXPECT_FALSE((engine::Affine{0, 0, 0, 1, 0, 0}).isInvertible());
}

}  // namespace
