#!/bin/bash
# tools/compare-ladders passes a program against itself and names the
# ladder and the part that differ for one that writes another digit in one
# row, or ends with another status.
# Usage: compare_ladders_test.sh PROGRAM
set -euo pipefail
program=$1
compare=$(dirname "$0")/../tools/compare-ladders
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

"$compare" --random 20 "$program" -- "$program" >"$work/same" ||
  { echo "FAIL: the program differs from itself:"; cat "$work/same"; failures=$((failures + 1)); }
# Another program, each as a wrapper around this one.
check() {
  local name=$1 part=$2 body=$3
  printf '#!/bin/bash\n%s\n' "$body" >"$work/$name"
  chmod +x "$work/$name"
  if "$compare" --random 20 "$program" -- "$work/$name" >"$work/$name.out"; then
    echo "FAIL: $name: no difference found"
    failures=$((failures + 1))
  elif ! grep -q "^differs ($part): shares 3.7, cost 0, high 10000, step 1$" "$work/$name.out"; then
    echo "FAIL: $name: the difference is not named:"
    cat "$work/$name.out"
    failures=$((failures + 1))
  fi
}
# The 1,000th row of the first ladder (3.7 shares from 0 by 1) one cent off.
check digit output "\"$program\" | sed '/^\tSell @ \$1,000.00(/s/Take: \$3,700.00/Take: \$3,700.01/'"
check status status "\"$program\"; exit 3"
[ "$failures" -eq 0 ] && echo "compare-ladders: all cases passed"
