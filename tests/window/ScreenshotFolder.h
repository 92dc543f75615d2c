#pragma once
// Where the window tests leave their screenshots: build/screenshots/window-<name>.png.
#include <filesystem>
#include <string>

namespace windowtest {

inline std::string screenshotPath(const std::string& name) {
  std::error_code ignored;
  std::filesystem::create_directories(SPADES_SCREENSHOT_DIR, ignored);
  return std::string(SPADES_SCREENSHOT_DIR) + "/window-" + name + ".png";
}

}  // namespace windowtest
