#pragma once
// The robot at the table: it bids the bottom seat's computer bid through the bid panel, touches the card the
// computer would play, taps after each round's results, and writes what it saw as the self-play transcript.
#include <functional>
#include <memory>
#include <string>

#include "game/rules/GameState.h"

class Game;

namespace desktop {

class RobotUser;

class TableRobot : public std::enable_shared_from_this<TableRobot> {
 public:
  // The transcript goes to sink when it is not null, else to standard output as the game goes.
  TableRobot(RobotUser& robot, std::string* sink) : robot_(robot), sink_(sink) {}

  // A new game at the table that is opening: the transcript starts with its seed and difficulty.
  void start();
  // The saved game the table is opening: the transcript starts at the continue ("continue round=<r>
  // tricks=<n>") and goes on as for a whole game.
  void resume();
  // Runs once the game's last record is written; what it plans follows at once.
  void setAfterGame(std::function<void()> next) { afterGame_ = std::move(next); }
  // Runs once the robot has left a match the service decided; what it plans follows at once.
  void setAfterVerdict(std::function<void()> next) { afterVerdict_ = std::move(next); }
  // How long each wait for the table may take; online the peer's moves arrive in real time.
  void setTimeoutFrames(int frames) { timeoutFrames_ = frames; }
  // The game's last record is written (its end, or the service's verdict on an online match).
  bool hasFinished() const { return finished_; }

 private:
  // Between moves: what the table shows decides the next touch; nothing to do yet means waiting a frame.
  void planNext();
  bool decide();
  // Writes the transcript's records for what has happened since the last look.
  void observe(Game& table);
  // The first look at a game: its opening record, and for a continued game where the records pick it up.
  void observeFirst();
  void emit(const std::string& text);

  RobotUser& robot_;
  std::string* sink_;
  std::function<void()> afterGame_;
  std::function<void()> afterVerdict_;
  bool resumed_ = false;
  bool opened_ = false;
  int round_ = -1;
  PlayerType opener_ = PLAYER_BOTTOM;
  bool bidsShown_ = false;
  bool resultsShown_ = false;
  bool awaitingEnd_ = false;
  bool finished_ = false;
  int tricksShown_ = 0;
  int timeoutFrames_ = 600;
};

}  // namespace desktop
