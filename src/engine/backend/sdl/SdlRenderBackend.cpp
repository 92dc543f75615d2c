#include "engine/backend/sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_set>

#include "engine/Font.h"

namespace engine {

namespace {

// Ids stay unique across backends, so a picture still holding an id of a dropped backend never
// names another backend's texture.
TextureId nextTextureId() {
  static TextureId next = 0;
  return ++next;
}

// Labels not drawn for this many frames give their texture back.
constexpr std::uint64_t kLabelIdleFrames = 120;
constexpr std::size_t kGlyphCacheLimit = 4096;

SDL_FPoint point(const Affine& m, float x, float y) {
  const Vec2 p = m.apply(Vec2(x, y));
  return {p.x, p.y};
}

bool isIntegral(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

std::uint64_t mix(std::uint64_t seed, std::uint64_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

std::uint32_t floatBits32(float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

std::uint64_t colorBits(const Color4B& c) {
  return (std::uint64_t{c.r} << 24) | (std::uint64_t{c.g} << 16) | (std::uint64_t{c.b} << 8) | c.a;
}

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
  std::vector<std::uint8_t> line(length);
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> std::uint8_t& {
      return horizontal ? mask.alpha[static_cast<std::size_t>(l) * mask.width + i]
                        : mask.alpha[static_cast<std::size_t>(i) * mask.width + l];
    };
    for (int i = 0; i < length; ++i) line[i] = at(i);
    int sum = 0;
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
  const float outA = alpha + a * (1 - alpha);
  if (outA <= 0) return;
  r = (c.r * alpha + r * a * (1 - alpha)) / outA;
  g = (c.g * alpha + g * a * (1 - alpha)) / outA;
  b = (c.b * alpha + b * a * (1 - alpha)) / outA;
  a = outA;
}

}  // namespace

struct SdlRenderBackend::GlyphCache {
  using Key = std::tuple<std::string, std::uint32_t, int, int, bool>;  // face, glyph, size/64, outline/64, bold
  std::map<Key, GlyphBitmap> bitmaps;

  const GlyphBitmap& get(const Font& font, std::uint32_t glyph, float pixelSize, float outline, bool bold) {
    Key key{font.getPath(), glyph, static_cast<int>(std::lround(pixelSize * 64)),
            static_cast<int>(std::lround(outline * 64)), bold};
    auto found = bitmaps.find(key);
    if (found != bitmaps.end()) return found->second;
    if (bitmaps.size() >= kGlyphCacheLimit) bitmaps.clear();
    GlyphBitmap bitmap;
    if (!font.rasterizeGlyph(glyph, pixelSize, outline, bold, bitmap)) bitmap = GlyphBitmap{};
    return bitmaps.emplace(std::move(key), std::move(bitmap)).first->second;
  }
};

// Slow-to-draw quads (blended scaled copies, triangles) kept as pictures while they are drawn the
// same way frame after frame. A quad is kept only once seen in two frames running, so moving ones
// cost nothing extra.
struct SdlRenderBackend::QuadCache {
  struct Key {
    std::array<std::uint32_t, 12> v;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      std::uint64_t h = 0;
      for (std::uint32_t v : key.v) h = mix(h, v);
      return static_cast<std::size_t>(h);
    }
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::uint64_t lastFrame = 0;
  };

  ~QuadCache() { clear(); }

  const Entry* find(const Key& key, std::uint64_t frame) {
    auto found = entries.find(key);
    if (found == entries.end()) return nullptr;
    found->second.lastFrame = frame;
    return &found->second;
  }
  // True once the key was drawn in the previous frame too and the picture fits the budget.
  bool wanted(const Key& key, int width, int height) {
    seenNow.insert(key);
    const std::size_t size = static_cast<std::size_t>(width) * height;
    return seenBefore.count(key) != 0 && size <= kMaxQuadPixels && pixels + size <= kBudgetPixels;
  }
  void endFrame(std::uint64_t frame) {
    seenBefore.swap(seenNow);
    seenNow.clear();
    for (auto it = entries.begin(); it != entries.end();) {
      if (it->second.lastFrame + kIdleFrames < frame) {
        pixels -= static_cast<std::size_t>(it->second.width) * it->second.height;
        SDL_DestroyTexture(it->second.texture);
        it = entries.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Renders the quad once into a picture of its own; null when the renderer cannot.
  const Entry* build(SDL_Renderer* renderer, const Key& key, int width, int height, int left, int top,
                     std::uint64_t frame, const std::function<void()>& draw) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture == nullptr) return nullptr;
    // The renderer keeps the frame's viewport, clip and letterbox aside while it draws elsewhere.
    if (SDL_SetRenderTarget(renderer, texture) != 0) {
      SDL_DestroyTexture(texture);
      return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    draw();
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    pixels += static_cast<std::size_t>(width) * height;
    return &(entries[key] = Entry{texture, left, top, width, height, frame});
  }
  static void draw(SDL_Renderer* renderer, const Entry& entry, int x, int y, const Color4B& color) {
    SDL_SetTextureColorMod(entry.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(entry.texture, color.a);
    const SDL_Rect dst{x, y, entry.width, entry.height};
    SDL_RenderCopy(renderer, entry.texture, nullptr, &dst);
  }
  void clear() {
    for (auto& [key, entry] : entries) SDL_DestroyTexture(entry.texture);
    entries.clear();
    pixels = 0;
  }

  static constexpr std::size_t kMaxQuadPixels = 1u << 20;
  static constexpr std::size_t kBudgetPixels = 8u << 20;
  static constexpr std::uint64_t kIdleFrames = 30;
  std::unordered_map<Key, Entry, KeyHash> entries;
  std::unordered_set<Key, KeyHash> seenBefore;
  std::unordered_set<Key, KeyHash> seenNow;
  std::size_t pixels = 0;
};

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : SdlRenderBackend(renderer, nullptr) {}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer),
      surface_(surface),
      ownsRenderer_(surface != nullptr),
      glyphs_(std::make_unique<GlyphCache>()),
      quads_(std::make_unique<QuadCache>()) {
  assert(renderer_ != nullptr && "SdlRenderBackend(): null renderer");
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::createOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // No display is needed: without a driver named in the environment, the dummy one is used.
  const bool setDriver = SDL_WasInit(SDL_INIT_VIDEO) == 0;
  if (setDriver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  const int status = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (setDriver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (status != 0) {
    std::fprintf(stderr, "SdlRenderBackend: no video: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    std::fprintf(stderr, "SdlRenderBackend: no software renderer: %s\n", SDL_GetError());
    SDL_FreeSurface(surface);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer, surface));
}

SdlRenderBackend::~SdlRenderBackend() {
  quads_->clear();
  for (auto& [id, entry] : textures_) SDL_DestroyTexture(entry.texture);
  textures_.clear();
  if (ownsRenderer_) {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

TextureId SdlRenderBackend::createTexture(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    return kNoTexture;
  }
  // ARGB8888 matches the software renderer's surface, so its blitters need no conversion.
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (texture == nullptr) return kNoTexture;
  std::vector<std::uint8_t> converted(image.rgba.size());
  SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4,
                    SDL_PIXELFORMAT_ARGB8888, converted.data(), image.width * 4);
  SDL_UpdateTexture(texture, nullptr, converted.data(), image.width * 4);
  bool opaque = true;
  for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const TextureId id = nextTextureId();
  textures_[id] = TextureEntry{texture, image.width, image.height, opaque};
  return id;
}

void SdlRenderBackend::destroyTexture(TextureId texture) {
  auto found = textures_.find(texture);
  if (found == textures_.end()) return;
  SDL_DestroyTexture(found->second.texture);
  textures_.erase(found);
}

Size SdlRenderBackend::getOutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Size(static_cast<float>(w), static_cast<float>(h));
}

void SdlRenderBackend::beginFrame(const FrameInfo& frame) {
  frame_ = frame;
  ++frameCounter_;
  const Size output = getOutputSize();
  if (frame_.frameSize.width <= 0 || frame_.frameSize.height <= 0) frame_.frameSize = output;
  if (frame_.scale <= 0) frame_.scale = 1;
  outputWidth_ = frame_.frameSize.width;
  outputHeight_ = frame_.frameSize.height;

  // A frame of another size than the output (a resize the core kept) is scaled to fit, centred.
  const int fw = static_cast<int>(std::lround(frame_.frameSize.width));
  const int fh = static_cast<int>(std::lround(frame_.frameSize.height));
  const bool fills = fw == static_cast<int>(output.width) && fh == static_cast<int>(output.height);
  const int lw = fills ? 0 : fw;
  const int lh = fills ? 0 : fh;
  if (lw != logicalWidth_ || lh != logicalHeight_) {
    SDL_RenderSetLogicalSize(renderer_, lw, lh);
    logicalWidth_ = lw;
    logicalHeight_ = lh;
  }

  clips_.clear();
  clipEmpty_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Cleared on the first draw, unless that draw covers the whole frame opaquely (the felt does).
  clearPending_ = true;
}

void SdlRenderBackend::clearIfPending() {
  if (!clearPending_) return;
  clearPending_ = false;
  SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderBackend::endFrame() {
  clearIfPending();
  SDL_RenderPresent(renderer_);
  quads_->endFrame(frameCounter_);
  dropStaleLabels();
}

void SdlRenderBackend::pushClip(const Rect& world) {
  clips_.push_back(world);
  applyClip();
}

void SdlRenderBackend::popClip() {
  assert(!clips_.empty() && "SdlRenderBackend::popClip(): no clip pushed");
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void SdlRenderBackend::applyClip() {
  clipEmpty_ = false;
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& world = clips_.back();
  const float s = frame_.scale;
  const int left = static_cast<int>(std::lround(world.getMinX() * s));
  const int right = static_cast<int>(std::lround(world.getMaxX() * s));
  const int top = static_cast<int>(std::lround(frame_.frameSize.height - world.getMaxY() * s));
  const int bottom = static_cast<int>(std::lround(frame_.frameSize.height - world.getMinY() * s));
  if (right <= left || bottom <= top) {
    // SDL treats an empty rectangle as no clip at all, so nothing is drawn instead.
    clipEmpty_ = true;
    return;
  }
  const SDL_Rect rect{left, top, right - left, bottom - top};
  SDL_RenderSetClipRect(renderer_, &rect);
}

Affine SdlRenderBackend::toPixels(const Affine& toWorld) const {
  const float s = frame_.scale;
  return toWorld.concat(Affine{s, 0, 0, -s, 0, frame_.frameSize.height});
}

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
  const TextureEntry& entry = found->second;
  // Cull what lies wholly outside the frame: a scroll view's long content mostly does.
  const SDL_FPoint corners[4] = {point(m, 0, 0), point(m, size.width, 0), point(m, size.width, size.height),
                                 point(m, 0, size.height)};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const SDL_FPoint& p : corners) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  if (maxX < 0 || maxY < 0 || minX > outputWidth_ || minY > outputHeight_) return;
  const bool blends = !(entry.opaque && color.a == 255);
  // Kept pictures are at frame resolution: a letterbox scales the frame, so it draws afresh.
  const bool keepQuads = logicalWidth_ == 0;

  // Pixel y runs down while node y runs up, so an unflipped upright picture has m.d < 0.
  const bool mirrorX = flippedX != (m.a < 0);
  const bool mirrorY = flippedY != (m.d > 0);
  const bool axisAligned = m.b == 0 && m.c == 0;
  if (axisAligned && !mirrorX && !mirrorY && isIntegral(source.origin.x) && isIntegral(source.origin.y) &&
      isIntegral(source.size.width) && isIntegral(source.size.height)) {
    // The renderer's copy is the fast path for upright quads; edges rounded to whole pixels as the
    // triangle path would fill them.
    float x0 = std::round(minX), x1 = std::round(maxX), y0 = std::round(minY), y1 = std::round(maxY);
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
    if (clearPending_ && !blends && clips_.empty() && logicalWidth_ == 0 && x0 <= 0 && y0 <= 0 && x1 >= outputWidth_ &&
        y1 >= outputHeight_) {
      clearPending_ = false;
    }
    clearIfPending();
    const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                       static_cast<int>(y1 - y0)};
    const bool scaled = dst.w != src.w || dst.h != src.h;
    if (blends && scaled) {
      // SDL blends while scaling pixel by pixel, slowly; the scaled picture is kept instead.
      QuadCache::Key key{{id, static_cast<std::uint32_t>(src.x), static_cast<std::uint32_t>(src.y),
                          static_cast<std::uint32_t>(src.w), static_cast<std::uint32_t>(src.h),
                          static_cast<std::uint32_t>(dst.w), static_cast<std::uint32_t>(dst.h), 0, 0, 0, 0}};
      const QuadCache::Entry* cached = keepQuads ? quads_->find(key, frameCounter_) : nullptr;
      if (keepQuads && cached == nullptr && quads_->wanted(key, dst.w, dst.h)) {
        cached = quads_->build(renderer_, key, dst.w, dst.h, 0, 0, frameCounter_, [&] {
          SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
          SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(entry.texture, 255);
          SDL_RenderCopy(renderer_, entry.texture, &src, nullptr);
        });
      }
      if (cached != nullptr) {
        QuadCache::draw(renderer_, *cached, dst.x, dst.y, color);
        return;
      }
    }
    SDL_SetTextureBlendMode(entry.texture, blends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(entry.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(entry.texture, color.a);
    SDL_RenderCopy(renderer_, entry.texture, &src, &dst);
    return;
  }

  clearIfPending();
  const float tw = static_cast<float>(entry.width);
  const float th = static_cast<float>(entry.height);
  float u0 = source.getMinX() / tw, u1 = source.getMaxX() / tw;
  // Node y = 0 is the source's bottom row (its largest texture y).
  float v0 = source.getMaxY() / th, v1 = source.getMinY() / th;
  if (flippedX) std::swap(u0, u1);
  if (flippedY) std::swap(v0, v1);
  // Two triangles sharing no vertex index: SDL's software renderer turns two triangles that share
  // an edge and form an upright rectangle into a plain copy, losing a quarter turn or a mirror.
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
  const int left = static_cast<int>(std::floor(minX) - originX) - 1;
  const int top = static_cast<int>(std::floor(minY) - originY) - 1;
  const int width = static_cast<int>(std::ceil(maxX) - std::floor(minX)) + 2;
  const int height = static_cast<int>(std::ceil(maxY) - std::floor(minY)) + 2;
  QuadCache::Key key{{id, floatBits32(source.origin.x), floatBits32(source.origin.y), floatBits32(source.size.width),
                      floatBits32(source.size.height), floatBits32(size.width), floatBits32(size.height),
                      floatBits32(m.a), floatBits32(m.b), floatBits32(m.c), floatBits32(m.d),
                      floatBits32(m.tx - originX) ^ (floatBits32(m.ty - originY) << 1) ^ (flippedX ? 1u << 30 : 0u) ^
                          (flippedY ? 1u << 29 : 0u)}};
  const QuadCache::Entry* cached = keepQuads ? quads_->find(key, frameCounter_) : nullptr;
  if (keepQuads && cached == nullptr && quads_->wanted(key, width, height)) {
    cached = quads_->build(renderer_, key, width, height, left, top, frameCounter_, [&] {
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(entry.texture, 255);
      triangles(originX + static_cast<float>(left), originY + static_cast<float>(top), SDL_Color{255, 255, 255, 255});
    });
  }
  if (cached != nullptr) {
    QuadCache::draw(renderer_, *cached, static_cast<int>(originX) + left, static_cast<int>(originY) + top, color);
    return;
  }
  SDL_SetTextureBlendMode(entry.texture, blends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(entry.texture, 255);
  triangles(0, 0, SDL_Color{color.r, color.g, color.b, color.a});
}

void SdlRenderBackend::drawLine(const LineCmd& line) {
  if (clipEmpty_ || line.color.a == 0) return;
  const Affine m = toPixels(Affine::identity());
  const Vec2 from = m.apply(line.from);
  const Vec2 to = m.apply(line.to);
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0) return;
  // A thin quad, so the width counts; never under a pixel or the line would vanish.
  const float half = std::max(1.0f, line.width * frame_.scale) / 2;
  const float nx = -dy / length * half, ny = dx / length * half;
  const SDL_Color c{line.color.r, line.color.g, line.color.b, line.color.a};
  const SDL_Vertex vertices[4] = {{{from.x + nx, from.y + ny}, c, {0, 0}},
                                  {{to.x + nx, to.y + ny}, c, {0, 0}},
                                  {{to.x - nx, to.y - ny}, c, {0, 0}},
                                  {{from.x - nx, from.y - ny}, c, {0, 0}}};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  clearIfPending();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices, 4, kIndices, 6);
}

void SdlRenderBackend::drawGlyphs(const GlyphRun& run) {
  if (clipEmpty_ || run.font == nullptr || run.color.a == 0) return;
  if (run.glyphCount == 0 && !(run.underline && run.lineCount > 0)) return;
  const Affine m = toPixels(run.toWorld);
  // Rasterised at the on-screen size; rounding keeps tiny float drift from rebuilding the texture.
  const float pixelScale = std::round(std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * 256) / 256;
  if (pixelScale < 1.0f / 256) return;

  // The label address alone could be reused by a new label; the fingerprint tells them apart, and
  // the colours (not the opacity, applied when drawing) are baked into the texture.
  std::uint64_t fingerprint = std::hash<std::string_view>{}(run.text);
  fingerprint = mix(fingerprint, reinterpret_cast<std::uintptr_t>(run.font));
  fingerprint = mix(fingerprint, floatBits32(run.fontSize));
  fingerprint = mix(fingerprint, run.glyphCount);
  fingerprint = mix(fingerprint, floatBits32(run.size.width));
  fingerprint = mix(fingerprint, floatBits32(run.size.height));
  fingerprint = mix(fingerprint, floatBits32(pixelScale));
  fingerprint = mix(fingerprint, colorBits(Color4B(run.color.r, run.color.g, run.color.b, 255)));
  fingerprint = mix(fingerprint, colorBits(run.outlineColor));
  fingerprint = mix(fingerprint, colorBits(run.shadowColor));

  LabelEntry& entry = labels_[run.labelKey];
  if (entry.lastFrame == 0 || entry.revision != run.revision || entry.fingerprint != fingerprint) {
    destroyTexture(entry.texture);
    entry = LabelEntry{};
    entry.revision = run.revision;
    entry.fingerprint = fingerprint;
    buildLabel(run, pixelScale, entry);
    ++labelBuilds_;
  }
  entry.lastFrame = frameCounter_;
  auto found = textures_.find(entry.texture);
  if (found == textures_.end()) return;
  const Affine placed = Affine{1, 0, 0, 1, entry.origin.x, entry.origin.y}.concat(run.toWorld);
  const TextureEntry& texture = found->second;
  drawTexturedQuad(entry.texture, Rect(0, 0, static_cast<float>(texture.width), static_cast<float>(texture.height)),
                   entry.size, toPixels(placed), false, false, Color4B(255, 255, 255, run.color.a));
}

bool SdlRenderBackend::buildLabel(const GlyphRun& run, float s, LabelEntry& entry) {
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
    const PositionedGlyph& glyph = run.glyphs[i];
    const GlyphBitmap& fill = glyphs_->get(font, glyph.glyphIndex, pixelSize, 0, run.bold);
    const GlyphBitmap* stroke =
        outline > 0 ? &glyphs_->get(font, glyph.glyphIndex, pixelSize, outline, run.bold) : nullptr;
    const int x = static_cast<int>(std::lround(glyph.pen.x * s));
    const int y = static_cast<int>(std::lround(-glyph.pen.y * s));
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
    const float thickness = std::max(1.0f, font.getUnderlineThickness(run.fontSize) * s);
    for (std::size_t i = 0; i < run.lineCount; ++i) {
      const TextLine& line = run.lines[i];
      if (line.width <= 0) continue;
      const float centre = -(line.baseline + font.getUnderlinePosition(run.fontSize)) * s;
      const Rule rule{static_cast<int>(std::lround(line.x * s)), static_cast<int>(std::lround(centre - thickness / 2)),
                      static_cast<int>(std::lround((line.x + line.width) * s)),
                      static_cast<int>(std::lround(centre + thickness / 2))};
      rules.push_back(rule);
      const int grow = static_cast<int>(std::ceil(outline));
      ink.add(rule.x0 - grow, rule.y0 - grow, rule.x1 + grow, rule.y1 + grow);
    }
  }
  if (ink.empty) return false;

  IntBox box = ink;
  int shadowDx = 0, shadowDy = 0, blur = 0;
  if (run.hasShadow) {
    shadowDx = static_cast<int>(std::lround(run.shadowOffset.width * s));
    shadowDy = static_cast<int>(std::lround(-run.shadowOffset.height * s));
    blur = std::max(0, static_cast<int>(std::lround(run.shadowBlur * s)));
    box.add(ink.x0 + shadowDx - 2 * blur, ink.y0 + shadowDy - 2 * blur, ink.x1 + shadowDx + 2 * blur,
            ink.y1 + shadowDy + 2 * blur);
  }
  const int width = box.x1 - box.x0;
  const int height = box.y1 - box.y0;

  Mask fill, stroke;
  fill.reset(width, height);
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
    for (int pass = 0; pass < 2; ++pass) {
      boxBlur(shadow, radius, true);
      boxBlur(shadow, radius, false);
    }
  }

  const Color4B fillColor(run.color.r, run.color.g, run.color.b, 255);
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    float r = 0, g = 0, b = 0, a = 0;
    if (run.hasShadow) over(r, g, b, a, run.shadowColor, shadow.alpha[i] / 255.0f * (run.shadowColor.a / 255.0f));
    if (outline > 0) over(r, g, b, a, run.outlineColor, stroke.alpha[i] / 255.0f * (run.outlineColor.a / 255.0f));
    over(r, g, b, a, fillColor, fill.alpha[i] / 255.0f);
    std::uint8_t* px = image.rgba.data() + i * 4;
    px[0] = static_cast<std::uint8_t>(std::lround(r));
    px[1] = static_cast<std::uint8_t>(std::lround(g));
    px[2] = static_cast<std::uint8_t>(std::lround(b));
    px[3] = static_cast<std::uint8_t>(std::lround(a * 255));
  }
  entry.texture = createTexture(image);
  entry.origin = Vec2(static_cast<float>(box.x0) / s, static_cast<float>(-box.y1) / s);
  entry.size = Size(static_cast<float>(width) / s, static_cast<float>(height) / s);
  return entry.texture != kNoTexture;
}

void SdlRenderBackend::dropStaleLabels() {
  if (frameCounter_ % 60 != 0) return;
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (it->second.lastFrame + kLabelIdleFrames < frameCounter_) {
      destroyTexture(it->second.texture);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
}

Image SdlRenderBackend::readPixels() const {
  Image image;
  // Read the whole output, letterbox bars included: the logical size would limit it to the viewport.
  if (logicalWidth_ != 0) SDL_RenderSetLogicalSize(renderer_, 0, 0);
  const Size output = getOutputSize();
  image.width = static_cast<int>(output.width);
  image.height = static_cast<int>(output.height);
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  if (image.width <= 0 || image.height <= 0 ||
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0) {
    image = Image{};
  }
  if (logicalWidth_ != 0) SDL_RenderSetLogicalSize(renderer_, logicalWidth_, logicalHeight_);
  return image;
}

bool SdlRenderBackend::saveScreenshot(const std::string& path) const {
  Image image = readPixels();
  if (image.width <= 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                            image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return false;
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace engine
