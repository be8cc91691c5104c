// The nodal equations, assembled and reduced for SOLVE_LANES frequencies at a time.
//
// Exactness. Every lane performs the plain elimination's operations on its own values, in the
// same order, with the same roundings (64-bit, no contraction): an entry's stamps are summed
// from 0.0 in branch order, a multiplier is -M[i][p] * (1/P) as a complex product, and an
// updated entry is M[i][j] + (m * M[p][j]). What the plain elimination skips is skipped here
// lane by lane: where a pivot, a multiplier or a pivot-row entry is zero the entry keeps its old
// value, so not even a -0.0 turns into +0.0.
//
// Failures. A value that is not finite stays so through every later addition into its entry,
// and no entry is written once it is final: once its row has served as pivot row (right of the
// pivot) or its column as pivot column (below the pivot). Looking at every entry once, when it
// is final, therefore finds every value that was not finite when it was made, as checking each
// value as it is made would. A zero pivot with a non-zero entry below it fails its lane, as do
// the pivot and result rules; the other lanes go on, and a failed lane's values mean nothing.
#include "analysis/nodal_equations.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "analysis/admittance_formulas.h"
#include "analysis/branch_admittance.h"

#if defined(__x86_64__) || defined(__i386__)
#define CIRQ_WIDE_REGISTERS 1
#endif

using nodal_lanes::Formula;
using nodal_lanes::Item;

namespace {

using Cx = std::complex<double>;

bool finite(Cx v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

bool node_in_range(int node, int n) { return node >= 0 && node <= n; }

// A code below 100 is a plain branch, its own base type: most branches need no splitting.
SplitCode split(std::int16_t code) {
  return code < 100 ? SplitCode{code, 0, 0} : split_type_code(code);
}

Formula passive_formula(int base) {
  switch (base) {
    case Capacitor:
    case ParallelRC:
      return Formula::FrequencyImag;
    case Inductor:
    case ParallelRL:
      return Formula::ReciprocalImag;
    case InductorWithQ:
      return Formula::InductorQ;
    case CapacitorWithQ:
      return Formula::CapacitorQ;
    case SeriesRL:
      return Formula::SeriesRL;
    case SeriesRC:
      return Formula::SeriesRC;
    default:
      return Formula::Constant;
  }
}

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

}  // namespace

NodalEquations::NodalEquations() : wide_(wide_registers_available()) {}

bool NodalEquations::wide_registers_available() {
#ifdef CIRQ_WIDE_REGISTERS
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
#else
  return false;
#endif
}

void NodalEquations::prepare(const CircuitRecord& c, const WorkingData& w) {
  c_ = &c;
  w_ = &w;
  const int n = c.max_node;
  n_ = n;
  valid_ = n >= 1 && n <= MAX_NODES;
  item_count_ = 0;
  varying_count_ = 0;
  negated_count_ = 0;
  unstamped_count_ = 0;
  line_count_ = 0;
  slot_count_ = 0;
  if (!valid_) return;
  const int source = n + 1;

  struct Stamp {
    std::int16_t row, column, item;
    bool negative;
  };
  std::array<Stamp, MAX_TERMS> stamps;
  int stamp_count = 0;
  std::array<std::uint64_t, MAX_NODES + 1> columns{};  // columns each row can hold, as bits
  const auto stamp = [&](int row, int column, int item, bool negative) {
    if (row == 0 || column == 0) return;
    stamps[stamp_count++] = {static_cast<std::int16_t>(row), static_cast<std::int16_t>(column),
                             static_cast<std::int16_t>(item), negative};
    columns[row] |= std::uint64_t{1} << column;
  };
  // Which branches take part, and how, by the rules of the per-frequency step.
  int line_start = 0;  // the line whose member 0 was met last
  for (int j = 1; j <= c.branch_count; ++j) {
    const Participation k = participation(c, j, line_start);
    if (k.kind == ContributionKind::None) continue;
    const SplitCode sc = split(c.branch(j).type_code);
    Item item{};
    item.branch = j;
    item.v1 = w.workingValue1[j];
    item.v2 = w.workingValue2[j];
    item.dc_only = sc.base == DcCurrentSource;
    if (sc.kind == 2 && sc.base == TransmissionLine) {
      item.formula = Formula::LineMember;
    } else if (sc.base == VoltageControlledSource || sc.base == CurrentControlledSource) {
      item.formula = sc.kind == 4 ? Formula::OpAmpGain : Formula::Constant;
      if (sc.base == CurrentControlledSource) {
        item.current_gain = true;
        item.controller_formula = passive_formula(split(c.branch(k.controller).type_code).base);
        item.cv1 = w.workingValue1[k.controller];
        item.cv2 = w.workingValue2[k.controller];
      }
    } else {
      item.formula = passive_formula(sc.base);
    }
    const int index = item_count_;
    const int a = w.plus[j];
    const int b = w.minus[j];
    int cp = 0;
    int cm = 0;
    bool in_range = node_in_range(a, n) && node_in_range(b, n);
    if (k.kind == ContributionKind::Controlled) {
      cp = w.plus[k.controller];
      cm = w.minus[k.controller];
      in_range = in_range && node_in_range(cp, n) && node_in_range(cm, n);
    }
    if (!in_range) {
      // Wherever this branch contributes, the solve fails; a DC source only fails at 0 Hz.
      if (!item.dc_only) {
        valid_ = false;
        return;
      }
      item.formula = Formula::Constant;
      item.v1 = std::nan("");
      item.v2 = 0.0;
    }
    items_[item_count_++] = item;
    const bool constant = item.formula == Formula::Constant && !item.dc_only &&
                          !(item.current_gain && item.controller_formula != Formula::Constant);
    if (item.formula == Formula::LineMember) {
      line_items_[line_count_++] = static_cast<std::int16_t>(index);
    } else if (constant) {
      // Frequency plays no part: worked out once for the sweep.
      const Pair none[SOLVE_LANES / 2] = {};
      const MaskOf<Pair> not_dc[SOLVE_LANES / 2] = {};
      const LanePointer<POOL * 16> y{pool_[0][VALUES + index].v.data()};
      item_value<Pair, SOLVE_LANES / 2>(item, none, none, not_dc, y);
    } else {
      varying_[varying_count_++] = static_cast<std::int16_t>(index);
    }
    const int before = stamp_count;
    if (in_range) {
      switch (k.kind) {
        case ContributionKind::Admittance:
          stamp(a, a, index, false);
          stamp(b, b, index, false);
          stamp(a, b, index, true);
          stamp(b, a, index, true);
          break;
        case ContributionKind::Current:
          stamp(a, source, index, false);
          stamp(b, source, index, true);
          break;
        case ContributionKind::Controlled:
          stamp(a, cp, index, true);
          stamp(a, cm, index, false);
          stamp(b, cp, index, false);
          stamp(b, cm, index, true);
          break;
        case ContributionKind::None:
          break;
      }
    }
    if (stamp_count == before) unstamped_[unstamped_count_++] = static_cast<std::int16_t>(index);
    bool subtracted = false;
    for (int t = before; t < stamp_count; ++t) subtracted = subtracted || stamps[t].negative;
    if (subtracted) {
      if (constant) {
        for (auto& group : pool_) {
          for (int k = 0; k < 16; ++k)
            group[VALUES + MAX_ITEMS + index].v[k] = -group[VALUES + index].v[k];
        }
      } else {
        negated_[negated_count_++] = static_cast<std::int16_t>(index);
      }
    }
  }

  // Every pivot and the result entries exist, even when nothing is stamped there.
  for (int p = 1; p <= n; ++p) columns[p] |= std::uint64_t{1} << p;
  columns[n] |= std::uint64_t{1} << source;
  // The entries the elimination can fill: a row with an entry in a pivot column takes every
  // column of the pivot row right of the pivot.
  std::array<std::uint64_t, MAX_COLUMNS + 1> rows{};  // rows that hold each column, as bits
  for (int i = 1; i <= n; ++i) {
    for (std::uint64_t bits = columns[i]; bits != 0; bits &= bits - 1) {
      rows[std::countr_zero(bits)] |= std::uint64_t{1} << i;
    }
  }
  for (int p = 1; p <= n; ++p) {
    const std::uint64_t right = columns[p] & ~((std::uint64_t{2} << p) - 1);
    for (std::uint64_t below = rows[p] & ~((std::uint64_t{2} << p) - 1); below != 0;
         below &= below - 1) {
      const int i = std::countr_zero(below);
      for (std::uint64_t added = right & ~columns[i]; added != 0; added &= added - 1) {
        rows[std::countr_zero(added)] |= std::uint64_t{1} << i;
      }
      columns[i] |= right;
    }
  }
  for (int i = 1; i <= n; ++i) {
    row_start_[i] = static_cast<std::int16_t>(slot_count_);
    for (std::uint64_t bits = columns[i]; bits != 0; bits &= bits - 1) {
      const int column = std::countr_zero(bits);
      slot_of_[i][column] = static_cast<std::int16_t>(slot_count_);
      slot_column_[slot_count_] = static_cast<std::int16_t>(column);
      ++slot_count_;
    }
    diagonal_[i] = slot_of_[i][i];
  }
  row_start_[n + 1] = static_cast<std::int16_t>(slot_count_);
  // The terms of each entry, in stamping order.
  std::array<std::int16_t, MAX_SLOTS> filled;
  std::fill_n(filled.begin(), slot_count_, std::int16_t{0});
  std::fill_n(term_start_.begin(), slot_count_ + 1, std::int16_t{0});
  for (int t = 0; t < stamp_count; ++t)
    ++term_start_[slot_of_[stamps[t].row][stamps[t].column] + 1];
  for (int k = 0; k < slot_count_; ++k) {
    term_start_[k + 1] = static_cast<std::int16_t>(term_start_[k + 1] + term_start_[k]);
  }
  for (int t = 0; t < stamp_count; ++t) {
    const int k = slot_of_[stamps[t].row][stamps[t].column];
    const int item = stamps[t].item;
    terms_[term_start_[k] + filled[k]++] =
        Term{static_cast<std::int16_t>(stamps[t].negative ? MAX_ITEMS + item : item)};
  }
}

// Lanes first..first+L-1 of a group of frequencies, from the contributions to the results.
// Compiled for the baseline processor and for one with AVX2; the operations are the same.
template <typename V, int L>
LANE_INLINE void NodalEquations::solve_lanes(int first,
                                             const std::array<double, SOLVE_LANES>& frequencies,
                                             std::array<PointSolution, SOLVE_LANES>& out) {
  constexpr int W = WIDTH<V>;
  constexpr int K = L / W;
  using M = MaskOf<V>;
  const int n = n_;
  // Every lane array below starts at the pass's first lane.
  Lanes* const group = pool_[first / 8].data();
  using P = LanePointer<POOL * 16>;
  const auto value_at = [group](int i) { return P{group[VALUES + i].v.data()}; };
  const auto slot_at = [group](int k) { return P{group[SLOTS + k].v.data()}; };
  const auto reciprocal_at = [group](int p) { return P{group[RECIPROCALS + p].v.data()}; };

  // The contributions.
  V f[K];
  V r[K];
  M dc[K];
  for (int q = 0; q < K; ++q) {
    f[q] = load<V>(frequencies.data() + first + W * q);
    dc[q] = f[q] == 0.0;
    const V reciprocal = 1.0 / f[q];
    r[q] = dc[q] ? V{} : reciprocal;
  }
  for (int v = 0; v < varying_count_; ++v) {
    const int i = varying_[v];
    item_value<V, K>(items_[i], f, r, dc, value_at(i));
  }
  if (line_count_ > 0) {
    // A line's members take what its member 0 worked out at the same frequency.
    for (int l = first; l < first + L; ++l) {
      FrequencyStep step(*c_, *w_, frequencies[l]);
      for (int m = 0; m < line_count_; ++m) {
        const int i = line_items_[m];
        const Contribution k = step.contribution(items_[i].branch);
        const Cx v = k.kind == ContributionKind::None ? Cx(0.0, 0.0) : k.value;
        pool_[l / 8][VALUES + i].v[l % 8] = v.real();
        pool_[l / 8][VALUES + i].v[8 + l % 8] = v.imag();
      }
    }
  }
  for (int m = 0; m < negated_count_; ++m) {
    const int i = negated_[m];
    const P y = value_at(i);
    const P negated = value_at(MAX_ITEMS + i);
    for (int q = 0; q < K; ++q) {
      store(negated.re(W * q), -load<V>(y.re(W * q)));
      store(negated.im(W * q), -load<V>(y.im(W * q)));
    }
  }
  M failed[K] = {};
  for (int u = 0; u < unstamped_count_; ++u) {
    const P y = value_at(unstamped_[u]);
    for (int q = 0; q < K; ++q) {
      failed[q] |= not_finite(load<V>(y.re(W * q))) | not_finite(load<V>(y.im(W * q)));
    }
  }

  // Each entry is its stamps summed from 0.0, as added into a cleared matrix.
  for (int k = 0; k < slot_count_; ++k) {
    V re[K] = {};
    V im[K] = {};
    for (int t = term_start_[k]; t < term_start_[k + 1]; ++t) {
      const P v = value_at(terms_[t].value);  // a - b is a + (-b), to the last bit
      for (int q = 0; q < K; ++q) {
        re[q] = re[q] + load<V>(v.re(W * q));
        im[q] = im[q] + load<V>(v.im(W * q));
      }
    }
    const P slot = slot_at(k);
    for (int q = 0; q < K; ++q) {
      store(slot.re(W * q), re[q]);
      store(slot.im(W * q), im[q]);
    }
  }

  // Row by row: each row takes the updates of every pivot left of its diagonal, in pivot
  // order, which is the order in which eliminating column by column applies them; the row
  // being worked on stays in cache while the finished pivot rows are only read.
  for (int i = 1; i <= n; ++i) {
    const auto& target_of = slot_of_[i];
    for (int s = row_start_[i]; s < diagonal_[i]; ++s) {
      const int p = slot_column_[s];
      const Pivot& pv = pivots_[p];
      const P e = slot_at(s);
      V er[K];
      V ei[K];
      M on[K];
      for (int q = 0; q < K; ++q) {
        er[q] = load<V>(e.re(W * q));
        ei[q] = load<V>(e.im(W * q));
        on[q] = nonzero(er[q], ei[q]);
        // The entry is final: one that is not finite was not finite when made.
        failed[q] |= (er[q] - er[q]) + (ei[q] - ei[q]) != 0.0;
      }
      if (pv.any_zero) {
        // A zero pivot is skipped only when nothing lies below it.
        for (int q = 0; q < K; ++q) {
          const M pivot_on = load_mask<V>(pv.nonzero.data() + first + W * q);
          failed[q] |= ~pivot_on & on[q];
          on[q] &= pivot_on;
        }
        if (pv.all_zero) continue;
      }
      M any = on[0];
      M every = on[0];
      for (int q = 1; q < K; ++q) {
        any |= on[q];
        every &= on[q];
      }
      if (!any_set(any)) continue;
      // The pivot row right of the pivot: slots from..to-1.
      const int from = diagonal_[p] + 1;
      const int to = row_start_[p + 1];
      if (from == to) continue;
      // -M[i][p] * (1/P), as the complex product forms it.
      V mr[K];
      V mi[K];
      for (int q = 0; q < K; ++q) {
        const V rr = load<V>(reciprocal_at(p).re(W * q));
        const V ri = load<V>(reciprocal_at(p).im(W * q));
        const V nr = -er[q];
        const V ni = -ei[q];
        mr[q] = nr * rr - ni * ri;
        mi[q] = nr * ri + ni * rr;
      }
      if (!(pv.full && all_set(every))) {
        for (int a = from; a < to; ++a) {
          add_product_where<V, K, P>(slot_at(target_of[slot_column_[a]]), slot_at(a), mr, mi, on);
        }
        continue;
      }
      const int base = target_of[slot_column_[from]];
      if (target_of[slot_column_[to - 1]] - base == to - 1 - from) {
        // Row i holds exactly the pivot row's columns there: side by side in memory.
        for (int a = from; a < to; ++a)
          add_product<V, K, P>(slot_at(base + a - from), slot_at(a), mr, mi);
      } else {
        for (int a = from; a < to; ++a)
          add_product<V, K, P>(slot_at(target_of[slot_column_[a]]), slot_at(a), mr, mi);
      }
    }

    // Row i has taken every update: its pivot's reciprocal, and the rules for the pivot.
    Pivot& pv = pivots_[i];
    const P pivot = slot_at(diagonal_[i]);
    M zero_any{};
    M zero_all = ~M{};
    M full = ~M{};
    for (int q = 0; q < K; ++q) {
      const V pr = load<V>(pivot.re(W * q));
      const V pi = load<V>(pivot.im(W * q));
      const M on = nonzero(pr, pi);
      store_mask<V>(pv.nonzero.data() + first + W * q, on);
      const V norm = pr * pr + pi * pi;
      store(reciprocal_at(i).re(W * q), pr / norm);
      store(reciprocal_at(i).im(W * q), -pi / norm);
      // The pivot fails where !(|P|^2 > 0) or |P|^2 is not finite (P itself not finite
      // included); 1/P is then finite as well, |Re P / |P|^2| being at most 1/|P|.
      failed[q] |= on & ~((norm > 0.0) & (norm <= DBL_MAX));
      zero_any |= ~on;
      zero_all &= ~on;
      full &= on;
    }
    pv.any_zero = any_set(zero_any);
    pv.all_zero = all_set(zero_all);
    // The entries right of the pivot are final too.
    for (int a = diagonal_[i] + 1; a < row_start_[i + 1]; ++a) {
      const P x = slot_at(a);
      for (int q = 0; q < K; ++q) {
        const V re = load<V>(x.re(W * q));
        const V im = load<V>(x.im(W * q));
        full &= nonzero(re, im);
        failed[q] |= (re - re) + (im - im) != 0.0;
      }
    }
    pv.full = all_set(full);
  }

  const int pivot_slot = diagonal_[n];
  const int source_slot = slot_of_[n][n + 1];
  for (int l = first; l < first + L; ++l) {
    if (failed[(l - first) / W][(l - first) % W] != 0) continue;
    const Lanes& pivot = pool_[l / 8][SLOTS + pivot_slot];
    const Lanes& source = pool_[l / 8][SLOTS + source_slot];
    const double pr = pivot.v[l % 8];
    const double pi = pivot.v[8 + l % 8];
    const double norm = pr * pr + pi * pi;
    PointSolution& result = out[l];
    result.impedance = Cx(pr / norm, -pi / norm);
    result.voltage = Cx(source.v[l % 8], source.v[8 + l % 8]) * result.impedance;
    result.ok =
        norm != 0.0 && std::isfinite(norm) && finite(result.impedance) && finite(result.voltage);
  }
}

// The baseline takes eight lanes at a time: more would not fit its registers.
void NodalEquations::solve_baseline(const std::array<double, SOLVE_LANES>& f, int count,
                                    std::array<PointSolution, SOLVE_LANES>& out) {
  solve_lanes<Pair, 8>(0, f, out);
  if (count > 8) solve_lanes<Pair, 8>(8, f, out);
}

// A small matrix takes all sixteen lanes at a time, sharing out more of the work of each entry;
// a large one eight at a time, so that a pass reads only its own group's memory and the pivot
// rows stay in cache.
#ifdef CIRQ_WIDE_REGISTERS
__attribute__((target("avx2")))
#endif
void NodalEquations::solve_wide(const std::array<double, SOLVE_LANES>& f, int count,
                                std::array<PointSolution, SOLVE_LANES>& out) {
  if (count <= 8 || slot_count_ > LARGE_MATRIX) {
    solve_lanes<Quad, 8>(0, f, out);
    if (count > 8) solve_lanes<Quad, 8>(8, f, out);
  } else {
    solve_lanes<Quad, 16>(0, f, out);
  }
}

void NodalEquations::solve(const std::array<double, SOLVE_LANES>& f, int count,
                           std::array<PointSolution, SOLVE_LANES>& out) {
  out.fill(PointSolution{});
  if (!valid_ || count < 1) return;
  if (wide_) {
    solve_wide(f, count, out);
  } else {
    solve_baseline(f, count, out);
  }
}
