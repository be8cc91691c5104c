// The design studies' speed: a tolerance study of the ladder through cirqtool ac in runs per
// second, and the cost of the study machinery per run apart from the analysis: drawing the
// values of 56 parts, handing the run to a thread and folding 200 frequencies into the envelope and
// a measure into its statistics in run order; and how the runs spread over threads when each solve
// takes as long as a sweep of the 56-node ladder (about 140 us).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "tool/cirqtool.h"
#include "tool/studies/study_driver.h"
#include "tool/studies/study_options.h"

namespace {

constexpr int PARTS = 56;
constexpr int POINTS = 200;

MonteCarloPlan plan_for(int threads, std::int64_t runs) {
  MonteCarloPlan plan;
  for (int i = 1; i <= PARTS; ++i) plan.parts.push_back({"R" + std::to_string(i), 1e3, 10.0});
  plan.runs = runs;
  plan.threads = threads;
  return plan;
}

StudyShape ladder_shape() {
  StudyShape shape;
  for (int k = 0; k < POINTS; ++k) shape.frequencies.push_back(10.0 * std::pow(10.0, k / 33.0));
  shape.probes = {"v(56)"};
  shape.measures = {{"f3db_high", "v(56)", "Hz"}};
  return shape;
}

// A solve that costs nothing but filling its output from the values, so that only the
// machinery is timed.
void fill(std::span<const double> v, StudyOutput& out) {
  for (std::size_t k = 0; k < out.level_db.size(); ++k) {
    out.level_db[k] = v[k % PARTS] * 1e-3 - static_cast<double>(k);
    out.phase_deg[k] = -v[(k + 1) % PARTS] * 1e-3;
  }
  out.measures[0] = v[0];
}

void BM_MachineryPerRun(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const StudyShape shape = ladder_shape();
  const MonteCarloPlan plan = plan_for(threads, 10000);
  for (auto _ : state) {
    StudyStatistics statistics(shape, {{"f3db_high", "", 0.0, 1e9}});
    run_monte_carlo(
        plan, shape,
        [](int, std::int64_t, std::span<const double> v, StudyOutput& out) { fill(v, out); },
        statistics);
    benchmark::DoNotOptimize(statistics.runs());
  }
  state.SetItemsProcessed(state.iterations() * plan.runs);
}
BENCHMARK(BM_MachineryPerRun)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a study costs beyond its runs on every CPU: the buffers, the threads' own envelopes
// and their merge, for a study of 15 runs.
void BM_FixedCostOnEveryCpu(benchmark::State& state) {
  const StudyShape shape = ladder_shape();
  const MonteCarloPlan plan = plan_for(usable_cpu_count(), 15);
  for (auto _ : state) {
    StudyStatistics statistics(shape, {});
    run_monte_carlo(
        plan, shape,
        [](int, std::int64_t, std::span<const double> v, StudyOutput& out) { fill(v, out); },
        statistics);
  }
}
BENCHMARK(BM_FixedCostOnEveryCpu)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each solve spins for 140 us, as a sweep of the ladder takes: runs per second on 1 .. all CPUs.
void BM_RunsOfALadderSweep(benchmark::State& state) {
  const int threads =
      static_cast<int>(state.range(0)) == 0 ? usable_cpu_count() : static_cast<int>(state.range(0));
  const StudyShape shape = ladder_shape();
  const MonteCarloPlan plan = plan_for(threads, 2000);
  const SolveRun busy = [](int, std::int64_t, std::span<const double> v, StudyOutput& out) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(140);
    while (std::chrono::steady_clock::now() < until) {
    }
    fill(v, out);
  };
  for (auto _ : state) {
    StudyStatistics statistics(shape, {});
    run_monte_carlo(plan, shape, busy, statistics);
  }
  state.SetItemsProcessed(state.iterations() * plan.runs);
  state.counters["threads"] = threads;
}
BENCHMARK(BM_RunsOfALadderSweep)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A whole tolerance study of cirqtool ac: the 56-node ladder at its 200 points, every R and C
// (223) at 1 %, 1000 runs, in-process; runs per second on one thread and on every CPU.
void BM_LadderToleranceStudy(benchmark::State& state) {
  const int threads = state.range(0) == 0 ? usable_cpu_count() : static_cast<int>(state.range(0));
  const std::string ladder = std::string(CIRQ_SOURCE_DIR) + "/tool/import/testdata/ladder.cir";
  const std::string nominal =
      (std::filesystem::temp_directory_path() / "cirq_studies_bench.csv").string();
  for (auto _ : state) {
    std::ostringstream out, err;
    const int status =
        run_cirqtool({"ac", ladder, "--tolerance", "R*=1%,C*=1%", "--runs", "1000", "--threads",
                      std::to_string(threads), "--envelope", "/dev/null", "-o", nominal},
                     out, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
  }
  std::filesystem::remove(nominal);
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["threads"] = threads;
}
BENCHMARK(BM_LadderToleranceStudy)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
