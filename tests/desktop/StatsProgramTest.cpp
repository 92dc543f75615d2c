// The statistics after robot games of the built program: what "stats.json" and the profile's counters hold
// equals what the games' transcripts show, round by round, for a lost game, won games with the bottom seat's Nil
// made and lost, and several games in one data directory (the winning runs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "engine/Json.h"
#include "storage/GameStats.h"
#include "support/ParamName.h"

void PrintTo(const StatsValues& v, std::ostream* os) {
  *os << "{made " << v.contractsMade << " set " << v.contractsSet << " nil " << v.nilMade << "/" << v.nilTried
      << " bags " << v.bagsTaken << " penalties " << v.bagPenalties << " rounds " << v.roundsRecorded << " best "
      << v.bestRound << " worst " << v.worstRound << " run " << v.winningRun << "/" << v.longestWinningRun << "}";
}

namespace {

// What the transcripts show, counted the way a person reading them would.
struct Expected {
  StatsValues stats;
  int32_t games = 0;
  int32_t wins = 0;
  int32_t losses = 0;
  int32_t rounds = 0;
  int32_t nilRounds = 0;  // the bottom seat bid Nil in a round of these games
  int32_t nilsKept = 0;
};

// The value of "key=" in a record line; a failure when it is missing.
int fieldOf(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  EXPECT_NE(at, std::string::npos) << key << " in " << line;
  return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + key.size() + 2);
}

void countTranscript(const std::string& transcript, Expected& e) {
  std::istringstream lines(transcript);
  std::string line;
  bool bottomNil = false;
  int bottomTricks = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("bids ", 0) == 0) {
      bottomNil = fieldOf(line, "bottom") == 0;
      bottomTricks = 0;
    } else if (line.rfind("trick ", 0) == 0) {
      if (line.find(" winner=bottom") != std::string::npos) ++bottomTricks;
    } else if (line.rfind("result we ", 0) == 0) {
      StatsValues& s = e.stats;
      const int bid = fieldOf(line, "bid");
      const int tricks = fieldOf(line, "tricks");
      if (bid > 0) ++(tricks >= bid ? s.contractsMade : s.contractsSet);
      if (bottomNil) {
        ++s.nilTried;
        ++e.nilRounds;
        if (bottomTricks == 0) {
          ++s.nilMade;
          ++e.nilsKept;
        }
      }
      s.bagsTaken += fieldOf(line, "bags");
      s.bagPenalties += -fieldOf(line, "penalty") / 100;
      const int points = fieldOf(line, "round");
      s.bestRound = s.roundsRecorded == 0 ? points : std::max(s.bestRound, points);
      s.worstRound = s.roundsRecorded == 0 ? points : std::min(s.worstRound, points);
      ++s.roundsRecorded;
      ++e.rounds;
    } else if (line.rfind("end ", 0) == 0) {
      ++e.games;
      if (line.find(" winner=we") != std::string::npos) {
        ++e.wins;
        ++e.stats.winningRun;
        e.stats.longestWinningRun = std::max(e.stats.longestWinningRun, e.stats.winningRun);
      } else {
        ++e.losses;
        e.stats.winningRun = 0;
      }
    }
  }
}

class StatsAfterRobotGames : public desktoptest::ProgramFixture {
 protected:
  // One whole game from the splash to the exit; its transcript.
  std::string play(unsigned seed) {
    const desktoptest::ProgramResult result = run({"--headless", "--self-play", "--seed", std::to_string(seed)});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("\nend "), std::string::npos) << "seed " << seed << " did not end:\n" << result.out;
    return result.out;
  }

  std::unique_ptr<engine::JsonDoc> document(const std::string& name) {
    std::unique_ptr<engine::JsonDoc> doc = engine::JsonDoc::parse(desktoptest::readText(inData(name)));
    EXPECT_NE(doc, nullptr) << name;
    return doc;
  }

  void expectStoresShow(const Expected& e) {
    const std::unique_ptr<engine::JsonDoc> stats = document(GameStats::kFileName);
    const std::unique_ptr<engine::JsonDoc> profile = document("profile.json");
    if (stats == nullptr || profile == nullptr) return;
    StatsValues stored;
    for (const StatsField& field : GameStats::fields()) stored.*field.member = stats->root().getInt(field.key, -1);
    EXPECT_EQ(stored, e.stats);
    EXPECT_EQ(profile->root().getInt("gamesTotal", -1), e.games);
    EXPECT_EQ(profile->root().getInt("winsCount", -1), e.wins);
    EXPECT_EQ(profile->root().getInt("loseCount", -1), e.losses);
    EXPECT_EQ(profile->root().getInt("roundsTotal", -1), e.rounds);
    EXPECT_EQ(profile->root().getInt("handsPlayed", -1), e.rounds);
  }
};

// Seeds chosen for what their games show at the fresh profile's difficulty.
struct GameCase {
  const char* name;
  unsigned seed;
  bool won;
  int nilRounds;
  int nilsKept;
};

const GameCase kGames[] = {
    {"LostWithBagPenalties", 4, false, 0, 0},
    {"LostWithTheNilLost", 3, false, 1, 0},
    {"WonWithANilMade", 21, true, 1, 1},
    {"WonWithTwoNilsMade", 38, true, 2, 2},
};

class StatsAfterOneGame : public StatsAfterRobotGames, public testing::WithParamInterface<GameCase> {};

TEST_P(StatsAfterOneGame, EqualWhatItsTranscriptShows) {
  Expected e;
  countTranscript(play(GetParam().seed), e);
  // The seed still gives the game it was chosen for.
  ASSERT_EQ(e.games, 1);
  EXPECT_EQ(e.wins, GetParam().won ? 1 : 0);
  EXPECT_EQ(e.nilRounds, GetParam().nilRounds);
  EXPECT_EQ(e.nilsKept, GetParam().nilsKept);
  expectStoresShow(e);
}

INSTANTIATE_TEST_SUITE_P(Stats, StatsAfterOneGame, testing::ValuesIn(kGames), testsupport::ParamName());

TEST_F(StatsAfterRobotGames, AddUpOverGamesInOneDataDirectory) {
  Expected e;
  for (const unsigned seed : {21u, 26u, 4u}) countTranscript(play(seed), e);
  ASSERT_EQ(e.games, 3);
  // Two wins, then a loss: the run is over, the longest stays.
  EXPECT_EQ(e.stats.longestWinningRun, 2);
  EXPECT_EQ(e.stats.winningRun, 0);
  expectStoresShow(e);
}

}  // namespace
