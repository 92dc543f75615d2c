#pragma once
// What the rules tell the live table so that it can refresh its presentation. The rules call it only
// through GameRules::tableEvents, which is null without a table; every hook defaults to doing nothing.
#include "game/rules/GameState.h"

class TableEvents {
 public:
  virtual ~TableEvents() = default;

  // An action is ready: run the advance (thinkPlayerTurnCurrent) on the next frame.
  virtual void requestThink() {}
  // A computer seat has bid: show the bid in the seat's label.
  virtual void updateBid(int /*bid*/, PlayerType /*seat*/, bool /*animate*/) {}
  // The round's last trick has been counted (step 5): round statistics and the advert counter.
  virtual void roundEnded() {}
  // Before a new round empties the hands: remove the pictures of the swept cards.
  virtual void roundClearing() {}
  // The trick history was emptied: remove its pictures.
  virtual void historyCleared() {}
  // A new round has been dealt: lay out the hand, reset the labels, save, open the bidding.
  virtual void roundDealt() {}
  // A confirmed round has been counted; final tells whether it ended the game (won by
  // GameRules::getGameWinner()).
  virtual void roundCounted(bool /*final*/) {}
};
