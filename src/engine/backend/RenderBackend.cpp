/*
 * Stacks clips already intersected with their parents, so the top entry alone is the effective
 * clip and popping it brings back the enclosing one.
 */
#include "engine/backend/RenderBackend.h"

#include <cassert>

namespace engine {

RenderBackend::~RenderBackend() = default;

void RenderContext::pushClip(const Rect& world) {
  Rect clip = clips_.empty() ? world : clips_.back().intersection(world);
  clips_.push_back(clip);
  backend_->pushClip(clip);
}

void RenderContext::popClip() {
  assert(!clips_.empty() && "RenderContext::popClip(): no clip pushed");
  if (clips_.empty()) return;
  clips_.pop_back();
  backend_->popClip();
}

}  // namespace engine
