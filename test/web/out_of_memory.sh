#!/bin/bash
# The WebAssembly program cannot catch exceptions: when its memory cannot
# grow further (2 GiB), a ticker longer than that must still end the run
# with the out-of-memory diagnostic and status 1, not an abort.
# Usage: out_of_memory.sh SELL_LADDER_NODE
set -u
program=$1
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
yes aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa | tr -d '\n' |
  head -c 2200000000 | "$program" >/dev/null 2>"$errors"
status=${PIPESTATUS[3]}
if [ "$status" != 1 ] || [ "$(cat "$errors")" != "sell-ladder: out of memory" ]; then
  echo "FAILED: out of memory gave status $status and: $(head -c 500 "$errors")"
  exit 1
fi
echo "ok: out of memory ends with its diagnostic and status 1"
