#pragma once
// The cards of a round as masks (each seat's hand, the cards not yet played), kept card by card by a driver
// that makes every change to the hands itself, so that a card decision reads them instead of walking the
// four hands and the played flags each time.
#include <array>
#include <cstdint>

#include "game/rules/GameState.h"

struct KnownCards {
  uint64_t unplayed = 0;                 // played flag 0
  std::array<uint64_t, kSeats> hands{};  // the seat's cards, its card on the table in this trick included

  // Takes the masks from the game. False when the masks could not stand for the hands as the card choice
  // reads them: a record that is no real card, a card held twice, a card already swept toward a trick's
  // winner, a hand out of hand order (kHandSuitOrder, each suit ascending), or fewer played flags than a
  // deck has.
  [[nodiscard]] bool readFrom(const GameState& g);
  // The card has been marked played (it went to the table).
  void markPlayed(const CardState& card);
  // The trick's cards, on the table now, are about to be swept out of the hands.
  void sweepTrick(const GameState& g);

  bool operator==(const KnownCards&) const = default;
};
