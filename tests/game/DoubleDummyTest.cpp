// The double-dummy solver against a plain search that tries every legal card at every turn, written
// separately from it here, on hand-made endings and on random positions.
#include "game/rules/DoubleDummy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using doubledummy::kNoCard;
using doubledummy::Position;

// "AS" -> order id: rank characters 2-9, T, J, Q, K, A; suits S, C, D, H as the rules number them.
int card(const std::string& text) {
  // The position in each string is the number: "AS" is 0 * 13 + 12 = 12, "2C" is 13 and "TH" is 3
  // * 13 + 8 = 47. The ten must be written T, since the rank is read from one character.
  const std::string ranks = "23456789TJQKA";
  const std::string suits = "SCDH";
  return static_cast<int>(suits.find(text[1])) * kSuitSize + static_cast<int>(ranks.find(text[0]));
}

// The set has one bit per order id, so a card named twice in the list counts once.
uint64_t cards(const std::vector<std::string>& texts) {
  uint64_t m = 0;
  for (const auto& t : texts) m |= uint64_t{1} << card(t);
  return m;
}

// The plain search: every legal card at every turn, the best for the side to move, with the exact hands at
// each trick's start remembered so that the few thousand random positions stay quick.
class Reference {
 public:
  // The result is the number of tricks top and bottom take from here on, including the trick in
  // progress, whichever seat is to move.
  int solve(Position p) { return search(p); }

 private:
  static int suitOf(int id) { return id / kSuitSize; }

  // A follower must play the led suit if it can, and otherwise may play anything, spades included,
  // whether or not spades are broken. A leader may open a spade once they are broken or when it
  // holds nothing else.
  static std::vector<int> legal(const Position& p) {
    const int mover = p.toMove();
    std::vector<int> all, follow, nonSpades;
    for (int id = 0; id < kDeckSize; ++id) {
      if (((p.hands[mover] >> id) & 1) == 0) continue;
      all.push_back(id);
      if (p.cardsOnTable() > 0 && suitOf(id) == suitOf(p.table[p.leader])) follow.push_back(id);
      if (suitOf(id) != 0) nonSpades.push_back(id);
    }
    if (p.cardsOnTable() > 0) return follow.empty() ? all : follow;
    if (p.spadesBroken || nonSpades.empty()) return all;
    return nonSpades;
  }

  // Needs all four cards down, as it reads the table entry of every seat.
  static int winner(const Position& p) {
    const int led = suitOf(p.table[p.leader]);
    int best = -1;
    for (int seat = 0; seat < kSeats; ++seat) {
      const int c = p.table[seat];
      // Spades start at 100, above the highest other id, 51, so the two beats an ace of hearts. A
      // discard from another suit gets -1 and loses to any card of the led suit.
      const auto strength = [led](int id) { return suitOf(id) == 0 ? 100 + id : suitOf(id) == led ? id : -1; };
      if (best < 0 || strength(c) > strength(p.table[best])) best = seat;
    }
    return best;
  }

  int search(const Position& p) {
    const int mover = p.toMove();
    // The mover's empty hand ends the search: in a valid position this happens between tricks,
    // when all the hands are empty.
    if (p.hands[mover] == 0) return 0;
    // Leader and spade flag pack into one number from 0 to 7. The table is not part of the key, so
    // results are looked up and stored at the start of a trick alone; in mid-trick, positions with
    // different cards down could share a key.
    const Key key{p.hands, p.leader * 2 + (p.spadesBroken ? 1 : 0)};
    if (p.cardsOnTable() == 0) {
      auto it = memo.find(key);
      if (it != memo.end()) return it->second;
    }
    const bool topBottom = mover == PLAYER_TOP || mover == PLAYER_BOTTOM;
    // Both starting values lie outside the possible trick counts, so the first card tried replaces
    // them.
    int best = topBottom ? -1 : 99;
    for (int c : legal(p)) {
      Position next = p;
      next.hands[mover] &= ~(uint64_t{1} << c);
      next.table[mover] = c;
      if (suitOf(c) == 0) next.spadesBroken = true;
      int v;
      // The fourth card settles the trick: the table is emptied, the winner leads next, and the
      // trick counts 1 if top or bottom took it. Until then the search just passes to the next
      // seat.
      if (next.cardsOnTable() == kSeats) {
        const int w = winner(next);
        next.table = {kNoCard, kNoCard, kNoCard, kNoCard};
        next.leader = w;
        v = (w == PLAYER_TOP || w == PLAYER_BOTTOM ? 1 : 0) + search(next);
      } else {
        v = search(next);
      }
      // Both sides share one count, so top and bottom pick the card that raises it and left and
      // right the card that lowers it.
      best = topBottom ? std::max(best, v) : std::min(best, v);
    }
    if (p.cardsOnTable() == 0) memo[key] = best;
    return best;
  }

  struct Key {
    std::array<uint64_t, kSeats> hands;
    int rest;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    // Two keys with the same hash cost time but not correctness, because the map also compares the
    // full hands and the rest.
    size_t operator()(const Key& k) const {
      uint64_t h = static_cast<uint64_t>(k.rest);
      for (uint64_t x : k.hands) h = (h ^ x) * 0x100000001B3ull;
      return static_cast<size_t>(h ^ (h >> 29));
    }
  };
  std::unordered_map<Key, int, KeyHash> memo;
};

// The hands leave out the cards already on the table, so in mid-trick the seats that have played
// hold one card fewer than the others.
struct Ending {
  const char* name;
  std::array<std::vector<std::string>, kSeats> hands;  // left, top, right, bottom
  int leader;
  std::vector<std::string> table;  // the cards down, from the leader on
  bool spadesBroken;
  int topBottomTricks;  // worked out by hand
};

Position positionOf(const Ending& e) {
  Position p;
  for (int s = 0; s < kSeats; ++s) p.hands[s] = cards(e.hands[s]);
  p.leader = e.leader;
  // The cards go down in turn from the leader, wrapping from bottom back to left.
  int seat = e.leader;
  for (const auto& t : e.table) {
    p.table[seat] = card(t);
    seat = (seat + 1) % kSeats;
  }
  p.spadesBroken = e.spadesBroken;
  return p;
}

// In the mid-trick row bottom throws the five under top's queen of diamonds, and its king then
// takes the last trick: 2 in all. Winning with the king at once would leave the five to the next
// trick.
const std::vector<Ending> kEndings = {
    {"a void ruffs the ace", {{{"AH"}, {"2S"}, {"KH"}, {"QH"}}}, PLAYER_LEFT, {}, true, 1},
    {"no spade lead before spades are broken",
     {{{"3H", "4H"}, {"AS", "2H"}, {"KH", "QH"}, {"5H", "6H"}}},
     PLAYER_TOP,
     {},
     false,
     1},
    {"the same hands with spades broken: the ace of spades and the last heart",
     {{{"3H", "4H"}, {"AS", "2H"}, {"KH", "QH"}, {"5H", "6H"}}},
     PLAYER_TOP,
     {},
     true,
     1},
    {"a leader with nothing but spades may lead them",
     {{{"2H", "3H"}, {"AS", "KS"}, {"4H", "5H"}, {"6H", "7H"}}},
     PLAYER_TOP,
     {},
     false,
     2},
    {"following suit comes before ruffing",
     {{{"AC", "2S"}, {"KC", "3D"}, {"QC", "4D"}, {"5C", "AS"}}},
     PLAYER_LEFT,
     {},
     true,
     1},
    {"mid-trick: the last seat wins cheaply or throws its low card",
     {{{"2D"}, {"3D"}, {"4D"}, {"KD", "5D"}}},
     PLAYER_LEFT,
     {"JD", "QD", "9D"},
     false,
     2},
    {"three trumps of one side against a two-suited hand",
     {{{"AH", "KH", "QH"}, {"2S", "3S", "4S"}, {"JH", "TH", "9H"}, {"8H", "7H", "6H"}}},
     PLAYER_LEFT,
     {},
     true,
     3},
    {"four cards a seat: finesse position",
     {{{"KC", "5C", "2D", "3D"}, {"AC", "QC", "4D", "5D"}, {"JC", "TC", "6D", "7D"}, {"2C", "3C", "8D", "9D"}}},
     PLAYER_BOTTOM,
     {},
     false,
     4},
};

TEST(DoubleDummy, HandMadeEndingsAndThePlainSearchAgree) {
  // One solver serves all the endings, so results it keeps from one must not spoil the next.
  doubledummy::Solver solver;
  for (const Ending& e : kEndings) {
    const Position p = positionOf(e);
    ASSERT_TRUE(p.valid()) << e.name;
    Reference reference;
    const int expected = reference.solve(p);
    EXPECT_EQ(expected, e.topBottomTricks) << e.name << " (the plain search)";
    const auto tricks = solver.solve(p);
    EXPECT_EQ(tricks.bySide[1], e.topBottomTricks) << e.name;
    // The mover has not yet played to the current trick, so its card count equals the tricks still
    // to be shared out.
    EXPECT_EQ(tricks.bySide[0] + tricks.bySide[1], std::popcount(p.hands[p.toMove()])) << e.name;
  }
}

// A random position: n cards a seat from a shuffled deck, a random leader, and up to three cards of the
// trick played at random among the legal ones.
Position randomPosition(std::mt19937& rng, int n) {
  std::vector<int> deck(kDeckSize);
  for (int i = 0; i < kDeckSize; ++i) deck[i] = i;
  std::shuffle(deck.begin(), deck.end(), rng);
  Position p;
  for (int s = 0; s < kSeats; ++s)
    for (int i = 0; i < n; ++i) p.hands[s] |= uint64_t{1} << deck[s * n + i];
  p.leader = static_cast<int>(rng() % kSeats);
  p.spadesBroken = rng() % 2 == 0;
  // Between 0 and 3 cards go down, so the trick is never complete and a seat is still to play.
  const int down = static_cast<int>(rng() % kSeats);
  for (int i = 0; i < down; ++i) {
    const auto legal = doubledummy::legalCards(p);
    const int c = legal[rng() % legal.size()];
    const int mover = p.toMove();
    p.hands[mover] &= ~(uint64_t{1} << c);
    p.table[mover] = c;
    // A spade thrown or led here breaks spades, even if the random flag above said otherwise.
    if (c < kSuitSize) p.spadesBroken = true;
  }
  return p;
}

TEST(DoubleDummy, RandomPositionsUpToFiveCardsASeatEqualThePlainSearch) {
  std::mt19937 rng(20261226);
  doubledummy::Solver solver;  // one table for all: its entries must hold across positions
  for (int i = 0; i < 2000; ++i) {
    // The hand size cycles through 1 to 5, which gives 400 positions of each size.
    const int n = 1 + i % 5;
    const Position p = randomPosition(rng, n);
    ASSERT_TRUE(p.valid());
    Reference reference;
    ASSERT_EQ(solver.solve(p).bySide[1], reference.solve(p)) << "position " << i << " with " << n << " cards";

    // Every card's value: the plain search after that card, for the mover's side.
    const int mover = p.toMove();
    const int left = std::popcount(p.hands[mover]);
    const bool topBottom = doubledummy::sideOf(mover) == 1;
    const auto values = solver.solveEachCard(p);
    // Each legal card must come back with a value; the sizes are compared first, as the loop below
    // would not notice one left out.
    ASSERT_EQ(values.size(), doubledummy::legalCards(p).size());
    for (const auto& v : values) {
      Position next = p;
      next.hands[mover] &= ~(uint64_t{1} << v.card);
      next.table[mover] = v.card;
      if (v.card < kSuitSize) next.spadesBroken = true;
      int expected;
      // When this card completes the trick, the winner has to be settled before the plain search
      // can go on. sideOf gives 1 for top and bottom, which is exactly the trick to add.
      if (next.cardsOnTable() == kSeats) {
        const Position copy = next;
        int w = doubledummy::trickWinner(copy);
        next.table = {kNoCard, kNoCard, kNoCard, kNoCard};
        next.leader = w;
        expected = doubledummy::sideOf(w) + reference.solve(next);
      } else {
        expected = reference.solve(next);
      }
      // solveEachCard counts for the mover's side and the plain search for top and bottom. With
      // left to move, 4 tricks to go and 1 of them for top and bottom, the value must be 4 - 1 =
      // 3.
      EXPECT_EQ(v.tricks, topBottom ? expected : left - expected) << "position " << i << " card " << v.card;
    }
  }
}

TEST(DoubleDummy, BrokenPositionsAreRefused) {
  Position twice;
  twice.hands = {cards({"AS"}), cards({"AS"}), cards({"2H"}), cards({"3H"})};
  EXPECT_FALSE(twice.valid());

  // With nobody's card down all four hands must be equal in size; here left holds two cards
  // against one.
  Position uneven;
  uneven.hands = {cards({"AS", "KS"}), cards({"2H"}), cards({"3H"}), cards({"4H"})};
  EXPECT_FALSE(uneven.valid());

  Position gap;  // a card for the seat after the next, none for the next
  gap.hands = {cards({"AS"}), cards({"2H", "3H"}), cards({"4H"}), cards({"5H", "6H"})};
  gap.leader = PLAYER_LEFT;
  gap.table[PLAYER_LEFT] = card("7H");
  gap.table[PLAYER_RIGHT] = card("8H");
  EXPECT_FALSE(gap.valid());

  // The card counts fit a trick led by left, so the fault is the two of hearts alone, which lies
  // on the table and in top's hand.
  Position tableCardHeld;
  tableCardHeld.hands = {cards({"AS"}), cards({"2H", "3H"}), cards({"4H", "5H"}), cards({"6H", "7H"})};
  tableCardHeld.leader = PLAYER_LEFT;
  tableCardHeld.table[PLAYER_LEFT] = card("2H");
  EXPECT_FALSE(tableCardHeld.valid());

  Position tableCardTwice;  // the same card led and followed
  tableCardTwice.hands = {cards({"AS"}), cards({"2H"}), cards({"4H", "5H"}), cards({"6H", "7H"})};
  tableCardTwice.leader = PLAYER_LEFT;
  tableCardTwice.table[PLAYER_LEFT] = card("9H");
  tableCardTwice.table[PLAYER_TOP] = card("9H");
  EXPECT_FALSE(tableCardTwice.valid());

  // The same position with a different card led is accepted, which shows that the held card alone
  // caused the refusal.
  Position fine = tableCardHeld;
  fine.table[PLAYER_LEFT] = card("9H");
  EXPECT_TRUE(fine.valid());
}

}  // namespace
