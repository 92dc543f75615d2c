#pragma once
// The record of the game in progress: plain values the rules read and write, the table draws, and the
// saved game stores. Enum numbers are stored in saved games and online messages.
#include <array>
#include <cstdint>
#include <vector>

#include "game/rules/Cards.h"

namespace engine {
class Node;
}

// Where a card is shown: in a hand, on the table in front of a seat, or swept toward the trick's winner.
enum CardPositions : int32_t {
  CARD_POS_NONE = 0,
  CARD_POS_HAND = 1,
  CARD_POS_HAND_ENABLED = 2,
  CARD_POS_HAND_DISABLED = 3,
  CARD_POS_RAISED = 4,
  CARD_POS_TABLE_LEFT = 5,
  CARD_POS_TABLE_RIGHT = 6,
  CARD_POS_TABLE_TOP = 7,
  CARD_POS_TABLE_BOTTOM = 8,
  CARD_POS_AWAY_LEFT = 9,
  CARD_POS_AWAY_RIGHT = 10,
  CARD_POS_AWAY_TOP = 11,
  CARD_POS_AWAY_BOTTOM = 12,
};

// One card of a hand. The node is the table's picture of the card, not owned; null while not drawn.
struct CardState {
  engine::Node* node = nullptr;
  CardSuits suit = CardSuits(0);
  CardValues value = CardValues(0);
  CardPositions position = CARD_POS_NONE;
  bool row = false;  // second row of a two-row bottom hand

  bool operator==(const CardState&) const = default;
};

struct PlayerState {
  std::vector<CardState> hand;  // sorted; a card on the table stays here until the trick is swept
  int32_t bid = -1;             // -1 not yet bid, 0 Nil
  int32_t tricks = 0;
  int32_t card_id = -1;  // index in hand of the card on the table in this trick, -1 none

  bool operator==(const PlayerState&) const = default;
};

// One finished trick: the card each seat played, and the seat that won it.
struct HistoryState {
  std::array<CardState, kSeats> cards{};
  int32_t trick_player = 0;

  bool operator==(const HistoryState&) const = default;
};

// The card choice's candidate: one legal card with its hand index, card score and order id.
struct CardStateThink {
  int32_t suit;
  int32_t value;
  int32_t index;
  int32_t score;
  int32_t orderId;

  bool operator==(const CardStateThink&) const = default;
};

// The whole game in progress. `exist` is set once the table has started or a save was loaded.
struct GameState {
  std::vector<HistoryState> history;
  std::array<PlayerState, kSeats> players{};
  PlayerType turn = PLAYER_BOTTOM;
  int32_t turn_counter = 0;
  int32_t round = 0;
  int32_t step = 0;
  int32_t score_we = 0;
  int32_t score_them = 0;
  int32_t score_int = 0;
  std::vector<int32_t> out;  // played flags by order id, kDeckSize entries after a deal
  int32_t can_spades = 0;
  bool exist = false;

  bool operator==(const GameState&) const = default;
};
