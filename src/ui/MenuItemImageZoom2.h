#pragma once
// Every button on screen: zooms while pressed, can slide while pressed (a lifted card), fire on press,
// disable itself once activated, cycle its normal picture, and plays the click sound on activation.
#include <string>
#include <vector>

#include "ui/MenuItemImageZoom.h"

enum MenuImageType { MenuImageNormal = 0, MenuImageSelected = 1, MenuImageDisabled = 2 };

// What happens to the position on activation: slide back when released, or also snap back at once.
enum MenuImageMove { MenuImageMoveBack = 0, MenuImageMoveSnap = 1 };

class MenuItemImageZoom2 : public MenuItemImageZoom {
 public:
  static constexpr int kZoomActionTag = static_cast<int>(0xc0c05002u);
  static constexpr int kMoveActionTag = static_cast<int>(0xc0c05003u);
  static constexpr float kAnimationSeconds = 0.1f;

  // Null when initialisation fails. Names may be null.
  static MenuItemImageZoom2* create(const char* normal, const char* selected, const char* disabled,
                                    engine::MenuCallback callback);

  bool initWithNormalImage(const char* normal, const char* selected, const char* disabled,
                           engine::MenuCallback callback) override;
  bool initWithNormalImage(const char* normal, const char* selected, const char* disabled) override;

  // Press, release and activation.
  void selected() override;
  void unselected() override;
  // keepPosition leaves scale and position where the press put them (the menu activates right after).
  void unselected(bool keepPosition);
  void activate() override;
  // Turning it off stops its animations and restores its rest scale, not its position.
  void setEnabled(bool enabled) override;

  void setZoomScale(float zoom) override;
  float getZoomScale() const { return zoomScale; }
  void updateScaleOrigin();
  engine::Vec2 getScaleOrigin() const { return {scaleOriginX, scaleOriginY}; }
  void setActivateAsSelected(bool value) { activateAsSelected = value; }
  bool getSelectedStatus() const { return selectedStatus; }
  void setNormalImageSwap(bool value) { normalImageSwap = value; }
  void setDisabledAsActivated(bool value) { disabledAsActivated = value; }

  void setMoveEnabled(bool value) { moveEnabled = value; }
  void setMoveDelta(engine::Vec2 delta) { moveDelta = delta; }
  void updateMoveOrigin();
  engine::Vec2 getMoveOrigin() const { return moveOrigin; }
  void setMoveType(MenuImageMove type) { moveType = type; }

  // Also remembered and reapplied to every picture put in later.
  void setCapInsets(const engine::Rect& insets) override;
  const engine::Rect& getCapInsets() const { return capInsets; }

  // keepLook: the new picture takes the old one's mirroring, the cap insets and the item's size.
  void setImage(MenuImageType type, engine::NineSliceSprite* picture, bool keepLook);
  // Nothing happens when there is no picture of that name.
  void setImage(MenuImageType type, const char* name);
  void removeImage(MenuImageType type);
  void addNormalImage(const char* name);
  const std::vector<std::string>& getNormalImageNames() const { return normalImageNames; }
  // Shows the next normal picture of the list that exists, keeping size, insets and mirroring.
  void swapNormalImage();

 protected:
  MenuItemImageZoom2() = default;

  float zoomScale = 1.0f;
  float scaleOriginX = 1.0f;
  float scaleOriginY = 1.0f;
  float zoomTargetX = 1.0f;
  float zoomTargetY = 1.0f;
  bool activateAsSelected = false;
  bool selectedStatus = false;
  bool moveEnabled = false;
  engine::Vec2 moveOrigin;
  engine::Vec2 moveDelta;
  MenuImageMove moveType = MenuImageMoveBack;
  engine::Rect capInsets;
  std::vector<std::string> normalImageNames;
  bool normalImageSwap = false;
  bool disabledAsActivated = false;

 private:
  engine::Node* getImage(MenuImageType type) const;
  void putImage(MenuImageType type, engine::Node* picture);
};
