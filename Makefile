# The two set-up commands of the README, and a few conveniences.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench sanitize fuzz clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/run && ./cirq

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The solver benchmark (needs Google Benchmark); BENCH_ARGS go to the benchmark program.
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true
bench: build
	cmake --build $(BUILD) -j $(JOBS) --target solver_bench
	$(BUILD)/bench/solver_bench $(BENCH_ARGS)

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCIRQ_SANITIZE=ON
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ctest --output-on-failure -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS (clang).
FUZZ_SECONDS ?= 60
fuzz:
	cmake -S . -B $(BUILD)-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCIRQ_TESTS=OFF -DCIRQ_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	fuzz/run_fuzzers.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz
