// The generator's state and its three operations.
#include "game/rules/Mt19937.h"

thread_local constinit std::array<uint32_t, 624> Mt19937::mt = [] {
  // Start as if seeded with the standard default, so a draw before any seed is still well defined.
  std::array<uint32_t, 624> state{};
  state[0] = 5489u;
  for (uint32_t i = 1; i < 624; ++i) state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
  return state;
}();
thread_local constinit int Mt19937::k = 0;

void Mt19937::seed(unsigned s) {
  k = 0;
  mt[0] = static_cast<uint32_t>(s);
  for (uint32_t i = 1; i < 624; ++i) mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + i;
}

int Mt19937::rnd() {
  const int i = k >= 0 && k < 624 ? k : 0;
  const int j = i + 1 < 624 ? i + 1 : 0;
  const int m = i + 397 < 624 ? i + 397 : i + 397 - 624;
  uint32_t y = (mt[i] & 0x80000000u) | (mt[j] & 0x7fffffffu);
  mt[i] = mt[m] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
  k = j;

  y = mt[i];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;

  const int32_t word = static_cast<int32_t>(y);
  // 0x80000000 has no positive counterpart; it is read as the largest int so rand(n) stays in range.
  if (word == INT32_MIN) return INT32_MAX;
  return word < 0 ? -word : word;
}

int Mt19937::rand(int n) {
  if (n <= 0) return 0;
  return rnd() % n;
}
