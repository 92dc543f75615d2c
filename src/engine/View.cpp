/*
 * Holds the mapping between the frame, in pixels with y down, and a design space with y up. Every
 * setter that changes the frame size, design size or policy ends in recompute(), which derives
 * scale_ and visibleSize_. The two conversions read only those derived values, and handleTouch()
 * runs a touch through one of them before dispatching it.
 */
#include "engine/View.h"

#include "engine/Director.h"
#include "engine/DrawRevision.h"
#include "engine/InputDispatcher.h"

namespace engine {

namespace {
ContextAttributes& contextAttributes() {
  static ContextAttributes attributes;
  return attributes;
}
}  // namespace

View* View::create(const std::string& title) { return createHeadless(title, kDefaultFrameSize); }

View* View::createHeadless(const std::string& title, Size framePixels) {
  // One bad dimension replaces both, so the default's proportions are kept.
  if (framePixels.width <= 0 || framePixels.height <= 0) framePixels = kDefaultFrameSize;
  View* view = new View(title, framePixels);
  view->autorelease();
  return view;
}

void View::setContextAttributes(const ContextAttributes& attributes) { contextAttributes() = attributes; }

ContextAttributes View::getContextAttributes() { return contextAttributes(); }

View::View(const std::string& title, Size framePixels) : title_(title), frameSize_(framePixels) { recompute(); }

void View::setFrameSize(float width, float height) {
  if (width > 0) frameSize_.width = width;
  if (height > 0) frameSize_.height = height;
  recompute();
}

void View::setDesignResolution(float width, float height, ResolutionPolicy policy) {
  if (width <= 0 || height <= 0) return;
  designSize_ = {width, height};
  policy_ = policy;
  hasDesign_ = true;
  recompute();
}

// A 960x640 design in a 1280x720 frame gives, with FixedHeight, scale 720/640 = 1.125 and about
// 1138x640 visible; with FixedWidth, scale 1.333 and 960x540.
void View::recompute() {
  noteDrawChange();
  if (!hasDesign_) {
    scale_ = 1;
    visibleSize_ = frameSize_;
    return;
  }
  if (policy_ == ResolutionPolicy::FixedHeight) {
    scale_ = frameSize_.height / designSize_.height;
    visibleSize_ = {frameSize_.width / scale_, designSize_.height};
  } else {
    scale_ = frameSize_.width / designSize_.width;
    visibleSize_ = {designSize_.width, frameSize_.height / scale_};
  }
}

// The flip uses the visible height, so pixel y 0 lands on the top edge of the visible area.
Vec2 View::frameToWorld(Vec2 pixels) const { return {pixels.x / scale_, visibleSize_.height - pixels.y / scale_}; }

Vec2 View::worldToFrame(Vec2 world) const { return {world.x * scale_, (visibleSize_.height - world.y) * scale_}; }

void View::handleTouch(TouchPhase phase, int id, Vec2 pixels) {
  Director::getInstance()->getInputDispatcher()->dispatchTouch(phase, id, frameToWorld(pixels));
}

}  // namespace engine
