#!/bin/bash
# Builds the release program of an earlier commit, to time the tree's
# program against: COMMIT, or else the last release tag (v*), or else the
# commit that opened debian/changelog's newest entry (the release as the
# tree first had it). The commit's own files, from git archive, built by
# its own CMake rules as a release build, once, in
# build/bench-earlier/COMMIT/. Prints NAME=PROGRAM for bench/run.sh.
# With --web, builds the commit's web page instead, by its own `web` preset
# with the npm packages its own package-lock.json pins (npm ci, without the
# test tools), and prints NAME=SITE_FOLDER for bench/web.sh; or nothing
# where the commit has no web preset.
# Usage: bench/earlier.sh [--web] [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."
web=false
if [ "${1:-}" = --web ]; then
  web=true
  shift
fi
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
if [ ! -d "$dir/source" ]; then
  rm -rf "$dir"
  mkdir -p "$dir/source"
  git archive "$commit" | tar -x -C "$dir/source"
fi
if $web; then
  site=$dir/source/build/web/site
  if [ ! -f "$site/sell-ladder.wasm" ]; then
    grep -q '"name": "web"' "$dir/source/CMakePresets.json" 2>/dev/null || exit 0
    # A commit from before the web build preset builds its folder with the
    # environment of the tree's emscripten preset.
    node_path=$(python3 -c 'import json, sys
for preset in json.load(open(sys.argv[1]))["configurePresets"]:
    if preset["name"] == "emscripten":
        print(preset["environment"]["NODE_PATH"])' CMakePresets.json)
    (cd "$dir/source" && npm ci --omit=dev --no-audit --no-fund >&2 && cmake --preset web >&2 &&
      if grep -q '"buildPresets"' CMakePresets.json; then cmake --build --preset web >&2
      else NODE_PATH=$node_path cmake --build build/web >&2; fi)
  fi
  echo "$name=$site"
  exit 0
fi
if [ ! -x "$dir/build/sell-ladder" ]; then
  cmake -S "$dir/source" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSELL_LADDER_BUILD_TESTS=OFF >&2
  cmake --build "$dir/build" >&2
fi
echo "$name=$dir/build/sell-ladder"
