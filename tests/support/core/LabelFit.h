#pragma once
// Whether a screen's labels stay inside their boxes: a button's caption inside its button, a text panel's text
// inside the panel's frame, every label inside the visible screen, and a label with a width limit within it.
// Widths are compared on screen, so scales of every ancestor count.
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/NineSliceSprite.h"
#include "engine/Node.h"
#include "ui/NodeHelpers.h"
#include "ui/TextPanel.h"

namespace testsupport {

// The node's content rectangle in world space.
inline engine::Rect worldBox(const engine::Node* node) {
  const engine::Size size = node->getContentSize();
  return node->getWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
}

namespace detail {

inline std::string describe(const engine::Label* label, const char* what, float have, float room) {
  return "\"" + label->getString() + "\" " + what + ": " + std::to_string(have) + " > " + std::to_string(room);
}

inline void collectOverflows(const engine::Node* node, const engine::Node* box, std::vector<std::string>& out) {
  constexpr float kSlack = 0.5f;
  if (!node->isVisible()) return;
  if (dynamic_cast<const engine::MenuItem*>(node) != nullptr) box = node;
  if (const auto* panel = dynamic_cast<const TextPanel*>(node); panel != nullptr && panel->getFrame() != nullptr) {
    box = panel->getFrame();
  }
  if (const auto* label = dynamic_cast<const engine::Label*>(node); label != nullptr && !label->getString().empty()) {
    const engine::Rect text = worldBox(label);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    if (text.getMinX() < -kSlack || text.getMaxX() > screen.width + kSlack) {
      out.push_back(describe(label, "leaves the screen", text.size.width, screen.width));
    }
    if (box != nullptr) {
      const engine::Rect room = worldBox(box);
      if (text.getMinX() < room.getMinX() - kSlack || text.getMaxX() > room.getMaxX() + kSlack) {
        out.push_back(describe(label, "is wider than its box", text.size.width, room.size.width));
      }
    }
    const float limit = getLabelMarker(label, "w:");
    if (limit > 0 && getWidth(label) > limit + kSlack) {
      out.push_back(describe(label, "is wider than its limit", getWidth(label), limit));
    }
  }
  for (const engine::Node* child : node->getChildren()) collectOverflows(child, box, out);
}

}  // namespace detail

// One line for every label under root that is wider than the room it has; empty when all fit.
inline std::vector<std::string> labelsWiderThanTheirBox(const engine::Node* root) {
  std::vector<std::string> out;
  if (root != nullptr) detail::collectOverflows(root, nullptr, out);
  return out;
}

}  // namespace testsupport
