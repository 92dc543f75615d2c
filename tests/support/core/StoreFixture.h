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
#include "platform/PlatformCalls.h"
#include "storage/Scores.h"
#include "support/TempFiles.h"
#include "support/core/StoreStatics.h"

// Readable failure messages for whole records.
inline void PrintTo(const CardState& card, std::ostream* os) {
  *os << "[" << card.suit << "," << card.value << "," << card.position << "]";
}

inline void PrintTo(const GameState& game, std::ostream* os) {
  *os << "{exist " << game.exist << " round " << game.round << " step " << game.step << " turn " << game.turn
      << " turn_counter " << game.turn_counter << " scores " << game.score_we << "/" << game.score_them << "/"
      << game.score_int << " can_spades " << game.can_spades << " out " << game.out.size() << " pages "
      << game.history.size();
  for (const PlayerState& player : game.players) {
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

// A game that the saved-game reader accepts, drawn from the seed: any phase, hands of any size, a card on the
// table for some seats, history pages, and now and then a longer "g_out".
inline GameState randomValidGame(uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  GameState game;
  game.exist = true;
  game.score_we = pick(-600, 600);
  game.score_them = pick(-600, 600);
  game.score_int = pick(0, 40);
  game.round = pick(0, 60);
  game.step = pick(0, 6);
  game.turn = PlayerType(pick(0, 3));
  game.turn_counter = pick(0, 4);
  game.can_spades = pick(0, 1);
  game.out.resize(pick(0, 5) == 0 ? 53 : 52);
  for (int32_t& flag : game.out) flag = pick(0, 1);

  std::vector<int> deck(52);
  for (int i = 0; i < 52; ++i) deck[static_cast<size_t>(i)] = i;
  std::shuffle(deck.begin(), deck.end(), rng);
  size_t next = 0;
  const CardPositions tablePosition[4] = {CARD_POS_TABLE_LEFT, CARD_POS_TABLE_TOP, CARD_POS_TABLE_RIGHT,
                                          CARD_POS_HAND_ENABLED};
  for (int seat = 0; seat < 4; ++seat) {
    PlayerState& player = game.players[static_cast<size_t>(seat)];
    player.bid = pick(game.step >= 4 ? 0 : -1, 13);
    player.tricks = pick(0, 13);
    const int handSize = pick(0, 13);
    player.card_id = handSize == 0 ? pick(-1, 20) : pick(-1, handSize - 1);
    for (int j = 0; j < handSize; ++j) {
      const int id = deck[next++];
      CardState card;
      card.suit = CardSuits(id / 13 + 1);
      card.value = CardValues(id % 13 + 2);
      if (seat == PLAYER_BOTTOM) {
        card.position = pick(0, 1) == 0 ? CARD_POS_HAND_ENABLED : CARD_POS_HAND_DISABLED;
      } else {
        card.position = j == player.card_id ? tablePosition[seat] : CARD_POS_HAND;
      }
      player.hand.push_back(card);
    }
  }
  const int pages = pick(0, 13);
  for (int p = 0; p < pages; ++p) {
    HistoryState page;
    page.trick_player = pick(0, 3);
    for (CardState& card : page.cards) {
      card.suit = CardSuits(pick(1, 4));
      card.value = CardValues(pick(2, 14));
      card.position = CARD_POS_HAND;
    }
    game.history.push_back(page);
  }
  return game;
}

}  // namespace storagetest
