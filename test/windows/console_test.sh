#!/bin/bash
# sell-ladder.exe at a real console: Wine gives one when it runs in a
# terminal, here a tmux pane. Typed answers echo after their prompts, a
# typed straße shows as STRASSE, Arabic-Indic digits are read, Enter at the
# pause ends with status 0, and Ctrl+Z Enter at a prompt ends the input with
# the diagnostic and status 1. Usage: console_test.sh EXE SITE
set -u
exe=$1
site=$2
wine=$(cd "$(dirname "$0")/../.." && pwd)/tools/wine

# shellcheck source=test/tmux_session.sh
. "$(dirname "$0")/../tmux_session.sh"

# In a Unix terminal the line discipline turns Ctrl+Z into SIGTSTP before
# Wine sees it; a Windows console hands it to the program. `stty susp undef`
# makes the pane behave like the console.
command="stty susp undef; '$wine' '$exe'"

# 1. The example with a straße ticker and shares in Arabic-Indic digits.
start "$command"
example_session "straße" STRASSE "١٠٠" "$site" || exit 1
echo "ok: typed session with straße and Arabic-Indic digits, status 0 after Enter"

# 2. Ctrl+Z and Enter at the second prompt: the input ends there.
start "$command"
answer "What Is The Stocks Ticker? " abc
wait_for "How Many Shares Do You Own? "
tm send-keys C-z
tm send-keys Enter
how=$(ended)
[ "$how" = "status 1" ] || { echo "FAILED: after Ctrl+Z Enter: $how"; screen; exit 1; }
screen | grep -qxF "sell-ladder: the input ended where the number of shares was expected" ||
  { echo "FAILED: no diagnostic on a line of its own after Ctrl+Z Enter:"; screen; exit 1; }
echo "ok: Ctrl+Z Enter at a prompt, diagnostic and status 1"
