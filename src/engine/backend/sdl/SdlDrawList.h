#pragma once
// The backend's frame as recorded before anything is drawn: placed quads and lines with their clips and
// pixel bounds. Recording first lets the frame be compared with the one before, so that only what changed
// is drawn again.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/backend/RenderBackend.h"
#include "engine/backend/sdl/FrameDamage.h"
#include "engine/backend/sdl/SdlRenderBackend.h"

namespace engine {

struct SdlRenderBackend::PlacedQuad {
  TextureId id = kNoTexture;
  const TextureEntry* texture = nullptr;  // looked up again before drawing: a label may rebuild meanwhile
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
  bool copied = false;                           // the renderer's copy, not two triangles
};

struct SdlRenderBackend::DrawOp {
  bool isLine = false;
  PlacedQuad quad;
  SDL_Vertex line[4]{};
  bool clipped = false;
  SDL_Rect clip{};          // frame pixels, when clipped
  FrameDamage::Box bounds;  // the pixels it may touch, within its clip
  std::uint64_t signature = 0;
};

struct SdlRenderBackend::DrawList {
  std::vector<DrawOp> ops;
  FrameDamage damage;
  bool clipped = false;  // the clip the next op records
  SDL_Rect clip{};
};

}  // namespace engine
