#!/bin/bash
# Builds the release program of an earlier commit, to time the tree's
# program against: COMMIT, or else the last release tag (v*), or else the
# commit that opened debian/changelog's newest entry (the release as the
# tree first had it). The commit's own files, from git archive, built by
# its own CMake rules as a release build, once, in
# build/bench-earlier/COMMIT/. Prints NAME=PROGRAM for bench/run.sh.
# Usage: bench/earlier.sh [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${1:-}" ]; then
  name=$1
elif name=$(git describe --tags --abbrev=0 --match 'v[0-9]*' 2>/dev/null); then
  :
else
  entry=$(sed -n '1s/).*/)/p' debian/changelog)
  name=$(git log -1 --format=%h -S"$entry" -- debian/changelog)
  [ -n "$name" ] || { echo "earlier.sh: no commit opened \"$entry\" in debian/changelog" >&2; exit 1; }
fi
commit=$(git rev-parse --verify --quiet "$name^{commit}") ||
  { echo "earlier.sh: $name is not a commit here" >&2; exit 1; }
dir=build/bench-earlier/$commit
if [ ! -x "$dir/build/sell-ladder" ]; then
  rm -rf "$dir"
  mkdir -p "$dir/source"
  git archive "$commit" | tar -x -C "$dir/source"
  cmake -S "$dir/source" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSELL_LADDER_BUILD_TESTS=OFF >&2
  cmake --build "$dir/build" >&2
fi
echo "$name=$dir/build/sell-ladder"
