#!/bin/bash
# The release's folders of tools hold what HACKING's rule says: the
# programs of tools/release/ are the steps that tools/make-release's header
# lists, each run by it (a `step NAME` or `check NAME` line) in the
# header's order, and every file of tools/site/ is a piece of the page that
# tools/release/ fills in (named "tools/site/NAME" or "fill NAME" there).
# Usage: release_steps_test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
failures=0
failed() { echo "FAILED: $*"; failures=$((failures + 1)); }
# The header's list: its lines "#   NAME   what it does", after "in this order:".
mapfile -t listed < <(sed -n '/in this order:$/,/^[^#]/s/^#   \([a-z][a-z-]*\)  .*/\1/p' tools/make-release)
[ ${#listed[@]} -ge 5 ] || failed "tools/make-release's header lists the steps ${listed[*]}"
# The steps as make-release runs them, in its order, from its first.
mapfile -t run < <(sed -n "/^check ${listed[0]:-}/,\$p" tools/make-release |
  grep -oE '(^|[^a-z-])(step|check) [a-z][a-z-]*( |$)' | awk '!seen[$2]++ {print $2}')
[ "${run[*]}" = "${listed[*]}" ] || failed "tools/make-release runs the steps ${run[*]}, its header lists ${listed[*]}"
mapfile -t programs < <(find tools/release -maxdepth 1 -type f ! -name '*.pyc' -printf '%f\n' | LC_ALL=C sort)
mapfile -t sorted < <(printf '%s\n' "${listed[@]}" | LC_ALL=C sort)
[ "${programs[*]}" = "${sorted[*]}" ] || failed "tools/release/ holds ${programs[*]}, the steps are ${sorted[*]}"
for piece in tools/site/*; do
  name=$(basename "$piece")
  grep -qE "(tools/site/|fill |part [a-z-]+ )$name\b" "${programs[@]/#/tools/release/}" ||
    failed "tools/site/$name is filled in by no step of tools/release/"
done
[ "$failures" -eq 0 ] || exit 1
echo "tools/release/ holds make-release's steps, run in its header's order, and tools/site/ the page's pieces they fill"
