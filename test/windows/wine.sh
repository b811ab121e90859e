# shellcheck shell=bash
# Wine for the Windows tests, sourced with `exe` set to the program: $wine
# runs it, in the prefix build/wine (beside the program's build folder)
# unless WINEPREFIX says otherwise, quiet, and without the Mono and Gecko
# installers. The prefix is made first (about 10 s the first time), so
# that Wine's notes about it stay out of the runs.
wine=${WINE:-/usr/lib/wine/wine64}
export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "$exe")/.." && pwd)/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$wine" wineboot --init >/dev/null 2>&1
