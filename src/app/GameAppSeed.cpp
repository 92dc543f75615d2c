// Seeding of the one random generator: the clock, or the fixed seed a host was given.
#include <optional>

#include "app/CommonHelpers.h"
#include "app/GameApp.h"
#include "game/rules/Mt19937.h"

namespace {

std::optional<uint32_t> fixedSeed;

}  // namespace

void GameApp::setSeed(uint32_t seed) { fixedSeed = seed; }

void GameApp::clearSeed() { fixedSeed.reset(); }

bool GameApp::hasSeed() { return fixedSeed.has_value(); }

uint32_t GameApp::randomSeed() {
  if (fixedSeed) return *fixedSeed;
  return static_cast<uint32_t>(static_cast<uint64_t>(getCurrentTimeMilliseconds64()) & 0xFFFFFFFFu);
}

void GameApp::seedRandom() { Mt19937::seed(randomSeed()); }
