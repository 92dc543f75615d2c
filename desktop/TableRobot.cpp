/*
 * Plays the bottom seat by polling. One waiting step calls decide until it finds something to do;
 * decide first records what has happened since the last look, then queues a touch and, while the
 * game goes on, the next waiting step. The game is read from the static game state, and flags and
 * counters remember which records are already written. The waiting stops after the game's end or a
 * service's verdict.
 */
#include "desktop/TableRobot.h"

#include <cstdio>

#include "app/GameApp.h"
#include "desktop/RobotUser.h"
#include "game/Game.h"
#include "game/rules/Transcript.h"
#include "ui/CommandType.h"

namespace desktop {

void TableRobot::start() {
  resumed_ = false;
  planNext();
}

void TableRobot::resume() {
  resumed_ = true;
  planNext();
}

void TableRobot::planNext() {
  // The step owns the player through self, so the player must already be held by a shared_ptr when
  // start or resume is called.
  auto self = shared_from_this();
  robot_.waitFor(
      "the table to offer the robot its next move", [self] { return self->decide(); }, timeoutFrames_);
}

bool TableRobot::decide() {
  Game* table = game;
  if (table == nullptr) return false;
  observe(*table);
  if (finished_) {
    if (afterGame_) afterGame_();
    return true;
  }
  if (table->hasPendingCommand() || table->isAnimating()) return false;
  const GameState& g = Game::gstate;
  if (g.step == 6 && table->getChildByTag(Game::kTagOnlineState) != nullptr) {
    // The service decided the match: its panel is read, and the confirm button leaves the table.
    emit("verdict\n");
    // The press is queued before the hook runs, so what the hook plans comes after the touch that
    // leaves the table.
    finished_ = true;
    robot_.press(CMD_SELECT);
    if (afterVerdict_) afterVerdict_();
    return true;
  }
  if (g.step == 1 && table->getChildByTag(Game::kTagBidFrame) != nullptr) {
    const int target = Game::computeBid(PLAYER_BOTTOM);
    const int current = g.players[PLAYER_BOTTOM].bid;
    if (current == target) {
      robot_.press(CMD_SELECT);
    } else {
      // The arrows wrap 0 <-> 13: the shorter way round.
      const int upSteps = (target - current + kMaxBid + 1) % (kMaxBid + 1);
      // From 2 to 12 the way up is (12 - 2 + 14) % 14 = 10 steps, more than 7, so the robot goes
      // down. It presses one arrow per decision, and the next decision reads the bid again.
      robot_.press(upSteps <= (kMaxBid + 1) / 2 ? CMD_BID_UP : CMD_BID_DOWN);
    }
    planNext();
    return true;
  }
  if (g.step == 2) {
    robot_.press(CMD_SELECT);
    planNext();
    return true;
  }
  const PlayerState& bottom = g.players[PLAYER_BOTTOM];
  // With a single card left in the hand this does not match, and the step just goes on waiting.
  if (g.step == 4 && g.turn == PLAYER_BOTTOM && g.turn_counter < kSeats && bottom.card_id == -1 &&
      bottom.hand.size() >= 2) {
    const int index = Game::chooseCard(PLAYER_BOTTOM);
    if (index < 0) return false;
    engine::Node* card = bottom.hand[index].node;
    if (card == nullptr || !isPressable(*card)) return false;
    robot_.press("the bottom card the computer would play",
                 [card]() -> engine::Node* { return isPressable(*card) ? card : nullptr; });
    planNext();
    return true;
  }
  if (g.step == 5) {
    engine::Node* sheet = table->getChildByTag(Game::kTagResults);
    if (sheet == nullptr || !sheet->isVisible()) return false;
    // The sheet is looked up again through game at each poll, since the table may be gone by the
    // time this step runs.
    robot_.press("the round's result sheet",
                 [] { return game != nullptr ? game->getChildByTag(Game::kTagResults) : nullptr; });
    planNext();
    return true;
  }
  return false;
}

void TableRobot::observeFirst() {
  const GameState& g = Game::gstate;
  std::string out;
  opened_ = true;
  if (Game::isMultiplayer) {
    // The deal comes from the dealing device, not from a seed of this one.
    out = std::string("online dealer=") + (Game::isMultiplayerServer ? "yes" : "no") + "\n";
    emit(out);
    return;
  }
  if (!resumed_) {
    Transcript::appendGame(out, Game::dealSeed, Game::difficulty);
    emit(out);
    return;
  }
  out = "continue round=" + std::to_string(g.round) + " tricks=" + std::to_string(g.history.size()) + "\n";
  emit(out);
  // Bidding shows the round and the hands again; from the play on, the records go on from where the game is.
  if (g.step >= 4) {
    round_ = g.round;
    bidsShown_ = true;
    // Tricks already in the history count as written: with 3 of them, the next record is trick 4,
    // led by the third trick's trick_player.
    tricksShown_ = static_cast<int>(g.history.size());
    opener_ = Game::getFirstPlayer();
  }
}

void TableRobot::observe(Game& table) {
  const GameState& g = Game::gstate;
  std::string out;
  // This comes before the g.exist test below, because the end record waits for exactly the moment
  // the game stops existing.
  if (awaitingEnd_) {
    if (!g.exist) {
      Transcript::appendEnd(out, Game::end_score_we, Game::end_score_them);
      finished_ = true;
    }
    emit(out);
    return;
  }
  if (!g.exist) return;
  if (!opened_) observeFirst();
  if ((g.step == 1 || g.step == 2) && round_ != g.round) {
    round_ = g.round;
    bidsShown_ = false;
    resultsShown_ = false;
    tricksShown_ = 0;
    opener_ = g.turn;
    Transcript::appendRound(out);
    Transcript::appendHands(out);
  }
  if (g.step >= 4 && g.round == round_ && !bidsShown_) {
    bidsShown_ = true;
    Transcript::appendBids(out);
  }
  if (g.round == round_ && g.step >= 4) {
    while (tricksShown_ < static_cast<int>(g.history.size())) {
      // Trick 1 is led by the round's opener, later ones by the trick_player before: with
      // tricksShown_ at 2, trick 3 takes its leader from history[1].
      const PlayerType leader =
          tricksShown_ == 0 ? opener_ : PlayerType(g.history[static_cast<size_t>(tricksShown_ - 1)].trick_player);
      Transcript::appendTrick(out, tricksShown_ + 1, leader, g.history[static_cast<size_t>(tricksShown_)]);
      ++tricksShown_;
    }
  }
  if (g.step == 5 && g.round == round_ && !resultsShown_ && table.getChildByTag(Game::kTagResults) != nullptr) {
    resultsShown_ = true;
    GameResult we, them;
    Game::thinkGameResults(we, them);
    Transcript::appendResult(out, GameSide::We, we);
    Transcript::appendResult(out, GameSide::Them, them);
    awaitingEnd_ = Game::isGameFinal(we.scoreAfter, them.scoreAfter);
  }
  emit(out);
}

void TableRobot::emit(const std::string& text) {
  if (text.empty()) return;
  if (sink_ != nullptr) {
    *sink_ += text;
    return;
  }
  // Flushing after each record lets a reader on a pipe follow the game, where stdout would
  // otherwise hold text back in its buffer.
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace desktop
