# The one way the tools run jobs side by side; sourced, not run. Usage:
#   source tools/parallel.bash
#   parallel JOBS LOGS SHOWN FUNCTION ITEM...
# runs `FUNCTION ITEM` for every ITEM, at most JOBS at a time, each in a
# subshell of its own with its output in LOGS/ITEM.log (an ITEM may name
# a path: its folders are made). When all have
# ended it prints, in the items' order, each log's lines that match the
# extended pattern SHOWN (none when SHOWN is empty), prefixed "ITEM: ",
# and the last TAIL_LINES lines (default 60) of every failed one's log.
# Returns 1 if any failed; a failed job stops none of the others. FUNCTION
# runs with the caller's shell options: call parallel as a statement of
# its own, not in a condition (if, &&, ||), where bash would ignore set -e
# within FUNCTION too.
parallel() {
  local jobs=$1 logs=$2 shown=$3 function=$4 item running=0 failed=0 status
  shift 4
  for item in "$@"; do
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
    # The status is written by the subshell's own exit, whatever ends it.
    mkdir -p "$(dirname "$logs/$item")"
    rm -f "$logs/$item.status"
    (
      trap 'echo $? >"$logs/$item.status"' EXIT
      "$function" "$item"
    ) >"$logs/$item.log" 2>&1 &
    running=$((running + 1))
  done
  wait || true
  for item in "$@"; do
    status=$(cat "$logs/$item.status" 2>/dev/null || echo "none")
    [ -z "$shown" ] || grep -E "$shown" "$logs/$item.log" | sed "s|^|$item: |" || true
    if [ "$status" != 0 ]; then
      echo "---- $function $item failed (status $status): the end of $logs/$item.log ----"
      tail -n "${TAIL_LINES:-60}" "$logs/$item.log"
      failed=1
    fi
  done
  return "$failed"
}
