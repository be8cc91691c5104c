// Fuzz targets: each takes arbitrary bytes and must neither crash, hang, touch memory out of
// bounds nor leave the session record inconsistent. The same functions are driven by libFuzzer
// and, for the kept inputs, by the normal test suite.
#ifndef CIRQ_FUZZ_FUZZ_TARGETS_H
#define CIRQ_FUZZ_FUZZ_TARGETS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SessionRecord;

struct FuzzTarget {
  const char* name;
  int (*run)(const std::uint8_t* data, std::size_t size);
};

// Every target, by name: number_entry, fields, config_loader, circuit_file, solution_file,
// session, shortest_double (the shortest writer of tool/ against std::to_chars).
const std::vector<FuzzTarget>& fuzz_targets();

// What is wrong with the record (empty when nothing is): counts, node numbers, references,
// flags and the values of the sweep and solution.
std::string record_invariant_violations(const SessionRecord& s);

#endif  // CIRQ_FUZZ_FUZZ_TARGETS_H
