// Random circuits as the editor would store them, for the tests that hold the solver to its
// references: every branch type and macromodel, open branches, skipped node numbers, exact
// cancellations, and working values no entered circuit gives.
#ifndef CIRQ_TESTS_SUPPORT_RANDOM_CIRCUIT_H
#define CIRQ_TESTS_SUPPORT_RANDOM_CIRCUIT_H

#include <random>
#include <vector>

#include "session/session_record.h"

class CircuitMaker {
 public:
  explicit CircuitMaker(unsigned seed) : rng_(seed) {}

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  // A magnitude spread over decades around 10^centre.
  float magnitude(double centre, double spread);

  // Lays a circuit on the node numbers 1..nodes, some of them left unused; a dense one has its
  // first node tied to every other, which fills the whole matrix in natural order.
  void lay(SessionRecord& s, int nodes, bool dense = false);
  // Working values no entered circuit gives, to reach the rules for values that overflow,
  // underflow or are not finite.
  void unleash(SessionRecord& s);
  // Frequencies of a sweep: logarithmic, linear from 0 Hz, the DC point, or anything at all.
  std::vector<float> frequencies();

 private:
  std::mt19937 rng_;
};

// Makes f the sweep of s.
void set_frequencies(SessionRecord& s, const std::vector<float>& f);

#endif  // CIRQ_TESTS_SUPPORT_RANDOM_CIRCUIT_H
