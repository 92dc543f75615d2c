// A round's results for both sides (contracts, Nil, bags and their penalty), applying them to the
// running totals, and the end of the game.
#include "game/rules/GameRules.h"
#include "game/rules/TableEvents.h"

namespace {

GameResult sideResult(PlayerType s1, PlayerType s2, int scoreBefore) {
  const PlayerState& a = GameRules::gstate.players[s1];
  const PlayerState& b = GameRules::gstate.players[s2];
  GameResult r;
  r.scoreBefore = scoreBefore;
  // A bid still at -1 can only come from a damaged record; it counts as nothing rather than as -10.
  r.bid = (a.bid > 0 ? a.bid : 0) + (b.bid > 0 ? b.bid : 0);
  r.tricks = a.tricks + b.tricks;
  if (r.tricks >= r.bid) {
    r.points = 10 * r.bid;
    r.bags = r.tricks - r.bid;
  } else {
    r.points = -10 * r.bid;
    r.bags = 0;
  }
  for (const PlayerState* p : {&a, &b})
    if (p->bid == 0) r.nil += p->tricks <= 0 ? 100 : -100;
  if (r.bags > 0) {
    // Every other part of a score is a multiple of 10, so the last digit counts the unpenalised bags.
    const int d = (scoreBefore % 10 + 10) % 10;
    const int x = d + r.bags;
    r.bagsPenalty = x > 9 ? -100 * (x / 10) : 0;
  }
  r.roundPoints = r.points + r.nil + r.bags + r.bagsPenalty;
  r.scoreAfter = r.scoreBefore + r.roundPoints;
  return r;
}

}  // namespace

void GameRules::thinkGameResults(GameResult& we, GameResult& them) {
  we = sideResult(PLAYER_BOTTOM, PLAYER_TOP, gstate.score_we);
  them = sideResult(PLAYER_LEFT, PLAYER_RIGHT, gstate.score_them);
}

void GameRules::memoryGameEndResults() {
  GameResult we, them;
  thinkGameResults(we, them);
  gstate.score_we = we.scoreAfter;
  gstate.score_them = them.scoreAfter;
}

bool GameRules::isGameFinal(int a, int b) { return a != b && (a >= 500 || b >= 500); }

bool GameRules::isGameFinal() { return isGameFinal(gstate.score_we, gstate.score_them); }

// Compared, not subtracted: a total read from a damaged save may lie anywhere in the 32-bit range.
GameSide GameRules::getGameWinner(int scoreWe, int scoreThem) {
  return scoreWe > scoreThem ? GameSide::We : GameSide::Them;
}

GameSide GameRules::getGameWinner() { return getGameWinner(gstate.score_we, gstate.score_them); }

bool GameRules::checkGameFinal() {
  if (!gstate.exist) return false;
  const bool final = isGameFinal();
  if (tableEvents != nullptr) tableEvents->roundCounted(final);
  return final;
}

int GameRules::getScoreWe() { return gstate.exist ? gstate.score_we : 0; }

int GameRules::getScoreThem() { return gstate.exist ? gstate.score_them : 0; }
