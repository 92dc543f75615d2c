#pragma once
// Building blocks of the backend's cache keys: floats by their exact bits and a hash combiner, so a key
// changes whenever anything drawn would.
#include <cstdint>
#include <cstring>

namespace engine {

inline std::uint64_t mixHash(std::uint64_t seed, std::uint64_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

inline std::uint32_t floatBits32(float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

}  // namespace engine
