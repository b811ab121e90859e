#!/bin/bash
# tools/architecture, the one reader of tools/architectures: it gives a
# row's fields by name, only the rows a --where names, and fails on a
# field the table has not; and no other file of the tree reads the table
# itself (awk, file(STRINGS), read(, open( or mapfile on it).
# Usage: architecture_test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
failures=0
expect() {
  local what=$1 expected=$2
  shift 2
  local got
  got=$("$@" 2>&1) || got="status $?: $got"
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $what: $* gave '$got', not '$expected'"
    failures=$((failures + 1))
  fi
}
expect "two fields of one row" "$(printf 'arm-linux-gnueabihf\tarm')" \
  tools/architecture fields triple qemu --where name=armhf
expect "the rows that match both conditions" "arm64" \
  tools/architecture fields name --where package=package --where processor=aarch64
expect "no row" "" tools/architecture fields name --where name=vax
expect "a field the table has not" \
  "status 1: architecture: no field 'cpu': the fields are name triple processor qemu package" \
  tools/architecture fields cpu
# Every row has all five fields, and a name of its own.
rows=$(tools/architecture fields name triple processor qemu package)
bad=$(awk -F'\t' 'NF != 5 || $5 !~ /^(package|-)$/ || seen[$1]++' <<<"$rows")
[ -z "$bad" ] || { echo "FAIL: rows of tools/architectures that are not whole: $bad"; failures=$((failures + 1)); }

# The search needs the tree as a git checkout of its own (a package's
# build has no git).
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" != "$PWD" ]; then
  echo "(not a git checkout of its own: the search for other readers is left out)"
  readers=""
else
  readers=$(git grep -nE '(awk|file\(STRINGS|\bread\(|\bopen\(|mapfile).*architectures\b' -- \
    ':!tools/architecture' ':!tools/architectures' ':!test/architecture_test.sh' ':!*.md' || true)
fi
if [ -n "$readers" ]; then
  echo "FAIL: these read tools/architectures themselves, not through tools/architecture:"
  echo "$readers"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "architecture: all cases passed"
