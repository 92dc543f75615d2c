#pragma once
// A duplicate match between two levels of computer player: every deal is played twice, each level holding
// each partnership once, so that the cards favour neither.
#include <string>

struct MatchFigures {
  int games = 0;
  int winsA = 0;
  long long roundsPlayed = 0;
  long long pointsA = 0;  // the final totals of A's side over all games
  long long pointsB = 0;
  int contractsA = 0, contractsMadeA = 0;  // rounds where the side's bid was above zero, and made
  int contractsB = 0, contractsMadeB = 0;
  int nilsA = 0, nilsMadeA = 0;  // Nil bids of A's seats, and those kept
  int nilsB = 0, nilsMadeB = 0;
  int unfinished = 0;
  double share = 0, low = 0, high = 0;  // A's share of the games with its 95 % interval (Wilson)
};

// Plays `games` games (rounded up to whole deals) from seed seedStart on, level a against level b, on `jobs`
// threads; the figures equal a single thread's. With progress, a line goes to standard error now and then.
MatchFigures playMatch(int a, int b, int games, unsigned seedStart, int jobs, bool progress);

// The report: the figures' lines, the last one "match games=N wins_a=W share_a=S low=L high=H".
std::string matchReport(int a, int b, const MatchFigures& f);
