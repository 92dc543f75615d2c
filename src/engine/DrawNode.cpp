/*
 * Keeps coloured lines and, at draw time, maps both ends to world space and hands them to the
 * backend one by one, in the order they were added.
 */
#include "engine/DrawNode.h"

#include "engine/backend/RenderBackend.h"

namespace engine {

DrawNode* DrawNode::create(float lineWidth) {
  auto* node = new DrawNode();
  return autoreleasedOrNull(node, node->initWithLineWidth(lineWidth));
}

bool DrawNode::initWithLineWidth(float lineWidth) {
  if (!Node::init()) return false;
  lineWidth_ = lineWidth;
  return true;
}

void DrawNode::drawLine(Vec2 from, Vec2 to, const Color4F& color) {
  lines_.push_back({from, to, color});
  noteDrawChange();
}

void DrawNode::clear() {
  // Clearing an empty list leaves the draw revision alone, so an idling host can still skip the
  // frame.
  if (!lines_.empty()) noteDrawChange();
  lines_.clear();
}

void DrawNode::draw(RenderContext& context, const Affine& toWorld) {
  if (lines_.empty()) return;
  // An effective opacity of 51 gives 0.2, so a line alpha of 0.5 goes out as 0.1; the stored
  // colour stays unfaded.
  const float opacity = static_cast<float>(getEffectiveOpacity()) / 255.0f;
  for (const Line& line : lines_) {
    LineCmd cmd;
    cmd.from = toWorld.apply(line.from);
    cmd.to = toWorld.apply(line.to);
    cmd.width = lineWidth_;
    Color4F color = line.color;
    color.a *= opacity;
    cmd.color = color.toColor4B();
    cmd.tag = getTag();
    cmd.name = getName();
    context.backend().drawLine(cmd);
  }
}

}  // namespace engine
