/*
 * Runs a menu button through press, release and activation. A press records the rest scale and
 * starts a tagged zoom and, with moving on, a tagged slide; a plain release animates back to the
 * recorded values, while activation stops all actions and restores the rest scale at once. The
 * tags let a new animation find and replace the running one of its kind. Picture changes that keep
 * the look read the item's size first, then reapply it with the stored cap insets.
 */
#include "ui/MenuItemImageZoom2.h"

#include <algorithm>

#include "app/GameApp.h"
#include "engine/Action.h"
#include "engine/NineSliceSprite.h"
#include "engine/RefCounted.h"
#include "ui/NodeHelpers.h"

MenuItemImageZoom2* MenuItemImageZoom2::create(const char* normal, const char* selected, const char* disabled,
                                               engine::MenuCallback callback) {
  auto* item = new MenuItemImageZoom2();
  return engine::autoreleasedOrNull(item, item->initWithNormalImage(normal, selected, disabled, std::move(callback)));
}

bool MenuItemImageZoom2::initWithNormalImage(const char* normal, const char* selected, const char* disabled,
                                             engine::MenuCallback callback) {
  if (!MenuItemImageZoom::initWithNormalImage(normal, selected, disabled, std::move(callback))) return false;
  scaleOriginX = getScaleX();
  scaleOriginY = getScaleY();
  zoomTargetX = 1.0f;
  zoomTargetY = 1.0f;
  // The normal picture's name heads the swap list. With a null name the list stays empty, and
  // swapNormalImage does nothing until addNormalImage adds a name.
  normalImageNames.clear();
  if (normal != nullptr) normalImageNames.emplace_back(normal);
  return true;
}

// The form without a callback always fails, so an item is set up through the four-argument form,
// as create does.
bool MenuItemImageZoom2::initWithNormalImage(const char*, const char*, const char*) { return false; }

void MenuItemImageZoom2::selected() {
  if (!isEnabled()) return;
  MenuItemImageZoom::selected();
  // The release animation carries the same tag, so a press during it also lands here. Reading the
  // scale now would store a half-finished value as the rest scale, and repeated presses would make
  // the button drift.
  if (engine::Action* zoom = getActionByTag(kZoomActionTag)) {
    // Pressed again while the zoom still runs: aim for the same targets from where it is now.
    stopAction(zoom);
  } else {
    scaleOriginX = getScaleX();
    scaleOriginY = getScaleY();
    // Unequal axes have no single scale to save, so each target comes from its own axis: a rest
    // scale of 0.8 by 1.0 with zoomScale 1.1 aims for 0.88 by 1.1.
    if (scaleOriginX != scaleOriginY) {
      savedScale = 1.0f;
      zoomTargetX = scaleOriginX * zoomScale;
      zoomTargetY = scaleOriginY * zoomScale;
    } else {
      savedScale = getScale();
      zoomTargetX = savedScale * zoomScale;
      zoomTargetY = savedScale * zoomScale;
    }
  }
  engine::Action* zoomTo = engine::ScaleTo::create(kAnimationSeconds, zoomTargetX, zoomTargetY);
  zoomTo->setTag(kZoomActionTag);
  runAction(zoomTo);
  selectedStatus = true;
  // Runs the base activation on the press itself; activate() then skips its own base call, so one
  // click does not activate twice.
  if (activateAsSelected) MenuItem::activate();
  if (moveEnabled) {
    stopActionByTag(kMoveActionTag);
    // Starting from the origin keeps quick presses from adding up: with origin (100, 50) and delta
    // (0, 20) the slide ends at (100, 70) every time.
    setPosition(moveOrigin);
    engine::Action* slide = engine::MoveTo::create(kAnimationSeconds, moveOrigin + moveDelta);
    slide->setTag(kMoveActionTag);
    runAction(slide);
  }
}

void MenuItemImageZoom2::unselected() { unselected(false); }

void MenuItemImageZoom2::unselected(bool keepPosition) {
  if (isEnabled()) {
    MenuItemImageZoom::unselected();
    if (!keepPosition) {
      stopActionByTag(kZoomActionTag);
      engine::Action* zoomBack = engine::ScaleTo::create(kAnimationSeconds, scaleOriginX, scaleOriginY);
      zoomBack->setTag(kZoomActionTag);
      runAction(zoomBack);
      if (moveEnabled) {
        stopActionByTag(kMoveActionTag);
        engine::Action* slideBack = engine::MoveTo::create(kAnimationSeconds, moveOrigin);
        slideBack->setTag(kMoveActionTag);
        runAction(slideBack);
      }
    }
  }
  // Cleared for a disabled item too, since it may have been turned off while pressed.
  selectedStatus = false;
}

void MenuItemImageZoom2::activate() {
  if (!isEnabled()) return;
  // Stopped before the scale is set, otherwise a running zoom would overwrite the restored value
  // on its next step.
  stopAllActions();
  setScaleX(scaleOriginX);
  setScaleY(scaleOriginY);
  if (!activateAsSelected) MenuItemImageZoom::activate();
  if (moveEnabled && moveType == MenuImageMoveSnap) setPosition(moveOrigin);
  if (disabledAsActivated) setEnabled(false);
  if (normalImageSwap) swapNormalImage();
  GameApp::playSound("click", 1.0f);
}

void MenuItemImageZoom2::setEnabled(bool enabled) {
  const bool wasEnabled = isEnabled();
  MenuItemImageZoom::setEnabled(enabled);
  // Acts only on the change from enabled to disabled; disabling again leaves the item's actions
  // and scale alone.
  if (wasEnabled && !enabled) {
    stopAllActions();
    setScaleX(scaleOriginX);
    setScaleY(scaleOriginY);
  }
}

void MenuItemImageZoom2::setZoomScale(float zoom) { zoomScale = zoom; }

void MenuItemImageZoom2::updateScaleOrigin() {
  scaleOriginX = getScaleX();
  scaleOriginY = getScaleY();
}

// Initialisation does not set moveOrigin, so call this once the item is placed and before a press
// with moving on; a later relocation needs it again.
void MenuItemImageZoom2::updateMoveOrigin() { moveOrigin = getPosition(); }

void MenuItemImageZoom2::setCapInsets(const engine::Rect& insets) {
  capInsets = insets;
  MenuItemImageZoom::setCapInsets(insets);
}

engine::Node* MenuItemImageZoom2::getImage(MenuImageType type) const {
  switch (type) {
    case MenuImageNormal:
      return getNormalImage();
    case MenuImageSelected:
      return getSelectedImage();
    case MenuImageDisabled:
      return getDisabledImage();
  }
  return nullptr;
}

void MenuItemImageZoom2::putImage(MenuImageType type, engine::Node* picture) {
  switch (type) {
    case MenuImageNormal:
      setNormalImage(picture);
      break;
    case MenuImageSelected:
      setSelectedImage(picture);
      break;
    case MenuImageDisabled:
      setDisabledImage(picture);
      break;
  }
}

void MenuItemImageZoom2::setImage(MenuImageType type, engine::NineSliceSprite* picture, bool keepLook) {
  if (!keepLook) {
    putImage(type, picture);
    return;
  }
  const engine::Size size = getContentSize();
  if (picture != nullptr) {
    if (auto* old = dynamic_cast<engine::NineSliceSprite*>(getImage(type))) {
      picture->setFlippedX(old->isFlippedX());
      picture->setFlippedY(old->isFlippedY());
    }
  }
  putImage(type, picture);
  setCapInsets(capInsets);
  // Sets the item and every picture, the new one included.
  setContentSize(size);
}

void MenuItemImageZoom2::setImage(MenuImageType type, const char* name) {
  if (engine::NineSliceSprite* picture = createSprite<engine::NineSliceSprite>(name)) setImage(type, picture, true);
}

void MenuItemImageZoom2::removeImage(MenuImageType type) { putImage(type, nullptr); }

void MenuItemImageZoom2::addNormalImage(const char* name) {
  if (name != nullptr) normalImageNames.emplace_back(name);
}

void MenuItemImageZoom2::swapNormalImage() {
  if (normalImageNames.empty()) return;
  const engine::Size size = getContentSize();
  const size_t count = normalImageNames.size();
  size_t candidate = 0;
  bool flippedX = false;
  bool flippedY = false;
  const std::string* currentName = nullptr;
  if (auto* current = dynamic_cast<engine::NineSliceSprite*>(getNormalImage())) {
    currentName = &current->getSourceName();
    const auto found = std::find(normalImageNames.begin(), normalImageNames.end(), *currentName);
    // Starts just after the current name and wraps round: with a, b, c and b showing, c is tried
    // first, then a. A current name outside the list starts at the first entry.
    if (found != normalImageNames.end()) {
      candidate = (static_cast<size_t>(found - normalImageNames.begin()) + 1) % count;
    }
    flippedX = current->isFlippedX();
    flippedY = current->isFlippedY();
  }
  // Copied: the current picture (and its name) goes away when the new one is put in.
  const std::string current = currentName != nullptr ? *currentName : std::string();
  const bool hasCurrent = currentName != nullptr;
  for (size_t i = 0; i < count; ++i) {
    const std::string& name = normalImageNames[(candidate + i) % count];
    if (hasCurrent && name == current) continue;
    engine::NineSliceSprite* picture = createSprite<engine::NineSliceSprite>(name.c_str());
    // A name without a picture is passed over; if none can be made, the current picture stays.
    if (picture == nullptr) continue;
    picture->setFlippedX(flippedX);
    picture->setFlippedY(flippedY);
    setNormalImage(picture);
    if (auto* slice = dynamic_cast<engine::NineSliceSprite*>(getNormalImage())) slice->setCapInsets(capInsets);
    setContentSize(size);
    return;
  }
}
