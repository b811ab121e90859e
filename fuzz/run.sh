#!/bin/bash
# Runs each fuzz target for FUZZ_SECONDS (default 60), as many at once as
# there are cores: first the committed seeds and everything found so far,
# then new inputs. Fails on any crash, leak, timeout or sanitizer report.
# Usage: fuzz/run.sh BUILD_DIR
set -euo pipefail
build=${1:-build/fuzz}
seconds=${FUZZ_SECONDS:-60}
here=$(cd "$(dirname "$0")" && pwd)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

targets=(number_syntax money_text dialogue ladder)
source "$here/../tools/parallel.bash"
# A unit that runs past `unit_seconds` is a hang: far past the slowest
# input's tenth of a second, and past the seconds for which a loaded machine
# of 2 cores has held a fuzzer back (12 s once, for an input of 0.1 s).
unit_seconds=60
# One target's run, its log in $build/fuzz-logs/TARGET.log.
one() {
  local target=$1
  local work="$build/corpus/$target"  # new finds go here, not into the repo
  local crashes="$build/crashes/$target"  # a failing input, kept out of the repo too
  mkdir -p "$work" "$crashes"
  echo "== fuzz_$target for ${seconds}s =="
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout="$unit_seconds" -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "$here/corpus/$target" ||
    { status=$?; echo "fuzz_$target failed (status $status); the input is saved in $crashes/"; return "$status"; }
}
# One target a core (each fuzzer is one process), each for its full time.
parallel "$(nproc)" "$build/fuzz-logs" \
  '^(== fuzz_|INFO: seed corpus|#[0-9]+[[:space:]]+(INITED|DONE)|stat::(number_of_executed|average_exec|new_units))' \
  one "${targets[@]}"
