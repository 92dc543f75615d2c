// The shared parts of the dialog bodies.
#include "screens/DialogLayout.h"

#include <algorithm>

#include "app/GameApp.h"
#include "engine/NineSliceSprite.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/TextPanel.h"

namespace dialoglayout {

float inset() { return app != nullptr ? app->bottomInset : 0.0f; }

// The area starts out zeroed, so without a banner the body takes the whole content height. With a
// height of 1000, a banner of 100 and a title of 80 the body is 820 high and its centre lies at
// 100 + 410 = 510, plus the inset.
BodyArea bodyArea(const Dialog& dialog) {
  BodyArea area{};
  const float banner = Dialog::getBottomBannerHeight();
  if (banner != 0) {
    area.bottom = banner;
    area.title = getHeight(dialog.getTitlePlate());
  }
  area.height = crect.size.height - (area.bottom + area.title);
  area.centre = engine::Vec2(crect.getMidX(), area.bottom + 0.5f * area.height + inset());
  return area;
}

// Line breaks go between entries only, so an empty entry becomes a blank line and an empty list an
// empty text.
std::string joinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// Buttons that could not be created are left out of both the layout and the result. Callers that
// use the index rely on the rest keeping the given order.
std::vector<MenuItemImageZoom2*> addButtonColumn(Dialog& dialog, std::initializer_list<ColumnButton> buttons) {
  const BodyArea area = bodyArea(dialog);
  std::vector<MenuItemImageZoom2*> items;
  std::vector<engine::Node*> nodes;
  for (const ColumnButton& button : buttons) {
    MenuItemImageZoom2* item =
        Dialog::createButtonMain(button.textId, std::string(), dialog.getMenuCallback(), button.command);
    if (item == nullptr) continue;
    if (dialog.getLayerMenu() != nullptr) dialog.getLayerMenu()->addChild(item);
    items.push_back(item);
    nodes.push_back(item);
  }
  centerButtons(nodes, srect.size.height - (area.bottom + area.title), area.bottom);
  return items;
}

TextPanel* addStandardTextPanel(Dialog& dialog, int textId, const std::string& text) {
  const BodyArea area = bodyArea(dialog);
  const float height = (isLandscape ? 0.62f : 0.72f) * crect.size.height;
  TextPanel* panel = TextPanel::create(textId, text, 0.95f * crect.size.width, height);
  // Without a body the panel is returned but neither fitted, placed nor added.
  if (panel == nullptr || dialog.getBody() == nullptr) return panel;
  if (!isLandscape) panel->setTextHeight(kPortraitPanelTextHeight);
  fitNodeSizeLimit(panel, 0, 0.9f * area.height, false, true, false);
  panel->setPosition(area.centre);
  dialog.getBody()->addChild(panel);
  return panel;
}

// The frame starts with no size; the caller sets it once the content is measured.
engine::NineSliceSprite* addFrame(Dialog& dialog, engine::Vec2 at) {
  engine::NineSliceSprite* frame = Dialog::createFrame(0, 0);
  if (frame == nullptr || dialog.getBody() == nullptr) return frame;
  frame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  frame->setPosition(at);
  dialog.getBody()->addChild(frame, kFrameZOrder);
  return frame;
}

}  // namespace dialoglayout
