#pragma once
// Draws nothing; with recording on it keeps each frame's calls in order, so tests check drawing without pixels.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/RenderBackend.h"

namespace engine {

struct DrawRecord {
  enum class Kind { Quad, Glyphs, Line, PushClip, PopClip };
  Kind kind = Kind::Quad;
  int tag = -1;
  std::string name;
  // Quads and glyph runs: the content rectangle's corners in world space, counter-clockwise from its
  // bottom-left (0, 0), (w, 0), (w, h), (0, h). Lines: from and to, then zeros. Clips: the rectangle's corners.
  std::array<Vec2, 4> corners{};
  Color4B color;
  bool clipped = false;  // a clip was active; `clip` is then the effective world rectangle
  Rect clip;
  std::string texturePath;  // quads
  std::string text;         // glyph runs
};

class NullRenderBackend : public RenderBackend {
 public:
  NullRenderBackend();
  ~NullRenderBackend() override;

  void setRecording(bool recording) { recording_ = recording; }
  bool isRecording() const { return recording_; }
  // Every recorded frame, oldest first; a frame is added at beginFrame while recording.
  const std::vector<std::vector<DrawRecord>>& getFrames() const { return frames_; }
  // The calls of the most recent recorded frame (empty when none).
  const std::vector<DrawRecord>& getLastFrame() const;
  void clearRecording() { frames_.clear(); }
  // One line per call of the last frame: kind, tag, name and the texture path or text.
  std::string describeLastFrame() const;
  uint64_t getFrameCount() const { return frameCount_; }

  // Tests of lazy decoding can make it ask for pixels; it still draws nothing.
  void setWantsPixels(bool wants) { wantsPixels_ = wants; }
  int getCreatedTextureCount() const { return createdTextures_; }
  int getLiveTextureCount() const { return liveTextures_; }

  bool wantsPixels() const override { return wantsPixels_; }
  TextureId createTexture(const Image& image) override;
  void destroyTexture(TextureId texture) override;
  void beginFrame(const FrameInfo& frame) override;
  void endFrame() override;
  void pushClip(const Rect& world) override;
  void popClip() override;
  void drawQuad(const QuadCmd& quad) override;
  void drawGlyphs(const GlyphRun& run) override;
  void drawLine(const LineCmd& line) override;

 private:
  void record(DrawRecord record);

  bool recording_ = false;
  bool wantsPixels_ = false;
  bool inFrame_ = false;
  uint64_t frameCount_ = 0;
  int createdTextures_ = 0;
  int liveTextures_ = 0;
  TextureId nextTexture_ = 1;
  std::vector<Rect> clips_;
  std::vector<std::vector<DrawRecord>> frames_;
};

}  // namespace engine
