#pragma once
// The input as "scores.bin", loaded as at a launch: no game in progress, no saved fragment, nothing loaded yet.
#include <cstddef>
#include <cstdint>

#include "FuzzFiles.h"
#include "game/Game.h"
#include "storage/Scores.h"

inline void fuzzLoadScores(const uint8_t* data, size_t size) {
  fuzzWriteStoreFile("scores.bin", data, size);
  Game::saveDelete();
  Game::gstate_save.clear();
  Scores::loaded = false;
  Scores::load();
}
