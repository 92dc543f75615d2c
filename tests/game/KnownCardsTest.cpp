// The masks a driver keeps card by card: which hands they may stand for, and that a card decision made
// from them equals the one made from the hands, over whole rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "game/rules/CardMasks.h"
#include "game/rules/KnownCards.h"
#include "game/rules/Mt19937.h"
#include "support/ParamName.h"
#include "support/rules/Cards.h"
#include "support/rules/RulesFixture.h"

namespace {

struct ReadCase {
  const char* name;
  std::function<void(GameState&)> damage;
  bool usable;
};

const ReadCase kReadCases[] = {
    {"DealtHandsAreUsable", [](GameState&) {}, true},
    {"CardOnTheTableStillCounts", [](GameState& g) { g.players[PLAYER_TOP].card_id = 0; }, true},
    {"CardInTwoHands", [](GameState& g) { g.players[PLAYER_TOP].hand[0] = g.players[PLAYER_LEFT].hand[0]; }, false},
    {"CardTwiceInOneHand", [](GameState& g) { g.players[PLAYER_TOP].hand[1] = g.players[PLAYER_TOP].hand[0]; }, false},
    {"EmptiedRecord", [](GameState& g) { g.players[PLAYER_RIGHT].hand[3] = CardState{}; }, false},
    {"ValueOutOfRange", [](GameState& g) { g.players[PLAYER_RIGHT].hand[3].value = CardValues(15); }, false},
    {"SuitOutOfRange", [](GameState& g) { g.players[PLAYER_BOTTOM].hand[5].suit = CardSuits(5); }, false},
    {"RecordAlreadySwept", [](GameState& g) { g.players[PLAYER_LEFT].hand[2].position = CARD_POS_AWAY_TOP; }, false},
    {"FewerPlayedFlagsThanCards", [](GameState& g) { g.out.resize(51); }, false},
    {"HandOutOfOrder", [](GameState& g) { std::swap(g.players[PLAYER_TOP].hand[0], g.players[PLAYER_TOP].hand[12]); },
     false},
    {"CardsPlayedAndSuitGone",
     [](GameState& g) {
       auto& hand = g.players[PLAYER_LEFT].hand;
       const CardSuits gone = hand[0].suit;
       for (const CardState& c : hand)
         if (c.suit == gone) g.out[GameRules::getCardOrderId(c)] = 1;
       std::erase_if(hand, [&](const CardState& c) { return c.suit == gone; });
     },
     true},
};

class KnownCardsRead : public RulesFixture, public testing::WithParamInterface<ReadCase> {};

TEST_P(KnownCardsRead, AcceptsOnlyDistinctRealCards) {
  Mt19937::seed(7);
  GameRules::initPlayers();
  GetParam().damage(g());
  KnownCards known;
  ASSERT_EQ(known.readFrom(g()), GetParam().usable);
  if (!GetParam().usable) return;
  for (int s = 0; s < kSeats; ++s) {
    EXPECT_EQ(known.hands[s], cardmask::cardsOf(seat(PlayerType(s)).hand)) << s;
    EXPECT_EQ(cardmask::suitsOfCards(known.hands[s]), cardmask::suitsOf(seat(PlayerType(s)).hand)) << s;
  }
  EXPECT_EQ(known.unplayed, cardmask::unplayedCards(g().out));
}

INSTANTIATE_TEST_SUITE_P(KnownCards, KnownCardsRead, testing::ValuesIn(kReadCases), testsupport::ParamName());

class KnownCardsRound : public RulesFixture, public testing::WithParamInterface<int> {};

// Rounds played with the masks kept as self-play keeps them: after every card and every sweep they equal
// masks read afresh, every decision from them equals the decision from the hands, and removing the trick's
// cards leaves what the full sweep leaves.
TEST_P(KnownCardsRound, DecisionsEqualThoseReadFromTheHands) {
  GameRules::difficulty = GetParam();
  int decisions = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    Mt19937::seed(seed);
    g() = GameState{};
    GameRules::initPlayers();
    for (int p = 0; p < kSeats; ++p) GameRules::thinkPlayerBid(PlayerType(p));
    g().step = 4;
    KnownCards known;
    ASSERT_TRUE(known.readFrom(g()));
    while (g().step == 4) {
      if (g().turn_counter >= kSeats) {
        const PlayerType w = GameRules::thinkTrickPlayer();
        for (int s = 0; s < kSeats; ++s) GameRules::getTableCard(s)->position = GameRules::getAwayPosition(w);
        GameRules::increasePlayerTricks(w);
        known.sweepTrick(g());
        // Removing only the trick's cards leaves the hands the full sweep leaves.
        GameState swept = g();
        std::swap(swept, g());
        GameRules::removeSweptCards();
        std::swap(swept, g());
        GameRules::removeTrickCards();
        ASSERT_EQ(g(), swept) << "seed " << seed;
        GameRules::thinkPlayerTurnReload(w);
      } else {
        const PlayerType s = g().turn;
        DecisionReason fromHands{}, fromMasks{};
        const int expected = GameRules::chooseCard(s, &fromHands);
        ASSERT_EQ(GameRules::chooseCard(s, &fromMasks, &known), expected) << "seed " << seed;
        ASSERT_EQ(fromMasks, fromHands) << "seed " << seed;
        GameRules::thinkPlayerCard(s, nullptr, known);
        known.markPlayed(*GameRules::getTableCard(s));
        GameRules::thinkPlayerTurnNext();
        ++decisions;
      }
      KnownCards fresh;
      ASSERT_TRUE(fresh.readFrom(g()));
      ASSERT_EQ(known, fresh) << "seed " << seed;
    }
  }
  EXPECT_EQ(decisions, 40 * kDeckSize);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, KnownCardsRound, testing::Values(0, 2));

}  // namespace
