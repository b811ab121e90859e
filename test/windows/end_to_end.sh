#!/bin/bash
# sell-ladder.exe under Wine against the Linux program, end to end (the cases
# are in test/end_to_end.sh). Usage: end_to_end.sh EXE LINUX_PROGRAM
set -u
exe=$1
linux=$2
here=$(dirname "$0")
exec "$here/../end_to_end.sh" "$linux" "Windows under Wine" "$here/../../tools/wine" "$exe"
