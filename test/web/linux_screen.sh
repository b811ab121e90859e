#!/bin/bash
# The Linux program's screen in a real terminal (tmux) after the example's
# answers, at the closing pause: what the page's terminal must show too.
# Usage: linux_screen.sh PROGRAM SITE [COLUMNS [TICKER]]; prints the screen
# (COLUMNS wide, default 160, each row as the terminal wraps it), status 77
# where tmux cannot run. TICKER answers the first prompt in place of the
# example's.
set -u
program=$1
site=$2
columns=${3:-160}
ticker=${4:-}
# shellcheck source=test/tmux_session.sh
. "$(dirname "$0")/../tmux_session.sh"
start "'$program'"
answer_example ${ticker:+"$ticker"}
wait_for "Download Free @ $site"
sleep 0.2
screen
