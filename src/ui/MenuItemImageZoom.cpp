/*
 * Builds a button from up to three stretchable pictures and keeps them and the caption in step
 * with its size. Resizing and cap insets go to each picture that exists.
 */
#include "ui/MenuItemImageZoom.h"

#include "engine/NineSliceSprite.h"
#include "ui/NodeHelpers.h"

void MenuItemImageZoom::setContentSize(const engine::Size& size) {
  // Read before the base class stores the new size. A caption at (100, 50) in a 200 by 100 button
  // has fractions 0.5 and 0.5, so at 300 by 80 it moves to (150, 40).
  const engine::Size old = getContentSize();
  if (engine::Node* caption = getChildByTag(kCaptionTag)) {
    const engine::Vec2 at = caption->getPosition();
    // A zero old side has no fraction, so the caption goes to 0 on that axis.
    const float fx = old.width != 0 ? at.x / old.width : 0;
    const float fy = old.height != 0 ? at.y / old.height : 0;
    caption->setPosition(fx * size.width, fy * size.height);
  }
  for (engine::Node* picture : {getNormalImage(), getSelectedImage(), getDisabledImage()}) {
    if (picture != nullptr) picture->setContentSize(size);
  }
  SpriteMenuItem::setContentSize(size);
}

void MenuItemImageZoom::setZoomScale(float) {}

bool MenuItemImageZoom::initWithNormalImage(const char* normal, const char* selected, const char* disabled,
                                            engine::MenuCallback callback) {
  savedScale = 1.0f;
  return initWithImages(createSprite<engine::NineSliceSprite>(normal), createSprite<engine::NineSliceSprite>(selected),
                        createSprite<engine::NineSliceSprite>(disabled), std::move(callback));
}

bool MenuItemImageZoom::initWithNormalImage(const char*, const char*, const char*) { return false; }

void MenuItemImageZoom::setCapInsets(const engine::Rect& insets) {
  for (engine::Node* picture : {getNormalImage(), getSelectedImage(), getDisabledImage()}) {
    // The cast also filters out empty picture slots.
    if (auto* slice = dynamic_cast<engine::NineSliceSprite*>(picture)) slice->setCapInsets(insets);
  }
}
