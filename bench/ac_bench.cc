// cirqtool ac's speed on the 56-node ladder and hub: every node probed at 1000 points (lin 1000
// 10 10meg) on one thread, two and every CPU: the solve, the JSON's text in its pieces, and the
// whole command in-process, written with -o OUT.json as the comparison with ngspice
// (bench/ac_compare.py) runs it. And the load of each netlist alone: the import, the folds to
// fit and the working data, as every run of the command begins.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tool/ac/ac_outputs.h"
#include "tool/ac/ac_parallel.h"
#include "tool/ac/ac_sweep.h"
#include "tool/cirqtool.h"
#include "tool/studies/study_options.h"

namespace {

const char* const SWEEP = "lin 1000 10 10meg";

std::string netlist(int circuit) {
  return std::string(CIRQ_SOURCE_DIR) + "/tool/import/testdata/" +
         (circuit == 0 ? "ladder.cir" : "hub.cir");
}

int threads_of(const benchmark::State& state) {
  return state.range(1) == 0 ? usable_cpu_count() : static_cast<int>(state.range(1));
}

// The circuit, its 56 probes and the sweep, ready to solve.
struct Prepared {
  AcCircuit circuit;
  std::vector<Probe> probes;
  std::vector<double> f;
  std::string problem;

  explicit Prepared(int which) {
    problem = load_ac_circuit(netlist(which), {}, circuit);
    if (problem.empty()) problem = parse_ac_sweep(SWEEP, f);
    for (int n = 1; n <= 56 && problem.empty(); ++n) {
      probes.emplace_back();
      problem = parse_probe("v(" + std::to_string(n) + ")", circuit, probes.back());
    }
  }
};

void BM_AcSolve(benchmark::State& state) {
  Prepared p(static_cast<int>(state.range(0)));
  if (!p.problem.empty()) return state.SkipWithError(p.problem.c_str());
  AcEngine engine(p.circuit, p.probes);
  SweepValues values;
  WorkerPool pool(threads_of(state));
  for (auto _ : state) solve_on_threads(engine, p.circuit, p.probes, p.f, values, pool);
  state.counters["threads"] = threads_of(state);
}

void BM_AcJsonText(benchmark::State& state) {
  Prepared p(static_cast<int>(state.range(0)));
  if (!p.problem.empty()) return state.SkipWithError(p.problem.c_str());
  AcEngine engine(p.circuit, p.probes);
  SweepValues values;
  WorkerPool all(usable_cpu_count());
  solve_on_threads(engine, p.circuit, p.probes, p.f, values, all);
  // The pieces as the command takes them, counted instead of written.
  std::size_t bytes = 0;
  const auto take = [&](std::string_view piece) { bytes += piece.size(); };
  WorkerPool pool(threads_of(state));
  for (auto _ : state) write_ac_json(p.probes, p.f, values, {}, pool, take);
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * 3 * 56 * 1000);  // numbers written
  state.counters["threads"] = threads_of(state);
}

void BM_AcLoad(benchmark::State& state) {
  const std::string path = netlist(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    AcCircuit circuit;
    const std::string problem = load_ac_circuit(path, {}, circuit);
    if (!problem.empty()) return state.SkipWithError(problem.c_str());
    benchmark::DoNotOptimize(circuit);
  }
}

void BM_AcWholeCommand(benchmark::State& state) {
  std::vector<std::string> args = {
      "ac",        netlist(static_cast<int>(state.range(0))),
      "--sweep",   SWEEP,
      "--threads", std::to_string(threads_of(state)),
      "-o",        (std::filesystem::temp_directory_path() / "cirq_ac_bench.json").string()};
  for (int n = 1; n <= 56; ++n)
    args.insert(args.end(), {"--probe", "v(" + std::to_string(n) + ")"});
  for (auto _ : state) {
    std::ostringstream out, err;
    if (run_cirqtool(args, out, err) != 0) state.SkipWithError(err.str().c_str());
  }
  std::filesystem::remove(args.back());
  state.counters["threads"] = threads_of(state);
}

// {circuit: 0 ladder, 1 hub} x {threads: 1, 2, 0 = every CPU}.
const std::vector<std::vector<std::int64_t>> CASES = {{0, 1}, {1, 2, 0}};
BENCHMARK(BM_AcSolve)->ArgsProduct(CASES)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AcJsonText)->ArgsProduct(CASES)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AcLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AcWholeCommand)->ArgsProduct(CASES)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
