#!/bin/bash
# The man page renders with no warning from man and groff.
# Usage: man_page_test.sh PAGE
set -u
if ! command -v man >/dev/null; then
  echo "SKIPPED: man is not installed (apt-get install man-db)"
  exit 77
fi
# Without any preloaded library (libfaketime, when the build's time is
# faked), whose own notes are not the page's warnings.
warnings=$(env -u LD_PRELOAD MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "man page warnings:"
  echo "$warnings"
  exit 1
fi
echo "man page renders without warnings"
