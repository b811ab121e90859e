#!/bin/bash
# Runs the page's test files in each engine, all engines side by side: node's
# test runner (its TAP report) once for each engine, with SELL_LADDER_ENGINE set to
# it (test/web/browser.mjs), each run's report kept in FOLDER/ENGINE.tap
# and printed whole when that run ends, and the time each took. Fails
# unless every run passed.
# Usage: test/web/engines.sh FOLDER "ENGINE..." COMMAND...   (COMMAND: the
# runner and its options and files)
set -uo pipefail
folder=$1
read -r -a engines <<<"$2"
shift 2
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
for i in "${!engines[@]}"; do
  read -r status seconds <"$folder/${engines[i]}.status"
  echo "${engines[i]}: $([ "$status" -eq 0 ] && echo passed || echo FAILED) in $seconds s"
done
exit "$failed"
