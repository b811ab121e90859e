#!/bin/bash
# The WebAssembly build's figures: the .wasm's size, the page's start-up in
# headless Chromium, the time its ladder's table and CSV take, and a
# 10,000,001-row table through sell-ladder-node against the Linux program,
# in the same run (node's start-up included).
# Usage: bench/web.sh WEB_BUILD_DIR LINUX_PROGRAM
set -euo pipefail
web=${1:-build/web}
linux=${2:-build/release/sell-ladder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== The web page =="
wasm=$web/site/sell-ladder.wasm
echo "sell-ladder.wasm: $(stat -c %s "$wasm") bytes (target: under 100 KB)"
node "$(dirname "$0")/web_page.mjs" "$web/site" "${WEB_LOADS:-10}"

echo
echo "== The ladder's table in the page =="
node "$(dirname "$0")/web_table.mjs" "$web/site" "${TABLE_RUNS:-5}"

echo
echo "== 10,000,001-row table to /dev/null: sell-ladder-node against the Linux program =="
printf 'x\n3.7\n0\n10000000\n1\n\n' >"$work/answers"
# Seconds one run of the command takes, to the millisecond.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" <"$work/answers" >/dev/null
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000000 ))"
}
best_linux=999999
best_node=999999
for _ in $(seq "${BENCH_ROUNDS:-7}"); do
  t=$(seconds "$linux")
  [ "$t" -lt "$best_linux" ] && best_linux=$t
  t=$(seconds "$web/sell-ladder-node")
  [ "$t" -lt "$best_node" ] && best_node=$t
done
echo "best of ${BENCH_ROUNDS:-7} interleaved runs: Linux ${best_linux} ms, node ${best_node} ms," \
  "ratio $(awk "BEGIN { printf \"%.2f\", $best_node / $best_linux }")x (target: at most 4x)"
