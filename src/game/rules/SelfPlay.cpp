// The rules-only game driver: deal, bids from the opener, tricks in turn order, results, next round.
#include "game/rules/SelfPlay.h"

#include "game/rules/ExpertPlayer.h"
#include "game/rules/GameRules.h"
#include "game/rules/KnownCards.h"
#include "game/rules/Mt19937.h"
#include "game/rules/Transcript.h"

namespace {

using R = GameRules;

void reportSave(const SelfPlay::SaveMoment& atSave) {
  if (atSave) atSave();
}

// Bidding as the table runs it: the seats from the opener up to the human, the human (here the
// computer bid for the bottom seat), then every seat still without a bid in seat order.
// With why, each bidding seat's reason is set there.
void playBidding(SelfPlaySummary& summary, const SelfPlay::SaveMoment& atSave, SeatReasons* why) {
  GameState& g = R::gstate;
  summary.decisions += R::bidSeatsBeforeHuman(why);
  g.players[PLAYER_BOTTOM].bid = 0;
  g.step = 1;
  reportSave(atSave);
  DecisionReason bottom{};
  R::thinkPlayerBid(PLAYER_BOTTOM, why != nullptr ? &bottom : nullptr);
  if (why != nullptr) why->set(PLAYER_BOTTOM, bottom);
  ++summary.decisions;
  summary.decisions += R::bidSeatsAfterHuman(why);
  g.step = 4;
  reportSave(atSave);
}

// The tricks of one round, advance by advance; false when the flow stalls (a damaged state). With why, the
// trick lines carry each seat's reason.
bool playTricks(SelfPlaySummary& summary, std::string* transcript, const SelfPlay::SaveMoment& atSave,
                SeatReasons* why) {
  GameState& g = R::gstate;
  // Every change to the hands is made here, so the card choice can read them from masks kept card by card;
  // hands the masks cannot stand for (a damaged continued game) are read record by record instead. A save
  // observer might touch the game, so the masks are read again after it.
  KnownCards known;
  bool tracked = known.readFrom(g);
  auto save = [&] {
    if (!atSave) return;
    atSave();
    tracked = known.readFrom(g);
  };
  auto play = [&](PlayerType s, DecisionReason* reason) {
    if (tracked)
      R::thinkPlayerCard(s, reason, known);
    else
      R::thinkPlayerCard(s, reason);
    if (const CardState* c = R::getTableCard(g, s); tracked && c != nullptr) known.markPlayed(*c);
  };
  // 13 tricks of at most 4 choices and 4 landings, plus the sweeps: anything beyond is a stall.
  for (int guard = 0; g.step == 4; ++guard) {
    if (guard > kHandSize * 9 + 4) return false;
    if (g.turn_counter >= kSeats) {
      const PlayerType leader = R::getFirstPlayer(g);
      const PlayerType w = R::thinkTrickPlayer();
      for (int seat = 0; seat < kSeats; ++seat)
        if (CardState* c = R::getTableCard(g, seat)) c->position = R::getAwayPosition(w);
      const size_t pages = g.history.size();
      R::memoryHistory(w);
      // A trick with a seat that had no card is not recorded, and the table plays on without its page.
      if (transcript != nullptr && g.history.size() == pages + 1)
        Transcript::appendTrick(*transcript, static_cast<int>(g.history.size()), leader, g.history.back(), why);
      if (why != nullptr) why->clear();
      R::increasePlayerTricks(w);
      // While the masks are kept, no record but the trick's cards was ever swept, and only they leave.
      if (tracked) {
        known.sweepTrick(g);
        R::removeTrickCards();
      } else {
        R::removeSweptCards();
      }
      R::thinkPlayerTurnReload(w);
      continue;
    }
    const PlayerType s = g.turn;
    PlayerState& p = g.players[s];
    CardState* down = R::getTableCard(g, s);
    if (down == nullptr) {
      if (s == PLAYER_BOTTOM) {
        save();
        // The table would hand the human a card that is not there, frame after frame.
        if (p.hand.empty()) return false;
        if (p.hand.size() == 1) {
          // The human's last card goes without a touch, and is marked played like any other.
          play(s, nullptr);
          if (why != nullptr) why->set(s, DecisionReason::Forced);
          continue;
        }
      }
      // A computer seat without cards passes the turn on.
      if (!p.hand.empty()) ++summary.decisions;
      if (why == nullptr) {
        play(s, nullptr);
      } else {
        DecisionReason card{};
        play(s, &card);
        if (!p.hand.empty()) why->set(s, card);
      }
      continue;
    }
    down->position = R::getPositionCard(s);
    R::thinkPlayerTurnNext();
  }
  return g.step == 5;
}

// Rounds from the step the game is in: bidding (steps 0 to 3), play (4), the results (5), then the next
// round, until the game is over or maxRounds rounds have been counted.
void playRounds(SelfPlaySummary& summary, int maxRounds, std::string* transcript, const SelfPlay::SaveMoment& atSave,
                SelfPlay::Reasons reasons) {
  GameState& g = R::gstate;
  SeatReasons seatReasons;
  SeatReasons* why = transcript != nullptr && reasons == SelfPlay::Reasons::Shown ? &seatReasons : nullptr;
  while (summary.rounds < maxRounds) {
    if (g.step >= 0 && g.step <= 3) {
      if (transcript != nullptr) {
        Transcript::appendRound(*transcript);
        Transcript::appendHands(*transcript);
      }
      playBidding(summary, atSave, why);
      if (transcript != nullptr) Transcript::appendBids(*transcript, why);
      if (why != nullptr) why->clear();
    }
    if (g.step == 4 && !playTricks(summary, transcript, atSave, why)) break;
    if (g.step != 5) break;
    reportSave(atSave);

    GameResult we, them;
    R::thinkGameResults(we, them);
    if (transcript != nullptr) {
      Transcript::appendResult(*transcript, GameSide::We, we);
      Transcript::appendResult(*transcript, GameSide::Them, them);
    }
    R::memoryGameEndResults();
    ++summary.rounds;
    if (R::checkGameFinal()) {
      summary.finished = true;
      if (transcript != nullptr) Transcript::appendEnd(*transcript);
      break;
    }
    R::resetNewRound();
    reportSave(atSave);
  }
  summary.scoreWe = g.score_we;
  summary.scoreThem = g.score_them;
  summary.winner = R::getGameWinner();
}

}  // namespace

SelfPlaySummary SelfPlay::playGame(unsigned seed, int difficulty, std::string* transcript, const SaveMoment& atSave,
                                   Reasons reasons) {
  SelfPlaySummary summary;
  summary.seed = seed;
  summary.difficulty = difficulty;

  R::difficulty = difficulty;
  Mt19937::seed(seed);
  expert::setGameSeed(seed);
  R::gstate = GameState{};
  R::initPlayers();
  R::gstate.exist = true;
  if (transcript != nullptr) Transcript::appendGame(*transcript, seed, difficulty);
  playRounds(summary, kMaxRounds, transcript, atSave, reasons);
  return summary;
}

SelfPlaySummary SelfPlay::continueGame(int difficulty, int maxRounds, std::string* transcript, const SaveMoment& atSave,
                                       Reasons reasons) {
  SelfPlaySummary summary;
  summary.difficulty = difficulty;
  R::difficulty = difficulty;
  playRounds(summary, maxRounds, transcript, atSave, reasons);
  return summary;
}
