#pragma once
// The running scene drawn again offscreen by the software renderer, written where a person can open it, read
// back and checked as every screen's picture is: the frame's size, and far from blank.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Texture.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "support/engine/PictureRegions.h"

namespace testsupport {

// Writes <folder>/<name>.png and returns the picture as read back; an empty one after a reported failure.
inline engine::Image checkedSceneScreenshot(const std::string& folder, const std::string& name,
                                            engine::RenderBackend& restore, engine::Size frame) {
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + name + ".png";
  engine::Image image;
  if (!engine::SdlRenderBackend::saveSceneScreenshot(path, restore)) {
    ADD_FAILURE() << "no screenshot written to " << path;
    return image;
  }
  if (!engine::decodePngRgba(path, image)) {
    ADD_FAILURE() << "the screenshot " << path << " does not read back";
    return engine::Image{};
  }
  EXPECT_EQ(image.width, static_cast<int>(frame.width)) << path;
  EXPECT_EQ(image.height, static_cast<int>(frame.height)) << path;
  EXPECT_GT(variedPercent(image, engine::Rect(0, 0, frame.width, frame.height)), 20) << path << " is nearly blank";
  return image;
}

}  // namespace testsupport
