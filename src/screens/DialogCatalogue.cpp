// The bodies of the single-player dialogs: button columns (instructions, options, difficulty), text panels
// (rules, about, no connection, new game), the best results with the way to the statistics, the game's end and
// the review request.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/CommonHelpers.h"
#include "app/GameApp.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "game/Game.h"
#include "platform/PlatformCalls.h"
#include "screens/DialogLayout.h"
#include "screens/OnlineDialogs.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/TextPanel.h"

// Qualified: inside the member's own definition the bare name would be the member itself, left null.
int (*Dialog::onlineGameOverRatingGain)() = ::onlineGameOverRatingGain;

using namespace dialoglayout;

namespace {

// Shown in the about dialog; the texts around them come from the string tables.
constexpr int kReleaseYear = 2025;
constexpr const char* kGplLink = "https://www.gnu.org/licenses/gpl-3.0.html";
constexpr const char* kOflLink = "https://openfontlicense.org";

// Drawn over the level that matches Profile::difficulty, in the difficulty dialog.
constexpr const char* kMarkedPicture = "panel_menu.png";
constexpr const char* kRowFont = "fonts/Anton-Regular.ttf";
constexpr const char* kNoScoreRow = "-----";
// The list always draws this many rows. As an index it lies one past the last row, so it also
// serves as the mark for no highlighted row.
constexpr size_t kBestRows = 9;

}  // namespace

void Dialog::init_dlg_instructions() {
  addButtonColumn(*this, {{TEXT_RULES, CMD_RULES}, {TEXT_ABOUT, CMD_ABOUT}, {TEXT_PRIVACY_POLICY, CMD_PRIVACY_POLICY}});
}

void Dialog::init_dlg_options() {
  // The first two captions depend on state; updateButton writes them, now and after every press.
  addButtonColumn(*this, {{TEXT_NONE, CMD_LANGUAGE}, {TEXT_NONE, CMD_SOUND}, {TEXT_DIFFICULTY, CMD_DIFFICULTY}});
  updateButton(CMD_LANGUAGE);
  updateButton(CMD_SOUND);
}

// The position in the column is the difficulty itself, compared with Profile::difficulty below, so
// the order of this list must stay easy 0, normal 1, hard 2, expert 3. Moving an entry would mark
// the wrong level.
void Dialog::init_dlg_difficulty() {
  const std::vector<MenuItemImageZoom2*> levels = addButtonColumn(*this, {{TEXT_DIFFICULTY_EASY, CMD_DIFFICULTY_0},
                                                                          {TEXT_DIFFICULTY_NORMAL, CMD_DIFFICULTY_1},
                                                                          {TEXT_DIFFICULTY_HARD, CMD_DIFFICULTY_2},
                                                                          {TEXT_DIFFICULTY_EXPERT, CMD_DIFFICULTY_3}});
  // The current level looks pressed: its normal picture becomes the pressed one.
  for (size_t i = 0; i < levels.size(); ++i) {
    MenuItemImageZoom2* level = levels[i];
    // A stored value outside 0 to 3 matches no button, and then none looks pressed.
    if (static_cast<int>(i) != Profile::difficulty) continue;
    level->addNormalImage(kMarkedPicture);
    level->swapNormalImage();
  }
}

void Dialog::init_dlg_rules() { addStandardTextPanel(*this, TEXT_RULES_BODY, std::string()); }

void Dialog::init_dlg_no_connection() { addStandardTextPanel(*this, TEXT_NO_CONNECTION, std::string()); }

// The text is put together here from several strings, so the panel gets TEXT_NONE and the joined
// lines, where the rules dialog passes a text id and an empty string.
void Dialog::init_dlg_about() {
  std::vector<std::string> lines = {
      GameApp::str(TEXT_ABOUT_GAME),
      GameApp::filled(TEXT_ABOUT_VERSION, {systemGetVersion()}),
      GameApp::filled(TEXT_ABOUT_COPYRIGHT, {std::to_string(kReleaseYear)}),
      GameApp::str(TEXT_ABOUT_SUMMARY),
      GameApp::str(TEXT_ABOUT_FONTS),
  };
  // In portrait an empty line sets the two font licences apart from the text before them; in
  // landscape they follow directly.
  if (!isLandscape) lines.emplace_back();
  // One string serves both fonts; its slots take the font's name, the licence and the link, in
  // this order.
  lines.push_back(GameApp::filled(TEXT_ABOUT_FONT_LICENCE, {"FreeSansBold", "GNU GPL v3 + FE", kGplLink}));
  lines.push_back(GameApp::filled(TEXT_ABOUT_FONT_LICENCE, {"Anton-Regular", "SIL OFL v1.1", kOflLink}));
  if (TextPanel* panel = addStandardTextPanel(*this, TEXT_NONE, joinedLines(lines))) {
    panel->setPanelSize(engine::Size(0.95f * crect.size.width, 0), true);
  }
}

// Only asks the question. This body does not touch the saved game; the confirm button sends
// CMD_NEW_GAME_CONFIRM, and leaving the dialog without it sends nothing from here.
void Dialog::init_dlg_new_game() {
  const BodyArea area = bodyArea(*this);
  if (TextPanel* panel = TextPanel::create(TEXT_NEW_GAME_QUESTION, std::string(), 0.95f * crect.size.width,
                                           0.62f * crect.size.height)) {
    // The middle of the space between the two reserves, measured on srect. With a height of 1000,
    // a bottom reserve of 100 and a title of 150 it is 100 + 0.5 * 750 = 475, plus the inset.
    panel->setPosition(crect.getMidX(),
                       area.bottom + 0.5f * (srect.size.height - (area.bottom + area.title)) + inset());
    panel->fitPanelSizeHeight(true, 0, false);
    if (body != nullptr) body->addChild(panel);
  }
  MenuItemImageZoom2* confirm = createButtonApply(TEXT_CONFIRM, std::string(), getMenuCallback(), CMD_NEW_GAME_CONFIRM);
  if (confirm != nullptr && layerMenu != nullptr) layerMenu->addChild(confirm);
}

// Builds the rows as plain strings first, then draws them in one of two ways: as a panel in
// landscape, as separate labels on a frame in portrait. The statistics button goes into the menu
// before either, so it is there even when the body cannot be drawn.
void Dialog::init_dlg_best_results() {
  MenuItemImageZoom2* statistics = createButtonApply(TEXT_STATISTICS, std::string(), getMenuCallback(), CMD_STATISTICS);
  if (statistics != nullptr && layerMenu != nullptr) layerMenu->addChild(statistics);
  // The row the game just ended entered, counted from the top; none when it did not stay in the list.
  std::vector<std::string> rows;
  size_t highlighted = kBestRows;
  // Runs over the fixed row count, not over the scores: a short list is filled up with dashes and
  // scores past the ninth are left out, so the layout below can rely on nine rows.
  for (size_t row = 0; row < kBestRows; ++row) {
    if (row < Scores::best_scores.size()) {
      rows.push_back(std::to_string(Scores::best_scores[row]));
      // Equal scores leave the lowest of them marked, because the loop keeps going: with 500, 300,
      // 300 and a param of 300 the highlight ends on row 2.
      if (Scores::best_scores[row] == param) highlighted = row;
    } else {
      rows.emplace_back(kNoScoreRow);
    }
  }
  // Unlike the other bodies this one keeps clear of the title plate even without a bottom reserve.
  const float bottom = getBottomBannerHeight();
  // With a content height of 1000, a title plate of 100 and a banner of 50 the area is 850 high
  // and its centre lies at 50 + 425 = 475, plus the inset.
  const float areaHeight = crect.size.height - getHeight(titlePlate) - bottom;
  const float centreY = bottom + 0.5f * areaHeight + inset();
  if (body == nullptr) return;

  if (isLandscape) {
    TextPanel* panel = TextPanel::create(0, std::string(), 0.5f * crect.size.width, 0.62f * crect.size.height);
    if (panel == nullptr) return;
    panel->setButtonsEnabled(false);
    fitNodeSizeLimit(panel, 0, 0.95f * areaHeight, false, true, false);
    panel->setPosition(crect.getMidX(), centreY);
    for (size_t row = 0; row < rows.size(); ++row) {
      panel->addText(0, rows[row], row == highlighted ? kRed : kWhite);
    }
    panel->setTextLined(true, TextPanel::TextLinedRows, 0.5f);
    body->addChild(panel);
    return;
  }

  // Portrait: plain rows on a frame, as large as the screen allows but never above 50.
  const float fontSize = 0.9f * areaHeight < 750 ? 0.9f * areaHeight / 15 : 50.0f;
  const float lineStep = 1.5f * fontSize;
  const float width = 0.9f * crect.size.width;
  if (engine::NineSliceSprite* frame = addFrame(*this, engine::Vec2(crect.getMidX(), centreY))) {
    // Ten steps for nine rows leave half a step free above the first row and below the last.
    frame->setContentSize(engine::Size(width, 10 * lineStep));
  }
  for (size_t row = 0; row < rows.size(); ++row) {
    engine::Label* label = createLabelWithTTF(rows[row], kRowFont, fontSize, engine::Size(width, 0),
                                              engine::TextHAlign::Center, engine::TextVAlign::Center);
    if (label == nullptr) continue;
    label->setColor(row == highlighted ? kRed : kWhite);
    label->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // Labels hang from their top edge. Row 0 starts 4.5 steps above the centre and each further
    // row one step lower, so with a step of 54 the first top is 243 above the centre and the
    // frame's edge 270.
    label->setPosition(crect.getMidX(), centreY + 4.5f * lineStep - static_cast<float>(row) * lineStep);
    body->addChild(label, kTextZOrder);
  }
}

// Works out the result and status lines first, then draws them as one label on a frame, or as a
// panel on a landscape phone. The rating gain is kept in the dialog, so a rebuild reads the stored
// number instead of asking for it again.
void Dialog::init_dlg_game_over_scores() {
  const int we = Game::end_score_we;
  const int them = Game::end_score_them;
  const std::vector<std::string> results = {
      GameApp::str(TEXT_GAME_OVER_WE) + ": " + std::to_string(we),
      GameApp::str(TEXT_GAME_OVER_THEM) + ": " + std::to_string(them),
      GameApp::str(TEXT_GAME_OVER_DIFFERENCE) + ": " + std::to_string(we - them),
  };
  // The online result is sent once, when the dialog first opens; a rebuild only shows it again.
  if (Game::isMultiplayer && onlineGameOverRatingGain != nullptr && !onlineResultSent) {
    onlineResultSent = true;
    onlineRatingGain = onlineGameOverRatingGain();
  }
  // A lost online game reports -1 and gets the thanks, as a single-player game does. A win that
  // brought 0 points still shows its gain.
  const std::string status = onlineResultSent && onlineRatingGain >= 0
                                 ? GameApp::str(TEXT_RATING_GAIN) + " " + std::to_string(onlineRatingGain)
                                 : GameApp::str(TEXT_THANKS);
  // Comes after the online report on purpose of order: the result has been sent even when there is
  // no body to draw it in.
  if (body == nullptr) return;

  if (!isLandscape || isTablet) {
    const BodyArea area = bodyArea(*this);
    const engine::Vec2 at(crect.getMidX(),
                          area.bottom + 0.5f * (crect.size.height - area.title - area.bottom) + inset());
    engine::NineSliceSprite* frame = addFrame(*this, at);
    std::vector<std::string> lines = results;
    lines.emplace_back();
    lines.push_back(status);
    engine::Label* label =
        createLabelWithTTF(joinedLines(lines), kRowFont, 50, engine::Size(0.8f * crect.size.width, 0),
                           engine::TextHAlign::Center, engine::TextVAlign::Center);
    if (label == nullptr) return;
    label->setColor(kWhite);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(at);
    body->addChild(label, kTextZOrder);
    // The frame is sized last because its height depends on how the label wrapped. Both are
    // centred on the same point, so the extra 75 gives 37.5 above and below the text.
    if (frame != nullptr) frame->setContentSize(engine::Size(0.9f * crect.size.width, getHeight1(label) + 75));
    return;
  }

  TextPanel* panel = TextPanel::create(0, std::string(), 0.95f * crect.size.width, 0.62f * crect.size.height);
  if (panel == nullptr) return;
  for (const std::string& line : results) panel->addText(0, line, kWhite);
  panel->addText(0, " ", kWhite);
  panel->addText(0, status, kWhite);
  panel->setTextLined(true, TextPanel::TextLinedStacked, 0.1f);
  panel->setPosition(crect.getMidX(), crect.getMidY() + inset());
  panel->fitPanelSizeHeight(true, 0, false);
  panel->setButtonsEnabled(false);
  body->addChild(panel);
}

// Lays out from the top down: the panel is fitted, then measured, then placed, and the buttons get
// the room under its bottom edge. Each step reads the result of the one before, so they cannot
// change places.
void Dialog::init_dlg_leave_review() {
  if (body == nullptr) return;
  TextPanel* panel = TextPanel::create(0, GameApp::str(TEXT_REVIEW_QUESTION) + "\n" + GameApp::str(TEXT_REVIEW_REQUEST),
                                       0.95f * crect.size.width, 0);
  if (panel == nullptr) return;
  panel->fitPanelSizeHeight(true, 0, false);
  panel->setButtonsEnabled(false);
  const float panelHeight = getHeight(panel);
  // For a panel placed by its middle, landscape leaves a tenth of the content height above it,
  // portrait a fifth of the panel's own height: 0.7 minus the half that lies above the centre.
  const float y = isLandscape ? crect.getMaxY() - 0.1f * crect.size.height - 0.5f * panelHeight
                              : crect.size.height - 0.7f * panelHeight + inset();
  panel->setPosition(crect.getMidX(), y);
  body->addChild(panel);

  // The buttons share what is left below the text; on a small screen they shrink to fit it.
  const float reserve = isLandscape && app != nullptr ? app->bannerHeight : 0.0f;
  const float room = getPosBottom(panel) - reserve - inset();
  std::vector<engine::Node*> buttons;
  for (const ColumnButton& button :
       {ColumnButton{TEXT_RATE, CMD_RATE_FROM_DIALOG}, ColumnButton{TEXT_NEVER, CMD_REVIEW_NEVER},
        ColumnButton{TEXT_LATER, CMD_REVIEW_LATER}}) {
    MenuItemImageZoom2* item = createButtonMain(button.textId, std::string(), getMenuCallback(), button.command);
    if (item == nullptr) continue;
    // Room for three buttons of this height and 40 for gaps. At a height of 100 that is 340; with
    // only 255 left, the button is scaled by 255 / 340 = 0.75.
    const float needed = 40 + 3 * getHeight(item);
    if (room < needed) {
      fitNodeSizeRescale(item, room / needed);
      // A press zooms from this scale and returns to it.
      item->updateScaleOrigin();
    }
    if (layerMenu != nullptr) layerMenu->addChild(item);
    buttons.push_back(item);
  }
  // Gets only the buttons that were created, in the order rate, never, later.
  centerButtons(buttons, room, reserve);
}
