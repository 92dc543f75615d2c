/*
 * Checks how a label measures, wraps, aligns and draws its text, mostly against numbers worked out
 * separately from the same font files. Metrics takes unscaled advances and heights from FreeType,
 * the tests combine them into expected widths and baselines, and lineTexts turns laid-out glyphs
 * back into strings so that line breaks can be compared. Each test starts with file lookup pointed
 * at the test assets and ends with a director shutdown, which is expected to drop registered
 * system fonts too. Wrapping and alignment run as tables of cases on fixtures derived from the
 * common one.
 */
#include <cjson/cJSON.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <memory>

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "support/ParamName.h"
#include "support/TestPaths.h"
#include "support/engine/MediaFixtures.h"

namespace {

using mediatest::RecordingBackend;

// In label units; absorbs the rounding differences between adding up the floats here and in the
// engine.
constexpr float kTolerance = 1e-3f;

// Metrics read straight from FreeType, to check the engine's layout against.
class Metrics {
 public:
  // A font that cannot be opened leaves face_ null, which ok() reports.
  Metrics(const std::string& file, float size) : size_(size) {
    FT_Init_FreeType(&library_);
    if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0) face_ = nullptr;
  }
  ~Metrics() {
    // The face belongs to the library and has to be released first; closing the library would
    // already free it.
    if (face_ != nullptr) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  // Must be true before anything is measured, since every measuring method reads through face_.
  bool ok() const { return face_ != nullptr; }

  // Converts font units to label units: 500 units in a font with 1000 units per em are 12 at size
  // 24.
  float scale(long units) const { return static_cast<float>(units) * size_ / face_->units_per_EM; }
  float lineHeight() const { return scale(face_->height); }
  float ascender() const { return scale(face_->ascender); }
  float advance(char c) const {
    FT_Fixed units = 0;
    // FT_LOAD_NO_SCALE returns the advance in font units, without hinting, so the face never needs
    // a size set. The cast keeps character codes above 127 from turning negative.
    FT_Get_Advance(face_, FT_Get_Char_Index(face_, static_cast<unsigned char>(c)), FT_LOAD_NO_SCALE, &units);
    return scale(units);
  }
  // ASCII only: advances plus letter spacing between consecutive glyphs.
  float width(const std::string& text, float spacing = 0) const {
    float total = 0;
    for (char c : text) total += advance(c);
    // n glyphs have n - 1 gaps. Empty text is answered separately because size() - 1 would wrap
    // around to a huge number. Kerning is not added, so the layout has to match without it.
    return text.empty() ? 0 : total + spacing * static_cast<float>(text.size() - 1);
  }

 private:
  float size_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

std::string fontPath(const char* file) { return testsupport::fontsDir() + "/" + file; }

// The text of each laid-out line, rebuilt from the glyphs' code points (ASCII tests only).
std::vector<std::string> lineTexts(const engine::Label& label) {
  const engine::TextLayout& layout = label.getLayout();
  std::vector<std::string> out;
  for (const engine::TextLine& line : layout.lines) {
    std::string text;
    // Each line names a range in the layout's shared glyph array; a line without glyphs becomes an
    // empty string but still counts as a line.
    for (size_t i = 0; i < line.glyphCount; ++i)
      text.push_back(static_cast<char>(layout.glyphs[line.firstGlyph + i].codepoint));
    out.push_back(text);
  }
  return out;
}

class LabelTest : public testing::Test {
 protected:
  void SetUp() override {
    // Makes relative paths such as "fonts/Anton-Regular.ttf" resolve in the test assets, while
    // Metrics opens full paths itself.
    engine::Files::getInstance()->setResourceRoot(testsupport::assetsDir());
    // Some tests ask for absent files on purpose.
    engine::Files::getInstance()->setNotifyMissingFiles(false);
  }
  void TearDown() override { engine::Director::getInstance()->shutdown(); }
};

const char* const kFonts[] = {"FreeSansBold.otf", "Anton-Regular.ttf", "LiberationSans-Regular.ttf",
                              "LiberationSans-Bold.ttf"};

TEST_F(LabelTest, SizeMatchesFreeTypeMetricsForEveryFont) {
  for (const char* file : kFonts) {
    SCOPED_TRACE(file);
    const Metrics metrics(fontPath(file), 24);
    ASSERT_TRUE(metrics.ok());
    engine::Label* label = engine::Label::createFromFontFile("Hello, Spades", std::string("fonts/") + file, 24);
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->getContentSize().width, metrics.width("Hello, Spades"), kTolerance);
    EXPECT_NEAR(label->getContentSize().height, metrics.lineHeight(), kTolerance);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getFontSize(), 24);
    EXPECT_EQ(label->getFontConfig().fontFilePath, std::string("fonts/") + file);
    EXPECT_FALSE(label->isSystemFont());

    // Pen positions: each glyph starts where the previous advance ended, on the first baseline.
    const engine::TextLayout& layout = label->getLayout();
    ASSERT_EQ(layout.glyphs.size(), 13u);
    // Glyph 4 is the "o" of "Hello", so its pen stands after the four advances of "Hell".
    EXPECT_NEAR(layout.glyphs[4].pen.x, metrics.width("Hell") + 0, kTolerance);
    // Label space has y pointing up from the bottom edge, so the only baseline lies at the line
    // height minus the ascender.
    EXPECT_NEAR(layout.glyphs[4].pen.y, metrics.lineHeight() - metrics.ascender(), kTolerance);
  }
}

TEST_F(LabelTest, MissingUnreadableOrSizelessFontGivesNull) {
  EXPECT_EQ(engine::Label::createFromFontFile("x", "fonts/Absent.ttf", 20), nullptr);
  // This path names the directory that holds the fonts, so it exists but cannot be read as a font.
  EXPECT_EQ(engine::Label::createFromFontFile("x", "fonts", 20), nullptr);
  EXPECT_EQ(engine::Label::createFromFontFile("x", "fonts/FreeSansBold.otf", 0), nullptr);
  EXPECT_EQ(engine::Label::createFromFontFile("x", "fonts/FreeSansBold.otf", -3), nullptr);
  EXPECT_EQ(engine::Label::createFromSystemFont("x", "Arial", 20), nullptr) << "nothing registered";
}

struct WrapCase {
  const char* name;
  const char* text;
  const char* wrapReference;  // null: no wrap width; else the wrap width is this text's width + wrapExtra
  // A small positive value keeps a case clear of rounding at the limit; a negative one makes the
  // line just too narrow for the reference text.
  float wrapExtra;
  // Applied both to the label and to the reference width, so a case can state its limit in terms
  // of text alone.
  float letterSpacing;
  std::vector<std::string> lines;
};

// In LongWordStartsOnANewLine the limit is the width of "bcd" plus 0.5. "a bcd" does not fit, so
// the line breaks after "a" and the space is dropped. The long word then fills lines of its own:
// "bcd", "efg" and the remaining "h". ExactFitStaysOnOneLine sets the limit to the text's own
// width, so a line exactly as wide as the limit must still fit.
const WrapCase kWrapCases[] = {
    {"SpaceDroppedAtBreak", "alpha beta gamma", "alpha beta", 1, 0, {"alpha beta", "gamma"}},
    {"SeveralSpacesDroppedAtBreak", "alpha   beta", "alpha", 1, 0, {"alpha", "beta"}},
    {"ExactFitStaysOnOneLine", "ab cd", "ab cd", 0, 0, {"ab cd"}},
    {"LongWordBreaksBetweenGlyphs", "abcdefgh", "abc", 0.5f, 0, {"abc", "def", "gh"}},
    {"LongWordStartsOnANewLine", "a bcdefgh", "bcd", 0.5f, 0, {"a", "bcd", "efg", "h"}},
    {"AtLeastOneGlyphPerLine", "WW", "", 1, 0, {"W", "W"}},
    {"LineFeedBreaks", "one\ntwo", nullptr, 0, 0, {"one", "two"}},
    {"FinalLineFeedAddsAnEmptyLine", "one\n", nullptr, 0, 0, {"one", ""}},
    {"LineFeedsAndWrapping", "aa bb\ncc", "aa", 1, 0, {"aa", "bb", "cc"}},
    {"EmptyTextHasNoLine", "", nullptr, 0, 0, {}},
    {"SingleSpaceIsOneLine", " ", nullptr, 0, 0, {" "}},
    {"LeadingSpacesStay", "  a b", nullptr, 0, 0, {"  a b"}},
    {"WideSpacingWraps", "ab cd", "ab cd", -1, 3, {"ab", "cd"}},
    {"NegativeSpacingFitsMore", "ab cd ef", "ab cd ef", 0, -5, {"ab cd ef"}},
};

class LabelWrapping : public LabelTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(LabelWrapping, BreaksAndSizeFollowTheText) {
  const WrapCase& c = GetParam();
  const Metrics metrics(fontPath("LiberationSans-Regular.ttf"), 20);
  ASSERT_TRUE(metrics.ok());
  engine::Label* label = engine::Label::createFromFontFile(c.text, "fonts/LiberationSans-Regular.ttf", 20);
  ASSERT_NE(label, nullptr);
  label->setLetterSpacing(c.letterSpacing);
  // A null reference leaves the wrap width untouched, so only line feeds can break the text.
  if (c.wrapReference != nullptr) label->setMaxLineWidth(metrics.width(c.wrapReference, c.letterSpacing) + c.wrapExtra);

  EXPECT_EQ(lineTexts(*label), c.lines);
  // The expected width comes from the expected lines, so spaces dropped at a break must not count
  // towards it, and neither must the unused part of the wrap width.
  float widest = 0;
  for (const std::string& line : c.lines) widest = std::max(widest, metrics.width(line, c.letterSpacing));
  EXPECT_NEAR(label->getContentSize().width, widest, kTolerance);
  // No lines give a height of 0, while an empty last line after a line feed still adds a full line
  // height.
  EXPECT_NEAR(label->getContentSize().height, metrics.lineHeight() * static_cast<float>(c.lines.size()), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Label, LabelWrapping, testing::ValuesIn(kWrapCases), testsupport::ParamName());

TEST_F(LabelTest, FactoryLetterSpacingOnFreeSansBold) {
  const Metrics metrics(fontPath("FreeSansBold.otf"), 30);
  engine::Label* label = engine::Label::createFromFontFile("SPADES", "fonts/FreeSansBold.otf", 30);
  ASSERT_NE(label, nullptr);
  label->setLetterSpacing(-5);
  // Six letters have five gaps, and 5 * -5 = -25; nothing is added after the last letter.
  EXPECT_NEAR(label->getContentSize().width, metrics.width("SPADES") - 25, kTolerance);
  const engine::TextLayout& layout = label->getLayout();
  ASSERT_EQ(layout.glyphs.size(), 6u);
  // The spacing moves the pen of the following glyph, so the second letter starts 5 units nearer
  // to the first.
  EXPECT_NEAR(layout.glyphs[1].pen.x, metrics.advance('S') - 5, kTolerance);
}

TEST_F(LabelTest, DimensionsWinOverMaximumLineWidth) {
  const Metrics metrics(fontPath("LiberationSans-Regular.ttf"), 20);
  engine::Label* label = engine::Label::createFromFontFile("alpha beta", "fonts/LiberationSans-Regular.ttf", 20);
  ASSERT_NE(label, nullptr);

  // Wide enough for "alpha" but not for both words, which forces the break.
  label->setMaxLineWidth(metrics.width("alpha") + 1);
  EXPECT_EQ(lineTexts(*label), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_NEAR(label->getContentSize().width, metrics.width("alpha"), kTolerance) << "widest line, not the wrap width";

  // A dimensions width wraps instead and is the content width; a dimensions height is the height.
  label->setDimensions(engine::Size(300, 0));
  // The maximum line width is still set, yet both words share a line because 300 now decides.
  EXPECT_EQ(lineTexts(*label), (std::vector<std::string>{"alpha beta"}));
  EXPECT_EQ(label->getContentSize().width, 300);
  EXPECT_NEAR(label->getContentSize().height, metrics.lineHeight(), kTolerance);

  // A width of 0 sets no limit, so the earlier maximum line width takes effect again.
  label->setDimensions(engine::Size(0, 75));
  EXPECT_EQ(lineTexts(*label), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(label->getContentSize().height, 75);

  label->setString("");
  // Without text the width falls to 0, but the fixed height stays.
  EXPECT_EQ(label->getContentSize(), engine::Size(0, 75));
  // A default size clears both dimensions, so the empty text now has no height either.
  label->setDimensions(engine::Size());
  EXPECT_EQ(label->getContentSize(), engine::Size(0, 0));
}

struct AlignCase {
  const char* name;
  engine::TextHAlign h;
  engine::TextVAlign v;
  float xFraction;    // of the free width
  float topFraction;  // of the free height, from the top
};

// The fractions say how much of the free space lies before the text: 0 puts none there, 0.5 half
// and 1 all of it.
const AlignCase kAlignments[] = {
    {"LeftTop", engine::TextHAlign::Left, engine::TextVAlign::Top, 0, 0},
    {"CenterCenter", engine::TextHAlign::Center, engine::TextVAlign::Center, 0.5f, 0.5f},
    {"RightBottom", engine::TextHAlign::Right, engine::TextVAlign::Bottom, 1, 1},
    {"CenterTop", engine::TextHAlign::Center, engine::TextVAlign::Top, 0.5f, 0},
};

class LabelAlignment : public LabelTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(LabelAlignment, LinesAlignInTheWidthAndTheBlockInTheHeight) {
  const AlignCase& c = GetParam();
  const Metrics metrics(fontPath("LiberationSans-Regular.ttf"), 20);
  // The line feed gives two lines of different widths, so aligning each line by itself can be told
  // apart from moving the whole block.
  engine::Label* label = engine::Label::createFromFontFile("ab\nabcd", "fonts/LiberationSans-Regular.ttf", 20,
                                                           engine::Size(200, 100), c.h, c.v);
  ASSERT_NE(label, nullptr);
  const engine::TextLayout& layout = label->getLayout();
  ASSERT_EQ(layout.lines.size(), 2u);
  const float block = 2 * metrics.lineHeight();
  // The block's top edge, measured from the bottom. If the two lines were 46 high together, 54
  // would be free, and centring would put the top at 100 - 27 = 73.
  const float top = 100 - (100 - block) * c.topFraction;
  const char* texts[] = {"ab", "abcd"};
  for (size_t i = 0; i < 2; ++i) {
    const float width = metrics.width(texts[i]);
    EXPECT_NEAR(layout.lines[i].x, (200 - width) * c.xFraction, kTolerance) << "line " << i;
    // y points up, so each further line has a baseline one line height lower.
    EXPECT_NEAR(layout.lines[i].baseline, top - metrics.ascender() - static_cast<float>(i) * metrics.lineHeight(),
                kTolerance)
        << "line " << i;
    // The alignment offset has to be in the glyph pens as well as in the line's own x.
    EXPECT_NEAR(layout.glyphs[layout.lines[i].firstGlyph].pen.x, layout.lines[i].x, kTolerance);
  }
  EXPECT_EQ(label->getContentSize(), engine::Size(200, 100));
}

INSTANTIATE_TEST_SUITE_P(Label, LabelAlignment, testing::ValuesIn(kAlignments), testsupport::ParamName());

TEST_F(LabelTest, TextThatDoesNotFitIsNeitherClippedNorShrunk) {
  const Metrics metrics(fontPath("LiberationSans-Regular.ttf"), 20);
  engine::Label* label =
      engine::Label::createFromFontFile("a\nb\nc", "fonts/LiberationSans-Regular.ttf", 20, engine::Size(50, 10),
                                        engine::TextHAlign::Left, engine::TextVAlign::Center);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getContentSize(), engine::Size(50, 10));
  ASSERT_EQ(label->getLayout().lines.size(), 3u);
  EXPECT_EQ(label->getLayout().glyphs.size(), 3u);
  // Three lines are taller than the height of 10, so the free height is negative and centring lets
  // the block stick out equally at both ends. With a line height of 23 the top lies at (10 + 69) /
  // 2 = 39.5, which is 29.5 above the label, and the bottom lies 29.5 below it.
  EXPECT_NEAR(label->getLayout().lines[0].baseline, (10 + 3 * metrics.lineHeight()) / 2 - metrics.ascender(),
              kTolerance);
}

TEST_F(LabelTest, EveryLayoutSetterResizesAtOnceAndSetContentSizeIsIgnored) {
  engine::Label* label = engine::Label::createFromFontFile("DUMMY", "fonts/Anton-Regular.ttf", 40);
  ASSERT_NE(label, nullptr);
  const engine::Size dummy = label->getContentSize();
  label->setString("A much longer text than before");
  const engine::Size longer = label->getContentSize();
  EXPECT_GT(longer.width, dummy.width);
  label->setString("DUMMY");
  // Exact comparison works here because the same text and settings repeat the same arithmetic.
  EXPECT_EQ(label->getContentSize(), dummy);

  label->setFontSize(80);
  // Advances grow in proportion to the font size, so doubling the size doubles the width; the
  // tolerance is wider than elsewhere.
  EXPECT_NEAR(label->getContentSize().width, dummy.width * 2, 1e-2f);
  label->setFontSize(40);
  label->setLetterSpacing(2);
  // Five letters have four gaps of 2, which adds 8.
  EXPECT_NEAR(label->getContentSize().width, dummy.width + 8, kTolerance);
  label->setLetterSpacing(0);
  // No glyph fits into a width of 1, and as a line takes at least one glyph, each of the five
  // letters gets its own.
  label->setMaxLineWidth(1);
  EXPECT_EQ(label->getLayout().lines.size(), 5u);
  // Zero switches wrapping off again.
  label->setMaxLineWidth(0);
  EXPECT_EQ(label->getContentSize(), dummy);

  // The size follows from the text and the layout settings, so setting it from outside must leave
  // it as it was.
  label->setContentSize(engine::Size(999, 999));
  EXPECT_EQ(label->getContentSize(), dummy);
}

TEST_F(LabelTest, EffectsAndColoursNeverChangeSizeOrBreaks) {
  engine::Label* label = engine::Label::createFromFontFile("two words", "fonts/FreeSansBold.otf", 32);
  ASSERT_NE(label, nullptr);
  label->setMaxLineWidth(120);
  const engine::Size size = label->getContentSize();
  const size_t lines = label->getLayout().lines.size();

  // -1 stands for no outline, and the colour then reads as opaque black.
  EXPECT_EQ(label->getOutlineSize(), -1);
  EXPECT_EQ(label->getOutlineColor(), engine::Color4B(0, 0, 0, 255));
  label->setOutline(engine::Color4B(200, 10, 10, 255), 3);
  EXPECT_EQ(label->getOutlineSize(), 3);
  EXPECT_EQ(label->getOutlineColor(), engine::Color4B(200, 10, 10, 255));
  label->setShadow(engine::Color4B(0, 0, 0, 128), engine::Size(2, -2), 1);
  label->setBold(true);
  label->setUnderline(true);
  label->setTextColor(engine::Color4B(1, 2, 3, 4));
  label->setColor(engine::Color3B{5, 6, 7});
  // Size and breaks come from the advances alone, so bold text, outline and shadow may draw beyond
  // the content size.
  EXPECT_EQ(label->getContentSize(), size);
  EXPECT_EQ(label->getLayout().lines.size(), lines);

  // A size of 0 removes the outline, and the colour passed along with it is not kept.
  label->setOutline(engine::Color4B(200, 10, 10, 255), 0);
  EXPECT_EQ(label->getOutlineSize(), -1);
  EXPECT_EQ(label->getOutlineColor(), engine::Color4B(0, 0, 0, 255));
}

TEST_F(LabelTest, RevisionChangesOnlyWithTextFontSizeLayoutOrEffects) {
  engine::Label* label = engine::Label::createFromFontFile("score", "fonts/FreeSansBold.otf", 32);
  ASSERT_NE(label, nullptr);
  uint64_t revision = label->getRevision();
  // Compares with the revision seen at the previous call and then remembers the current one, so
  // each call covers just the setters since the last. Calling it twice in a row gives false the
  // second time.
  auto changed = [&]() {
    const bool different = label->getRevision() != revision;
    revision = label->getRevision();
    return different;
  };

  label->setString("score");
  EXPECT_FALSE(changed()) << "same text";
  label->setTextColor(engine::Color4B(10, 20, 30, 255));
  label->setColor(engine::Color3B{1, 2, 3});
  label->setOpacity(10);
  label->setPosition(5, 5);
  EXPECT_FALSE(changed()) << "colours and placement";

  label->setString("scores");
  EXPECT_TRUE(changed());
  label->setFontSize(20);
  EXPECT_TRUE(changed());
  // Alignment moves the revision even though the label has no dimensions set.
  label->setAlignment(engine::TextHAlign::Right, engine::TextVAlign::Bottom);
  EXPECT_TRUE(changed());
  label->setOutline(engine::Color4B(0, 0, 0, 255), 2);
  EXPECT_TRUE(changed());
  // Setting the same outline again is no change, just as with the same text above.
  label->setOutline(engine::Color4B(0, 0, 0, 255), 2);
  EXPECT_FALSE(changed());
  label->setShadow(engine::Color4B(0, 0, 0, 255), engine::Size(1, 1), 0);
  EXPECT_TRUE(changed());
  label->setBold(true);
  EXPECT_TRUE(changed());
  label->setUnderline(true);
  EXPECT_TRUE(changed());
}

TEST_F(LabelTest, DrawEmitsOneGlyphRunWithTheLayout) {
  engine::Label* label = engine::Label::createFromFontFile("Bid 4", "fonts/LiberationSans-Bold.ttf", 18);
  ASSERT_NE(label, nullptr);
  label->setTag(12);
  label->setName("bid");
  label->setTextColor(engine::Color4B(255, 128, 0, 200));
  label->setColor(engine::Color3B{128, 255, 255});
  label->setOpacity(128);
  label->setOutline(engine::Color4B(0, 0, 255, 255), 2);

  RecordingBackend backend(false);
  backend.drawNode(*label);
  ASSERT_EQ(backend.runs.size(), 1u);
  const engine::GlyphRun& run = backend.runs[0];
  EXPECT_EQ(run.text, "Bid 4");
  EXPECT_EQ(run.font, label->getFont());
  EXPECT_EQ(run.fontSize, 18);
  EXPECT_EQ(run.glyphCount, 5u);
  // The run points at the label's own glyph array instead of a copy, so it is good only while the
  // label keeps this layout.
  EXPECT_EQ(run.glyphs, label->getLayout().glyphs.data());
  EXPECT_EQ(run.lineCount, 1u);
  EXPECT_EQ(run.size, label->getContentSize());
  // Text colour, node colour and opacity multiply channel by channel: red 255 * 128 / 255 = 128,
  // green 128 * 255 / 255 = 128, blue 0, and alpha 200 * 128 / 255 = 100.4, which becomes 100.
  EXPECT_EQ(run.color, engine::Color4B(128, 128, 0, 100));
  EXPECT_EQ(run.outlineSize, 2);
  // The run carries the label's revision and its address as labelKey, which together tell which
  // label it came from and in what state.
  EXPECT_EQ(run.revision, label->getRevision());
  EXPECT_EQ(run.labelKey, label);
  EXPECT_EQ(run.tag, 12);
  EXPECT_EQ(run.name, "bid");
}

TEST_F(LabelTest, SystemFontUsesTheRegisteredFileAndKeepsTheRememberedOne) {
  const std::string liberation = fontPath("LiberationSans-Regular.ttf");
  // One entry is given as a full path and the other relative to the resource root; both forms must
  // resolve.
  engine::Label::registerSystemFont("Arial", liberation);
  engine::Label::registerSystemFont("", "fonts/Anton-Regular.ttf");

  engine::Label* arial = engine::Label::createFromSystemFont("Play", "Arial", 22);
  ASSERT_NE(arial, nullptr);
  EXPECT_TRUE(arial->isSystemFont());
  EXPECT_EQ(arial->getSystemFontName(), "Arial");
  EXPECT_EQ(arial->getFontConfig().fontFilePath, "");
  EXPECT_EQ(arial->getFontSize(), 22);
  EXPECT_EQ(arial->getFont()->getPath(), liberation);
  EXPECT_NEAR(arial->getContentSize().width, Metrics(liberation, 22).width("Play"), kTolerance);

  const engine::Size size = arial->getContentSize();
  // Only the path in the font config changes; the label stays a system font label and keeps its
  // loaded font.
  arial->rememberFontFile("fonts/FreeSansBold.otf");
  EXPECT_EQ(arial->getFontConfig().fontFilePath, "fonts/FreeSansBold.otf");
  EXPECT_TRUE(arial->isSystemFont());
  EXPECT_EQ(arial->getFont()->getPath(), liberation) << "remembering changes no measuring";
  // Changing the text and changing it back forces a new layout, which would show if the remembered
  // file were now used for measuring.
  arial->setString("Play!");
  arial->setString("Play");
  EXPECT_EQ(arial->getContentSize(), size);

  engine::Label* other = engine::Label::createFromSystemFont("Play", "Helvetica", 22);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->getFont()->getPath(), fontPath("Anton-Regular.ttf")) << "the default entry";
  // The label keeps the name it was asked for, not that of the entry that supplied the file.
  EXPECT_EQ(other->getSystemFontName(), "Helvetica");

  // A registered name whose file is gone falls back to the default entry.
  engine::Label::registerSystemFont("Arial Bold", "fonts/Gone.ttf");
  engine::Label* bold = engine::Label::createFromSystemFont("Play", "Arial Bold", 22);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(bold->getFont()->getPath(), fontPath("Anton-Regular.ttf"));
}

TEST_F(LabelTest, DefaultSystemFontsStandInForArial) {
  engine::Label::registerDefaultSystemFonts();
  struct Case {
    const char* name;
    const char* file;
  };
  // Checks the file path and also the measured width, so the chosen file has to be the one that
  // the text is laid out with.
  for (const Case& c : {Case{"Arial", "LiberationSans-Regular.ttf"}, Case{"Arial Bold", "LiberationSans-Bold.ttf"},
                        Case{"Marker Felt", "LiberationSans-Regular.ttf"}}) {
    engine::Label* label = engine::Label::createFromSystemFont("Round 3", c.name, 26);
    ASSERT_NE(label, nullptr) << c.name;
    EXPECT_EQ(label->getFont()->getPath(), fontPath(c.file)) << c.name;
    EXPECT_NEAR(label->getContentSize().width, Metrics(fontPath(c.file), 26).width("Round 3"), kTolerance) << c.name;
  }
}

TEST_F(LabelTest, ShutdownForgetsSystemFonts) {
  engine::Label::registerSystemFont("", fontPath("LiberationSans-Regular.ttf"));
  // Succeeds through the entry registered above, so the null after the shutdown can only come from
  // the entry being gone.
  ASSERT_NE(engine::Label::createFromSystemFont("x", "Arial", 12), nullptr);
  // TearDown shuts the director down once more, so a repeated shutdown has to work.
  engine::Director::getInstance()->shutdown();
  EXPECT_EQ(engine::Label::createFromSystemFont("x", "Arial", 12), nullptr);
}

TEST_F(LabelTest, LabelOutlivesTheFontCache) {
  // The RefPtr holds the label for the whole test, independent of whatever else releases it.
  engine::RefPtr<engine::Label> label(engine::Label::createFromFontFile("kept", "fonts/Anton-Regular.ttf", 16));
  ASSERT_TRUE(label);
  // Drops the font cache, so from here on the label itself has to keep its font alive.
  engine::Font::destroyInstance();
  EXPECT_EQ(label->getFont()->getPath(), fontPath("Anton-Regular.ttf"));
  // New text needs fresh advances from the font, which a kept path alone could not supply.
  label->setString("still measured");
  EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(LabelTest, DumpAddsTheText) {
  engine::Label* label = engine::Label::createFromFontFile("Nil?", "fonts/Anton-Regular.ttf", 16);
  ASSERT_NE(label, nullptr);
  // The deleter frees the whole tree even when an assertion leaves the test early; the text item
  // found below belongs to that tree and is not freed separately.
  std::unique_ptr<cJSON, decltype(&cJSON_Delete)> object(cJSON_CreateObject(), cJSON_Delete);
  label->addDumpFields(object.get());
  const cJSON* text = cJSON_GetObjectItemCaseSensitive(object.get(), "text");
  // cJSON_IsString is false for a null item too, so a missing field stops here before valuestring
  // is read.
  ASSERT_TRUE(cJSON_IsString(text));
  EXPECT_STREQ(text->valuestring, "Nil?");
}

}  // namespace
