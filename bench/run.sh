#!/bin/bash
# The benchmarks: whole runs against cat, money text micro-benchmarks, and
# instructions per row counted by callgrind. Usage: bench/run.sh BUILD_DIR
set -euo pipefail
build=${1:-build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== Whole runs (best of interleaved runs) =="
"$build/bench/sell_ladder_whole_run" "$build/sell-ladder" "$build/bench/sell_ladder_empty" "$work" "${BENCH_ROUNDS:-7}"

echo
echo "== Instructions per row (callgrind) =="
count() {
  printf 'x\n3.7\n0\n%s\n1\n\n' "$1" >"$work/answers"
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$build/sell-ladder" \
    <"$work/answers" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
long=$(count 1000999)  # 1,001,000 rows
short=$(count 999)     # 1,000 rows
echo "1,001,000 rows: $long instructions; 1,000 rows: $short"
echo "instructions per row: $(( (long - short) / 1000000 ))"

echo
echo "== Money text, ns per amount =="
"$build/bench/sell_ladder_money_bench" --benchmark_min_time=0.2
