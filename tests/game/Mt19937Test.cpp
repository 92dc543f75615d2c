#include "game/rules/Mt19937.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// What rnd() must return for a raw tempered word: its absolute value read as a signed 32-bit int.
int64_t expectedRnd(uint32_t raw) {
  const int64_t signedWord = static_cast<int32_t>(raw);
  return signedWord < 0 ? -signedWord : signedWord;
}

TEST(Mt19937, KnownOutputsAfterDefaultSeed) {
  Mt19937::seed(5489);
  EXPECT_EQ(Mt19937::rnd(), 795755684);  // 2^32 - 3499211612
  EXPECT_EQ(Mt19937::rnd(), 581869302);
  EXPECT_EQ(Mt19937::rnd(), expectedRnd(3890346734u));
  for (int i = 4; i < 10000; ++i) Mt19937::rnd();
  EXPECT_EQ(Mt19937::rnd(), expectedRnd(4123659995u));
}

TEST(Mt19937, MatchesStandardEngineAcrossSeeds) {
  for (unsigned seed : {0u, 1u, 7u, 5489u, 123456789u, 0xffffffffu}) {
    std::mt19937 reference(seed);
    Mt19937::seed(seed);
    // Past the first 624-word regeneration, where an indexing fault would first show.
    for (int i = 0; i < 2000; ++i)
      ASSERT_EQ(Mt19937::rnd(), expectedRnd(reference())) << "seed " << seed << " draw " << i;
  }
}

TEST(Mt19937, ReseedingRestartsTheSequence) {
  Mt19937::seed(42);
  const int first = Mt19937::rnd();
  Mt19937::rnd();
  Mt19937::seed(42);
  EXPECT_EQ(Mt19937::rnd(), first);
}

// rand(n) must be the remainder of the very draw rnd() would give, for the deal's sizes and beyond.
TEST(Mt19937, RandIsTheRemainderOfTheDraw) {
  for (int n : {1, 2, 3, 7, 13, 39, 51, 52, 53, 1000, 2147483647}) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      Mt19937::seed(seed);
      std::vector<int> remainders;
      for (int i = 0; i < 700; ++i) remainders.push_back(Mt19937::rand(n));
      Mt19937::seed(seed);
      for (int i = 0; i < 700; ++i) ASSERT_EQ(remainders[i], Mt19937::rnd() % n) << "n " << n << " draw " << i;
    }
  }
}

TEST(Mt19937, RandStaysInRange) {
  Mt19937::seed(3);
  for (int n : {1, 2, 13, 52}) {
    for (int i = 0; i < 1000; ++i) {
      const int r = Mt19937::rand(n);
      ASSERT_GE(r, 0);
      ASSERT_LT(r, n);
    }
  }
}

TEST(Mt19937, RandOfNonPositiveIsZeroWithoutDrawing) {
  Mt19937::seed(9);
  EXPECT_EQ(Mt19937::rand(0), 0);
  EXPECT_EQ(Mt19937::rand(-5), 0);
  std::mt19937 reference(9);
  EXPECT_EQ(Mt19937::rnd(), expectedRnd(reference()));
}

}  // namespace
