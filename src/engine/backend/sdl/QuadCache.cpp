/*
 * Keeps rendered quads as target textures and draws them back with a tint. On a miss in find(),
 * wanted() notes the key and tells whether it has earned a picture, which build() then renders and
 * stores. endFrame() must close each frame, as it moves the seen keys on and drops idle pictures.
 * pixels_ tracks the total area of the stored entries, so each path that adds or removes one
 * adjusts it.
 */
#include "engine/backend/sdl/QuadCache.h"

#include <SDL.h>

#include "engine/backend/sdl/CacheKeys.h"

namespace engine {

std::size_t QuadCache::KeyHash::operator()(const Key& key) const {
  std::uint64_t h = 0;
  for (std::uint32_t v : key.v) h = mixHash(h, v);
  return static_cast<std::size_t>(h);
}

// The backend clears the cache before destroying its renderer, so nothing is left to free here by
// then.
QuadCache::~QuadCache() { clear(); }

const QuadCache::Entry* QuadCache::find(const Key& key, std::uint64_t frame) {
  auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  found->second.lastFrame = frame;
  return &found->second;
}

bool QuadCache::wanted(const Key& key, int width, int height) {
  // Noted even when the answer is no, so the next frame can say yes.
  seenNow_.insert(key);
  const std::size_t size = static_cast<std::size_t>(width) * height;
  // A 1024 by 1024 picture just passes the size limit, and eight of them fill the budget.
  return seenBefore_.count(key) != 0 && size <= kMaxQuadPixels && pixels_ + size <= kBudgetPixels;
}

void QuadCache::endFrame(std::uint64_t frame) {
  seenBefore_.swap(seenNow_);
  seenNow_.clear();
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A picture last used in frame 10 survives the end of frame 40 and goes at 41. Adding on the
    // left avoids unsigned wraparound in early frames.
    if (it->second.lastFrame + kIdleFrames < frame) {
      pixels_ -= static_cast<std::size_t>(it->second.width) * it->second.height;
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

namespace {

// A picture of the size, cleared to transparent, with `draw` rendered into it; null when the renderer cannot.
SDL_Texture* renderPicture(SDL_Renderer* renderer, int width, int height, const std::function<void()>& draw) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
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
  // Null selects the default target, so this must not run while another target is in use. Blending
  // then returns to the mode the backend's constructor set.
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

}  // namespace

const QuadCache::Entry* QuadCache::build(SDL_Renderer* renderer, const Key& key, int width, int height, int left,
                                         int top, std::uint64_t frame, const std::function<void()>& draw) {
  SDL_Texture* texture = renderPicture(renderer, width, height, draw);
  if (texture == nullptr) return nullptr;
  pixels_ += static_cast<std::size_t>(width) * height;
  // Expects a key without an entry, as assigning over one would lose its texture. The pointer
  // stays valid until the entry is erased, even if the map rehashes.
  return &(entries_[key] = Entry{texture, left, top, width, height, frame});
}

bool QuadCache::drawOnce(SDL_Renderer* renderer, int width, int height, int x, int y, const Color4B& color,
                         const std::function<void()>& draw) {
  SDL_Texture* texture = renderPicture(renderer, width, height, draw);
  if (texture == nullptr) return false;
  // Qualified because the parameter `draw` hides the method.
  QuadCache::draw(renderer, Entry{texture, 0, 0, width, height, 0}, x, y, color);
  // The renderer draws what it queued with the picture before letting it go.
  SDL_DestroyTexture(texture);
  return true;
}

void QuadCache::draw(SDL_Renderer* renderer, const Entry& entry, int x, int y, const Color4B& color) {
  // Both mods stay on the texture, so they are set on each draw. The entry's left and top are not
  // applied here; x and y must already include them.
  SDL_SetTextureColorMod(entry.texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(entry.texture, color.a);
  const SDL_Rect dst{x, y, entry.width, entry.height};
  SDL_RenderCopy(renderer, entry.texture, nullptr, &dst);
}

// The seen keys stay, so a quad drawn last frame can be rebuilt at once.
void QuadCache::clear() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
  entries_.clear();
  pixels_ = 0;
}

}  // namespace engine
