// The solver's speed: a whole sweep of 200 frequencies as an output request runs it, against the
// plain elimination on the same circuits and frequencies, the elimination in the solver's own
// order and in natural order, the 200-row table formatted into memory, and a whole scripted session
// of the real program reading a circuit at capacity from its file, solving and printing the table.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/frequency_sweep.h"
#include "analysis/nodal_equations.h"
#include "analysis/nodal_solver.h"
#include "analysis/solution_quantities.h"
#include "common/config_image.h"
#include "common/console.h"
#include "output/solution_table.h"
#include "session/session_record.h"
#include "session/sweep_commands.h"
#include "session/sweep_solve.h"
#include "tests/support/reference_solve.h"
#include "tests/support/test_circuit.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* SWEEP = "10,10.72M,-200";  // 200 points, 33 to the decade

std::unique_ptr<SessionRecord> new_session() {
  std::ifstream file(std::string(CIRQ_RUN_DIR) + "/CIRQ.CFG", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  auto s = std::make_unique<SessionRecord>();
  if (!load_config(bytes, s->config)) {
    std::cerr << "cannot read " << CIRQ_RUN_DIR << "/CIRQ.CFG\n";
    std::exit(1);
  }
  set_initial_values(*s);
  return s;
}

// Output that goes nowhere, as cheaply as a stream allows.
struct Discard : std::streambuf {
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// 56 nodes, 196 branches: series R-L between neighbours, a shunt C and R at every node, a series
// R-C snubber on every even node, driven into node 1, solved at node 56.
void lay_ladder(TestCircuit& t) {
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  for (int k = 1; k <= MAX_NODES; ++k) {
    if (k > 1) t.add(SeriesRL, k - 1, k, 2.0f, 1e-6f);
    t.add(Capacitor, k, 0, 470e-12f);
    t.add(Resistor, k, 0, 10e3f);
    if (k % 2 == 0) t.add(SeriesRC, k, 0, 100.0f, 1e-9f);
  }
}

// Node 1 tied to every other node by a series R-L: eliminating it fills the whole matrix.
void lay_hub(TestCircuit& t) {
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  for (int k = 1; k <= MAX_NODES; ++k) {
    if (k > 1) t.add(SeriesRL, 1, k, 10.0f, 1e-6f);
    t.add(ParallelRC, k, 0, 1e3f, 1e-9f);
  }
}

// Every branch type and every macromodel.
void lay_every_type(TestCircuit& t) {
  t.add(AcCurrentSource, 1, 0, 1e-3f, 30.0f);
  t.add(DcCurrentSource, 0, 1, 2e-3f);
  t.add(Resistor, 1, 0, 1000.0f);
  t.add(SeriesRL, 1, 2, 100.0f, 10e-3f);
  const int c2 = t.add(Capacitor, 2, 0, 100e-9f);
  t.add(InductorWithQ, 2, 3, 4.7e-3f, 30.0f);
  t.add(CapacitorWithQ, 3, 0, 47e-9f, 50.0f);
  const int r3 = t.add(SeriesRC, 3, 4, 220.0f, 220e-9f);
  t.add(ParallelRC, 4, 0, 10e3f, 10e-9f);
  t.add(ParallelRL, 4, 5, 2.2e3f, 22e-3f);
  t.add(Inductor, 5, 0, 100e-3f);
  const int r5 = t.add(Resistor, 5, 0, 1000.0f);
  t.add(VoltageControlledSource, 6, 0, 5e-3f, 0.0f, r5);
  t.add(Resistor, 6, 0, 2000.0f);
  t.add(CurrentControlledSource, 6, 0, 3.0f, 0.0f, c2);
  t.add(CurrentControlledSource, 1, 0, -0.5f, 0.0f, r3);
  t.op_amp(6, 7, 7, 0, 80.0f, 100.0f, 1e6f, 50.0f);
  t.add(Resistor, 7, 8, 50.0f);
  t.transformer(8, 0, 9, 0, 1e-3f, 2.0f, 0.9375f);
  t.line(9, 10, 0, 50.0f, 0.66f, 200.0f, 5.0f);
  t.add(Resistor, 10, 0, 50.0f);
  t.add(Capacitor, 10, 11, 1e-6f);
  t.transistor(11, 0, 12, 100.0f, 1e6f, 1e-3f, 1e-5f);
  t.add(Resistor, 12, 0, 2200.0f);
}

std::unique_ptr<SessionRecord> circuit(void (*lay)(TestCircuit&)) {
  auto s = new_session();
  TestCircuit t(*s);
  lay(t);
  prepare_for_solve(*s);
  s->command.argumentText = SWEEP;
  std::istringstream in;
  std::ostringstream out;
  Console con(in, out, false);
  enter_sweep(*s, con, true);
  if (s->sweep.sweepCount != 200) {
    std::cerr << "the sweep " << SWEEP << " did not give 200 frequencies\n";
    std::exit(1);
  }
  return s;
}

// The whole sweep as an output request runs it: progress line, solve, results into the solution.
void sweep(benchmark::State& state, void (*lay)(TestCircuit&)) {
  auto s = circuit(lay);
  Discard discard;
  std::ostream out(&discard);
  std::istringstream in;
  Console con(in, out, false);
  for (auto _ : state) {
    if (!solve_sweep(*s, con)) state.SkipWithError("the solve failed");
  }
}

// The plain elimination at the same 200 frequencies: dense clearing, assembly and elimination.
void plain(benchmark::State& state, void (*lay)(TestCircuit&)) {
  auto s = circuit(lay);
  auto reference = std::make_unique<ReferenceSolve>();
  for (auto _ : state) {
    for (int k = 1; k <= s->sweep.sweepCount; ++k) {
      benchmark::DoNotOptimize(reference->solve(*s, s->sweep.frequencyList[k]));
    }
  }
}

// The solver's own work over the sweep, without the progress line and the results' conversion,
// on the baseline registers or on the wide ones.
void equations(benchmark::State& state, void (*lay)(TestCircuit&), bool wide, bool natural) {
  if (wide && !NodalEquations::wide_registers_available()) {
    state.SkipWithError("this processor has no AVX2");
    return;
  }
  auto s = circuit(lay);
  auto eq = std::make_unique<NodalEquations>();
  eq->use_wide_registers(wide);
  eq->use_natural_order(natural);
  const int count = s->sweep.sweepCount;
  std::array<double, SOLVE_LANES> f{};
  std::array<PointSolution, SOLVE_LANES> out{};
  for (auto _ : state) {
    eq->prepare(s->circuit, s->working);
    for (int first = 1; first <= count; first += SOLVE_LANES) {
      for (int l = 0; l < SOLVE_LANES; ++l)
        f[l] = s->sweep.frequencyList[std::min(first + l, count)];
      eq->solve(f, std::min(SOLVE_LANES, count - first + 1), out);
      benchmark::DoNotOptimize(out);
    }
  }
}

// The 200 rows of the frequency-response table of the solved sweep, formatted into memory.
void table(benchmark::State& state, void (*lay)(TestCircuit&)) {
  auto s = circuit(lay);
  Discard discard;
  std::ostream out(&discard);
  std::istringstream in;
  Console con(in, out, false);
  if (!solve_sweep(*s, con)) state.SkipWithError("the solve failed");
  s->output.quantityCode = Quantity::FrequencyResponse;
  compute_display_arrays(s->solution, s->sweep, s->config, s->output.quantityCode, s->display);
  std::string text;
  for (auto _ : state) {
    text.clear();
    for (int i = 1; i <= s->sweep.sweepCount; ++i) {
      append_table_row(text, *s, Quantity::FrequencyResponse, i);
      text += '\n';
    }
    benchmark::DoNotOptimize(text.data());
  }
}

// A circuit at capacity written as a circuit file: the ladder, and eight more snubbers on odd
// nodes for 204 branches.
void write_capacity_file(const fs::path& path) {
  auto s = new_session();
  TestCircuit t(*s);
  lay_ladder(t);
  for (int k = 1; k <= 15; k += 2) t.add(SeriesRC, k, 0, 100.0f, 1e-9f);
  const CircuitRecord& c = s->circuit;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::fprintf(f, "%6d%6d%6d%6d%6d%6d%-48s\r\n", c.branch_count, 9, 5, 3, 3, 1994,
               "capacity ladder");
  for (int j = 1; j <= c.branch_count; ++j) {
    const Branch& b = c.branch(j);
    std::fprintf(f, "%6d%-8s%4d%3d%15.7E%15.7E%5d\r\n", b.type_code,
                 std::string(b.nomenclature.trimmed()).c_str(), b.plus_node, b.minus_node,
                 static_cast<double>(b.value1), static_cast<double>(b.value2), b.dep_ref);
  }
  std::fclose(f);
}

// The real program in its run folder's copy: read the circuit, sweep, print the table, leave.
// The time is the process's own: user and system time of the finished child.
void session(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("cirq_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy_file(fs::path(CIRQ_RUN_DIR) / "CIRQ.CFG", dir / "CIRQ.CFG",
                fs::copy_options::overwrite_existing);
  write_capacity_file(dir / "CAPACITY.CQI");
  {
    std::ofstream script(dir / "script.txt");
    script << "rea capacity\nfre " << SWEEP << "\nprf\nexi\n";
  }
  const std::string program = std::string(CIRQ_RUN_DIR) + "/cirq";
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0 || !std::freopen("script.txt", "r", stdin) ||
          !std::freopen("/dev/null", "w", stdout)) {
        _exit(127);
      }
      execl(program.c_str(), "cirq", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the session did not end normally");
      break;
    }
    const double seconds =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    state.SetIterationTime(seconds);
  }
  fs::remove_all(dir);
}

// Keeps every result's time, to set the sweeps beside the plain elimination in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions, the median stands for the benchmark.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
        micros_[run.run_name.str()] = run.GetAdjustedRealTime();
      }
    }
  }
  void summary() const {
    std::printf("\n%-12s %10s %10s %10s %10s %10s %8s %10s\n", "circuit", "sweep us", "plain us",
                "ordered us", "natural us", "baseline", "ratio", "table us");
    for (const char* name : {"ladder", "hub", "every_type"}) {
      const std::string n = name;
      const double ordered = at("equations/" + n + "/wide");
      const double natural = at("equations/" + n + "/wide/natural");
      std::printf("%-12s %10.1f %10.1f %10.1f %10.1f %10.1f %7.1fx %10.1f\n", name,
                  at("sweep/" + n), at("plain/" + n), ordered, natural,
                  at("equations/" + n + "/baseline"), ordered > 0.0 ? natural / ordered : 0.0,
                  at("table/" + n));
    }
    std::printf(
        "(sweep: the whole sweep as an output request runs it; plain: the plain elimination at the same\n"
        " frequencies; ordered and natural: the solver's own work on AVX2 registers in its own order and\n"
        " in natural order, ratio natural / ordered; baseline: its own order on SSE2 registers; table:\n"
        " the 200-row table formatted into memory)\n");
  }

 private:
  double at(const std::string& name) const {
    const auto it = micros_.find(name);
    return it == micros_.end() ? 0.0 : it->second;
  }
  std::map<std::string, double> micros_;
};

}  // namespace

int main(int argc, char** argv) {
  const struct {
    const char* name;
    void (*lay)(TestCircuit&);
  } circuits[] = {{"ladder", lay_ladder}, {"hub", lay_hub}, {"every_type", lay_every_type}};
  for (const auto& c : circuits) {
    const std::string name = c.name;
    benchmark::RegisterBenchmark(("sweep/" + name).c_str(), sweep, c.lay)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("plain/" + name).c_str(), plain, c.lay)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("equations/" + name + "/baseline").c_str(), equations, c.lay,
                                 false, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("equations/" + name + "/wide").c_str(), equations, c.lay, true,
                                 false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("equations/" + name + "/wide/natural").c_str(), equations,
                                 c.lay, true, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("table/" + name).c_str(), table, c.lay)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("session/capacity_file_200_frequencies_table", session)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.summary();
  benchmark::Shutdown();
  return 0;
}
