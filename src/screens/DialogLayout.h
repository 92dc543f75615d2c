#pragma once
// What the dialog bodies share: the area between the bottom reserve and the title plate, texts filled slot by
// slot, a column of main buttons, the standard text panel and a frame under drawn rows.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/Types.h"
#include "ui/CommandType.h"

class Dialog;
class MenuItemImageZoom2;
class TextPanel;

namespace dialoglayout {

constexpr int kFrameZOrder = 1;
constexpr int kTextZOrder = 2;
constexpr float kPortraitPanelTextHeight = 70;

inline const engine::Color3B kWhite{255, 255, 255};
inline const engine::Color3B kRed{255, 0, 0};

// Where a dialog's body goes: above the bottom buttons and below the title plate.
struct BodyArea {
  float bottom;  // B: the bottom reserve
  float title;   // T: the title reserve
  float height;  // H = crect height - (B + T)
  engine::Vec2 centre;
};

// The application's bottom inset, 0 without an application.
float inset();
// Without a bottom reserve (a landscape phone without a banner) the title plate counts for nothing either.
BodyArea bodyArea(const Dialog& dialog);

std::string joinedLines(const std::vector<std::string>& lines);

struct ColumnButton {
  int textId;
  CommandType command;
};
// Main buttons stacked in the body, top to bottom in the given order, added to the dialog's menu.
std::vector<MenuItemImageZoom2*> addButtonColumn(Dialog& dialog, std::initializer_list<ColumnButton> buttons);

// A panel of the body's width and most of its height, scrolled when the text is longer.
TextPanel* addStandardTextPanel(Dialog& dialog, int textId, const std::string& text);

// A nine-slice frame centred at the point, under the texts drawn on it.
engine::NineSliceSprite* addFrame(Dialog& dialog, engine::Vec2 at);

}  // namespace dialoglayout
