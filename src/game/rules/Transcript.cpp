// Formatting of the self-play transcript's records.
#include "game/rules/Transcript.h"

#include "game/rules/GameRules.h"

namespace {

// Each record is built by appending to the caller's string, so no state is kept here and nothing
// is written out. The round, hands and bids records read GameRules::gstate at the moment of the
// call, so each must be made while the game still holds what it prints. Trick and result records
// print what they are passed. Seat loops run from left to bottom, which keeps the columns in the
// same order whoever led or opened.
void appendInt(std::string& out, long long v) { out += std::to_string(v); }

void appendField(std::string& out, const char* key, long long v) {
  out += ' ';
  out += key;
  out += '=';
  appendInt(out, v);
}

}  // namespace

const char* Transcript::seatName(PlayerType player) {
  switch (player) {
    case PLAYER_LEFT:
      return "left";
    case PLAYER_TOP:
      return "top";
    case PLAYER_RIGHT:
      return "right";
    case PLAYER_BOTTOM:
      return "bottom";
    default:
      return "none";
  }
}

const char* Transcript::sideName(GameSide side) { return side == GameSide::We ? "we" : "them"; }

void Transcript::appendCard(std::string& out, const CardState& card) {
  static const char* const kValueTexts[kSuitSize] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  static const char kSuitLetters[kSuits] = {'S', 'C', 'D', 'H'};
  // This test has to come before the lookups, because both tables are indexed by the card's
  // distance from the lowest value and from spades.
  if (!isCard(card.suit, card.value)) {
    out += "--";
    return;
  }
  out += kValueTexts[card.value - kLowestValue];
  out += kSuitLetters[card.suit - SUIT_SPADES];
}

void Transcript::appendGame(std::string& out, unsigned seed, int difficulty) {
  out += "game";
  appendField(out, "seed", seed);
  appendField(out, "difficulty", difficulty);
  out += '\n';
}

// Belongs before the bidding and the tricks: the opener is read from the seat in turn, which moves
// on once play starts.
void Transcript::appendRound(std::string& out) {
  out += "round ";
  appendInt(out, GameRules::gstate.round);
  out += " opener=";
  out += seatName(GameRules::gstate.turn);
  out += '\n';
}

void Transcript::appendHands(std::string& out) {
  for (int p = PLAYER_LEFT; p <= PLAYER_BOTTOM; ++p) {
    out += "hand ";
    out += seatName(PlayerType(p));
    for (const CardState& c : GameRules::gstate.players[p].hand) {
      out += ' ';
      appendCard(out, c);
    }
    out += '\n';
  }
}

void Transcript::appendBids(std::string& out, const SeatReasons* why) {
  out += "bids";
  for (int p = PLAYER_LEFT; p <= PLAYER_BOTTOM; ++p)
    appendField(out, seatName(PlayerType(p)), GameRules::gstate.players[p].bid);
  if (why != nullptr) appendReasons(out, *why);
  out += '\n';
}

void Transcript::appendReasons(std::string& out, const SeatReasons& why) {
  // The first known seat gets the field's name and later ones a comma, so top and bottom alone
  // give " why=top:<key>,bottom:<key>".
  const char* separator = " why=";
  for (int p = PLAYER_LEFT; p <= PLAYER_BOTTOM; ++p) {
    if (!why.known[p]) continue;
    out += separator;
    out += seatName(PlayerType(p));
    out += ':';
    out += reasonKey(why.why[p]);
    separator = ",";
  }
}

// The leader is passed in because the cards are printed in seat order, which does not show who
// played first. The self-play driver passes the history's size after recording the trick as its
// number.
void Transcript::appendTrick(std::string& out, int number, PlayerType leader, const HistoryState& trick,
                             const SeatReasons* why) {
  out += "trick ";
  appendInt(out, number);
  out += " leader=";
  out += seatName(leader);
  for (int p = PLAYER_LEFT; p <= PLAYER_BOTTOM; ++p) {
    out += ' ';
    out += seatName(PlayerType(p));
    out += '=';
    appendCard(out, trick.cards[p]);
  }
  out += " winner=";
  out += seatName(PlayerType(trick.trick_player));
  if (why != nullptr) appendReasons(out, *why);
  out += '\n';
}

void Transcript::appendResult(std::string& out, GameSide side, const GameResult& r) {
  out += "result ";
  out += sideName(side);
  appendField(out, "bid", r.bid);
  appendField(out, "tricks", r.tricks);
  appendField(out, "points", r.points);
  appendField(out, "nil", r.nil);
  appendField(out, "bags", r.bags);
  appendField(out, "penalty", r.bagsPenalty);
  appendField(out, "round", r.roundPoints);
  appendField(out, "before", r.scoreBefore);
  appendField(out, "after", r.scoreAfter);
  out += '\n';
}

void Transcript::appendEnd(std::string& out) {
  appendEnd(out, GameRules::gstate.score_we, GameRules::gstate.score_them);
}

void Transcript::appendEnd(std::string& out, int scoreWe, int scoreThem) {
  out += "end";
  appendField(out, "we", scoreWe);
  appendField(out, "them", scoreThem);
  out += " winner=";
  // The winner is worked out from the totals passed in, so it agrees with the two fields before
  // it.
  out += sideName(GameRules::getGameWinner(scoreWe, scoreThem));
  out += '\n';
}
