// The online dialogs (menu, search, rules, delete account, leaderboard, reward), the account and tournament
// callbacks that feed them, and the rating report at the end of an online game.
#include "screens/OnlineDialogs.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/CommonHelpers.h"
#include "app/GameApp.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "game/Game.h"
#include "online/MultiplayerGame.h"
#include "platform/AppEventQueue.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformNatives.h"
#include "screens/DialogLayout.h"
#include "storage/Scores.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/TextPanel.h"

using namespace dialoglayout;

namespace {

constexpr const char* kTurnTimerKey = "multiplayerTimer";
constexpr int kDefaultTurnSeconds = 30;
constexpr const char* kGapRow = "***";
constexpr int kLeaderboardNameLength = 18;
constexpr int kRewardNameLength = 14;
constexpr size_t kRewardRankedLines = 3;

// The search dialog's panel layout, shared by the rules, the delete question, the leaderboard's placeholder and
// the reward: centred between the banner and the top of the content, less the back button's height up there.
struct SearchArea {
  float bottom;    // a: the bottom banner
  float reserved;  // b: a and the back button, or 0 without a banner
  engine::Vec2 centre;
};

SearchArea searchArea(const Dialog& dialog) {
  SearchArea area{};
  area.bottom = Dialog::getBottomBannerHeight();
  area.reserved = area.bottom != 0 ? area.bottom + getHeight(dialog.getBackButton()) : 0.0f;
  area.centre = engine::Vec2(crect.getMidX(), area.bottom + 0.5f * (crect.size.height - area.reserved) + inset());
  return area;
}

float searchPanelHeight() { return (isLandscape ? 0.62f : 0.72f) * crect.size.height; }

TextPanel* addSearchPanel(Dialog& dialog, int textId, const std::string& text) {
  const SearchArea area = searchArea(dialog);
  TextPanel* panel = TextPanel::create(textId, text, 0.95f * crect.size.width, searchPanelHeight());
  if (panel == nullptr || dialog.getBody() == nullptr) return panel;
  if (!isLandscape) panel->setTextHeight(kPortraitPanelTextHeight);
  fitNodeSizeLimit(panel, 0, 0.9f * (crect.size.height - area.reserved), false, true, false);
  panel->setPosition(area.centre);
  panel->setPanelSize(engine::Size(0.95f * crect.size.width, 0), true);
  dialog.getBody()->addChild(panel);
  return panel;
}

// Two lines whatever the account says, so that the panel keeps its height when the account arrives.
std::string accountText() {
  const MyPlayer& me = MultiplayerGame::myPlayer;
  if (me.name.empty()) return GameApp::str(TEXT_LOADING) + "\n     ";
  std::string text = me.name + "\n" + GameApp::str(TEXT_RATING) + ": " + std::to_string(me.rating);
  if (me.place > 0) text += "/" + std::to_string(me.place);
  return text;
}

void leaderboardLabel(Dialog& dialog, const std::string& text, float size, float width, engine::TextHAlign align,
                      engine::Vec2 anchor, engine::Vec2 at, const engine::Color3B& colour) {
  engine::Label* label =
      createLabelWithTTF(text, Dialog::kDefaultFont, size, engine::Size(width, 0), align, engine::TextVAlign::Top);
  if (label == nullptr || dialog.getBody() == nullptr) return;
  label->setColor(colour);
  label->setAnchorPoint(anchor);
  label->setPosition(at);
  label->setTag(Dialog::kLeaderboardRowTag);
  dialog.getBody()->addChild(label, kTextZOrder);
}

float labelWidth(const std::string& text, float size) {
  engine::Label* label = createLabelWithTTF(text, Dialog::kDefaultFont, size);
  return label != nullptr ? getWidth(label) : 0.0f;
}

void openReward(Dialog* menu) { Dialog::dlgShow(menu, DLG_MULTIPLAYER_REWARD, -1); }

}  // namespace

// Callbacks

void onNativeAccount(const std::string& text) {
  MultiplayerGame::myPlayer.parse(text);
  GameApp::pushEvent(EVENT_PROC_LAYERS, PROC_ACCOUNT, 0);
}

void onNnativeOpponentFind(const std::string& text) { MultiplayerGame::oppPlayer.parseSimple(text); }

void onNativeGetCurrentTournament(const std::string& text) {
  if (Dialog* leaderboard = Dialog::findNewestDialog(DLG_MULTIPLAYER_LEADERBOARD)) {
    leaderboard->setMultiplayerLeaderboard(text);
  }
}

void onNativeGetLastTournament(const std::string& text) {
  auto list = std::make_unique<NetworkLeaderList>();
  list->fromTournamentJson(text);
  std::stable_sort(list->begin(), list->end(),
                   [](const NetworkLeader& a, const NetworkLeader& b) { return a.place < b.place; });
  MultiplayerGame::lastTournament = std::move(list);
  if (Dialog* menu = Dialog::findNewestDialog(DLG_MULTIPLAYER_MENU)) openReward(menu);
}

void onGamePlayIsLoggedIn(const std::string& name) { MultiplayerGame::myPlayer.name = name; }

void addOnlineAccountCallbacks(OnlineCallbacks& callbacks) {
  callbacks.onNativeAccount = onNativeAccount;
  callbacks.onNnativeOpponentFind = onNnativeOpponentFind;
  callbacks.onNativeGetCurrentTournament = onNativeGetCurrentTournament;
  callbacks.onNativeGetLastTournament = onNativeGetLastTournament;
  callbacks.onGamePlayIsLoggedIn = onGamePlayIsLoggedIn;
}

int onlineGameOverRatingGain() {
  const bool won = static_cast<int64_t>(Game::end_score_we) - Game::end_score_them >= 1;
  const int rating = MultiplayerGame::calculateRating(won ? 1 : 0);
  systemMultiplayerSetNewRating(-1, rating, won ? 1 : 0);
  systemMultiplayerLeaveGame();
  if (!won) return -1;
  const int64_t gain = static_cast<int64_t>(rating) - MultiplayerGame::myPlayer.rating;
  return static_cast<int>(std::clamp<int64_t>(gain, 0, INT_MAX));
}

int multiplayerTurnSeconds() {
  const int32_t remote = systemTagManagerGetLong(kTurnTimerKey);
  return remote >= 1 ? remote : kDefaultTurnSeconds;
}

// Dialog bodies

void Dialog::init_dlg_multiplayer() {
  TextPanel* panel = TextPanel::create(0, accountText(), (isLandscape ? 0.45f : 0.8f) * crect.size.width, 0);
  if (panel != nullptr) {
    panel->setTextLined(true, TextPanel::TextLinedStacked, 0.1f);
    panel->fitPanelSizeHeight(true, 0, false);
    panel->setTag(kAccountPanelTag);
  }

  // The buttons are centred in what the title plate and the account panel leave above the banner, so that the
  // panel finds its room between the stack and the title on a landscape phone too.
  std::vector<MenuItemImageZoom2*> buttons;
  std::vector<engine::Node*> nodes;
  for (const ColumnButton& button :
       {ColumnButton{TEXT_NEW_GAME, CMD_NEW_GAME_ONLINE}, ColumnButton{TEXT_LEADERBOARD, CMD_LEADERBOARD},
        ColumnButton{TEXT_RULES, CMD_ONLINE_RULES}, ColumnButton{TEXT_DELETE_ACCOUNT, CMD_DELETE_ACCOUNT_ASK}}) {
    MenuItemImageZoom2* item = createButtonMain(button.textId, std::string(), getMenuCallback(), button.command);
    if (item == nullptr) continue;
    if (layerMenu != nullptr) layerMenu->addChild(item);
    buttons.push_back(item);
    nodes.push_back(item);
  }
  const float banner = getBottomBannerHeight();
  const float title = getHeight(titlePlate);
  centerButtons(nodes, srect.size.height - banner - title - getHeight(panel), banner);
  if (engine::MenuItem* play = getMenuItemByTag(CMD_NEW_GAME_ONLINE)) {
    play->setEnabled(!MultiplayerGame::myPlayer.name.empty());
  }
  if (panel == nullptr || body == nullptr) return;

  float top = 0;
  for (const MenuItemImageZoom2* button : buttons) top = std::max(top, getPosTop(button));
  const float room = srect.size.height - top - getHeight(backButton);
  // A long name on a small screen: the panel shrinks rather than run under the title.
  fitNodeSizeLimit(panel, 0, room, false, true, false);
  panel->setPosition(crect.getMidX(), top + 0.5f * room + inset());
  body->addChild(panel);
}

void Dialog::updateMultiplayerAccount() {
  if (auto* panel = dynamic_cast<TextPanel*>(body != nullptr ? body->getChildByTag(kAccountPanelTag) : nullptr)) {
    panel->setText(0, accountText(), kWhite);
    panel->updateLanguages();
  }
  if (engine::MenuItem* play = getMenuItemByTag(CMD_NEW_GAME_ONLINE)) {
    play->setEnabled(!MultiplayerGame::myPlayer.name.empty());
  }
  // The reward of the last finished tournament, once per tournament.
  if (MultiplayerGame::reward <= 0 || MultiplayerGame::last_tournament_id == Scores::lastRewardMpTournamentId) return;
  if (MultiplayerGame::lastTournament != nullptr) {
    openReward(this);
  } else {
    systemMultiplayerGetLast(MultiplayerGame::last_tournament_id);
  }
}

void Dialog::init_dlg_search_opponent() {
  const bool network = systemGetNetworkState() >= 0;
  addSearchPanel(*this, network ? TEXT_SEARCHING : TEXT_NO_CONNECTION, std::string());
  if (network && !onlineSearchStarted) {
    onlineSearchStarted = true;
    systemStartMultiplayerGame(0);
  }
}

void Dialog::init_dlg_multiplayer_rules() {
  std::string text = GameApp::str(TEXT_ONLINE_RULES_BODY);
  replace(text, "%d", std::to_string(multiplayerTurnSeconds()));
  addSearchPanel(*this, 0, text);
}

void Dialog::init_dlg_multiplayer_delete_account() {
  const SearchArea area = searchArea(*this);
  if (TextPanel* panel = TextPanel::create(TEXT_DELETE_ACCOUNT_QUESTION, std::string(), 0.95f * crect.size.width,
                                           searchPanelHeight())) {
    panel->fitPanelSizeHeight(true, 0, false);
    panel->setPosition(area.centre);
    if (body != nullptr) body->addChild(panel);
  }
  MenuItemImageZoom2* apply = createButtonApply(TEXT_CONFIRM, std::string(), getMenuCallback(), CMD_DELETE_ACCOUNT);
  if (apply != nullptr && layerMenu != nullptr) layerMenu->addChild(apply);
}

void Dialog::init_dlg_multiplayer_leaderboard() {
  if (TextPanel* placeholder = addSearchPanel(*this, TEXT_LOADING, std::string())) {
    placeholder->setTag(kLeaderboardPlaceholderTag);
  }
}

void Dialog::setMultiplayerLeaderboard(const std::string& text) {
  if (body == nullptr) return;
  NetworkLeaderList list;
  list.fromTournamentJson(text);
  list.placesFollowScores();
  const int gap = list.cutGapRow();

  body->removeChildByTag(kLeaderboardPlaceholderTag);
  while (body->getChildByTag(kLeaderboardRowTag) != nullptr) body->removeChildByTag(kLeaderboardRowTag);

  // In landscape the back button stands above the banner and inside the frame's width, so the frame keeps clear
  // of it as it keeps clear of the title plate; in portrait the banner's reserve already holds it.
  const float bottom = getBottomBannerHeight() + (isLandscape ? getHeight(backButton) : 0.0f);
  const float room = crect.size.height - getHeight(backButton) - bottom;
  const float middleY = bottom + 0.5f * room + inset();
  const float midX = crect.getMidX();
  engine::NineSliceSprite* frame = addFrame(*this, engine::Vec2(midX, middleY));
  if (frame != nullptr) frame->setTag(kLeaderboardRowTag);

  const auto rows = static_cast<float>(list.size());
  float fontSize = 50;
  if ((rows + 1) * 75 > 0.9f * room) fontSize = 0.9f * room / ((rows + 1) * 1.5f);
  const float pitch = 1.5f * fontSize;
  const float width = 0.95f * crect.size.width;
  if (frame != nullptr) frame->setContentSize(engine::Size(width, pitch * (rows + 1)));
  if (list.empty()) return;

  const float placeColumn = labelWidth(std::to_string(list.front().place) + ".", fontSize) + 30;
  const float scoreColumn = labelWidth(std::to_string(list.back().score), fontSize) + 30;
  const std::string& ownId = MultiplayerGame::myPlayer.id;
  float rowTop = middleY + pitch * rows * 0.5f;
  // The highest score stands at the top.
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i, rowTop -= pitch) {
    if (i == gap) {
      leaderboardLabel(*this, kGapRow, fontSize, 0.9f * crect.size.width, engine::TextHAlign::Center,
                       engine::Vec2(0.5f, 1.0f), engine::Vec2(midX, rowTop), kWhite);
      continue;
    }
    const NetworkLeader& leader = list[static_cast<size_t>(i)];
    // An entry without an identifier is nobody's, not the own one of a player the service has not named yet.
    const engine::Color3B colour = !ownId.empty() && leader.id == ownId ? kRed : kWhite;
    leaderboardLabel(*this, std::to_string(leader.place) + ".", fontSize, 0, engine::TextHAlign::Right,
                     engine::Vec2(1.0f, 1.0f), engine::Vec2(midX - 0.5f * width + placeColumn, rowTop), colour);
    leaderboardLabel(*this, MultiplayerGame::shortName2(leader.name, kLeaderboardNameLength), fontSize, 0.8f * width,
                     engine::TextHAlign::Center, engine::Vec2(0.5f, 1.0f), engine::Vec2(midX, rowTop), colour);
    leaderboardLabel(*this, std::to_string(leader.score), fontSize, 0, engine::TextHAlign::Left,
                     engine::Vec2(0.0f, 1.0f), engine::Vec2(midX + 0.5f * width - scoreColumn, rowTop), colour);
  }
}

void Dialog::init_dlg_multiplayer_reward() {
  std::string rewardLine = GameApp::str(TEXT_REWARD_RECEIVED);
  replace(rewardLine, "%d", std::to_string(MultiplayerGame::reward));
  std::vector<std::string> ranked;
  if (const NetworkLeaderList* last = MultiplayerGame::lastTournament.get()) {
    for (size_t i = 0; i < last->size() && i < kRewardRankedLines; ++i) {
      ranked.push_back(std::to_string(i + 1) + ". " + MultiplayerGame::shortName2((*last)[i].name, kRewardNameLength));
    }
  }
  std::string text = GameApp::str(TEXT_TOURNAMENT_OVER) + "\n";
  for (const std::string& line : ranked) text += "\n" + line;
  text += "\n\n" + rewardLine;

  const SearchArea area = searchArea(*this);
  if (TextPanel* panel = TextPanel::create(0, text, 0.95f * crect.size.width, searchPanelHeight())) {
    // The ranking lines keep to one line each, give or take a little: a long name shrinks the whole text.
    float textHeight = srect.size.height * 0.055f * 1.25f;
    const float limit = 1.2f * panel->getInsets();
    for (const std::string& line : ranked) {
      const float lineWidth = labelWidth(line, textHeight);
      if (lineWidth > limit) textHeight *= limit / lineWidth;
    }
    panel->setTextHeight(textHeight);
    panel->fitPanelSizeHeight(true, 0, false);
    panel->setPosition(area.centre);
    if (body != nullptr) body->addChild(panel);
  }

  // Shown once per tournament. During an online game the write waits for the next save of the store.
  Scores::lastRewardMpTournamentId = MultiplayerGame::last_tournament_id;
  Scores::saveReal();
}
