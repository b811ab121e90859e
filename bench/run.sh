#!/bin/bash
# The program's benchmarks: whole runs in turns with an earlier program and
# cat, money text micro-benchmarks, and instructions per row counted by
# callgrind. Usage: bench/run.sh BUILD_DIR EARLIER_NAME=EARLIER_PROGRAM
# (bench/earlier.sh prints the second).
set -euo pipefail
build=$1
earlier=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The programs measured beside the release build's: the static program of
# the tarballs for this CPU (make linux; its build folder's copy, with its
# symbols, the same code), the release build without the hardening flags
# (the bench-unhardened preset), and the program in the Debian package
# (Debian's flags, -O2, the shared C++ runtime), when `make package` has
# built one. Each as NAME=PATH.
others=()
static=build/linux-$(uname -m)/sell-ladder
[ ! -x "$static" ] || others+=("static=$static")
unhardened=build/bench-unhardened/sell-ladder
[ ! -x "$unhardened" ] || others+=("unhardened=$unhardened")
deb=$(find build/package -maxdepth 1 -name "sell-ladder_*_$(dpkg --print-architecture).deb" 2>/dev/null | head -1)
if [ -n "$deb" ]; then
  dpkg-deb -x "$deb" "$work/deb"
  others+=("packaged=$work/deb/usr/bin/sell-ladder")
fi

echo "== Whole runs (in turns with the earlier program and cat; start-up also of the other programs) =="
"$build/bench/sell_ladder_whole_run" "$build/sell-ladder" "$earlier" "$build/bench/sell_ladder_empty" \
  "$work" "${BENCH_ROUNDS:-21}" "${others[@]}"

echo
echo "== Instructions per row (callgrind: the long run minus the short run, per extra row) =="
program=$build/sell-ladder
# Instructions of one whole run with answers: shares, cost, high, step.
count() {
  printf 'x\n%s\n%s\n%s\n%s\n\n' "$@" >"$work/answers"
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" \
    <"$work/answers" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
# Whole-dollar steps from 0 with 3.7 shares, and cent steps from 12.34 with
# 250.5 shares: 1,001,001 rows against 1,001 rows each, 1,000,000 rows apart.
per_row() {
  local shares=$1 cost=$2 step=$3 short_high=$4 long_high=$5
  local long short
  long=$(count "$shares" "$cost" "$long_high" "$step")
  short=$(count "$shares" "$cost" "$short_high" "$step")
  echo "shares $shares, cost $cost, step $step: $long - $short instructions," \
    "$(awk -v d=$((long - short)) 'BEGIN {printf "%.2f", d / 1000000}') per row"
}
echo "the release build (hardened):"
per_row 3.7 0 1 1000 1001000
per_row 250.5 12.34 0.01 22.34 10022.34
# The same for each other program.
for named in "${others[@]}"; do
  echo "the ${named%%=*} program:"
  program=${named#*=}
  per_row 3.7 0 1 1000 1001000
  per_row 250.5 12.34 0.01 22.34 10022.34
done

echo
echo "== Money text, ns per amount =="
"$build/bench/sell_ladder_money_bench" --benchmark_min_time=0.2
