#pragma once
// Seat views of a round written as protocol requests by the tests, and every computer decision of a
// self-played game read back from its transcript as such a view with the choice the game made.
#include <array>
#include <optional>
#include <string>
#include <vector>

struct ServeTrick {
  int leader = 0;
  std::vector<std::string> cards;  // in the order played, the leader's first
};

// A request as the tests write it: the fields of the protocol, -1 bids written as null.
struct ServePosition {
  int id = 0;
  int seat = 0;
  std::string decision = "card";
  int difficulty = 0;
  int opener = 0;
  std::vector<std::string> hand;
  std::array<std::optional<std::string>, 4> suits{};
  std::vector<ServeTrick> played;
  std::optional<ServeTrick> trick;
  std::array<int, 4> bids{-1, -1, -1, -1};
  std::optional<std::array<int, 4>> taken;
  std::optional<bool> spadesBroken;
  std::optional<int> round;
  std::optional<std::array<int, 2>> scores;  // by side: seats 0 and 2, seats 1 and 3
  std::optional<std::array<int, 2>> bags;
  std::optional<long long> seed;

  std::string json() const;
};

// One decision of a game: the deciding seat's view and what the game chose ("bid" with its number, or
// "card" with its name), with the reason key when the transcript has one.
struct ServeDecision {
  ServePosition position;
  std::string choice;  // "3" for a bid, "QH" for a card
  std::string reason;  // empty when the transcript names none
};

// Every bid and card of the transcript's rounds, in the order they were made, with the game's seed, the
// round's number and the scores before it as the transcript gives them. The requests vary what a client
// may leave out (the hand's order, the suits of a bid, taken, spades_broken, bags, and below the expert's
// level the round, scores and seed) from one to the next.
std::vector<ServeDecision> decisionsOfTranscript(const std::string& transcript, int difficulty);
