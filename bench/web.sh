#!/bin/bash
# The WebAssembly build's figures: the .wasm's size, the page's start-up in
# headless Chromium, the time its ladder's table and CSV take, its memory
# for ladders of 10,000,000 and 8,000,000 rows drawn and saved, and a
# 10,000,001-row table through sell-ladder-node against the Linux program,
# in the same run (node's start-up included). With NAME=SITE_FOLDER, an
# earlier commit's page (bench/earlier.sh --web), the page's start-up and
# tables are timed in turns with that page's.
# Usage: bench/web.sh WEB_BUILD_DIR LINUX_PROGRAM [NAME=SITE_FOLDER]
set -euo pipefail
web=${1:-build/web}
linux=${2:-build/release/sell-ladder}
earlier=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== The web page =="
wasm=$web/site/sell-ladder.wasm
echo "sell-ladder.wasm: $(stat -c %s "$wasm") bytes (target: under 100 KB)"
node "$(dirname "$0")/web_page.mjs" "$web/site" "${WEB_LOADS:-10}" ${earlier:+"$earlier"}

echo
echo "== The ladder's table in the page =="
node "$(dirname "$0")/web_table.mjs" "$web/site" "${TABLE_RUNS:-5}" ${earlier:+"$earlier"}

echo
echo "== The page's memory for long ladders, drawn and saved =="
node "$(dirname "$0")/web_memory.mjs" "$web/site" "$linux"

echo
echo "== 10,000,001-row table to /dev/null: sell-ladder-node against the Linux program =="
printf 'x\n3.7\n0\n10000000\n1\n\n' >"$work/answers"
# Microseconds one run of the command takes (bash's own clock: no process
# of its own to start).
micros() {
  local start=$EPOCHREALTIME
  "$@" <"$work/answers" >/dev/null
  local end=$EPOCHREALTIME
  echo $(( (${end/./} - ${start/./}) ))
}
# In turns, the order turned round by round; node is not pinned, as V8
# optimizes the code on threads of its own. The ratio is the median of
# each round's.
rounds=${BENCH_ROUNDS:-21}
for round in $(seq "$rounds"); do
  if [ $((round % 2)) -eq 0 ]; then
    linux_time=$(micros "$linux")
    node_time=$(micros "$web/sell-ladder-node")
  else
    node_time=$(micros "$web/sell-ladder-node")
    linux_time=$(micros "$linux")
  fi
  echo "$linux_time $node_time"
done >"$work/times"
# Each figure the median of the rounds' (bench/median.mjs).
node --input-type=module - "$(realpath "$(dirname "$0")/median.mjs")" "$work/times" <<'EOF'
const [medianModule, timesFile] = process.argv.slice(2);
const { median } = await import(medianModule);
const { readFileSync } = await import('node:fs');
const rounds = readFileSync(timesFile, 'utf8').trim().split('\n').map((line) => line.split(' ').map(Number));
const linux = median(rounds.map(([l]) => l)) / 1000;
const node = median(rounds.map(([, n]) => n)) / 1000;
const ratio = median(rounds.map(([l, n]) => n / l));
console.log(`medians of ${rounds.length} rounds in turns: Linux ${linux.toFixed(1)} ms, node ${node.toFixed(1)} ms, ` +
  `ratio ${ratio.toFixed(2)}x`);
EOF
