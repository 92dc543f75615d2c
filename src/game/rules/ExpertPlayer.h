#pragma once
// The expert computer player: for a card, each legal card is played out in deals sampled from what the seat
// knows, the rest of the round by the fixed rules (or, in the last tricks without a Nil, by the double-dummy
// solver), and the card with the best mean score of the round for its side, less the other side's, is
// chosen; for a bid, the seat's and its side's tricks over sampled deals give the bid (or Nil) with the best
// mean score. Only the expert's own generator draws, seeded from the game's seed and the position, so the
// same game gives the same choices and the game's generator is never touched.
#include <cstdint>

#include "game/rules/Cards.h"
#include "game/rules/DecisionReason.h"

namespace expert {

// The cost of one decision: deals sampled, and the cards a seat must hold at most for an exact solve.
struct Budget {
  int cardSamples = 24;
  int bidSamples = 48;
  int exactCards = 4;
};

// The seed of the game in progress on this thread, mixed into every decision's generator.
void setGameSeed(uint64_t seed);
void setBudget(const Budget& budget);
Budget budget();

// What a decision found: the mean score of the round for the seat's side, less the other side's, of the
// choice made, in points.
struct Outcome {
  double expectedScore = 0;
};

// The hand index of the card the seat plays now (GameRules::gstate as the fixed rules read it), changing
// nothing in the game; -1 for an empty hand.
int chooseCard(PlayerType seat, DecisionReason* why, Outcome* outcome = nullptr);
// The bid (0 for Nil) the seat makes now, changing nothing in the game.
int chooseBid(PlayerType seat, DecisionReason* why, Outcome* outcome = nullptr);

}  // namespace expert
