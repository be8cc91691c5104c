#!/usr/bin/env bash
# Runs every fuzz program of a CIRQ_FUZZ build for a bounded time on a copy of the committed
# seed corpus, with the words of fuzz/<target>.dict where there is one. An input that makes a
# target fail is left in <build>/fuzz-artifacts/<target>/; keep it in fuzz/regressions/<target>/
# once the fault is fixed, so the test suite replays it.
#   fuzz/run_fuzzers.sh <build folder> <seconds per target> [target ...]
set -uo pipefail
build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(number_entry fields config_loader circuit_file solution_file session shortest_double)

status=0
for t in "${targets[@]}"; do
  work="$build/fuzz-corpus/$t"
  artifacts="$build/fuzz-artifacts/$t/"
  mkdir -p "$work" "$artifacts"
  [ -d "$here/corpus/$t" ] && cp -n "$here/corpus/$t"/* "$work"/ 2>/dev/null
  dict=()
  [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
  echo "== $t: ${seconds}s"
  if ! "$build/fuzzers/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=4096 -print_final_stats=1 ${dict[@]+"${dict[@]}"} -artifact_prefix="$artifacts" "$work" 2> "$build/fuzz-$t.log"; then
    echo "!! $t failed; see $build/fuzz-$t.log and $artifacts"
    tail -n 30 "$build/fuzz-$t.log"
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/fuzz-$t.log" | sed "s/^/   /"
done
exit $status
