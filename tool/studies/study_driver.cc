// Running the random runs of a study in parallel and folding them in order.
#include "tool/studies/study_driver.h"

#include "tool/studies/ordered_pool.h"

namespace {

StudyRun sized_run(const MonteCarloPlan& plan, const StudyShape& shape) {
  StudyRun r;
  r.values.resize(plan.parts.size());
  r.output.size_for(shape);
  return r;
}

void draw_values(const MonteCarloPlan& plan, StudyRun& r) {
  for (std::size_t i = 0; i < plan.parts.size(); ++i) r.values[i] = drawn_value(plan.parts[i], plan, r.run);
}

}  // namespace

void run_monte_carlo(const MonteCarloPlan& plan, const StudyShape& shape, const SolveRun& solve,
                     StudyStatistics& statistics, const RunSink& sink) {
  StudyRun nominal = sized_run(plan, shape);
  draw_values(plan, nominal);
  solve(0, 0, nominal.values, nominal.output);
  statistics.set_nominal(nominal.output);

  std::vector<StudyRun> slots(order_window(plan.threads), nominal);
  run_in_order(
      plan.threads, plan.runs,
      [&](int worker, std::int64_t job, std::size_t slot) {
        StudyRun& r = slots[slot];
        r.run = job + 1;
        draw_values(plan, r);
        solve(worker, r.run, r.values, r.output);
      },
      [&](std::int64_t, std::size_t slot) {
        statistics.fold(slots[slot].output);
        if (sink) sink(slots[slot]);
      });
}
