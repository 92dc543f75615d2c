#pragma once
// The frame (pixels, y down) and the design space mapped onto it by a resolution policy.
#include <string>

#include "engine/EngineFwd.h"
#include "engine/RefCounted.h"
#include "engine/Types.h"

namespace engine {

enum class ResolutionPolicy { FixedHeight, FixedWidth };

struct ContextAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class View : public RefCounted {
 public:
  // Without a window backend installed by the host this is a headless view of the default frame size.
  static View* create(const std::string& title);
  static View* createHeadless(const std::string& title, Size framePixels);
  static void setContextAttributes(const ContextAttributes& attributes);
  static ContextAttributes getContextAttributes();
  static constexpr Size kDefaultFrameSize{1280, 720};

  const std::string& getTitle() const { return title_; }
  Size getFrameSize() const { return frameSize_; }
  // Keeps design size and policy; a dimension <= 0 is ignored.
  void setFrameSize(float width, float height);
  void setDesignResolution(float width, float height, ResolutionPolicy policy);
  // The visible size once a policy applies (the design size along the fixed axis).
  Size getDesignResolution() const { return visibleSize_; }
  Size getVisibleSize() const { return visibleSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  // Frame pixels per design unit.
  float getScale() const { return scale_; }

  Vec2 frameToWorld(Vec2 pixels) const;
  Vec2 worldToFrame(Vec2 world) const;
  // Converts to world and dispatches through the director's input dispatcher at once.
  void handleTouch(TouchPhase phase, int id, Vec2 pixels);

 protected:
  View(const std::string& title, Size framePixels);

 private:
  void recompute();

  std::string title_;
  Size frameSize_;
  Size designSize_;
  bool hasDesign_ = false;
  ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
  Size visibleSize_;
  float scale_ = 1;
};

}  // namespace engine
