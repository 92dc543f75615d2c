// Whole self-play games, checked through their transcripts: every game ends, every round is 13
// legal tricks won by the right seat, results add up, and the same seed gives the same text.
#include "game/rules/SelfPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/rules/GameRules.h"
#include "support/TestPaths.h"
#include "support/rules/Cards.h"

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// key=value fields of a record, after its leading words.
std::map<std::string, std::string> fields(const std::vector<std::string>& words) {
  std::map<std::string, std::string> f;
  for (const std::string& w : words) {
    const auto eq = w.find('=');
    if (eq != std::string::npos) f[w.substr(0, eq)] = w.substr(eq + 1);
  }
  return f;
}

const char* const kSeats[4] = {"left", "top", "right", "bottom"};

int seatIndex(const std::string& name) {
  for (int i = 0; i < 4; ++i)
    if (name == kSeats[i]) return i;
  return -1;
}

int score(const CardState& c) { return c.suit == SUIT_SPADES ? c.value + 11 : c.value - 2; }

bool holdsSuit(const std::vector<CardState>& hand, int suit) {
  for (const CardState& c : hand)
    if (c.suit == suit) return true;
  return false;
}

// Replays a transcript against the rules of play, reporting every broken invariant as a failure.
void checkTranscript(const std::string& text, unsigned seed, int difficulty) {
  SCOPED_TRACE("seed " + std::to_string(seed) + " difficulty " + std::to_string(difficulty));
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.back(), '\n');
  std::vector<std::string> lines = split(text.substr(0, text.size() - 1), '\n');
  ASSERT_EQ(lines[0], "game seed=" + std::to_string(seed) + " difficulty=" + std::to_string(difficulty));

  int totals[2] = {0, 0};  // we, them
  size_t i = 1;
  int round = 0;
  for (; i < lines.size() && lines[i].rfind("round ", 0) == 0; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto head = split(lines[i++], ' ');
    ASSERT_EQ(head.size(), 3u);
    EXPECT_EQ(head[1], std::to_string(round));
    const char* const openers[4] = {"bottom", "left", "top", "right"};
    EXPECT_EQ(head[2], std::string("opener=") + openers[round % 4]);

    std::array<std::vector<CardState>, 4> hands;
    std::set<int> dealt;
    for (int s = 0; s < 4; ++s) {
      const auto words = split(lines[i++], ' ');
      ASSERT_EQ(words.size(), 15u);
      ASSERT_EQ(words[0], "hand");
      ASSERT_EQ(words[1], kSeats[s]);
      for (size_t w = 2; w < words.size(); ++w) {
        hands[s].push_back(testsupport::card(words[w]));
        dealt.insert((hands[s].back().suit - 1) * 13 + hands[s].back().value - 2);
      }
    }
    EXPECT_EQ(dealt.size(), 52u);

    const auto bidWords = split(lines[i++], ' ');
    ASSERT_EQ(bidWords[0], "bids");
    auto bids = fields(bidWords);
    int bid[4];
    for (int s = 0; s < 4; ++s) {
      bid[s] = std::stoi(bids[kSeats[s]]);
      EXPECT_GE(bid[s], 0);
      EXPECT_LE(bid[s], 13);
    }

    int leader = seatIndex(head[2].substr(7));
    int tricksWon[4] = {0, 0, 0, 0};
    bool spadesBroken = false;
    for (int t = 1; t <= 13; ++t) {
      SCOPED_TRACE("trick " + std::to_string(t));
      const auto words = split(lines[i++], ' ');
      ASSERT_EQ(words.size(), 8u);
      ASSERT_EQ(words[0], "trick");
      EXPECT_EQ(words[1], std::to_string(t));
      auto f = fields(words);
      EXPECT_EQ(seatIndex(f["leader"]), leader);
      std::array<CardState, 4> down;
      for (int s = 0; s < 4; ++s) down[s] = testsupport::card(f[kSeats[s]]);
      const int led = down[leader].suit;
      if (!spadesBroken && led == SUIT_SPADES) {
        for (const CardState& c : hands[leader]) {
          EXPECT_EQ(c.suit, SUIT_SPADES) << "spades led before broken";
        }
      }
      int winner = leader;
      for (int s = 0; s < 4; ++s) {
        auto& h = hands[s];
        auto it = std::find_if(h.begin(), h.end(),
                               [&](const CardState& c) { return c.suit == down[s].suit && c.value == down[s].value; });
        ASSERT_NE(it, h.end()) << kSeats[s] << " played a card it did not hold";
        if (s != leader && down[s].suit != led) {
          EXPECT_FALSE(holdsSuit(h, led)) << kSeats[s] << " did not follow suit";
        }
        h.erase(it);
        if (down[s].suit == SUIT_SPADES) spadesBroken = true;
        if (s != winner && score(down[s]) > score(down[winner]) && (down[s].suit == SUIT_SPADES || down[s].suit == led))
          winner = s;
      }
      EXPECT_EQ(seatIndex(f["winner"]), winner);
      ++tricksWon[winner];
      leader = winner;
    }

    const int sideTricks[2] = {tricksWon[3] + tricksWon[1], tricksWon[0] + tricksWon[2]};
    const int sideBids[2] = {bid[3] + bid[1], bid[0] + bid[2]};
    EXPECT_EQ(sideTricks[0] + sideTricks[1], 13);
    for (int side = 0; side < 2; ++side) {
      const auto words = split(lines[i++], ' ');
      ASSERT_EQ(words.size(), 11u);
      ASSERT_EQ(words[0], "result");
      EXPECT_EQ(words[1], side == 0 ? "we" : "them");
      auto f = fields(words);
      EXPECT_EQ(std::stoi(f["bid"]), sideBids[side]);
      EXPECT_EQ(std::stoi(f["tricks"]), sideTricks[side]);
      EXPECT_EQ(std::stoi(f["before"]), totals[side]);
      const int parts = std::stoi(f["points"]) + std::stoi(f["nil"]) + std::stoi(f["bags"]) + std::stoi(f["penalty"]);
      EXPECT_EQ(std::stoi(f["round"]), parts);
      EXPECT_EQ(std::stoi(f["after"]), totals[side] + std::stoi(f["round"]));
      totals[side] = std::stoi(f["after"]);
    }
    const bool over = totals[0] != totals[1] && (totals[0] >= 500 || totals[1] >= 500);
    EXPECT_EQ(over, i < lines.size() && lines[i].rfind("end ", 0) == 0) << "the game must end exactly when final";
  }

  EXPECT_GE(round, 1);
  ASSERT_EQ(i + 1, lines.size()) << "the transcript must close with one end record";
  EXPECT_EQ(lines[i], "end we=" + std::to_string(totals[0]) + " them=" + std::to_string(totals[1]) +
                          " winner=" + (totals[0] > totals[1] ? "we" : "them"));
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("  "), std::string::npos);
    EXPECT_NE(line.back(), ' ');
  }
}

class SelfPlayGames : public testing::TestWithParam<int> {};

TEST_P(SelfPlayGames, EveryTranscriptFollowsTheRules) {
  const int difficulty = GetParam();
  for (unsigned seed = 1; seed <= 150; ++seed) {
    std::string text;
    const SelfPlaySummary s = SelfPlay::playGame(seed, difficulty, &text);
    ASSERT_TRUE(s.finished) << "seed " << seed;
    checkTranscript(text, seed, difficulty);
    if (testing::Test::HasFailure()) return;  // one broken game is enough to read
  }
}

TEST_P(SelfPlayGames, SameSeedAndDifficultyGiveTheSameText) {
  for (unsigned seed : {1u, 77u, 4000000000u}) {
    std::string first, second;
    const SelfPlaySummary a = SelfPlay::playGame(seed, GetParam(), &first);
    SelfPlay::playGame(seed + 1, GetParam(), nullptr);  // nothing carries over between games
    const SelfPlaySummary b = SelfPlay::playGame(seed, GetParam(), &second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(a.rounds, b.rounds);
    EXPECT_EQ(a.decisions, b.decisions);
  }
}

TEST_P(SelfPlayGames, SummaryAgreesWithTheTranscript) {
  std::string text;
  const SelfPlaySummary s = SelfPlay::playGame(12, GetParam(), &text);
  const SelfPlaySummary quiet = SelfPlay::playGame(12, GetParam(), nullptr);
  EXPECT_NE(text.find("end we=" + std::to_string(s.scoreWe) + " them=" + std::to_string(s.scoreThem)),
            std::string::npos);
  size_t rounds = 0;
  for (size_t p = text.find("\nround "); p != std::string::npos; p = text.find("\nround ", p + 1)) ++rounds;
  EXPECT_EQ(static_cast<int>(rounds), s.rounds);
  EXPECT_EQ(quiet.scoreWe, s.scoreWe);
  EXPECT_EQ(quiet.scoreThem, s.scoreThem);
}

// The table saves at fixed moments; self-play reports them in the same places. One letter per save: D a new
// round dealt, B the bid panel open, H the human to choose a card, P play under way with another seat in turn
// (only the end of bidding, in a round the human does not open), R the results.
TEST_P(SelfPlayGames, ReportsEverySaveMomentOfTheTable) {
  for (unsigned seed : {3u, 31u}) {
    std::string moments;
    const SelfPlaySummary s = SelfPlay::playGame(seed, GetParam(), nullptr, [&moments] {
      const GameState& g = GameRules::gstate;
      const bool humanToChoose = g.turn == PLAYER_BOTTOM && g.players[PLAYER_BOTTOM].card_id == -1;
      const char letter[] = {'D', 'B', '?', '?', humanToChoose ? 'H' : 'P', 'R'};
      moments += g.step >= 0 && g.step <= 5 ? letter[g.step] : '?';
    });
    ASSERT_TRUE(s.finished);
    std::string expected;
    for (int round = 0; round < s.rounds; ++round) {
      if (round > 0) expected += 'D';
      expected += round % 4 == 0 ? "BH" : "BP";  // the bottom seat opens every fourth round, from the first
      expected += std::string(13, 'H');
      expected += 'R';
    }
    EXPECT_EQ(moments, expected) << "seed " << seed;
  }
}

// The human's last card of a round goes down without a touch; it is a played card all the same, so the round's
// results are saved with all 52 cards marked played.
TEST_P(SelfPlayGames, MarksEveryCardPlayedByTheResults) {
  std::vector<int> marked;
  SelfPlay::playGame(5, GetParam(), nullptr, [&marked] {
    const GameState& g = GameRules::gstate;
    if (g.step == 5) marked.push_back(static_cast<int>(std::count(g.out.begin(), g.out.end(), 1)));
  });
  ASSERT_FALSE(marked.empty());
  EXPECT_EQ(marked, std::vector<int>(marked.size(), kDeckSize));
}

INSTANTIATE_TEST_SUITE_P(Difficulties, SelfPlayGames, testing::Values(0, 1, 2));

// A recorded game: any change to the deal, the bids or the card choice shows up here line by line.
TEST(SelfPlayGolden, MatchesTheRecordedTranscript) {
  std::ifstream file(testsupport::testDataDir() + "/rules/selfplay-seed1-difficulty2.txt", std::ios::binary);
  ASSERT_TRUE(file.good());
  const std::string golden((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string text;
  SelfPlay::playGame(1, 2, &text);
  const auto expected = split(golden, '\n');
  const auto actual = split(text, '\n');
  for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
    ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1;
  EXPECT_EQ(actual.size(), expected.size());
}

TEST(SelfPlayDifficulty, SmartOpponentsChangeSomeGames) {
  int differing = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::string d1, d2;
    SelfPlay::playGame(seed, 1, &d1);
    SelfPlay::playGame(seed, 2, &d2);
    std::string d0;
    SelfPlay::playGame(seed, 0, &d0);
    // Difficulties 0 and 1 play alike: only the header differs.
    EXPECT_EQ(d0.substr(d0.find('\n')), d1.substr(d1.find('\n'))) << "seed " << seed;
    if (d1.substr(d1.find('\n')) != d2.substr(d2.find('\n'))) ++differing;
  }
  EXPECT_GT(differing, 0);
}

}  // namespace
