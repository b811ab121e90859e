#!/bin/bash
# tools/release/check-hardening passes a hardened program and names what
# each unhardened one lacks: a small program of the project's own namespace
# built with the hardening flags, then with one of them taken away at a
# time, dynamic and static-pie. The static rows show that the check reads
# the program's own functions, not its glibc's, which has the stack
# protector and fortified calls whatever the program was built with.
# Usage: hardening_test.sh CXX
set -euo pipefail
cxx=$1
check=$(dirname "$0")/../tools/release/check-hardening
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/program.cpp" <<'EOF'
#include <cstdio>
namespace sell_ladder {
// An array (the stack protector's) and a copy whose bound the compiler
// knows (a fortified call).
__attribute__((noinline)) int quote(const char* text) {
  char line[64];
  int written = std::snprintf(line, sizeof line, "\"%s\"", text);
  std::puts(line);
  return written;
}
}  // namespace sell_ladder
int main(int count, char** words) { return sell_ladder::quote(words[count - 1]) < 0; }
EOF
compile=(-O2 -fstack-protector-strong -D_FORTIFY_SOURCE=2 -fPIE)
link=("-Wl,-z,relro" "-Wl,-z,now")
failures=0
# A C library without a static-pie start (rcrt1.o) links no static-pie
# program: the static rows are then left out, saying so.
static_pie=yes
if ! "$cxx" "$work/program.cpp" -o "$work/probe" -static-pie 2>/dev/null || ! "$work/probe" x >/dev/null; then
  static_pie=
  echo "note: $cxx links no static-pie program here: the static rows are left out"
fi
# Each row: a name, what the check must say ("hardened" or a part of its
# complaint), and the compiler's options after the program.
while IFS='|' read -r name expected options; do
  [[ $name != static* ]] || [ -n "$static_pie" ] || continue
  read -ra extra <<<"$options"
  "$cxx" "$work/program.cpp" -o "$work/$name" "${extra[@]}"
  linked=()
  if [[ $name == static* ]]; then
    linked=(--linked "$work/$name")
    strip --strip-all -o "$work/$name.stripped" "$work/$name"
  fi
  program=$work/$name${linked:+.stripped}
  said=$("$check" --program "$program" "${linked[@]}" 2>&1) || true
  if [[ $said != *"$expected"* ]]; then
    echo "FAILED: $name: wanted \"$expected\", the check said: $said"
    failures=$((failures + 1))
  fi
done <<EOF
dynamic|is hardened|${compile[*]} -pie ${link[*]}
dynamic-not-pie|not position-independent|${compile[*]} -fno-pie -no-pie ${link[*]}
dynamic-lazy|not bound now|${compile[*]} -pie -Wl,-z,relro -Wl,-z,lazy
dynamic-no-relro|no GNU_RELRO|${compile[*]} -pie -Wl,-z,norelro -Wl,-z,now
dynamic-exec-stack|executable stack|${compile[*]} -pie ${link[*]} -Wl,-z,execstack
dynamic-no-protector|never calls the stack protector|${compile[*]} -fno-stack-protector -pie ${link[*]}
dynamic-no-fortify|makes no fortified call|${compile[*]} -U_FORTIFY_SOURCE -pie ${link[*]}
static|is hardened|${compile[*]} -static-pie ${link[*]}
static-not-pie|not position-independent|${compile[*]} -fno-pie -static ${link[*]}
static-no-protector|never calls the stack protector|${compile[*]} -fno-stack-protector -static-pie ${link[*]}
static-no-fortify|makes no fortified call|${compile[*]} -U_FORTIFY_SOURCE -static-pie ${link[*]}
EOF
# A stripped static program whose program as linked is not at hand.
said=$("$check" --program "$work/static.stripped" --linked "$work/static-no-fortify" 2>&1) || true
if [ -n "$static_pie" ] && [[ $said != *"no program as linked"* ]]; then
  echo "FAILED: a static program checked against another's link: $said"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "check-hardening passes the hardened programs and names what each other one lacks"
