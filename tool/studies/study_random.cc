// The counter-based generator and the normal transform.
#include "tool/studies/study_random.h"

#include <cmath>

namespace {

// The finaliser of the SplitMix generator: a bijection of 64-bit words with full avalanche.
std::uint64_t mix(std::uint64_t z) {
  // Without this addition zero would stay zero through the shifts and multiplications below.
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

std::uint64_t part_key(std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char ch : name) {
    // Where char is signed, a byte above 127 would otherwise be sign-extended and give another
    // hash, and so other runs, on that machine.
    h ^= static_cast<unsigned char>(ch);
    h *= 0x100000001b3ULL;
  }
  return h;
}

std::uint64_t random_word(std::uint64_t seed, std::uint64_t run, std::uint64_t part) {
  // Mixing between the keys makes their order count: swapping run and part gives another word. Any
  // change here alters the runs of every seed.
  return mix(mix(mix(seed) ^ run) ^ part);
}

double open_unit(std::uint64_t word) { return (static_cast<double>(word >> 11) + 0.5) * 0x1p-53; }

double portable_log(double x) {
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // x = m 2^exponent, 0.5 <= m < 1: exact
  // Brings m to about 0.707 .. 1.414, centred on 1 to keep s small. For x = 1, frexp gives 0.5 and
  // exponent 1; this turns them into 1 and 0, so the result is exactly 0.
  if (m < 0.70710678118654752) {
    m *= 2.0;
    --exponent;
  }
  // ln m = 2 atanh(s) = 2 (s + s^3/3 + s^5/5 + ...) with |s| < 0.172: 13 terms reach 1e-19.
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double sum = 0.0;
  // Horner's scheme from the highest power down; it leaves s^2/3 + s^4/5 + ..., which the next
  // line multiplies by 2 s.
  for (int k = 25; k >= 3; k -= 2) sum = (sum + 1.0 / k) * s2;
  const double ln_m = 2.0 * s + 2.0 * s * sum;
  // ln 2 in two parts: the first has trailing zero bits, so exponent * LN2_HIGH is exact.
  constexpr double LN2_HIGH = 6.93147180369123816490e-01;
  constexpr double LN2_LOW = 1.90821492927058770002e-10;
  const double e = exponent;
  // The small terms are summed first, so that they lose less to rounding against the large one.
  return e * LN2_HIGH + (ln_m + e * LN2_LOW);
}

double normal_quantile(double share) {
  static constexpr double A[] = {-3.969683028665376e+01, 2.209460984245205e+02,
                                 -2.759285104469687e+02, 1.383577518672690e+02,
                                 -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr double B[] = {-5.447609879822406e+01, 1.615858368580409e+02,
                                 -1.556989798598866e+02, 6.680131188771972e+01,
                                 -1.328068155288572e+01};
  static constexpr double C[] = {-7.784894002430293e-03, -3.223964580411365e-01,
                                 -2.400758277161838e+00, -2.549732539343734e+00,
                                 4.374664141464968e+00,  2.938163982698783e+00};
  static constexpr double D[] = {7.784695709041462e-03, 3.224671290700398e-01,
                                 2.445134137142996e+00, 3.754408661907416e+00};
  constexpr double LOW = 0.02425;
  const auto tail = [&](double p) {
    const double q = std::sqrt(-2.0 * portable_log(p));
    return (((((C[0] * q + C[1]) * q + C[2]) * q + C[3]) * q + C[4]) * q + C[5]) /
           ((((D[0] * q + D[1]) * q + D[2]) * q + D[3]) * q + 1.0);
  };
  if (share < LOW) return tail(share);
  // The upper tail mirrors the lower: 0.99865 is computed as -tail(0.00135), about 3.
  if (share > 1.0 - LOW) return -tail(1.0 - share);
  // At share 0.5 this is 0, which makes the result exactly 0.
  const double q = share - 0.5;
  const double r = q * q;
  return (((((A[0] * r + A[1]) * r + A[2]) * r + A[3]) * r + A[4]) * r + A[5]) * q /
         (((((B[0] * r + B[1]) * r + B[2]) * r + B[3]) * r + B[4]) * r + 1.0);
}
