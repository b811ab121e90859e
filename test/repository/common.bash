# What the apt and RPM repository tests share; each sources this from the
# project's root with `release` (the release folder) and `work` (its scratch
# folder) set. It gives the release's site, version and address, fail and
# ok, the checks every such test starts with, and the site served on
# 127.0.0.1.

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

# serve DIR: what the local server serves from now on, through the link
# $work/served. start_server starts it on a free port, in `server`, and
# sets local_url to its address; stop_server stops it, and the GnuPG agent
# of another key made in $work/foreign-gnupg, if any (for cleanup).
serve() { ln -sfn "$1" "$work/served"; }
start_server() {
  python3 -u -m http.server --bind 127.0.0.1 --directory "$work/served" 0 >"$work/server.log" 2>&1 &
  server=$!
  local port=
  for _ in $(seq 100); do
    port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\) .*/\1/p' "$work/server.log")
    [ -z "$port" ] || break
    sleep 0.1
  done
  [ -n "$port" ] || fail "the site's server did not start: $(cat "$work/server.log")"
  local_url=http://127.0.0.1:$port/
}
server=
stop_server() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  [ ! -d "$work/foreign-gnupg" ] || gpgconf --homedir "$work/foreign-gnupg" --kill all 2>/dev/null || true
}
