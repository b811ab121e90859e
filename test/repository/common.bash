# What the apt and RPM repository tests share; each sources this from the
# project's root with `release` (the release folder) and `work` (its scratch
# folder) set. It gives the release's site, version and address, fail and
# ok, the checks every such test starts with, the next release's site made
# on top of this one's, and the site served on 127.0.0.1.

site=$release/site
version=$(tools/release-facts version)
address=$(tools/release-facts site)
fail() { echo "FAILED: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

# Stops unless run as root (`why` says what for), with SIGNING_KEY a
# fingerprint, on a signed release: one whose site has `signed_file`.
check_start() {
  local why=$1 signed_file=$2
  [ "$(id -u)" -eq 0 ] || fail "needs root ($why)"
  [[ ${SIGNING_KEY:-} =~ ^[0-9A-Fa-f]{40}$ ]] || fail "SIGNING_KEY is not the release key's fingerprint"
  [ -f "$site/$signed_file" ] || fail "$site is no signed release (make release SIGNING_KEY=...)"
}

# site_on_top CLONE TO FILE...: the next release's site TO as make release
# makes it with PREVIOUS_SITE, this release's site: FILE... its own
# downloads, with their SHA256SUMS, made on top of this site's by the
# next release's step (CLONE's tools/release/earlier), then the rest of
# this site as it stands (hard links) but its apt indexes, of which the
# step kept what the next site needs.
site_on_top() {
  local clone=$1 to=$2 sums
  shift 2
  mkdir -p "$work/next-release/site/downloads"
  cp "$@" "$work/next-release/site/downloads/"
  sums=$(cd "$work/next-release/site/downloads" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort |
    xargs sha256sum --)
  printf '%s\n' "$sums" >"$work/next-release/site/downloads/SHA256SUMS"
  "$clone/tools/release/earlier" "$work/next-release" "$site" >>"$work/next-build.log" 2>&1 ||
    { tail "$work/next-build.log"; fail "the next release's site could not be made on top of this one's"; }
  mv "$work/next-release/site" "$to"
  rm -r "$work/next-release"
  local file
  for file in "$site"/*; do
    case $(basename "$file") in downloads | dists) ;; *) cp -al "$file" "$to/" ;; esac
  done
}

# The site as the world serves it: over HTTPS at its own name, which the
# test's roots map to 127.0.0.1 in their /etc/hosts, with a certificate for
# that name from a throwaway CA, $work/ca/ca.crt, which a root trusts as it
# trusts a public one (trust_site_ca).
# serve DIR: what the server serves from now on, through the link
# $work/served. start_server starts it on 127.0.0.1:443, in `server`;
# stop_server stops it, and the GnuPG agent of another key made in
# $work/foreign-gnupg, if any (for cleanup).
serve() { ln -sfn "$1" "$work/served"; }
make_ca() {
  local ca=$work/ca
  mkdir -p "$ca"
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
    -subj "/CN=sell-ladder test CA" -addext basicConstraints=critical,CA:TRUE \
    -addext keyUsage=critical,keyCertSign,cRLSign -keyout "$ca/ca.key" -out "$ca/ca.crt" 2>/dev/null
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=$address" \
    -keyout "$ca/site.key" -out "$ca/site.csr" 2>/dev/null
  printf 'subjectAltName=DNS:%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$address" >"$ca/site.ext"
  openssl x509 -req -in "$ca/site.csr" -CA "$ca/ca.crt" -CAkey "$ca/ca.key" -CAcreateserial -days 30 \
    -extfile "$ca/site.ext" -out "$ca/site.crt" 2>/dev/null
}
start_server() {
  [ -f "$work/ca/site.crt" ] || make_ca
  python3 -u test/repository/https_server.py "$work/served" "$work/ca/site.crt" "$work/ca/site.key" \
    >"$work/server.log" 2>&1 &
  server=$!
  for _ in $(seq 100); do
    ! grep -qx serving "$work/server.log" || return 0
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  fail "the site's server did not start on 127.0.0.1:443: $(cat "$work/server.log")"
}
server=
stop_server() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  [ ! -d "$work/foreign-gnupg" ] || gpgconf --homedir "$work/foreign-gnupg" --kill all 2>/dev/null || true
}
# The site's name mapped to 127.0.0.1, as the /etc/hosts of ROOT has it.
map_site() { printf '127.0.0.1 localhost\n127.0.0.1 %s\n' "$address" >"$1/etc/hosts"; }
# ROOT as a system whose CA bundle is at BUNDLE (a path inside it): its
# /etc/hosts maps the site, its bundle holds this machine's public CAs and
# the test's. in_world runs a command as on that system.
new_world() {
  local root=$1 bundle=$2
  mkdir -p "$root/etc" "$(dirname "$root$bundle")"
  map_site "$root"
  cat /etc/ssl/certs/ca-certificates.crt "$work/ca/ca.crt" >"$root$bundle"
}
in_world=$PWD/test/repository/in_world

# The lines of the block <pre id="ID"> of the site's page, as a reader
# copies them.
site_block() {
  python3 -c '
import html, re, sys
page = open(sys.argv[1], encoding="utf-8").read()
print(html.unescape(re.search(r"<pre id=\"%s\">(.*?)</pre>" % sys.argv[2], page, re.S).group(1)))
' "$site/index.html" "$1"
}

# The command lines of README's install section HEADING, a block a line of
# output (NUMBER TAB LINE: blocks numbered from 1), as a user copies them.
readme_lines() { test/repository/readme_lines.py README.md "$1"; }
# Block NUMBER of those, a line each.
readme_text() { readme_lines "$1" | awk -F'\t' -v n="$2" '$1 == n {print $2}'; }
# The same, into the array `lines`.
readme_block() {
  mapfile -t lines < <(readme_text "$1" "$2")
  [ ${#lines[@]} -gt 0 ] || fail "README's section '$1' has no block $2"
}
