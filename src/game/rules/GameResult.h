#pragma once
// One side's result of a round, as the score sheet shows it and the transcript prints it.
#include <cstdint>

// The two partnerships: we (bottom and top) against them (left and right).
enum class GameSide { We, Them };

struct GameResult {
  int32_t bid = 0;
  int32_t tricks = 0;
  int32_t points = 0;
  int32_t nil = 0;
  int32_t bags = 0;
  int32_t bagsPenalty = 0;
  int32_t roundPoints = 0;
  int32_t scoreBefore = 0;
  int32_t scoreAfter = 0;

  bool operator==(const GameResult&) const = default;
};
