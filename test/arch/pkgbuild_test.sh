#!/bin/bash
# The release's Arch Linux recipe as an Arch user meets it, with the site
# served over HTTPS at its own name (test/repository/common.bash). An
# unprivileged user (nobody; makepkg will not run as root) runs README's
# "Arch Linux" lines, read from README and run as they stand: fetch the
# site's PKGBUILD, read it, makepkg -si. The install that -si asks of sudo
# is done as root, with pacman -U into an empty root: makepkg's PACMAN_AUTH
# (in the user's own makepkg.conf) is a stand-in for sudo that hands the
# command over, and the test runs it with the root's --root and --dbpath,
# answering pacman's question as a user does. The program there prints the
# example, and the package keeps namcap's rules for a static -bin package
# (its licenses in /usr/share/licenses/sell-ladder-bin/ among them). The
# site's .SRCINFO is what makepkg --printsrcinfo prints for its PKGBUILD.
# The next release's PKGBUILD (one more changelog entry, its static program
# built here, its site made on top of this one's) then upgrades it with the
# same lines; every address of the site in this release's PKGBUILD and its
# Scoop and winget manifests is on the next site, a download with the same
# bytes; README's lines that go back a release build this release's
# PKGBUILD from the next site; a
# tarball with one byte changed fails makepkg's sha256 check; README's
# removal line leaves no file and no pacman record. The user's curl and
# makepkg, and pacman, see the root's /etc/hosts and CA bundle (Arch's
# /etc/ssl/certs/ca-certificates.crt: the host's public CAs and the test's
# CA) in place of the host's (test/repository/in_world).
# Usage (as root): test/arch/pkgbuild_test.sh RELEASE_FOLDER
set -euo pipefail
release=$(realpath "$1")
cd "$(dirname "$0")/../.."
work=$(mktemp -d /var/tmp/sell-ladder-arch-test.XXXXXX)
chmod 755 "$work"
source test/repository/common.bash
[ "$(id -u)" -eq 0 ] || fail "needs root (pacman -U --root, and a user of its own)"
[ -f "$site/downloads/PKGBUILD" ] || fail "$site has no downloads/PKGBUILD (make release)"
cleanup() {
  stop_server
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
test/example/stdout-at "$address" >"$work/example"
bundle=/etc/ssl/certs/ca-certificates.crt

serve "$site"
start_server
root=$work/root
new_world "$root" "$bundle"
mkdir -p "$root/var/lib/pacman"
# Arch's own pacman.conf: a local package need not be signed.
printf '[options]\nHoldPkg = pacman glibc\nArchitecture = auto\nSigLevel = Required DatabaseOptional\nLocalFileSigLevel = Optional\n' \
  >"$root/etc/pacman.conf"
pacman_in_root() { pacman --root "$root" --dbpath "$root/var/lib/pacman" --config "$root/etc/pacman.conf" "$@"; }

# The user's home, and its makepkg.conf, whose PACMAN_AUTH hands the
# command to the test (one argument a line) instead of running sudo.
home=$work/home
mkdir -p "$home/.config/pacman"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/sudo-asked"\n' "$work" >"$work/sudo-stand-in"
chmod 755 "$work/sudo-stand-in"
printf 'PACMAN_AUTH=(%s)\n' "$work/sudo-stand-in" >"$home/.config/pacman/makepkg.conf"
chown -R nobody:nogroup "$home"
touch "$work/sudo-asked" && chown nobody:nogroup "$work/sudo-asked"
as_user() {
  "$in_world" "$root" "$bundle" setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i HOME="$home" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 "$@"
}

[ "$(readme_text "Arch Linux" 3)" = "$(site_block arch-remove)" ] || fail "the site's Arch removal line is not README's"
[ "$(readme_text "Arch Linux" 1)" = "$(site_block arch-install)" ] || fail "the site's Arch lines are not README's"
readme_block "Arch Linux" 1
install_lines=("${lines[@]}")
[ ${#install_lines[@]} -eq 3 ] && [ "${install_lines[2]}" = "makepkg -si" ] ||
  fail "README's Arch lines are:$(printf '\n  %s' "${install_lines[@]}")"
# README's install lines in the user's folder FOLDER; then, as root, what
# makepkg -si asked sudo to run, in the root.
install_from_readme() {
  local folder=$home/$1 line
  : >"$work/sudo-asked"
  as_user mkdir -p "$folder"
  for line in "${install_lines[@]}"; do
    echo "# $line" >>"$work/arch.log"
    as_user sh -c "cd '$folder' && $line" </dev/null >>"$work/arch.log" 2>&1 ||
      { tail -20 "$work/arch.log"; fail "as a user: $line failed"; }
  done
  mapfile -t asked <"$work/sudo-asked"
  [ "$(basename "${asked[0]:-}")" = pacman ] && [[ " ${asked[*]} " == *" -U "* ]] ||
    fail "makepkg -si asked sudo for: ${asked[*]}"
  printf 'y\n' | pacman_in_root "${asked[@]:1}" >>"$work/arch.log" 2>&1 ||
    { tail -20 "$work/arch.log"; fail "pacman ${asked[*]:1} failed in the root"; }
}
installed() { pacman_in_root -Q sell-ladder-bin 2>/dev/null | cut -d' ' -f2; }
runs_example() {
  local status=0
  "$root/usr/bin/sell-ladder" <test/example/answers >"$work/out" 2>"$work/err" || status=$?
  cmp -s "$work/out" "$work/example" && [ ! -s "$work/err" ] && [ "$status" = "$(cat test/example/status)" ] ||
    fail "the program pacman installed does not print the example (status $status)"
}

install_from_readme first
[ "$(installed)" = "$version-1" ] || fail "pacman has sell-ladder-bin $(installed), not $version-1"
runs_example
# The rules of namcap (Arch's package checker, not in Debian) that a -bin
# package of a static program meets: its licenses in
# /usr/share/licenses/$pkgname/ (licensepkg), a hardened ELF (elffiles:
# PIE, RELRO, BIND_NOW, no executable stack; tools/release/check-hardening
# reads the same and more), no library it needs and none it depends on
# (dependency), and a versioned provides.
pkgname=$(sed -n 's/^pkgname = //p' "$site/downloads/.SRCINFO")
for license in LICENSE LICENSE-Unicode; do
  cmp -s "$root/usr/share/licenses/$pkgname/$license" "$license" ||
    fail "the package has no /usr/share/licenses/$pkgname/$license of the source's text"
done
tools/release/check-hardening --program "$root/usr/bin/sell-ladder" >>"$work/arch.log" 2>&1 ||
  { tail -3 "$work/arch.log"; fail "the program pacman installed is not hardened"; }
! readelf -dW "$root/usr/bin/sell-ladder" | grep -q '(NEEDED)' || fail "the program pacman installed needs a library"
pacman_in_root -Qi sell-ladder-bin >"$work/info"
grep -qx 'Depends On *: None' "$work/info" || fail "sell-ladder-bin depends on: $(grep '^Depends On' "$work/info")"
grep -qx "Provides *: sell-ladder=$version" "$work/info" ||
  fail "sell-ladder-bin does not provide sell-ladder=$version: $(grep '^Provides' "$work/info")"
ok "as a user, README's Arch lines build sell-ladder-bin $version over HTTPS; pacman -U installs it in an empty root, it prints the example, and it keeps namcap's rules for a static -bin package"

as_user sh -c "cd '$home/first' && makepkg --printsrcinfo" >"$work/srcinfo" 2>>"$work/arch.log" ||
  fail "makepkg --printsrcinfo failed"
cmp -s "$work/srcinfo" "$site/downloads/.SRCINFO" || fail "the site's .SRCINFO is not what makepkg prints for its PKGBUILD"
ok "the site's .SRCINFO is makepkg's for the site's PKGBUILD"

# --- The next release -------------------------------------------------------
clone=$work/next
next=$(tools/next-release "$clone")
next_epoch=$("$clone/tools/release-facts" epoch)
# The static tarballs (the rows linux-CPU) the PKGBUILD names, and it.
mapfile -t tarballs < <(cd "$clone" && tools/release-file fields id path | awk -F'\t' '$1 ~ /^linux-/')
(cd "$clone" && export SOURCE_DATE_EPOCH=$next_epoch && for row in "${tarballs[@]}"; do id=${row%%$'\t'*}; SELL_LADDER_CPU=${id#linux-} tools/preset linux; done &&
  tools/build-arch) >"$work/next-build.log" 2>&1 || { tail -30 "$work/next-build.log"; fail "the next release did not build"; }
# Its site, made on top of this one's.
next_site=$work/next-site
site_on_top "$clone" "$next_site" "$clone/build/arch/PKGBUILD" "$clone/build/arch/.SRCINFO" \
  "${tarballs[@]/#*$'\t'/$clone/}"
serve "$next_site"
install_from_readme first
[ "$(installed)" = "$next-1" ] || fail "after the next release's lines, pacman has sell-ladder-bin $(installed)"
runs_example
ok "the same lines, with the next release's PKGBUILD, upgrade it to $next, which prints the example"

# Every address of this site that this release's PKGBUILD, its Scoop
# manifest and its winget manifests name is served by the next site: a
# download of this release with the same bytes, the rest still there (the
# next release's SHA256SUMS, which Scoop's autoupdate reads; the PKGBUILD's
# ${pkgver} and the Scoop manifest's $version read as this release's).
mapfile -t urls < <(cat "$site/downloads/PKGBUILD" "$site/sell-ladder.json" "$release"/winget/manifests/*/*/*/*/*.yaml |
  grep -oE "https://$address/[^\"' )]*" | sed "s/\\\${pkgver}/$version/g; s/\\\$version/$version/g; s/#.*//" | sort -u)
[ ${#urls[@]} -ge 4 ] || fail "the manifests and the PKGBUILD name only ${urls[*]}"
for url in "${urls[@]}"; do
  file=${url#"https://$address/"}
  [ -n "$file" ] || file=index.html
  [ -f "$next_site/$file" ] || fail "the next site has no $url, which this release's manifests or PKGBUILD name"
  [[ $file != downloads/*"$version"* ]] || cmp -s "$next_site/$file" "$site/$file" || fail "the next site's $url has other bytes"
done
ok "every address of the site in $version's PKGBUILD and Scoop and winget manifests is on the next site, each download the same bytes"

# The next release with its tarball changed by one byte (its middle one).
tampered=$work/tampered-site
mkdir "$tampered"
cp -al "$next_site/." "$tampered/"
tarball=$tampered/downloads/$(basename "$(cd "$clone" && tools/release-file "linux-$(uname -m)")")
cp --remove-destination "$next_site/downloads/$(basename "$tarball")" "$tarball"
python3 -c 'import sys; data = bytearray(open(sys.argv[1], "rb").read()); data[len(data) // 2] ^= 1
open(sys.argv[1], "wb").write(data)' "$tarball"
cmp -s "$tarball" "$next_site/downloads/$(basename "$tarball")" && fail "the tarball did not change"
serve "$tampered"
as_user mkdir -p "$home/tampered"
as_user sh -c "cd '$home/tampered' && curl -fsSLO https://$address/downloads/PKGBUILD && makepkg -si" \
  </dev/null >"$work/tampered.log" 2>&1 && fail "makepkg built from a changed tarball"
grep -q "FAILED" "$work/tampered.log" && grep -qi "validity check" "$work/tampered.log" ||
  { cat "$work/tampered.log"; fail "makepkg refused the changed tarball, but not for its sha256"; }
[ "$(installed)" = "$next-1" ] || fail "after the changed tarball, pacman has sell-ladder-bin $(installed)"
ok "makepkg refuses a tarball with one byte changed (its sha256), and $next stays"

# README's lines that go back a release: the release's own PKGBUILD, which
# the next site keeps in downloads/$version/.
serve "$next_site"
readme_block "Arch Linux" 2
[ ${#lines[@]} -eq 3 ] && [ "${lines[0]}" = "curl -fsSLO https://$address/downloads/VERSION/PKGBUILD" ] ||
  fail "README's Arch lines that go back a release are:$(printf '\n  %s' "${lines[@]}")"
install_lines=("${lines[@]//VERSION/$version}")
install_from_readme back
[ "$(installed)" = "$version-1" ] || fail "after README's lines that go back, pacman has sell-ladder-bin $(installed)"
runs_example
cmp -s "$home/back/PKGBUILD" "$site/downloads/PKGBUILD" || fail "the PKGBUILD of $version on the next site is not the one $version published"
ok "README's lines that go back a release build $version's PKGBUILD from the next site, and pacman goes back to $version"

# --- Removal -----------------------------------------------------------------
readme_block "Arch Linux" 3
[ ${#lines[@]} -eq 1 ] && [[ ${lines[0]} == "sudo pacman -R"* ]] || fail "README's Arch removal block is: ${lines[*]}"
files=$(pacman_in_root -Qlq sell-ladder-bin)
read -ra removal <<<"${lines[0]#sudo pacman }"
printf 'y\n' | pacman_in_root "${removal[@]}" >>"$work/arch.log" 2>&1 || { tail -20 "$work/arch.log"; fail "${lines[0]} failed"; }
! pacman_in_root -Q sell-ladder-bin >/dev/null 2>&1 || fail "after ${lines[0]}, pacman still has sell-ladder-bin"
while read -r file; do
  [ -d "$root$file" ] || [ ! -e "$root$file" ] || fail "after ${lines[0]}, $file remains"
done <<<"$files"
ok "README's ${lines[0]} leaves no file and no pacman record"
echo "arch package test: passed"
