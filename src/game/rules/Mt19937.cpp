// The generator's state, its seeding, the renewal of its block of words, and the draws.
#include "game/rules/Mt19937.h"

thread_local constinit std::array<uint32_t, Mt19937::kWords> Mt19937::mt = [] {
  // Start as if seeded with the standard default, so a draw before any seed is still well defined.
  std::array<uint32_t, kWords> state{};
  state[0] = 5489u;
  for (uint32_t i = 1; i < kWords; ++i) state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
  return state;
}();
thread_local constinit int Mt19937::k = kWords;

namespace {

constexpr int kShift = 397;

// The renewed word from the word, its right neighbour and the word kShift further on.
uint32_t renewed(uint32_t word, uint32_t following, uint32_t farther) {
  const uint32_t y = (word & 0x80000000u) | (following & 0x7fffffffu);
  return farther ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
}

}  // namespace

void Mt19937::seed(unsigned s) {
  mt[0] = static_cast<uint32_t>(s);
  for (uint32_t i = 1; i < kWords; ++i) mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + i;
  k = kWords;
}

void Mt19937::renew() {
  // The whole block at once, in runs whose indexes do not wrap: past the block's end a word reads words
  // already renewed, exactly as when each word is renewed just before it is drawn.
  int i = 0;
  for (; i < kWords - kShift; ++i) mt[i] = renewed(mt[i], mt[i + 1], mt[i + kShift]);
  for (; i < kWords - 1; ++i) mt[i] = renewed(mt[i], mt[i + 1], mt[i + kShift - kWords]);
  mt[i] = renewed(mt[i], mt[0], mt[kShift - 1]);
  k = 0;
}

int Mt19937::rnd() {
  if (k < 0 || k >= kWords) renew();
  uint32_t y = mt[k++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;

  const int32_t word = static_cast<int32_t>(y);
  // 0x80000000 has no positive counterpart; it is read as the largest int so rand(n) stays in range.
  if (word == INT32_MIN) return INT32_MAX;
  return word < 0 ? -word : word;
}

namespace {

// kInverse[n] = 2^64 / n rounded up, for the deal's sizes: with it x % n is two multiplications, exact for
// every 32-bit x (Lemire's "faster remainder by direct computation"), where a division is the slowest step
// of a draw. Entry 1 wraps to 0, which gives the remainder 0 as it must.
constexpr std::array<uint64_t, 53> kInverse = [] {
  std::array<uint64_t, 53> inverse{};
  for (uint64_t n = 1; n < inverse.size(); ++n) inverse[n] = UINT64_MAX / n + 1;
  return inverse;
}();

}  // namespace

int Mt19937::rand(int n) {
  if (n <= 0) return 0;
  const uint32_t x = static_cast<uint32_t>(rnd());
  if (n >= static_cast<int>(kInverse.size())) return static_cast<int>(x % static_cast<uint32_t>(n));
  const uint64_t fraction = kInverse[n] * x;  // x / n's fractional part, scaled by 2^64
  return static_cast<int>((static_cast<unsigned __int128>(fraction) * static_cast<uint64_t>(n)) >> 64);
}
