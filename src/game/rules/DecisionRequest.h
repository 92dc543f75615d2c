#pragma once
// A decision asked of the computer rules from outside the game: one seat's view of a round, checked for
// being a position the game could reach, and loaded into GameRules::gstate so the rules decide as at a table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/Cards.h"
#include "game/rules/DecisionReason.h"

enum class DecisionKind { Bid, Card };

// A trick with its leader and its cards (order ids) in the order they were played, the leader's first.
struct TrickPlay {
  int leader = 0;
  std::vector<int> cards;

  bool operator==(const TrickPlay&) const = default;
};

// Why a request cannot be decided: the field at fault as the protocol names it ("hand", "played[2].cards[1]")
// and what is wrong with it.
struct RequestError {
  std::string field;
  std::string message;

  std::string text() const { return field + ": " + message; }
};

// The rules' choice: the bid, or the card as an order id (the other one -1), and the rule that made it;
// for the expert's search, the mean score of the round for the seat's side less the other side's.
struct DecisionAnswer {
  int bid = -1;
  int card = -1;
  DecisionReason reason = DecisionReason::Forced;
  std::optional<double> expectedScore;
};

// Everything the computer rules read for one decision. Values come from outside and may be anything;
// check() says whether they form a position of a real round.
struct DecisionRequest {
  int seat = 0;
  DecisionKind decision = DecisionKind::Card;
  int difficulty = 0;                                   // 0 to 2 the fixed rules, 3 the expert's search
  int opener = 0;                                       // the seat that bid first and led the round's first trick
  std::optional<int> round;                             // the game's rounds before this one; opened by `opener`
  std::array<int, 2> scores{};                          // game totals by side: seats 0 and 2, seats 1 and 3
  std::optional<std::array<int, 2>> bags;               // bags since the last penalty; must match the totals
  int64_t seed = 0;                                     // the game's seed, which the expert's generator mixes in
  std::vector<int> hand;                                // order ids of the deciding seat's cards
  std::array<std::optional<unsigned>, kSeats> suits{};  // bit s: the seat's hand still holds suit s (1..4);
                                                        // its card on the table now does not count
  std::vector<TrickPlay> played;                        // the round's finished tricks in order
  std::optional<TrickPlay> trick;                       // the trick being played; absent: nothing down yet
  std::array<int, kSeats> bids{-1, -1, -1, -1};         // -1 not bid yet, 0 Nil
  std::optional<std::array<int, kSeats>> taken;         // tricks won; when given it must match played
  std::optional<bool> spadesBroken;                     // when given it must match the cards played

  // The fault of a seat number outside 0..3 given in the field, so a reader can report it before the rest.
  static std::optional<RequestError> checkSeat(const std::string& field, int value);

  // The first fault found, in the order the fields are listed above; nothing for a decidable position.
  std::optional<RequestError> check() const;
  // Replaces GameRules::gstate and GameRules::difficulty (every seat at the table's level) and the expert's
  // game seed with those of this position: the other seats get unseen cards fitting their suits and hand
  // sizes, which is all the rules read of them, and the expert samples their hands anew. Call after check().
  void load() const;
  // check(), load() and the rules' choice.
  std::optional<RequestError> decide(DecisionAnswer& answer) const;
};
