#pragma once
// Turns a label's glyph run into one picture with the engine's FreeType rasteriser: fill, outline, underlines
// and a blurred shadow, composed in straight alpha, for a backend that draws pictures (the SDL one uploads it).
// Part of the headless engine, so it cannot reach SDL.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/Font.h"
#include "engine/backend/RenderBackend.h"

namespace engine {

// A composed label, placed in label space by its bottom-left corner.
struct ComposedLabel {
  Image image;
  Vec2 origin;  // label space
  Size size;    // label space
};

class LabelCompositor {
 public:
  // The run at `pixelScale` pixels per label unit; false when it has no ink at all (nothing to draw).
  bool compose(const GlyphRun& run, float pixelScale, ComposedLabel& out);

 private:
  using GlyphKey = std::tuple<std::string, std::uint32_t, int, int, bool>;  // face, glyph, size/64, outline/64, bold

  // Rasterised glyphs shared by every label composed; emptied when full.
  const GlyphBitmap& glyph(const Font& font, std::uint32_t glyphIndex, float pixelSize, float outline, bool bold);

  std::map<GlyphKey, GlyphBitmap> glyphs_;
};

}  // namespace engine
