#include "desktop/FocusRing.h"

#include <cjson/cJSON.h>

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/DrawNode.h"

namespace desktop {

namespace {

// look.md's highlight glow on the walnut of the panels: it reads on the felt, on cream buttons and on cards.
constexpr engine::Color4F kGold{0xF2 / 255.0f, 0xC1 / 255.0f, 0x4E / 255.0f, 1};
constexpr engine::Color4F kWalnut{0x3B / 255.0f, 0x2A / 255.0f, 0x20 / 255.0f, 1};

std::string classNameOf(const engine::Node& node) {
  const char* mangled = typeid(node).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? readable.get() : mangled;
}

// A closed frame of four lines, each run past the corners by half its width so the corners are filled.
void frame(engine::DrawNode& lines, const engine::Rect& box, const engine::Color4F& colour) {
  const float half = lines.getLineWidth() / 2;
  const float left = box.getMinX(), right = box.getMaxX(), bottom = box.getMinY(), top = box.getMaxY();
  lines.drawLine({left - half, bottom}, {right + half, bottom}, colour);
  lines.drawLine({left - half, top}, {right + half, top}, colour);
  lines.drawLine({left, bottom - half}, {left, top + half}, colour);
  lines.drawLine({right, bottom - half}, {right, top + half}, colour);
}

}  // namespace

FocusRing* FocusRing::create() {
  auto* ring = new FocusRing();
  return engine::autoreleasedOrNull(ring, ring->init());
}

bool FocusRing::init() {
  if (!Node::init()) return false;
  setName(kName);
  rim_ = engine::DrawNode::create(kRimWidth);
  gold_ = engine::DrawNode::create(kGoldWidth);
  if (rim_ == nullptr || gold_ == nullptr) return false;
  addChild(rim_, 0);
  addChild(gold_, 1);
  return true;
}

void FocusRing::surround(const engine::Node& target, const engine::Rect& worldBox, engine::Vec2 pressPoint) {
  targetPath_ = childPathOf(target);
  targetTag_ = target.getTag();
  targetClass_ = classNameOf(target);
  targetName_ = target.getName();
  pressPoint_ = pressPoint;
  if (worldBox == box_ && rim_->getLineCount() > 0) return;
  box_ = worldBox;
  // The ring's own box is the frame's outer edge, so the dump shows where it is drawn.
  const float outer = kGap + kRimWidth;
  setPosition(worldBox.getMinX() - outer, worldBox.getMinY() - outer);
  setContentSize(engine::Size(worldBox.size.width + 2 * outer, worldBox.size.height + 2 * outer));
  // Both frames run along the same middle line: the rim shows as a dark edge on both sides of the gold.
  const engine::Rect around(kRimWidth / 2, kRimWidth / 2, worldBox.size.width + 2 * kGap + kRimWidth,
                            worldBox.size.height + 2 * kGap + kRimWidth);
  rim_->clear();
  gold_->clear();
  frame(*rim_, around, kWalnut);
  frame(*gold_, around, kGold);
}

void FocusRing::addDumpFields(cJSON* object) const {
  cJSON* target = cJSON_AddObjectToObject(object, "focusTarget");
  cJSON* path = cJSON_AddArrayToObject(target, "path");
  for (int index : targetPath_) cJSON_AddItemToArray(path, cJSON_CreateNumber(index));
  cJSON_AddNumberToObject(target, "tag", targetTag_);
  cJSON_AddStringToObject(target, "class", targetClass_.c_str());
  cJSON_AddStringToObject(target, "name", targetName_.c_str());
  cJSON* point = cJSON_AddObjectToObject(object, "focusPoint");
  cJSON_AddNumberToObject(point, "x", pressPoint_.x);
  cJSON_AddNumberToObject(point, "y", pressPoint_.y);
}

std::vector<int> childPathOf(const engine::Node& node) {
  std::vector<int> path;
  for (const engine::Node* n = &node; n->getParent() != nullptr; n = n->getParent()) {
    const std::vector<engine::Node*>& siblings = n->getParent()->getChildren();
    path.push_back(static_cast<int>(std::find(siblings.begin(), siblings.end(), n) - siblings.begin()));
  }
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace desktop
