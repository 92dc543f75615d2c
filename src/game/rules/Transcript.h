#pragma once
// The self-play transcript's records, one line each ("\n"-terminated, single spaces), shared by the
// rules-only simulator and the app's robot player so that their transcripts can be compared.
#include <string>

#include "game/rules/DecisionReason.h"
#include "game/rules/GameResult.h"
#include "game/rules/GameState.h"

class Transcript {
 public:
  // "left", "top", "right", "bottom"; "none" for a value outside the seats.
  static const char* seatName(PlayerType player);
  // "we", "them".
  static const char* sideName(GameSide side);
  // Rank then suit letter ("10H", "QS"); "--" for a record that is not a card.
  static void appendCard(std::string& out, const CardState& card);

  // The records below read GameRules::gstate where they print its fields.
  static void appendGame(std::string& out, unsigned seed, int difficulty);
  static void appendRound(std::string& out);
  static void appendHands(std::string& out);
  // With why, the line ends with " why=left:<key>,top:<key>,..." for the seats whose reason is known (no
  // field when none is).
  static void appendBids(std::string& out, const SeatReasons* why = nullptr);
  static void appendTrick(std::string& out, int number, PlayerType leader, const HistoryState& trick,
                          const SeatReasons* why = nullptr);
  // The why field alone, as above.
  static void appendReasons(std::string& out, const SeatReasons& why);
  static void appendResult(std::string& out, GameSide side, const GameResult& result);
  static void appendEnd(std::string& out);
  // The same for the given totals, once the game's record is gone.
  static void appendEnd(std::string& out, int scoreWe, int scoreThem);
};
