#pragma once
// The robot user over the whole app: it accepts the privacy terms when asked, continues the saved game or
// starts a new one from the main menu, plays it at the table, reads and closes the game-over dialog, answers
// whatever comes next (best results, the review request) and leaves through the main menu's exit. Online,
// it opens the online menu instead, plays once its account has arrived, plays the match, writes the
// leaderboard it is shown afterwards and leaves the same way.
#include <memory>
#include <string>

class Dialog;

namespace desktop {

class RobotUser;

// The first of the game-over dialog's three score lines ("<we>: n", "<them>: n", "<difference>: n" in the
// current language) that none of its texts shows for these totals; empty when it shows all three.
std::string gameOverLineMissing(const Dialog& dialog, int scoreWe, int scoreThem);
class TableRobot;

class AppRobot : public std::enable_shared_from_this<AppRobot> {
 public:
  // The transcript goes to sink when it is not null, else to standard output as the game goes.
  AppRobot(RobotUser& robot, std::string* sink, bool online = false);
  void start();

 private:
  // Each plan waits for the screen it expects and decides there; nothing to do yet means waiting a frame.
  void planLaunch();
  bool decideLaunch();
  void planOnlineMenu();
  bool decideOnlineMenu();
  void planOnlineTable();
  void planLeaderboard();
  bool readLeaderboard();
  void planGameOver();
  bool readGameOver();
  void planAfterGame();
  bool decideAfterGame();
  void fail(const std::string& why);
  void write(const std::string& text);

  RobotUser& robot_;
  std::string* sink_;
  bool online_ = false;
  bool leaderboardRead_ = false;
  int leaderboardLooks_ = 0;
  int connectionTries_ = 0;
  std::shared_ptr<TableRobot> table_;
};

}  // namespace desktop
