#!/bin/bash
# The man page passes mandoc's lint with nothing to say, its style notes
# included (a NAME line longer than 80 bytes is one), and its REPORTING BUGS
# section names ADDRESS, the maintainer's (tools/release-facts).
# Usage: man_page_lint_test.sh PAGE ADDRESS
set -u
reporting=$(sed -n '/^\.SH REPORTING BUGS$/,/^\.SH /p' "$1" | sed 's/\\-/-/g; s/\\%//g')
if [[ $reporting != *"$2"* ]]; then
  echo "the man page has no REPORTING BUGS section that names $2"
  exit 1
fi
if ! command -v mandoc >/dev/null; then
  echo "SKIPPED: mandoc is not installed (apt-get install mandoc)"
  exit 77
fi
said=$(mandoc -Tlint -W style "$1" 2>&1)
if [ -n "$said" ]; then
  echo "mandoc -Tlint:"
  echo "$said"
  exit 1
fi
echo "mandoc -Tlint finds nothing in the man page"
