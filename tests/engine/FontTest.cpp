/*
 * Checks four steps of the engine's text path: decoding UTF-8, loading a face, laying out a string
 * and rasterising one glyph. The decoding cases run from a table and need no font, while the other
 * tests load real font files by path. Glyph indices tie the later steps together: a code point is
 * mapped to an index, which then selects the advance or the bitmap, and index 0 stands for a
 * character the face lacks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/Director.h"
#include "engine/Font.h"
#include "support/ParamName.h"
#include "support/TestPaths.h"

namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

// Broken input gives one U+FFFD per bad byte, not one per sequence: E2 99 cut off at the end gives
// two, the surrogate ED A0 80 gives three. The interrupted case is split into two literals because
// "\xE2A" would read the A as a further hex digit.
const Utf8Case kUtf8Cases[] = {
    {"Ascii", "Nil", U"Nil"},
    {"TwoThreeAndFourBytes", "\xC3\xA9\xE2\x99\xA0\xF0\x9F\x82\xA1", U"\u00E9\u2660\U0001F0A1"},
    {"LoneContinuationByte", "a\x80z", U"a\uFFFDz"},
    {"TruncatedAtTheEnd", "ab\xE2\x99", U"ab\uFFFD\uFFFD"},
    {"InterruptedSequence",
     "\xE2"
     "A",
     U"\uFFFDA"},
    {"OverlongEncoding", "\xC0\xAF", U"\uFFFD\uFFFD"},
    {"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    {"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"InvalidLeadByte", "\xFF", U"\uFFFD"},
};

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, InvalidBytesBecomeReplacementCharacters) {
  EXPECT_EQ(engine::decodeUtf8(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Font, Utf8Decoding, testing::ValuesIn(kUtf8Cases), testsupport::ParamName());

class FontTest : public testing::Test {
 protected:
  // Runs even when an ASSERT has ended the test early, so the Director singleton is shut down
  // between tests.
  void TearDown() override { engine::Director::getInstance()->shutdown(); }
  static std::string font(const char* file) { return testsupport::fontsDir() + "/" + file; }
};

TEST_F(FontTest, FacesAreCachedPerFile) {
  engine::Font* first = engine::Font::load(font("Anton-Regular.ttf"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(engine::Font::load(font("Anton-Regular.ttf")), first);
  EXPECT_NE(engine::Font::load(font("FreeSansBold.otf")), first);
  EXPECT_EQ(engine::Font::load(font("Absent.ttf")), nullptr);
  // A path that exists but is a directory must fail just as a missing file does.
  EXPECT_EQ(engine::Font::load(testsupport::fontsDir()), nullptr);
  EXPECT_EQ(engine::Font::load(""), nullptr);
}

TEST_F(FontTest, MissingCharactersTakeTheMissingGlyphsAdvance) {
  engine::Font* face = engine::Font::load(font("Anton-Regular.ttf"));
  ASSERT_NE(face, nullptr);
  // Anton has no playing-card symbols; invalid bytes show U+FFFD, which it may lack as well.
  ASSERT_EQ(face->getGlyphIndex(U'\U0001F0A1'), 0u);
  engine::TextLayoutRequest request;
  request.text =
      "\xF0\x9F\x82\xA1"
      "A";
  request.fontSize = 50;
  const engine::TextLayout layout = face->layout(request);
  ASSERT_EQ(layout.glyphs.size(), 2u);
  EXPECT_EQ(layout.glyphs[0].glyphIndex, 0u);
  EXPECT_EQ(layout.glyphs[0].codepoint, U'\U0001F0A1');
  EXPECT_GT(layout.glyphs[0].advance, 0);
  EXPECT_FLOAT_EQ(layout.glyphs[0].advance, face->getAdvance(0, 50));
  // The second pen position equals the first advance, so the missing glyph takes up its full
  // width.
  EXPECT_FLOAT_EQ(layout.glyphs[1].pen.x, layout.glyphs[0].advance);
}

TEST_F(FontTest, RasterisesAGlyphWithOutlineAndBold) {
  engine::Font* face = engine::Font::load(font("LiberationSans-Regular.ttf"));
  ASSERT_NE(face, nullptr);
  const uint32_t glyph = face->getGlyphIndex(U'O');
  auto coverage = [](const engine::GlyphBitmap& bitmap) {
    return std::accumulate(bitmap.alpha.begin(), bitmap.alpha.end(), 0L);
  };

  engine::GlyphBitmap plain;
  ASSERT_TRUE(face->rasterizeGlyph(glyph, 32, 0, false, plain));
  EXPECT_GT(plain.width, 10);
  EXPECT_GT(plain.height, 10);
  // One alpha value per pixel without row padding: 20 by 24 pixels would need exactly 480.
  EXPECT_EQ(plain.alpha.size(), static_cast<size_t>(plain.width) * plain.height);
  EXPECT_GT(*std::max_element(plain.alpha.begin(), plain.alpha.end()), 200);
  EXPECT_GT(plain.top, 15) << "an O stands on the baseline";

  engine::GlyphBitmap outlined;
  ASSERT_TRUE(face->rasterizeGlyph(glyph, 32, 2, false, outlined));
  // Grown by 2 on either side, the glyph would gain 4 columns; asking for 3 leaves one for
  // rounding.
  EXPECT_GE(outlined.width, plain.width + 3);
  EXPECT_LT(outlined.left, plain.left);

  engine::GlyphBitmap bold;
  ASSERT_TRUE(face->rasterizeGlyph(glyph, 32, 0, true, bold));
  EXPECT_GT(coverage(bold), coverage(plain));

  engine::GlyphBitmap space;
  // A space succeeds with an empty bitmap, which keeps "nothing to draw" apart from the failure
  // that size 0 gives below.
  ASSERT_TRUE(face->rasterizeGlyph(face->getGlyphIndex(U' '), 32, 0, false, space));
  EXPECT_TRUE(space.alpha.empty());
  EXPECT_FALSE(face->rasterizeGlyph(glyph, 0, 0, false, space));
}

}  // namespace
