/*
 * Does the geometry arithmetic on rectangles and affine transforms, converts colours between byte
 * and float channels, and parses the brace notation of atlases. Rectangle operations work on
 * minimum and maximum edges and turn back into origin plus size at the end. The string parsers
 * share one cursor that moves forward through the text. The first mismatch abandons the whole
 * parse, so no half-read value gets out.
 */
#include "engine/Types.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

float Vec2::distance(const Vec2& o) const { return (*this - o).length(); }

bool Rect::containsPoint(Vec2 p) const {
  return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& o) const {
  return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() || o.getMaxY() < getMinY());
}

// An empty rectangle still counts as a point: uniting with a default Rect stretches the result to
// include (0,0).
Rect Rect::unionWithRect(const Rect& o) const {
  float minX = std::min(getMinX(), o.getMinX());
  float minY = std::min(getMinY(), o.getMinY());
  float maxX = std::max(getMaxX(), o.getMaxX());
  float maxY = std::max(getMaxY(), o.getMaxY());
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect Rect::intersection(const Rect& o) const {
  float minX = std::max(getMinX(), o.getMinX());
  float minY = std::max(getMinY(), o.getMinY());
  float maxX = std::min(getMaxX(), o.getMaxX());
  float maxY = std::min(getMaxY(), o.getMaxY());
  // Only a real gap lands here. Touching rectangles pass and give an overlap of zero width or
  // height placed at the shared edge.
  if (maxX < minX || maxY < minY) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

// All four corners are needed because rotation or skew can make any of them the extreme. A quarter
// turn (a=0, b=1, c=-1, d=0) takes {0,0,2,1} to {-1,0,1,2}.
Rect Affine::apply(const Rect& r) const {
  Vec2 p0 = apply(Vec2{r.getMinX(), r.getMinY()});
  Vec2 p1 = apply(Vec2{r.getMaxX(), r.getMinY()});
  Vec2 p2 = apply(Vec2{r.getMinX(), r.getMaxY()});
  Vec2 p3 = apply(Vec2{r.getMaxX(), r.getMaxY()});
  float minX = std::min({p0.x, p1.x, p2.x, p3.x});
  float maxX = std::max({p0.x, p1.x, p2.x, p3.x});
  float minY = std::min({p0.y, p1.y, p2.y, p3.y});
  float maxY = std::max({p0.y, p1.y, p2.y, p3.y});
  return {minX, minY, maxX - minX, maxY - minY};
}

// Our translation runs through the outer matrix too: tx=3 inside an outer scale of 2 contributes 6
// before the outer tx is added.
Affine Affine::concat(const Affine& o) const {
  return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
          o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

bool Affine::isInvertible() const {
  float det = a * d - b * c;
  // There is no tolerance: a tiny determinant still passes, while zero, NaN and infinity do not.
  return std::isfinite(det) && det != 0.0f;
}

Affine Affine::invert() const {
  if (!isInvertible()) return identity();
  // Doubles keep round trips tight under deep nesting of scaled parents.
  double det = double(a) * d - double(b) * c;
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The inverse matrix applied to the negated translation. For scale 2 and tx=6, ia is 0.5 and itx
  // is -3, so 26 maps back to 10.
  double itx = -(ia * tx + ic * ty);
  double ity = -(ib * tx + id * ty);
  return {float(ia), float(ib), float(ic), float(id), float(itx), float(ity)};
}

Color4F::Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color4B Color4F::toColor4B() const {
  // Clamping comes first because the cast to a byte would wrap. 0.5 gives 127.5, which rounds to
  // 128.
  auto channel = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {channel(r), channel(g), channel(b), channel(a)};
}

namespace {

// A tiny cursor over the atlas' brace syntax; any deviation makes the whole parse fail.
struct Cursor {
  std::string_view text;
  size_t at = 0;

  void skipSpace() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  }
  bool expect(char ch) {
    skipSpace();
    if (at >= text.size() || text[at] != ch) return false;
    ++at;
    return true;
  }
  std::optional<float> number() {
    skipSpace();
    // from_chars skips no spaces and rejects a leading '+', so both are consumed by hand.
    if (at < text.size() && text[at] == '+') ++at;
    float value = 0;
    auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", hence the finite check.
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    at = size_t(end - text.data());
    return value;
  }
  bool atEnd() {
    skipSpace();
    return at == text.size();
  }
};

// Reads one "{a,b}" group. On failure the cursor stays partway through, so callers must give up
// rather than retry.
std::optional<std::pair<float, float>> pair(Cursor& cursor) {
  if (!cursor.expect('{')) return std::nullopt;
  auto first = cursor.number();
  if (!first || !cursor.expect(',')) return std::nullopt;
  auto second = cursor.number();
  if (!second || !cursor.expect('}')) return std::nullopt;
  return std::make_pair(*first, *second);
}

}  // namespace

Rect clampToPicture(const Rect& pixels, float width, float height) {
  const float minX = std::clamp(pixels.getMinX(), 0.0f, width);
  const float minY = std::clamp(pixels.getMinY(), 0.0f, height);
  // Clamping from minX upwards keeps the size from going negative. In a picture 100 wide, x=90
  // with width 30 becomes 90 to 100, and x=150 collapses to width 0 at 100.
  const float maxX = std::clamp(pixels.getMaxX(), minX, width);
  const float maxY = std::clamp(pixels.getMaxY(), minY, height);
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect rectFromString(std::string_view text) {
  Cursor cursor{text};
  if (!cursor.expect('{')) return {};
  auto origin = pair(cursor);
  if (!origin || !cursor.expect(',')) return {};
  auto size = pair(cursor);
  // Trailing text other than spaces also fails the parse. A valid "{{0,0},{0,0}}" gives the same
  // result as a malformed one.
  if (!size || !cursor.expect('}') || !cursor.atEnd()) return {};
  return {origin->first, origin->second, size->first, size->second};
}

Size sizeFromString(std::string_view text) {
  Cursor cursor{text};
  auto value = pair(cursor);
  if (!value || !cursor.atEnd()) return {};
  return {value->first, value->second};
}

Vec2 pointFromString(std::string_view text) {
  Cursor cursor{text};
  auto value = pair(cursor);
  if (!value || !cursor.atEnd()) return {};
  return {value->first, value->second};
}

}  // namespace engine
