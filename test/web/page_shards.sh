#!/bin/bash
# The page tests (page_test.mjs) in SHARDS processes at once, each with its
# own browser and server and every SHARDS-th test: the tests wait on the
# page more than they compute, so two share a 2-core machine well. Each
# shard's output is printed whole when all are done; fails if any failed.
# Usage: page_shards.sh SHARDS SITE_FOLDER PROGRAM SITE_ADDRESS
set -uo pipefail
shards=$1
shift
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for ((k = 0; k < shards; ++k)); do
  PAGE_SHARD="$k/$shards" node "$(dirname "$0")/page_test.mjs" "$@" >"$logs/$k.log" 2>&1 &
  pids+=($!)
done
status=0
for ((k = 0; k < shards; ++k)); do
  wait "${pids[k]}" || status=1
done
for ((k = 0; k < shards; ++k)); do
  echo "-- page tests, shard $((k + 1)) of $shards --"
  cat "$logs/$k.log"
done
[ "$status" -eq 0 ] && echo "all page tests passed in $shards shards" || echo "page tests failed" >&2
exit "$status"
