#include "desktop/AppRobot.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "app/GameApp.h"
#include "desktop/RobotUser.h"
#include "desktop/TableRobot.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "game/Game.h"
#include "screens/MainMenu.h"
#include "screens/Privacy.h"
#include "ui/CommandType.h"
#include "ui/Dialog.h"
#include "ui/TextId.h"

namespace desktop {

namespace {

// The dialog of that kind when it is the newest layer, shown and free to take a touch; else null.
Dialog* topDialog(DialogType kind) {
  auto* dialog = dynamic_cast<Dialog*>(Layer1::getBackEndLayer1());
  if (dialog == nullptr || dialog->getKind() != kind || !dialog->isDialogVisible()) return nullptr;
  if (dialog->getPauseCount() > 0 || dialog->hasPendingCommand()) return nullptr;
  return dialog;
}

// The main menu when nothing lies on top of it and no command of it is on its way.
MainMenu* idleMainMenu() {
  MainMenu* menu = mainMenu;
  if (menu == nullptr || !menu->isDialogVisible() || menu->hasPendingCommand()) return nullptr;
  return menu;
}

void collectTexts(const engine::Node& node, std::vector<std::string>& texts) {
  if (const auto* label = dynamic_cast<const engine::Label*>(&node)) texts.push_back(label->getString());
  for (const engine::Node* child : node.getChildren()) collectTexts(*child, texts);
}

// A text shows the line when one of its lines is exactly it: "We: 52" is not shown by "We: 520".
bool showsLine(const std::vector<std::string>& texts, const std::string& line) {
  for (const std::string& text : texts) {
    size_t start = 0;
    for (;;) {
      const size_t end = text.find('\n', start);
      if (text.compare(start, end == std::string::npos ? std::string::npos : end - start, line) == 0) return true;
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return false;
}

std::string scoreLine(TextId id, int value) { return GameApp::str(id) + ": " + std::to_string(value); }

// The press of the button with the tag on that dialog, found again on every frame until it can be touched.
RobotUser::Finder buttonOf(DialogType kind, int tag) {
  return [kind, tag]() -> engine::Node* {
    Dialog* dialog = topDialog(kind);
    return dialog != nullptr ? findPressable(dialog, tag) : nullptr;
  };
}

// The leaderboard's rows as they read top to bottom, each "<place>. <name> <score>"; empty while its document
// has not arrived (or listed nobody).
std::vector<std::string> leaderboardRows(const Dialog& board) {
  std::map<float, std::vector<const engine::Label*>, std::greater<>> rows;
  for (const engine::Node* child : board.getBody()->getChildren()) {
    const auto* label = dynamic_cast<const engine::Label*>(child);
    if (label != nullptr && child->getTag() == Dialog::kLeaderboardRowTag) rows[child->getPositionY()].push_back(label);
  }
  std::vector<std::string> lines;
  for (auto& [y, labels] : rows) {
    std::sort(labels.begin(), labels.end(), [](const engine::Label* a, const engine::Label* b) {
      return a->getBoundingBox().getMinX() < b->getBoundingBox().getMinX();
    });
    std::string line;
    for (const engine::Label* label : labels) line += (line.empty() ? "" : " ") + label->getString();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::string gameOverLineMissing(const Dialog& dialog, int scoreWe, int scoreThem) {
  std::vector<std::string> texts;
  if (dialog.getBody() != nullptr) collectTexts(*dialog.getBody(), texts);
  for (const std::string& line : {scoreLine(TEXT_GAME_OVER_WE, scoreWe), scoreLine(TEXT_GAME_OVER_THEM, scoreThem),
                                  scoreLine(TEXT_GAME_OVER_DIFFERENCE, scoreWe - scoreThem)}) {
    if (!showsLine(texts, line)) return line;
  }
  return {};
}

// An online step waits for the other device, the broker and the service, at a millisecond or more a frame.
constexpr int kOnlineTimeoutFrames = 120000;
constexpr int kLeaderboardLooks = 20;
constexpr int kLeaderboardLookFrames = 500;
constexpr int kConnectionTries = 20;

AppRobot::AppRobot(RobotUser& robot, std::string* sink, bool online) : robot_(robot), sink_(sink), online_(online) {}

void AppRobot::start() {
  table_ = std::make_shared<TableRobot>(robot_, sink_);
  if (online_) table_->setTimeoutFrames(kOnlineTimeoutFrames);
  // The table's robot is this one's: a weak link back, so the two never keep each other alive.
  std::weak_ptr<AppRobot> self = shared_from_this();
  table_->setAfterGame([self] {
    if (auto app = self.lock()) app->planGameOver();
  });
  table_->setAfterVerdict([self] {
    if (auto app = self.lock()) app->planAfterGame();
  });
  planLaunch();
}

void AppRobot::planLaunch() {
  auto self = shared_from_this();
  robot_.waitFor("the privacy screen or the main menu", [self] { return self->decideLaunch(); });
}

bool AppRobot::decideLaunch() {
  if (Privacy::instance != nullptr) {
    if (findPressable(Privacy::instance, CMD_PRIVACY_ACCEPT) == nullptr) return false;
    robot_.press("the privacy screen's accept button", [] {
      return Privacy::instance != nullptr ? findPressable(Privacy::instance, CMD_PRIVACY_ACCEPT) : nullptr;
    });
    planLaunch();
    return true;
  }
  MainMenu* menu = idleMainMenu();
  if (menu == nullptr) return false;
  if (online_) {
    robot_.press("the main menu's online button", [] {
      MainMenu* live = idleMainMenu();
      return live != nullptr ? findPressable(live, CMD_MULTIPLAYER) : nullptr;
    });
    planOnlineMenu();
    return true;
  }
  if (Game::saveIsExist()) {
    robot_.press("the main menu's continue button", [] {
      MainMenu* live = idleMainMenu();
      return live != nullptr ? findPressable(live, CMD_CONTINUE) : nullptr;
    });
    table_->resume();
  } else {
    robot_.press("the main menu's new game button", [] {
      MainMenu* live = idleMainMenu();
      return live != nullptr ? findPressable(live, CMD_NEW_GAME) : nullptr;
    });
    table_->start();
  }
  return true;
}

void AppRobot::planOnlineMenu() {
  auto self = shared_from_this();
  robot_.waitFor(
      "the online menu with its play button", [self] { return self->decideOnlineMenu(); }, kOnlineTimeoutFrames);
}

// Play is enabled once the account has arrived; after the match the leaderboard is read first.
bool AppRobot::decideOnlineMenu() {
  // Asked before the platform has reached the service, the menu says there is no connection: a person
  // closes the notice and tries again a moment later.
  if (topDialog(DLG_NO_CONNECTION) != nullptr) {
    if (++connectionTries_ > kConnectionTries) {
      fail("the online menu said there is no connection " + std::to_string(kConnectionTries) + " times");
      return true;
    }
    robot_.press("the no-connection notice's back button", buttonOf(DLG_NO_CONNECTION, CMD_BACK));
    robot_.waitFrames(kLeaderboardLookFrames);
    planLaunch();
    return true;
  }
  Dialog* menu = topDialog(DLG_MULTIPLAYER_MENU);
  if (menu == nullptr) return false;
  if (table_->hasFinished()) {
    if (!leaderboardRead_) {
      if (findPressable(menu, CMD_LEADERBOARD) == nullptr) return false;
      robot_.press("the online menu's leaderboard button", buttonOf(DLG_MULTIPLAYER_MENU, CMD_LEADERBOARD));
      planLeaderboard();
      return true;
    }
    robot_.press("the online menu's back button", buttonOf(DLG_MULTIPLAYER_MENU, CMD_BACK));
    planAfterGame();
    return true;
  }
  if (findPressable(menu, CMD_NEW_GAME_ONLINE) == nullptr) return false;
  robot_.press("the online menu's play button", buttonOf(DLG_MULTIPLAYER_MENU, CMD_NEW_GAME_ONLINE));
  planOnlineTable();
  return true;
}

void AppRobot::planOnlineTable() {
  auto self = shared_from_this();
  robot_.waitFor(
      "an opponent and the online table",
      [self] {
        if (game == nullptr || !Game::isMultiplayer) return false;
        self->table_->start();
        return true;
      },
      kOnlineTimeoutFrames);
}

void AppRobot::planLeaderboard() {
  auto self = shared_from_this();
  robot_.waitFor(
      "the leaderboard's rows", [self] { return self->readLeaderboard(); }, kOnlineTimeoutFrames);
}

// The rows as a person reads them: place, name and score, top to bottom.
bool AppRobot::readLeaderboard() {
  Dialog* board = topDialog(DLG_MULTIPLAYER_LEADERBOARD);
  if (board == nullptr || board->getBody() == nullptr) return false;
  if (board->getBody()->getChildByTag(Dialog::kLeaderboardPlaceholderTag) != nullptr) return false;
  const std::vector<std::string> rows = leaderboardRows(*board);
  // The service counts a match once both devices reported it: until the other has, the board may list
  // nobody, and a person would look again a little later.
  if (rows.empty() && ++leaderboardLooks_ < kLeaderboardLooks) {
    robot_.press("the empty leaderboard's back button", buttonOf(DLG_MULTIPLAYER_LEADERBOARD, CMD_BACK));
    robot_.waitFrames(kLeaderboardLookFrames);
    planOnlineMenu();
    return true;
  }
  std::string out;
  for (const std::string& row : rows) out += "leaderboard " + row + "\n";
  write(out);
  leaderboardRead_ = true;
  robot_.press("the leaderboard's back button", buttonOf(DLG_MULTIPLAYER_LEADERBOARD, CMD_BACK));
  planOnlineMenu();
  return true;
}

void AppRobot::planGameOver() {
  auto self = shared_from_this();
  robot_.waitFor("the game-over dialog", [self] { return self->readGameOver(); });
}

// Reads the dialog as a person would: the three score lines must show the final totals.
bool AppRobot::readGameOver() {
  Dialog* dialog = topDialog(DLG_GAME_OVER_SCORES);
  if (dialog == nullptr || dialog->getBody() == nullptr) return false;
  const std::string missing = gameOverLineMissing(*dialog, Game::end_score_we, Game::end_score_them);
  if (!missing.empty()) {
    fail("the game-over dialog does not show \"" + missing + "\"");
    return true;
  }
  robot_.press("the game-over dialog's back button", buttonOf(DLG_GAME_OVER_SCORES, CMD_BACK));
  planAfterGame();
  return true;
}

void AppRobot::planAfterGame() {
  auto self = shared_from_this();
  robot_.waitFor("the screen after the game", [self] { return self->decideAfterGame(); });
}

bool AppRobot::decideAfterGame() {
  if (topDialog(DLG_BEST_RESULTS) != nullptr) {
    robot_.press("the best results' back button", buttonOf(DLG_BEST_RESULTS, CMD_BACK));
    planAfterGame();
    return true;
  }
  if (topDialog(DLG_LEAVE_REVIEW) != nullptr) {
    // Later, so that a later game asks again.
    robot_.press("the review request's later button", buttonOf(DLG_LEAVE_REVIEW, CMD_REVIEW_LATER));
    planAfterGame();
    return true;
  }
  if (online_ && !leaderboardRead_ && topDialog(DLG_MULTIPLAYER_MENU) != nullptr) return decideOnlineMenu();
  if (idleMainMenu() == nullptr) return false;
  if (online_ && !leaderboardRead_) {
    robot_.press("the main menu's online button", [] {
      MainMenu* live = idleMainMenu();
      return live != nullptr ? findPressable(live, CMD_MULTIPLAYER) : nullptr;
    });
    planOnlineMenu();
    return true;
  }
  robot_.press("the main menu's exit button", [] {
    MainMenu* live = idleMainMenu();
    return live != nullptr ? findPressable(live, CMD_EXIT) : nullptr;
  });
  robot_.waitFor("the app to end", [] { return engine::Director::getInstance()->hasEnded(); });
  return true;
}

void AppRobot::fail(const std::string& why) { robot_.fail(why); }

void AppRobot::write(const std::string& text) {
  if (sink_ != nullptr) {
    *sink_ += text;
    return;
  }
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace desktop
