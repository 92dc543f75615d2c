// The deal sampler: what a seat knows, read from real games; deals that respect it; and every consistent
// deal of a small case drawn about equally often.
#include "game/rules/DealSampler.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <vector>

#include "game/rules/CardMasks.h"
#include "game/rules/GameRules.h"
#include "game/rules/SelfPlay.h"

namespace {

using dealsampling::DealSampler;
using dealsampling::SeatView;

constexpr uint64_t kDeck = (uint64_t{1} << kDeckSize) - 1;

uint64_t suitCards(int suit) { return cardmask::suitMask(suit); }

// The checks every sampled deal must pass: the seat's own hand as it is, the counts, no card seen or dealt
// twice, none of a suit its holder has shown void in.
void expectFits(const SeatView& view, const std::array<uint64_t, kSeats>& hands, const std::string& where) {
  uint64_t all = view.played;
  for (int s = 0; s < kSeats; ++s) {
    EXPECT_EQ(all & hands[s], 0u) << where << ": seat " << s << " holds a card seen or dealt twice";
    all |= hands[s];
    EXPECT_EQ(std::popcount(hands[s]), view.held[s]) << where << ": seat " << s;
    for (int suit = SUIT_SPADES; suit <= SUIT_HEARTS; ++suit) {
      if ((view.voids[s] & dealsampling::voidBit(suit)) != 0) {
        EXPECT_EQ(hands[s] & suitCards(suit), 0u) << where << ": seat " << s << " shown void in suit " << suit;
      }
    }
  }
  EXPECT_EQ(all, kDeck) << where;
  EXPECT_EQ(hands[view.seat], view.ownHand) << where;
}

TEST(DealSampler, TheViewOfRealGamesHoldsTheTrueDealAndEverySampleFitsIt) {
  int views = 0, withVoids = 0;
  std::mt19937_64 rng(7);
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SelfPlay::playGame(seed, 2, nullptr, [&] {
      const GameState& g = GameRules::gstate;
      if (g.step != 4) return;  // a card to choose, not a bid
      const SeatView view = dealsampling::seatViewFromGame(PLAYER_BOTTOM);
      std::array<uint64_t, kSeats> truth{};
      for (int s = 0; s < kSeats; ++s) {
        truth[s] = cardmask::cardsOf(g.players[s].hand);
        if (const CardState* c = GameRules::getTableCard(s))
          truth[s] &= ~cardmask::kCardBit[cardOrderId(c->suit, c->value)];
      }
      const std::string where = "seed " + std::to_string(seed) + " round " + std::to_string(g.round) + " trick " +
                                std::to_string(g.history.size() + 1);
      expectFits(view, truth, where + " (the true deal)");
      const DealSampler sampler(view);
      ASSERT_TRUE(sampler.possible()) << where;
      for (int i = 0; i < 20; ++i) expectFits(view, sampler.sample(rng), where);
      ++views;
      for (unsigned v : view.voids) withVoids += v != 0;
    });
  }
  EXPECT_GT(views, 500);
  EXPECT_GT(withVoids, 100);  // the voids were really read, not left empty
}

// The small case: six cards unseen, two to each other seat, the left seat void in hearts.
SeatView smallCase() {
  SeatView view;
  view.seat = PLAYER_BOTTOM;
  const int unseen[] = {cardOrderId(SUIT_HEARTS, 2), cardOrderId(SUIT_HEARTS, 9), cardOrderId(SUIT_CLUBS, 5),
                        cardOrderId(SUIT_CLUBS, 13), cardOrderId(SUIT_SPADES, 3), cardOrderId(SUIT_DIAMONDS, 14)};
  const int own[] = {cardOrderId(SUIT_SPADES, 14), cardOrderId(SUIT_DIAMONDS, 2)};
  uint64_t left = kDeck;
  for (int id : unseen) left &= ~(uint64_t{1} << id);
  for (int id : own) {
    left &= ~(uint64_t{1} << id);
    view.ownHand |= uint64_t{1} << id;
  }
  view.played = left;
  view.held = {2, 2, 2, 2};
  view.voids[PLAYER_LEFT] = dealsampling::voidBit(SUIT_HEARTS);
  return view;
}

TEST(DealSampler, EveryConsistentDealOfASmallCaseIsDrawnAboutEquallyOften) {
  const SeatView view = smallCase();
  const DealSampler sampler(view);
  // By hand: the left seat's two cards come from the four that are not hearts (6 ways), the rest split two
  // and two between top and right (6 ways).
  ASSERT_EQ(sampler.count(), 36.0);

  std::mt19937_64 rng(2026);
  std::map<std::array<uint64_t, kSeats>, int> seen;
  constexpr int kDraws = 36 * 500;
  for (int i = 0; i < kDraws; ++i) {
    const auto hands = sampler.sample(rng);
    expectFits(view, hands, "draw " + std::to_string(i));
    ++seen[hands];
  }
  ASSERT_EQ(seen.size(), 36u);
  double chiSquare = 0;
  const double expected = kDraws / 36.0;
  for (const auto& [hands, n] : seen) chiSquare += (n - expected) * (n - expected) / expected;
  // 35 degrees of freedom: 66.6 is the 0.999 quantile, so a fair sampler fails one seed in a thousand
  // (this seed is fixed); a sampler that favoured a seat by a tenth would exceed it many times over.
  EXPECT_LT(chiSquare, 66.6);
}

TEST(DealSampler, ViewsNoDealCanFitAreRefused) {
  SeatView tooMany = smallCase();
  tooMany.held[PLAYER_TOP] = 3;  // seven cards for six unseen
  EXPECT_FALSE(DealSampler(tooMany).possible());

  SeatView allVoid = smallCase();
  allVoid.voids = {dealsampling::voidBit(SUIT_HEARTS), dealsampling::voidBit(SUIT_HEARTS),
                   dealsampling::voidBit(SUIT_HEARTS), 0};  // two hearts out, nobody may hold them
  EXPECT_FALSE(DealSampler(allVoid).possible());
  std::mt19937_64 rng(1);
  const auto none = DealSampler(allVoid).sample(rng);
  for (uint64_t h : none) EXPECT_EQ(h, 0u);

  SeatView ownPlayed = smallCase();
  ownPlayed.played |= ownPlayed.ownHand;
  EXPECT_FALSE(DealSampler(ownPlayed).possible());
}

}  // namespace
