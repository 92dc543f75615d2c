// Self-play transcripts with the reasons shown: every bids and trick line ends with one reason per seat in
// the line's seat order, `forced` exactly where one card was legal, and every rule decides somewhere.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/rules/DecisionReason.h"
#include "game/rules/SelfPlay.h"

namespace {

const char* const kSeatNames[kSeats] = {"left", "top", "right", "bottom"};

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::vector<std::string> lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

int seatOf(const std::string& name) {
  for (int s = 0; s < kSeats; ++s)
    if (name == kSeatNames[s]) return s;
  return -1;
}

// The reasons of a line's why= field, by seat; fails unless it is the last field and names the four seats
// in seat order with known keys of the expected kind.
std::vector<DecisionReason> reasonsOf(const std::string& line, bool bids) {
  SCOPED_TRACE(line);
  const std::vector<std::string> w = words(line);
  std::vector<DecisionReason> out;
  if (w.empty() || w.back().rfind("why=", 0) != 0) {
    ADD_FAILURE() << "no why= field at the end";
    return out;
  }
  std::istringstream field(w.back().substr(4));
  for (std::string entry; std::getline(field, entry, ',');) {
    const auto colon = entry.find(':');
    const int seat = colon == std::string::npos ? -1 : seatOf(entry.substr(0, colon));
    EXPECT_EQ(seat, static_cast<int>(out.size())) << entry;
    const auto reason = reasonFromKey(colon == std::string::npos ? "" : entry.substr(colon + 1));
    if (!reason) {
      ADD_FAILURE() << "unknown key in " << entry;
      continue;
    }
    EXPECT_EQ(isBidReason(*reason), bids) << entry;
    out.push_back(*reason);
  }
  EXPECT_EQ(out.size(), static_cast<size_t>(kSeats));
  return out;
}

char suitOf(const std::string& card) { return card.back(); }

// Replays one round's tricks from its hands: for each card the number of cards its seat could legally play.
struct RoundReplay {
  std::array<std::vector<std::string>, kSeats> hands;
  bool spadesBroken = false;

  int legalCount(int seat, int leader, char led) const {
    int n = 0;
    for (const std::string& c : hands[seat])
      n += seat == leader ? (spadesBroken || suitOf(c) != 'S') : suitOf(c) == led;
    return n > 0 ? n : static_cast<int>(hands[seat].size());
  }
  void remove(int seat, const std::string& card) {
    auto& h = hands[seat];
    for (auto it = h.begin(); it != h.end(); ++it)
      if (*it == card) {
        h.erase(it);
        return;
      }
    ADD_FAILURE() << kSeatNames[seat] << " does not hold " << card;
  }
};

// Checks every why= field of the game; adds the reasons met to seen.
void checkGame(const std::string& text, std::set<DecisionReason>& seen) {
  RoundReplay round;
  for (const std::string& line : lines(text)) {
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    if (w[0] == "round") {
      round = RoundReplay{};
    } else if (w[0] == "hand") {
      const int seat = seatOf(w[1]);
      ASSERT_GE(seat, 0) << line;
      round.hands[seat].assign(w.begin() + 2, w.end());
    } else if (w[0] == "bids") {
      const std::vector<DecisionReason> why = reasonsOf(line, true);
      ASSERT_EQ(why.size(), static_cast<size_t>(kSeats)) << line;
      ASSERT_EQ(w.size(), 6u) << line;  // bids, four seat=bid fields, why=
      for (int s = 0; s < kSeats; ++s) {
        const int bid = std::stoi(w[1 + s].substr(w[1 + s].find('=') + 1));
        // A Nil is named only for a bid of 0, and the minimum only for a bid of 1.
        EXPECT_EQ(why[s] == DecisionReason::BidNil, bid == 0 && why[s] != DecisionReason::BidPartnerCap) << line;
        if (why[s] == DecisionReason::BidMinimum) {
          EXPECT_EQ(bid, 1) << line;
        }
        seen.insert(why[s]);
      }
    } else if (w[0] == "trick") {
      const std::vector<DecisionReason> why = reasonsOf(line, false);
      ASSERT_EQ(why.size(), static_cast<size_t>(kSeats)) << line;
      ASSERT_EQ(w.size(), 9u) << line;  // trick n leader= four cards winner= why=
      const int leader = seatOf(w[2].substr(7));
      ASSERT_GE(leader, 0) << line;
      std::string card[kSeats];
      for (int s = 0; s < kSeats; ++s) card[s] = w[3 + s].substr(w[3 + s].find('=') + 1);
      const char led = suitOf(card[leader]);
      for (int k = 0; k < kSeats; ++k) {
        const int s = (leader + k) % kSeats;
        const bool onlyOne = round.legalCount(s, leader, led) == 1;
        EXPECT_EQ(why[s] == DecisionReason::Forced, onlyOne) << line << " (" << kSeatNames[s] << ")";
        round.remove(s, card[s]);
        if (suitOf(card[s]) == 'S') round.spadesBroken = true;
      }
      for (DecisionReason r : why) seen.insert(r);
    }
  }
}

// Reasons that no game of seeds 1 to 200 reaches; each has its own situation in DecisionReasonTest, and the
// expert level's in ExpertPlayerTest.
const std::set<std::string> kNeverInTheseGames = {
    "bid-partner-cap",  // needs a partner's bid leaving less room than the seat's count
    "no-real-card",     // needs a damaged hand
    "expert-card",      // the expert level (difficulty 3) only
    "expert-bid",
};

TEST(ExplainedSelfPlay, EveryRuleDecidesInSeedsOneTo200) {
  std::set<DecisionReason> seen;
  for (int difficulty = 0; difficulty <= 2; ++difficulty)
    for (unsigned seed = 1; seed <= 200; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " difficulty " + std::to_string(difficulty));
      std::string text;
      ASSERT_TRUE(SelfPlay::playGame(seed, difficulty, &text, {}, SelfPlay::Reasons::Shown).finished);
      checkGame(text, seen);
      if (HasFatalFailure()) return;
    }
  std::set<std::string> never;
  for (DecisionReason r : allDecisionReasons())
    if (!seen.contains(r)) never.insert(reasonKey(r));
  EXPECT_EQ(never, kNeverInTheseGames);
}

TEST(ExplainedSelfPlay, ARuleOnlyTheSmartSeatsUseNeverDecidesForLeftOrRightBelowDifficultyTwo) {
  // Covering and protecting Nil are smart play: at difficulties 0 and 1 only top and bottom use them.
  const std::set<DecisionReason> smartOnly = {
      DecisionReason::CoverNilTrump,  DecisionReason::CoverNilOvertake, DecisionReason::CoverNilHighest,
      DecisionReason::CoverNilLowest, DecisionReason::CoverNilAbove,    DecisionReason::NilStayUnder,
      DecisionReason::NilLowestOver,  DecisionReason::NilThrowHigh,     DecisionReason::LeadCoverNil};
  std::map<int, int> smartBySeat;
  for (int difficulty = 0; difficulty <= 1; ++difficulty)
    for (unsigned seed = 1; seed <= 100; ++seed) {
      std::string text;
      SelfPlay::playGame(seed, difficulty, &text, {}, SelfPlay::Reasons::Shown);
      for (const std::string& line : lines(text)) {
        if (line.rfind("trick ", 0) != 0) continue;
        const std::vector<DecisionReason> why = reasonsOf(line, false);
        for (size_t s = 0; s < why.size(); ++s) smartBySeat[static_cast<int>(s)] += smartOnly.contains(why[s]);
      }
    }
  EXPECT_EQ(smartBySeat[PLAYER_LEFT], 0);
  EXPECT_EQ(smartBySeat[PLAYER_RIGHT], 0);
  EXPECT_GT(smartBySeat[PLAYER_TOP] + smartBySeat[PLAYER_BOTTOM], 0);
}

}  // namespace
