#!/bin/bash
# The release's source package built as a Debian builder builds it: in a
# fresh `debootstrap --variant=buildd` root of RELEASE (bookworm, Debian 12,
# by default; trixie, Debian 13), which has no git, from the .dsc and the
# .tar.xz alone; its Build-Depends installed by `apt-get build-dep` on the
# .dsc; then unpacked and built by an unprivileged user with no network,
# the test suite on (dpkg-buildpackage -us -uc -b). The build must run the
# suite and pass it, say which tests skipped and why, and give a package
# whose program prints the example there. As root (debootstrap, chroot,
# a network namespace); the root is removed afterwards. Several RELEASEs
# build side by side, each one's output shown when all have ended.
# Usage: test/source/buildd_test.sh RELEASE_FOLDER [RELEASE...]
set -euo pipefail
release_folder=$(realpath "$1")
shift
cd "$(dirname "$0")/../.."
if [ $# -gt 1 ]; then
  logs=$(mktemp -d)
  pids=()
  for suite in "$@"; do
    "$0" "$release_folder" "$suite" >"$logs/$suite" 2>&1 &
    pids+=($!)
  done
  failed=0
  for i in "${!pids[@]}"; do
    wait "${pids[i]}" || failed=1
    cat "$logs/${*:i+1:1}"
  done
  rm -rf "$logs"
  exit "$failed"
fi
suite=${1:-bookworm}
fail() { echo "FAILED: buildd $suite: $*" >&2; exit 1; }
ok() { echo "ok: buildd $suite: $*"; }
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot, unshare)"
version=$(tools/release-facts version)
dsc=$(basename "$(tools/release-file source)")
tarball=$(basename "$(tools/release-file source-tarball)")
# Outside build/: the root's /proc is this machine's while it is mounted.
work=$(mktemp -d /var/tmp/sell-ladder-buildd.XXXXXX)
root=$work/root
cleanup() {
  ! mountpoint -q "$root/proc" || umount -l "$root/proc"
  rm -rf "$work"
}
trap cleanup EXIT

tools/debian-chroot --buildd "$suite" "$root" >"$work/debootstrap.log" 2>&1 ||
  { tail -20 "$work/debootstrap.log"; fail "debootstrap failed"; }
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }
! in_root sh -c 'command -v git' >/dev/null || fail "the buildd root has git"

mkdir -p "$root/build"
cp "$release_folder/$dsc" "$release_folder/$tarball" "$root/build/"
in_root apt-get update >"$work/build-dep.log" 2>&1
in_root apt-get build-dep -y "/build/$dsc" >>"$work/build-dep.log" 2>&1 ||
  { tail -20 "$work/build-dep.log"; fail "apt-get build-dep on $dsc failed"; }
! in_root sh -c 'command -v git' >/dev/null || fail "the Build-Depends bring git"
ok "apt-get build-dep installs what $dsc asks for, and no git"

in_root useradd --home-dir /build --no-create-home builder
chown -R "$(in_root id -u builder):$(in_root id -g builder)" "$root/build"
# The build: the builder's user, no network (a namespace of its own with
# only a loopback that is down), HOME the build folder.
unshare --net chroot --userspec=builder:builder "$root" \
  env -i PATH=/usr/bin:/bin HOME=/build LC_ALL=C.UTF-8 sh -c \
  "cd /build && dpkg-source -x $dsc src && cd src && dpkg-buildpackage -us -uc -b" \
  >"$work/build.log" 2>&1 </dev/null || { tail -40 "$work/build.log"; fail "the package build failed"; }
grep -qE '^100% tests passed, 0 tests failed out of [0-9]+' "$work/build.log" ||
  { tail -40 "$work/build.log"; fail "the build ran no test suite, or not all of it passed"; }
echo "buildd $suite: what the suite skipped, as the build log says:"
grep -E -B1 '^(SKIPPED: |\[  SKIPPED \] )' "$work/build.log" | grep -v -e '^--$' -e '^ *Start ' | sed 's/^/  /' || true
ok "$dsc builds as an unprivileged user with no network and no git, the suite on: $(grep -E '^100% tests passed' "$work/build.log")"

deb=$root/build/sell-ladder_${version}_$(in_root dpkg --print-architecture).deb
[ -f "$deb" ] || fail "the build left no $(basename "$deb")"
in_root dpkg -i "/build/$(basename "$deb")" >>"$work/build-dep.log" 2>&1 || fail "dpkg -i of the package failed"
test/example/stdout-at >"$work/example"
status=0
in_root sell-ladder <test/example/answers >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq "$(cat test/example/status)" ] && cmp -s "$work/out" "$work/example" ||
  fail "the package's program does not print the example (status $status)"
ok "the package it built installs, and its program prints the example"
