#pragma once
// Draws the engine's final world geometry through an SDL_Renderer: a window's, or a software one
// into an offscreen surface for screenshots and tests. A frame is recorded first and drawn at its end; a
// software renderer, whose output stays from frame to frame, draws again only the parts that changed.
// The wiring, clips and labels are in SdlRenderBackend.cpp, the recording and the two quad paths in
// SdlRenderBackendQuads.cpp.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/backend/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlRenderBackend : public RenderBackend {
 public:
  // Draws through a renderer the caller keeps alive until this backend is destroyed.
  explicit SdlRenderBackend(SDL_Renderer* renderer);
  // A software renderer into a surface of that size, with no window; initialises SDL's video
  // (the dummy driver when no other is asked for). Null when SDL cannot make one.
  static std::unique_ptr<SdlRenderBackend> createOffscreen(int width, int height);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  bool wantsPixels() const override { return true; }
  TextureId createTexture(const Image& image) override;
  void destroyTexture(TextureId texture) override;
  // A frame of another size than the output is scaled to fit and centred (letterbox).
  void beginFrame(const FrameInfo& frame) override;
  void endFrame() override;
  void pushClip(const Rect& world) override;
  void popClip() override;
  void drawQuad(const QuadCmd& quad) override;
  void drawGlyphs(const GlyphRun& run) override;
  void drawLine(const LineCmd& line) override;

  // What the frame is cleared to; opaque black by default.
  void setClearColor(const Color4B& color) { clearColor_ = color; }
  // The output as it stands: offscreen at any time after a frame; rows top-down, RGBA.
  Image readPixels() const;
  // Writes readPixels() as PNG; false when reading or writing fails.
  bool saveScreenshot(const std::string& path) const;
  // The director's running scene drawn again offscreen at the view's frame size and written as PNG; the
  // director draws through `restore` again afterwards. False without a view or when drawing or writing fails.
  static bool saveSceneScreenshot(const std::string& path, RenderBackend& restore);

  SDL_Renderer* getRenderer() const { return renderer_; }
  // Pixel size of the output (drawable or surface).
  Size getOutputSize() const;
  size_t getTextureCount() const { return textures_.size(); }
  // Label textures rasterised since creation: a label whose text and style stay the same is built once.
  uint64_t getLabelBuildCount() const { return labelBuilds_; }
  size_t getCachedLabelCount() const { return labels_.size(); }
  // Quads kept as pictures: rotated or blended scaled ones drawn the same way frame after frame.
  size_t getKeptQuadCount() const;
  // Whether frames draw only what changed since the frame before (software renderers: their output stays).
  bool redrawsChangesOnly() const { return keepsOutput_; }
  // The next frame is drawn whole, as a hardware renderer draws every frame.
  void redrawWholeNextFrame();
  // Frame pixels drawn again by the last frame.
  std::uint64_t getLastRedrawnPixels() const { return lastRedrawnPixels_; }

 private:
  struct TextureEntry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  // every pixel fully opaque: drawn without blending when the colour is too
  };
  // One label rasterised at one pixel scale, placed in label space by its bottom-left corner.
  struct LabelEntry {
    std::uint64_t revision = 0;
    std::uint64_t fingerprint = 0;
    TextureId texture = kNoTexture;
    Vec2 origin;  // label space
    Size size;    // label space
    std::uint64_t lastFrame = 0;
  };

  struct PlacedQuad;  // a textured quad in frame pixels that survived culling
  struct DrawOp;      // a quad or line as recorded, with its clip and pixel bounds
  struct DrawList;    // the frame's ops and the tiles that tell what changed

  SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface);
  void applyClip();
  // The world-to-pixel map of the current frame applied to a node-to-world transform.
  Affine toPixels(const Affine& toWorld) const;
  void buildLabel(const GlyphRun& run, float pixelScale, LabelEntry& entry);
  void dropStaleLabels();

  // Quads (SdlRenderBackendQuads.cpp)
  void drawTexturedQuad(TextureId texture, const Rect& source, const Size& size, const Affine& toPixel, bool flippedX,
                        bool flippedY, const Color4B& color);
  void record(DrawOp& op);
  // Draws the recorded frame where it changed and forgets it.
  void drawRecorded();
  void drawOp(DrawOp& op);
  // An upright, unmirrored quad on whole source pixels: the renderer's copy.
  void drawCopiedQuad(const PlacedQuad& quad);
  // Any other quad: two textured triangles.
  void drawGeometryQuad(const PlacedQuad& quad);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen only; owned with the renderer
  bool ownsRenderer_ = false;
  FrameInfo frame_;
  Color4B clearColor_{0, 0, 0, 255};
  std::vector<Rect> clips_;  // world rectangles, each already intersected with the one before
  bool clipEmpty_ = false;
  float outputWidth_ = 0;
  float outputHeight_ = 0;
  std::unordered_map<TextureId, TextureEntry> textures_;
  std::unordered_map<const void*, LabelEntry> labels_;
  std::unique_ptr<LabelCompositor> compositor_;
  std::unique_ptr<QuadCache> quads_;  // slow quads kept as pictures while they stay the same
  std::unique_ptr<DrawList> drawList_;
  bool keepsOutput_ = false;
  std::uint64_t lastRedrawnPixels_ = 0;
  std::uint64_t frameCounter_ = 0;
  uint64_t labelBuilds_ = 0;
  int logicalWidth_ = 0;  // the letterbox size set on the renderer; 0 when the frame fills the output
  int logicalHeight_ = 0;
};

}  // namespace engine
