#pragma once
// The double-dummy solver: with all four hands open, how many of the tricks still to play each side takes
// when every seat plays its best, under the rules of the game (follow the led suit, spades always trump,
// no spade lead before spades are broken unless the leader holds nothing else). The expert player asks it
// about deals sampled from what one seat knows.
#include <array>
#include <cstdint>
#include <memory>

#include "game/rules/Cards.h"
#include "game/rules/FixedList.h"

namespace doubledummy {

constexpr int kNoCard = -1;

// A position: the cards each seat still holds (bit i for order id i, cards on the table excluded), and the
// trick in progress.
struct Position {
  std::array<uint64_t, kSeats> hands{};
  int leader = PLAYER_LEFT;                                           // the seat that leads, or led, the current trick
  std::array<int, kSeats> table{kNoCard, kNoCard, kNoCard, kNoCard};  // each seat's card in this trick
  bool spadesBroken = false;

  // The seat whose turn it is: the first after the leader without a card on the table.
  int toMove() const;
  int cardsOnTable() const;
  // Structurally sound: no card twice, the table's cards form the start of a trick from the leader, and the
  // seats hold equal counts once this trick is complete.
  bool valid() const;
};

// The partnership of a seat: 0 for left and right, 1 for top and bottom (the human's side).
constexpr int sideOf(int seat) { return seat == PLAYER_TOP || seat == PLAYER_BOTTOM ? 1 : 0; }

// Order ids of the cards the seat to move may play now, ascending.
using CardList = FixedList<int, kHandSize>;
CardList legalCards(const Position& position);

// The side the trick's cards so far favour: its winning seat, or -1 with no card down.
int trickWinner(const Position& position);

// Tricks from here to the round's end, by side; they add up to the tricks left (the current one included).
struct Tricks {
  std::array<int, 2> bySide{};
};

class Solver {
 public:
  Solver();
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  // The tricks each side takes with best play from a valid position.
  Tricks solve(const Position& position);
  // For every legal card of the seat to move: the tricks its side takes after playing it, then best play.
  struct CardValue {
    int card;
    int tricks;
  };
  FixedList<CardValue, kHandSize> solveEachCard(const Position& position);

  // Forgets every position learnt; results never depend on it, only the time they take.
  void clear();

  // Search nodes visited since the solver was made, for benchmarks.
  long long nodes() const { return nodes_; }

 private:
  struct Table;
  std::unique_ptr<Table> table_;
  long long nodes_ = 0;
};

}  // namespace doubledummy
