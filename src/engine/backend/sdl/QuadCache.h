#pragma once
// Slow-to-draw quads (blended scaled copies, triangles) kept as pictures while they are drawn the same way
// frame after frame. A quad is kept only once seen in two frames running, so moving ones cost nothing extra.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/Types.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class QuadCache {
 public:
  // Everything that decides a quad's pixels, as exact bits.
  struct Key {
    std::array<std::uint32_t, 12> v;
    bool operator==(const Key&) const = default;
  };
  // A kept picture and where it goes relative to the quad's pixel origin.
  struct Entry {
    SDL_Texture* texture = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::uint64_t lastFrame = 0;
  };

  QuadCache() = default;
  ~QuadCache();
  QuadCache(const QuadCache&) = delete;
  QuadCache& operator=(const QuadCache&) = delete;

  // The kept picture of the key, marked as used in `frame`; null when none is kept.
  const Entry* find(const Key& key, std::uint64_t frame);
  // True once the key was drawn in the previous frame too and the picture fits the budget.
  bool wanted(const Key& key, int width, int height);
  // Ends the frame: the keys seen now become the ones seen before; pictures idle too long go.
  void endFrame(std::uint64_t frame);
  // Renders the quad once into a picture of its own through `draw`; null when the renderer cannot.
  const Entry* build(SDL_Renderer* renderer, const Key& key, int width, int height, int left, int top,
                     std::uint64_t frame, const std::function<void()>& draw);
  // Renders the quad into a picture through `draw` and draws that at once, keeping nothing: a quad that is
  // not kept still looks exactly as its kept picture would. False when the renderer cannot.
  static bool drawOnce(SDL_Renderer* renderer, int width, int height, int x, int y, const Color4B& color,
                       const std::function<void()>& draw);
  // Draws a kept picture with its top-left at pixel (x, y), tinted and faded by `color`.
  static void draw(SDL_Renderer* renderer, const Entry& entry, int x, int y, const Color4B& color);
  // Gives every picture back; the renderer must still be alive.
  void clear();
  size_t size() const { return entries_.size(); }

 private:
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };

  static constexpr std::size_t kMaxQuadPixels = 1u << 20;
  static constexpr std::size_t kBudgetPixels = 8u << 20;
  static constexpr std::uint64_t kIdleFrames = 30;

  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::unordered_set<Key, KeyHash> seenBefore_;
  std::unordered_set<Key, KeyHash> seenNow_;
  std::size_t pixels_ = 0;
};

}  // namespace engine
