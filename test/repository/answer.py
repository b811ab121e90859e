#!/usr/bin/env python3
"""Runs CMD at a terminal of its own (a pseudo-terminal) and answers its
questions as a user at that terminal does: each time its output since the
last answer (its colours left out) ends in a question that one of the RULES
matches (PATTERN=ANSWER, PATTERN a Python regular expression that ends in
$, tried in order), types ANSWER and Enter. A
program that flushes what was typed before it asks (zypper does) still
gets its answer, since it is typed only once the question is shown.
Prints what the terminal showed; exits with CMD's status, or 124 if CMD
is still running after TIMEOUT seconds (it is then killed).
Usage: answer.py TIMEOUT [PATTERN=ANSWER...] -- CMD...
"""

import os
import pty
import re
import select
import signal
import sys
import time

arguments = sys.argv[1:]
timeout = float(arguments.pop(0))
split = arguments.index("--")
rules = [(re.compile(rule.rsplit("=", 1)[0]), rule.rsplit("=", 1)[1]) for rule in arguments[:split]]
command = arguments[split + 1:]
pid, terminal = pty.fork()
if pid == 0:
    os.execvp(command[0], command)
deadline = time.monotonic() + timeout
shown = b""
while True:
    left = deadline - time.monotonic()
    if left <= 0:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        sys.exit(124)
    ready, _, _ = select.select([terminal], [], [], min(left, 0.2))
    if ready:
        try:
            data = os.read(terminal, 65536)
        except OSError:  # the terminal closed: the program ended
            break
        if not data:
            break
        sys.stdout.buffer.write(data)
        sys.stdout.buffer.flush()
        shown += data
        text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", shown).decode("utf-8", "replace")
        for pattern, answer in rules:
            if pattern.search(text[-300:]):
                time.sleep(0.1)
                os.write(terminal, answer.encode() + b"\r")
                shown = b""
                break
_, status = os.waitpid(pid, 0)
sys.exit(os.waitstatus_to_exitcode(status))
