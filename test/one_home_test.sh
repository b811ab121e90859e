#!/bin/bash
# Facts that have one home are written nowhere else: the fill of the
# example's site is test/example/stdout-at's (CMake fills the C++ tests'
# header from its own variable), and a second one, a sed of
# @SELL_LADDER_SITE@ on the fixture, say, fails here; the licenses' names
# are debian/copyright's, from which tools/release-facts makes the licence
# expression that the RPM, the PKGBUILD and the Windows manifests declare;
# the keyring package's name is tools/release-facts', made from the source
# package's; the downloads' names are tools/release-files', which the
# build reads through tools/release-file (cmake/release_files.cmake).
# Usage: one_home_test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" != "$PWD" ]; then
  echo "SKIPPED: not a git checkout of its own (the search needs git grep)"
  exit 77
fi
failures=0
# Lines that match PATTERN outside the files given after it.
second_copies() {
  local what=$1 pattern=$2
  shift 2
  local found
  found=$(git grep -nE "$pattern" -- "${@/#/:!}" ':!test/one_home_test.sh' ':!*.md' || true)
  if [ -n "$found" ]; then
    echo "FAIL: $what has a second copy:"
    echo "$found"
    failures=$((failures + 1))
  fi
}
second_copies "the fill of the example's site" '@SELL_LADDER_SITE@' \
  test/example/stdout-at test/example/stdout test/example/README CMakeLists.txt '*.in'
second_copies "the licence expression" "Unicode-DFS|MIT AND" debian/copyright
second_copies "the keyring package's name" "ladder-archive-keyring" tools/release-facts
second_copies "a download's name" 'windows-x64\.zip|-web\.tar\.gz|-linux-[^ ]*\.tar\.gz' tools/release-files
[ "$failures" -eq 0 ] && echo "one home: the example's site is filled in one place, the licenses, the keyring package and the downloads named in one"
