#pragma once
// Geometry and colour value types shared by the whole engine, with the "{x,y}" string parsers of atlases.
#include <cstdint>
#include <string_view>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(const Vec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(const Vec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  float length() const;
  float distance(const Vec2& o) const;
};

struct Size {
  float width = 0;
  float height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}

  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr bool operator==(const Size&) const = default;
};

// An axis-aligned rectangle: origin is the minimum corner, size is never negative for well-formed rects.
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMidX() const { return origin.x + size.width / 2; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMidY() const { return origin.y + size.height / 2; }
  constexpr float getMaxY() const { return origin.y + size.height; }

  // Edges count as inside.
  bool containsPoint(Vec2 p) const;
  // Touching edges count as intersecting.
  bool intersectsRect(const Rect& o) const;
  // The smallest rectangle holding both.
  Rect unionWithRect(const Rect& o) const;
  // The overlap, or a zero rectangle at the origin when there is none.
  Rect intersection(const Rect& o) const;

  constexpr bool operator==(const Rect&) const = default;
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Affine identity() { return {}; }

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The axis-aligned box of the transformed rectangle.
  Rect apply(const Rect& r) const;
  // This transform followed by `outer`: result.apply(p) == outer.apply(apply(p)).
  Affine concat(const Affine& outer) const;
  bool isInvertible() const;
  // The inverse; the identity when the transform is not invertible (check isInvertible first).
  Affine invert() const;

  constexpr bool operator==(const Affine&) const = default;
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}
  constexpr Color4B(Color3B c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
  constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color4F() = default;
  constexpr Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
  explicit Color4F(const Color4B& c);
  Color4B toColor4B() const;  // channels clamped to 0..1, rounded
  constexpr bool operator==(const Color4F&) const = default;
};

// The part of `pixels` inside a width x height picture; a region outside it shrinks to nothing at its edge.
Rect clampToPicture(const Rect& pixels, float width, float height);

// "{{x,y},{w,h}}", "{w,h}", "{x,y}" as atlases write them; zero when malformed.
Rect rectFromString(std::string_view text);
Size sizeFromString(std::string_view text);
Vec2 pointFromString(std::string_view text);

}  // namespace engine
