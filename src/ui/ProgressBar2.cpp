#include "ui/ProgressBar2.h"

#include <algorithm>

#include "engine/ClippingNode.h"

void ProgressBar2::setValue(float v) { value = clampToRange(v); }

void ProgressBar2::setMinMax(float minValue, float maxValue) {
  minimum = minValue;
  maximum = maxValue;
  setValue(value);
}

void ProgressBar2::setContentSize(const engine::Size& size) {
  NineSliceSprite::setContentSize(size);
  // Also reached while the bar is being built, before its parts exist.
  for (engine::Node* part :
       {static_cast<engine::Node*>(front), static_cast<engine::Node*>(clipShape), static_cast<engine::Node*>(fill)}) {
    if (part != nullptr) part->setContentSize(size);
  }
  if (clipper != nullptr) setValue(value);
}

void ProgressBar2::setForeSpriteVisible(bool visible) {
  if (front != nullptr) front->setOpacity(visible ? 255 : 0);
}

float ProgressBar2::getShare() const {
  if (!(maximum > minimum)) return 0;
  return (value - minimum) / (maximum - minimum);
}

float ProgressBar2::clampToRange(float v) const {
  // max before min: a reversed range pins the value to the minimum instead of failing.
  return std::max(std::min(v, maximum), minimum);
}
