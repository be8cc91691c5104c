// Running the random runs of a study in parallel and folding them in order.
#include "tool/studies/study_driver.h"

#include <algorithm>
#include <memory>

#include "tool/studies/ordered_pool.h"

namespace {

StudyRun sized_run(const MonteCarloPlan& plan, const StudyShape& shape) {
  StudyRun r;
  r.values.resize(plan.parts.size());
  r.output.size_for(shape);
  return r;
}

void draw_values(const MonteCarloPlan& plan, StudyRun& r) {
  for (std::size_t i = 0; i < plan.parts.size(); ++i)
    r.values[i] = drawn_value(plan.parts[i], plan, r.run);
}

}  // namespace

void run_monte_carlo(const MonteCarloPlan& plan, const StudyShape& shape, const SolveRun& solve,
                     StudyStatistics& statistics, const RunSink& sink) {
  StudyRun nominal = sized_run(plan, shape);
  draw_values(plan, nominal);
  solve(0, 0, nominal.values, nominal.output);
  statistics.set_nominal(nominal.output);

  // Runs go to the threads in chunks, so that the hand-over costs a few locks a chunk.
  constexpr std::int64_t CHUNK = 8;
  const std::size_t run_bytes =
      sizeof(double) *
      (nominal.values.size() + 2 * nominal.output.level_db.size() + nominal.output.measures.size());
  const std::int64_t chunks = (plan.runs + CHUNK - 1) / CHUNK;
  const std::size_t window = std::min(order_window(plan.threads, run_bytes * CHUNK),
                                      static_cast<std::size_t>(std::max<std::int64_t>(chunks, 1)));
  std::vector<StudyRun> slots(window * CHUNK, nominal);
  const auto chunk_runs = [&](std::int64_t chunk) {
    return std::min(CHUNK, plan.runs - chunk * CHUNK);
  };
  // Each thread folds the levels and phases of its own runs into an envelope of its own, where
  // they were made, and the envelopes are merged at the end: moving every run's output to one
  // thread cost more than the fold. Where the copies would take too much memory, the runs'
  // levels go to one envelope in order instead; the result is the same either way.
  const std::size_t envelope_bytes = sizeof(SpreadHistogram) * 2 * nominal.output.level_db.size();
  const bool local = plan.threads > 1 &&
                     envelope_bytes * static_cast<std::size_t>(plan.threads) <= plan.local_envelope_bytes;
  // Each is made by its own thread when it first folds a run (in its own memory, and not at all
  // for a thread that gets none).
  std::vector<std::unique_ptr<StudyStatistics>> envelopes(
      local ? static_cast<std::size_t>(plan.threads) : 0);
  const auto envelope_of = [&](int worker) -> StudyStatistics& {
    if (worker == 0) return statistics;
    auto& e = envelopes[static_cast<std::size_t>(worker)];
    if (!e) e = std::make_unique<StudyStatistics>(shape, std::vector<StudyLimit>{});
    return *e;
  };
  run_in_order(
      plan.threads, chunks, window,
      [&](int worker, std::int64_t chunk, std::size_t slot) {
        for (std::int64_t k = 0; k < chunk_runs(chunk); ++k) {
          StudyRun& r = slots[slot * CHUNK + static_cast<std::size_t>(k)];
          r.run = chunk * CHUNK + k + 1;
          draw_values(plan, r);
          solve(worker, r.run, r.values, r.output);
          if (local) envelope_of(worker).fold_envelope(r.output);
        }
      },
      [&](std::int64_t chunk, std::size_t slot) {
        for (std::int64_t k = 0; k < chunk_runs(chunk); ++k) {
          const StudyRun& r = slots[slot * CHUNK + static_cast<std::size_t>(k)];
          if (!local) statistics.fold_envelope(r.output);
          statistics.fold_measures(r.output);
          if (sink) sink(r);
        }
      });
  for (const auto& e : envelopes) {
    if (e) statistics.merge_envelope(*e);
  }
}
