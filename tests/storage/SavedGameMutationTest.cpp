// Saved games changed at random from real saves: the reader rejects each one, or the game it loads plays to its
// end, and every save made on the way loads again. A record the reader lets through that the table could never
// finish fails here, with its text, instead of hanging the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "game/Game.h"
#include "game/rules/SelfPlay.h"
#include "support/core/StoreFixture.h"

namespace {

using storagetest::documentOf;

// One field line of a fragment: "key":value,
struct FieldLine {
  std::string key;
  std::string value;
};

std::vector<FieldLine> linesOf(const std::string& fragment) {
  std::vector<FieldLine> lines;
  for (size_t at = 0; at < fragment.size();) {
    const size_t colon = fragment.find("\":", at);
    const size_t end = fragment.find(",\n", colon);
    lines.push_back({fragment.substr(at + 1, colon - at - 1), fragment.substr(colon + 2, end - colon - 2)});
    at = end + 2;
  }
  return lines;
}

std::string textOf(const std::vector<FieldLine>& lines) {
  std::string text;
  for (const FieldLine& line : lines) text += "\"" + line.key + "\":" + line.value + ",\n";
  return text;
}

std::vector<std::string> entriesOf(const std::string& list) {
  std::vector<std::string> entries;
  std::string entry;
  for (char c : list.substr(1, list.size() - 2)) {
    if (c == ',') {
      entries.push_back(entry);
      entry.clear();
    } else {
      entry += c;
    }
  }
  if (!entry.empty()) entries.push_back(entry);
  return entries;
}

std::string listOf(const std::vector<std::string>& entries) {
  std::string list = "[";
  for (size_t i = 0; i < entries.size(); ++i) list += (i == 0 ? "" : ",") + entries[i];
  return list + "]";
}

// Small changes of the kind a damaged or hand-edited file shows, drawn from a seed.
class Mutator {
 public:
  explicit Mutator(uint32_t seed) : rng_(seed) {}

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  void mutate(std::vector<FieldLine>& lines) {
    // Half the changes go to the single numbers (the game's and the seats' fields), which decide the phase.
    std::vector<size_t> numbers;
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].value.front() != '[') numbers.push_back(i);
    FieldLine& line = pick(0, 1) == 0 && !numbers.empty()
                          ? lines[numbers[static_cast<size_t>(pick(0, static_cast<int>(numbers.size()) - 1))]]
                          : lines[static_cast<size_t>(pick(0, static_cast<int>(lines.size()) - 1))];
    FieldLine& other = lines[static_cast<size_t>(pick(0, static_cast<int>(lines.size()) - 1))];
    const bool isList = line.value.front() == '[';
    switch (pick(0, 4)) {
      case 0:
        if (!isList) {
          line.value = numberNear(line.value);
          break;
        }
        [[fallthrough]];
      case 1: {
        std::vector<std::string> entries = isList ? entriesOf(line.value) : std::vector<std::string>{};
        if (entries.empty() || pick(0, 3) == 0) {
          entries.push_back(numberNear("0"));
        } else if (pick(0, 3) == 0) {
          entries.pop_back();
        } else {
          std::string& entry = entries[static_cast<size_t>(pick(0, static_cast<int>(entries.size()) - 1))];
          entry = numberNear(entry);
        }
        line.value = listOf(entries);
        break;
      }
      case 2:
        lines.erase(lines.begin() + (&line - lines.data()));
        break;
      case 3:
        line.value = other.value;
        break;
      default:
        std::swap(line.value, other.value);
        break;
    }
  }

 private:
  // The value next to the current one (one side of a limit or the other), a value near the limits the reader and
  // the rules care about, or any small one.
  std::string numberNear(const std::string& current) {
    static const int kNearLimits[] = {-256, -255, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 51, 52};
    switch (pick(0, 2)) {
      case 0:
        return std::to_string(std::stoi(current) + (pick(0, 1) == 0 ? -1 : 1));
      case 1:
        return std::to_string(kNearLimits[pick(0, std::size(kNearLimits) - 1)]);
      default:
        return std::to_string(pick(-20, 60));
    }
  }

  std::mt19937 rng_;
};

// Whether the reader takes the fragment; the loaded game is then in Game::gstate.
bool loads(const std::string& fragment) {
  const auto doc = engine::JsonDoc::parse(documentOf(fragment));
  if (!doc) return false;
  Game::saveDelete();
  Game::saveFromJson(doc->root());
  return Game::saveIsExist();
}

class MutatedSavedGame : public storagetest::StoreFixture {};

TEST_F(MutatedSavedGame, IsRejectedOrPlaysToItsEnd) {
  constexpr int kCases = 3000;
  // The saves of a few games by phase, so that the rarer ones (the results, the deal) are changed as often as play.
  std::vector<GameState> byPhase[3];
  for (unsigned seed = 1; seed <= 4; ++seed) {
    for (const GameState& save : storagetest::realSaves(seed, static_cast<int>(seed % 3)))
      byPhase[save.step < 4 ? 0 : save.step - 3].push_back(save);
  }
  Mutator mutator(20240601);
  int loaded = 0;
  for (int n = 0; n < kCases; ++n) {
    const std::vector<GameState>& saves = byPhase[n % 3];
    Game::gstate = saves[static_cast<size_t>(mutator.pick(0, static_cast<int>(saves.size()) - 1))];
    Game::save();
    std::vector<FieldLine> lines = linesOf(Game::gstate_save);
    for (int changes = mutator.pick(1, 3); changes > 0; --changes) mutator.mutate(lines);
    const std::string fragment = textOf(lines);
    if (!loads(fragment)) continue;
    ++loaded;

    const GameState start = Game::gstate;
    for (int difficulty : {0, 2}) {
      Game::gstate = start;
      std::vector<std::string> unread;
      // Difficulty 0 also saves at every moment the table would in what is left of the loaded round, and reads
      // the save back. From the next deal on the rules alone make the record, as in any self-played game.
      bool dealt = false;
      const SelfPlay::SaveMoment readBack = [&unread, &dealt] {
        dealt = dealt || Game::gstate.step == 0;
        if (dealt) return;
        const GameState now = Game::gstate;
        Game::save();
        const std::string saved = Game::gstate_save;
        if (!loads(saved)) unread.push_back(saved);
        Game::gstate = now;
      };
      const SelfPlaySummary s =
          SelfPlay::continueGame(difficulty, SelfPlay::kMaxRounds, nullptr, difficulty == 0 ? readBack : nullptr);
      ASSERT_TRUE(s.finished) << "case " << n << " difficulty " << difficulty << "\n" << fragment;
      ASSERT_TRUE(unread.empty()) << "case " << n << " saved\n" << unread.front() << "after loading\n" << fragment;
    }
  }
  // Both sides of the reader were reached.
  EXPECT_GT(loaded, kCases / 10);
  EXPECT_LT(loaded, kCases * 9 / 10);
  std::printf("%d of %d changed saves loaded and played to their end\n", loaded, kCases);
}

}  // namespace
