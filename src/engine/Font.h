#pragma once
// Font faces cached per file, the text layout labels measure with, and the glyph rasteriser
// drawing backends use. Layout reads unhinted font-unit metrics so it never depends on a backend.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/RefCounted.h"
#include "engine/Types.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

// One glyph of a finished layout: the pen position is the glyph origin on its baseline, in label
// space (origin bottom-left of the content rectangle, y up).
struct PositionedGlyph {
  uint32_t glyphIndex = 0;
  char32_t codepoint = 0;
  Vec2 pen;
  float advance = 0;
};

// One laid-out line: its glyphs are glyphs[firstGlyph, firstGlyph + glyphCount).
struct TextLine {
  size_t firstGlyph = 0;
  size_t glyphCount = 0;
  float x = 0;         // left edge after alignment
  float width = 0;     // advances plus letter spacing between its glyphs
  float baseline = 0;  // y of the baseline in label space
};

struct TextLayoutRequest {
  std::string_view text;  // UTF-8
  float fontSize = 0;
  Size dimensions;         // a width or height > 0 fixes that side of the content size
  float maxLineWidth = 0;  // wrap width when dimensions give none; 0 = no wrapping
  float letterSpacing = 0;
  TextHAlign horizontalAlignment = TextHAlign::Left;
  TextVAlign verticalAlignment = TextVAlign::Top;
};

struct TextLayout {
  std::vector<PositionedGlyph> glyphs;
  std::vector<TextLine> lines;
  Size contentSize;
  float lineHeight = 0;
  float ascender = 0;
};

// A glyph's coverage at a pixel size: rows top-down, one byte per pixel; left/top place the
// bitmap's top-left corner relative to the pen (top is up from the baseline).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<uint8_t> alpha;
};

// UTF-8 to code points; every invalid or truncated byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// A FreeType face opened from one file. The cache holds one reference per file.
class Font : public RefCounted {
 public:
  struct Library;  // the FreeType library, shared by every face opened from it

  // The cached face for a resolved path, opening it on first use; null when missing or unreadable.
  static Font* load(const std::string& fullPath);
  // Drops the cache; faces still held by labels stay valid until released.
  static void destroyInstance();

  const std::string& getPath() const { return path_; }
  int getUnitsPerEm() const { return unitsPerEm_; }
  // Metrics scaled to a font size (font units x size / units per em).
  float getLineHeight(float size) const;
  float getAscender(float size) const;
  float getDescender(float size) const;
  // Where backends rule an underline: offset from the baseline (negative is below) and thickness.
  float getUnderlinePosition(float size) const;
  float getUnderlineThickness(float size) const;
  // 0 (the missing glyph) for characters the face lacks.
  uint32_t getGlyphIndex(char32_t codepoint) const;
  float getAdvance(uint32_t glyphIndex, float size) const;

  TextLayout layout(const TextLayoutRequest& request) const;

  // Rasterises for drawing: outline > 0 strokes the glyph with that radius in pixels (the stroke
  // alone, drawn beneath the fill), bold emboldens the outline first. Engine thread only: it sets
  // the face's pixel size.
  bool rasterizeGlyph(uint32_t glyphIndex, float pixelSize, float outline, bool bold, GlyphBitmap& out) const;

 protected:
  ~Font() override;

 private:
  Font(std::shared_ptr<Library> library, FT_FaceRec_* face, std::string path);

  std::shared_ptr<Library> library_;
  FT_FaceRec_* face_ = nullptr;
  std::string path_;
  int unitsPerEm_ = 1;
  int height_ = 0;
  int ascender_ = 0;
  int descender_ = 0;
  int underlinePosition_ = 0;
  int underlineThickness_ = 0;
  mutable std::unordered_map<uint32_t, int> advances_;  // font units, by glyph index
};

}  // namespace engine
