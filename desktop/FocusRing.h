#pragma once
// The keyboard's focus ring: a gold frame with a dark rim drawn over the focused node, above everything else
// in the scene. Its dump names the node it surrounds (the child path from the scene, tag, class and name) and
// the world point a press lands on, so that another process reading --dump-tree can find the focus.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Types.h"

namespace engine {
class DrawNode;
}

namespace desktop {

class FocusRing : public engine::Node {
 public:
  // Above every layer and dialog of a scene.
  static constexpr int kZOrder = 1 << 30;
  static constexpr const char* kName = "focusRing";
  // Widths in world units of the gold frame and of the dark rim around it, and the gap between node and frame.
  static constexpr float kGoldWidth = 4;
  static constexpr float kRimWidth = 8;
  static constexpr float kGap = 3;

  static FocusRing* create();
  bool init() override;

  // Frames the world box of the target; the target's description goes into the dump.
  void surround(const engine::Node& target, const engine::Rect& worldBox, engine::Vec2 pressPoint);
  // "focusTarget": {"path", "tag", "class", "name"} and "focusPoint": {"x", "y"}.
  void addDumpFields(cJSON* object) const override;

  const std::vector<int>& getTargetPath() const { return targetPath_; }

 protected:
  FocusRing() = default;

 private:
  engine::DrawNode* rim_ = nullptr;
  engine::DrawNode* gold_ = nullptr;
  engine::Rect box_;
  std::vector<int> targetPath_;
  int targetTag_ = -1;
  std::string targetClass_;
  std::string targetName_;
  engine::Vec2 pressPoint_;
};

// The indices from the scene down to the node, each its place among its parent's children in draw order.
std::vector<int> childPathOf(const engine::Node& node);

}  // namespace desktop
