// Scrambling of the configuration image.
#include "common/scramble.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::uint16_t SCRAMBLE_SEED = 27183;

}  // namespace

void scramble(std::uint8_t* bytes, std::size_t n) {
  // The stream never changes: each key byte is drawn once, when first needed.
  static std::minstd_rand generator = [] {
    std::minstd_rand g(SCRAMBLE_SEED);
    g.discard(1);
    return g;
  }();
  static std::vector<std::uint8_t> keys;
  while (keys.size() < n) {
    // Raw output scaled by the modulus: the same on every standard library.
    const double r = static_cast<double>(generator()) / 2147483647.0;
    keys.push_back(static_cast<std::uint8_t>(static_cast<int>(r * 256.0)));
  }
  // Eight bytes at a time, then the rest.
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word, key;
    std::memcpy(&word, bytes + i, 8);
    std::memcpy(&key, keys.data() + i, 8);
    word ^= key;
    std::memcpy(bytes + i, &word, 8);
  }
  for (; i < n; ++i) bytes[i] ^= keys[i];
}
