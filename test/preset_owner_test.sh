#!/bin/bash
# Run as root in a clone that another user owns, tools/preset configures,
# builds and tests as that user; in root's own clone, as root. Checked with
# a copy of tools/preset in a folder of its own, and a cmake and a ctest
# that only say who ran them.
# Usage: preset_owner_test.sh
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: only root can run a build as another user"
  exit 77
fi
# A root that cannot become another user (in a user namespace, as
# reprotest's package builds run) cannot test it either.
if ! setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- true 2>/dev/null; then
  echo "SKIPPED: this root cannot run a program as another user (a user namespace?)"
  exit 77
fi
preset=$(dirname "$0")/../tools/preset
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/bin"
for tool in cmake ctest; do
  printf '#!/bin/sh\nid -un >>"%s/ran"\n' "$work" >"$work/bin/$tool"
  chmod 755 "$work/bin/$tool"
done
failures=0
# Runs the copy in a clone owned by $1 and checks who ran each step.
check() {
  local owner=$1 clone=$work/clone-$1
  mkdir -p "$clone/tools"
  cp "$preset" "$clone/tools/preset"
  chown -R "$owner" "$clone"
  : >"$work/ran"
  chmod 666 "$work/ran"
  PATH=$work/bin:$PATH "$clone/tools/preset" release --test
  local expected
  expected=$(printf '%s\n' "$owner" "$owner" "$owner")
  if [ "$(cat "$work/ran")" != "$expected" ]; then
    echo "FAIL: in a clone of $owner's, the steps ran as: $(tr '\n' ' ' <"$work/ran")"
    failures=$((failures + 1))
  fi
}
check nobody
check root
[ "$failures" -eq 0 ] && echo "preset: all cases passed"
