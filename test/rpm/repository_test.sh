#!/bin/bash
# The signed release's RPM repository as dnf and zypper users meet it. Each
# RPM of the release verifies (rpmkeys -K) against the site's
# RPM-GPG-KEY-sell-ladder. With the site served on 127.0.0.1, dnf installs
# sell-ladder into an empty root (dnf --installroot) from the site's
# sell-ladder.repo alone (its addresses pointed at 127.0.0.1), for x86_64
# and, under qemu-user, aarch64, and zypper does the same (zypper --root
# addrepo URL), and each installed program prints the example. A next
# release (one more changelog entry, built here) arrives with dnf upgrade.
# Before it does, three bad copies of it are refused, and the installed
# program stays as it was: an RPM whose payload has one byte changed, an
# RPM signed by another key (both in repositories signed by the release
# key, so that only the packages' signatures can stop them), and a
# repomd.xml changed after it was signed.
# Usage (as root): SIGNING_KEY=FPR test/rpm/repository_test.sh RELEASE_FOLDER
# SIGNING_KEY is the release's key, in the caller's GnuPG keyring (it signs
# the next release); the other key is made here, in a GNUPGHOME of its own.
set -euo pipefail
release=$(realpath "$1")
cd "$(dirname "$0")/../.."
work=$(mktemp -d /var/tmp/sell-ladder-rpm-test.XXXXXX)
source test/repository/common.bash
check_start "dnf and zypper install into a root of their own" repodata/repomd.xml.asc
cleanup() {
  stop_server
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
sed "s/@SELL_LADDER_SITE@/$address/g" test/example/stdout >"$work/example"

# --- The packages' signatures ------------------------------------------------
rpmdb=$work/rpmdb
rpmkeys --dbpath "$rpmdb" --import "$site/RPM-GPG-KEY-sell-ladder"
rpms=()
while IFS=$'\t' read -r id _ file _; do
  [[ $id == rpm-* ]] || continue
  name=$(basename "$file")
  rpmkeys --dbpath "$rpmdb" --checksig "$release/$name" | grep -q ': digests signatures OK$' ||
    fail "$name does not verify with the site's key"
  rpms+=("$name")
done < <(tools/release-file list)
ok "rpm -K verifies ${rpms[*]} with the site's RPM-GPG-KEY-sell-ladder"

# --- The site on 127.0.0.1 ---------------------------------------------------
# What is served is $work/served, a link to one site or another: the
# release's, then its bad copies, then the next release.
start_server
# A copy of SITE in DEST whose sell-ladder.repo names the local server.
copy_site() {
  cp -a "$1/." "$2/"
  sed -i "s|https://$address/|$local_url|g" "$2/sell-ladder.repo"
}
mkdir "$work/site"
copy_site "$site" "$work/site"
serve "$work/site"

# dnf with no configuration but the site's .repo, fetched as a user would,
# and Fedora's default of failing on a repository it cannot load (Debian's
# dnf would go on without it).
mkdir "$work/repos"
python3 -c "import urllib.request, sys; sys.stdout.buffer.write(urllib.request.urlopen('${local_url}sell-ladder.repo').read())" \
  >"$work/repos/sell-ladder.repo"
dnf_in() {
  local root=$1
  shift
  dnf -y --installroot="$root" --setopt=reposdir="$work/repos" --setopt=cachedir="$root/var/cache/dnf" \
    --releasever=1 --setopt=install_weak_deps=False --setopt=skip_if_unavailable=False --refresh "$@"
}
# The program in ROOT runs the example byte for byte (RUNNER first).
runs_example() {
  local root=$1 what=$2
  shift 2
  local status=0
  "$@" "$root/usr/bin/sell-ladder" <test/example/answers >"$work/out" 2>"$work/err" || status=$?
  cmp -s "$work/out" "$work/example" && [ ! -s "$work/err" ] && [ "$status" = "$(cat test/example/status)" ] ||
    fail "$what does not print the example (status $status): $(head -c 300 "$work/err")"
}
installed() { rpm --root "$1" -q --qf '%{VERSION}' sell-ladder 2>/dev/null; }

# --- dnf and zypper install ---------------------------------------------------
dnf_root=$work/dnf-root
dnf_in "$dnf_root" install sell-ladder >"$work/dnf.log" 2>&1 || { tail -20 "$work/dnf.log"; fail "dnf install failed"; }
[ "$(installed "$dnf_root")" = "$version" ] || fail "dnf installed $(installed "$dnf_root")"
runs_example "$dnf_root" "the program dnf installed"
ok "dnf installs sell-ladder $version from the site's sell-ladder.repo (the key imported from its gpgkey), and it prints the example"

read -ra qemu < <(tools/cross-runner arm64)
aarch64_root=$work/dnf-root-aarch64
dnf_in "$aarch64_root" --forcearch=aarch64 install sell-ladder >"$work/dnf-aarch64.log" 2>&1 ||
  { tail -20 "$work/dnf-aarch64.log"; fail "dnf install for aarch64 failed"; }
[ "$(rpm --root "$aarch64_root" -q --qf '%{ARCH}' sell-ladder)" = aarch64 ] || fail "dnf installed no aarch64 package"
runs_example "$aarch64_root" "the aarch64 program dnf installed" "${qemu[0]}"
ok "dnf installs the aarch64 package, and under qemu-user it prints the example"

zypper_root=$work/zypper-root
zypper_in() { zypper --root "$zypper_root" --non-interactive --gpg-auto-import-keys "$@"; }
{ zypper_in addrepo "${local_url}sell-ladder.repo" && zypper_in install sell-ladder; } >"$work/zypper.log" 2>&1 ||
  { tail -20 "$work/zypper.log"; fail "zypper install failed"; }
[ "$(installed "$zypper_root")" = "$version" ] || fail "zypper installed $(installed "$zypper_root")"
runs_example "$zypper_root" "the program zypper installed"
ok "zypper adds the site's sell-ladder.repo and installs sell-ladder $version, which prints the example"

# --- The next release ----------------------------------------------------------
# HEAD with one more changelog entry, dated now; its x86_64 RPM, signed
# with the release key, beside this release's in a repository made and
# signed as make release makes it.
clone=$work/next
next=$(tools/next-release "$clone")
next_epoch=$("$clone/tools/release-facts" epoch)
(cd "$clone" && export SOURCE_DATE_EPOCH=$next_epoch && tools/preset linux-x86_64 && tools/build-rpm x86_64) \
  >"$work/next-build.log" 2>&1 || { tail -30 "$work/next-build.log"; fail "the next release did not build"; }
next_rpm=sell-ladder-$next-1.x86_64.rpm
# A site with NAME as the next release's RPM, its repository signed.
next_site() {
  local folder=$1 rpm=$2
  mkdir "$folder"
  copy_site "$work/site" "$folder"
  cp "$rpm" "$folder/downloads/$next_rpm"
  SOURCE_DATE_EPOCH=$next_epoch tools/rpm-repository "$folder"
}
cp "$clone/build/rpm/$next_rpm" "$work/$next_rpm"
tools/sign rpm "$work/$next_rpm"
next_site "$work/next-site" "$work/$next_rpm"
ok "the next release, $next, is built, signed and in its repository"

# One byte of the payload changed: the last but one of the file.
cp "$work/$next_rpm" "$work/tampered.rpm"
size=$(stat -c %s "$work/tampered.rpm")
byte=$(od -An -tu1 -j $((size - 2)) -N1 "$work/tampered.rpm" | tr -d ' ')
printf "\\$(printf '%03o' $(((byte + 1) % 256)))" |
  dd of="$work/tampered.rpm" bs=1 seek=$((size - 2)) conv=notrunc status=none
[ "$(cmp -l "$work/tampered.rpm" "$work/$next_rpm" | wc -l)" -eq 1 ] || fail "the tampered RPM differs in other than one byte"
next_site "$work/tampered" "$work/tampered.rpm"
# Signed by another key, which the site does not publish.
foreign_home=$work/foreign-gnupg
foreign_key=$(tools/test-key "$foreign_home" "another key")
cp "$clone/build/rpm/$next_rpm" "$work/foreign.rpm"
GNUPGHOME=$foreign_home SIGNING_KEY=$foreign_key tools/sign rpm "$work/foreign.rpm"
next_site "$work/foreign-signed" "$work/foreign.rpm"
# The next release's repomd.xml changed after it was signed: its revision.
mkdir "$work/changed-repomd"
copy_site "$work/next-site" "$work/changed-repomd"
sed -i "s|<revision>$next_epoch</revision>|<revision>$((next_epoch + 1))</revision>|" \
  "$work/changed-repomd/repodata/repomd.xml"
cmp -s "$work/changed-repomd/repodata/repomd.xml" "$work/next-site/repodata/repomd.xml" &&
  fail "the changed repomd.xml is the signed one"

# Each bad copy: dnf upgrade fails with REASON, and the release stays.
refused() {
  local copy=$1 what=$2 reason=$3
  serve "$work/$copy"
  if dnf_in "$dnf_root" upgrade sell-ladder >"$work/$copy.log" 2>&1; then
    fail "dnf upgrade took $what"
  fi
  grep -qiE "$reason" "$work/$copy.log" || { tail -20 "$work/$copy.log"; fail "dnf refused $what, but not for its signature"; }
  [ "$(installed "$dnf_root")" = "$version" ] || fail "after $what, sell-ladder $(installed "$dnf_root") is installed"
  runs_example "$dnf_root" "the program after $what"
  ok "dnf upgrade refuses $what; $version stays and runs"
}
refused tampered "an RPM with one byte of its payload changed" 'GPG check FAILED|digest|signature'
refused foreign-signed "an RPM signed by another key" 'GPG|key|signature'
refused changed-repomd "a repomd.xml changed after signing" 'GPG|signature|repomd'

serve "$work/next-site"
dnf_in "$dnf_root" upgrade sell-ladder >"$work/upgrade.log" 2>&1 || { tail -20 "$work/upgrade.log"; fail "dnf upgrade failed"; }
[ "$(installed "$dnf_root")" = "$next" ] || fail "dnf upgrade left sell-ladder $(installed "$dnf_root")"
runs_example "$dnf_root" "the upgraded program"
ok "dnf upgrade brings the next release, $next, which prints the example"
echo "rpm repository test: passed"
