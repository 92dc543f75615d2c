#pragma once
// The progress bar built from picture names: the track (also the clipping shape and the front) and the fill,
// which is cut to the value's share rather than squeezed.
#include <string>

#include "engine/Types.h"
#include "ui/ProgressBar2.h"

class ProgressBar3 : public ProgressBar2 {
 public:
  // Pictures come from a file of that name when there is one, else from the cached sprite frame. A zero-width
  // rectangle means caps as wide as the picture is high. Null when the track picture is missing.
  static ProgressBar3* create(const std::string& background, const std::string& fillName, const engine::Rect& insets);

  bool initWithNames(const std::string& background, const std::string& fillName, engine::Rect insets);
  // Replaces the fill by a fresh picture cut to the clamped value's share.
  void setValue(float value) override;

  const std::string& getBackgroundName() const { return backgroundName; }
  const std::string& getFrontName() const { return frontName; }
  const std::string& getFillName() const { return fillPictureName; }

 protected:
  ProgressBar3() = default;

  std::string backgroundName;
  std::string frontName;
  std::string fillPictureName;
};
