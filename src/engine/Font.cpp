/*
 * Loads scalable fonts through FreeType, turns UTF-8 text into positioned glyphs, and renders
 * single glyphs to alpha bitmaps. load() keeps one Font per path in a cache, and the fonts share
 * one library handle. layout() decodes the text, splits it at line feeds, lets LineBuilder wrap
 * the paragraphs, then aligns the lines in a space where y grows upwards. Metrics and advances are
 * kept in font units and scaled on request, so layout does not depend on the pixel size that
 * rasterizeGlyph() last set on the face.
 */
#include "engine/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace engine {

// Shared by the cache and its fonts. The handle is closed when the last holder lets go, which must
// come after the faces opened from it are closed.
struct Font::Library {
  FT_Library handle = nullptr;
  ~Library() {
    if (handle != nullptr) FT_Done_FreeType(handle);
  }
};

namespace {

// Faces by resolved path. Each face keeps the library alive, so a label may outlive the cache.
struct FontCache {
  std::shared_ptr<Font::Library> library;
  std::map<std::string, Font*> fonts;

  ~FontCache() { clear(); }
  void clear() {
    // Move the faces out first: releasing one may run code that looks at the cache.
    std::vector<Font*> old;
    old.reserve(fonts.size());
    for (auto& entry : fonts) old.push_back(entry.second);
    fonts.clear();
    for (Font* font : old) font->release();
    // This drops just the cache's share: fonts retained elsewhere keep the old library open, and
    // the next load() starts a new one.
    library.reset();
  }
};

FontCache& fontCache() {
  static FontCache cache;
  return cache;
}

// Width tolerance, so a line exactly as wide as the wrap width is not broken by rounding.
constexpr float kFitEpsilon = 1e-3f;

// One glyph before placement. The advance is already scaled to the font size and leaves out letter
// spacing.
struct Item {
  char32_t codepoint;
  uint32_t glyph;
  float advance;
};

// Wraps by taking a run of spaces plus the word after it as one unit. With a wrap of 50 and
// advances of 10, "aaa bbb" first places 30; " bbb" would make 70, so the line breaks, the space
// is dropped and "bbb" starts the next line.
class LineBuilder {
 public:
  LineBuilder(float wrap, float spacing, std::vector<std::vector<Item>>& lines)
      : wrap_(wrap), spacing_(spacing), lines_(lines) {}

  // Lays out one paragraph (text between line feeds), greedy at spaces.
  void addParagraph(const std::vector<Item>& items) {
    const size_t n = items.size();
    size_t i = 0;
    while (i < n) {
      const size_t spacesBegin = i;
      while (i < n && items[i].codepoint == U' ') ++i;
      const size_t wordBegin = i;
      while (i < n && items[i].codepoint != U' ') ++i;
      const size_t wordEnd = i;
      if (wordBegin == wordEnd) {
        // Trailing spaces: nothing follows them, so they never cause a break.
        for (size_t k = spacesBegin; k < wordEnd; ++k) append(items[k]);
      } else if (line_.empty()) {
        // Leading spaces of a paragraph stay; only spaces at a break are dropped.
        fill(items, spacesBegin, wordEnd);
      } else if (widthWith(items, spacesBegin, wordEnd) <= wrap_ + kFitEpsilon) {
        for (size_t k = spacesBegin; k < wordEnd; ++k) append(items[k]);
      } else {
        breakLine();
        fill(items, wordBegin, wordEnd);
      }
    }
    // Runs even when nothing was placed, so an empty paragraph yields an empty line: "a\n\nb"
    // takes three lines.
    breakLine();
  }

 private:
  void append(const Item& item) {
    // Spacing goes between glyphs, not before the first or after the last; widthWith() and
    // lineWidth() must count the same way.
    if (!line_.empty()) width_ += spacing_;
    width_ += item.advance;
    line_.push_back(item);
  }
  void breakLine() {
    lines_.push_back(std::move(line_));
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before reuse.
    line_.clear();
    width_ = 0;
  }
  float widthWith(const std::vector<Item>& items, size_t begin, size_t end) const {
    float width = width_;
    bool empty = line_.empty();
    for (size_t k = begin; k < end; ++k) {
      if (!empty) width += spacing_;
      width += items[k].advance;
      empty = false;
    }
    return width;
  }
  // Places glyphs one by one, breaking between glyphs when the next would overflow; every line
  // gets at least one glyph, so a word wider than the wrap width still progresses.
  void fill(const std::vector<Item>& items, size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      // Without the empty-line test, a glyph wider than the wrap width would push out a blank line
      // before itself.
      if (!line_.empty() && width_ + spacing_ + items[k].advance > wrap_ + kFitEpsilon) breakLine();
      append(items[k]);
    }
  }

  float wrap_;
  float spacing_;
  std::vector<std::vector<Item>>& lines_;
  std::vector<Item> line_;
  float width_ = 0;
};

// Three glyphs of advance 10 with spacing 2 measure 34. Spaces kept at the end of a line count
// too, so they shift centred and right-aligned text.
float lineWidth(const std::vector<Item>& line, float spacing) {
  if (line.empty()) return 0;
  float width = spacing * static_cast<float>(line.size() - 1);
  for (const Item& item : line) width += item.advance;
  return width;
}

}  // namespace

// Decodes without failing: bad input becomes U+FFFD. The bytes E2 82 AC give 0x20AC, while the
// overlong pair C0 80 gives two replacements, one for the rejected lead and one for the stray
// continuation byte.
std::u32string decodeUtf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u32string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char lead = bytes[i];
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Checks that the last continuation byte lies inside the text before the loop reads it, so a
    // sequence cut off at the end is invalid.
    bool valid = i + static_cast<size_t>(extra) < n;
    for (int k = 1; valid && k <= extra; ++k) {
      const unsigned char next = bytes[i + k];
      if ((next & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    // The minimum rejects values written in more bytes than they need; surrogates and values past
    // U+10FFFF are no characters either.
    if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      // Only the lead byte is consumed; the bytes after it are judged on their own.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// The returned pointer is borrowed from the cache, so a caller that keeps it past
// destroyInstance() must retain it. Failures return null and are not remembered, so a later call
// tries the file again.
Font* Font::load(const std::string& fullPath) {
  if (fullPath.empty()) return nullptr;
  FontCache& cache = fontCache();
  auto it = cache.fonts.find(fullPath);
  if (it != cache.fonts.end()) return it->second;
  if (!cache.library) {
    auto library = std::make_shared<Library>();
    if (FT_Init_FreeType(&library->handle) != 0) {
      library->handle = nullptr;
      return nullptr;
    }
    cache.library = std::move(library);
  }
  FT_Face face = nullptr;
  if (FT_New_Face(cache.library->handle, fullPath.c_str(), 0, &face) != 0) return nullptr;
  // Bitmap-only faces are refused, as is an em of zero, because every metric is divided by the em
  // size.
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto* font = new Font(cache.library, face, fullPath);
  cache.fonts[fullPath] = font;  // the cache keeps the reference the font was born with
  return font;
}

void Font::destroyInstance() { fontCache().clear(); }

Font::Font(std::shared_ptr<Library> library, FT_FaceRec_* face, std::string path)
    : library_(std::move(library)), face_(face), path_(std::move(path)) {
  unitsPerEm_ = face_->units_per_EM;
  height_ = face_->height;
  ascender_ = face_->ascender;
  descender_ = face_->descender;
  underlinePosition_ = face_->underline_position;
  underlineThickness_ = face_->underline_thickness;
}

// The face is closed in the body, before the library_ member gives up its share, so the library is
// still open here.
Font::~Font() {
  if (face_ != nullptr) FT_Done_Face(face_);
}

// With a height of 2400 units and an em of 2000, size 20 gives 24.
float Font::getLineHeight(float size) const { return static_cast<float>(height_) * size / unitsPerEm_; }
float Font::getAscender(float size) const { return static_cast<float>(ascender_) * size / unitsPerEm_; }
float Font::getDescender(float size) const { return static_cast<float>(descender_) * size / unitsPerEm_; }

float Font::getUnderlinePosition(float size) const {
  return static_cast<float>(underlinePosition_) * size / unitsPerEm_;
}
float Font::getUnderlineThickness(float size) const {
  return static_cast<float>(underlineThickness_) * size / unitsPerEm_;
}

uint32_t Font::getGlyphIndex(char32_t codepoint) const { return FT_Get_Char_Index(face_, codepoint); }

// The cache holds unscaled advances, so one entry per glyph serves all sizes. A failed look-up is
// stored as 0 and not tried again.
float Font::getAdvance(uint32_t glyphIndex, float size) const {
  auto it = advances_.find(glyphIndex);
  if (it == advances_.end()) {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_, glyphIndex, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
    it = advances_.emplace(glyphIndex, static_cast<int>(advance)).first;
  }
  return static_cast<float>(it->second) * size / unitsPerEm_;
}

// Empty text gives no lines or glyphs, but the content size still takes any requested dimensions.
TextLayout Font::layout(const TextLayoutRequest& request) const {
  TextLayout out;
  const float size = request.fontSize;
  out.lineHeight = getLineHeight(size);
  out.ascender = getAscender(size);

  std::vector<std::vector<Item>> lines;
  const std::u32string codepoints = decodeUtf8(request.text);
  if (!codepoints.empty()) {
    // A fixed box width takes precedence over maxLineWidth; with neither set, lines break at line
    // feeds alone.
    float wrap = request.dimensions.width > 0 ? request.dimensions.width : request.maxLineWidth;
    if (wrap <= 0) wrap = INFINITY;
    LineBuilder builder(wrap, request.letterSpacing, lines);
    std::vector<Item> paragraph;
    // Goes one step past the end so the last paragraph is handed over too; text ending in a line
    // feed therefore gets a final empty line.
    for (size_t i = 0; i <= codepoints.size(); ++i) {
      if (i == codepoints.size() || codepoints[i] == U'\n') {
        builder.addParagraph(paragraph);
        paragraph.clear();
        continue;
      }
      const uint32_t glyph = getGlyphIndex(codepoints[i]);
      paragraph.push_back({codepoints[i], glyph, getAdvance(glyph, size)});
    }
  }

  std::vector<float> widths;
  float widest = 0;
  for (const auto& line : lines) {
    widths.push_back(lineWidth(line, request.letterSpacing));
    widest = std::max(widest, widths.back());
  }
  const float blockHeight = static_cast<float>(lines.size()) * out.lineHeight;
  out.contentSize.width = request.dimensions.width > 0 ? request.dimensions.width : widest;
  out.contentSize.height = request.dimensions.height > 0 ? request.dimensions.height : blockHeight;

  // The top edge of the text block, measured up from the bottom of the box. For a box of 100 and a
  // block of 40 it is 100 at the top, 70 centred and 40 at the bottom. A block taller than its box
  // spills over.
  float top = out.contentSize.height;
  if (request.verticalAlignment == TextVAlign::Center) top = (out.contentSize.height + blockHeight) / 2;
  if (request.verticalAlignment == TextVAlign::Bottom) top = blockHeight;

  for (size_t l = 0; l < lines.size(); ++l) {
    TextLine line;
    line.firstGlyph = out.glyphs.size();
    line.glyphCount = lines[l].size();
    line.width = widths[l];
    if (request.horizontalAlignment == TextHAlign::Center) line.x = (out.contentSize.width - line.width) / 2;
    if (request.horizontalAlignment == TextHAlign::Right) line.x = out.contentSize.width - line.width;
    line.baseline = top - out.ascender - static_cast<float>(l) * out.lineHeight;
    float pen = line.x;
    for (const Item& item : lines[l]) {
      out.glyphs.push_back({item.glyph, item.codepoint, Vec2(pen, line.baseline), item.advance});
      pen += item.advance + request.letterSpacing;
    }
    out.lines.push_back(line);
  }
  return out;
}

// Fails with an empty bitmap, since out is reset first and filled after the last check. Though
// const, it changes the face's current size and glyph slot, so calls on one font must not overlap.
bool Font::rasterizeGlyph(uint32_t glyphIndex, float pixelSize, float outline, bool bold, GlyphBitmap& out) const {
  out = GlyphBitmap{};
  if (pixelSize <= 0) return false;
  // Sizes are in 64ths of a point, and 72 dpi makes a point equal a pixel: 12.5 becomes 800.
  if (FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72) != 0) return false;
  if (FT_Load_Glyph(face_, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = face_->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (bold) {
    // The same strength FreeType's own synthetic bold uses: a 24th of the em.
    const FT_Pos strength = FT_MulFix(face_->units_per_EM, face_->size->metrics.y_scale) / 24;
    FT_Outline_Embolden(&slot->outline, strength);
  }
  FT_Glyph glyph = nullptr;
  // Takes a copy out of the slot, which every later exit has to free.
  if (FT_Get_Glyph(slot, &glyph) != 0) return false;
  if (outline > 0) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library_->handle, &stroker) != 0) {
      FT_Done_Glyph(glyph);
      return false;
    }
    // The radius is in 64ths of a pixel, so 1.5 becomes 96. The stroke replaces the filled shape,
    // reaching that far to both sides of its edge.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(outline * 64)), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    const FT_Error error = FT_Glyph_Stroke(&glyph, stroker, 1);
    FT_Stroker_Done(stroker);
    if (error != 0) {
      FT_Done_Glyph(glyph);
      return false;
    }
  }
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
    FT_Done_Glyph(glyph);
    return false;
  }
  auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
  const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    FT_Done_Glyph(glyph);
    return false;
  }
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = bitmapGlyph->left;
  out.top = bitmapGlyph->top;
  out.alpha.resize(static_cast<size_t>(out.width) * out.height);
  const int pitch = bitmap.pitch;
  for (int y = 0; y < out.height; ++y) {
    // Rows are stored top first in out. A negative pitch means the source starts with the bottom
    // row: at pitch -4 and height 3, row 0 is read from offset 8.
    const unsigned char* row = pitch >= 0 ? bitmap.buffer + y * pitch : bitmap.buffer + (out.height - 1 - y) * (-pitch);
    if (out.width > 0) std::memcpy(out.alpha.data() + static_cast<size_t>(y) * out.width, row, out.width);
  }
  FT_Done_Glyph(glyph);
  return true;
}

}  // namespace engine
