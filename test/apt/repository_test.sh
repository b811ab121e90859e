#!/bin/bash
# The signed release's apt repository as users meet it. Its signatures
# verify with the site's keyring and not with another key's, and its key
# files hold only public material. Every architecture's Packages entry
# names the file that SHA256SUMS lists. Then a user's whole path, in a
# fresh Debian (debootstrap minbase: no ca-certificates, curl or sudo),
# as root, with the site served over HTTPS at its own name
# (test/repository/common.bash; the root trusts the test's CA only once it
# has installed ca-certificates, as it trusts a public one): README's
# "Debian 12 and 13" lines, read from README and run as they stand (a leading
# "sudo " left out, as root types them; the sum that README leaves to the
# site taken from the site's own lines, which must be README's), install
# sell-ladder, which prints the example; apt fetches the indexes by their
# hashes. The next release (one more changelog entry, built here, its site
# made on top of this one's as make release makes it with PREVIOUS_SITE)
# is then out, and this client, which holds this release's indexes and
# does not update, still installs: before the install README's apt-get
# changelog and apt-get source lines show the changelog from the site and
# fetch the source package through the signed Sources. A site caught
# while the next release replaces it (the old Release, the new indexes,
# both under by-hash/) still updates with no fault. Before the next release, the same
# release with one byte of its Packages changed, and then signed by
# another key, are both refused by apt-get update, and the installed
# program stays as it was. The next release arrives with README's update
# line, README's lines that go back a release list both and install this
# one again, and README's removal line then leaves no file, dpkg record or
# apt source of either package. A change of key from an ed25519 one (the
# release key once was) to an RSA one: this release installed with the
# old key, the next signed by both arrives with README's update line, and
# apt then takes the new key's index alone.
# Then the release alone from its .deb, and README's lines that build the
# package from the source package, in a fresh folder of its downloads.
# The fresh system is Debian 12 (bookworm) or, with trixie, Debian 13, and
# there Debian 13's lintian checks the release's packages too.
# Usage (as root): SIGNING_KEY=FPR [KEEP=1] test/apt/repository_test.sh RELEASE_FOLDER [RELEASE]
#   (KEEP=1 leaves its folder in /var/tmp, for a look at what failed)
#   (RELEASE a code name of tools/debian-releases; bookworm by default)
# SIGNING_KEY is the release's key, in the caller's GnuPG keyring (it signs
# the next release); the other key is made here, in a GNUPGHOME of its own.
set -euo pipefail
release=$(realpath "$1")
suite=${2:-bookworm}
# README's section of the Debian lines.
section="Debian 12 and 13"
cd "$(dirname "$0")/../.."
debian=$(tools/debian-chroot --name "$suite")
# Outside build/: the chroot's /proc is this machine's while it is mounted.
work=$(mktemp -d /var/tmp/sell-ladder-apt-test.XXXXXX)
source test/repository/common.bash
check_start "debootstrap, chroot" dists/stable/InRelease
arch=$(dpkg --print-architecture)
root=$work/root
debootstrap=
cleanup() {
  [ -z "$debootstrap" ] || { kill "$debootstrap" 2>/dev/null; wait "$debootstrap" 2>/dev/null; } || true
  stop_server
  ! mountpoint -q "$root/proc" || umount -l "$root/proc"
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
# The fresh Debian, fetched and unpacked while the rest is prepared.
tools/debian-chroot "$suite" "$root" >"$work/debootstrap.log" 2>&1 &
debootstrap=$!

# --- Signatures and keys ---------------------------------------------------
keyring_package=$(tools/release-facts keyring)
keyring=$site/$keyring_package.gpg
foreign_home=$work/foreign-gnupg
foreign_key=$(tools/test-key "$foreign_home" "another key")
foreign() { GNUPGHOME=$foreign_home "$@"; }
foreign gpg --batch --export "$foreign_key" >"$work/foreign.gpg"

signed=("$release/SHA256SUMS.asc $release/SHA256SUMS" "$site/downloads/SHA256SUMS.asc $site/downloads/SHA256SUMS"
  "$site/dists/stable/InRelease" "$site/dists/stable/Release.gpg $site/dists/stable/Release")
for pair in "${signed[@]}"; do
  read -ra files <<<"$pair"
  gpgv --quiet --keyring "$keyring" "${files[@]}" 2>/dev/null ||
    fail "${files[0]} does not verify with the site's keyring"
  if gpgv --quiet --keyring "$work/foreign.gpg" "${files[@]}" 2>/dev/null; then
    fail "${files[0]} verifies with another key"
  fi
done
ok "SHA256SUMS.asc, InRelease and Release.gpg verify with the site's keyring, not with another key's"

tools/check-public-key "$keyring" "$site/sell-ladder-release-key.asc"
foreign gpg --batch --export-secret-keys "$foreign_key" >"$work/foreign-secret.gpg"
if tools/check-public-key "$work/foreign-secret.gpg" 2>/dev/null; then
  fail "check-public-key takes a secret key export for a public one"
fi
ok "the site's key files hold only public key material (and a secret export is caught)"

fingerprint=$(gpg --batch --with-colons --show-keys "$keyring" 2>/dev/null | awk -F: '/^fpr:/ {print $10; exit}')
shown=$(sed -n 's|.*<code id="fingerprint">\([0-9A-F ]*\)</code>.*|\1|p' "$site/index.html" | tr -d ' ')
[ "$fingerprint" = "${SIGNING_KEY^^}" ] && [ "$shown" = "$fingerprint" ] ||
  fail "the site shows the fingerprint '$shown'; its keyring's is '$fingerprint', the release key's ${SIGNING_KEY^^}"
ok "the site shows the full fingerprint of its keyring's key"

# Every architecture's sell-ladder entry names a file of the site whose
# sha256 is the entry's and SHA256SUMS's.
read -ra archs < <(sed -n 's/^Architectures: //p' "$site/dists/stable/Release")
[ ${#archs[@]} -ge 3 ] || fail "the repository has the architectures ${archs[*]}"
for package_arch in "${archs[@]}"; do
  entry=$(awk -v RS= '/^Package: sell-ladder\n/' "$site/dists/stable/main/binary-$package_arch/Packages")
  [ -n "$entry" ] || fail "no sell-ladder in the $package_arch Packages"
  grep -qx "Architecture: $package_arch" <<<"$entry" || fail "the $package_arch entry is for another architecture"
  filename=$(sed -n 's/^Filename: //p' <<<"$entry")
  [ -f "$site/$filename" ] || fail "$package_arch: Filename $filename is no file of the site"
  sum=$(sha256sum "$site/$filename" | cut -d' ' -f1)
  grep -qx "SHA256: $sum" <<<"$entry" || fail "$package_arch: $filename's sha256 is not the entry's"
  grep -qx "$sum  $(basename "$filename")" "$release/SHA256SUMS" || fail "$package_arch: $filename is not in SHA256SUMS"
done
ok "the Packages entries of ${archs[*]} name the files that SHA256SUMS lists"

# --- The repositories to serve ---------------------------------------------
# A copy of the site (hard links) whose repository the caller remakes.
copy_site() {
  cp -al "$1/." "$2/"
  rm -rf "$2/dists"
  cp -a "$1/dists" "$2/dists"
}

# The next release: HEAD with one more changelog entry, dated now; its
# package for this machine, with the others of this release, and the
# repository made and signed as make release makes it.
clone=$work/next
next=$(tools/next-release "$clone")
next_epoch=$("$clone/tools/release-facts" epoch)
(cd "$clone" && DEB_BUILD_OPTIONS=nocheck SOURCE_DATE_EPOCH=$next_epoch tools/build-package) \
  >"$work/next-build.log" 2>&1 || { tail -30 "$work/next-build.log"; fail "the next release did not build"; }
# Its site is made on top of this one's: this release's downloads stay,
# and its Release's indexes under by-hash/.
site_on_top "$clone" "$work/next-site" "$clone/build/package/sell-ladder_${next}_$arch.deb"
SOURCE_DATE_EPOCH=$next_epoch tools/apt-repository "$work/next-site"
for package_arch in "${archs[@]}"; do
  versions=$(awk -v RS= '/^Package: sell-ladder\n/' "$work/next-site/dists/stable/main/binary-$package_arch/Packages" |
    sed -n 's/^Version: //p' | sort -V | xargs)
  expected=$version
  [ "$package_arch" != "$arch" ] || expected="$version $next"
  [ "$versions" = "$expected" ] || fail "the next repository's $package_arch Packages has sell-ladder $versions, not $expected"
done
ok "the next release, $next, is built and in its repository, which keeps $version beside it"

# The next release with one byte of its Packages changed (its version, so
# that apt would offer it as an upgrade if it took it), and its Packages.gz
# gone, so that apt fetches that file: the same size, another sha256.
mkdir "$work/tampered"
copy_site "$work/next-site" "$work/tampered"
packages=$work/tampered/dists/stable/main/binary-$arch/Packages
sed -i "s/^Version: $next\$/Version: ${next%.*}.$((${next##*.} + 1))/" "$packages"
[ "$(cmp -l "$packages" "$work/next-site/dists/stable/main/binary-$arch/Packages" | wc -l)" -eq 1 ] ||
  fail "the tampered Packages differs in other than one byte"
rm "$packages.gz"
# Its copies under by-hash/ too: the changed Packages where the original's
# hash names it, and no Packages.gz.
by_hash=$work/tampered/dists/stable/main/binary-$arch/by-hash/SHA256
rm "$by_hash/$(sha256sum "$work/next-site/dists/stable/main/binary-$arch/Packages.gz" | cut -d' ' -f1)"
cp "$packages" "$by_hash/$(sha256sum "$work/next-site/dists/stable/main/binary-$arch/Packages" | cut -d' ' -f1)"
# The next release's site while it replaces this one.
mkdir "$work/replacing"
copy_site "$work/next-site" "$work/replacing"
cp "$site/dists/stable/InRelease" "$site/dists/stable/Release" "$site/dists/stable/Release.gpg" \
  "$work/replacing/dists/stable/"
# The next release signed by the other key.
mkdir "$work/foreign-signed"
copy_site "$work/next-site" "$work/foreign-signed"
for how in "clear InRelease" "detach Release.gpg"; do
  read -r way file <<<"$how"
  GNUPGHOME=$foreign_home SIGNING_KEY=$foreign_key tools/sign "$way" \
    "$work/foreign-signed/dists/stable/Release" "$work/foreign-signed/dists/stable/$file"
done

# --- A fresh Debian ----------------------------------------------------------
wait "$debootstrap" || { tail -20 "$work/debootstrap.log"; fail "debootstrap failed"; }
debootstrap=
# The answer a user gives apt's "Do you want to continue?"; the site's name;
# the test's CA where a local administrator puts one, which counts only
# once ca-certificates is installed.
printf 'APT::Get::Assume-Yes "true";\n' >"$root/etc/apt/apt.conf.d/90assume-yes"
map_site "$root"
make_ca
mkdir -p "$root/usr/local/share/ca-certificates"
cp "$work/ca/ca.crt" "$root/usr/local/share/ca-certificates/sell-ladder-test-ca.crt"
mount -t proc proc "$root/proc"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

serve "$site"
start_server

# The example, run by the installed program, at the version expected.
test/example/stdout-at "$address" >"$work/example"
installed() {
  local expected=$1 status=0 got
  got=$(in_root dpkg-query -W -f "\${Version}" sell-ladder)
  [ "$got" = "$expected" ] || fail "sell-ladder $got is installed, not $expected"
  in_root sell-ladder <test/example/answers >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq "$(cat test/example/status)" ] && cmp -s "$work/out" "$work/example" &&
    cmp -s "$work/err" test/example/stderr || fail "sell-ladder $expected does not print the example"
}

# README's lines, as root types them: each command's leading "sudo " left out.
as_root() { sed -E 's/(^|&& )sudo /\1/g' <<<"$1"; }
run_line() {
  echo "# $1" >>"$work/apt.log"
  in_root sh -c "cd /root && $(as_root "$1")" >>"$work/apt.log" 2>&1 ||
    { tail -20 "$work/apt.log"; fail "in a fresh $debian: $1 failed"; }
}
mapfile -t site_lines < <(site_block apt-install)
sum=$(sed -n 's/.* SHA256:\([0-9a-f]\{64\}\)$/\1/p' <<<"${site_lines[2]:-}")
[ "$sum" = "$(sha256sum "$(tools/release-file keyring)" | cut -d' ' -f1)" ] ||
  fail "the site's third install line gives no sha256 of the keyring package: ${site_lines[2]:-}"
readme_block "$section" 1
[ "$(printf '%s\n' "${lines[@]//SHA256:SUM/SHA256:$sum}")" = "$(printf '%s\n' "${site_lines[@]}")" ] ||
  fail "the site's install lines are not README's:$(printf '\n  %s' "${site_lines[@]}")"
for pair in 2:apt-upgrade 3:apt-remove; do
  [ "$(readme_text "$section" "${pair%%:*}")" = "$(site_block "${pair#*:}")" ] || fail "the site's #${pair#*:} lines are not README's"
done
ok "the site's install, update and removal lines are README's, with the keyring package's sha256"
for tool in update-ca-certificates curl sudo; do
  ! in_root sh -c "command -v $tool" >/dev/null || fail "the fresh $debian has $tool"
done
install_lines=("${lines[@]}")
[ "${install_lines[-1]}" = "sudo apt install sell-ladder" ] ||
  fail "README's last install line is: ${install_lines[-1]}"
for line in "${install_lines[@]::${#install_lines[@]}-1}"; do
  run_line "${line//SHA256:SUM/SHA256:$sum}"
done
# The repository is set up: apt fetched its indexes by their hashes.
grep -qE '"GET /dists/stable/main/binary-'"$arch"'/by-hash/SHA256/[0-9a-f]{64} HTTP' "$work/server.log" ||
  fail "apt fetched no index by its hash (Acquire-By-Hash)"
ok "apt fetches the repository's indexes by their hashes"
# From here the next release is out: this client read this release's
# indexes and has not updated since, so what it fetches is what they name,
# which the next site keeps.
serve "$work/next-site"
# README's lines for the changelog and the source package, before the
# package is installed (installed, apt would read its own copy of the
# changelog): the changelog from the site, the .dsc and .tar.xz checked
# against the signed Sources index, the site's bytes.
readme_block "$section" 6
[ ${#lines[@]} -eq 2 ] && [ "${lines[0]}" = "apt-get changelog sell-ladder" ] &&
  [ "${lines[1]}" = "apt-get source --download-only sell-ladder" ] ||
  fail "README's changelog and source block is:$(printf '\n  %s' "${lines[@]}")"
in_root sh -c "cd /root && ${lines[0]}" >"$work/changelog" 2>>"$work/apt.log" ||
  fail "in a fresh $debian: ${lines[0]} failed"
# apt's own lines around it: what it fetched, from where.
grep -qE "^Get:1 https://$address sell-ladder $version Changelog" "$work/changelog" ||
  fail "${lines[0]} did not fetch the changelog from the site: $(head -1 "$work/changelog")"
grep -vE '^(Get:[0-9]+ |Fetched )' "$work/changelog" | cmp -s - debian/changelog ||
  { grep -vE '^(Get:[0-9]+ |Fetched )' "$work/changelog" | diff - debian/changelog | head
    fail "${lines[0]} does not show the package's changelog"; }
mkdir "$root/root/fetched"
in_root sh -c "cd /root/fetched && ${lines[1]}" >>"$work/apt.log" 2>&1 ||
  { tail -20 "$work/apt.log"; fail "in a fresh $debian: ${lines[1]} failed"; }
for file in "$(basename "$(tools/release-file source)")" "$(basename "$(tools/release-file source-tarball)")"; do
  cmp -s "$root/root/fetched/$file" "$site/downloads/$file" || fail "${lines[1]} did not fetch the site's $file"
done
rm -rf "$root/root/fetched"
ok "README's ${lines[0]} shows the package's changelog, and ${lines[1]} fetches the source package through the signed Sources"
run_line "${install_lines[-1]}"
installed "$version"
ok "in a fresh $debian, README's lines install sell-ladder $version over HTTPS, and it prints the example"
ok "with the next release out, a client that holds $version's indexes fetches its changelog, its source and its package"

# The next release's site while it replaces this one: the next indexes in
# place, this release's Release and signatures still served, and the files
# of both under by-hash/. A client that reads the old Release fetches the
# indexes it names by their hashes, and updates without a fault.
serve "$work/replacing"
in_root apt-get update >"$work/update.log" 2>&1 || { cat "$work/update.log"; fail "apt-get update failed while the site was replaced"; }
! grep -E '^(E|W):' "$work/update.log" || fail "apt-get update complained while the site was replaced"
installed "$version"
ok "apt-get update takes a site being replaced by the next release, with no hash mismatch"

# apt-get update must not take a bad repository: it says why (an error for a
# file whose hash is wrong; for a signature it cannot check, a warning that
# it keeps the previous index files), and the upgrade after it brings
# nothing.
refused() {
  local folder=$1 reason=$2 what=$3
  serve "$folder"
  in_root apt-get update >"$work/update.log" 2>&1 || true
  grep -E "$reason" "$work/update.log" || { cat "$work/update.log"; fail "apt-get update did not refuse $what"; }
  in_root apt-get upgrade >>"$work/update.log" 2>&1 || true
  installed "$version"
  ok "apt-get update refuses $what, and sell-ladder $version stays"
}
refused "$work/tampered" '^E: Failed to fetch .*/binary-'"$arch"'/(Packages|by-hash/SHA256/[0-9a-f]{64}) +Hash Sum mismatch' \
  "a Packages file with a changed byte"
# Debian 12's apt (gpgv) says NO_PUBKEY; Debian 13's (sqv) "Missing key".
refused "$work/foreign-signed" \
  '(NO_PUBKEY|Missing key [0-9A-F]+,) .*The repository is not updated|The repository is not updated.*(NO_PUBKEY|Missing key [0-9A-F]+,)' \
  "a repository signed by another key"

serve "$work/next-site"
readme_block "$section" 2
[ ${#lines[@]} -eq 1 ] && [[ ${lines[0]} == *" upgrade" ]] || fail "README's update block is: ${lines[*]}"
run_line "${lines[0]}"
installed "$next"
ok "README's update line, ${lines[0]}, brings the next release, $next, which prints the example"

# README's lines that go back a release: the list names both versions,
# and the install of the earlier one asks (a downgrade), as apt asks a
# user at a terminal, who answers yes.
readme_block "$section" 7
[ ${#lines[@]} -eq 2 ] && [ "${lines[0]}" = "apt list --all-versions sell-ladder" ] &&
  [ "${lines[1]}" = "sudo apt install sell-ladder=VERSION" ] ||
  fail "README's block that goes back a release is:$(printf '\n  %s' "${lines[@]}")"
in_root sh -c "${lines[0]}" >"$work/versions" 2>>"$work/apt.log" || fail "in a fresh $debian: ${lines[0]} failed"
for listed in "$version" "$next"; do
  grep -qE "^sell-ladder/stable(,now)? ${listed//./\\.} " "$work/versions" ||
    { cat "$work/versions"; fail "${lines[0]} does not list $listed"; }
done
back=$(as_root "${lines[1]/VERSION/$version}")
mv "$root/etc/apt/apt.conf.d/90assume-yes" "$work/"
echo "# $back, answered y" >>"$work/apt.log"
in_root sh -c "cd /root && $back" <<<y >>"$work/apt.log" 2>&1 ||
  { tail -20 "$work/apt.log"; fail "in a fresh $debian: $back failed"; }
mv "$work/90assume-yes" "$root/etc/apt/apt.conf.d/"
# Debian 12's apt says "1 downgraded", Debian 13's "Downgrading: 1".
grep -qiE '1 downgraded|Downgrading: 1' "$work/apt.log" || fail "$back did not say it downgrades"
installed "$version"
ok "README's ${lines[0]} lists $version and $next, and ${lines[1]} goes back to $version, which prints the example"

# Removal: what the two packages installed, then README's line.
packages="sell-ladder $keyring_package"
# shellcheck disable=SC2086 # the two names
in_root dpkg-query -L $packages | sort -u >"$work/files"
readme_block "$section" 3
[ ${#lines[@]} -eq 1 ] && [[ ${lines[0]} == *" purge $packages" ]] || fail "README's removal block is: ${lines[*]}"
run_line "${lines[0]}"
left=$(in_root dpkg-query -W -f '${Package} ${db:Status-Abbrev}\n' $packages 2>/dev/null || true)
[ -z "$left" ] || fail "after ${lines[0]}, dpkg still knows: $left"
while read -r file; do
  [ ! -f "$root$file" ] && [ ! -L "$root$file" ] || fail "after ${lines[0]}, $file remains"
done <"$work/files"
sources=$(grep -rl "$address" "$root/etc/apt" || true)
[ -z "$sources" ] || fail "after ${lines[0]}, apt still has a source of $address: $sources"
ok "README's removal line, ${lines[0]}, leaves no file, dpkg record or apt source of either package"

# --- A change of key -------------------------------------------------------------
# This release as it was signed when the release key was ed25519: by such
# a key (the old key), its keyring package holding that key alone. The next
# release signed by a new RSA key as make release signs it with
# PREVIOUS_SIGNING_KEY, the old key: apt's indexes by both, its keyring
# package (tools/release/keys) holding both; the one after that by the new
# key alone. README's lines install the first, its update line brings the
# next with no other step, and apt then takes an index signed by the new
# key alone. Both keys are throwaway ones, in a GnuPG home of their own.
change_home=$work/change-gnupg
new_key=$(tools/test-key "$change_home" "the new release key")
in_change() { GNUPGHOME=$change_home "$@"; }
in_change gpg --batch --quiet --passphrase '' --quick-gen-key "the old release key <old@sell-ladder.invalid>" \
  ed25519 sign never 2>/dev/null
old_key=$(in_change gpg --batch --with-colons --list-keys old@sell-ladder.invalid | awk -F: '/^fpr:/ {print $10; exit}')
in_change gpg --batch --export --export-options export-minimal "$old_key" >"$work/old-key.gpg"
tools/build-keyring-package "$work/old-key.gpg" "$work/old-keyring" >>"$work/change.log" 2>&1 ||
  { tail "$work/change.log"; fail "the keyring package of the old key did not build"; }
old_keyring=$work/old-keyring/$(basename "$(tools/release-file keyring)")
(cd "$clone" && in_change env SIGNING_KEY="$new_key" PREVIOUS_SIGNING_KEY="$old_key" tools/release/keys) \
  >>"$work/change.log" 2>&1 || { tail "$work/change.log"; fail "the next release's keys did not build"; }
next_keyring=$clone/$(cd "$clone" && tools/release-file keyring)
# A site of SITE's files with this release's keyring package the old
# key's, and the next's where NEXT is given; its indexes signed as KEY=FPR
# words say.
keyed_site() {
  local from=$1 to=$2 next_package=$3
  shift 3
  mkdir "$to"
  copy_site "$from" "$to"
  rm "$to/downloads/$(basename "$old_keyring")" "$to/$keyring_package.deb"
  cp "$old_keyring" "$to/downloads/"
  cp "${next_package:-$old_keyring}" "$to/$keyring_package.deb"
  [ -z "$next_package" ] || cp "$next_package" "$to/downloads/"
  in_change env SOURCE_DATE_EPOCH="$next_epoch" "$@" tools/apt-repository "$to"
  # Its files a minute older than the next one's, as releases are apart:
  # the server's Last-Modified counts whole seconds, and apt takes the
  # same second for an index it has (304 Not Modified).
  find "$to/dists" -exec touch -h -d "@$((EPOCHSECONDS - 60 * age--))" {} +
}
age=3
keyed_site "$site" "$work/old-key-site" "" SIGNING_KEY="$old_key"
keyed_site "$work/next-site" "$work/changing-site" "$next_keyring" SIGNING_KEY="$new_key" PREVIOUS_SIGNING_KEY="$old_key"
keyed_site "$work/changing-site" "$work/new-key-site" "$next_keyring" SIGNING_KEY="$new_key"
for signature in "InRelease" "Release.gpg Release"; do
  read -ra files <<<"$signature"
  listed=$(cd "$work/changing-site/dists/stable" && in_change gpgv --keyring "$work/old-key.gpg" "${files[@]}" 2>&1 |
    grep -c 'Good signature' || true)
  [ "$listed" -eq 1 ] || fail "the changing release's ${files[0]} has no good signature by the old key"
done

serve "$work/old-key-site"
sum=$(sha256sum "$old_keyring" | cut -d' ' -f1)
for line in "${install_lines[@]}"; do
  run_line "${line//SHA256:SUM/SHA256:$sum}"
done
installed "$version"
serve "$work/changing-site"
readme_block "$section" 2
run_line "${lines[0]}"
installed "$next"
[ "$(in_root dpkg-query -W -f '${Version}' "$keyring_package")" = "$next" ] ||
  fail "README's update line did not bring the next keyring package, which holds the new key"
serve "$work/new-key-site"
in_root apt-get update >"$work/update.log" 2>&1 || { cat "$work/update.log"; fail "apt-get update failed on the new key's index"; }
! grep -E '^(E|W):' "$work/update.log" || fail "apt-get update complained of the index signed by the new key alone"
ok "from $version signed by an ed25519 key, README's update line brings $next signed by the new RSA key and the old, and its keyring; apt then takes an index signed by the new key alone"
readme_block "$section" 3
run_line "${lines[0]}"

# One release alone, from its .deb in the user's folder.
readme_block "$section" 4
[ ${#lines[@]} -eq 1 ] && [[ ${lines[0]} == "sudo apt install ./sell-ladder_*_amd64.deb" ]] ||
  fail "README's block for one release alone is: ${lines[*]}"
cp "$site/downloads/sell-ladder_${version}_$arch.deb" "$root/root/"
run_line "${lines[0]/_amd64.deb/_$arch.deb}"
installed "$version"
ok "README's ${lines[0]} installs that release alone, which prints the example"

# A package built from the source package, README's way for another
# architecture: its block pasted as it stands into one shell, in a fresh
# folder of the site's .dsc, .tar.xz and .asc, with the suite on; the
# package it builds installs and prints the example, and the downloads
# are still the bytes SHA256SUMS lists.
readme_block "$section" 5
[ ${#lines[@]} -eq 4 ] && [[ ${lines[2]} == *"dpkg-buildpackage -us -uc -b" ]] ||
  fail "README's block for another architecture is:$(printf '\n  %s' "${lines[@]}")"
[ "$(readme_text "$section" 5)" = "$(site_block source-build)" ] || fail "the site's #source-build lines are not README's"
in_root apt-get purge -y sell-ladder >>"$work/apt.log" 2>&1
source_files=("$(basename "$(tools/release-file source)")" "$(basename "$(tools/release-file source-tarball)")")
source_files+=("${source_files[1]}.asc")
mkdir "$root/root/source"
for file in "${source_files[@]}"; do
  cp "$site/downloads/$file" "$root/root/source/"
done
echo "# README's block for another architecture, in one shell" >>"$work/apt.log"
in_root sh -ec "cd /root/source
$(as_root "$(readme_text "$section" 5)")" </dev/null >>"$work/apt.log" 2>&1 ||
  { tail -30 "$work/apt.log"; fail "in a fresh $debian, README's block for another architecture failed"; }
installed "$version"
for file in "${source_files[@]}"; do
  grep -qx "$(cd "$root/root/source" && sha256sum "$file")" "$site/downloads/SHA256SUMS" ||
    fail "README's block for another architecture changed the download $file"
done
ok "README's block for another architecture builds sell-ladder $version from the source package, suite on, installs it, and leaves the downloads as SHA256SUMS lists them"
# Debian 13's lintian on the release's packages, which Debian 12's checks
# where they are built (tools/build-package): the two must agree.
if [ "$suite" = trixie ]; then
  in_root apt-get install -y lintian >>"$work/apt.log" 2>&1 || fail "lintian did not install in $debian"
  mkdir "$root/root/lint"
  cp "$site"/downloads/*.deb "$site"/downloads/*.dsc "$site"/downloads/*.tar.xz "$root/root/lint/"
  in_root sh -c 'cd /root/lint && lintian --fail-on error,warning --info *.deb *.dsc' >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "$debian's lintian finds errors or warnings in the release's packages"; }
  ok "$debian's lintian finds no error or warning in the release's packages and source"
fi
echo "all apt repository tests passed in a fresh $debian"
