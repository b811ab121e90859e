#!/bin/bash
# sell-ladder in a real pseudo-terminal, driven by tmux: answers echo after
# their prompts, the report stands on the screen as printed, Enter at the
# pause ends it with status 0, Ctrl-D at a prompt with a diagnostic and
# status 1, and Ctrl-C at once. Usage: terminal_test.sh PROGRAM SITE
set -u
program=$1
site=$2

if ! command -v tmux >/dev/null; then
  echo "SKIPPED: tmux is not installed (apt-get install tmux)"
  exit 77
fi
socket="sell-ladder-test-$$"
work=$(mktemp -d)
echo "set -g remain-on-exit on" >"$work/tmux.conf"  # keep the screen after the end
tm() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
export TERM=xterm

# Starts the program in a fresh 160x50 terminal. The shell around it notes
# its exit status; `trap : INT` lets that shell outlive Ctrl-C while the
# program keeps the default action (a caught signal is reset on exec).
start() {
  tm kill-server 2>/dev/null
  rm -f "$work/status"
  if ! tm new-session -d -x 160 -y 50 \
    "trap : INT; '$program'; echo \$? >'$work/status.tmp'; mv '$work/status.tmp' '$work/status'"; then
    echo "SKIPPED: tmux cannot start a terminal session here"
    exit 77
  fi
}

# The screen and its history, without tmux's own closing note, trailing
# spaces or trailing empty lines.
screen() {
  tm capture-pane -p -S - | grep -v '^Pane is dead' | sed -e 's/[[:space:]]*$//' |
    sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}

# The program's exit status once it has ended (128 + N for signal N).
ended() {
  for _ in $(seq 200); do
    if [ -f "$work/status" ]; then
      echo "status $(cat "$work/status")"
      return 0
    fi
    sleep 0.05
  done
  echo "still running after 10 seconds"
}

# Waits up to ten seconds for `text` on the screen (trailing spaces do not
# count: the screen has none).
wait_for() {
  local text="${1%"${1##*[! ]}"}"
  for _ in $(seq 200); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  echo "FAILED: never saw \"$text\" on the screen:"
  screen
  exit 1
}

answer() {
  wait_for "$1"
  tm send-keys -l "$2"
  tm send-keys Enter
}

# 1. The example session, then Enter at the pause.
start
answer "What Is The Stocks Ticker? " abc
answer "How Many Shares Do You Own? " 100
answer "Cost Per Share? " 10
answer "Projected Stock Price High Of (eg.\$'s 10, 20, 30...)? " 12
answer "Profit Incremented By How Much (eg.\$'s .10, 1, 5)? " 1
wait_for "Download Free @ $site"
tm send-keys Enter
how=$(ended)
[ "$how" = "status 0" ] || { echo "FAILED: after Enter at the pause: $how"; screen; exit 1; }
summary="Ticker: ABC - Cost Of 100 Shares @ \$10: \$1,000.00. Stock Price High Of ~: \$12.00. Incrementing: \$1.00"
expected=$(printf '%s\n' \
  "What Is The Stocks Ticker? abc" \
  "How Many Shares Do You Own? 100" \
  "Cost Per Share? 10" \
  "Projected Stock Price High Of (eg.\$'s 10, 20, 30...)? 12" \
  "Profit Incremented By How Much (eg.\$'s .10, 1, 5)? 1" \
  "" \
  "Download Free @ $site" \
  "" \
  "$summary" \
  "" \
  $'\tSell @ $11.00(+$1.00)\t\tTake: $100.00' \
  $'\tSell @ $12.00(+$2.00)\t\tTake: $200.00' \
  $'\tSell @ $13.00(+$3.00)\t\tTake: $300.00' \
  "" \
  "$summary" \
  "" \
  "Download Free @ $site" | expand)
if [ "$(screen)" != "$expected" ]; then
  echo "FAILED: the example session's screen differs:"
  diff <(echo "$expected") <(screen)
  exit 1
fi
echo "ok: example session, status 0 after Enter"

# 2. Ctrl-D at the second prompt: the input ends there.
start
answer "What Is The Stocks Ticker? " abc
wait_for "How Many Shares Do You Own? "
tm send-keys C-d
how=$(ended)
[ "$how" = "status 1" ] || { echo "FAILED: after Ctrl-D: $how"; screen; exit 1; }
screen | grep -qxF "sell-ladder: the input ended where the number of shares was expected" ||
  { echo "FAILED: no diagnostic on a line of its own after Ctrl-D:"; screen; exit 1; }
echo "ok: Ctrl-D at a prompt, diagnostic and status 1"

# 3. Ctrl-C at a prompt ends the program at once, by SIGINT (status 130).
start
wait_for "What Is The Stocks Ticker? "
tm send-keys C-c
how=$(ended)
[ "$how" = "status 130" ] || { echo "FAILED: after Ctrl-C: $how"; screen; exit 1; }
echo "ok: Ctrl-C ends it at once"
