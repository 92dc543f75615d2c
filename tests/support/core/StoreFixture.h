#pragma once
// A real writable directory per test, a fixed wall clock, the analytics events recorded, and the
// stores' statics back at their process-start values.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/TimeSource.h"
#include "game/Game.h"
#include "game/rules/SelfPlay.h"
#include "platform/PlatformCalls.h"
#include "storage/Scores.h"
#include "support/TempFiles.h"
#include "support/core/StoreStatics.h"

// Readable failure messages for whole records.
inline void PrintTo(const CardState& card, std::ostream* os) {
  *os << "[" << card.suit << "," << card.value << "," << card.position << "]";
}

inline void PrintTo(const GameState& state, std::ostream* os) {
  *os << "{exist " << state.exist << " round " << state.round << " step " << state.step << " turn " << state.turn
      << " turn_counter " << state.turn_counter << " scores " << state.score_we << "/" << state.score_them << "/"
      << state.score_int << " can_spades " << state.can_spades << " out " << state.out.size() << " pages "
      << state.history.size();
  for (const PlayerState& player : state.players) {
    *os << " | bid " << player.bid << " tricks " << player.tricks << " card_id " << player.card_id << " hand";
    for (const CardState& card : player.hand) PrintTo(card, os);
  }
  *os << "}";
}

namespace storagetest {

// 2024-01-01 00:00 UTC, so every time stamp written is 1704067200.
constexpr int64_t kWallMillis = 1704067200000;

class StoreFixture : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = temp_.path();
    ASSERT_FALSE(dir_.empty());
    engine::Files::getInstance()->setWritablePath(dir_);
    engine::Files::getInstance()->setNotifyMissingFiles(false);
    engine::setTimeSource(&clock_);
    setLogEventObserver([this](const std::string& name, const std::string& a, const std::string& b, int) {
      events_.push_back(name + "|" + a + "|" + b);
    });
    testsupport::resetStoreStatics();
  }

  void TearDown() override {
    setLogEventObserver({});
    engine::setTimeSource(nullptr);
    engine::Files::getInstance()->setWritablePath("");
    testsupport::resetStoreStatics();
  }

  std::string pathOf(const std::string& name) const { return engine::Files::getInstance()->getWritablePath() + name; }

  void writeFile(const std::string& name, const std::string& text) const { testsupport::writeFile(pathOf(name), text); }
  std::string readFile(const std::string& name) const { return testsupport::readFile(pathOf(name)); }

  bool fileExists(const std::string& name) const { return std::filesystem::exists(pathOf(name)); }

  testsupport::TempDir temp_{"storage-test"};
  std::string dir_;
  engine::VirtualClock clock_{kWallMillis};
  std::vector<std::string> events_;  // "name|text1|text2"
};

// Wraps field lines into a whole document, the way the stores do.
inline std::string documentOf(const std::string& fields) {
  std::string doc;
  Scores::addJsonBegin(doc);
  doc += fields;
  Scores::addJsonEnd(doc);
  return doc;
}

// Every record the table saves during one self-played game, in the order saved: each bid panel opened, each
// bidding done, each card the human must choose, each round's results and each new deal.
inline std::vector<GameState> realSaves(unsigned seed, int difficulty) {
  std::vector<GameState> saves;
  SelfPlay::playGame(seed, difficulty, nullptr, [&saves] { saves.push_back(Game::gstate); });
  return saves;
}

// One of the records a self-played game saves, both drawn from the seed: any phase of any round.
inline GameState realSave(uint32_t seed) {
  const std::vector<GameState> saves = realSaves(seed, static_cast<int>(seed % 3));
  std::mt19937 rng(seed);
  return saves[std::uniform_int_distribution<size_t>(0, saves.size() - 1)(rng)];
}

}  // namespace storagetest
