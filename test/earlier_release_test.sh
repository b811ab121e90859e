#!/bin/bash
# tools/release/earlier makes a release's downloads on top of the last
# release's site: on a small site of two earlier releases (0.9.1, which
# keeps 0.9.0's folder), every file that site served stays at its address
# with its bytes, the names every release gives (SHA256SUMS, the PKGBUILD)
# are this release's, with 0.9.1's moved to downloads/0.9.1/, the indexes
# 0.9.1's Release names stay under by-hash/, this release's own files are
# left as they were, and the page's list links each earlier release's
# files where they are, newest first. It refuses a site of this release or a later one,
# a site that lost a file its SHA256SUMS lists or changed a byte of one
# that an older release lists, a folder of no release, and a file of this
# release's.
# Usage: earlier_release_test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(tools/release-facts version)
dsc=$(basename "$(tools/release-file source)")
failures=0
failed() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A release's downloads: FOLDER VERSION, a .dsc, a .deb and a PKGBUILD of
# that version's text, and SHA256SUMS of them with its signature.
downloads() {
  local folder=$1 release=$2
  mkdir -p "$folder"
  echo "source $release" >"$folder/${dsc//$version/$release}"
  echo "package $release" >"$folder/sell-ladder_${release}_amd64.deb"
  echo "pkgbuild $release" >"$folder/PKGBUILD"
  (cd "$folder" && sha256sum -- * >SHA256SUMS && echo "signature $release" >SHA256SUMS.asc)
}
# The earlier site: 0.9.1's downloads, 0.9.0's folder and its files, and
# 0.9.1's Release with the one index it names under by-hash/.
earlier_site() {
  local site=$1
  downloads "$site/downloads" 0.9.1
  downloads "$work/0.9.0" 0.9.0
  mkdir "$site/downloads/0.9.0"
  mv "$work/0.9.0/PKGBUILD" "$work/0.9.0/SHA256SUMS" "$work/0.9.0/SHA256SUMS.asc" "$site/downloads/0.9.0/"
  mv "$work/0.9.0"/* "$site/downloads/"
  rmdir "$work/0.9.0"
  mkdir -p "$site/dists/stable/main/binary-amd64/by-hash/SHA256"
  echo "Package: sell-ladder" >"$site/dists/stable/main/binary-amd64/Packages"
  local sum
  sum=$(sha256sum "$site/dists/stable/main/binary-amd64/Packages" | cut -d' ' -f1)
  cp "$site/dists/stable/main/binary-amd64/Packages" "$site/dists/stable/main/binary-amd64/by-hash/SHA256/$sum"
  printf 'Suite: stable\nSHA256:\n %s %8d main/binary-amd64/Packages\n' "$sum" 20 >"$site/dists/stable/Release"
}
# This release's folder, OUT/site/downloads/.
this_release() {
  downloads "$1/site/downloads" "$version"
}

earlier_site "$work/earlier"
this_release "$work/out"
cp -a "$work/out/site/downloads" "$work/own"
if ! tools/release/earlier "$work/out" "$work/earlier" >"$work/log" 2>&1; then
  failed "a release after 0.9.1 was refused: $(cat "$work/log")"
else
  # Every address of the earlier site, with its bytes, where the name is
  # one of an earlier release's alone.
  while read -r file; do
    name=${file#"$work/earlier/"}
    case $name in
      downloads/PKGBUILD | downloads/SHA256SUMS | downloads/SHA256SUMS.asc | dists/stable/Release | \
        dists/stable/main/binary-amd64/Packages) ;;
      *) cmp -s "$file" "$work/out/site/$name" || failed "$name is not kept with its bytes" ;;
    esac
  done < <(find "$work/earlier" -type f)
  for name in PKGBUILD SHA256SUMS SHA256SUMS.asc; do
    cmp -s "$work/earlier/downloads/$name" "$work/out/site/downloads/0.9.1/$name" ||
      failed "0.9.1's $name is not at downloads/0.9.1/$name"
  done
  for file in "$work/own"/*; do
    cmp -s "$file" "$work/out/site/downloads/$(basename "$file")" ||
      failed "this release's own $(basename "$file") changed"
  done
  [ ! -e "$work/out/site/dists/stable/Release" ] || failed "0.9.1's Release was taken for this release's"
  # The page's list: 0.9.1, then 0.9.0, each link a file of the site, each
  # file its SHA256SUMS lists linked.
  list=$(tools/release/earlier --list "$work/out/site/downloads")
  mapfile -t shown < <(grep -o '<li>[0-9.]*:' <<<"$list")
  [ "${shown[*]}" = "<li>0.9.1: <li>0.9.0:" ] || failed "the list shows the releases ${shown[*]}"
  mapfile -t links < <(grep -o 'href="[^"]*"' <<<"$list" | sed 's/^href="//; s/"$//')
  for link in "${links[@]}"; do
    [ -f "$work/out/site/$link" ] || failed "the list links $link, no file of the site"
  done
  for release in 0.9.1 0.9.0; do
    for name in $(cut -d' ' -f3 "$work/out/site/downloads/$release/SHA256SUMS") SHA256SUMS; do
      where=downloads/$name
      [ ! -f "$work/out/site/downloads/$release/$name" ] || where=downloads/$release/$name
      grep -q "<li>$release: .*href=\"$where\"" <<<"$list" || failed "the list does not link $release's $where"
    done
  done
  [ -z "$(tools/release/earlier --list "$work/own")" ] || failed "a release with no earlier one lists some"
fi

# Each row: what the earlier site is made into, and what the step must say.
while IFS='|' read -r what change expected; do
  rm -rf "$work/earlier" "$work/out"
  earlier_site "$work/earlier"
  this_release "$work/out"
  (cd "$work/earlier/downloads" && eval "$change")
  said=$(tools/release/earlier "$work/out" "$work/earlier" 2>&1) && failed "$what was taken: $said"
  [[ $said == *"$expected"* ]] || failed "$what: wanted \"$expected\", the step said: $said"
done <<ROWS
a site of this release|for f in *0.9.1*; do mv "\$f" "\${f//0.9.1/$version}"; done; sed -i "s/0\.9\.1/$version/g" SHA256SUMS|not earlier than this release
a site of a later release|for f in *0.9.1*; do mv "\$f" "\${f//0.9.1/9.9.9}"; done; sed -i "s/0\.9\.1/9.9.9/g" SHA256SUMS|not earlier than this release
a site that lost a file|rm sell-ladder_0.9.1_amd64.deb|sell-ladder_0.9.1_amd64.deb of release 0.9.1 is not kept
a site with a byte of a file changed|echo changed >>sell-ladder_0.9.0_amd64.deb|sell-ladder_0.9.0_amd64.deb of release 0.9.0 is not kept
a site with a folder of no release|mkdir old|downloads/old is a folder of no release
a site with a file of this release|echo x >sell-ladder_${version}_amd64.deb|is both this release's and
no release's site|rm SHA256SUMS|no release's site
ROWS
[ "$failures" -eq 0 ] || exit 1
echo "earlier releases: every address kept with its bytes; a site not earlier, or that lost or changed a file, refused"
