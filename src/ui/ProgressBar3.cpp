/*
 * Builds a bar from two pictures and redraws its fill whenever a value is set. initWithNames
 * assembles track, clipping node, fill and front in that order and ends in setValue, which the
 * base class also calls after a change of limits or size. A missing track picture stops the build,
 * while a missing fill or front leaves that part null.
 */
#include "ui/ProgressBar3.h"

#include "engine/ClippingNode.h"
#include "engine/Files.h"
#include "engine/RefCounted.h"
#include "engine/SpriteFrame.h"
#include "ui/NodeHelpers.h"

ProgressBar3* ProgressBar3::create(const std::string& background, const std::string& fillName,
                                   const engine::Rect& insets) {
  auto* bar = new ProgressBar3();
  return engine::autoreleasedOrNull(bar, bar->initWithNames(background, fillName, insets));
}

bool ProgressBar3::initWithNames(const std::string& background, const std::string& fillName, engine::Rect insets) {
  backgroundName = background;
  frontName = background;
  fillPictureName = fillName;

  bool loaded = false;
  if (engine::Files::getInstance()->fileExists(background)) loaded = initWithFile(background);
  if (!loaded) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getFrame(background);
    loaded = frame != nullptr && initWithFrame(frame, background);
  }
  if (!loaded) return false;

  const engine::Size picture = getOriginalSize();
  // A picture 100 wide and 20 high gets caps 20 wide at both ends and a centre 60 wide.
  if (insets.size.width == 0) {
    insets = engine::Rect(picture.height, 0, picture.width - 2 * picture.height, picture.height);
  }
  setCapInsets(insets);

  clipShape = createSprite<engine::NineSliceSprite>(background.c_str());
  if (clipShape == nullptr) return false;
  clipShape->setCapInsets(insets);
  clipShape->setAnchorPoint(engine::Vec2(0, 0));
  clipper = engine::ClippingNode::create(clipShape);
  if (clipper == nullptr) return false;
  clipper->setAnchorPoint(engine::Vec2(0, 0));
  addChild(clipper, kClipperTag, kClipperTag);

  fill = createSprite<engine::NineSliceSprite>(fillName.c_str());
  if (fill != nullptr) {
    fill->setAnchorPoint(engine::Vec2(0, 0));
    clipper->addChild(fill);
  }

  front = createSprite<engine::NineSliceSprite>(background.c_str());
  if (front != nullptr) {
    front->setCapInsets(insets);
    front->setAnchorPoint(engine::Vec2(0, 0));
    front->setOpacity(0);
    addChild(front, kFrontTag, kFrontTag);
  }

  minimum = 0;
  maximum = 100;
  value = 0;
  setValue(0);
  return true;
}

void ProgressBar3::setValue(float v) {
  ProgressBar2::setValue(v);
  // Before the clipper exists the value is only stored, as nothing can hold a fill yet.
  if (clipper == nullptr) return;
  // Each cut starts from a full picture, since cutting the old fill again would shrink it twice.
  // At a share of 0.25, a texture 200 wide is cut to 50 and covers a quarter of the bar.
  engine::NineSliceSprite* fresh = createSprite<engine::NineSliceSprite>(fillPictureName.c_str());
  if (fresh == nullptr) return;
  const float share = getShare();
  const engine::Rect texture = fresh->getTextureRect();
  fresh->setTextureRect(
      engine::Rect(texture.origin.x, texture.origin.y, share * texture.size.width, texture.size.height));
  const engine::Size size = getContentSize();
  fresh->setContentSize(engine::Size(share * size.width, size.height));
  fresh->setAnchorPoint(engine::Vec2(0, 0));
  // The old fill goes only once its replacement exists, so a failed load leaves it shown.
  if (fill != nullptr) clipper->removeChild(fill);
  fill = fresh;
  clipper->addChild(fill);
}
