// Saved games mutated from real ones at every save moment: the reader rejects each, or the table opens it and
// plays on through the next deal (or to the game's end) without a crash.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "table/TableFixture.h"

namespace {

using tabletest::TableFixture;

class TableBadSave : public TableFixture {
 protected:
  // The fragments of one played round, one for each save moment that wrote something new.
  std::vector<std::string> collectSaves() {
    std::vector<std::string> saves;
    std::set<std::string> seen;
    Game* table = newTable({1920, 1080}, 11);
    auto note = [&] {
      if (!Game::gstate_save.empty() && seen.insert(Game::gstate_save).second) saves.push_back(Game::gstate_save);
      return false;
    };
    note();
    bidOne(table);
    playUntil(table, [&] { return note() || (g().round == 1 && g().step == 1); });
    note();
    return saves;
  }

  // One field line with one of its numbers replaced, or the line dropped.
  static std::string mutate(const std::string& fragment, std::mt19937& rng) {
    std::vector<std::string> lines;
    std::istringstream in(fragment);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // "g_exist" stays: a fragment without it is no saved game at all.
    const size_t pick = std::uniform_int_distribution<size_t>(0, lines.size() - 2)(rng);
    std::string& line = lines[pick];
    if (std::uniform_int_distribution<int>(0, 5)(rng) == 0) {
      line.clear();
    } else {
      std::vector<size_t> numbers;
      for (size_t i = line.find(':'); i < line.size(); ++i)
        if ((line[i] == '-' || std::isdigit(static_cast<unsigned char>(line[i]))) &&
            !std::isdigit(static_cast<unsigned char>(line[i - 1])) && line[i - 1] != '-')
          numbers.push_back(i);
      if (!numbers.empty()) {
        const size_t at = numbers[std::uniform_int_distribution<size_t>(0, numbers.size() - 1)(rng)];
        size_t end = at + 1;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
        static const int kValues[] = {-255, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 52, 499, 1000};
        const int value = kValues[std::uniform_int_distribution<size_t>(0, std::size(kValues) - 1)(rng)];
        line.replace(at, end - at, std::to_string(value));
      }
    }
    std::string out;
    for (const std::string& l : lines)
      if (!l.empty()) out += l + "\n";
    return out;
  }
};

TEST_F(TableBadSave, EachMutatedSaveIsRejectedOrPlaysOn) {
  const std::vector<std::string> saves = collectSaves();
  ASSERT_GE(saves.size(), 10u);
  std::mt19937 rng(2024);
  int rejected = 0, played = 0;
  for (int sample = 0; sample < 60; ++sample) {
    const std::string fragment = mutate(saves[static_cast<size_t>(sample) % saves.size()], rng);
    std::string doc;
    Scores::addJsonBegin(doc);
    doc += fragment;
    Scores::addJsonEnd(doc);
    auto parsed = engine::JsonDoc::parse(doc);
    ASSERT_TRUE(parsed);
    Game::saveReset();
    if (!Game::saveFromJson(parsed->root()) || !Game::saveIsExist()) {
      ++rejected;
      continue;
    }
    ++played;
    const int round = g().round;
    Game* table = openTable();
    ASSERT_NE(table, nullptr);
    // On through the next deal, or to the game's end.
    const bool goesOn = playUntil(
        table, [&] { return !Game::saveIsExist() || (g().round > round && g().step == 1); }, 6000);
    EXPECT_TRUE(goesOn) << "sample " << sample << " stalled at step " << g().step << " turn " << g().turn << " counter "
                        << g().turn_counter << " from:\n"
                        << fragment;
  }
  // Both branches are exercised.
  EXPECT_GT(rejected, 0);
  EXPECT_GT(played, 0);
}

}  // namespace
