# The two set-up commands of the README, and a few conveniences.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Where make run starts CIRQ: the user's circuits and solutions stay here, outside every build
# folder, so make clean leaves them.
WORK ?= work
PREFIX ?= /usr/local

.PHONY: all build run test install bench sanitize fuzz clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCIRQ_REQUIRE_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

# On first use the working folder is made, with a copy of the example circuits in examples/.
run: build
	@mkdir -p $(WORK)
	@[ -d $(WORK)/examples ] || cp -R examples $(WORK)/examples
	cd $(WORK) && $(abspath $(BUILD))/run/cirq

test:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCIRQ_REQUIRE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# bin/cirq, bin/cirqcfg, share/cirq/ (CIRQ.CFG, help files, examples), manual pages, README.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The solver benchmark (needs Google Benchmark); BENCH_ARGS go to the benchmark program. The
# repetitions of all benchmarks are run in a shuffled order, so that a change of load on a shared
# machine falls on the old and the new path alike.
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true
bench: build
	cmake --build $(BUILD) -j $(JOBS) --target solver_bench studies_bench ac_bench shortest_bench output_floor
	$(BUILD)/bench/solver_bench $(BENCH_ARGS)
	$(BUILD)/bench/studies_bench $(BENCH_ARGS)
	$(BUILD)/bench/ac_bench $(BENCH_ARGS)
	$(BUILD)/bench/shortest_bench $(BENCH_ARGS)

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCIRQ_SANITIZE=ON -DCIRQ_REQUIRE_TESTS=ON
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
