#pragma once
// What a drawing backend receives: final world geometry per node, plus the per-frame context nodes draw into.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/Types.h"

namespace engine {

// A backend's handle for an uploaded picture; 0 means none.
using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

// Decoded pixels: rows top-down, RGBA, 8 bits per channel, straight alpha.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

struct FrameInfo {
  std::uint64_t frameNumber = 0;  // the director's frame count when the frame began
  Size frameSize;                 // pixels
  Size visibleSize;               // design units
  float scale = 1;                // frame pixels per design unit; world (x, y) -> (x·scale, frame height − y·scale)
};

// A textured rectangle: `source` (texture pixels, origin top-left) drawn over (0, 0, size) through `toWorld`.
struct QuadCmd {
  TextureId texture = kNoTexture;  // kNoTexture from a backend that wants no pixels
  std::string_view texturePath;    // the picture's full path, for recording and caching
  int textureWidth = 0;
  int textureHeight = 0;
  Rect source;
  Size size;
  Affine toWorld;
  bool flippedX = false;
  bool flippedY = false;
  Color4B color;  // effective colour, alpha = effective opacity
  int tag = -1;
  std::string_view name;
};

// A label's finished layout in label space; `revision` changes only when text, font, size, layout or effects do.
struct GlyphRun {
  const Font* font = nullptr;
  float fontSize = 0;
  const PositionedGlyph* glyphs = nullptr;
  std::size_t glyphCount = 0;
  const TextLine* lines = nullptr;
  std::size_t lineCount = 0;
  std::string_view text;  // UTF-8, for recording
  Size size;              // the label's content size
  Affine toWorld;
  Color4B color;  // text colour × node colour, alpha × effective opacity
  int outlineSize = -1;
  Color4B outlineColor{0, 0, 0, 255};
  bool hasShadow = false;
  Color4B shadowColor{0, 0, 0, 255};
  Size shadowOffset;
  int shadowBlur = 0;
  bool bold = false;
  bool underline = false;
  const void* labelKey = nullptr;  // stable per label, for caching a rendered run
  std::uint64_t revision = 0;
  int tag = -1;
  std::string_view name;
};

// A straight line between world points; width in world units.
struct LineCmd {
  Vec2 from;
  Vec2 to;
  float width = 1;
  Color4B color;  // alpha already multiplied by the effective opacity
  int tag = -1;
  std::string_view name;
};

class RenderBackend {
 public:
  virtual ~RenderBackend();

  // False: no picture is decoded and no glyph rasterised.
  virtual bool wantsPixels() const = 0;
  virtual TextureId createTexture(const Image& image) = 0;
  virtual void destroyTexture(TextureId texture) = 0;
  virtual void beginFrame(const FrameInfo& frame) = 0;
  // Presents the frame.
  virtual void endFrame() = 0;
  // `world` is already intersected with the enclosing clips.
  virtual void pushClip(const Rect& world) = 0;
  virtual void popClip() = 0;
  virtual void drawQuad(const QuadCmd& quad) = 0;
  virtual void drawGlyphs(const GlyphRun& run) = 0;
  virtual void drawLine(const LineCmd& line) = 0;
};

// Handed to Node::draw for one frame: the backend and the stack of intersecting world clip rectangles.
class RenderContext {
 public:
  RenderContext(RenderBackend& backend, const FrameInfo& frame) : backend_(&backend), frame_(frame) {}

  RenderBackend& backend() const { return *backend_; }
  const FrameInfo& frame() const { return frame_; }

  // Intersects with the current clip and passes the result on to the backend.
  void pushClip(const Rect& world);
  void popClip();
  bool hasClip() const { return !clips_.empty(); }
  // The effective clip; meaningful only when hasClip().
  Rect currentClip() const { return clips_.empty() ? Rect{} : clips_.back(); }
  // Cheap visibility test for culling; true when no clip is active.
  bool isVisibleInClip(const Rect& world) const { return clips_.empty() || clips_.back().intersectsRect(world); }

 private:
  RenderBackend* backend_;
  FrameInfo frame_;
  std::vector<Rect> clips_;
};

}  // namespace engine
