// The random numbers of a tolerance study: a counter-based generator keyed by (seed, run, part)
// and the transform to a normal deviate, built from additions, multiplications, divisions and
// square roots only, so that the same seed gives the same runs bit for bit on any machine, in
// any order and on any number of threads.
#ifndef CIRQ_TOOL_STUDIES_STUDY_RANDOM_H
#define CIRQ_TOOL_STUDIES_STUDY_RANDOM_H

#include <cstdint>
#include <string_view>

// The key of a part: a 64-bit hash of its name (FNV-1a of the bytes), so that a part draws the
// same numbers whatever other parts the study varies and in whatever order they are listed.
std::uint64_t part_key(std::string_view name);

// 64 random bits, a pure function of the three keys (a chain of bijective 64-bit mixers).
std::uint64_t random_word(std::uint64_t seed, std::uint64_t run, std::uint64_t part);

// The upper 53 bits as a real strictly between 0 and 1: (k + 0.5) / 2^53.
double open_unit(std::uint64_t word);

// The natural logarithm of a finite x > 0, within a few ulp of the exact value, from the binary
// exponent and a series in (m - 1) / (m + 1): no library function whose rounding may differ.
double portable_log(double x);

// The standard normal deviate z with P(Z < z) = share, for 0 < share < 1: a rational
// approximation (central part) and one in sqrt(-2 ln share) (tails), relative error below
// 1.2e-9 in z.
double normal_quantile(double share);

#endif  // CIRQ_TOOL_STUDIES_STUDY_RANDOM_H
