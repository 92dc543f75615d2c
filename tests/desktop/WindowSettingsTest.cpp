// The remembered window: which documents are taken and which count as damaged, and where a saved window opens
// on the displays present.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/WindowSettings.h"
#include "support/ParamName.h"
#include "support/TempFiles.h"

using desktop::ScreenRect;
using desktop::WindowPlacement;
using desktop::WindowSettings;

namespace {

// The cut-short row takes the first 30 characters of this text, which end inside the width, after
// "width": 10.
constexpr const char* kGood = R"({"x": 40, "y": 60, "width": 1000, "height": 600, "fullScreen": true})";

// The rows fix the limits: a side may be 160 to 16384, both included, so 159 and 16385 are
// refused. A place may be negative, as on a display left of the main one, but must be a whole
// number and not as far out as 1e9.
struct DocumentCase {
  const char* name;
  // A std::string and not a C string, because the binary row begins with a zero byte and is built
  // with its length of 6.
  std::string text;
  bool taken;
};

// One field changed per row, on both sides of each limit.
const DocumentCase kDocuments[] = {
    {"Whole", kGood, true},
    {"NegativePlaceOnALeftDisplay", R"({"x": -1900, "y": -5, "width": 1000, "height": 600, "fullScreen": false})",
     true},
    {"SmallestSide", R"({"x": 0, "y": 0, "width": 160, "height": 160, "fullScreen": false})", true},
    {"LargestSide", R"({"x": 0, "y": 0, "width": 16384, "height": 16384, "fullScreen": false})", true},
    {"SideTooSmall", R"({"x": 0, "y": 0, "width": 159, "height": 600, "fullScreen": false})", false},
    {"SideTooLarge", R"({"x": 0, "y": 0, "width": 1000, "height": 16385, "fullScreen": false})", false},
    {"ZeroHeight", R"({"x": 0, "y": 0, "width": 1000, "height": 0, "fullScreen": false})", false},
    {"FractionalPlace", R"({"x": 0.5, "y": 0, "width": 1000, "height": 600, "fullScreen": false})", false},
    {"PlaceBeyondAnyDesktop", R"({"x": 1e9, "y": 0, "width": 1000, "height": 600, "fullScreen": false})", false},
    {"WidthAsText", R"({"x": 0, "y": 0, "width": "1000", "height": 600, "fullScreen": false})", false},
    {"FullScreenAsNumber", R"({"x": 0, "y": 0, "width": 1000, "height": 600, "fullScreen": 1})", false},
    {"FieldMissing", R"({"x": 0, "width": 1000, "height": 600, "fullScreen": false})", false},
    {"NotAnObject", "[40, 60, 1000, 600]", false},
    {"CutShort", std::string(kGood).substr(0, 30), false},
    {"Empty", "", false},
    {"Binary", std::string("\0\x7f{\"x\"", 6), false},
};

class WindowSettingsDocument : public testing::TestWithParam<DocumentCase> {};

// Only taking or refusing is checked here; that the values survive is left to the round trip
// through a file.
TEST_P(WindowSettingsDocument, IsTakenOnlyWhenWhole) {
  EXPECT_EQ(desktop::parseWindowSettings(GetParam().text).has_value(), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(Documents, WindowSettingsDocument, testing::ValuesIn(kDocuments), testsupport::ParamName());

TEST(WindowSettingsFile, WhatIsWrittenIsReadBackAndAMissingFileIsNothing) {
  testsupport::TempDir dir("window-settings");
  const std::string path = dir.file("window.json");
  EXPECT_FALSE(desktop::readWindowSettings(path).has_value());
  // The four numbers all differ and one is negative, so swapped fields or a lost sign would show
  // in the comparison.
  const WindowSettings settings{{-300, 25, 1234, 777}, true};
  ASSERT_TRUE(desktop::writeWindowSettings(path, settings));
  EXPECT_EQ(desktop::readWindowSettings(path), std::optional<WindowSettings>(settings));
  // The good file is overwritten with a document cut off after its first field. The reader reports
  // that as it reports a missing file, with no value.
  testsupport::writeFile(path, "{\"x\": 3");
  EXPECT_FALSE(desktop::readWindowSettings(path).has_value());
}

// A saved rectangle, the displays present and the window expected from the two. Rows with centred
// set leave the last field empty, and the test does not read it.
struct PlacementCase {
  const char* name;
  ScreenRect saved;
  std::vector<ScreenRect> displays;
  bool centred;       // the default window
  ScreenRect placed;  // when not centred
};

const ScreenRect kMain{0, 0, 1920, 1200};
// Ends at x = 0, exactly where the main display begins.
const ScreenRect kLeft{-1280, 0, 1280, 1024};

// Half off the right edge, the window spans 1520 to 2320 and has 400 of its 800 columns on screen,
// so it moves to 1920 - 800 = 1120. Mostly off the bottom, only 100 of 600 rows show, a sixth and
// so under a quarter, and the default is used. A window larger than the display shrinks to
// 1920x1200.
const PlacementCase kPlacements[] = {
    {"KeptWhereItWas", {100, 80, 1280, 720}, {kMain}, false, {100, 80, 1280, 720}},
    {"OnTheSecondDisplay", {-1200, 100, 800, 600}, {kMain, kLeft}, false, {-1200, 100, 800, 600}},
    {"SecondDisplayGone", {-1200, 100, 800, 600}, {kMain}, true, {}},
    {"FarOffEveryDisplay", {5000, 4000, 800, 600}, {kMain, kLeft}, true, {}},
    // A quarter on the screen is kept, and moved fully onto it; less is a window left elsewhere.
    {"HalfOffTheRightEdge", {1520, 100, 800, 600}, {kMain}, false, {1120, 100, 800, 600}},
    {"MostlyOffTheBottom", {100, 1100, 800, 600}, {kMain}, true, {}},
    {"LargerThanTheDisplayShrinks", {0, 0, 2560, 1440}, {kMain}, false, {0, 0, 1920, 1200}},
    {"NoDisplayKnown", {100, 80, 1280, 720}, {}, true, {}},
};

class WindowPlacementOnDisplays : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementOnDisplays, LiesOnADisplayPresentOrIsTheDefault) {
  const PlacementCase& row = GetParam();
  // Full screen is saved as true in every row, so the checks below tell a setting carried over
  // from one dropped along with the place.
  const WindowPlacement placed = desktop::placeWindow(WindowSettings{row.saved, true}, row.displays, 1280, 720);
  EXPECT_EQ(placed.centred, row.centred);
  if (row.centred) {
    // A centred placement carries only the size; its corner stays at 0, 0.
    EXPECT_EQ(placed.window, (ScreenRect{0, 0, 1280, 720}));
    EXPECT_FALSE(placed.fullScreen) << "the default window is not full screen";
  } else {
    EXPECT_EQ(placed.window, row.placed);
    EXPECT_TRUE(placed.fullScreen);
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowPlacementOnDisplays, testing::ValuesIn(kPlacements), testsupport::ParamName());

TEST(WindowPlacementOnDisplays, NothingSavedIsTheDefaultWindow) {
  const WindowPlacement placed = desktop::placeWindow(std::nullopt, {kMain}, 1280, 720);
  EXPECT_TRUE(placed.centred);
  EXPECT_EQ(placed.window, (ScreenRect{0, 0, 1280, 720}));
}

}  // namespace
