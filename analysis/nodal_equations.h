// The nodal equations of a prepared circuit, assembled and reduced for several frequencies side
// by side, doing only the work the circuit's structure leaves.
//
// The equations are assembled and reduced in 64-bit reals: in 32 bits a 1 MS DC short beside
// ordinary conductances swallows them and the last pivot cancels to zero.
//
// Once per sweep the set-up works out which branches take part, an elimination order that fills
// little (the node of solution last) and which entries that order can fill (elimination_pattern).
// Each matrix entry holds SOLVE_LANES values, one per frequency, and the lane kernel takes every
// lane through the same elimination in that order without a pivot search (lane_kernel). A lane
// whose pivot is zero or small beside an entry below it is solved again with row exchanges
// (pivoting_solve).
//
// Asked for, a solve also gives every unknown, by substitution from the elimination made, and
// their derivative with respect to the angular frequency, dx/dw = -Y^-1 (dY/dw) x, by one more
// substitution; and the unknowns for further right-hand sides, the circuit's sources at zero
// (the impedances a probe asks for). The same lanes and the same fallback serve all of it.
#ifndef CIRQ_ANALYSIS_NODAL_EQUATIONS_H
#define CIRQ_ANALYSIS_NODAL_EQUATIONS_H

#include <array>
#include <complex>
#include <cstdint>
#include <vector>

#include "analysis/elimination_pattern.h"
#include "analysis/pivoting_solve.h"
#include "analysis/point_solution.h"
#include "circuit/branch_values.h"
#include "circuit/circuit_record.h"
#include "circuit/participation.h"
#include "circuit/working_data.h"

// Frequencies solved side by side.
constexpr int SOLVE_LANES = 16;

namespace nodal_lanes {

// How a branch's value is worked out at each frequency.
enum class Formula : std::uint8_t {
  Constant,        // (v1, v2): resistor, sources, plain controlled source
  FrequencyImag,   // (v1, f v2): capacitor, parallel R-C
  ReciprocalImag,  // (v1, v2 / f), 1 MS at 0 Hz: inductor, parallel R-L
  InductorQ,       // (v1 / f, v2 / f), 1 MS at 0 Hz
  CapacitorQ,      // (f v1, f v2)
  SeriesRL,
  SeriesRC,
  OpAmpGain,   // v1 / (1 + j f |v2|)
  LineMember,  // taken from the per-frequency step, one frequency at a time
};

struct Item {  // one contributing branch
  Formula formula;
  bool dc_only;       // a DC source: it contributes at 0 Hz only
  bool current_gain;  // scaled by the controller's admittance
  Formula controller_formula;
  double v1, v2;    // working values
  double cv1, cv2;  // the controller's working values (current gain)
  int branch;
};

// The formula of a passive branch of base type base.
Formula passive_formula(int base);

}  // namespace nodal_lanes

class NodalEquations {
 public:
  using Cx = std::complex<double>;

  NodalEquations();

  // Works out, once before a sweep, which branches take part, where each lands in the matrix
  // and which entries the elimination can fill. The record must stay unchanged until the last
  // solve of the sweep. The scale of a source's equation comes from the resistances: the
  // record's, or the 64-bit values where given (as the working values were prepared).
  void prepare(const CircuitRecord& c, const WorkingData& w, const BranchValues* values = nullptr);
  // Assembles and reduces the equations at the frequencies f[0..count-1] (Hz) into
  // out[0..count-1]; the lanes after them may be solved too, at whatever frequencies they hold.
  void solve(const std::array<double, SOLVE_LANES>& f, int count,
             std::array<PointSolution, SOLVE_LANES>& out);

  // Processors with AVX2 take four lanes to an instruction instead of two; the operations and
  // so the results are the same. On by default where available; tests switch it off to hold
  // the baseline code to the same results.
  static bool wide_registers_available();
  void use_wide_registers(bool on) { wide_ = on && wide_registers_available(); }
  // The unknowns eliminated in their own order (the node of solution still last), for
  // comparison; it takes effect at the next prepare.
  void use_natural_order(bool on) { natural_ = on; }
  // How many lanes of the last solve needed the pivoting solve, and whether lane l did.
  int pivoted_lanes() const { return pivoted_lanes_; }
  bool pivoted(int l) const { return needs_pivot_[l]; }

  // The unknowns after prepare: the working nodes 1..max_node, then a current for each voltage
  // source taking part (from its plus node through it to its minus node).
  int unknown_count() const { return n_; }
  // The unknown of branch j's current, or 0 where it has none.
  int current_unknown(int j) const { return current_[j]; }
  // How branch j takes part (None where it does not), and its controlling branch.
  ContributionKind branch_kind(int j) const { return kind_[j]; }
  int branch_controller(int j) const { return controller_[j]; }
  // After a solve, branch j's value in lane l (an admittance, a source's value, a gain: what it
  // adds to the equations) and its derivative with respect to w at that lane's frequency f.
  Cx branch_value(int l, int j) const;
  Cx branch_value_derivative(int j, double f) const;
  // The next solves also give every unknown (and its derivative with respect to w = 2 pi f).
  void want_unknowns(bool derivative);
  // A further right-hand side, solved with the circuit's sources at zero: the equation of
  // unknown u (a node's currents, a source's voltage) driven by value; terms of one excitation
  // are added one by one, starting with a fresh one. Cleared by prepare.
  int add_excitation();
  void excite(int excitation, int u, Cx value);
  // A part whose value the next solves differentiate every unknown by, one more substitution
  // each: dx/dp = Y^-1 (ds/dp - (dY/dp) x), p being branch j's value (second: a pair's second
  // value, its L or C), now value. Cleared by prepare. A line's member, or a branch that does
  // not take part, gives NaN.
  int add_part(int j, bool second, double value);
  // After a solve, for lane l whose solution is ok: unknown u (1..unknown_count()), its
  // derivative, unknown u for excitation e, and its derivative by part q's value. NaN where the
  // equations leave it open (a node with nothing to hold it).
  Cx unknown(int l, int u) const { return result(l, 0, u); }
  Cx derivative(int l, int u) const { return result(l, 1, u); }
  Cx response(int l, int e, int u) const { return result(l, 2 + e, u); }
  Cx part_derivative(int l, int q, int u) const {
    return result(l, 2 + static_cast<int>(excitations_.size()) + q, u);
  }

 private:
  using Formula = nodal_lanes::Formula;
  using Item = nodal_lanes::Item;
  // Eight lanes of one matrix entry, value or reciprocal: the real parts, then the imaginary
  // parts. Aligned to a cache line, so that each is exactly two lines wherever the members
  // before the pool leave it (at 32 bytes every one could lie across three).
  struct alignas(64) Lanes {
    std::array<double, 16> v;
  };
  using LaneBits = std::array<std::int64_t, SOLVE_LANES>;  // all ones or zero per lane

  struct Pivot {                   // what a finished row gives the rows below it
    alignas(32) LaneBits nonzero;  // where the pivot is not zero
    bool any_zero;
    bool all_zero;
    bool full;  // no lane has a zero pivot or a zero entry right of it
  };
  // The branches, the unit that ties sources' currents and the scale of their equations.
  static constexpr int MAX_ITEMS = MAX_BRANCHES + 2;
  static constexpr int MAX_UNKNOWNS = EliminationPattern::MAX_UNKNOWNS;
  static constexpr int MAX_SLOTS = EliminationPattern::MAX_SLOTS;
  static constexpr int MAX_TERMS = EliminationPattern::MAX_TERMS;
  // Every lane array lies in one pool, eight lanes at a time: lanes 8g..8g+7 of array k are
  // pool_[g][k]. A pass over eight lanes of a large matrix thus reads the memory of its own
  // group only. The arrays: every item's value; the matrix entries; the pivots' reciprocals; the pivots' squared magnitudes (in
  // the real half).
  static constexpr int GROUPS = SOLVE_LANES / 8;
  static constexpr int VALUES = 0;
  static constexpr int SLOTS = VALUES + MAX_ITEMS;
  static constexpr int RECIPROCALS = SLOTS + MAX_SLOTS;
  static constexpr int NORMS = RECIPROCALS + MAX_UNKNOWNS + 1;
  static constexpr int POOL = NORMS + MAX_UNKNOWNS + 1;

  // Above this many entries, lanes are solved eight at a time.
  static constexpr int LARGE_MATRIX = 1000;

  template <typename Register, int PassLanes>
  void solve_lanes(int first, const std::array<double, SOLVE_LANES>& f,
                   std::array<PointSolution, SOLVE_LANES>& out);
  void solve_baseline(const std::array<double, SOLVE_LANES>& f, int count,
                      std::array<PointSolution, SOLVE_LANES>& out);
  void solve_wide(const std::array<double, SOLVE_LANES>& f, int count,
                  std::array<PointSolution, SOLVE_LANES>& out);
  // Lane l again, from its values, with row exchanges.
  PointSolution solve_pivoted(int l);

  // The set-up's steps.
  struct Setup;
  bool count_unknowns(Setup& s);
  void pair_rows(Setup& s);
  bool make_item(Setup& s, int j);
  void stamp_item(Setup& s, int j, int index);
  void fix_value(int index);

  // The lane kernel's steps, for one pass over L lanes.
  template <typename Register, int PassLanes>
  struct Pass;
  template <typename Register, int PassLanes>
  void work_out_values(Pass<Register, PassLanes>& pass, const std::array<double, SOLVE_LANES>& f,
                       Register* residue);
  template <typename Register, int PassLanes>
  void assemble(Pass<Register, PassLanes>& pass);

  // Every unknown and what was asked besides: for the lanes of group g (a bit each) that the
  // lanes solved, side by side; for lane l (at frequency f) solved by the pivoting solve.
  struct GroupColumn {  // eight lanes of a column: real parts, imaginary parts, by place 0 .. n
    std::vector<std::array<double, 8>> re, im;
    void clear(int n);
  };
  void group_unknowns(int g, const std::array<double, SOLVE_LANES>& f, unsigned lanes);
  void pivoted_unknowns(int l, double f);
  // x = Y^-1 b from the lanes' elimination, for a group's eight lanes; b and x by place.
  void substitute_group(int g, GroupColumn& b, GroupColumn& x) const;
  void back_substitute_group(int g, const GroupColumn& b, GroupColumn& x) const;
  // The right-hand side of further block blk (1: the derivative, then the excitations, then the
  // parts) for lane l at frequency f, from its unknowns x, into b by place; false where a part
  // cannot be differentiated.
  bool right_side(int l, double f, const Cx* x, int blk, std::vector<Cx>& b);
  struct Part {
    int branch;
    int e1, e2;     // how its working values depend on it (item_relative_change)
    bool possible;  // false: a line's member, or a branch that does not take part
    double value;
  };
  // ds/dp - (dY/dp) x of part q in lane l into b (by place); false where the part cannot be
  // differentiated.
  bool part_right_side(int l, double f, const Part& q, const Cx* x, std::vector<Cx>& b);
  Cx result(int l, int block, int u) const;
  Cx* block(int l, int b) {
    return results_.data() + (static_cast<std::size_t>(l) * blocks_ + b) * (n_ + 1);
  }

  const CircuitRecord* c_ = nullptr;
  const WorkingData* w_ = nullptr;
  bool wide_ = false;
  int n_ = 0;
  bool valid_ = false;  // false: every frequency fails (a node outside the matrix)
  bool held_ = false;   // sources from ground hold the node of solution (source_rows)

  // What the solves give besides the node of solution: the unknowns, the derivative, the
  // excitations' unknowns; every unknown of every lane by place, in blocks.
  bool want_unknowns_ = false;
  bool want_derivative_ = false;
  std::vector<std::vector<std::pair<int, Cx>>> excitations_;  // (equation by place, value)
  std::vector<Part> parts_;
  struct ItemSlot {  // where an item's value is added into the matrix
    int row, column;
    bool negative;
  };
  std::vector<std::vector<ItemSlot>> item_slots_;  // by item, made with the first part
  int blocks_ = 0;
  std::vector<Cx> results_;
  std::vector<Cx> scratch_;      // a right-hand side
  GroupColumn group_rhs_, group_x_;
  std::vector<Cx> derivatives_;  // dY/dw of every item at one frequency
  // The entries left of the source column with a term that varies with frequency: what dY/dw
  // has, found at the first derivative after prepare.
  struct VaryingEntry {
    int row, column, slot;
  };
  std::vector<VaryingEntry> varying_entries_;
  bool varying_found_ = false;
  void find_varying_entries();
  // Where each unknown's equation lies (its row of the source rows), and the scale of a held
  // source's equation.
  std::array<std::int16_t, MAX_UNKNOWNS + 1> equation_row_{};
  int held_current_ = 0;
  double row_scale_ = 1.0;
  std::array<std::int16_t, MAX_BRANCHES + 1> current_{};
  std::array<ContributionKind, MAX_BRANCHES + 1> kind_{};
  std::array<std::int16_t, MAX_BRANCHES + 1> controller_{};
  std::array<std::int16_t, MAX_BRANCHES + 1> item_of_{};  // the item of each branch taking part

  // The items and the pivots are written before they are read, and left unset until then.
  int item_count_ = 0;
  std::array<Item, MAX_ITEMS> items_;
  // Items whose value depends on the frequency, worked out for every group of frequencies.
  int varying_count_ = 0;
  std::array<std::int16_t, MAX_ITEMS> varying_{};
  // Items that add nothing to the matrix (every node is the reference) but whose values must
  // still be finite.
  int unstamped_count_ = 0;
  std::array<std::int16_t, MAX_ITEMS> unstamped_{};
  // Line members come from the per-frequency step, which needs them in list order.
  int line_count_ = 0;
  std::array<std::int16_t, MAX_ITEMS> line_items_{};

  EliminationPattern pattern_;
  // Every lane is written before it is read: left unset, so that the memory a small circuit
  // never uses is never touched.
  std::array<std::array<Lanes, POOL>, GROUPS> pool_;
  std::array<Pivot, MAX_UNKNOWNS + 1> pivots_;
  // Lanes of the last pass that go to the pivoting solve.
  std::array<bool, SOLVE_LANES> needs_pivot_{};
  int pivoted_lanes_ = 0;
  bool natural_ = false;
  PivotingSolve pivoting_;
};


#endif  // CIRQ_ANALYSIS_NODAL_EQUATIONS_H
