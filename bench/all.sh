#!/bin/bash
# make bench: runs every benchmark (bench/run.sh, then bench/web.sh), shows
# their output as it comes, and writes it to bench/results.md under the
# machine (processor and cores), the date and the commit it was measured
# on. That file is committed as this script writes it, never by hand.
# The tree's program and page are timed against the release program and the
# page of COMMIT, or of the last release (bench/earlier.sh says which).
# Usage: bench/all.sh BENCH_BUILD_DIR WEB_BUILD_DIR [COMMIT]
set -euo pipefail
bench=$1
web=$2
cd "$(dirname "$0")/.."
earlier=$(bench/earlier.sh "${3:-}")
earlier_web=$(bench/earlier.sh --web "${3:-}")
results=bench/results.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bench/run.sh "$bench" "$earlier" | tee "$work/run"
echo
bench/web.sh "$web" "$bench/sell-ladder" "$earlier_web" | tee "$work/web"

commit=$(git rev-parse --short HEAD)
[ -z "$(git status --porcelain --untracked-files=no)" ] || commit="$commit, with changes not yet committed"
{
  echo "# Benchmark results"
  echo
  echo "Written by \`make bench\` (bench/all.sh); bench/README.md says how to read them."
  echo
  echo "- machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores" \
    "(CPU family $(lscpu | sed -n 's/^CPU family: *//p' | head -1))"
  echo "- date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "- commit: $commit"
  echo
  echo "## The program"
  echo
  echo '```'
  cat "$work/run"
  echo '```'
  echo
  echo "## The web page and sell-ladder-node"
  echo
  echo '```'
  cat "$work/web"
  echo '```'
} >"$results"
echo "bench: wrote $results"
