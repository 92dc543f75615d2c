// The backend's textured quads: culling, then the renderer's copy for upright quads or two triangles for
// the rest, each with its slow cases kept as pictures in the quad cache.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/backend/sdl/CacheKeys.h"
#include "engine/backend/sdl/QuadCache.h"
#include "engine/backend/sdl/SdlRenderBackend.h"

namespace engine {

namespace {

SDL_FPoint point(const Affine& m, float x, float y) {
  const Vec2 p = m.apply(Vec2(x, y));
  return {p.x, p.y};
}

bool isIntegral(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

}  // namespace

struct SdlRenderBackend::PlacedQuad {
  TextureId id = kNoTexture;
  const TextureEntry* texture = nullptr;
  Rect source;
  Size size;
  Affine toPixel;
  bool flippedX = false;
  bool flippedY = false;
  Color4B color;
  SDL_FPoint corners[4];
  float minX = 0, maxX = 0, minY = 0, maxY = 0;  // pixel bounds of the corners
  bool blends = false;                           // see-through picture or colour
  bool keepQuads = false;                        // the quad cache may serve it
};

size_t SdlRenderBackend::getKeptQuadCount() const { return quads_->size(); }

void SdlRenderBackend::drawQuad(const QuadCmd& quad) {
  if (clipEmpty_ || quad.color.a == 0) return;
  if (quad.size.width <= 0 || quad.size.height <= 0 || quad.source.size.width <= 0 || quad.source.size.height <= 0) {
    return;
  }
  drawTexturedQuad(quad.texture, quad.source, quad.size, toPixels(quad.toWorld), quad.flippedX, quad.flippedY,
                   quad.color);
}

void SdlRenderBackend::drawTexturedQuad(TextureId id, const Rect& source, const Size& size, const Affine& m,
                                        bool flippedX, bool flippedY, const Color4B& color) {
  auto found = textures_.find(id);
  if (found == textures_.end()) return;
  PlacedQuad quad{
      id,
      &found->second,
      source,
      size,
      m,
      flippedX,
      flippedY,
      color,
      {point(m, 0, 0), point(m, size.width, 0), point(m, size.width, size.height), point(m, 0, size.height)}};
  // Cull what lies wholly outside the frame: a scroll view's long content mostly does.
  quad.minX = quad.maxX = quad.corners[0].x;
  quad.minY = quad.maxY = quad.corners[0].y;
  for (const SDL_FPoint& p : quad.corners) {
    quad.minX = std::min(quad.minX, p.x), quad.maxX = std::max(quad.maxX, p.x);
    quad.minY = std::min(quad.minY, p.y), quad.maxY = std::max(quad.maxY, p.y);
  }
  if (quad.maxX < 0 || quad.maxY < 0 || quad.minX > outputWidth_ || quad.minY > outputHeight_) return;
  quad.blends = !(quad.texture->opaque && color.a == 255);
  // Kept pictures are at frame resolution: a letterbox scales the frame, so it draws afresh.
  quad.keepQuads = logicalWidth_ == 0;

  // Pixel y runs down while node y runs up, so an unflipped upright picture has m.d < 0.
  const bool mirrorX = flippedX != (m.a < 0);
  const bool mirrorY = flippedY != (m.d > 0);
  const bool axisAligned = m.b == 0 && m.c == 0;
  if (axisAligned && !mirrorX && !mirrorY && isIntegral(source.origin.x) && isIntegral(source.origin.y) &&
      isIntegral(source.size.width) && isIntegral(source.size.height)) {
    drawCopiedQuad(quad);
  } else {
    drawGeometryQuad(quad);
  }
}

void SdlRenderBackend::drawCopiedQuad(const PlacedQuad& quad) {
  const TextureEntry& entry = *quad.texture;
  const Rect& source = quad.source;
  // Edges rounded to whole pixels as the triangle path would fill them.
  float x0 = std::round(quad.minX), x1 = std::round(quad.maxX), y0 = std::round(quad.minY), y1 = std::round(quad.maxY);
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect src{static_cast<int>(std::lround(source.origin.x)), static_cast<int>(std::lround(source.origin.y)),
               static_cast<int>(std::lround(source.size.width)), static_cast<int>(std::lround(source.size.height))};
  if (x0 < 0 || y0 < 0 || x1 > outputWidth_ || y1 > outputHeight_) {
    // The software renderer scales a copy crossing the frame's edge into a temporary picture of
    // the whole destination first; cut it to the visible part instead (within a source pixel).
    const float kx = (x1 - x0) / static_cast<float>(src.w);
    const float ky = (y1 - y0) / static_cast<float>(src.h);
    const float vx0 = std::max(x0, 0.0f), vx1 = std::min(x1, outputWidth_);
    const float vy0 = std::max(y0, 0.0f), vy1 = std::min(y1, outputHeight_);
    if (vx1 <= vx0 || vy1 <= vy0) return;
    const int sx0 = static_cast<int>(std::floor((vx0 - x0) / kx));
    const int sx1 = std::min(src.w, static_cast<int>(std::ceil((vx1 - x0) / kx)));
    const int sy0 = static_cast<int>(std::floor((vy0 - y0) / ky));
    const int sy1 = std::min(src.h, static_cast<int>(std::ceil((vy1 - y0) / ky)));
    src = SDL_Rect{src.x + sx0, src.y + sy0, sx1 - sx0, sy1 - sy0};
    x0 = vx0, x1 = vx1, y0 = vy0, y1 = vy1;
  }
  if (clearPending_ && !quad.blends && clips_.empty() && logicalWidth_ == 0 && x0 <= 0 && y0 <= 0 &&
      x1 >= outputWidth_ && y1 >= outputHeight_) {
    clearPending_ = false;
  }
  clearIfPending();
  const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  const bool scaled = dst.w != src.w || dst.h != src.h;
  if (quad.blends && scaled) {
    // SDL blends while scaling pixel by pixel, slowly; the scaled picture is kept instead.
    QuadCache::Key key{{quad.id, static_cast<std::uint32_t>(src.x), static_cast<std::uint32_t>(src.y),
                        static_cast<std::uint32_t>(src.w), static_cast<std::uint32_t>(src.h),
                        static_cast<std::uint32_t>(dst.w), static_cast<std::uint32_t>(dst.h), 0, 0, 0, 0}};
    const QuadCache::Entry* cached = quad.keepQuads ? quads_->find(key, frameCounter_) : nullptr;
    if (quad.keepQuads && cached == nullptr && quads_->wanted(key, dst.w, dst.h)) {
      cached = quads_->build(renderer_, key, dst.w, dst.h, 0, 0, frameCounter_, [&] {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(entry.texture, 255);
        SDL_RenderCopy(renderer_, entry.texture, &src, nullptr);
      });
    }
    if (cached != nullptr) {
      QuadCache::draw(renderer_, *cached, dst.x, dst.y, quad.color);
      return;
    }
  }
  SDL_SetTextureBlendMode(entry.texture, quad.blends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(entry.texture, quad.color.r, quad.color.g, quad.color.b);
  SDL_SetTextureAlphaMod(entry.texture, quad.color.a);
  SDL_RenderCopy(renderer_, entry.texture, &src, &dst);
}

void SdlRenderBackend::drawGeometryQuad(const PlacedQuad& quad) {
  const TextureEntry& entry = *quad.texture;
  const Rect& source = quad.source;
  const Affine& m = quad.toPixel;
  clearIfPending();
  const float tw = static_cast<float>(entry.width);
  const float th = static_cast<float>(entry.height);
  float u0 = source.getMinX() / tw, u1 = source.getMaxX() / tw;
  // Node y = 0 is the source's bottom row (its largest texture y).
  float v0 = source.getMaxY() / th, v1 = source.getMinY() / th;
  if (quad.flippedX) std::swap(u0, u1);
  if (quad.flippedY) std::swap(v0, v1);
  // Two triangles sharing no vertex index: SDL's software renderer turns two triangles that share
  // an edge and form an upright rectangle into a plain copy, losing a quarter turn or a mirror.
  const SDL_FPoint* corners = quad.corners;
  auto triangles = [&](float dx, float dy, SDL_Color c) {
    SDL_Vertex vertices[6] = {{corners[0], c, {u0, v0}}, {corners[1], c, {u1, v0}}, {corners[2], c, {u1, v1}},
                              {corners[0], c, {u0, v0}}, {corners[2], c, {u1, v1}}, {corners[3], c, {u0, v1}}};
    for (SDL_Vertex& v : vertices) v.position.x -= dx, v.position.y -= dy;
    static const int kIndices[6] = {0, 1, 2, 3, 4, 5};
    SDL_RenderGeometry(renderer_, entry.texture, vertices, 6, kIndices, 6);
  };

  // Triangles are filled pixel by pixel; a quad drawn exactly as in the last frame is kept as a
  // picture, rendered once at the same sub-pixel position, so the result is the same.
  const float originX = std::floor(m.tx), originY = std::floor(m.ty);
  const int left = static_cast<int>(std::floor(quad.minX) - originX) - 1;
  const int top = static_cast<int>(std::floor(quad.minY) - originY) - 1;
  const int width = static_cast<int>(std::ceil(quad.maxX) - std::floor(quad.minX)) + 2;
  const int height = static_cast<int>(std::ceil(quad.maxY) - std::floor(quad.minY)) + 2;
  QuadCache::Key key{{quad.id, floatBits32(source.origin.x), floatBits32(source.origin.y),
                      floatBits32(source.size.width), floatBits32(source.size.height), floatBits32(quad.size.width),
                      floatBits32(quad.size.height), floatBits32(m.a), floatBits32(m.b), floatBits32(m.c),
                      floatBits32(m.d),
                      floatBits32(m.tx - originX) ^ (floatBits32(m.ty - originY) << 1) ^
                          (quad.flippedX ? 1u << 30 : 0u) ^ (quad.flippedY ? 1u << 29 : 0u)}};
  const QuadCache::Entry* cached = quad.keepQuads ? quads_->find(key, frameCounter_) : nullptr;
  if (quad.keepQuads && cached == nullptr && quads_->wanted(key, width, height)) {
    cached = quads_->build(renderer_, key, width, height, left, top, frameCounter_, [&] {
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(entry.texture, 255);
      triangles(originX + static_cast<float>(left), originY + static_cast<float>(top), SDL_Color{255, 255, 255, 255});
    });
  }
  if (cached != nullptr) {
    QuadCache::draw(renderer_, *cached, static_cast<int>(originX) + left, static_cast<int>(originY) + top, quad.color);
    return;
  }
  SDL_SetTextureBlendMode(entry.texture, quad.blends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(entry.texture, 255);
  triangles(0, 0, SDL_Color{quad.color.r, quad.color.g, quad.color.b, quad.color.a});
}

}  // namespace engine
