#pragma once
// The expert computer player: for a card, each legal card is played out in deals sampled from what the seat
// knows, the rest of the round by the fixed rules (or, in the last tricks without a Nil, by the double-dummy
// solver), and a card other than the fixed rules' own is played only when it is clearly worth more to the
// seat's side; for a bid, the side's tricks over sampled deals choose between the fixed rules' bid, one
// less, and Nil. Only the expert's own generator draws, seeded from the game's seed and the position, so
// the same game gives the same choices and the game's generator is never touched.
#include <cstdint>

#include "game/rules/Cards.h"
#include "game/rules/DecisionReason.h"
#include "game/rules/GameResult.h"

namespace expert {

// The cost of one decision: deals sampled, and the cards a seat must hold at most for an exact solve.
struct Budget {
  int cardSamples = 24;
  int bidSamples = 48;
  int exactCards = 4;
};

// What a side's own contract failing costs the search beyond its points: the round's margin does not show
// how far a set side falls behind in the game, nor that a partnership is judged by the contracts it keeps.
constexpr double kSetCost = 60;

// The value of a round's results to one side that the search maximises: its round points less the other
// side's, less kSetCost when its own contract (its bids other than Nil, above zero) is not made.
double roundValue(const GameResult& ours, const GameResult& theirs);

// The gains of one candidate over the fixed rules' choice, deal by deal on the same sampled deals. The
// fixed rules decide well on average, so a few lucky deals must not talk the search out of their choice: a
// candidate replaces it only when its mean gain is above kClearGain points and above kClearErrors of its
// standard errors.
class PairedGain {
 public:
  static constexpr double kClearGain = 5;
  static constexpr double kClearErrors = 1.5;

  void add(double gain) {
    ++n_;
    sum_ += gain;
    squares_ += gain * gain;
  }
  double mean() const { return n_ > 0 ? sum_ / n_ : 0; }
  // Needs two deals at least: one says nothing of the spread.
  bool clear() const;

 private:
  int n_ = 0;
  double sum_ = 0;
  double squares_ = 0;
};

// The bids the search weighs, given the fixed rules' bid for the seat: that bid, one less, and Nil. A bid
// above the fixed rules' is never made: the fixed rules' own play made the tricks the sampled deals count,
// and the side that bids them all is set whenever the cards fall a little worse.
bool bidInReach(int bid, int fixedBid);

// The seed of the game in progress on this thread, mixed into every decision's generator.
void setGameSeed(uint64_t seed);
void setBudget(const Budget& budget);
Budget budget();

// What a decision found: the mean score of the round for the seat's side, less the other side's, of the
// choice made, in points (without kSetCost).
struct Outcome {
  double expectedScore = 0;
};

// The hand index of the card the seat plays now (GameRules::gstate as the fixed rules read it), changing
// nothing in the game; -1 for an empty hand.
int chooseCard(PlayerType seat, DecisionReason* why, Outcome* outcome = nullptr);
// The bid (0 for Nil) the seat makes now, changing nothing in the game.
int chooseBid(PlayerType seat, DecisionReason* why, Outcome* outcome = nullptr);

}  // namespace expert
