// The backend's wiring: creation, textures, frames, clips, lines, the label cache and read-back.
// Labels are composed by LabelCompositor; quads are drawn in SdlRenderBackendQuads.cpp.
#include "engine/backend/sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string_view>

#include "engine/Director.h"
#include "engine/View.h"
#include "engine/backend/LabelCompositor.h"
#include "engine/backend/sdl/CacheKeys.h"
#include "engine/backend/sdl/QuadCache.h"
#include "engine/backend/sdl/SdlDrawList.h"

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

std::uint64_t colorBits(const Color4B& c) {
  return (std::uint64_t{c.r} << 24) | (std::uint64_t{c.g} << 16) | (std::uint64_t{c.b} << 8) | c.a;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : SdlRenderBackend(renderer, nullptr) {}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer),
      surface_(surface),
      ownsRenderer_(surface != nullptr),
      compositor_(std::make_unique<LabelCompositor>()),
      quads_(std::make_unique<QuadCache>()),
      drawList_(std::make_unique<DrawList>()) {
  assert(renderer_ != nullptr && "SdlRenderBackend(): null renderer");
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // A software renderer draws into a surface that keeps its pixels after the present; a hardware back
  // buffer holds nothing defined afterwards, so each of its frames is drawn whole.
  SDL_RendererInfo info{};
  keepsOutput_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
  drawList_->ops.clear();
  drawList_->clipped = false;
}

void SdlRenderBackend::endFrame() {
  drawRecorded();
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
  drawList_->clipped = !clips_.empty();
  if (clips_.empty()) return;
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
  drawList_->clip = SDL_Rect{left, top, right - left, bottom - top};
}

Affine SdlRenderBackend::toPixels(const Affine& toWorld) const {
  const float s = frame_.scale;
  return toWorld.concat(Affine{s, 0, 0, -s, 0, frame_.frameSize.height});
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
  DrawOp op;
  op.isLine = true;
  std::copy(std::begin(vertices), std::end(vertices), std::begin(op.line));
  float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
  for (const SDL_Vertex& v : vertices) {
    minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
  }
  op.bounds = FrameDamage::Box{static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
                               static_cast<int>(std::ceil(maxX) - std::floor(minX)) + 2,
                               static_cast<int>(std::ceil(maxY) - std::floor(minY)) + 2};
  std::uint64_t signature = colorBits(line.color);
  for (const SDL_Vertex& v : vertices) {
    signature = mixHash(mixHash(signature, floatBits32(v.position.x)), floatBits32(v.position.y));
  }
  op.signature = signature;
  record(op);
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
  fingerprint = mixHash(fingerprint, reinterpret_cast<std::uintptr_t>(run.font));
  fingerprint = mixHash(fingerprint, floatBits32(run.fontSize));
  fingerprint = mixHash(fingerprint, run.glyphCount);
  fingerprint = mixHash(fingerprint, floatBits32(run.size.width));
  fingerprint = mixHash(fingerprint, floatBits32(run.size.height));
  fingerprint = mixHash(fingerprint, floatBits32(pixelScale));
  fingerprint = mixHash(fingerprint, colorBits(Color4B(run.color.r, run.color.g, run.color.b, 255)));
  fingerprint = mixHash(fingerprint, colorBits(run.outlineColor));
  fingerprint = mixHash(fingerprint, colorBits(run.shadowColor));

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

void SdlRenderBackend::buildLabel(const GlyphRun& run, float pixelScale, LabelEntry& entry) {
  ComposedLabel label;
  if (!compositor_->compose(run, pixelScale, label)) return;
  entry.texture = createTexture(label.image);
  entry.origin = label.origin;
  entry.size = label.size;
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

bool SdlRenderBackend::saveSceneScreenshot(const std::string& path, RenderBackend& restore) {
  Director* director = Director::getInstance();
  View* view = director->getView();
  if (view == nullptr) return false;
  const Size frame = view->getFrameSize();
  std::unique_ptr<SdlRenderBackend> offscreen =
      createOffscreen(static_cast<int>(frame.width), static_cast<int>(frame.height));
  if (!offscreen) return false;
  // Pictures were never decoded for the null backend: the software renderer decodes them on this draw.
  director->setRenderBackend(offscreen.get());
  director->redrawFrame();
  const bool saved = offscreen->saveScreenshot(path);
  // Back before the offscreen renderer dies, so no texture is ever released into a dead backend.
  director->setRenderBackend(&restore);
  return saved;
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
