#pragma once
// A game's commitment to its deals: the SHA-256 of the seed joined with a nonce (the "secret" on screen)
// drawn from the system's random source, shown before the first bid; the seed and the nonce are shown after
// the game, so anyone can check with sha256sum that the deals were fixed from the start:
//   printf '%s' "<seed>:<nonce>" | sha256sum
// The nonce makes the commitment unguessable: a clock seed alone could be found by trying the few thousand
// near the start time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class DealCommitment {
 public:
  // The nonce is 256 bits, written as 64 lowercase hex digits.
  static constexpr size_t kNonceDigits = 64;

  // A fresh nonce from the system's random source (never from the game's generator); empty when the source
  // fails, and then the game has no commitment.
  static std::string drawNonce();
  // Exactly 64 lowercase hex digits: the one form a nonce is stored and shown in.
  static bool isNonce(std::string_view text);
  // The text that is hashed: the seed in decimal, a colon, the nonce.
  static std::string preimage(uint32_t seed, std::string_view nonce);
  // The SHA-256 of the text as 64 lowercase hex digits; empty when the library fails.
  static std::string sha256Hex(std::string_view text);
  // The commitment of a seed and a nonce; empty when the nonce is not one.
  static std::string commitment(uint32_t seed, std::string_view nonce);
};
