// The option texts of a tolerance study, read: --tolerance, --limits, --distribution, --runs,
// --seed and --threads. Numbers are read as SPICE reads them (M is milli, meg mega, units after
// the number ignored). Each reader gives an empty text on success, else what is wrong.
#ifndef CIRQ_TOOL_STUDIES_STUDY_OPTIONS_H
#define CIRQ_TOOL_STUDIES_STUDY_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/studies/study_plan.h"

// A SPICE number that is the whole text but for a unit of letters after it ("10n", "5ohm"), so
// that a typing slip such as "1;5" or "2k2" is refused rather than read as its first figures.
std::optional<double> option_number(std::string_view text);

// The text split at the commas that stand outside parentheses ("f3db:v(a,b)=1..2,q=1.." gives
// two items); blanks around each item removed.
std::vector<std::string> split_list(std::string_view text);

// Whether a name matches a glob of *, any run of characters, and ?, one character; letters of
// either case match each other.
bool glob_match(std::string_view pattern, std::string_view name);

struct ToleranceEntry {
  std::string pattern;  // a name or a glob of names
  bool relative = true;
  double amount = 0.0;  // a share of the nominal value (1 % is 0.01) or an absolute amount
};
// "PATTERN=TOL,...": TOL a percentage ("1%") or an absolute value with or without its unit
// ("10n", "0.5ohm"), never below zero.
std::string read_tolerances(std::string_view text, std::vector<ToleranceEntry>& entries);

struct NamedValue {
  std::string name;
  double value = 0.0;
};
// The parts that the entries vary, in the order of the elements: each takes the last entry whose
// pattern matches its name; a relative tolerance is taken of the value's magnitude. A part whose
// tolerance comes to zero stays out. Refused: a pattern that matches no element.
std::string resolve_tolerances(const std::vector<ToleranceEntry>& entries,
                               const std::vector<NamedValue>& elements,
                               std::vector<StudyPart>& parts);

// "name=lo..hi,...": name a measure row ("f3db_high") or a row of one probe ("f3db_high:v(4)"),
// either bound may be left out ("q=2.." or "gm=..-6"); lo not above hi.
std::string read_limits(std::string_view text, std::vector<StudyLimit>& limits);

// "uniform" or "gauss".
std::string read_distribution(std::string_view text, Distribution& distribution);

// A count of runs or threads: a whole number from 1 to most (SPICE form: "10k" is 10000).
std::string read_count(std::string_view text, std::int64_t most, std::int64_t& count);

// A seed: a whole number from 0 to 2^64 - 1, in digits.
std::string read_seed(std::string_view text, std::uint64_t& seed);

// The CPUs this process may run on (its affinity), at least 1.
int usable_cpu_count();

#endif  // CIRQ_TOOL_STUDIES_STUDY_OPTIONS_H
