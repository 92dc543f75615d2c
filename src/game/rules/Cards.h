#pragma once
// The rules' vocabulary: suits, values and seats with their numbers, the counts of the game, and the two
// numberings of a card (order id and card score). Enum numbers are stored in saved games and online messages.
#include <array>
#include <cassert>
#include <cstdint>

// Fixed 32-bit underlying types: values read from saves and messages may lie outside the named range
// and must still be representable, so every operation can check them instead of invoking UB.
enum CardSuits : int32_t {
  SUIT_SPADES = 1,
  SUIT_CLUBS = 2,
  SUIT_DIAMONDS = 3,
  SUIT_HEARTS = 4,
};

// 2 to 10 are the pip cards (value = pip count); the ace is the highest card of every suit.
enum CardValues : int32_t {
  VALUE_JACK = 11,
  VALUE_QUEEN = 12,
  VALUE_KING = 13,
  VALUE_ACE = 14,
};

// Seats in the order of play; arrays by seat always use this order.
enum PlayerType : int32_t {
  PLAYER_LEFT = 0,
  PLAYER_TOP = 1,
  PLAYER_RIGHT = 2,
  PLAYER_BOTTOM = 3,
};

constexpr int kSeats = 4;
constexpr int kSuits = 4;
constexpr int kSuitSize = 13;  // cards of each suit, 2 to ace
constexpr int kDeckSize = kSuits * kSuitSize;
constexpr int kHandSize = 13;  // cards dealt to each seat, and tricks in a round
constexpr int kMaxBid = 13;
constexpr int kLowestValue = 2;

// A sorted hand's suits from left to right: red, black, red, black, with the trumps at the right-hand end
// of the bottom hand; each suit ascending.
constexpr std::array<int, kSuits> kHandSuitOrder = {SUIT_DIAMONDS, SUIT_CLUBS, SUIT_HEARTS, SUIT_SPADES};
// Each suit's place in that order, indexed by suit number.
constexpr std::array<int, kSuits + 1> kHandSuitPlace = [] {
  std::array<int, kSuits + 1> place{};
  for (int i = 0; i < kSuits; ++i) place[kHandSuitOrder[i]] = i;
  return place;
}();

constexpr bool isSeat(int seat) { return seat >= PLAYER_LEFT && seat <= PLAYER_BOTTOM; }
constexpr bool isSuit(int suit) { return suit >= SUIT_SPADES && suit <= SUIT_HEARTS; }
constexpr bool isValue(int value) { return value >= kLowestValue && value <= VALUE_ACE; }
// A real card: an emptied record (suit and value 0) or a damaged one is not.
constexpr bool isCard(int suit, int value) { return isSuit(suit) && isValue(value); }
constexpr bool isOrderId(int orderId) { return orderId >= 0 && orderId < kDeckSize; }

// (suit - 1) * 13 + (value - 2): spades 0..12, clubs 13..25, diamonds 26..38, hearts 39..51.
constexpr int cardOrderId(int suit, int value) {
  assert(isCard(suit, value) && "cardOrderId(): not a card");
  return (suit - SUIT_SPADES) * kSuitSize + (value - kLowestValue);
}
constexpr int suitOfOrderId(int orderId) {
  assert(isOrderId(orderId) && "suitOfOrderId(): not an order id");
  return orderId / kSuitSize + SUIT_SPADES;
}
constexpr int valueOfOrderId(int orderId) {
  assert(isOrderId(orderId) && "valueOfOrderId(): not an order id");
  return orderId % kSuitSize + kLowestValue;
}

// The strength of a card within a trick: the other suits 0..12, spades 13..25, so every spade is above
// every other card. Cards of two different side suits never beat each other whatever their scores.
constexpr int cardScore(int suit, int value) {
  assert(isCard(suit, value) && "cardScore(): not a card");
  return (value - kLowestValue) + (suit == SUIT_SPADES ? kSuitSize : 0);
}
constexpr int kMaxCardScore = cardScore(SUIT_SPADES, VALUE_ACE);
