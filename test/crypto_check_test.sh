#!/bin/bash
# tools/release/check-crypto passes an RSA key of 4096 bits and its SHA-512
# signature, and names what is wrong with every other kind: keys of EdDSA,
# ECDSA, DSA and RSA under 3072 bits, and a signature on SHA-1. The keys are
# throwaway ones, in a GnuPG home of the test's own. Detached and
# cleartext signatures alike. The key that a change of key retires, and
# its signature beside the release key's, pass where --retiring names it.
# Usage: crypto_check_test.sh
set -euo pipefail
if ! command -v gpg >/dev/null; then
  echo "SKIPPED: gpg is not installed (apt-get install gnupg)"
  exit 77
fi
check=$(dirname "$0")/../tools/release/check-crypto
work=$(mktemp -d)
export GNUPGHOME=$work/gnupg
trap 'gpgconf --homedir "$GNUPGHOME" --kill all 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$GNUPGHOME"
echo "a release's file" >"$work/file"
failures=0
expect() {
  local what=$1 expected=$2 said
  shift 2
  said=$("$check" --openpgp "$@" 2>&1) || true
  if [[ $said != *"$expected"* ]]; then
    echo "FAILED: $what: wanted \"$expected\", the check said: $said"
    failures=$((failures + 1))
  fi
}
# Each row: the key's algorithm for gpg --quick-gen-key, what the check must
# say of the key, and what of a SHA-512 signature by it.
while read -r algorithm of_key of_signature; do
  gpg --batch --quiet --passphrase '' --quick-gen-key "$algorithm <$algorithm@sell-ladder.invalid>" \
    "$algorithm" sign never 2>/dev/null
  gpg --batch --export "$algorithm@sell-ladder.invalid" >"$work/$algorithm.gpg"
  gpg --batch --yes --local-user "$algorithm@sell-ladder.invalid" --digest-algo SHA512 --detach-sign \
    --output "$work/$algorithm.sig" "$work/file" 2>/dev/null
  expect "a key of $algorithm" "${of_key//_/ }" "$work/$algorithm.gpg"
  expect "a signature by $algorithm" "${of_signature//_/ }" "$work/$algorithm.sig"
done <<'ROWS'
rsa4096 RSA,_SHA-256_or_better RSA,_SHA-256_or_better
rsa3072 RSA,_SHA-256_or_better RSA,_SHA-256_or_better
rsa2048 an_RSA_key_of_2048_bits,_under_3072 RSA,_SHA-256_or_better
ed25519 an_EdDSA_public_key an_EdDSA_signature_on_SHA-512
nistp256 an_ECDSA_public_key an_ECDSA_signature_on_SHA-512
dsa2048 a_DSA_public_key a_DSA_signature_on_SHA-512
ROWS
gpg --batch --yes --local-user rsa4096@sell-ladder.invalid --digest-algo SHA1 --detach-sign \
  --output "$work/sha1.sig" "$work/file" 2>/dev/null
expect "an RSA signature on SHA-1" "an RSA signature on SHA-1" "$work/sha1.sig"
# Cleartext-signed, as InRelease and a .dsc are.
for digest in SHA512 SHA1; do
  gpg --batch --yes --local-user rsa4096@sell-ladder.invalid --digest-algo "$digest" --clearsign \
    --output "$work/clear-$digest.asc" "$work/file" 2>/dev/null
done
expect "a cleartext signature on SHA-512" "RSA, SHA-256 or better" "$work/clear-SHA512.asc"
expect "a cleartext signature on SHA-1" "an RSA signature on SHA-1" "$work/clear-SHA1.asc"
expect "a file that is no OpenPGP" "holds no key or signature" "$work/file"
# A change of key: the key being retired (ed25519 here) and its signature
# beside the release key's are let be where --retiring names it, and only
# that key: another one's, or none named, still fails.
fingerprint() { gpg --batch --with-colons --list-keys "$1@sell-ladder.invalid" | awk -F: '/^fpr:/ {print $10; exit}'; }
retiring=$(fingerprint ed25519)
gpg --batch --yes --local-user rsa4096@sell-ladder.invalid --local-user ed25519@sell-ladder.invalid \
  --digest-algo SHA512 --clearsign --output "$work/both.asc" "$work/file" 2>/dev/null
cat "$work/rsa4096.gpg" "$work/ed25519.gpg" >"$work/both.gpg"
while read -r what expected options; do
  for file in both.asc both.gpg; do
    # shellcheck disable=SC2086 # the options, none or two words
    said=$("$check" ${options//RETIRING/$retiring} --openpgp "$work/$file" 2>&1) || true
    if [[ $said != *"${expected//_/ }"* ]]; then
      echo "FAILED: $file, $what: wanted \"${expected//_/ }\", the check said: $said"
      failures=$((failures + 1))
    fi
  done
done <<ROWS
the_ed25519_key_retiring RSA,_SHA-256_or_better --retiring RETIRING
another_key_retiring an_EdDSA --retiring $(fingerprint rsa2048)
no_key_retiring an_EdDSA
ROWS
[ "$failures" -eq 0 ] || exit 1
echo "check-crypto passes RSA of 3072 bits or more on SHA-256 or better, and names every other kind"
