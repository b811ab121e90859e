#!/bin/bash
# Runs the page's test files in each engine, all engines side by side: the
# command (node's test runner, its options and the files, its report in
# TAP) once for each ENGINE, with SELL_LADDER_ENGINE set to it
# (test/web/browser.mjs), each run's report kept in FOLDER/ENGINE.tap and
# printed whole when that run ends, and the time each took. Fails unless
# every run passed.
# Usage: test/web/engines.sh FOLDER ENGINE... -- COMMAND...
set -uo pipefail
folder=$1
shift
engines=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  engines+=("$1")
  shift
done
[ $# -gt 1 ] || { echo "usage: $0 FOLDER ENGINE... -- COMMAND..." >&2; exit 2; }
shift
mkdir -p "$folder"

pids=()
for engine in "${engines[@]}"; do
  (
    started=$SECONDS
    SELL_LADDER_ENGINE=$engine "$@" >"$folder/$engine.tap" 2>&1
    status=$?
    echo "$status $((SECONDS - started))" >"$folder/$engine.status"
  ) &
  pids+=($!)
done

failed=0
for i in "${!engines[@]}"; do
  engine=${engines[i]}
  wait "${pids[i]}"
  read -r status seconds <"$folder/$engine.status"
  echo "== the page's tests in $engine (status $status, $seconds s) =="
  cat "$folder/$engine.tap"
  [ "$status" -eq 0 ] || failed=1
done
for engine in "${engines[@]}"; do
  read -r status seconds <"$folder/$engine.status"
  echo "$engine: $([ "$status" -eq 0 ] && echo passed || echo FAILED) in $seconds s"
done
exit "$failed"
