// Scrambling of the configuration image.
#include "common/scramble.h"

#include <random>

namespace {

constexpr std::uint16_t SCRAMBLE_SEED = 27183;

}  // namespace

void scramble(std::uint8_t* bytes, std::size_t n) {
  std::minstd_rand generator(SCRAMBLE_SEED);
  generator.discard(1);
  for (std::size_t i = 0; i < n; ++i) {
    // Raw output scaled by the modulus: the same on every standard library.
    const double r = static_cast<double>(generator()) / 2147483647.0;
    const auto key = static_cast<std::uint8_t>(static_cast<int>(r * 256.0));
    bytes[i] ^= key;
  }
}
