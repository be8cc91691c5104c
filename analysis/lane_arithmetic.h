// Arithmetic on the lanes of the nodal solve: frequencies side by side in vector registers, two
// to an SSE2 register and four to an AVX one, and the branch formulas worked out in every lane.
// Shared by the set-up, which works out the constant values, and the lane kernel.
#ifndef CIRQ_ANALYSIS_LANE_ARITHMETIC_H
#define CIRQ_ANALYSIS_LANE_ARITHMETIC_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "analysis/admittance_formulas.h"
#include "analysis/nodal_equations.h"

#if defined(__x86_64__) || defined(__i386__)
#define CIRQ_WIDE_REGISTERS 1
#endif

namespace nodal_lanes {

// The helpers below are inlined into each compilation of the solve, baseline and wide, so no
// call ever passes a vector across the boundary whose convention AVX changes.
#define LANE_INLINE [[gnu::always_inline]] inline
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wpsabi"

// Lanes in registers: two to an SSE2 register, four to an AVX one.
using Pair = double __attribute__((vector_size(16)));
using Quad = double __attribute__((vector_size(32)));

template <typename V>
using MaskOf = decltype(V{} != V{});  // all ones or zero per lane

template <typename V>
constexpr int WIDTH = sizeof(V) / sizeof(double);

// Where the lanes of one entry, value or reciprocal lie: each group of eight lanes its eight
// real parts followed by its eight imaginary parts, the groups Stride doubles apart.
template <std::ptrdiff_t Stride>
struct LanePointer {
  double* base;
  LANE_INLINE double* re(int l) const { return base + (l / 8) * Stride + l % 8; }
  LANE_INLINE double* im(int l) const { return base + (l / 8) * Stride + 8 + l % 8; }
};

template <typename V>
LANE_INLINE V load(const double* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename V>
LANE_INLINE void store(double* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

template <typename V>
LANE_INLINE MaskOf<V> load_mask(const std::int64_t* p) {
  MaskOf<V> m;
  std::memcpy(&m, p, sizeof m);
  return m;
}

template <typename V>
LANE_INLINE void store_mask(std::int64_t* p, MaskOf<V> m) {
  std::memcpy(p, &m, sizeof m);
}

using admittance::splat;

// The lanes of a mask as the bits of an integer, lane 0 lowest (on x86, two lanes at a time
// by the baseline's movmskpd, which every compilation of the solve may use).
template <typename M>
LANE_INLINE unsigned lane_bits(M m) {
  constexpr int w = sizeof(M) / sizeof(std::int64_t);
  unsigned bits = 0;
#ifdef CIRQ_WIDE_REGISTERS
  for (int k = 0; k < w; k += 2) {
    Pair half;
    std::memcpy(&half, reinterpret_cast<const char*>(&m) + k * sizeof(double), sizeof half);
    bits |= static_cast<unsigned>(__builtin_ia32_movmskpd(half)) << k;
  }
#else
  for (int k = 0; k < w; ++k) bits |= (m[k] != 0 ? 1u : 0u) << k;
#endif
  return bits;
}

// Whether any lane, or every lane, of a mask is set: the halves folded into one pair first.
template <typename M>
LANE_INLINE bool any_set(M m) {
  constexpr int w = sizeof(M) / sizeof(std::int64_t);
  if constexpr (w == 4) {
    return lane_bits(__builtin_shufflevector(m, m, 0, 1) | __builtin_shufflevector(m, m, 2, 3)) !=
           0;
  } else {
    return lane_bits(m) != 0;
  }
}

template <typename M>
LANE_INLINE bool all_set(M m) {
  constexpr int w = sizeof(M) / sizeof(std::int64_t);
  if constexpr (w == 4) {
    return lane_bits(__builtin_shufflevector(m, m, 0, 1) & __builtin_shufflevector(m, m, 2, 3)) ==
           3;
  } else {
    return lane_bits(m) == (1u << w) - 1;
  }
}

template <typename V>
LANE_INLINE MaskOf<V> nonzero(V re, V im) {
  return (re != 0.0) | (im != 0.0);
}

template <typename V>
LANE_INLINE MaskOf<V> not_finite(V x) {
  return ~(x - x == 0.0);
}

template <typename V, typename P>
LANE_INLINE void put(P y, int q, const admittance::Value<V>& value) {
  store(y.re(WIDTH<V> * q), value.re);
  store(y.im(WIDTH<V> * q), value.im);
}

// The value of a branch by its formula at the frequencies f (r = 1/f, 0 at 0 Hz; dc: f = 0),
// into y: the per-frequency step's own formulas, for all lanes at once.
template <typename V, int K, typename P>
LANE_INLINE void formula_value(Formula formula, double v1, double v2, const V* f, const V* r,
                               const MaskOf<V>* dc, P y) {
  namespace a = admittance;
  switch (formula) {
    case Formula::Constant:
      for (int q = 0; q < K; ++q) put(y, q, a::constant<V>(v1, v2));
      break;
    case Formula::FrequencyImag:
      for (int q = 0; q < K; ++q) put(y, q, a::frequency_imag(v1, v2, f[q]));
      break;
    case Formula::ReciprocalImag:
      for (int q = 0; q < K; ++q) put(y, q, a::reciprocal_imag(v1, v2, r[q], dc[q]));
      break;
    case Formula::InductorQ:
      for (int q = 0; q < K; ++q) put(y, q, a::inductor_q(v1, v2, r[q], dc[q]));
      break;
    case Formula::CapacitorQ:
      for (int q = 0; q < K; ++q) put(y, q, a::capacitor_q(v1, v2, f[q]));
      break;
    case Formula::SeriesRL:
      for (int q = 0; q < K; ++q) put(y, q, a::series_rl(v1, v2, f[q]));
      break;
    case Formula::SeriesRC:
      for (int q = 0; q < K; ++q) put(y, q, a::series_rc(v1, v2, f[q]));
      break;
    case Formula::OpAmpGain:
      for (int q = 0; q < K; ++q) put(y, q, a::op_amp_gain(v1, v2, f[q]));
      break;
    case Formula::LineMember:
      break;
  }
}

// An item's value at the frequencies f, except a line member's.
template <typename V, int K, typename P>
LANE_INLINE void item_value(const Item& item, const V* f, const V* r, const MaskOf<V>* dc, P y) {
  constexpr int W = WIDTH<V>;
  formula_value<V, K>(item.formula, item.v1, item.v2, f, r, dc, y);
  if (item.current_gain) {
    // The gain's real part times the controller's admittance.
    alignas(32) double controller[K * W * 2] = {};
    const LanePointer<16> yk{controller};
    formula_value<V, K>(item.controller_formula, item.cv1, item.cv2, f, r, dc, yk);
    for (int q = 0; q < K; ++q) {
      const V g = load<V>(y.re(W * q));
      store(y.re(W * q), load<V>(yk.re(W * q)) * g);
      store(y.im(W * q), load<V>(yk.im(W * q)) * g);
    }
  }
  if (item.dc_only) {
    for (int q = 0; q < K; ++q) {
      store(y.re(W * q), dc[q] ? load<V>(y.re(W * q)) : V{});
      store(y.im(W * q), dc[q] ? load<V>(y.im(W * q)) : V{});
    }
  }
}

// t + m a, the complex product first, in every lane.
template <typename V, int K, typename P>
LANE_INLINE void add_product(P t, P a, const V* mr, const V* mi) {
  constexpr int W = WIDTH<V>;
  for (int q = 0; q < K; ++q) {
    const V ar = load<V>(a.re(W * q));
    const V ai = load<V>(a.im(W * q));
    const V re = load<V>(t.re(W * q)) + (mr[q] * ar - mi[q] * ai);
    const V im = load<V>(t.im(W * q)) + (mr[q] * ai + mi[q] * ar);
    store(t.re(W * q), re);
    store(t.im(W * q), im);
  }
}

// The same where the multiplier is on and the pivot-row entry is not zero; elsewhere t stays.
template <typename V, int K, typename P>
LANE_INLINE void add_product_where(P t, P a, const V* mr, const V* mi, const MaskOf<V>* on) {
  constexpr int W = WIDTH<V>;
  for (int q = 0; q < K; ++q) {
    const V ar = load<V>(a.re(W * q));
    const V ai = load<V>(a.im(W * q));
    const MaskOf<V> apply = on[q] & nonzero(ar, ai);
    const V old_re = load<V>(t.re(W * q));
    const V old_im = load<V>(t.im(W * q));
    const V re = old_re + (mr[q] * ar - mi[q] * ai);
    const V im = old_im + (mr[q] * ai + mi[q] * ar);
    store(t.re(W * q), apply ? re : old_re);
    store(t.im(W * q), apply ? im : old_im);
  }
}


}  // namespace nodal_lanes

#endif  // CIRQ_ANALYSIS_LANE_ARITHMETIC_H
