// Finding and solving the corners of the worst case.
#include "tool/studies/worst_case.h"

#include <cmath>
#include <map>
#include <string>

#include "tool/studies/ordered_pool.h"

namespace {

// The quantity q of a solve's output.
double quantity(const StudyOutput& out, std::size_t q) {
  return q < out.level_db.size() ? out.level_db[q] : out.measures[q - out.level_db.size()];
}

// Solves each set of values, handing each output to take(index, output) in order.
void solve_each(const std::vector<std::vector<double>>& value_sets, const StudyShape& shape,
                const SolveRun& solve, int threads,
                const std::function<void(std::size_t, const StudyOutput&)>& take) {
  StudyOutput sized;
  sized.size_for(shape);
  const std::size_t bytes = sizeof(double) * (2 * sized.level_db.size() + sized.measures.size());
  std::vector<StudyOutput> slots(order_window(threads, bytes), sized);
  run_in_order(
      threads, static_cast<std::int64_t>(value_sets.size()), slots.size(),
      [&](int worker, std::int64_t job, std::size_t slot) {
        solve(worker, -1, value_sets[static_cast<std::size_t>(job)], slots[slot]);
      },
      [&](std::int64_t job, std::size_t slot) {
        take(static_cast<std::size_t>(job), slots[slot]);
      });
}

}  // namespace

std::size_t worst_case_quantities(const StudyShape& shape) {
  return shape.frequencies.size() * shape.probes.size() + shape.measures.size();
}

WorstCase solve_worst_case(const std::vector<StudyPart>& parts, const StudyShape& shape,
                           const SolveRun& solve, int threads,
                           const std::vector<double>& sensitivities) {
  const std::size_t quantities = worst_case_quantities(shape);
  const std::size_t levels = shape.frequencies.size() * shape.probes.size();
  WorstCase wc;
  std::vector<double> nominal(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) nominal[i] = parts[i].nominal;

  // Where the analysis gave no derivative (none at all, or NaN for some quantity), the
  // difference between the part's two ends stands for it.
  std::vector<double> slope = sensitivities;
  if (slope.empty()) slope.assign(parts.size() * quantities, std::nan(""));
  std::vector<std::size_t> estimated;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    for (std::size_t q = 0; q < quantities; ++q) {
      if (std::isnan(slope[i * quantities + q])) {
        estimated.push_back(i);
        break;
      }
    }
  }
  if (!estimated.empty()) {
    std::vector<std::vector<double>> ends;
    for (const std::size_t i : estimated) {
      for (const double side : {1.0, -1.0}) {
        ends.push_back(nominal);
        ends.back()[i] += side * parts[i].tolerance;
      }
    }
    std::vector<double> difference(estimated.size() * quantities, 0.0);
    solve_each(ends, shape, solve, threads, [&](std::size_t job, const StudyOutput& out) {
      const double side = job % 2 == 0 ? 1.0 : -1.0;
      for (std::size_t q = 0; q < quantities; ++q) {
        difference[job / 2 * quantities + q] += side * quantity(out, q);
      }
    });
    for (std::size_t e = 0; e < estimated.size(); ++e) {
      for (std::size_t q = 0; q < quantities; ++q) {
        double& s = slope[estimated[e] * quantities + q];
        if (std::isnan(s)) s = difference[e * quantities + q];
      }
    }
    wc.solves += static_cast<std::int64_t>(ends.size());
  }

  // The corner that raises quantity q moves each part the way its slope points; the one that
  // lowers it, the other way. Corners shared by several quantities are solved once.
  std::map<std::string, std::size_t> corner_of;
  std::vector<std::vector<double>> corners;
  // For each corner, the quantities it is solved for: (q, true) where it raises q.
  std::vector<std::vector<std::pair<std::size_t, bool>>> wanted;
  const auto corner = [&](std::size_t q, double way) {
    std::string key(parts.size(), '0');
    std::vector<double> values = nominal;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const double s = slope[i * quantities + q] * way;
      if (s > 0.0 || s < 0.0) {
        key[i] = s > 0.0 ? '+' : '-';
        values[i] += (s > 0.0 ? 1.0 : -1.0) * parts[i].tolerance;
      }
    }
    const auto [at, added] = corner_of.emplace(key, corners.size());
    if (added) {
      corners.push_back(values);
      wanted.emplace_back();
    }
    wanted[at->second].emplace_back(q, way > 0.0);
  };
  for (std::size_t q = 0; q < quantities; ++q) {
    corner(q, 1.0);
    corner(q, -1.0);
  }

  std::vector<double> low(quantities), high(quantities);
  solve_each(corners, shape, solve, threads, [&](std::size_t c, const StudyOutput& out) {
    for (const auto& [q, raises] : wanted[c]) (raises ? high : low)[q] = quantity(out, q);
  });
  wc.solves += static_cast<std::int64_t>(corners.size());
  wc.level_low_db.assign(low.begin(), low.begin() + static_cast<std::ptrdiff_t>(levels));
  wc.level_high_db.assign(high.begin(), high.begin() + static_cast<std::ptrdiff_t>(levels));
  wc.measure_low.assign(low.begin() + static_cast<std::ptrdiff_t>(levels), low.end());
  wc.measure_high.assign(high.begin() + static_cast<std::ptrdiff_t>(levels), high.end());
  return wc;
}
