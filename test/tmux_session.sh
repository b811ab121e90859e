# shellcheck shell=bash
# Helpers for driving a program in a real pseudo-terminal with tmux, sourced
# by the terminal tests: start, screen, ended, wait_for, answer,
# answer_example and example_session. Skips the test (status 77) where tmux
# is missing or cannot start a terminal.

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


# The example run (test/example/): its answers, and its standard output.
example=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/example
mapfile -t example_answers <"$example/answers"
# The prompts in the order asked, from the dialogue's own text.
mapfile -t prompts < <(python3 -c 'import json, sys
for prompt in json.load(open(sys.argv[1]))["prompts"].values():
    print(prompt)' "$example/../../dialogue/printed_text.json")

# Types the example's answers, each after its prompt, with the ticker and the
# shares given (by default the example's own). Usage: answer_example [TICKER SHARES]
answer_example() {
  local answers=("${1:-${example_answers[0]}}" "${2:-${example_answers[1]}}" "${example_answers[@]:2:3}")
  local i
  for i in "${!prompts[@]}"; do
    answer "${prompts[i]}" "${answers[i]}"
  done
}

# Types the example's answers, with the ticker and the shares given, presses
# Enter at the pause, and checks for status 0 and the whole screen: each
# answer after its prompt, then the example's output, where the ticker shows
# as SHOWN. Usage: example_session TICKER SHOWN SHARES SITE
example_session() {
  local ticker=$1 shown=$2 shares=$3 site=$4
  answer_example "$ticker" "$shares"
  wait_for "Download Free @ $site"
  tm send-keys Enter
  local how
  how=$(ended)
  [ "$how" = "status $(cat "$example/status")" ] ||
    { echo "FAILED: after Enter at the pause: $how"; screen; return 1; }
  local answers=("$ticker" "$shares" "${example_answers[@]:2:3}") expected i
  expected=$(
    for i in "${!prompts[@]}"; do
      printf '%s%s\n' "${prompts[i]}" "${answers[i]}"
    done
    # The program's output after the prompts, which begins with a line feed.
    echo
    "$example/stdout-at" "$site" | tail -n +2 | sed \
      -e "s/^Ticker: ${example_answers[0]^^} - Cost Of ${example_answers[1]} /Ticker: $shown - Cost Of $shares /" |
      expand
  )
  if [ "$(screen)" != "$expected" ]; then
    echo "FAILED: the session's screen differs:"
    diff <(echo "$expected") <(screen)
    return 1
  fi
}
