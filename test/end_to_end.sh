#!/bin/bash
# Another build of sell-ladder against the Linux program, end to end: on each
# input both must write the same standard output, byte for byte, the same
# diagnostic on standard error, and end with the same status.
# Usage: end_to_end.sh LINUX_PROGRAM NAME COMMAND [ARGUMENT...]
# where COMMAND with its arguments runs the other build (NAME names it).
set -u
linux=$1
other_name=$2
shift 2
other=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A reader that goes away must give both programs a failed write, not
# SIGPIPE, which Wine and node never pass on.
trap '' PIPE
failures=0

# Runs `how` (input from a file or a pipe, output read by `head -c 100`, or
# output to a full disk) with `input` for one program, leaving its
# standard output, standard error and status in $work/$side.*
run() {
  local side=$1 how=$2
  shift 2
  local status
  case $how in
    file)
      "$@" <"$work/input" >"$work/$side.out" 2>"$work/$side.err"
      status=$?
      ;;
    pipe)
      cat "$work/input" | "$@" >"$work/$side.out" 2>"$work/$side.err"
      status=$?
      ;;
    head)
      "$@" <"$work/input" 2>"$work/$side.err" | head -c 100 >"$work/$side.out"
      status=${PIPESTATUS[0]}
      ;;
    full)
      "$@" <"$work/input" >/dev/full 2>"$work/$side.err"
      status=$?
      : >"$work/$side.out"
      ;;
  esac
  echo "$status" >"$work/$side.status"
  # Wine's own notes (a new prefix, say) are not the program's.
  grep -v '^wine: ' "$work/$side.err" >"$work/$side.err.own" || true
}

compare() {
  local name=$1 how=$2 input=$3
  printf '%b' "$input" >"$work/input"
  run linux "$how" "$linux"
  run other "$how" "${other[@]}"
  local ok=yes
  for part in out err.own status; do
    if ! cmp -s "$work/linux.$part" "$work/other.$part"; then
      ok=no
      echo "FAIL: $name ($how): $other_name: ${part%%.*} differs"
      diff <(od -c "$work/linux.$part" | head -20) <(od -c "$work/other.$part" | head -20) | head -20
    fi
  done
  [ $ok = yes ] && echo "same: $name ($how), status $(cat "$work/linux.status")" ||
    failures=$((failures + 1))
}

compare "the example" file 'abc\n100\n10\n12\n1\n\n'
compare "the example" pipe 'abc\n100\n10\n12\n1\n\n'
compare "a 1,000,000-row table" file 'x\n3.7\n0\n999999\n1\n\n'
compare "a rejected answer" file 'abc\n$10\n'
answers=(abc 100 10 12 1)
reads=(ticker shares cost high step)
input=''
for i in 0 1 2 3 4; do
  compare "the input ending at the ${reads[i]}" file "$input"
  compare "the input ending after the ${reads[i]} answer, with no line break" file "$input${answers[i]}"
  input+="${answers[i]}\\n"
done
compare "the input ending at the closing pause" file "$input"
compare "a non-UTF-8 ticker" file 'ab\xff\n100\n10\n12\n1\n\n'
compare "a non-UTF-8 number" file 'abc\n1\xc3\n'
compare "an upper-cased ticker and Arabic-Indic digits" file 'stra\xc3\x9fe\n\xd9\xa1\xd9\xa0\xd9\xa0\n10\n12\n1\n\n'
compare "CRLF line ends" file 'abc\r\n100\r\n10\r\n12\r\n1\r\n\r\n'
compare "lone CR line ends" file 'abc\r100\r10\r12\r1\r\r'
compare "a never-ending table" file 'abc\n100\n0\n1e300\n1\n'
compare "a reader that goes away" head 'x\n3.7\n0\n999999\n1\n\n'
compare "a full disk" full 'abc\n100\n10\n12\n1\n\n'

[ "$failures" -eq 0 ] || { echo "$failures case(s) differ"; exit 1; }
echo "all cases the same on $other_name"
