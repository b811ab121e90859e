# shellcheck shell=bash
# Helpers for driving a program in a real pseudo-terminal with tmux, sourced
# by the terminal tests: start, screen, ended, wait_for, answer and
# example_session. Skips the
# test (status 77) where tmux is missing or cannot start a terminal.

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
# A UTF-8 terminal, whatever the caller's locale: tmux and what runs in it
# (Wine's console maps the terminal's bytes by it) see C.UTF-8.
export LC_ALL=C.UTF-8

# Starts the shell command COMMAND (the program, quoted) in a fresh terminal
# of $columns columns (default 160) and 50 lines. The shell around it notes its exit status; `trap : INT` lets that
# shell outlive Ctrl-C while the program keeps the default action (a caught
# signal is reset on exec).
start() {
  tm kill-server 2>/dev/null
  rm -f "$work/status"
  local why
  if ! why=$(tm new-session -d -x "${columns:-160}" -y 50 \
    "trap : INT; $1; echo \$? >'$work/status.tmp'; mv '$work/status.tmp' '$work/status'" 2>&1); then
    echo "SKIPPED: tmux cannot start a terminal session here: $why"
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

# Waits up to ten seconds for `text` on the screen, in a line that may have
# wrapped (trailing spaces do not count: the screen has none).
wait_for() {
  local text="${1%"${1##*[! ]}"}"
  for _ in $(seq 200); do
    tm capture-pane -p -J -S - | grep -qF -- "$text" && return 0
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


# Types the example's answers, with the ticker and the shares given, presses
# Enter at the pause, and checks for status 0 and the whole screen, where the
# ticker shows as SHOWN. Usage: example_session TICKER SHOWN SHARES SITE
example_session() {
  local ticker=$1 shown=$2 shares=$3 site=$4
  answer "What Is The Stocks Ticker? " "$ticker"
  answer "How Many Shares Do You Own? " "$shares"
  answer "Cost Per Share? " 10
  answer "Projected Stock Price High Of (eg.\$'s 10, 20, 30...)? " 12
  answer "Profit Incremented By How Much (eg.\$'s .10, 1, 5)? " 1
  wait_for "Download Free @ $site"
  tm send-keys Enter
  local how
  how=$(ended)
  [ "$how" = "status 0" ] || { echo "FAILED: after Enter at the pause: $how"; screen; return 1; }
  local summary="Ticker: $shown - Cost Of $shares Shares @ \$10: \$1,000.00. Stock Price High Of ~: \$12.00. Incrementing: \$1.00"
  local expected
  expected=$(printf '%s\n' \
    "What Is The Stocks Ticker? $ticker" \
    "How Many Shares Do You Own? $shares" \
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
    echo "FAILED: the session's screen differs:"
    diff <(echo "$expected") <(screen)
    return 1
  fi
}
