// The expert decides from what its seat knows: the same knowledge with the other seats' unseen cards dealt
// otherwise among them gives the same bid and the same card, whatever those hidden hands are.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/rules/ExpertPlayer.h"
#include "game/rules/GameRules.h"
#include "game/rules/SelfPlay.h"

namespace {

using R = GameRules;

// A small budget: few samples make a choice hang on which deals are drawn, so a generator that heard of
// the hidden hands would show it.
constexpr expert::Budget kSmall{3, 4, 2};

struct ExpertReset {
  ExpertReset() { expert::setBudget(kSmall); }
  ~ExpertReset() {
    expert::setBudget(expert::Budget{});
    expert::setGameSeed(0);
    R::seatLevels = {-1, -1, -1, -1};
    R::difficulty = 0;
  }
};

// The game with the unseen cards of each suit shuffled among the other seats that hold them: every seat
// keeps its number of cards of each suit and its card on the table, so all the fixed rules read of a hand
// is as before. False when no card changed hands.
bool reshuffleHidden(GameState& g, PlayerType viewer, std::mt19937& rng) {
  const GameState original = g;
  for (int suit = SUIT_SPADES; suit <= SUIT_HEARTS; ++suit) {
    std::vector<CardState*> slots;
    for (int s = 0; s < kSeats; ++s) {
      if (s == viewer) continue;
      PlayerState& p = g.players[s];
      for (int i = 0; i < static_cast<int>(p.hand.size()); ++i)
        if (i != p.card_id && p.hand[i].suit == suit) {
          slots.push_back(&p.hand[i]);
        }
    }
    std::vector<CardValues> values;
    for (const CardState* c : slots) values.push_back(c->value);
    std::shuffle(values.begin(), values.end(), rng);
    // The owner's place in the hand and the card's screen position stay; only which card it is changes.
    for (size_t k = 0; k < slots.size(); ++k) slots[k]->value = values[k];
  }
  const GameState kept = R::gstate;
  R::gstate = g;
  for (int s = 0; s < kSeats; ++s) {
    if (s == viewer) continue;
    PlayerState& p = R::gstate.players[s];
    const CardState table = p.card_id >= 0 ? p.hand[p.card_id] : CardState{};
    R::sortHand(PlayerType(s));
    if (p.card_id >= 0)
      for (int i = 0; i < static_cast<int>(p.hand.size()); ++i)
        if (p.hand[i].suit == table.suit && p.hand[i].value == table.value) p.card_id = i;
  }
  g = R::gstate;
  R::gstate = kept;
  return g != original;
}

struct Choices {
  int card = -1;
  int bid = -1;
};

Choices expertChoices(const GameState& position, PlayerType seat) {
  R::gstate = position;
  Choices out;
  DecisionReason why{};
  if (position.step == 1)
    out.bid = expert::chooseBid(seat, &why);
  else
    out.card = expert::chooseCard(seat, &why);
  return out;
}

TEST(ExpertKnowledge, OtherHiddenHandsGiveTheSameBidAndCard) {
  ExpertReset reset;
  std::mt19937 rng(5);
  int bids = 0, cards = 0;
  for (unsigned seed : {2u, 9u}) {
    expert::setGameSeed(seed);
    // Every moment the game stops for the bottom seat: its bid, and each of its cards with a choice.
    std::vector<GameState> positions;
    SelfPlay::playGame(seed, 3, nullptr, [&] {
      const GameState& g = R::gstate;
      if (g.step == 1) positions.push_back(g);
      if (g.step == 4 && g.turn == PLAYER_BOTTOM && g.players[PLAYER_BOTTOM].card_id < 0) {
        R::CardIndexList legal;
        R::thinkPlayableCards(legal, PLAYER_BOTTOM);
        if (legal.size() >= 2) positions.push_back(g);
      }
    });
    expert::setGameSeed(seed);
    R::difficulty = 3;
    for (const GameState& position : positions) {
      GameState other = position;
      if (!reshuffleHidden(other, PLAYER_BOTTOM, rng)) continue;
      ASSERT_EQ(other.players[PLAYER_BOTTOM], position.players[PLAYER_BOTTOM]);
      const Choices a = expertChoices(position, PLAYER_BOTTOM);
      const Choices b = expertChoices(other, PLAYER_BOTTOM);
      EXPECT_EQ(a.bid, b.bid) << "seed " << seed << " round " << position.round;
      EXPECT_EQ(a.card, b.card) << "seed " << seed << " round " << position.round << " trick "
                                << position.history.size() + 1;
      (position.step == 1 ? bids : cards) += 1;
    }
    R::difficulty = 0;
  }
  // Whole games: every round's bid and most of its cards were compared.
  EXPECT_GE(bids, 10);
  EXPECT_GE(cards, 60);
}

}  // namespace
