#pragma once
// The program's one random generator: 32-bit Mersenne Twister with the standard seeding, one word per
// draw, so its raw outputs equal std::mt19937's. Only the deal and a fresh profile's number draw from it.
#include <array>
#include <cstdint>

class Mt19937 {
 public:
  static void seed(unsigned s);
  // Next output as a non-negative int: the absolute value of the tempered word read as signed.
  static int rnd();
  // rnd() modulo n, in 0..n-1 for n > 0; 0 for n <= 0.
  static int rand(int n);

  static constexpr int kWords = 624;

  // Per thread, like the rules' game, so that each self-play thread deals its own games: the block of
  // words, and the index of the next one to draw (kWords when the block is to be renewed first).
  static thread_local constinit std::array<uint32_t, kWords> mt;
  static thread_local constinit int k;

 private:
  // Renews every word of the block and starts the draws from its first.
  static void renew();
};
