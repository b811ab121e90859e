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

targets=(number_syntax money_text dialogue)
# One target's run: its log in $build/fuzz_TARGET.log, its status beside it.
one() {
  local target=$1 status=0
  local work="$build/corpus/$target"  # new finds go here, not into the repo
  local crashes="$build/crashes/$target"  # a failing input, kept out of the repo too
  mkdir -p "$work" "$crashes"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "$here/corpus/$target" \
    >"$build/fuzz_$target.log" 2>&1 || status=$?
  echo "$status" >"$build/fuzz_$target.status"
}
export -f one
export build seconds here
# One target a core (each fuzzer is one process), each for its full time.
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'one {}'
failed=0
for target in "${targets[@]}"; do
  log="$build/fuzz_$target.log"
  echo "== fuzz_$target for ${seconds}s =="
  grep -E '^(INFO: seed corpus|#[0-9]+[[:space:]]+(INITED|DONE)|stat::(number_of_executed|average_exec|new_units))' "$log" || true
  status=$(cat "$build/fuzz_$target.status")
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "fuzz_$target failed (status $status); the input is saved in $build/crashes/$target/" >&2
    failed=1
  fi
done
exit "$failed"
