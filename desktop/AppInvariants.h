#pragma once
// What must hold in the running app between any two events, whatever a user did: one table at most, hands and
// tricks that add up, totals that move only when a round is confirmed, a layer registry of live layers and
// pause counts that match the dialogs open above each layer. Each check answers the first rule broken, as a
// sentence, or an empty string when every rule holds.
#include <string>

#include "game/rules/GameState.h"

namespace desktop {

// The record's own rules: every hand holds 13 cards minus one per finished trick, no seat has two cards on the
// table, the seats' tricks add up to the finished tricks, and the played marks count the cards played so far.
std::string gameStateFault(const GameState& g);

// The registry's rules: no layer twice, each one inside a scene (after a frame, inside the running scene; right
// after an event also inside the scene waiting to replace it), one table at most and the globals pointing at
// registered layers; the pause list holds registered layers only, each paused once per dialog open above it.
std::string layerFault(bool afterFrame);

// The totals between looks: they change only when a round is confirmed (to what its result sheet showed, while
// the table showed it) or when a new game starts at 0:0, and a game's final totals are those of its last sheet.
class ScoreWatch {
 public:
  // Reads GameRules::gstate and the game-over totals; the first look only takes note.
  std::string look();

 private:
  struct Look {
    bool exist = false;
    bool online = false;
    int round = 0;
    int step = 0;
    // The result sheet is on screen and the table takes commands (or no table draws the game).
    bool sheetShown = false;
    int we = 0;
    int them = 0;
    int endWe = 0;
    int endThem = 0;
    // While the result sheet is up: the totals the confirmation must give.
    int expectedWe = 0;
    int expectedThem = 0;
  };
  static Look take();

  bool seen_ = false;
  Look last_;
};

class AppInvariants {
 public:
  // Every rule above; afterFrame says whether a frame (rather than an event) ran since the last check.
  std::string check(bool afterFrame);

 private:
  ScoreWatch scores_;
};

}  // namespace desktop
