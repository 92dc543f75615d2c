#pragma once
// Whether a screen's texts stay inside the boxes they are drawn in (a caption in its button, a line in its
// frame), to be checked after each language's strings are in.
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Types.h"

namespace testsupport {

// The node's content box on screen.
inline engine::Rect worldBox(const engine::Node* node) {
  const engine::Size size = node->getContentSize();
  return node->getWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
}

// One line per visible label under root whose on-screen box leaves its parent's by more than the tolerance:
// its text and both boxes. A label whose parent has no size (a layer, a menu, a plain node) has no box to keep
// to and is skipped.
inline std::vector<std::string> labelsOutsideTheirBoxes(const engine::Node* root, float tolerance = 0.5f) {
  std::vector<std::string> outside;
  auto describe = [](const engine::Rect& r) {
    return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ")-(" +
           std::to_string(r.getMaxX()) + ", " + std::to_string(r.getMaxY()) + ")";
  };
  auto walk = [&](auto& self, const engine::Node* node) -> void {
    if (node == nullptr || !node->isVisible()) return;
    const engine::Node* parent = node->getParent();
    const auto* label = dynamic_cast<const engine::Label*>(node);
    if (label != nullptr && parent != nullptr && parent->getContentSize().width > 0 &&
        parent->getContentSize().height > 0) {
      const engine::Rect text = worldBox(label);
      const engine::Rect box = worldBox(parent);
      if (text.getMinX() < box.getMinX() - tolerance || text.getMaxX() > box.getMaxX() + tolerance ||
          text.getMinY() < box.getMinY() - tolerance || text.getMaxY() > box.getMaxY() + tolerance) {
        outside.push_back("\"" + label->getString() + "\" " + describe(text) + " in " + describe(box));
      }
    }
    for (const engine::Node* child : node->getChildren()) self(self, child);
  };
  walk(walk, root);
  return outside;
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
