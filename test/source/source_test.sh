#!/bin/bash
# The signed release's source, as another system's packager takes it. The
# source tarball's detached signature (.tar.xz.asc) and the clearsigned
# .dsc verify with gpgv against the site's keyring, and a copy of either
# with one byte changed does not; dpkg-source -x, with the site's keyring
# as the keyring it trusts, checks the .dsc's signature and unpacks it, and
# refuses a .dsc changed after signing. README's "The source" lines, read
# from README and run as they stand in a folder of the downloads (as root:
# the site is served over HTTPS at its own name, test/repository/common.bash,
# and they run as on a system that trusts the test's CA,
# test/repository/in_world), fetch the keyring and verify both files; the
# same lines with the .dsc changed fail. README's lines that check a download
# check SHA256SUMS's signature and the files. Then the tarball, unpacked on its
# own in an empty folder where no git can run, builds and tests: make test
# passes there, and make run runs the example, the version coming from its
# changelog.
# Usage: test/source/source_test.sh RELEASE_FOLDER
set -euo pipefail
release=$(realpath "$1")
cd "$(dirname "$0")/../.."
version=$(tools/release-facts version)
fail() { echo "FAILED: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }
keyring=$release/site/$(tools/release-facts keyring).gpg
tarball=$(basename "$(tools/release-file source-tarball)")
dsc=$(basename "$(tools/release-file source)")
[ -f "$release/$tarball.asc" ] || fail "$release is no signed release (make release SIGNING_KEY=...)"

work=$(mktemp -d /var/tmp/sell-ladder-source-test.XXXXXX)
source test/repository/common.bash
[ "$(id -u)" -eq 0 ] || fail "needs root (README's lines run in a mount namespace of their own)"
trap 'stop_server; rm -rf "$work"' EXIT

# One byte of FILE changed, in a copy at DEST: the byte at the middle.
changed() {
  cp "$1" "$2"
  local at byte
  at=$(($(stat -c %s "$2") / 2))
  byte=$(od -An -tu1 -j "$at" -N1 "$2" | tr -d ' ')
  printf "\\$(printf '%03o' $(((byte ^ 1) % 256)))" | dd of="$2" bs=1 seek="$at" conv=notrunc status=none
}
gpgv --quiet --keyring "$keyring" "$release/$tarball.asc" "$release/$tarball" 2>/dev/null ||
  fail "$tarball.asc does not verify $tarball with the site's keyring"
changed "$release/$tarball" "$work/$tarball"
if gpgv --quiet --keyring "$keyring" "$release/$tarball.asc" "$work/$tarball" 2>/dev/null; then
  fail "$tarball.asc verifies a tarball with a byte changed"
fi
gpgv --quiet --keyring "$keyring" "$release/$dsc" 2>/dev/null || fail "$dsc does not verify with the site's keyring"
mkdir "$work/changed"
changed "$release/$dsc" "$work/changed/$dsc"
cp "$release/$tarball" "$work/changed/"
if gpgv --quiet --keyring "$keyring" "$work/changed/$dsc" 2>/dev/null; then
  fail "$dsc verifies with a byte changed"
fi
ok "$tarball.asc and $dsc verify with the site's keyring, and a byte changed in either is caught"

# dpkg-source trusts the keyring in ~/.gnupg/trustedkeys.gpg: the site's.
mkdir -p "$work/home/.gnupg"
chmod 700 "$work/home/.gnupg"
cp "$keyring" "$work/home/.gnupg/trustedkeys.gpg"
(cd "$work" && HOME=$work/home dpkg-source --require-valid-signature -x "$release/$dsc" unpacked) \
  >"$work/dpkg-source.log" 2>&1 || { cat "$work/dpkg-source.log"; fail "dpkg-source -x refuses $dsc"; }
# With no keyring to trust, the same command fails: it did check.
mkdir -p "$work/nobody/.gnupg"
if (cd "$work" && HOME=$work/nobody dpkg-source --require-valid-signature -x "$release/$dsc" unchecked) \
  >"$work/dpkg-source-nobody.log" 2>&1; then
  fail "dpkg-source -x takes $dsc with no keyring to check it against"
fi
if (cd "$work/changed" && HOME=$work/home dpkg-source --require-valid-signature -x "$dsc" unpacked) \
  >"$work/dpkg-source-changed.log" 2>&1; then
  fail "dpkg-source -x takes a $dsc changed after signing"
fi
ok "dpkg-source -x checks $dsc with the site's keyring, and refuses it changed or with no keyring"

# README's lines in FOLDER, on a system whose CA bundle trusts the test's CA.
serve "$release/site"
start_server
world=$work/world
new_world "$world" /etc/ssl/certs/ca-certificates.crt
mkdir -p "$work/user"
readme_block "The source" 1
[ ${#lines[@]} -eq 4 ] && [[ ${lines[2]} == gpgv* ]] && [[ ${lines[3]} == gpgv* ]] ||
  fail "README's source lines are:$(printf '\n  %s' "${lines[@]}")"
[ "$(site_block source-check)" = "$(readme_text "The source" 1)" ] ||
  fail "the site's source lines are not README's: $(site_block source-check)"
readme_lines_in() {
  local folder=$1 line
  for line in "${lines[@]}"; do
    (cd "$folder" && HOME=$work/user "$in_world" "$world" /etc/ssl/certs/ca-certificates.crt sh -c "$line") >>"$work/readme.log" 2>&1 || { echo "$line"; return 1; }
  done
}
mkdir "$work/readme" "$work/readme-changed"
cp "$release/$tarball" "$release/$tarball.asc" "$release/$dsc" "$work/readme/"
cp "$release/$tarball" "$release/$tarball.asc" "$work/changed/$dsc" "$work/readme-changed/"
failed=$(readme_lines_in "$work/readme") || { tail -20 "$work/readme.log"; fail "README's line failed: $failed"; }
failed=$(readme_lines_in "$work/readme-changed") && fail "README's source lines take a changed $dsc"
[ "$failed" = "${lines[3]}" ] || fail "with a changed $dsc, README's line that failed is: $failed"
ok "README's source lines fetch the keyring over HTTPS and verify $tarball and $dsc, and refuse a changed $dsc"

# README's lines that check a download, in a folder of the downloads with
# the site's release key, by a user whose GnuPG home is new.
readme_block "Checking a download" 1
mkdir "$work/checking" "$work/checker"
cp "$release/site/downloads/"* "$release/site/sell-ladder-release-key.asc" "$work/checking/"
for line in "${lines[@]}"; do
  (cd "$work/checking" && HOME=$work/checker sh -c "$line") >>"$work/checking.log" 2>&1 ||
    { tail -20 "$work/checking.log"; fail "README's line failed: $line"; }
done
grep -qF "Good signature from" "$work/checking.log" && ! grep -q 'FAILED' "$work/checking.log" ||
  { tail -20 "$work/checking.log"; fail "README's lines did not check the signature and the files"; }
ok "README's lines check SHA256SUMS's signature with the site's key, and every download"

# The tarball alone, with a git that fails if anything calls it.
mkdir "$work/alone" "$work/no-git"
tar -xJf "$release/$tarball" -C "$work/alone"
tree=$work/alone/sell-ladder-$version
[ -d "$tree" ] && [ ! -e "$tree/.git" ] || fail "$tarball does not unpack to sell-ladder-$version/ alone"
printf '#!/bin/sh\necho "git was called: $*" >&2\nexit 1\n' >"$work/no-git/git"
chmod +x "$work/no-git/git"
(cd "$tree" && PATH=$work/no-git:$PATH make test </dev/null) >"$work/make-test.log" 2>&1 ||
  { tail -40 "$work/make-test.log"; fail "make test fails in the unpacked $tarball"; }
grep -q '100% tests passed' "$work/make-test.log" || { tail -20 "$work/make-test.log"; fail "make test ran no tests"; }
(cd "$tree" && PATH=$work/no-git:$PATH make run <test/example/answers) >"$work/make-run.log" 2>&1 ||
  { tail -20 "$work/make-run.log"; fail "make run fails in the unpacked $tarball"; }
grep -qF "Ticker: ABC - Cost Of 100 Shares @ \$10: \$1,000.00." "$work/make-run.log" ||
  { tail -20 "$work/make-run.log"; fail "make run in the unpacked $tarball did not run the example"; }
[ "$("$tree/tools/release-facts" version)" = "$version" ] || fail "the unpacked tree is not version $version"
ok "unpacked alone, with no git, make test passes and make run runs the example ($version, from its changelog)"
echo "source test: passed"
