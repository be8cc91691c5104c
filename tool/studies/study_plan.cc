// The values of the parts in each run.
#include "tool/studies/study_plan.h"

#include <algorithm>

#include "tool/studies/study_random.h"

// Gives a run's output its zero-filled size from the shape, and works out a part's value from the
// plan, the part and the run number alone, so runs can be computed in any order.
void StudyOutput::size_for(const StudyShape& shape) {
  const std::size_t points = shape.frequencies.size() * shape.probes.size();
  level_db.assign(points, 0.0);
  phase_deg.assign(points, 0.0);
  measures.assign(shape.measures.size(), 0.0);
}

double drawn_value(const StudyPart& part, const MonteCarloPlan& plan, std::int64_t run) {
  if (run <= 0) return part.nominal;
  const double u =
      open_unit(random_word(plan.seed, static_cast<std::uint64_t>(run), part_key(part.name)));
  double deviation = 2.0 * u - 1.0;  // -1 .. 1 of the tolerance
  if (plan.distribution == Distribution::Gauss) {
    // A z of 1.5 gives half the tolerance; 3 or more gives all of it.
    deviation = std::clamp(normal_quantile(u) / 3.0, -1.0, 1.0);
  }
  return part.nominal + part.tolerance * deviation;
}
