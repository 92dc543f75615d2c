// The round's advance, frame by frame: whose turn, a computer seat's bid or card, the human's turn, the
// flight and landing of a card, the sweep of a trick, the round's results and their confirmation.
#include "game/Game.h"

#include "platform/PlatformCalls.h"
#include "storage/GameStats.h"
#include "storage/Scores.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"

void Game::thinkPlayerTurnCurrent() {
  GameState& g = gstate;
  if (g.step == 5) {
    saveGameAndScores();
    opponentsEnd();
    showGameResults();
    return;
  }
  if (g.step != 4) return;

  if (g.turn_counter > 3) {
    animating = true;
    after(kSweepDelaySeconds, [this] {
      // The trick's cards are drawn above the hand while they leave.
      for (int seat = 0; seat < kSeats; ++seat)
        if (CardState* c = getTableCard(seat); c != nullptr && c->node != nullptr) c->node->setLocalZOrder(6);
      const PlayerType w = thinkTrickPlayer();
      animateCardsOutToPlayerEnd(w, animateCardsOutToPlayer(w));
    });
    return;
  }

  const PlayerType s = g.turn;
  if (!isSeat(s)) return;
  PlayerState& p = g.players[s];
  const int c = p.card_id;
  const int n = static_cast<int>(p.hand.size());
  const bool chosen = c >= 0 && c < n;

  if (s == PLAYER_BOTTOM) {
    if (chosen) {
      animating = true;
      opponentsBegin();
      if (isMultiplayer) systemMultiplayerSendState(6, PLAYER_BOTTOM + 1, c + 1, p.hand[c].value);
      turnTime = 0;
      animateCardToTableEnd(c, PLAYER_BOTTOM, animateCardToTable(c, PLAYER_BOTTOM));
      return;
    }
    saveGameAndScores();
    updatePlayerUI(false);
    if (n <= 1) {
      // The last card goes without a touch; an empty hand has nothing to play and waits for the sweep.
      // Played through the rules like any card, so it is marked played as well.
      if (n == 1) thinkPlayerCard(PLAYER_BOTTOM);
      return;
    }
    if (moveCardsCheck(true)) {
      after(kHandOverDelaySeconds, [this] { opponentsEnd(); });
    } else {
      opponentsEnd();
    }
    return;
  }

  if (!chosen) {
    updatePlayerUI(false);
    if (isMultiplayer && s != PLAYER_TOP) return;
    thinkPlayer(s);
    return;
  }
  animating = true;
  makeOpponentCard(s, c);
  if (isMultiplayer && s == PLAYER_TOP) systemMultiplayerSendState(6, PLAYER_TOP + 1, c + 1, 1);
  animateCardToTableEnd(c, s, animateCardToTable(c, s));
  turnTime = 0;
}

void Game::thinkPlayer(PlayerType player) {
  if (!isSeat(player)) return;
  if (player == PLAYER_BOTTOM && !(autoPlay && gstate.step == 4)) return;
  DecisionReason why{};
  if (gstate.players[player].bid == -1 && gstate.step <= 3 && thinkPlayerBid(player, &why) >= 0)
    recordBidReason(player, why);
  if (gstate.step == 4 && gstate.turn == player) {
    thinkPlayerCard(player, &why);
    if (gstate.players[player].card_id >= 0) recordCardReason(player, why);
  }
}

void Game::opponentsBegin() {
  if (!isMultiplayer) {
    moveNow = true;
    if (layerMenu != nullptr) layerMenu->setEnabled(false);
  }
  waitingOpponents = true;
  opponentTime = 0;
  if (cardsMenu != nullptr) cardsMenu->setEnabled(false);
}

void Game::opponentsEnd() {
  waitingOpponents = false;
  moveNow = false;
  if (tablePaused) return;
  if (layerMenu != nullptr) layerMenu->setEnabled(true);
  if (cardsMenu != nullptr) cardsMenu->setEnabled(true);
}

void Game::animateCardToTableEndInner(int index, PlayerType player) {
  if (cardsMenu != nullptr) cardsMenu->stopAllActions();
  if (isSeat(player)) {
    PlayerState& p = gstate.players[player];
    if (index >= 0 && index < static_cast<int>(p.hand.size())) moveCard(p.hand[index], getPositionCard(player), false);
  }
  moveCardsAdjust(false);
  updateCards();
  thinkPlayerTurnNext();
  animating = false;
}

void Game::animateCardsOutToPlayerEndInner(PlayerType winner) {
  if (cardsMenu != nullptr) cardsMenu->stopAllActions();
  memoryHistory(winner);
  increasePlayerTricks(winner);
  updateTricks(false);
  removeAwayCardsAll();
  removeSweptCards();
  thinkPlayerTurnReload(winner);
  opponentTime = 0;
  animating = false;
}

void Game::confirmRound() {
  removeChildByTag(kTagResults);
  // Counted before the totals move on: the bag penalty depends on the score the round started from.
  GameResult we, them;
  thinkGameResults(we, them);
  GameStats::recordRound(we, gstate.players[PLAYER_BOTTOM].bid, gstate.players[PLAYER_BOTTOM].tricks);
  memoryGameEndResults();
  if (checkGameFinal()) {
    removeCardsAll();
    end_score_we = gstate.score_we;
    end_score_them = gstate.score_them;
    const int best = isMultiplayer ? -1 : Scores::saveBestScore(gstate.score_we - gstate.score_them);
    saveDelete();
    save();
    Scores::save();
    autoButtonsStates();
    Dialog::dlgShow(this, DLG_GAME_OVER_SCORES, best);
    if (isMultiplayer) leaveMultiplayerGame();
    return;
  }
  resetNewRound();
  if (isMultiplayer && !isMultiplayerServer) replayMultiplayerStates();
}
