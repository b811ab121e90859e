#!/bin/bash
# The signed release's RPM repository as dnf and zypper users meet it. Each
# RPM of the release verifies (rpmkeys -K) against the site's
# RPM-GPG-KEY-sell-ladder, and its changelog is debian/changelog's. Then a user's whole path, with the site served
# over HTTPS at its own name (test/repository/common.bash), in empty roots:
# README's "Fedora, RHEL, openSUSE" lines, read from README and run as they
# stand, with dnf 4 (dnf --installroot) and zypper (zypper --root), answered
# as a user answers their questions: each installs sell-ladder, which
# prints the example. The next release (one more changelog entry, built
# here) then arrives with README's update lines, which have no --refresh:
# with zypper once its repo.refresh.delay has passed (autorefresh), and with
# dnf once the metadata it fetched is older than the .repo's
# metadata_expire, and not before (the clock moved on with libfaketime).
# Before it, a packaging revision of this release (the RPM recipe's
# Release raised, with its own changelog entry) builds and is an upgrade.
# The next release's repository keeps this release beside it: a dnf that
# fetched this release's metadata installs this release from it, within
# metadata_expire, and README's lines go back from the next release to
# this one, with dnf downgrade and zypper install --oldpackage.
# A change of key from an ed25519 one (the release key once was): this
# release installed with the old key, the next, signed by the release key,
# arrives with README's update lines, dnf and zypper taking the new key
# from the site as they ask.
# README's removal lines then leave no file, rpm record (the imported key
# included) or repository of sell-ladder. Each root
# stands for its system: the host's dnf, zypper, curl and gpg run in a
# mount namespace where the root's /etc/hosts (the site's name mapped to
# 127.0.0.1) and its CA bundle, where that system ships it (Fedora's
# /etc/pki/tls/certs/ca-bundle.crt, openSUSE's /etc/ssl/ca-bundle.pem: the
# host's public CAs and the test's CA), stand in the host's. dnf's
# config-manager is Fedora's dnf-plugins-core, unpacked here from Debian's
# package (which cannot be installed beside zypper). dnf 5's lines need
# dnf 5, which Debian 12 lacks. Beside that path, with the test's own dnf
# calls: dnf installs the aarch64 package (run under qemu-user), and three
# bad copies of the next release are refused, the installed program
# staying as it was: an RPM whose payload has one byte changed, an RPM
# signed by another key (both in repositories signed by the release key,
# so that only the packages' signatures can stop them), and a repomd.xml
# changed after it was signed.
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
test/example/stdout-at "$address" >"$work/example"

# --- The packages' signatures ------------------------------------------------
rpmdb=$work/rpmdb
rpmkeys --dbpath "$rpmdb" --import "$site/RPM-GPG-KEY-sell-ladder"
rpms=()
while IFS=$'\t' read -r id file; do
  [[ $id == rpm-* ]] || continue
  name=$(basename "$file")
  rpmkeys --dbpath "$rpmdb" --checksig "$release/$name" | grep -q ': digests signatures OK$' ||
    fail "$name does not verify with the site's key"
  rpms+=("$name")
done < <(tools/release-file fields id path)
ok "rpm -K verifies ${rpms[*]} with the site's RPM-GPG-KEY-sell-ladder"

# Each RPM's changelog is the release notes of debian/changelog: an entry
# VERSION-1 a release, its items those of the changelog's entry.
for name in "${rpms[@]}"; do
  rpm -qp --nosignature --changelog "$release/$name" >"$work/rpm-changelog"
  head -1 "$work/rpm-changelog" | grep -q -- " - $version-1\$" ||
    fail "$name's changelog begins: $(head -1 "$work/rpm-changelog")"
  diff <(sed -n 's/^- //p' "$work/rpm-changelog") \
    <(dpkg-parsechangelog -l debian/changelog --all -S Changes | sed -n 's/^ *\* //p') >/dev/null ||
    fail "$name's changelog items are not debian/changelog's"
done
ok "the RPMs' changelogs are debian/changelog's entries, as VERSION-1"

# --- The site over HTTPS, and the roots --------------------------------------
# What is served is $work/served, a link to one site or another: the
# release's, then its bad copies, then the next release.
serve "$site"
start_server
answer=$PWD/test/repository/answer.py
# What a user answers dnf (the transaction, a key to import) and zypper (a
# key to trust: always, where it offers to trust it for now too or not;
# the transaction).
dnf_answers=('Is this ok \[y/N\]: $=y')
zypper_answers=('\[r/(t/)?a/\?\] \(r\): $=a' '\(y\): $=y')
fedora_bundle=/etc/pki/tls/certs/ca-bundle.crt
opensuse_bundle=/etc/ssl/ca-bundle.pem
# Fedora's dnf.conf, and its config-manager.
fedora_root() {
  new_world "$1" "$fedora_bundle"
  mkdir -p "$1/etc/dnf" "$1/etc/yum.repos.d"
  printf '[main]\ngpgcheck=True\ninstallonly_limit=3\nclean_requirements_on_remove=True\nbest=False\nskip_if_unavailable=False\n' \
    >"$1/etc/dnf/dnf.conf"
}
plugins=$work/dnf-plugins-core
(cd "$work" && apt-get download dnf-plugins-core >/dev/null 2>&1) || fail "apt-get download dnf-plugins-core failed"
dpkg-deb -x "$work"/dnf-plugins-core_*.deb "$plugins"
python_lib=$plugins/usr/lib/python3/dist-packages
# config-manager alone, as Fedora installs it (the package's other plugins,
# versionlock among them, are packages of their own there).
mkdir "$work/dnf-plugins"
cp "$python_lib/dnf-plugins/config_manager.py" "$work/dnf-plugins/"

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
# After WHAT, ROOT has sell-ladder VERSION, which prints the example.
holds() {
  local root=$1 expected=$2 what=$3
  [ "$(installed "$root")" = "$expected" ] || fail "after $what, sell-ladder $(installed "$root") is installed, not $expected"
  runs_example "$root" "the program after $what"
}

# README's line run in ROOT (of BUNDLE), from the user's folder, at a
# terminal, where the user answers its questions as the rules of the array
# `answers` say (test/repository/answer.py; dnf imports a package's key
# only when asked at a terminal, zypper discards what was typed before it
# asks): the package manager and
# rpm given the root (and dnf the plugins' folder), a path under /etc
# given the root before it, and sudo left out, as a root shell has it.
readme_line() {
  local root=$1 bundle=$2 line=${3//KEYID/$keyid} command
  line=${line//VERSION/$version}
  command=${line#sudo }
  command=$(sed -E "s|^dnf |dnf --installroot=$root --setopt=pluginpath=$work/dnf-plugins |;
    s|^zypper |zypper --root $root |; s|^rpm |rpm --root $root |; s|^rm /|rm $root/|" <<<"$command")
  echo "# $line" >>"$work/journey.log"
  mkdir -p "$work/user"
  (cd "$work/user" && env PYTHONPATH="$python_lib" ${clock[@]+"${clock[@]}"} "$answer" 300 \
    ${answers[@]+"${answers[@]}"} -- "$in_world" "$root" "$bundle" sh -c "$command") >>"$work/journey.log" 2>&1 ||
    { tail -20 "$work/journey.log"; fail "$line failed in $root"; }
}
# A command and its options that run the lines on a later clock (none: now).
clock=()
readme_blocks() { readme_text "Fedora, RHEL, openSUSE" "$1"; }
# Block NUMBER of README's section run in ROOT, line by line.
run_block() {
  local number=$1 root=$2 bundle=$3 line
  readme_blocks "$number" | grep -q . || fail "README's RPM section has no block $number"
  while IFS= read -r line; do
    readme_line "$root" "$bundle" "$line"
  done < <(readme_blocks "$number")
}
# README's blocks in order: the key, dnf 5, dnf 4, zypper, dnf's update,
# zypper's, dnf's way back a release, zypper's, dnf's removal, zypper's.
for pair in "1:curl " "2:sudo dnf config-manager addrepo" "3:sudo dnf config-manager --add-repo" \
  "4:sudo zypper addrepo" "5:sudo dnf upgrade" "6:sudo zypper update" "7:sudo dnf downgrade sell-ladder" \
  "8:zypper search --details sell-ladder" "9:sudo dnf remove" "10:sudo zypper remove sell-ladder"; do
  readme_blocks "${pair%%:*}" | head -1 | grep -q "^${pair#*:}" ||
    fail "README's RPM block ${pair%%:*} does not begin with ${pair#*:}: $(readme_blocks "${pair%%:*}" | head -1)"
done
fingerprint=${SIGNING_KEY^^}
keyid=${fingerprint: -8}
keyid=${keyid,,}
for pair in 1:rpm-key 2:dnf5-install 3:dnf4-install 4:zypper-install 5:dnf-upgrade 6:zypper-upgrade \
  9:dnf-remove 10:zypper-remove; do
  [ "$(readme_blocks "${pair%%:*}" | sed "s/KEYID/$keyid/")" = "$(site_block "${pair#*:}")" ] ||
    fail "the site's lines #${pair#*:} are not README's block ${pair%%:*}: $(site_block "${pair#*:}")"
done
ok "the site's RPM lines are README's, with the key's id"

# --- README's lines: install ---------------------------------------------------
dnf_root=$work/dnf-root
fedora_root "$dnf_root"
answers=()
run_block 1 "$dnf_root" "$fedora_bundle"
gpg --batch --with-colons --show-keys "$work/user/RPM-GPG-KEY-sell-ladder" 2>/dev/null | grep -qx "fpr:::::::::$fingerprint:" ||
  fail "the fetched RPM-GPG-KEY-sell-ladder does not show the release key's fingerprint"
# Both of dnf's questions (the transaction, the key) answered yes.
answers=("${dnf_answers[@]}")
run_block 3 "$dnf_root" "$fedora_bundle"
holds "$dnf_root" "$version" "README's dnf install"
ok "README's dnf 4 lines install sell-ladder $version over HTTPS (the key imported once asked), and it prints the example"

# A real system has packages of its own: one that holds nothing stands for
# them (libsolv's rpmdb2solv, which zypper runs after each transaction,
# fails on a database that its reference names packages of and that is
# then empty, as the root's would be once sell-ladder is removed).
mkdir -p "$work/base/SPECS"
printf 'Name: system-base\nVersion: 1\nRelease: 1\nSummary: The packages of a system\nLicense: MIT\nBuildArch: noarch\n%%description\nThe packages a system has.\n%%files\n' \
  >"$work/base/SPECS/base.spec"
rpmbuild -bb --define "_topdir $work/base" "$work/base/SPECS/base.spec" >"$work/base.log" 2>&1 ||
  { tail "$work/base.log"; fail "the stand-in system package did not build"; }
zypper_root=$work/zypper-root
new_world "$zypper_root" "$opensuse_bundle"
rpm --root "$zypper_root" -i "$work"/base/RPMS/noarch/system-base-1-1.noarch.rpm 2>/dev/null
# zypper's questions: trust the key always, then go on.
answers=("${zypper_answers[@]}")
run_block 4 "$zypper_root" "$opensuse_bundle"
holds "$zypper_root" "$version" "README's zypper install"
ok "README's zypper lines install sell-ladder $version over HTTPS (the key trusted once asked), and it prints the example"

# --- The test's own dnf: aarch64, and the bad copies ------------------------------
mkdir -p "$work/repos"
cp "$dnf_root/etc/yum.repos.d/sell-ladder.repo" "$work/repos/"
checks_root=$work/dnf-checks-root
new_world "$checks_root" "$fedora_bundle"
dnf_in() {
  local root=$1
  shift
  "$in_world" "$checks_root" "$fedora_bundle" dnf -y --installroot="$root" --setopt=reposdir="$work/repos" \
    --setopt=cachedir="$root/var/cache/dnf" --releasever=1 --setopt=install_weak_deps=False \
    --setopt=skip_if_unavailable=False "$@"
}
dnf_in "$checks_root" --refresh install sell-ladder >"$work/dnf.log" 2>&1 || { tail -20 "$work/dnf.log"; fail "dnf install failed"; }

read -ra qemu < <(tools/cross-runner arm64)
aarch64_root=$work/dnf-root-aarch64
dnf_in "$aarch64_root" --refresh --forcearch=aarch64 install sell-ladder >"$work/dnf-aarch64.log" 2>&1 ||
  { tail -20 "$work/dnf-aarch64.log"; fail "dnf install for aarch64 failed"; }
[ "$(rpm --root "$aarch64_root" -q --qf '%{ARCH}' sell-ladder)" = aarch64 ] || fail "dnf installed no aarch64 package"
runs_example "$aarch64_root" "the aarch64 program dnf installed" "${qemu[0]}"
ok "dnf installs the aarch64 package, and under qemu-user it prints the example"
# A client that fetched this release's metadata and installs later, once
# the next release is out, within the metadata's metadata_expire.
held_root=$work/dnf-held-root
dnf_in "$held_root" makecache >"$work/dnf-held.log" 2>&1 || { tail -20 "$work/dnf-held.log"; fail "dnf makecache failed"; }

# --- The next release ----------------------------------------------------------
# HEAD with one more changelog entry, dated now; its x86_64 RPM, signed
# with the release key, beside this release's in a repository made and
# signed as make release makes it.
clone=$work/next
next=$(tools/next-release "$clone")
next_epoch=$("$clone/tools/release-facts" epoch)
cpu=$(uname -m)
(cd "$clone" && export SOURCE_DATE_EPOCH=$next_epoch && SELL_LADDER_CPU=$cpu tools/preset linux && tools/build-rpm "$cpu") \
  >"$work/next-build.log" 2>&1 || { tail -30 "$work/next-build.log"; fail "the next release did not build"; }
next_rpm=$(cd "$clone" && basename "$(tools/release-file "rpm-$cpu")")
# A site with NAME as the next release's RPM, its repository signed.
next_site() {
  local folder=$1 rpm=$2
  mkdir "$folder"
  cp -a "$site/." "$folder/"
  cp "$rpm" "$folder/downloads/$next_rpm"
  SOURCE_DATE_EPOCH=$next_epoch tools/rpm-repository "$folder"
}
cp "$clone/build/rpm/$next_rpm" "$work/$next_rpm"
tools/sign rpm "$work/$next_rpm"
next_site "$work/next-site" "$work/$next_rpm"
ok "the next release, $next, is built, signed and in its repository"
serve "$work/next-site"
dnf_in "$held_root" install sell-ladder >>"$work/dnf-held.log" 2>&1 ||
  { tail -20 "$work/dnf-held.log"; fail "with $next out, dnf with $version's metadata could not install"; }
holds "$held_root" "$version" "dnf install with $version's metadata, $next out"
ok "with $next out, dnf that holds $version's metadata (not expired) installs $version from the site"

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
cp -a "$work/next-site/." "$work/changed-repomd/"
sed -i "s|<revision>$next_epoch</revision>|<revision>$((next_epoch + 1))</revision>|" \
  "$work/changed-repomd/repodata/repomd.xml"
cmp -s "$work/changed-repomd/repodata/repomd.xml" "$work/next-site/repodata/repomd.xml" &&
  fail "the changed repomd.xml is the signed one"

# Each bad copy: dnf upgrade fails with REASON, and the release stays.
refused() {
  local copy=$1 what=$2 reason=$3
  serve "$work/$copy"
  if dnf_in "$checks_root" --refresh upgrade sell-ladder >"$work/$copy.log" 2>&1; then
    fail "dnf upgrade took $what"
  fi
  grep -qiE "$reason" "$work/$copy.log" || { tail -20 "$work/$copy.log"; fail "dnf refused $what, but not for its signature"; }
  holds "$checks_root" "$version" "$what"
  ok "dnf upgrade refuses $what; $version stays and runs"
}
refused tampered "an RPM with one byte of its payload changed" 'GPG check FAILED|digest|signature'
refused foreign-signed "an RPM signed by another key" 'GPG|key|signature'
refused changed-repomd "a repomd.xml changed after signing" 'GPG|signature|repomd'

# A packaging-only fix: the same version, the RPM recipe's Release raised,
# with an entry of its own at the top of the changelog. Its RPM is named by
# the revision, says it, and rpm takes it as an upgrade of what is
# installed.
revision=$work/revision
git clone -q "$PWD" "$revision"
recipe=$revision/rpm/sell-ladder.spec.in
sed -i 's/^Release: *1$/Release:        2/' "$recipe"
entry="* $(LC_ALL=C date -u -d "@$(tools/release-facts epoch)" '+%a %b %d %Y') $(tools/release-facts maintainer) - $version-2"
sed -i "s/^%changelog\$/%changelog\n$entry\n- The package alone is mended; the program is the same.\n/" "$recipe"
(cd "$revision" && SELL_LADDER_CPU=$cpu tools/preset linux && tools/build-rpm "$cpu") >"$work/revision-build.log" 2>&1 ||
  { tail -30 "$work/revision-build.log"; fail "the packaging revision did not build"; }
revision_rpm=$revision/$(cd "$revision" && tools/release-file "rpm-$cpu")
[ "$(basename "$revision_rpm")" = "sell-ladder-$version-2.$cpu.rpm" ] && [ -f "$revision_rpm" ] ||
  fail "the packaging revision's RPM is $(basename "$revision_rpm")"
[ "$(rpm -qp --nosignature --qf '%{VERSION}-%{RELEASE}' "$revision_rpm")" = "$version-2" ] ||
  fail "the packaging revision's RPM is not $version-2"
rpm -qp --nosignature --changelog "$revision_rpm" | head -1 | grep -q -- "- $version-2\$" ||
  fail "the packaging revision's changelog does not begin with its own entry"
rpm --root "$checks_root" -U --test --nosignature "$revision_rpm" >"$work/revision-upgrade.log" 2>&1 ||
  { cat "$work/revision-upgrade.log"; fail "rpm does not take $version-2 as an upgrade of $version-1"; }
ok "a packaging revision of $version builds as $version-2, rpmlint passing, with its own changelog entry, and rpm takes it as an upgrade"

# --- README's lines: the next release, then removal ------------------------------
serve "$work/next-site"
expire=$(sed -n 's/^metadata_expire=\([0-9]*\)h$/\1/p' "$dnf_root/etc/yum.repos.d/sell-ladder.repo")
[ -n "$expire" ] && [ "$expire" -le 24 ] || fail "sell-ladder.repo has no metadata_expire of at most a day, in hours"
answers=("${dnf_answers[@]}")
run_block 5 "$dnf_root" "$fedora_bundle"
[ "$(installed "$dnf_root")" = "$version" ] ||
  fail "dnf upgrade took the next release before its metadata expired, which README does not say"
# The same line once the metadata is older than metadata_expire: the clock
# moved on, the files' times as they are (libfaketime's stat would move
# them too). Later steps in this root keep that clock: time does not go back.
dnf_later=(NO_FAKE_STAT=1 faketime -f "+$((expire * 3600 + 60))s")
clock=("${dnf_later[@]}")
answers=("${dnf_answers[@]}")
run_block 5 "$dnf_root" "$fedora_bundle"
clock=()
line=$(readme_blocks 5)
holds "$dnf_root" "$next" "dnf upgrade ${expire} hours on"
ok "README's $line brings the next release, $next, once the metadata is ${expire} hours old (not before), and it prints the example"

# zypper's, once its repo.refresh.delay has passed since it last looked,
# at the install: libzypp's default, in minutes, which openSUSE's zypp.conf
# keeps (Debian's zypper has no zypp.conf).
delay=10
answers=("${zypper_answers[@]}")
zypper_later=(NO_FAKE_STAT=1 faketime -f "+$((delay * 60 + 60))s")
clock=("${zypper_later[@]}")
run_block 6 "$zypper_root" "$opensuse_bundle"
clock=()
holds "$zypper_root" "$next" "zypper update"
ok "README's zypper update brings the next release, $next, once $delay minutes have passed, and it prints the example"

# README's block NUMBER in the dnf or zypper root ROOT (MANAGER), answered
# as a user answers that package manager, on the clock its update moved
# on to: time does not go back.
later_block() {
  local manager=$1 number=$2 root=$3 bundle
  case $manager in
    dnf) answers=("${dnf_answers[@]}") clock=("${dnf_later[@]}") bundle=$fedora_bundle ;;
    zypper) answers=("${zypper_answers[@]}") clock=("${zypper_later[@]}") bundle=$opensuse_bundle ;;
  esac
  run_block "$number" "$root" "$bundle"
  clock=()
}

# README's lines that go back a release, each asked and answered yes.
later_block dnf 7 "$dnf_root"
holds "$dnf_root" "$version" "$(readme_blocks 7)"
before=$(wc -l <"$work/journey.log")
later_block zypper 8 "$zypper_root"
for listed in "$version" "$next"; do
  # Its table, as zypper draws it at a terminal, its colours left out.
  tail -n +"$before" "$work/journey.log" | sed 's/\x1b\[[0-9;]*m//g' |
    grep -qE "\| *sell-ladder *\|.*\| *${listed//./\\.}-1 *\|" ||
    fail "README's $(readme_blocks 8 | head -1) does not list $listed"
done
holds "$zypper_root" "$version" "$(readme_blocks 8 | tail -1)"
ok "README's $(readme_blocks 7), and $(readme_blocks 8 | head -1) then $(readme_blocks 8 | tail -1), go back from $next to $version, which prints the example"

# --- A change of key ---------------------------------------------------------------
# This release as it was signed when the release key was ed25519: its RPMs,
# its repomd.xml and its key files by such a key (the old key, a throwaway
# one in a GnuPG home of its own). README's dnf and zypper lines install it
# in roots of their own, taking the old key when asked; the next release,
# signed by the release key, then arrives with README's update lines, each
# package manager asking to take the new key from the site's key file and
# told yes, as a user at a terminal does: no other step.
old_home=$work/old-key-gnupg
mkdir -m 700 "$old_home"
GNUPGHOME=$old_home gpg --batch --quiet --passphrase '' --quick-gen-key "the old key <old@sell-ladder.invalid>" \
  ed25519 sign never 2>/dev/null
old_key=$(GNUPGHOME=$old_home gpg --batch --with-colons --list-keys old@sell-ladder.invalid | awk -F: '/^fpr:/ {print $10; exit}')
old_site=$work/old-key-site
mkdir "$old_site"
cp -a "$site/." "$old_site/"
for name in "${rpms[@]}"; do
  rpmsign --delsign "$old_site/downloads/$name" >/dev/null 2>&1
  GNUPGHOME=$old_home SIGNING_KEY=$old_key tools/sign rpm "$old_site/downloads/$name"
done
for file in RPM-GPG-KEY-sell-ladder repodata/repomd.xml.key; do
  GNUPGHOME=$old_home gpg --batch --armor --export --export-options export-minimal "$old_key" >"$old_site/$file"
done
GNUPGHOME=$old_home SIGNING_KEY=$old_key tools/rpm-repository "$old_site"
# rpm keeps an EdDSA header signature where it keeps a DSA one.
rpm -qp --nosignature --qf '%{DSAHEADER:pgpsig}' "$old_site/downloads/${rpms[0]}" | grep -qi "${old_key: -16}" ||
  fail "the old key's copy of ${rpms[0]} is not signed by the old key"
serve "$old_site"
change_dnf_root=$work/change-dnf-root
fedora_root "$change_dnf_root"
answers=("${dnf_answers[@]}")
run_block 3 "$change_dnf_root" "$fedora_bundle"
holds "$change_dnf_root" "$version" "README's dnf install, signed by the old key"
change_zypper_root=$work/change-zypper-root
new_world "$change_zypper_root" "$opensuse_bundle"
rpm --root "$change_zypper_root" -i "$work"/base/RPMS/noarch/system-base-1-1.noarch.rpm 2>/dev/null
answers=("${zypper_answers[@]}")
run_block 4 "$change_zypper_root" "$opensuse_bundle"
holds "$change_zypper_root" "$version" "README's zypper install, signed by the old key"
serve "$work/next-site"
later_block dnf 5 "$change_dnf_root"
holds "$change_dnf_root" "$next" "README's dnf upgrade, from the old key to the new"
later_block zypper 6 "$change_zypper_root"
holds "$change_zypper_root" "$next" "README's zypper update, from the old key to the new"
for root in "$change_dnf_root" "$change_zypper_root"; do
  rpm --root "$root" -q "gpg-pubkey-$keyid" >/dev/null 2>&1 || fail "$root did not take the new key"
done
ok "from $version signed by an ed25519 key, README's dnf and zypper update lines bring $next signed by the release key, taking its key from the site when asked"

# Nothing of sell-ladder left in ROOT after README's removal block NUMBER.
removed() {
  local number=$1 root=$2 bundle=$3 files
  files=$(rpm --root "$root" -ql sell-ladder)
  run_block "$number" "$root" "$bundle"
  ! rpm --root "$root" -q sell-ladder >/dev/null 2>&1 || fail "after README's removal lines, rpm still has sell-ladder"
  ! rpm --root "$root" -q "gpg-pubkey-$keyid" >/dev/null 2>&1 || fail "after README's removal lines, rpm still has the key"
  while read -r file; do
    [ ! -f "$root$file" ] || fail "after README's removal lines, $file remains"
  done <<<"$files"
  ! grep -rqs "$address" "$root/etc/yum.repos.d" "$root/etc/zypp/repos.d" ||
    fail "after README's removal lines, a repository of $address remains"
}
answers=("${dnf_answers[@]}")
clock=("${dnf_later[@]}")
removed 9 "$dnf_root" "$fedora_bundle"
answers=("${zypper_answers[@]}")
clock=("${zypper_later[@]}")
removed 10 "$zypper_root" "$opensuse_bundle"
clock=()
ok "README's removal lines leave no file, rpm record or repository of sell-ladder, with dnf and with zypper"
echo "rpm repository test: passed"
