// Labels drawn from the headless layout: extents, effects and the per-label texture cache.
#include <cmath>

#include "engine/Font.h"
#include "support/ParamName.h"
#include "support/render/RenderFixture.h"

namespace {

using engine::Color4B;
using engine::Label;
using engine::Size;
using engine::TextHAlign;
using engine::Vec2;
using rendertest::RenderFixture;

// Draws labels into the fixture's offscreen frame and compares the pixels with what the label and
// the backend report. Each test creates a label, adds it to scene(), and calls renderFrame(),
// which runs one director frame and reads it back. The extent cases hold the drawn underlines
// against getLayout(), the effect tests count pixels by colour before and after a style change,
// and the cache tests read the backend's build, label and texture counters. World y runs up while
// image rows run down, so vertical checks subtract from kHeight.
struct ExtentCase {
  const char* name;
  const char* font;
  float size;
  const char* text;
  float letterSpacing;
  TextHAlign align;
  float wrapWidth;  // dimensions' width; 0 = none
  float scale;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExtentCase; without it a failing case is printed as raw bytes.
void PrintTo(const ExtentCase& c, std::ostream* os) { *os << c.name; }

// Texts without accents or overhanging letters at the line ends, so ink stays inside the advances.
const ExtentCase kExtents[] = {
    {"AntonTitle", "fonts/Anton-Regular.ttf", 48, "SPADES", 0, TextHAlign::Left, 0, 1},
    {"FreeSansNegativeSpacing", "fonts/FreeSansBold.otf", 40, "A K Q J 10", -5, TextHAlign::Left, 0, 1},
    {"WideSpacing", "fonts/LiberationSans-Regular.ttf", 30, "Nil bid", 6, TextHAlign::Left, 0, 1},
    {"WrappedCentred", "fonts/LiberationSans-Regular.ttf", 26, "Each side counts its tricks and the bags it took", 0,
     TextHAlign::Center, 300, 1},
    {"WrappedRight", "fonts/LiberationSans-Bold.ttf", 24, "The first side to reach five hundred wins", 0,
     TextHAlign::Right, 260, 1},
    {"ScaledTwice", "fonts/Anton-Regular.ttf", 30, "BID 4", 0, TextHAlign::Left, 0, 2},
    {"ScaledDown", "fonts/FreeSansBold.otf", 60, "SCORE 120", 0, TextHAlign::Left, 0, 0.5f},
};

// RenderFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class LabelExtent : public RenderFixture, public testing::WithParamInterface<ExtentCase> {};

// Each line is underlined across its layout width, so the rule's drawn ends show where the backend
// put the line, against the positions the headless layout gave.
TEST_P(LabelExtent, MatchesTheHeadlessLayoutWithinAPixel) {
  const ExtentCase& c = GetParam();
  Label* label = Label::createFromFontFile(c.text, c.font, c.size, Size(c.wrapWidth, 0), c.align);
  ASSERT_NE(label, nullptr);
  label->setLetterSpacing(c.letterSpacing);
  label->setUnderline(true);
  // With the anchor at the lower-left corner, a local x lands at 20 + x * scale: at scale 2, a
  // line starting at 10 is drawn from column 40.
  label->setAnchorPoint(Vec2(0, 0));
  label->setPosition(Vec2(20, 20));
  label->setScale(c.scale);
  scene()->addChild(label);
  const engine::Image image = renderFrame();

  const engine::TextLayout& layout = label->getLayout();
  ASSERT_FALSE(layout.lines.empty());
  const Size content = label->getContentSize();
  // Across, the rules span the lines' union, inside the content width; vertically the ink stays
  // inside the content rectangle too.
  float lineLeft = content.width, lineRight = 0;
  // The seeds are the wrong way round on purpose, left at the full width and right at 0, so the
  // first line replaces both unless it already touches those edges.
  for (const engine::TextLine& line : layout.lines) {
    lineLeft = std::min(lineLeft, line.x);
    lineRight = std::max(lineRight, line.x + line.width);
  }
  EXPECT_GE(lineLeft, 0);
  EXPECT_LE(lineRight, content.width + 0.01f);
  const rendertest::PixelBox box = litBox(image);
  ASSERT_FALSE(box.empty);
  EXPECT_NEAR(box.minX, 20 + lineLeft * c.scale, 1.0);
  // maxX is the last lit column, inclusive, so the right edge lies one further.
  EXPECT_NEAR(box.maxX + 1, 20 + lineRight * c.scale, 1.0);
  // A content height of 50 at scale 2 reaches world y 120, which is row 180 of 300; ink may start
  // one row above that.
  EXPECT_GE(box.minY + 1, kHeight - (20 + content.height * c.scale));
  EXPECT_LE(box.maxY, kHeight - 20 + 1);

  // The offset is taken at the unscaled font size and added to the baseline in label space,
  // because nodeToWorld() applies the scale afterwards.
  const float underline = label->getFont()->getUnderlinePosition(c.size);
  for (const engine::TextLine& line : layout.lines) {
    const Vec2 left = label->nodeToWorld(Vec2(line.x, line.baseline + underline));
    // A world y of 31.4 gives 268.6 from the top, so row 268 holds the point.
    const int row = static_cast<int>(std::floor(kHeight - left.y));
    int first = -1, last = -1;
    for (int x = 0; x < image.width; ++x) {
      const Color4B p = pixel(image, x, row);
      // White sums to 765, so pixels with less than about a quarter of full brightness do not
      // count as part of the rule.
      if (p.r + p.g + p.b < 200) continue;
      if (first < 0) first = x;
      last = x;
    }
    // first is still -1 when the row held nothing bright, and the edge checks below would then
    // compare a column that does not exist.
    ASSERT_GE(first, 0) << "no underline on row " << row;
    EXPECT_NEAR(first, left.x, 1.0) << "line at baseline " << line.baseline;
    EXPECT_NEAR(last + 1, left.x + line.width * c.scale, 1.0) << "line at baseline " << line.baseline;
  }
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelExtent, testing::ValuesIn(kExtents), testsupport::ParamName());

// Measures an effect by how many pixels match a colour test and where their centre lies, with the
// same word at the same place each time so that two frames can be compared.
class LabelEffects : public RenderFixture {
 protected:
  // ASSERT macros return void and cannot be used in a function with a result, so a failure is
  // recorded here and null returned; callers assert on the pointer before using it.
  Label* title() {
    Label* label = Label::createFromFontFile("SPADES", "fonts/Anton-Regular.ttf", 64);
    EXPECT_NE(label, nullptr);
    if (label == nullptr) return nullptr;
    label->setPosition(Vec2(200, 150));
    scene()->addChild(label);
    return label;
  }
  // Pixels close to a colour, and their mean position.
  struct Count {
    int pixels = 0;
    double meanX = 0;
    double meanY = 0;
  };
  // Sums the coordinates first and divides at the end: matches at columns 10 and 20 give a meanX
  // of 15. With no match the means stay 0, which is no position, so check pixels first.
  static Count count(const engine::Image& image, const std::function<bool(Color4B)>& match) {
    Count result;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (!match(pixel(image, x, y))) continue;
        ++result.pixels;
        result.meanX += x;
        result.meanY += y;
      }
    }
    // The comma keeps both divisions under the one condition; split into two statements without
    // braces, the second would divide by zero on an empty count.
    if (result.pixels > 0) result.meanX /= result.pixels, result.meanY /= result.pixels;
    return result;
  }
  // The three tests cannot overlap: white needs every channel high, while red and blue need the
  // other two low, so fill pixels never count towards an effect.
  static bool isWhite(Color4B c) { return c.r > 230 && c.g > 230 && c.b > 230; }
  static bool isRed(Color4B c) { return c.r > 200 && c.g < 40 && c.b < 40; }
  static bool isBlue(Color4B c) { return c.b > 60 && c.r < 20 && c.g < 20; }
};

TEST_F(LabelEffects, OutlineRingsTheFillInItsColour) {
  Label* label = title();
  ASSERT_NE(label, nullptr);
  const engine::Image plain = renderFrame();
  EXPECT_EQ(count(plain, isRed).pixels, 0);
  const int fill = count(plain, isWhite).pixels;

  label->setOutline(Color4B(255, 0, 0, 255), 3);
  const engine::Image outlined = renderFrame();
  // The stroke lies beneath the fill: the white stays, a red ring grows around it.
  EXPECT_GT(count(outlined, isRed).pixels, fill / 3);
  // A fill of 6000 pixels may end between 5100 and 6900, which leaves room for edge pixels that
  // cross the white threshold.
  EXPECT_NEAR(count(outlined, isWhite).pixels, fill, fill * 0.15);
  // And the layout is untouched: the drawn box grows by the outline only.
  const rendertest::PixelBox before = litBox(plain), after = litBox(outlined);
  // The stroke is 3 wide on each side, so the left bound moves 3 columns left and the right bound
  // 3 columns right.
  EXPECT_NEAR(after.minX, before.minX - 3, 1);
  EXPECT_NEAR(after.maxX, before.maxX + 3, 1);
}

TEST_F(LabelEffects, ShadowFallsAtItsOffset) {
  Label* label = title();
  ASSERT_NE(label, nullptr);
  const auto text = count(renderFrame(), isWhite);
  label->setShadow(Color4B(0, 0, 255, 255), Size(6, -4), 0);
  const auto shadow = count(renderFrame(), isBlue);
  // Without a blue pixel both means would be 0 and the comparisons below would say nothing about
  // the offset.
  ASSERT_GT(shadow.pixels, 0);
  // Only the part the fill leaves uncovered shows, so its centre sits beyond the offset.
  EXPECT_GT(shadow.meanX - text.meanX, 3);
  EXPECT_GT(shadow.meanY - text.meanY, 2);  // rows run down, the offset's y is up
}

TEST_F(LabelEffects, BoldThickensStrokes) {
  Label* label = title();
  ASSERT_NE(label, nullptr);
  const int regular = count(renderFrame(), isWhite).pixels;
  label->setBold(true);
  // From 5000 white pixels the bold word must reach more than 5400.
  EXPECT_GT(count(renderFrame(), isWhite).pixels, regular * 1.08);
}

TEST_F(LabelEffects, TextColourAndOpacityTint) {
  Label* label = title();
  ASSERT_NE(label, nullptr);
  label->setTextColor(Color4B(0x88, 0x24, 0x3A, 255));
  const engine::Image red = renderFrame();
  EXPECT_EQ(count(red, isWhite).pixels, 0);
  // The match is exact, so only fully covered pixels count; edge pixels blended with the black
  // background fall out.
  EXPECT_GT(count(red, [](Color4B c) { return c.r == 0x88 && c.g == 0x24 && c.b == 0x3A; }).pixels, 200);
  label->setOpacity(0);
  // Threshold 0 makes a single non-zero channel count as lit, where the default of 40 would let a
  // faint remainder pass.
  EXPECT_TRUE(litBox(renderFrame(), 0).empty);
}

class LabelCache : public RenderFixture {};

TEST_F(LabelCache, RebuildsOnlyWhenTextOrStyleChanges) {
  Label* label = Label::createFromFontFile("BID", "fonts/Anton-Regular.ttf", 40);
  ASSERT_NE(label, nullptr);
  label->setPosition(Vec2(200, 150));
  scene()->addChild(label);
  struct Step {
    const char* what;
    std::function<void()> change;
    // The running total since SetUp() made the backend, not the builds of this step; a new step
    // that rebuilds raises the number in every step after it.
    uint64_t builds;
  };
  // The order matters, as each step changes the label the previous one left. Position, rotation,
  // opacity and an equal string keep the count; text, outline, text colour and scale each add one.
  const Step steps[] = {
      {"first frame", [] {}, 1},
      {"nothing changed", [] {}, 1},
      {"moved", [label] { label->setPosition(Vec2(150, 100)); }, 1},
      {"rotated", [label] { label->setRotation(10); }, 1},
      {"faded", [label] { label->setOpacity(100); }, 1},
      {"same text again", [label] { label->setString("BID"); }, 1},
      {"new text", [label] { label->setString("BID 4"); }, 2},
      {"outline", [label] { label->setOutline(Color4B(0, 0, 0, 255), 2); }, 3},
      {"text colour", [label] { label->setTextColor(Color4B(255, 0, 0, 255)); }, 4},
      {"scaled on screen", [label] { label->setScale(2); }, 5},
  };
  for (const Step& step : steps) {
    step.change();
    renderFrame();
    EXPECT_EQ(backend().getLabelBuildCount(), step.builds) << step.what;
  }
  // Five builds leave one entry, so a rebuild has to replace the label's old picture and not add
  // another.
  EXPECT_EQ(backend().getCachedLabelCount(), 1u);
}

TEST_F(LabelCache, ForgetsLabelsNoLongerDrawn) {
  Label* label = Label::createFromFontFile("GONE", "fonts/Anton-Regular.ttf", 40);
  ASSERT_NE(label, nullptr);
  label->setPosition(Vec2(200, 150));
  scene()->addChild(label);
  renderFrame();
  ASSERT_EQ(backend().getCachedLabelCount(), 1u);
  // Taken while the label is still cached, so its own texture is included and the final count must
  // be exactly one lower.
  const size_t textures = backend().getTextureCount();
  label->removeFromParent();
  // Forgetting need not happen at once; the test only asks that the entry is gone after 200 frames
  // without the label.
  for (int i = 0; i < 200; ++i) renderFrame();
  EXPECT_EQ(backend().getCachedLabelCount(), 0u);
  EXPECT_EQ(backend().getTextureCount(), textures - 1);
}

}  // namespace
