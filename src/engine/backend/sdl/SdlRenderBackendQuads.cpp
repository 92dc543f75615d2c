// The backend's frame recording and its textured quads: culling and recording, then, at the frame's end,
// drawing again where the frame changed: the renderer's copy for upright quads or two triangles for the
// rest, each with its slow cases kept as pictures in the quad cache.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/backend/sdl/CacheKeys.h"
#include "engine/backend/sdl/QuadCache.h"
#include "engine/backend/sdl/SdlDrawList.h"
#include "engine/backend/sdl/SdlRenderBackend.h"

namespace engine {

namespace {

SDL_FPoint point(const Affine& m, float x, float y) {
  const Vec2 p = m.apply(Vec2(x, y));
  return {p.x, p.y};
}

bool isIntegral(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

FrameDamage::Box intersection(const FrameDamage::Box& a, const SDL_Rect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.w), bottom = std::min(a.y + a.height, b.y + b.h);
  return FrameDamage::Box{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

bool overlaps(const FrameDamage::Box& a, const FrameDamage::Box& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool contains(const FrameDamage::Box& outer, const FrameDamage::Box& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
         outer.y + outer.height >= inner.y + inner.height;
}

SDL_Rect toRect(const FrameDamage::Box& box) { return SDL_Rect{box.x, box.y, box.width, box.height}; }

}  // namespace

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
  quad.copied = axisAligned && !mirrorX && !mirrorY && isIntegral(source.origin.x) && isIntegral(source.origin.y) &&
                isIntegral(source.size.width) && isIntegral(source.size.height);

  DrawOp op;
  op.quad = quad;
  if (quad.copied) {
    // Edges rounded to whole pixels, as the copy fills them.
    const float x0 = std::round(quad.minX), y0 = std::round(quad.minY);
    op.bounds =
        FrameDamage::Box{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::round(quad.maxX) - x0),
                         static_cast<int>(std::round(quad.maxY) - y0)};
  } else {
    // Triangles may touch the pixel beyond each rounded-out edge.
    const float x0 = std::floor(quad.minX), y0 = std::floor(quad.minY);
    op.bounds = FrameDamage::Box{static_cast<int>(x0) - 1, static_cast<int>(y0) - 1,
                                 static_cast<int>(std::ceil(quad.maxX) - x0) + 2,
                                 static_cast<int>(std::ceil(quad.maxY) - y0) + 2};
  }
  std::uint64_t signature = mixHash(id, quad.copied ? 1 : 2);
  for (float v : {source.origin.x, source.origin.y, source.size.width, source.size.height, size.width, size.height, m.a,
                  m.b, m.c, m.d, m.tx, m.ty}) {
    signature = mixHash(signature, floatBits32(v));
  }
  signature = mixHash(signature, (flippedX ? 1u : 0u) | (flippedY ? 2u : 0u));
  signature = mixHash(signature, (std::uint64_t{color.r} << 24) | (std::uint64_t{color.g} << 16) |
                                     (std::uint64_t{color.b} << 8) | color.a);
  op.signature = signature;
  record(op);
}

void SdlRenderBackend::record(DrawOp& op) {
  const DrawList& list = *drawList_;
  op.clipped = list.clipped;
  op.clip = list.clip;
  if (op.clipped) {
    op.bounds = intersection(op.bounds, op.clip);
    op.signature = mixHash(mixHash(mixHash(mixHash(op.signature, static_cast<std::uint32_t>(op.clip.x)),
                                           static_cast<std::uint32_t>(op.clip.y)),
                                   static_cast<std::uint32_t>(op.clip.w)),
                           static_cast<std::uint32_t>(op.clip.h));
  }
  if (op.bounds.width <= 0 || op.bounds.height <= 0) return;
  drawList_->ops.push_back(op);
}

void SdlRenderBackend::redrawWholeNextFrame() { drawList_->damage.invalidate(); }

void SdlRenderBackend::drawRecorded() {
  DrawList& list = *drawList_;
  const int width = static_cast<int>(std::lround(outputWidth_));
  const int height = static_cast<int>(std::lround(outputHeight_));
  list.damage.begin(width, height,
                    (std::uint64_t{clearColor_.r} << 24) | (std::uint64_t{clearColor_.g} << 16) |
                        (std::uint64_t{clearColor_.b} << 8) | clearColor_.a);
  // A letterbox scales the frame onto the output and a hardware back buffer forgets it: both draw whole.
  const bool whole = !keepsOutput_ || logicalWidth_ != 0;
  if (whole) list.damage.invalidate();
  for (const DrawOp& op : list.ops) list.damage.add(op.bounds, op.signature);
  const std::vector<FrameDamage::Box> boxes = list.damage.finish();

  lastRedrawnPixels_ = 0;
  for (const FrameDamage::Box& box : boxes) {
    lastRedrawnPixels_ += static_cast<std::uint64_t>(box.width) * box.height;
    // Cleared first, unless its first op covers it opaquely (the felt does).
    const DrawOp* first = nullptr;
    for (const DrawOp& op : list.ops) {
      if (overlaps(op.bounds, box)) {
        first = &op;
        break;
      }
    }
    const bool covered = logicalWidth_ == 0 && first != nullptr && !first->isLine && first->quad.copied &&
                         !first->quad.blends && contains(first->bounds, box);
    if (!covered) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
      if (whole) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);  // the letterbox bars too
      } else {
        const SDL_Rect rect = toRect(box);
        SDL_RenderSetClipRect(renderer_, &rect);
        SDL_RenderFillRect(renderer_, &rect);
      }
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    for (DrawOp& op : list.ops) {
      if (!overlaps(op.bounds, box)) continue;
      if (whole) {
        SDL_RenderSetClipRect(renderer_, op.clipped ? &op.clip : nullptr);
      } else {
        const SDL_Rect rect = toRect(op.clipped ? intersection(box, op.clip) : box);
        if (rect.w <= 0 || rect.h <= 0) continue;
        SDL_RenderSetClipRect(renderer_, &rect);
      }
      drawOp(op);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  list.ops.clear();
}

void SdlRenderBackend::drawOp(DrawOp& op) {
  if (op.isLine) {
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, op.line, 4, kIndices, 6);
    return;
  }
  auto found = textures_.find(op.quad.id);
  if (found == textures_.end()) return;
  op.quad.texture = &found->second;
  if (op.quad.copied) {
    drawCopiedQuad(op.quad);
  } else {
    drawGeometryQuad(op.quad);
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
  const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  const bool scaled = dst.w != src.w || dst.h != src.h;
  if (quad.blends && scaled) {
    // SDL blends while scaling pixel by pixel, slowly and not as it scales alone; so the picture is scaled
    // first and then blended, kept while it is drawn the same way, else made for this one draw. Either way
    // the pixels are the same, so a part of it drawn again matches the rest.
    const auto scale = [&] {
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(entry.texture, 255);
      SDL_RenderCopy(renderer_, entry.texture, &src, nullptr);
    };
    QuadCache::Key key{{quad.id, static_cast<std::uint32_t>(src.x), static_cast<std::uint32_t>(src.y),
                        static_cast<std::uint32_t>(src.w), static_cast<std::uint32_t>(src.h),
                        static_cast<std::uint32_t>(dst.w), static_cast<std::uint32_t>(dst.h), 0, 0, 0, 0}};
    const QuadCache::Entry* cached = quad.keepQuads ? quads_->find(key, frameCounter_) : nullptr;
    if (quad.keepQuads && cached == nullptr && quads_->wanted(key, dst.w, dst.h)) {
      cached = quads_->build(renderer_, key, dst.w, dst.h, 0, 0, frameCounter_, scale);
    }
    if (cached != nullptr) {
      QuadCache::draw(renderer_, *cached, dst.x, dst.y, quad.color);
      return;
    }
    if (QuadCache::drawOnce(renderer_, dst.w, dst.h, dst.x, dst.y, quad.color, scale)) return;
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
