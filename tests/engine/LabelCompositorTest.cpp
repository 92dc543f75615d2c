// The label compositor on its own: a picture tight around the ink and placed over it, and shadows that
// are the ink moved and blurred. An underline alone gives ink of an exactly known shape.
#include "engine/backend/LabelCompositor.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Font.h"
#include "support/TestPaths.h"

namespace {

using engine::Color4B;
using engine::ComposedLabel;
using engine::GlyphRun;
using engine::Image;

// Each test composes runs whose memory belongs to the fixture: underline() and text() return a
// GlyphRun that only points into lines_ or layout_, so a run has to be composed before the same
// helper is called again with other input.
class LabelCompositor : public testing::Test {
 protected:
  void SetUp() override {
    font_ = engine::Font::load(testsupport::fontsDir() + "/FreeSansBold.otf");
    // A fatal failure in SetUp keeps the test body from running, so the helpers can use font_
    // without checking it.
    ASSERT_NE(font_, nullptr);
  }
  void TearDown() override { engine::Director::getInstance()->shutdown(); }

  // Only an underline, `width` long from x = 0, under a baseline at y = 30: a solid bar of ink.
  GlyphRun underline(float width) {
    // Replaces the single line with a fresh one, so nothing from an earlier call carries over.
    lines_.assign(1, engine::TextLine{});
    lines_[0].width = width;
    lines_[0].baseline = 30;
    GlyphRun run;
    run.font = font_;
    run.fontSize = 100;
    run.lines = lines_.data();
    run.lineCount = lines_.size();
    run.underline = true;
    run.color = Color4B(255, 255, 255, 255);
    return run;
  }
  // The laid-out text, kept alive in the fixture.
  GlyphRun text(const char* utf8) {
    engine::TextLayoutRequest request;
    request.text = utf8;
    request.fontSize = 40;
    // Assigning the new layout replaces the glyphs and lines that a run from an earlier call
    // points to.
    layout_ = font_->layout(request);
    GlyphRun run;
    run.font = font_;
    run.fontSize = 40;
    run.glyphs = layout_.glyphs.data();
    run.glyphCount = layout_.glyphs.size();
    run.lines = layout_.lines.data();
    run.lineCount = layout_.lines.size();
    run.color = Color4B(255, 255, 255, 255);
    return run;
  }

  // Pixels outside the picture read as transparent, which lets tests look up shifted coordinates
  // without checking the edges. Rows are stored one after another at four bytes a pixel, alpha
  // last.
  static int alpha(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
  }
  // Has no bounds check, so x and y must lie inside the picture. It ignores alpha: a faint shadow
  // pixel counts as blue as long as its colour is pure.
  static bool isBlue(const Image& image, int x, int y) {
    const std::uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    return p[0] == 0 && p[1] == 0 && p[2] == 255;
  }

  engine::Font* font_ = nullptr;
  std::vector<engine::TextLine> lines_;
  engine::TextLayout layout_;
  engine::LabelCompositor compositor_;
};

// Looks for ink in the outermost rows and columns. One fully transparent border row or column
// leaves its flag false and fails the test.
TEST_F(LabelCompositor, ThePictureIsTightAroundTheInk) {
  for (const float scale : {1.0f, 1.5f}) {
    for (const char* label : {"Ag", "Nil"}) {
      ComposedLabel out;
      ASSERT_TRUE(compositor_.compose(text(label), scale, out)) << label;
      const Image& image = out.image;
      ASSERT_GT(image.width, 2);
      ASSERT_GT(image.height, 2);
      bool top = false, bottom = false, left = false, right = false;
      for (int x = 0; x < image.width; ++x) {
        top = top || alpha(image, x, 0) > 0;
        bottom = bottom || alpha(image, x, image.height - 1) > 0;
      }
      for (int y = 0; y < image.height; ++y) {
        left = left || alpha(image, 0, y) > 0;
        right = right || alpha(image, image.width - 1, y) > 0;
      }
      EXPECT_TRUE(top && bottom && left && right) << label << " at " << scale << ": ink on the top " << top
                                                  << ", bottom " << bottom << ", left " << left << ", right " << right;
      // The size is in label units and the image in pixels: 30 pixels at scale 1.5 are 20 units.
      EXPECT_FLOAT_EQ(out.size.width, static_cast<float>(image.width) / scale);
      EXPECT_FLOAT_EQ(out.size.height, static_cast<float>(image.height) / scale);
    }
  }
}

TEST_F(LabelCompositor, AnUnderlineLiesWhereTheFontRulesIt) {
  for (const float scale : {1.0f, 2.0f}) {
    ComposedLabel out;
    ASSERT_TRUE(compositor_.compose(underline(50), scale, out));
    EXPECT_FLOAT_EQ(out.origin.x, 0);
    EXPECT_FLOAT_EQ(out.size.width, 50);
    const float centre = 30 + font_->getUnderlinePosition(100);
    // One pixel of slack in label units, so 0.5 at scale 2, because the bar has to land on whole
    // pixels.
    EXPECT_NEAR(out.origin.y + out.size.height / 2, centre, 1 / scale);
    EXPECT_NEAR(out.size.height, std::max(1.0f, font_->getUnderlineThickness(100)), 1 / scale);
    for (int y = 0; y < out.image.height; ++y) {
      for (int x = 0; x < out.image.width; ++x) ASSERT_EQ(alpha(out.image, x, y), 255) << x << ", " << y;
    }
  }
}

// Two ways to have nothing to draw: glyphs that leave no mark, and an underline of zero length.
// Both must make compose() return false.
TEST_F(LabelCompositor, NoInkNoPicture) {
  ComposedLabel out;
  EXPECT_FALSE(compositor_.compose(text("   "), 1, out));
  EXPECT_FALSE(compositor_.compose(underline(0), 1, out));
}

TEST_F(LabelCompositor, AShadowWithoutBlurIsTheInkMovedByItsOffset) {
  // The plain bar serves as the reference that the shadowed picture is compared with pixel by
  // pixel.
  ComposedLabel ink;
  ASSERT_TRUE(compositor_.compose(underline(40), 1, ink));
  GlyphRun run = underline(40);
  run.hasShadow = true;
  run.shadowColor = Color4B(0, 0, 255, 255);
  run.shadowOffset = engine::Size(4, -3);  // label space, y up: 4 right and 3 down in pixels
  ComposedLabel shadowed;
  ASSERT_TRUE(compositor_.compose(run, 1, shadowed));
  const Image& image = shadowed.image;
  // The picture covers ink and shadow together, so it grows by just the offset in each direction.
  ASSERT_EQ(image.width, ink.image.width + 4);
  ASSERT_EQ(image.height, ink.image.height + 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // The shadow goes right and down, so the ink stays in the top left corner and keeps its
      // coordinates from the reference picture.
      const bool inInk = alpha(ink.image, x, y) == 255;
      const bool inShadow = alpha(ink.image, x - 4, y - 3) == 255;
      ASSERT_EQ(alpha(image, x, y), inInk || inShadow ? 255 : 0) << x << ", " << y;
      // Where both overlap the colour is left unchecked; only pixels that the shadow alone covers
      // must be blue.
      if (inShadow && !inInk) {
        ASSERT_TRUE(isBlue(image, x, y)) << x << ", " << y;
      }
    }
  }
}

TEST_F(LabelCompositor, AnOutlineRingsTheInkInItsColour) {
  ComposedLabel ink;
  ASSERT_TRUE(compositor_.compose(underline(40), 1, ink));
  for (const int size : {1, 3}) {
    GlyphRun run = underline(40);
    run.outlineSize = size;
    run.outlineColor = Color4B(0, 0, 255, 255);
    ComposedLabel outlined;
    ASSERT_TRUE(compositor_.compose(run, 1, outlined));
    const Image& image = outlined.image;
    // The outline adds its size on both sides, so a size of 3 makes the picture 6 pixels wider and
    // 6 higher.
    ASSERT_EQ(image.width, ink.image.width + 2 * size) << size;
    ASSERT_EQ(image.height, ink.image.height + 2 * size) << size;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        // Every pixel is opaque, the corners included: around a rectangular bar the ring has
        // square corners.
        ASSERT_EQ(alpha(image, x, y), 255) << size << ": " << x << ", " << y;
        const bool inInk = alpha(ink.image, x - size, y - size) == 255;
        ASSERT_EQ(isBlue(image, x, y), !inInk) << size << ": " << x << ", " << y;
      }
    }
  }
}

// A shadow blurred by `blur` pixels spreads `spread` pixels past the ink on every side.
struct BlurCase {
  const char* name;
  int blur;
  // An odd blur spreads as far as the next even number: 5 reaches 6 pixels and 1 reaches 2.
  int spread;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const BlurCase& c, std::ostream* os) { *os << c.name; }

const BlurCase kBlurs[] = {
    {"Even", 6, 6},
    {"OddRoundsUp", 5, 6},
    {"One", 1, 2},
};

class ShadowBlur : public LabelCompositor, public testing::WithParamInterface<BlurCase> {};

TEST_P(ShadowBlur, SpreadsEvenlyAndKeepsTheShadowsWeight) {
  const BlurCase& c = GetParam();
  constexpr int kWidth = 60;
  ComposedLabel ink;
  ASSERT_TRUE(compositor_.compose(underline(kWidth), 1, ink));
  const int thickness = ink.image.height;
  GlyphRun run = underline(kWidth);
  run.hasShadow = true;
  run.shadowColor = Color4B(0, 0, 255, 255);
  run.shadowOffset = engine::Size(0, -30);  // well below the bar, so the two never overlap
  run.shadowBlur = c.blur;
  ComposedLabel shadowed;
  ASSERT_TRUE(compositor_.compose(run, 1, shadowed));
  const Image& image = shadowed.image;
  // The picture leaves room for twice the blur around the moved bar; the bar itself is at the top.
  ASSERT_EQ(image.width, kWidth + 4 * c.blur);
  // With a blur of 6 the picture is 60 + 24 = 84 wide and the unblurred shadow starts at x = 12.
  // The spread of 6 then fills x = 6 to 77, so transparent columns remain at both sides.
  ASSERT_EQ(image.height, 30 + thickness + 2 * c.blur);
  const int left = 2 * c.blur, top = 30;  // the moved bar before blurring

  // The bounds start inside out, so a picture without any shadow fails the checks after the loop.
  int minX = image.width, maxX = -1, minY = image.height, maxY = -1;
  long weight = 0;
  // Starts below the ink bar, so only shadow pixels are counted.
  for (int y = thickness; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int a = alpha(image, x, y);
      if (a == 0) continue;
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      weight += a;
      ASSERT_TRUE(isBlue(image, x, y)) << x << ", " << y;
      // Reflects about the middle of the unblurred shadow. With left = 12 this is 83 - x, which
      // swaps x = 6 and x = 77.
      const int mirrorX = 2 * left + kWidth - 1 - x;
      const int mirrorY = 2 * top + thickness - 1 - y;
      ASSERT_EQ(a, alpha(image, mirrorX, y)) << "left and right differ at " << x << ", " << y;
      ASSERT_EQ(a, alpha(image, x, mirrorY)) << "above and below differ at " << x << ", " << y;
    }
  }
  EXPECT_EQ(minX, left - c.spread);
  EXPECT_EQ(maxX, left + kWidth - 1 + c.spread);
  EXPECT_EQ(minY, top - c.spread);
  EXPECT_EQ(maxY, top + thickness - 1 + c.spread);
  // Blurring moves coverage around and rounds each pass down, losing a little.
  const long solid = 255L * kWidth * thickness;
  EXPECT_LE(weight, solid);
  // Allows rounding to cost at most a tenth of the solid bar's summed alpha.
  EXPECT_GE(weight, solid * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(LabelCompositor, ShadowBlur, testing::ValuesIn(kBlurs), testsupport::ParamName());

}  // namespace
