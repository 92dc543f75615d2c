#pragma once
// The button base: three nine-slice pictures (normal, pressed, disabled) with shared cap insets, and a
// resize that keeps the caption (child tag 1005) at the same place relative to the button.
#include "engine/EngineFwd.h"
#include "engine/Menu.h"
#include "engine/Types.h"

class MenuItemImageZoom : public engine::SpriteMenuItem {
 public:
  // The caption label that the button factories put on a button.
  static constexpr int kCaptionTag = 1005;

  void setContentSize(const engine::Size& size) override;
  virtual void setZoomScale(float zoom);
  // Names may be null (no picture in that slot); each picture comes from a file of that name when there
  // is one, else from the cached sprite frame.
  virtual bool initWithNormalImage(const char* normal, const char* selected, const char* disabled,
                                   engine::MenuCallback callback);
  // Refused: an item always has a callback.
  virtual bool initWithNormalImage(const char* normal, const char* selected, const char* disabled);
  virtual void setCapInsets(const engine::Rect& insets);

  float getSavedScale() const { return savedScale; }

 protected:
  MenuItemImageZoom() = default;

  float savedScale = 1.0f;
};
