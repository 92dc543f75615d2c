#pragma once
// The window as its user left it, kept in "window.json" of the data directory (never in the game's own
// documents): the client area's place and size in screen units and whether it was full screen. Read at the
// start and placed on the displays present, written when the program closes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/sdl/SdlWindowBackend.h"

namespace desktop {

using engine::ScreenRect;

inline constexpr const char* kWindowSettingsFile = "window.json";

struct WindowSettings {
  // The window's size and place when not full screen: what leaving full screen comes back to.
  ScreenRect window;
  bool fullScreen = false;
  bool operator==(const WindowSettings&) const = default;
};

// Sides outside this range are not a window a person left: the document is taken as damaged.
inline constexpr int kMinWindowSide = 160;
inline constexpr int kMaxWindowSide = 16384;

// Nothing for text that is not such a document: not JSON, a field missing or of another kind, a side out of range.
std::optional<WindowSettings> parseWindowSettings(std::string_view text);
std::string windowSettingsDocument(const WindowSettings& settings);
// Nothing when the file is missing or damaged.
std::optional<WindowSettings> readWindowSettings(const std::string& path);
// Replaced whole (temporary file, then rename); false when the write failed.
bool writeWindowSettings(const std::string& path, const WindowSettings& settings);

struct WindowPlacement {
  // Centred on the first display (the default window), else with its corner at window.x, window.y.
  bool centred = true;
  ScreenRect window;
  bool fullScreen = false;
};

// Where the window opens: the saved window moved and shrunk into the display it mostly lies on, or the default
// window when nothing was saved or the saved one lies mostly off every display present (a display since
// unplugged, a smaller screen).
WindowPlacement placeWindow(const std::optional<WindowSettings>& saved, const std::vector<ScreenRect>& displays,
                            int defaultWidth, int defaultHeight);

}  // namespace desktop
