/*
 * Turns drawing calls into DrawRecords instead of pixels. beginFrame() opens a new list in frames_
 * when recording is on, and the draw and clip calls build records that record() stamps with the
 * current clip and appends to the newest list. Anything sent outside beginFrame() and endFrame()
 * is not recorded. The clip stack and the texture counts are kept up whether or not recording is
 * on.
 */
#include "engine/backend/null/NullRenderBackend.h"

#include <sstream>

namespace engine {

namespace {

// Corners run around the rectangle from the local origin, along x first, so a rotated or skewed
// node keeps its true outline.
std::array<Vec2, 4> cornersOf(const Affine& toWorld, Size size) {
  return {toWorld.apply(Vec2{0, 0}), toWorld.apply(Vec2{size.width, 0}), toWorld.apply(Vec2{size.width, size.height}),
          toWorld.apply(Vec2{0, size.height})};
}

const char* kindName(DrawRecord::Kind kind) {
  switch (kind) {
    case DrawRecord::Kind::Quad:
      return "quad";
    case DrawRecord::Kind::Glyphs:
      return "glyphs";
    case DrawRecord::Kind::Line:
      return "line";
    case DrawRecord::Kind::PushClip:
      return "push-clip";
    case DrawRecord::Kind::PopClip:
      return "pop-clip";
  }
  return "?";
}

}  // namespace

NullRenderBackend::NullRenderBackend() = default;

NullRenderBackend::~NullRenderBackend() = default;

const std::vector<DrawRecord>& NullRenderBackend::getLastFrame() const {
  // A static empty list gives the returned reference something lasting to point to before a frame
  // is recorded.
  static const std::vector<DrawRecord> kEmpty;
  return frames_.empty() ? kEmpty : frames_.back();
}

std::string NullRenderBackend::describeLastFrame() const {
  std::ostringstream out;
  for (const DrawRecord& r : getLastFrame()) {
    out << kindName(r.kind);
    // Clip records carry no tag or name. A quad with tag 3 named hero starts its line as "quad
    // tag=3 name=hero".
    if (r.kind != DrawRecord::Kind::PushClip && r.kind != DrawRecord::Kind::PopClip)
      out << " tag=" << r.tag << " name=" << r.name;
    if (!r.texturePath.empty()) out << " texture=" << r.texturePath;
    if (r.kind == DrawRecord::Kind::Glyphs) out << " text=" << r.text;
    out << '\n';
  }
  return out.str();
}

TextureId NullRenderBackend::createTexture(const Image&) {
  ++createdTextures_;
  ++liveTextures_;
  return nextTexture_++;
}

void NullRenderBackend::destroyTexture(TextureId texture) {
  // The empty handle was never counted as created, so it must not lower the live count.
  if (texture != kNoTexture) --liveTextures_;
}

void NullRenderBackend::beginFrame(const FrameInfo&) {
  ++frameCount_;
  inFrame_ = true;
  // Drops clips left unpopped by the previous frame, which would otherwise mark this frame's
  // records as clipped.
  clips_.clear();
  if (recording_) frames_.emplace_back();
}

void NullRenderBackend::endFrame() { inFrame_ = false; }

void NullRenderBackend::record(DrawRecord record) {
  // The last test protects back() when recording is on but no frame list has been opened.
  if (!recording_ || !inFrame_ || frames_.empty()) return;
  if (!clips_.empty()) {
    record.clipped = true;
    record.clip = clips_.back();
  }
  frames_.back().push_back(std::move(record));
}

void NullRenderBackend::pushClip(const Rect& world) {
  // Pushed before recording, so the push record lists its own rectangle as its clip; popClip()
  // pops first, so its record shows the enclosing clip, if one remains.
  clips_.push_back(world);
  DrawRecord r;
  r.kind = DrawRecord::Kind::PushClip;
  r.corners = cornersOf(Affine{1, 0, 0, 1, world.getMinX(), world.getMinY()}, world.size);
  record(std::move(r));
}

void NullRenderBackend::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  DrawRecord r;
  r.kind = DrawRecord::Kind::PopClip;
  record(std::move(r));
}

void NullRenderBackend::drawQuad(const QuadCmd& quad) {
  // record() would drop it anyway; leaving here saves copying the strings.
  if (!recording_) return;
  DrawRecord r;
  r.kind = DrawRecord::Kind::Quad;
  r.tag = quad.tag;
  r.name = std::string(quad.name);
  r.corners = cornersOf(quad.toWorld, quad.size);
  r.color = quad.color;
  r.texturePath = std::string(quad.texturePath);
  record(std::move(r));
}

void NullRenderBackend::drawGlyphs(const GlyphRun& run) {
  if (!recording_) return;
  DrawRecord r;
  r.kind = DrawRecord::Kind::Glyphs;
  r.tag = run.tag;
  r.name = std::string(run.name);
  r.corners = cornersOf(run.toWorld, run.size);
  r.color = run.color;
  r.text = std::string(run.text);
  record(std::move(r));
}

void NullRenderBackend::drawLine(const LineCmd& line) {
  if (!recording_) return;
  DrawRecord r;
  r.kind = DrawRecord::Kind::Line;
  r.tag = line.tag;
  r.name = std::string(line.name);
  // Only the first two corners mean something for a line; the others are filler.
  r.corners = {line.from, line.to, Vec2{}, Vec2{}};
  r.color = line.color;
  record(std::move(r));
}

}  // namespace engine
