#pragma once
// A value between a minimum and a maximum shown as the filled share of a stretchable bar: the bar shows the
// track, a clipping node (child 1) holds the fill, a transparent front picture (child 2) lies on top.
#include "engine/EngineFwd.h"
#include "engine/NineSliceSprite.h"
#include "engine/Types.h"

class ProgressBar2 : public engine::NineSliceSprite {
 public:
  static constexpr int kClipperTag = 1;
  static constexpr int kFrontTag = 2;

  // Clamps into [minimum, maximum] and stores the value; subclasses redraw the fill from it.
  virtual void setValue(float value);
  // Stores both limits, then applies the current value again (clamped to the new range).
  void setMinMax(float minimum, float maximum);
  // The bar, the front, the clipping shape and the fill all take the size; the fill keeps its share.
  void setContentSize(const engine::Size& size) override;
  void setForeSpriteVisible(bool visible);

  float getValue() const { return value; }
  float getMinimum() const { return minimum; }
  float getMaximum() const { return maximum; }
  // The filled share of the current value, 0 to 1; 0 when the range is empty.
  float getShare() const;

  engine::NineSliceSprite* getFront() const { return front; }
  engine::NineSliceSprite* getClipShape() const { return clipShape; }
  engine::ClippingNode* getClipper() const { return clipper; }
  engine::NineSliceSprite* getFill() const { return fill; }

 protected:
  ProgressBar2() = default;

  float clampToRange(float v) const;

  engine::NineSliceSprite* front = nullptr;
  engine::NineSliceSprite* clipShape = nullptr;
  engine::ClippingNode* clipper = nullptr;
  engine::NineSliceSprite* fill = nullptr;
  float minimum = 0;
  float maximum = 100;
  float value = 0;
};
