// Arbitrary bytes as "scores.bin" through the real scores load. A saved game that the load accepts is played
// through the rules to its end, as the table continues it, at both kinds of opponents: it must end within a
// bound on its rounds, so a game the table could never finish is a reported failure, not a hang. At every moment
// the table would save it, the game must still be a game: the hands and the tricks taken one deck (a whole one in
// every round the rules dealt), hands of equal size that agree with the tricks counted, each swept trick won by
// its best card and counted to its winner, every card played a legal one, and the scores moving only between
// rounds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzFiles.h"
#include "FuzzScoresLoad.h"
#include "game/Game.h"
#include "game/rules/SelfPlay.h"

namespace {

// Saved totals more than 100,000 from zero are beyond any real game and count as damaged. From -100,000 on
// both sides self-play needs under 3,000 rounds to reach 500 (2,849 at most over 40 games); this bound leaves a
// wide margin while a stuck game still fails within half a minute under the sanitizers.
constexpr int kMaxRounds = 12000;

// Difficulty 1 plays as 0; 2 makes the opponents protect each other's Nil.
constexpr int kDifficulties[] = {0, 2};

int currentDifficulty = 0;

[[noreturn]] void fail(const char* what, const GameState& g) {
  std::fprintf(stderr,
               "fuzz_saved_game: %s (difficulty %d; round %d, step %d, turn %d, turn_counter %d, cards %zu, "
               "pages %zu)\n",
               what, currentDifficulty, g.round, g.step, static_cast<int>(g.turn), g.turn_counter,
               g.players[0].hand.size(), g.history.size());
  std::abort();
}

bool sameCard(const CardState& a, const CardState& b) { return a.suit == b.suit && a.value == b.value; }

bool holds(const PlayerState& p, const CardState& card) {
  return std::any_of(p.hand.begin(), p.hand.end(), [&card](const CardState& c) { return sameCard(c, card); });
}

bool holdsSuit(const PlayerState& p, CardSuits suit) {
  return std::any_of(p.hand.begin(), p.hand.end(), [suit](const CardState& c) { return c.suit == suit; });
}

bool onlySpades(const PlayerState& p) {
  return std::all_of(p.hand.begin(), p.hand.end(), [](const CardState& c) { return c.suit == SUIT_SPADES; });
}

int leaderOf(const GameState& g) {
  return ((g.turn - std::clamp(g.turn_counter, 0, kSeats - 1)) % kSeats + kSeats) % kSeats;
}

// The seat's card down in the open trick, or null.
const CardState* downCard(const GameState& g, int seat) {
  const PlayerState& p = g.players[static_cast<size_t>(seat)];
  if (p.card_id < 0 || p.card_id >= static_cast<int>(p.hand.size())) return nullptr;
  return &p.hand[static_cast<size_t>(p.card_id)];
}

// A spade among the first pages of the round's history.
bool spadeInPages(const GameState& g, size_t pages) {
  for (size_t i = 0; i < pages && i < g.history.size(); ++i) {
    for (const CardState& c : g.history[i].cards)
      if (c.suit == SUIT_SPADES) return true;
  }
  return false;
}

// The game of one loaded record as the rules play it on, judged at each moment of saving against the moment
// before it (the loaded record itself first).
class PlayWatch {
 public:
  explicit PlayWatch(const GameState& loaded) : last_(loaded) {}

  void atMoment(const GameState& g) {
    if (g.round != last_.round) {
      if (g.round != last_.round + 1) fail("a round was skipped", g);
      if (last_.step != kResultsStep) fail("a new round before the results", g);
      dealtHere_ = true;
    } else {
      checkSameRound(g);
    }
    checkDeck(g);
    last_ = g;
  }

 private:
  static constexpr int kPlayStep = 4;
  static constexpr int kResultsStep = 5;

  void checkDeck(const GameState& g) const {
    uint64_t seen = 0;
    int cards = 0;
    auto place = [&seen, &cards, &g](const CardState& c) {
      if (!isCard(c.suit, c.value)) fail("a record that is no card", g);
      const uint64_t bit = uint64_t{1} << cardOrderId(c.suit, c.value);
      if ((seen & bit) != 0) fail("a card in two places", g);
      seen |= bit;
      ++cards;
    };
    const size_t size = g.players[0].hand.size();
    int tricks = 0;
    for (const PlayerState& p : g.players) {
      if (p.hand.size() != size) fail("hands of different sizes", g);
      if (p.tricks < 0 || p.tricks > kHandSize) fail("a trick count outside 0..13", g);
      if (g.step >= kPlayStep && (p.bid < 0 || p.bid > kMaxBid)) fail("a bid outside 0..13 in play", g);
      tricks += p.tricks;
      for (const CardState& c : p.hand) place(c);
    }
    for (const HistoryState& page : g.history)
      for (const CardState& c : page.cards) place(c);
    if (static_cast<int>(size) + tricks != kHandSize) fail("the hands do not agree with the tricks counted", g);
    if (g.step < kPlayStep && tricks != 0) fail("tricks counted while bidding", g);
    if (g.step == kResultsStep && tricks != kHandSize) fail("the results before the last trick", g);
    if (dealtHere_ && (cards != kDeckSize || static_cast<int>(g.history.size()) != tricks))
      fail("the hands and the tricks taken are not one whole deck", g);
  }

  void checkSameRound(const GameState& g) {
    if (g.score_we != last_.score_we || g.score_them != last_.score_them || g.score_int != last_.score_int)
      fail("the scores moved within a round", g);
    if (g.history.size() < last_.history.size() || g.history.size() > last_.history.size() + 1)
      fail("pages of the history went, or two tricks passed between two moments", g);
    const bool swept = g.history.size() == last_.history.size() + 1;
    int tricksBefore = 0;
    int tricksNow = 0;
    for (int seat = 0; seat < kSeats; ++seat) {
      tricksBefore += last_.players[static_cast<size_t>(seat)].tricks;
      tricksNow += g.players[static_cast<size_t>(seat)].tricks;
    }
    if (tricksNow != tricksBefore + (swept ? 1 : 0)) fail("a trick counted that was not swept", g);
    if (swept) checkSweptTrick(g, g.history.back(), g.history.size() - 1);
    checkOpenTrick(g, swept);
  }

  // The trick swept since the last moment: each seat's card came from its hand as it was then.
  void checkSweptTrick(const GameState& g, const HistoryState& page, size_t index) const {
    const int leader = leaderOf(last_);
    const CardState& led = page.cards[static_cast<size_t>(leader)];
    for (int seat = 0; seat < kSeats; ++seat) {
      const PlayerState& before = last_.players[static_cast<size_t>(seat)];
      const CardState& card = page.cards[static_cast<size_t>(seat)];
      if (!holds(before, card)) fail("a trick holds a card its seat did not have", g);
      const CardState* down = downCard(last_, seat);
      if (down != nullptr && sameCard(*down, card)) continue;  // judged when it was put down, or loaded so
      judge(g, before, card, seat == leader, led, spadeInPages(g, index));
    }
    int winner = leader;
    for (int seat = 0; seat < kSeats; ++seat) {
      const CardState& c = page.cards[static_cast<size_t>(seat)];
      const CardState& best = page.cards[static_cast<size_t>(winner)];
      const bool beats = c.suit == best.suit ? c.value > best.value : c.suit == SUIT_SPADES;
      if (beats) winner = seat;
    }
    if (page.trick_player != winner) fail("a trick went to a seat whose card did not win it", g);
    const int gained =
        g.players[static_cast<size_t>(winner)].tricks - last_.players[static_cast<size_t>(winner)].tricks;
    if (gained != 1) fail("a trick was not counted to its winner", g);
  }

  // Cards put down in the open trick since the last moment, judged against the hand they are still part of.
  void checkOpenTrick(const GameState& g, bool newTrick) const {
    if (g.step != kPlayStep) return;
    const int leader = leaderOf(g);
    const CardState* led = downCard(g, leader);
    for (int seat = 0; seat < kSeats; ++seat) {
      const CardState* card = downCard(g, seat);
      if (card == nullptr) continue;
      if (led == nullptr) fail("a card down in a trick nobody led", g);
      const CardState* before = newTrick ? nullptr : downCard(last_, seat);
      if (before != nullptr && sameCard(*before, *card)) continue;
      judge(g, g.players[static_cast<size_t>(seat)], *card, seat == leader, *led, spadeInPages(g, g.history.size()));
    }
  }

  // The rules of play: follow the led suit when the hand can; lead a spade only once spades have been played in
  // the round or the hand holds nothing else. In a round read from a document the history may be gone, so
  // whether spades were broken is known only in rounds the rules dealt.
  void judge(const GameState& g, const PlayerState& hand, const CardState& card, bool leads, const CardState& led,
             bool spadesBroken) const {
    if (leads) {
      if (dealtHere_ && card.suit == SUIT_SPADES && !spadesBroken && !onlySpades(hand))
        fail("a spade led before spades were broken", g);
      return;
    }
    if (card.suit != led.suit && holdsSuit(hand, led.suit)) fail("a card that does not follow the led suit", g);
  }

  GameState last_;
  // The round in play was dealt by the rules, not read from the document.
  bool dealtHere_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzUseStoreDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzLoadScores(data, size);
  if (!Game::saveIsExist()) return 0;

  const GameState loaded = Game::gstate;
  for (int difficulty : kDifficulties) {
    currentDifficulty = difficulty;
    Game::gstate = loaded;
    PlayWatch watch(loaded);
    const SelfPlaySummary summary =
        SelfPlay::continueGame(difficulty, kMaxRounds, nullptr, [&watch] { watch.atMoment(Game::gstate); });
    if (!summary.finished) {
      const GameState& g = Game::gstate;
      std::fprintf(
          stderr,
          "fuzz_saved_game: the saved game did not end (difficulty %d, %d rounds played; now round %d, step %d, "
          "turn %d holding %zu cards, turn_counter %d, scores %d to %d)\n",
          difficulty, summary.rounds, g.round, g.step, static_cast<int>(g.turn),
          g.players[static_cast<size_t>(g.turn) % 4].hand.size(), g.turn_counter, g.score_we, g.score_them);
      std::abort();
    }
  }
  return 0;
}
