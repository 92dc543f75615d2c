#pragma once
// Deals consistent with what a person in one seat could know: its own hand, every card played so far, the
// suits the others have shown void in (by not following), and how many cards each seat still holds. Each
// consistent deal is drawn equally often; the caller's generator is the only source of chance, so the
// game's own generator is never touched.
#include <array>
#include <cstdint>
#include <random>

#include "game/rules/Cards.h"

namespace dealsampling {

// Suit bits of SeatView::voids: bit 0 spades, 1 clubs, 2 diamonds, 3 hearts (the order ids' suit order).
constexpr unsigned voidBit(int suit) { return 1u << (suit - SUIT_SPADES); }

struct SeatView {
  int seat = PLAYER_BOTTOM;
  uint64_t ownHand = 0;                  // the seat's cards still held (its card on the table excluded)
  uint64_t played = 0;                   // every card played this round, the current trick's included
  std::array<unsigned, kSeats> voids{};  // the suits each seat has shown it no longer holds
  std::array<int, kSeats> held{};        // the cards each seat still holds
};

// What the seat knows in the game in progress (GameRules::gstate), read from the tricks played and the
// cards on the table, never from the other hands.
SeatView seatViewFromGame(int seat);

class DealSampler {
 public:
  explicit DealSampler(const SeatView& view);

  // Some deal fits the view.
  bool possible() const { return total_ > 0; }
  // The number of deals that fit (exact while below 2^53).
  double count() const { return total_; }
  // One deal drawn uniformly among those that fit: every seat's hand, the viewing seat's as it is. All
  // empty when none fits.
  std::array<uint64_t, kSeats> sample(std::mt19937_64& rng) const;

 private:
  // ways_[s][a][b]: the ways to deal the unknown cards of suits s.. when the first two other seats still
  // take a and b of them (the third takes the rest).
  double ways(int suit, int a, int b) const;

  SeatView view_;
  std::array<int, 3> others_{};
  std::array<uint64_t, kSuits> unknown_{};  // the unknown cards by suit
  std::array<int, kSuits + 1> left_{};      // unknown cards in suits s..
  std::array<std::array<std::array<double, kHandSize + 1>, kHandSize + 1>, kSuits + 1> ways_{};
  double total_ = 0;
};

}  // namespace dealsampling
