#!/bin/bash
# sell-ladder in a real pseudo-terminal, driven by tmux: answers echo after
# their prompts, the report stands on the screen as printed, Enter at the
# pause ends it with status 0, Ctrl-D at a prompt with a diagnostic and
# status 1, and Ctrl-C at once. Usage: terminal_test.sh PROGRAM SITE
set -u
program=$1
site=$2

# shellcheck source=test/tmux_session.sh
. "$(dirname "$0")/tmux_session.sh"

# 1. The example session, then Enter at the pause.
start "'$program'"
example_session abc ABC 100 "$site" || exit 1
echo "ok: example session, status 0 after Enter"

# 2. Ctrl-D at the second prompt: the input ends there.
start "'$program'"
answer "What Is The Stocks Ticker? " abc
wait_for "How Many Shares Do You Own? "
tm send-keys C-d
how=$(ended)
[ "$how" = "status 1" ] || { echo "FAILED: after Ctrl-D: $how"; screen; exit 1; }
screen | grep -qxF "sell-ladder: the input ended where the number of shares was expected" ||
  { echo "FAILED: no diagnostic on a line of its own after Ctrl-D:"; screen; exit 1; }
echo "ok: Ctrl-D at a prompt, diagnostic and status 1"

# 3. Ctrl-C at a prompt ends the program at once, by SIGINT (status 130).
start "'$program'"
wait_for "What Is The Stocks Ticker? "
tm send-keys C-c
how=$(ended)
[ "$how" = "status 130" ] || { echo "FAILED: after Ctrl-C: $how"; screen; exit 1; }
echo "ok: Ctrl-C ends it at once"
