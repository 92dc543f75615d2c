#pragma once
// Straight lines in node space, kept and drawn in order until cleared.
#include <vector>

#include "engine/Node.h"
#include "engine/Types.h"

namespace engine {

class DrawNode : public Node {
 public:
  // Width in world units: the node's scale does not thicken the lines.
  static DrawNode* create(float lineWidth = 1);
  bool initWithLineWidth(float lineWidth);

  void drawLine(Vec2 from, Vec2 to, const Color4F& color);
  void clear();
  size_t getLineCount() const { return lines_.size(); }
  void setLineWidth(float width) {
    if (width != lineWidth_) noteDrawChange();
    lineWidth_ = width;
  }
  float getLineWidth() const { return lineWidth_; }

  // Each line's alpha is multiplied by the effective opacity.
  void draw(RenderContext& context, const Affine& toWorld) override;

 protected:
  DrawNode() = default;

 private:
  struct Line {
    Vec2 from;
    Vec2 to;
    Color4F color;
  };

  std::vector<Line> lines_;
  float lineWidth_ = 1;
};

}  // namespace engine
