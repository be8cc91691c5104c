// The key stream that scrambles CIRQ.CFG. CIRQ's start-up and CIRQCFG (and the build step that
// makes the image) must agree on it byte for byte.
#ifndef CIRQ_COMMON_SCRAMBLE_H
#define CIRQ_COMMON_SCRAMBLE_H

#include <cstddef>
#include <cstdint>

// Exclusive-or of bytes 1..n with the key stream; applying it twice gives the bytes back.
// The generator is the minimal standard one (multiplier 48271, modulus 2^31 - 1), seeded with a
// fixed 16-bit seed; one draw is discarded, then every draw r in [0, 1) gives the key byte
// floor(256 r).
void scramble(std::uint8_t* bytes, std::size_t n);

#endif  // CIRQ_COMMON_SCRAMBLE_H
