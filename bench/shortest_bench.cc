// write_shortest against std::to_chars, per number: the numbers of a sweep (random magnitudes
// from 1e-12 to 1e6, either sign, 16 and 17 digits mostly) and random bit patterns.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "tool/round_trip_double.h"

namespace {

// As many numbers as the 56-node sweep of 1000 points writes.
constexpr int COUNT = 168000;

std::vector<double> numbers(int kind) {
  std::mt19937_64 random(1000);
  std::uniform_real_distribution<double> magnitude(-12.0, 6.0);
  std::vector<double> v(COUNT);
  for (double& x : v) {
    x = kind == 0 ? std::pow(10.0, magnitude(random)) * (random() % 2 == 0 ? 1 : -1)
                  : std::bit_cast<double>(random());
  }
  return v;
}

template <typename Write>
void run(benchmark::State& state, Write write) {
  const std::vector<double> v = numbers(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  char buffer[SHORTEST_DOUBLE_ROOM];
  for (auto _ : state) {
    for (const double x : v) bytes += static_cast<std::size_t>(write(buffer, x) - buffer);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["ns_per_number"] = benchmark::Counter(
      COUNT, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WriteShortest(benchmark::State& state) { run(state, write_shortest); }

void BM_ToChars(benchmark::State& state) {
  run(state, [](char* out, double x) { return std::to_chars(out, out + SHORTEST_DOUBLE_ROOM, x).ptr; });
}

// {0: a sweep's numbers, 1: random bit patterns}.
BENCHMARK(BM_WriteShortest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToChars)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
