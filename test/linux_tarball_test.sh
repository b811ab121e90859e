#!/bin/bash
# A static Linux tarball against the native program, end to end: unpacked
# into an empty folder, its program runs in a chroot of that folder, so it
# can reach no library, locale or other file of this system. A program for
# another CPU runs under qemu-user, whose static binary is the one thing
# added to the chroot. Needs root (chroot).
# Usage: linux_tarball_test.sh TARBALL NATIVE_PROGRAM
set -euo pipefail
tarball=$1
native=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
tar -xzf "$tarball" -C "$root"
folder=$(basename "$tarball" .tar.gz)
[ -x "$root/$folder/sell-ladder" ] || { echo "linux_tarball_test: no $folder/sell-ladder in $tarball" >&2; exit 1; }
for file in sell-ladder sell-ladder.1 README.md LICENSE LICENSE-Unicode; do
  [ -f "$root/$folder/$file" ] || { echo "linux_tarball_test: no $file in $tarball" >&2; exit 1; }
done
run=(chroot "$root" "/$folder/sell-ladder")
case $folder in
  *-linux-x86_64) ;;
  *-linux-aarch64)
    cp /usr/bin/qemu-aarch64-static "$root/"
    run=(chroot "$root" /qemu-aarch64-static "/$folder/sell-ladder")
    ;;
  *) echo "linux_tarball_test: which CPU is $folder for?" >&2; exit 1 ;;
esac
test/end_to_end.sh "$native" "$folder in an empty chroot" "${run[@]}"
