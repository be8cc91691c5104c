// The AC solve of cirqtool ac as a library: the circuit prepared once, then solved at any set
// of frequencies for every probe, with each probe's derivative with respect to w = 2 pi f, from
// CIRQ's own solver (every unknown and its derivative from each factorisation).
#ifndef CIRQ_TOOL_AC_AC_ENGINE_H
#define CIRQ_TOOL_AC_AC_ENGINE_H

#include <complex>
#include <cstdlib>
#include <new>
#include <utility>
#include <memory>
#include <vector>

#include "analysis/nodal_equations.h"
#include "tool/ac/ac_circuit.h"
#include "tool/ac/ac_probes.h"

struct ProbeValue {
  bool ok = false;  // false: the solve failed there, or the probe's value is left open
  std::complex<double> value;
  std::complex<double> derivative;  // d/dw; impedances have none
};

// Memory that comes zeroed from the system, where a value made without arguments is left as it
// lies: all its bytes zero, a ProbeValue not solved. A sweep's values, megabytes for many probes,
// are then not cleared one page after another on one thread before the threads that solve them
// write them anyway.
template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) { std::free(p); }
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  bool operator==(const ZeroedAllocator&) const = default;
};

// Every probe at every frequency of a sweep. Values fresh from the allocator (in a new vector,
// not one resized again) are not solved.
using SweepValues = std::vector<ProbeValue, ZeroedAllocator<ProbeValue>>;

// count values not solved, in memory not yet touched.
SweepValues unsolved_values(std::size_t count);

class AcEngine {
 public:
  // The circuit and probes must outlive the engine; a circuit changed (its values or working
  // data) is taken up by prepare().
  AcEngine(const AcCircuit& circuit, const std::vector<Probe>& probes);
  void prepare();
  // Whether the solves give each probe's derivative (the default); without it a sweep of every
  // unknown costs about a fifth. Taken up by prepare().
  void set_derivatives(bool wanted) { derivatives_ = wanted; }
  bool derivatives() const { return derivatives_; }
  // Parts whose values the solves differentiate the voltage and ratio probes by, one more
  // substitution each (other probes get NaN): a branch's value (second: a pair's L or C), now
  // value. Taken up by prepare().
  struct Part {
    int branch = 0;
    bool second = false;
    double value = 0.0;
  };
  void set_parts(std::vector<Part> parts) { parts_ = std::move(parts); }
  // After a solve with parts: the derivative of probe p at f[k] by part q's value, at
  // [(q * probes + p) * f.size() + k]; NaN where there is none.
  const std::vector<std::complex<double>>& part_derivatives() const { return part_derivatives_; }
  bool has_parts() const { return !parts_.empty(); }
  // values[p * f.size() + k]: probe p at frequency f[k] (Hz).
  void solve(const std::vector<double>& f, SweepValues& values);
  // The frequencies f[begin .. end) into values (sized for every probe at every frequency),
  // in groups of SOLVE_LANES from begin: a part begun at a multiple of SOLVE_LANES gives, bit
  // for bit, what the whole sweep's solve gives there.
  void solve_part(const std::vector<double>& f, std::size_t begin, std::size_t end,
                  SweepValues& values);
  // One probe at one frequency.
  ProbeValue at(int probe, double f);

 private:
  using Cx = std::complex<double>;
  struct Unknown {  // an unknown and its derivative, or nothing
    bool ok;
    Cx x, dx;
  };
  Unknown unknown(int l, int u) const;
  Unknown between(int l, int a, int b) const;  // working nodes
  Unknown across(int l, int a, int b) const;   // the circuit's nodes
  ProbeValue current(int l, double f, const Probe& p) const;
  ProbeValue value(int l, double f, int probe) const;
  Cx part_across(int l, int q, int a, int b) const;  // the circuit's nodes
  Cx part_derivative(int l, int q, int probe, const ProbeValue& v) const;

  const AcCircuit& circuit_;
  const std::vector<Probe>& probes_;
  std::unique_ptr<NodalEquations> equations_;
  std::vector<int> excitation_;  // of each impedance probe
  bool derivatives_ = true;
  std::vector<Part> parts_;
  std::vector<Cx> part_derivatives_;
};

#endif  // CIRQ_TOOL_AC_AC_ENGINE_H
