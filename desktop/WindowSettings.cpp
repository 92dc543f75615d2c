/*
 * Stores the window's rectangle and full-screen flag as a small JSON document, and works out where
 * the next window opens. A file that is missing, incomplete or out of range reads as no settings
 * at all, and placeWindow then answers with the default size. Saved settings are checked against
 * the displays present now, so a window is not opened on a screen that has gone.
 */
#include "desktop/WindowSettings.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "storage/AtomicFile.h"

namespace desktop {

namespace {

bool readInt(const cJSON* object, const char* key, int& out) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
  if (!cJSON_IsNumber(item)) return false;
  const double value = item->valuedouble;
  // Whole numbers within the desktop's reach only: a coordinate beyond that is no screen's.
  if (value != static_cast<double>(static_cast<long long>(value)) || value < -1e6 || value > 1e6) return false;
  out = static_cast<int>(value);
  return true;
}

long long overlapArea(const ScreenRect& a, const ScreenRect& b) {
  const long long width = std::min<long long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const long long height = std::min<long long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  // Both sides are tested before multiplying, because rectangles apart on both axes give two
  // negative lengths whose product would look like an overlap.
  return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

std::optional<WindowSettings> parseWindowSettings(std::string_view text) {
  cJSON* root = cJSON_ParseWithLength(text.data(), text.size());
  if (root == nullptr) return std::nullopt;
  WindowSettings settings;
  const cJSON* fullScreen = cJSON_GetObjectItemCaseSensitive(root, "fullScreen");
  // The chain stops at the first key that is missing or of the wrong type, and its result is kept
  // so that root is freed on every path.
  const bool whole = cJSON_IsObject(root) && readInt(root, "x", settings.window.x) &&
                     readInt(root, "y", settings.window.y) && readInt(root, "width", settings.window.width) &&
                     readInt(root, "height", settings.window.height) && cJSON_IsBool(fullScreen);
  // fullScreen points into root, so it has to be read before the delete.
  if (whole) settings.fullScreen = cJSON_IsTrue(fullScreen);
  cJSON_Delete(root);
  if (!whole) return std::nullopt;
  // Only the size is limited here; whether the position makes sense depends on the displays and is
  // left to placeWindow.
  for (const int side : {settings.window.width, settings.window.height}) {
    if (side < kMinWindowSide || side > kMaxWindowSide) return std::nullopt;
  }
  return settings;
}

std::string windowSettingsDocument(const WindowSettings& settings) {
  char text[200];
  std::snprintf(text, sizeof text,
                "{\n  \"x\": %d,\n  \"y\": %d,\n  \"width\": %d,\n  \"height\": %d,\n  \"fullScreen\": %s\n}\n",
                settings.window.x, settings.window.y, settings.window.width, settings.window.height,
                settings.fullScreen ? "true" : "false");
  return text;
}

std::optional<WindowSettings> readWindowSettings(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return parseWindowSettings(text.str());
}

bool writeWindowSettings(const std::string& path, const WindowSettings& settings) {
  return AtomicFile::replace(path, windowSettingsDocument(settings));
}

WindowPlacement placeWindow(const std::optional<WindowSettings>& saved, const std::vector<ScreenRect>& displays,
                            int defaultWidth, int defaultHeight) {
  WindowPlacement fallback;
  fallback.window = {0, 0, defaultWidth, defaultHeight};
  if (!saved) return fallback;
  const ScreenRect& window = saved->window;
  const ScreenRect* home = nullptr;
  long long best = 0;
  for (const ScreenRect& display : displays) {
    const long long area = overlapArea(window, display);
    // On a tie the earlier display wins, and a display without overlap is never chosen, so home
    // stays null when the window touches none.
    if (area > best) {
      best = area;
      home = &display;
    }
  }
  // Less than a quarter on any display is a window left on a screen that is no longer there.
  const long long whole = static_cast<long long>(window.width) * window.height;
  // A 1280 x 720 window covers 921600 units, so at least 230400 must lie on one display; exactly a
  // quarter is enough.
  if (home == nullptr || best * 4 < whole) return fallback;
  WindowPlacement placement;
  placement.centred = false;
  placement.fullScreen = saved->fullScreen;
  // The size is cut to the display first, which keeps the upper bound of the clamps below from
  // falling under the lower one. On a display from 0 to 1920, a window 1280 wide saved at x 1000
  // moves to 640.
  placement.window.width = std::min(window.width, home->width);
  placement.window.height = std::min(window.height, home->height);
  placement.window.x = std::clamp(window.x, home->x, home->x + home->width - placement.window.width);
  placement.window.y = std::clamp(window.y, home->y, home->y + home->height - placement.window.height);
  return placement;
}

}  // namespace desktop
