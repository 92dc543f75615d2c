#pragma once
// A whole game with the computer rules at all four seats and no table: the rules are called in the
// order the table's flow calls them, so the transcript equals the app's self-play for the same seed.
#include <functional>
#include <string>

#include "game/rules/GameResult.h"

struct SelfPlaySummary {
  unsigned seed = 0;
  int difficulty = 0;
  int rounds = 0;
  int scoreWe = 0;
  int scoreThem = 0;
  GameSide winner = GameSide::Them;  // by the totals, also of an unfinished game
  long long decisions = 0;           // computer bids and card choices
  bool finished = false;             // false when the round cap was reached or the flow stalled
};

class SelfPlay {
 public:
  // A game that has not ended after this many rounds is abandoned (reported, never hidden).
  static constexpr int kMaxRounds = 1000;

  // Called wherever the table saves the game, with GameRules::gstate as the save writes it: the bid panel
  // opened, the bidding done, the human to choose a card, a round's results, a new round dealt.
  using SaveMoment = std::function<void()>;

  // Whether the transcript's bids and trick lines end with the reason of each seat's decision (why=).
  enum class Reasons { Hidden, Shown };

  // Plays one game on GameRules::gstate (call it without a live table); appends the transcript to
  // transcript when it is not null.
  static SelfPlaySummary playGame(unsigned seed, int difficulty, std::string* transcript, const SaveMoment& atSave = {},
                                  Reasons reasons = Reasons::Hidden);

  // Plays the game already in GameRules::gstate to its end from the step it is in, as the table resumes a
  // continued game: the bidding still open, the tricks from the seat in turn, or the finished round's
  // results. At most maxRounds rounds are counted; a step the table does not resume by itself (an online
  // game's end) or a turn the table could never finish counts as a stall. The transcript starts with
  // whatever the first round still has to show, without a game record.
  // With reasons shown, a decision made before the game was continued has none, and its seat is left out.
  static SelfPlaySummary continueGame(int difficulty, int maxRounds, std::string* transcript,
                                      const SaveMoment& atSave = {}, Reasons reasons = Reasons::Hidden);
};
