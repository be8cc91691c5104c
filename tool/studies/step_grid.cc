// Reading --step and walking the grid of steps.
#include "tool/studies/step_grid.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "tool/number_text.h"
#include "tool/studies/study_options.h"

namespace {

std::string upper_name(std::string_view text) {
  std::string name(text);
  // toupper is defined only for unsigned char values and EOF, and a plain char may be negative,
  // hence the inner cast.
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

// The values of "dec|oct|lin N V1 V2".
std::string spaced_values(const std::string& kind, double n, double v1, double v2,
                          std::vector<double>& values) {
  // A NaN is refused here too, as it differs from its own floor, and an infinite count exceeds the
  // limit, so the cast below stays in range.
  if (n < 1.0 || n != std::floor(n) || n > static_cast<double>(MAX_STEP_VALUES)) {
    return "the count must be a whole number from 1 to " + std::to_string(MAX_STEP_VALUES);
  }
  if (kind == "lin") {
    const auto count = static_cast<std::int64_t>(n);
    for (std::int64_t k = 0; k < count; ++k) {
      // The last value is V2 itself, not V1 plus a sum of rounded steps.
      if (k == 0) {
        // Tested before the last value, so that lin 1 3 7, where k = 0 is both first and last,
        // gives 3 and not 7. The division by n - 1 is then reached only when N is at least 3.
        values.push_back(v1);
      } else {
        values.push_back(k + 1 == count ? v2 : v1 + (v2 - v1) * static_cast<double>(k) / (n - 1.0));
      }
    }
    return "";
  }
  // With V2 / V1 at least 1 the logarithm is not negative, so V1 itself is always among the
  // values.
  if (!(v1 > 0.0) || v2 < v1) return kind + " needs 0 < V1 <= V2";
  const double base = kind == "dec" ? 10.0 : 2.0;
  // The count of steps that fit, with a margin for the rounding of the logarithm (dec 10 from
  // 1 to 1k is 31 values, though log10(1000) may come out a hair below 3).
  const double steps = std::floor(std::log(v2 / v1) / std::log(base) * n + 1e-9);
  // Compared as a real before anything is stored: a small N over many decades can pass the check
  // of the count and still give too many values.
  if (steps + 1.0 > static_cast<double>(MAX_STEP_VALUES)) {
    return "more than " + std::to_string(MAX_STEP_VALUES) + " values";
  }
  // Each value comes from V1 by its own power, so rounding does not build up. dec 3 1 500 has
  // floor(8.097) = 8 steps, hence 9 values ending at 10^(8/3), about 464.16, not at 500.
  for (double k = 0.0; k <= steps; k += 1.0) {
    values.push_back(k == 0.0 ? v1 : v1 * std::pow(base, k / n));
  }
  return "";
}

}  // namespace

// An equals sign anywhere selects the list form. The step is cleared first but may be partly
// filled when a later item is refused, so it is to be used only when the returned text is empty.
std::string read_step(std::string_view text, StepSpec& step) {
  step = StepSpec{};
  const std::string quoted = "--step: \"" + std::string(text) + "\"";
  const std::size_t eq = text.find('=');
  if (eq != std::string_view::npos) {
    step.name = upper_name(split_list(text.substr(0, eq)).front());
    for (const std::string& item : split_list(text.substr(eq + 1))) {
      const auto value = option_number(item);
      if (!value) return quoted + ": \"" + item + "\" is not a number";
      step.values.push_back(*value);
    }
    if (step.name.empty()) return quoted + " names nothing";
    if (static_cast<std::int64_t>(step.values.size()) > MAX_STEP_VALUES) {
      return quoted + ": more than " + std::to_string(MAX_STEP_VALUES) + " values";
    }
    return "";
  }
  std::istringstream words{std::string(text)};
  std::string name, kind, n, v1, v2, extra;
  // Words that are absent leave their strings empty, so an empty v2 means fewer than five words,
  // and a successful read of extra means more.
  words >> name >> kind >> n >> v1 >> v2;
  for (char& ch : kind) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (!(words >> extra) && !v2.empty() && (kind == "dec" || kind == "oct" || kind == "lin")) {
    const auto count = option_number(n), low = option_number(v1), high = option_number(v2);
    if (!count || !low || !high) return quoted + " holds a word that is not a number";
    step.name = upper_name(name);
    const std::string problem = spaced_values(kind, *count, *low, *high, step.values);
    return problem.empty() ? "" : quoted + ": " + problem;
  }
  return quoted + " is neither NAME=V1,V2,... nor NAME dec|oct|lin N V1 V2";
}

// The product starts at 1, so no steps at all give one run. It is 64 bits wide because two steps
// of 100000 values make 10^10 runs.
StepGrid::StepGrid(std::vector<StepSpec> steps) : steps_(std::move(steps)) {
  for (const StepSpec& step : steps_) run_count_ *= static_cast<std::int64_t>(step.values.size());
}

// Run - 1 is read as a number whose digits are the value indices, the last step being the lowest
// digit. With 2 and 3 values, run 4 leaves 3: 3 % 3 = 0 picks the second step's first value, then
// 3 / 3 = 1 picks the first step's second.
std::vector<double> StepGrid::values(std::int64_t run) const {
  std::vector<double> out(steps_.size());
  std::int64_t rest = run - 1;
  for (std::size_t s = steps_.size(); s-- > 0;) {
    const auto size = static_cast<std::int64_t>(steps_[s].values.size());
    out[s] = steps_[s].values[static_cast<std::size_t>(rest % size)];
    rest /= size;
  }
  return out;
}

std::string StepGrid::label(std::int64_t run) const {
  const std::vector<double> v = values(run);
  std::string text;
  for (std::size_t s = 0; s < steps_.size(); ++s) {
    text += (s == 0 ? "" : ", ") + steps_[s].name + "=" + shortest_text(v[s]);
  }
  return text;
}
