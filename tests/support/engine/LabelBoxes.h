#pragma once
// Whether the texts of a tree stay inside the boxes they are drawn in: a button's caption inside its button, a
// text panel's lines inside the panel's view, a label laid on a frame inside that frame, a label with a width
// limit ("w:" in its name) within the limit, and every other label on the screen. Widths are measured on the
// laid-out lines, so a word that does not wrap counts, not the label's nominal dimensions.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/NineSliceSprite.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"

namespace testsupport {

// A node's box [0, content size] in world space.
inline engine::Rect worldBox(const engine::Node* node) {
  const engine::Size size = node->getContentSize();
  return node->getWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
}

// The inked horizontal extent of a label's laid-out lines, in world space; empty when it has no lines.
inline bool inkedWorldSpan(const engine::Label* label, float& left, float& right) {
  float low = std::numeric_limits<float>::max();
  float high = std::numeric_limits<float>::lowest();
  for (const engine::TextLine& line : label->getLayout().lines) {
    if (line.width <= 0) continue;
    low = std::min(low, line.x);
    high = std::max(high, line.x + line.width);
  }
  if (low > high) return false;
  const engine::Affine toWorld = label->getWorldTransform();
  const float a = toWorld.apply(engine::Vec2(low, 0)).x;
  const float b = toWorld.apply(engine::Vec2(high, 0)).x;
  left = std::min(a, b);
  right = std::max(a, b);
  return true;
}

// The frame a label is laid on: a "frame.png" among its siblings whose box holds the label's position.
inline const engine::Node* frameUnder(const engine::Label* label) {
  const engine::Node* parent = label->getParent();
  if (parent == nullptr) return nullptr;
  const engine::Vec2 at = parent->nodeToWorld(label->getPosition());
  for (const engine::Node* sibling : parent->getChildren()) {
    const auto* frame = dynamic_cast<const engine::NineSliceSprite*>(sibling);
    if (frame == nullptr || frame->getSourceName() != "frame.png") continue;
    const engine::Rect box = worldBox(frame);
    if (at.x >= box.getMinX() && at.x <= box.getMaxX() && at.y >= box.getMinY() && at.y <= box.getMaxY()) return frame;
  }
  return nullptr;
}

// The box a label must keep within, and what it is called in a report.
inline engine::Rect boxOf(const engine::Label* label, std::string& what) {
  for (const engine::Node* up = label->getParent(); up != nullptr; up = up->getParent()) {
    if (dynamic_cast<const engine::MenuItem*>(up) != nullptr) {
      what = "button";
      return worldBox(up);
    }
    if (dynamic_cast<const engine::ScrollView*>(up) != nullptr) {
      what = "panel view";
      return worldBox(up);
    }
  }
  if (const engine::Node* frame = frameUnder(label)) {
    what = "frame";
    return worldBox(frame);
  }
  what = "screen";
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  return engine::Rect{0, 0, visible.width, visible.height};
}

inline float widthLimitOf(const engine::Label* label) {
  const std::string& name = label->getName();
  const size_t at = name.find("w:");
  return at == std::string::npos ? 0.0f : std::strtof(name.c_str() + at + 2, nullptr);
}

// One line per visible label of the tree that is wider than its box or its width limit; empty when all fit.
inline std::vector<std::string> labelsOutsideTheirBoxes(const engine::Node* root, float tolerance = 1.0f) {
  std::vector<std::string> faults;
  std::vector<const engine::Node*> pending{root};
  while (!pending.empty()) {
    const engine::Node* node = pending.back();
    pending.pop_back();
    if (node == nullptr || !node->isVisible()) continue;
    for (const engine::Node* child : node->getChildren()) pending.push_back(child);
    const auto* label = dynamic_cast<const engine::Label*>(node);
    float left = 0;
    float right = 0;
    if (label == nullptr || !inkedWorldSpan(label, left, right)) continue;
    std::string what;
    const engine::Rect box = boxOf(label, what);
    char line[512];
    if (left < box.getMinX() - tolerance || right > box.getMaxX() + tolerance) {
      std::snprintf(line, sizeof line, "\"%s\" spans %.1f..%.1f, its %s %.1f..%.1f", label->getString().c_str(),
                    static_cast<double>(left), static_cast<double>(right), what.c_str(),
                    static_cast<double>(box.getMinX()), static_cast<double>(box.getMaxX()));
      faults.emplace_back(line);
    }
    const float limit = widthLimitOf(label);
    const float width = label->getContentSize().width * label->getScaleX();
    if (limit > 0 && width > limit + tolerance) {
      std::snprintf(line, sizeof line, "\"%s\" is %.1f wide, its limit %.1f", label->getString().c_str(),
                    static_cast<double>(width), static_cast<double>(limit));
      faults.emplace_back(line);
    }
  }
  return faults;
}

// The texts of every visible label under root, in tree order.
inline std::vector<std::string> labelTexts(const engine::Node* root) {
  std::vector<std::string> texts;
  auto walk = [&](auto& self, const engine::Node* node) -> void {
    if (node == nullptr || !node->isVisible()) return;
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) texts.push_back(label->getString());
    for (const engine::Node* child : node->getChildren()) self(self, child);
  };
  walk(walk, root);
  return texts;
}

}  // namespace testsupport
