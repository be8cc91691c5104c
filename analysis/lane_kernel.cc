// The lane kernel: the nodal equations of SOLVE_LANES frequencies at a time, assembled and
// eliminated in the order the set-up chose, without a pivot search.
//
// Arithmetic. Every lane performs the plain elimination's operations on its own values in that
// order, with the same roundings (64-bit, no contraction): an entry's stamps are summed from 0.0
// in branch order, a multiplier is -M[i][p] * (1/P) as a complex product, and an updated entry
// is M[i][j] + (m * M[p][j]). Where a pivot, a multiplier or a pivot-row entry is zero the entry
// keeps its old value, lane by lane, so not even a -0.0 turns into +0.0. A zero pivot with
// nothing below it is passed over.
//
// Pivots. Where an entry below a pivot is more than 1000 times the pivot's size (a zero pivot
// with anything below it included), the lane's elimination cannot be trusted: the lane is
// marked for the pivoting solve, which takes it again from its values.
//
// Failures. A value that is not finite stays so through every later addition into its entry,
// and no entry is written once it is final: once its row has served as pivot row (right of the
// pivot) or its column as pivot column (below the pivot). Looking at every entry once, when it
// is final, therefore finds every value that was not finite when it was made, as checking each
// value as it is made would. Such a value fails its lane, as do the pivot and result rules; the
// other lanes go on, and a failed lane's values mean nothing.
#include <cfloat>
#include <cmath>
#include <limits>

#include "analysis/branch_admittance.h"
#include "analysis/lane_arithmetic.h"
#include "analysis/nodal_equations.h"

using namespace nodal_lanes;

namespace {

using Cx = std::complex<double>;

bool finite(Cx v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

// A pivot is too small where an entry below it is more than 1000 times its size: compared as
// squared magnitudes.
constexpr double PIVOT_THRESHOLD_SQUARED = 1e-6;

}  // namespace

// What one pass over lanes first..first+L-1 works with: where its lanes lie, the frequencies,
// and whether each lane has failed or needs the pivoting solve.
template <typename V, int L>
struct NodalEquations::Pass {
  static constexpr int W = WIDTH<V>;
  static constexpr int K = L / W;
  using M = MaskOf<V>;
  using P = LanePointer<POOL * 16>;

  int first = 0;
  // Every lane array starts at the pass's first lane.
  Lanes* group = nullptr;
  V f[K];
  V r[K];  // 1/f, 0 at 0 Hz
  M dc[K];

  LANE_INLINE P value_at(int i) const { return P{group[VALUES + i].v.data()}; }
  LANE_INLINE P slot_at(int k) const { return P{group[SLOTS + k].v.data()}; }
  LANE_INLINE P reciprocal_at(int p) const { return P{group[RECIPROCALS + p].v.data()}; }
  LANE_INLINE P norm_at(int p) const { return P{group[NORMS + p].v.data()}; }
  // Adds the residue of an entry's lanes to residue.
  LANE_INLINE void check(P x, V* residue) const {
    for (int q = 0; q < K; ++q) {
      const V re = load<V>(x.re(W * q));
      const V im = load<V>(x.im(W * q));
      residue[q] = residue[q] + ((re - re) + (im - im));
    }
  }
};

// The contributions: every item's value at the pass's frequencies.
template <typename V, int L>
LANE_INLINE void NodalEquations::work_out_values(
    Pass<V, L>& pass, const std::array<double, SOLVE_LANES>& frequencies, V* residue) {
  constexpr int W = Pass<V, L>::W;
  constexpr int K = Pass<V, L>::K;
  const int first = pass.first;
  for (int q = 0; q < K; ++q) {
    pass.f[q] = load<V>(frequencies.data() + first + W * q);
    pass.dc[q] = pass.f[q] == 0.0;
    const V reciprocal = 1.0 / pass.f[q];
    pass.r[q] = pass.dc[q] ? V{} : reciprocal;
  }
  for (int v = 0; v < varying_count_; ++v) {
    const int i = varying_[v];
    item_value<V, K>(items_[i], pass.f, pass.r, pass.dc, pass.value_at(i));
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
  for (int u = 0; u < unstamped_count_; ++u) pass.check(pass.value_at(unstamped_[u]), residue);
}

// Each entry is its stamps summed from 0.0, as added into a cleared matrix.
template <typename V, int L>
LANE_INLINE void NodalEquations::assemble(Pass<V, L>& pass) {
  constexpr int W = Pass<V, L>::W;
  constexpr int K = Pass<V, L>::K;
  using P = typename Pass<V, L>::P;
  for (int k = 0; k < pattern_.slot_count; ++k) {
    V re[K];
    V im[K];
    const int terms_end = pattern_.term_start[k + 1];
    int t = pattern_.term_start[k];
    {
      // The first term goes onto 0.0 (0.0 + -0.0 is +0.0), from the one register that holds 0.
      const V zero{};
      if (t == terms_end) {
        for (int q = 0; q < K; ++q) re[q] = im[q] = zero;
      } else {
        const int code = pattern_.terms[t++];
        const bool subtracted = code >= MAX_ITEMS;
        const P v = pass.value_at(subtracted ? code - MAX_ITEMS : code);
        for (int q = 0; q < K; ++q) {
          re[q] = subtracted ? zero - load<V>(v.re(W * q)) : zero + load<V>(v.re(W * q));
          im[q] = subtracted ? zero - load<V>(v.im(W * q)) : zero + load<V>(v.im(W * q));
        }
      }
    }
    for (; t < terms_end; ++t) {
      // A subtracted value: a - b is a + (-b), to the last bit.
      const int code = pattern_.terms[t];
      if (code >= MAX_ITEMS) {
        const P v = pass.value_at(code - MAX_ITEMS);
        for (int q = 0; q < K; ++q) {
          re[q] = re[q] - load<V>(v.re(W * q));
          im[q] = im[q] - load<V>(v.im(W * q));
        }
      } else {
        const P v = pass.value_at(code);
        for (int q = 0; q < K; ++q) {
          re[q] = re[q] + load<V>(v.re(W * q));
          im[q] = im[q] + load<V>(v.im(W * q));
        }
      }
    }
    const P slot = pass.slot_at(k);
    for (int q = 0; q < K; ++q) {
      store(slot.re(W * q), re[q]);
      store(slot.im(W * q), im[q]);
    }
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
  Pass<V, L> pass;
  pass.first = first;
  pass.group = pool_[first / 8].data();
  Lanes* const group = pass.group;
  using P = LanePointer<POOL * 16>;
  const auto slot_at = [group](int k) { return P{group[SLOTS + k].v.data()}; };
  const auto reciprocal_at = [group](int p) { return P{group[RECIPROCALS + p].v.data()}; };
  const auto norm_at = [group](int p) { return P{group[NORMS + p].v.data()}; };
  // Whether a lane has failed, as a sum: 0 while it has not, NaN from the first failure on.
  // A value's part is its residue x - x (0 where it is finite, NaN where not: inf - inf and
  // NaN - NaN are NaN, and NaN stays in every sum), a failed rule's part a NaN. One register
  // per pass of four lanes, so that the elimination keeps its registers for its work.
  V residue[K] = {};
  const V nan = splat<V>(std::numeric_limits<double>::quiet_NaN());
  M needs_pivot[K] = {};
  work_out_values(pass, frequencies, residue);
  assemble(pass);

  // The elimination is written out here rather than as a step of its own: called, even
  // inlined, its rules' registers went to memory and the baseline solve took a seventh longer.
  // Row by row: each row takes the updates of every pivot left of its diagonal, in pivot
  // order, which is the order in which eliminating column by column applies them; the row
  // being worked on stays in cache while the finished pivot rows are only read.
  for (int i = 1; i <= n; ++i) {
    const auto& target_of = pattern_.slot_of[i];
    const int row_diagonal = pattern_.diagonal[i];
    for (int s = pattern_.row_start[i]; s < row_diagonal; ++s) {
      const int p = pattern_.slot_column[s];
      const Pivot& pv = pivots_[p];
      const P e = slot_at(s);
      V er[K];
      V ei[K];
      M on[K];
      const P pivot_norm = norm_at(p);
      for (int q = 0; q < K; ++q) {
        er[q] = load<V>(e.re(W * q));
        ei[q] = load<V>(e.im(W * q));
        on[q] = nonzero(er[q], ei[q]);
        // The entry is final: one that is not finite was not finite when made.
        residue[q] = residue[q] + ((er[q] - er[q]) + (ei[q] - ei[q]));
        const V size = er[q] * er[q] + ei[q] * ei[q];
        needs_pivot[q] |= size * PIVOT_THRESHOLD_SQUARED > load<V>(pivot_norm.re(W * q));
      }
      if (pv.any_zero) {
        // A zero pivot is passed over where nothing lies below it; elsewhere the lane goes to
        // the pivoting solve.
        for (int q = 0; q < K; ++q) on[q] &= load_mask<V>(pv.nonzero.data() + first + W * q);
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
      const int from = pattern_.diagonal[p] + 1;
      const int to = pattern_.row_start[p + 1];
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
          add_product_where<V, K, P>(slot_at(target_of[pattern_.slot_column[a]]), slot_at(a), mr, mi, on);
        }
        continue;
      }
      const int base = target_of[pattern_.slot_column[from]];
      if (target_of[pattern_.slot_column[to - 1]] - base == to - 1 - from) {
        // Row i holds exactly the pivot row's columns there: side by side in memory.
        for (int a = from; a < to; ++a)
          add_product<V, K, P>(slot_at(base + a - from), slot_at(a), mr, mi);
      } else {
        for (int a = from; a < to; ++a)
          add_product<V, K, P>(slot_at(target_of[pattern_.slot_column[a]]), slot_at(a), mr, mi);
      }
    }

    // Row i has taken every update: its pivot's reciprocal, and the rules for the pivot.
    Pivot& pv = pivots_[i];
    const P pivot = slot_at(pattern_.diagonal[i]);
    M zero_any{};
    M zero_all = ~M{};
    M full = ~M{};
    for (int q = 0; q < K; ++q) {
      const V pr = load<V>(pivot.re(W * q));
      const V pi = load<V>(pivot.im(W * q));
      const M on = nonzero(pr, pi);
      store_mask<V>(pv.nonzero.data() + first + W * q, on);
      const V norm = pr * pr + pi * pi;
      store(norm_at(i).re(W * q), norm);
      store(reciprocal_at(i).re(W * q), pr / norm);
      store(reciprocal_at(i).im(W * q), -pi / norm);
      // The pivot fails where !(|P|^2 > 0) or |P|^2 is not finite (P itself not finite
      // included); 1/P is then finite as well, |Re P / |P|^2| being at most 1/|P|.
      residue[q] = residue[q] + (V)((M)nan & (on & ~((norm > 0.0) & (norm <= DBL_MAX))));
      zero_any |= ~on;
      zero_all &= ~on;
      full &= on;
    }
    pv.any_zero = any_set(zero_any);
    pv.all_zero = all_set(zero_all);
    // The entries right of the pivot are final too.
    const int row_end = pattern_.row_start[i + 1];
    for (int a = row_diagonal + 1; a < row_end; ++a) {
      const P x = slot_at(a);
      for (int q = 0; q < K; ++q) {
        const V re = load<V>(x.re(W * q));
        const V im = load<V>(x.im(W * q));
        full &= nonzero(re, im);
        residue[q] = residue[q] + ((re - re) + (im - im));
      }
    }
    pv.full = all_set(full);
  }

  M failed[K];
  for (int q = 0; q < K; ++q) failed[q] = residue[q] != 0.0;
  const int pivot_slot = pattern_.diagonal[n];
  const int source_slot = pattern_.slot_of[n][n + 1];
  for (int l = first; l < first + L; ++l) {
    if (needs_pivot[(l - first) / W][(l - first) % W] != 0) {
      needs_pivot_[l] = true;
      continue;
    }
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
    result.singular = pr == 0.0 && pi == 0.0;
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
  if (count <= 8 || pattern_.slot_count > LARGE_MATRIX) {
    solve_lanes<Quad, 8>(0, f, out);
    if (count > 8) solve_lanes<Quad, 8>(8, f, out);
  } else {
    solve_lanes<Quad, 16>(0, f, out);
  }
}