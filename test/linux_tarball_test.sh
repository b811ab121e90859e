#!/bin/bash
# A static Linux tarball against the native program, end to end: unpacked
# into an empty folder, its program runs in a chroot of that folder, so it
# can reach no library, locale or other file of this system. A program for
# another CPU runs under qemu-user, whose static binary is the one thing
# added to the chroot. For the tarball README's "Other Linux systems"
# lines name, those lines, read from README, run as they stand in an empty
# folder: the program they start prints the example for the example's
# answers, the man page they open shows its name, and the removal line
# leaves nothing of the program or its copy on the PATH. Needs root (chroot).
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
# The tarball's CPU, and the Debian architecture that runs it: another
# than the machine's runs under its qemu-user program.
arch=$(tools/release-file cpus | awk -F'\t' -v folder="$folder" 'folder ~ "-linux-" $1 "$" {print $2}')
[ -n "$arch" ] || { echo "linux_tarball_test: which CPU is $folder for?" >&2; exit 1; }
run=(chroot "$root" "/$folder/sell-ladder")
if [ "$arch" != "$(dpkg --print-architecture)" ]; then
  read -ra qemu < <(tools/cross-runner "$arch")
  cp "$(command -v "${qemu[0]}")" "$root/"
  run=(chroot "$root" "/$(basename "${qemu[0]}")" "/$folder/sell-ladder")
fi
test/end_to_end.sh "$native" "$folder in an empty chroot" "${run[@]}"

readme=$(test/repository/readme_lines.py README.md "Other Linux systems")
mapfile -t lines < <(awk -F'\t' '$1 == 1 {print $2}' <<<"$readme")
# README writes the version in a name as "*".
name=$(basename "$tarball")
version=$(tools/release-facts version)
if [[ ${lines[0]:-} == "tar -xzf ${name/"$version"/*}" ]]; then
  [ ${#lines[@]} -eq 3 ] || { echo "linux_tarball_test: README's lines are: ${lines[*]}" >&2; exit 1; }
  user=$root/user
  mkdir "$user"
  cp "$tarball" "$user/"
  site=$(tools/release-facts site)
  (cd "$user" && sh -c "${lines[0]}") || { echo "linux_tarball_test: ${lines[0]} failed" >&2; exit 1; }
  status=0
  (cd "$user" && sh -c "${lines[1]}") <test/example/answers >"$root/out" 2>"$root/err" || status=$?
  test/example/stdout-at "$site" | cmp -s - "$root/out" && [ "$status" = "$(cat test/example/status)" ] ||
    { echo "linux_tarball_test: README's ${lines[1]} does not print the example" >&2; exit 1; }
  (cd "$user" && MANPAGER=cat MANWIDTH=80 sh -c "${lines[2]}") >"$root/man" 2>/dev/null && grep -q '^SELL-LADDER(1)' "$root/man" ||
    { echo "linux_tarball_test: README's ${lines[2]} shows no manual" >&2; exit 1; }
  # README's removal line, in a home with the copy on the PATH it names.
  mapfile -t removal < <(awk -F'\t' '$1 == 2 {print $2}' <<<"$readme")
  mkdir -p "$user/.local/bin"
  cp "$user"/sell-ladder-*-linux-*/sell-ladder "$user/.local/bin/"
  (cd "$user" && HOME=$user sh -c "${removal[0]:-false}") ||
    { echo "linux_tarball_test: README's ${removal[0]:-removal line} failed" >&2; exit 1; }
  left=$(find "$user" -name 'sell-ladder*' ! -name '*.tar.gz')
  [ -z "$left" ] || { echo "linux_tarball_test: README's ${removal[0]} leaves: $left" >&2; exit 1; }
  echo "ok: README's lines unpack $(basename "$tarball"), run the example, show the manual and remove it"
elif [ "$arch" = "$(dpkg --print-architecture)" ]; then
  echo "linux_tarball_test: README's lines do not unpack $(basename "$tarball"): ${lines[*]}" >&2
  exit 1
fi
