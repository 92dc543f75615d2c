/*
 * Draws nonces and hashes seed and nonce through OpenSSL. A commitment runs from the nonce check
 * to the joined text to its digest; random bytes and digest share one hex writer. No state is
 * kept, and a failed step yields an empty string.
 */
#include "game/DealCommitment.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>

namespace {

std::string toHex(const unsigned char* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    // High half first, so byte 0x3A becomes "3a".
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0x0F];
  }
  return hex;
}

}  // namespace

std::string DealCommitment::drawNonce() {
  std::array<unsigned char, kNonceDigits / 2> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return {};
  return toHex(bytes.data(), bytes.size());
}

bool DealCommitment::isNonce(std::string_view text) {
  if (text.size() != kNonceDigits) return false;
  // Upper case is refused: the hash covers characters, so "A" and "a" would give different
  // commitments.
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string DealCommitment::preimage(uint32_t seed, std::string_view nonce) {
  std::string text = std::to_string(seed);
  text += ':';
  text += nonce;
  return text;
}

std::string DealCommitment::sha256Hex(std::string_view text) {
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // The null test must come first, as the later calls use the context. Final sets length to 32,
  // giving 64 digits.
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), text.data(), text.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1)
    return {};
  return toHex(digest.data(), length);
}

std::string DealCommitment::commitment(uint32_t seed, std::string_view nonce) {
  if (!isNonce(nonce)) return {};
  return sha256Hex(preimage(seed, nonce));
}
