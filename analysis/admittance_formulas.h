// The per-frequency values of the passive branches and of the op-amp's gain, written once for
// one frequency (V = double) and for several side by side (V a vector of doubles): the same
// operations in the same order, so both give the same bits.
//   f: the frequency in Hz; r: 1/f, or 0 at 0 Hz; at_dc: f is 0 (a bool, or a lane mask).
#ifndef CIRQ_ANALYSIS_ADMITTANCE_FORMULAS_H
#define CIRQ_ANALYSIS_ADMITTANCE_FORMULAS_H

#include <cmath>
#include <cstddef>

// Vectors pass only between always-inlined functions, so the calling convention that AVX
// changes never applies to them.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace admittance {

constexpr double DC_SHORT_CONDUCTANCE = 1.0e6;  // an inductive branch at 0 Hz

// Inlined into every compilation of the solve (the baseline and the wide-register one).
#define ADMITTANCE_INLINE [[gnu::always_inline]] inline

template <typename V>
struct Value {
  V re;
  V im;
};

// x in every lane.
template <typename V>
ADMITTANCE_INLINE V splat(double x) {
  V v;
  for (std::size_t k = 0; k < sizeof(V) / sizeof(double); ++k) v[k] = x;
  return v;
}
template <>
ADMITTANCE_INLINE double splat<double>(double x) {
  return x;
}

// Resistor, sources, a plain controlled source: (v1, v2).
template <typename V>
ADMITTANCE_INLINE Value<V> constant(double v1, double v2) {
  return {splat<V>(v1), splat<V>(v2)};
}
// Capacitor, parallel R-C: (v1, f v2).
template <typename V>
ADMITTANCE_INLINE Value<V> frequency_imag(double v1, double v2, V f) {
  return {splat<V>(v1), f * v2};
}
// Inductor, parallel R-L: (v1, r v2), the real part a short at 0 Hz.
template <typename V, typename M>
ADMITTANCE_INLINE Value<V> reciprocal_imag(double v1, double v2, V r, M at_dc) {
  return {at_dc ? splat<V>(DC_SHORT_CONDUCTANCE) : splat<V>(v1), r * v2};
}
// Inductor with Q: (r v1, r v2), the real part a short at 0 Hz.
template <typename V, typename M>
ADMITTANCE_INLINE Value<V> inductor_q(double v1, double v2, V r, M at_dc) {
  return {at_dc ? splat<V>(DC_SHORT_CONDUCTANCE) : r * v1, r * v2};
}
// Capacitor with Q: (f v1, f v2).
template <typename V>
ADMITTANCE_INLINE Value<V> capacitor_q(double v1, double v2, V f) {
  return {f * v1, f * v2};
}
// Series R-L: 1/(R + j 2 pi f L).
template <typename V>
ADMITTANCE_INLINE Value<V> series_rl(double v1, double v2, V f) {
  const V b = f * v2;
  const V d = v1 * v1 + b * b;
  return {v1 / d, b / d};
}
// Series R-C: 1/(R + 1/(j 2 pi f C)).
template <typename V>
ADMITTANCE_INLINE Value<V> series_rc(double v1, double v2, V f) {
  const V b = f * v2;
  const V d = b * b * v1 * v1 + 1.0;
  return {v1 * b * b / d, b / d};
}
// The op-amp's gain with its single lagging pole, whichever sign its frequency coefficient is
// stored with: gain / (1 + j f / fc).
template <typename V>
ADMITTANCE_INLINE Value<V> op_amp_gain(double v1, double v2, V f) {
  const V b = -f * std::fabs(v2);
  const V d = b * b + 1.0;
  return {v1 / d, v1 * b / d};
}

}  // namespace admittance

#pragma GCC diagnostic pop
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#endif  // CIRQ_ANALYSIS_ADMITTANCE_FORMULAS_H
