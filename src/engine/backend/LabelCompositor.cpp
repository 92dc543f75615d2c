/*
 * Composes a label in integer pixel space, y down, and converts back to label units only at the
 * end. compose() fetches glyph bitmaps through the cache in glyph(), places them and the underline
 * rules, and grows a box around all their ink. It then stamps fill and outline into coverage masks
 * of that box's size, derives the shadow mask from those two, and blends the layers pixel by pixel
 * into the image. The box has to be final before a mask is sized, since its corner is the origin
 * of them all.
 */
#include "engine/backend/LabelCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kGlyphCacheLimit = 4096;

// A coverage mask with its own pixel origin, for composing a label.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;

  void reset(int w, int h) {
    width = w;
    height = h;
    alpha.assign(static_cast<std::size_t>(w) * h, 0);
  }
  // Keeps the stronger coverage where glyphs overlap, so joined letters do not darken.
  void stamp(const GlyphBitmap& glyph, int x, int y) {
    for (int row = 0; row < glyph.height; ++row) {
      const int ty = y + row;
      if (ty < 0 || ty >= height) continue;
      const std::uint8_t* src = glyph.alpha.data() + static_cast<std::size_t>(row) * glyph.width;
      std::uint8_t* dst = alpha.data() + static_cast<std::size_t>(ty) * width;
      for (int col = 0; col < glyph.width; ++col) {
        const int tx = x + col;
        if (tx < 0 || tx >= width) continue;
        dst[tx] = std::max(dst[tx], src[col]);
      }
    }
  }
  // The rectangle is half-open: x1 and y1 are not painted. After clamping, a rectangle wholly
  // outside the mask has no rows or a negative width, which the max with 0 turns into no pixels.
  void fill(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    for (int y = y0; y < y1; ++y)
      std::fill_n(alpha.data() + static_cast<std::size_t>(y) * width + x0, std::max(0, x1 - x0), 255);
  }
};

// One pass of a box blur along an axis, radius r, through a running sum.
void boxBlur(Mask& mask, int r, bool horizontal) {
  if (r <= 0) return;
  const int length = horizontal ? mask.width : mask.height;
  const int lines = horizontal ? mask.height : mask.width;
  // A copy of the original line, because at(i) is overwritten while the running sum still has to
  // subtract the old values.
  std::vector<std::uint8_t> line(length);
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> std::uint8_t& {
      return horizontal ? mask.alpha[static_cast<std::size_t>(l) * mask.width + i]
                        : mask.alpha[static_cast<std::size_t>(i) * mask.width + l];
    };
    for (int i = 0; i < length; ++i) line[i] = at(i);
    int sum = 0;
    // The window starts centred on pixel 0; positions beyond the ends count as zero.
    for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < length) ? line[i] : 0;
    const int span = 2 * r + 1;
    for (int i = 0; i < length; ++i) {
      at(i) = static_cast<std::uint8_t>(sum / span);
      const int out = i - r;
      const int in = i + r + 1;
      if (out >= 0) sum -= line[out];
      if (in < length) sum += line[in];
    }
  }
}

// Half-open pixel bounds. Boxes without area are ignored, so a glyph with no pixels, such as a
// space, does not stretch the result.
struct IntBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  void add(int ax0, int ay0, int ax1, int ay1) {
    if (ax1 <= ax0 || ay1 <= ay0) return;
    if (empty) {
      x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
      empty = false;
      return;
    }
    x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
  }
};

// Straight-alpha "over" of one coloured layer onto the pixel.
void over(float& r, float& g, float& b, float& a, const Color4B& c, float alpha) {
  if (alpha <= 0) return;
  // Dividing by the combined alpha keeps the colour unmultiplied: white at alpha 0.5 over an empty
  // pixel gives alpha 0.5 and colour 127.5 / 0.5 = 255, not a grey.
  const float outA = alpha + a * (1 - alpha);
  if (outA <= 0) return;
  r = (c.r * alpha + r * a * (1 - alpha)) / outA;
  g = (c.g * alpha + g * a * (1 - alpha)) / outA;
  b = (c.b * alpha + b * a * (1 - alpha)) / outA;
  a = outA;
}

}  // namespace

const GlyphBitmap& LabelCompositor::glyph(const Font& font, std::uint32_t glyphIndex, float pixelSize, float outline,
                                          bool bold) {
  // Sizes are keyed in whole 64ths of a pixel, which avoids comparing floats: 24 and 24.005 both
  // give 1536 and share one bitmap.
  GlyphKey key{font.getPath(), glyphIndex, static_cast<int>(std::lround(pixelSize * 64)),
               static_cast<int>(std::lround(outline * 64)), bold};
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return found->second;
  if (glyphs_.size() >= kGlyphCacheLimit) glyphs_.clear();
  GlyphBitmap bitmap;
  // A failed glyph is cached as a default bitmap, so later lookups find that entry instead of
  // rasterising again.
  if (!font.rasterizeGlyph(glyphIndex, pixelSize, outline, bold, bitmap)) bitmap = GlyphBitmap{};
  return glyphs_.emplace(std::move(key), std::move(bitmap)).first->second;
}

// run.font must be set and s must be above zero, as the placement at the end divides by s. When
// false is returned, out has not been touched.
bool LabelCompositor::compose(const GlyphRun& run, float s, ComposedLabel& out) {
  const Font& font = *run.font;
  const float pixelSize = run.fontSize * s;
  const float outline = run.outlineSize > 0 ? static_cast<float>(run.outlineSize) * s : 0;

  // Label pixel space: x right and y down from the label's origin, pens on whole pixels.
  struct Placed {
    const GlyphBitmap* fill;
    const GlyphBitmap* stroke;
    int x;
    int y;
  };
  std::vector<Placed> placed;
  placed.reserve(run.glyphCount);
  IntBox ink;
  for (std::size_t i = 0; i < run.glyphCount; ++i) {
    const PositionedGlyph& positioned = run.glyphs[i];
    const GlyphBitmap& fill = glyph(font, positioned.glyphIndex, pixelSize, 0, run.bold);
    const GlyphBitmap* stroke =
        outline > 0 ? &glyph(font, positioned.glyphIndex, pixelSize, outline, run.bold) : nullptr;
    const int x = static_cast<int>(std::lround(positioned.pen.x * s));
    // Pens have y up, so the sign flips here. A pen at (10, 20) with s = 2 lands on pixel (20,
    // -40), and a bitmap whose top is 14 starts at row -54.
    const int y = static_cast<int>(std::lround(-positioned.pen.y * s));
    ink.add(x + fill.left, y - fill.top, x + fill.left + fill.width, y - fill.top + fill.height);
    if (stroke != nullptr) {
      ink.add(x + stroke->left, y - stroke->top, x + stroke->left + stroke->width, y - stroke->top + stroke->height);
    }
    placed.push_back({&fill, stroke, x, y});
  }
  struct Rule {
    int x0, y0, x1, y1;
  };
  std::vector<Rule> rules;
  if (run.underline) {
    // At least one pixel thick, so that underlines of small text do not vanish.
    const float thickness = std::max(1.0f, font.getUnderlineThickness(run.fontSize) * s);
    for (std::size_t i = 0; i < run.lineCount; ++i) {
      const TextLine& line = run.lines[i];
      if (line.width <= 0) continue;
      const float centre = -(line.baseline + font.getUnderlinePosition(run.fontSize)) * s;
      const Rule rule{static_cast<int>(std::lround(line.x * s)), static_cast<int>(std::lround(centre - thickness / 2)),
                      static_cast<int>(std::lround((line.x + line.width) * s)),
                      static_cast<int>(std::lround(centre + thickness / 2))};
      rules.push_back(rule);
      // Rounded up so a fractional outline still gets its whole border around the rule.
      const int grow = static_cast<int>(std::ceil(outline));
      ink.add(rule.x0 - grow, rule.y0 - grow, rule.x1 + grow, rule.y1 + grow);
    }
  }
  if (ink.empty) return false;

  // ink stays as it is while box grows, because the shadow's bounds are the ink's own bounds moved
  // by the offset.
  IntBox box = ink;
  int shadowDx = 0, shadowDy = 0, blur = 0;
  if (run.hasShadow) {
    shadowDx = static_cast<int>(std::lround(run.shadowOffset.width * s));
    shadowDy = static_cast<int>(std::lround(-run.shadowOffset.height * s));
    blur = std::max(0, static_cast<int>(std::lround(run.shadowBlur * s)));
    // The margin has to hold all the blur spreads. A blur of 5 gives radius 3 below, so two passes
    // reach 6 pixels, within the 10 reserved.
    box.add(ink.x0 + shadowDx - 2 * blur, ink.y0 + shadowDy - 2 * blur, ink.x1 + shadowDx + 2 * blur,
            ink.y1 + shadowDy + 2 * blur);
  }
  const int width = box.x1 - box.x0;
  const int height = box.y1 - box.y0;

  Mask fill, stroke;
  fill.reset(width, height);
  // Without an outline this mask stays empty, so each later read of it is guarded by outline > 0.
  if (outline > 0) stroke.reset(width, height);
  for (const Placed& p : placed) {
    fill.stamp(*p.fill, p.x + p.fill->left - box.x0, p.y - p.fill->top - box.y0);
    if (p.stroke != nullptr) stroke.stamp(*p.stroke, p.x + p.stroke->left - box.x0, p.y - p.stroke->top - box.y0);
  }
  const int grow = static_cast<int>(std::ceil(outline));
  for (const Rule& rule : rules) {
    fill.fill(rule.x0 - box.x0, rule.y0 - box.y0, rule.x1 - box.x0, rule.y1 - box.y0);
    if (outline > 0) {
      stroke.fill(rule.x0 - grow - box.x0, rule.y0 - grow - box.y0, rule.x1 + grow - box.x0, rule.y1 + grow - box.y0);
    }
  }
  // The shadow is cast by everything drawn above it, outline included.
  Mask shadow;
  if (run.hasShadow) {
    shadow.reset(width, height);
    for (int y = 0; y < height; ++y) {
      // Each shadow pixel looks back to the pixel that casts it; where that lies outside the box,
      // coverage stays zero.
      const int sy = y - shadowDy;
      if (sy < 0 || sy >= height) continue;
      for (int x = 0; x < width; ++x) {
        const int sx = x - shadowDx;
        if (sx < 0 || sx >= width) continue;
        const std::size_t from = static_cast<std::size_t>(sy) * width + sx;
        shadow.alpha[static_cast<std::size_t>(y) * width + x] =
            std::max(fill.alpha[from], outline > 0 ? stroke.alpha[from] : std::uint8_t{0});
      }
    }
    // Two box passes per axis come close to a Gaussian.
    const int radius = (blur + 1) / 2;
    // Blur 0 gives radius 0, for which boxBlur() returns at once and the shadow stays sharp.
    for (int pass = 0; pass < 2; ++pass) {
      boxBlur(shadow, radius, true);
      boxBlur(shadow, radius, false);
    }
  }

  // The text colour's alpha is left out, so the picture comes out the same whatever the label's
  // opacity.
  const Color4B fillColor(run.color.r, run.color.g, run.color.b, 255);
  Image& image = out.image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    float r = 0, g = 0, b = 0, a = 0;
    // Layers go from bottom to top: shadow, outline, text. The mask's coverage scales each layer's
    // own alpha.
    if (run.hasShadow) over(r, g, b, a, run.shadowColor, shadow.alpha[i] / 255.0f * (run.shadowColor.a / 255.0f));
    if (outline > 0) over(r, g, b, a, run.outlineColor, stroke.alpha[i] / 255.0f * (run.outlineColor.a / 255.0f));
    over(r, g, b, a, fillColor, fill.alpha[i] / 255.0f);
    std::uint8_t* px = image.rgba.data() + i * 4;
    px[0] = static_cast<std::uint8_t>(std::lround(r));
    px[1] = static_cast<std::uint8_t>(std::lround(g));
    px[2] = static_cast<std::uint8_t>(std::lround(b));
    // Colours are blended in 0..255 but alpha in 0..1, so only alpha is scaled here.
    px[3] = static_cast<std::uint8_t>(std::lround(a * 255));
  }
  // box.y1 is the lower edge with y down, so its negative is the bottom with y up: y1 = 10 at s =
  // 2 gives -5.
  out.origin = Vec2(static_cast<float>(box.x0) / s, static_cast<float>(-box.y1) / s);
  out.size = Size(static_cast<float>(width) / s, static_cast<float>(height) / s);
  return true;
}

}  // namespace engine
