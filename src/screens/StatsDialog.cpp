// The statistics page: the profile's game counters and the statistics store's values as rows of a name and a
// number on a frame (one column in portrait, two in landscape), its reset button, and the reset question.
#include <algorithm>
#include <string>
#include <vector>

#include "app/CommonHelpers.h"
#include "app/GameApp.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "screens/DialogLayout.h"
#include "storage/GameStats.h"
#include "storage/Profile.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/TextPanel.h"

using namespace dialoglayout;

namespace {

constexpr const char* kRowFont = "fonts/Anton-Regular.ttf";
constexpr float kLargestFont = 50;
constexpr float kLineStepPerFont = 1.5f;
// Of a column's width: the room for the name, and for the number at the right edge.
constexpr float kNameShare = 0.72f;
constexpr float kValueShare = 0.22f;
// Space between a column's texts and its edges, in font sizes.
constexpr float kPaddingPerFont = 0.6f;

struct StatsRow {
  TextId name;
  std::string value;
};

std::vector<StatsRow> statsRows() {
  const StatsValues& v = GameStats::values;
  const int32_t share = GameStats::winSharePercent(Profile::winsCount, Profile::loseCount);
  auto number = [](int32_t value) { return std::to_string(value); };
  return {
      {TEXT_STATS_GAMES, number(Profile::gamesTotal)},
      {TEXT_STATS_WON, number(Profile::winsCount)},
      {TEXT_STATS_LOST, number(Profile::loseCount)},
      {TEXT_STATS_WIN_SHARE, GameApp::filled(TEXT_STATS_PERCENT, {std::to_string(share)})},
      {TEXT_STATS_ROUNDS, number(Profile::roundsTotal)},
      {TEXT_STATS_HANDS, number(Profile::handsPlayed)},
      {TEXT_STATS_CONTRACTS_MADE, number(v.contractsMade)},
      {TEXT_STATS_CONTRACTS_SET, number(v.contractsSet)},
      {TEXT_STATS_NIL_TRIED, number(v.nilTried)},
      {TEXT_STATS_NIL_MADE, number(v.nilMade)},
      {TEXT_STATS_BAGS, number(v.bagsTaken)},
      {TEXT_STATS_BAG_PENALTIES, number(v.bagPenalties)},
      {TEXT_STATS_BEST_ROUND, number(v.bestRound)},
      {TEXT_STATS_WORST_ROUND, number(v.worstRound)},
      {TEXT_STATS_WINNING_RUN, number(v.longestWinningRun)},
  };
}

// One line of text on the page, shrunk to its room when the language makes it longer.
engine::Label* addRowText(engine::Node* body, const std::string& text, float fontSize, float room, float anchorX,
                          engine::Vec2 at) {
  engine::Label* label = createLabelWithTTF(text, kRowFont, fontSize);
  if (label == nullptr) return nullptr;
  label->setColor(kWhite);
  label->setAnchorPoint(engine::Vec2(anchorX, 0.5f));
  label->setPosition(at);
  setLabelMaxWidth(label, room);
  body->addChild(label, kTextZOrder);
  return label;
}

}  // namespace

void Dialog::init_dlg_statistics() {
  MenuItemImageZoom2* reset =
      createButtonApply(TEXT_STATS_RESET, std::string(), getMenuCallback(), CMD_STATISTICS_RESET_ASK);
  if (reset != nullptr && layerMenu != nullptr) layerMenu->addChild(reset);
  if (body == nullptr) return;

  // The rows stay between the title plate and the bottom buttons, with or without a banner.
  const float bottom = std::max({getBottomBannerHeight(), getHeight(backButton), getHeight(reset)});
  const float top = getHeight(titlePlate);
  const float areaHeight = crect.size.height - top - bottom;
  const float centreY = bottom + 0.5f * areaHeight + inset();

  const std::vector<StatsRow> rows = statsRows();
  const size_t columns = isLandscape ? 2 : 1;
  const size_t perColumn = (rows.size() + columns - 1) / columns;
  // One free line's height above and below the rows.
  const float lineStep =
      std::min(kLargestFont * kLineStepPerFont, 0.95f * areaHeight / static_cast<float>(perColumn + 1));
  const float fontSize = lineStep / kLineStepPerFont;
  const float width = 0.9f * crect.size.width;
  const float columnWidth = width / static_cast<float>(columns);
  const float padding = kPaddingPerFont * fontSize;

  if (engine::NineSliceSprite* frame = addFrame(*this, engine::Vec2(crect.getMidX(), centreY))) {
    frame->setContentSize(engine::Size(width, static_cast<float>(perColumn + 1) * lineStep));
  }
  const float left = crect.getMidX() - 0.5f * width;
  const float firstY = centreY + 0.5f * static_cast<float>(perColumn - 1) * lineStep;
  for (size_t i = 0; i < rows.size(); ++i) {
    const float columnLeft = left + static_cast<float>(i / perColumn) * columnWidth;
    const float y = firstY - static_cast<float>(i % perColumn) * lineStep;
    addRowText(body, GameApp::str(rows[i].name), fontSize, kNameShare * columnWidth - padding, 0,
               engine::Vec2(columnLeft + padding, y));
    addRowText(body, rows[i].value, fontSize, kValueShare * columnWidth - padding, 1,
               engine::Vec2(columnLeft + columnWidth - padding, y));
  }
}

void Dialog::init_dlg_statistics_reset() {
  const BodyArea area = bodyArea(*this);
  if (TextPanel* panel = TextPanel::create(TEXT_STATS_RESET_QUESTION, std::string(), 0.95f * crect.size.width,
                                           0.62f * crect.size.height)) {
    panel->setPosition(crect.getMidX(),
                       area.bottom + 0.5f * (srect.size.height - (area.bottom + area.title)) + inset());
    panel->fitPanelSizeHeight(true, 0, false);
    if (body != nullptr) body->addChild(panel);
  }
  MenuItemImageZoom2* confirm = createButtonApply(TEXT_CONFIRM, std::string(), getMenuCallback(), CMD_STATISTICS_RESET);
  if (confirm != nullptr && layerMenu != nullptr) layerMenu->addChild(confirm);
}

void Dialog::resetStatistics() {
  GameStats::clearWithWinsAndLosses();
  hide();
  // The page below shows the zeros at once; it is unpaused by the hide above.
  if (auto* page = dynamic_cast<Dialog*>(delegate); page != nullptr && page->getKind() == DLG_STATISTICS)
    page->resize();
}
