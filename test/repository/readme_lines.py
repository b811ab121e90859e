#!/usr/bin/env python3
"""The command lines a user copies from one install section of README:
the indented code blocks under the heading HEADING (a "### " heading),
up to the next heading, each line as NUMBER<TAB>LINE, blocks numbered
from 1 in their order. The install tests run these lines as they stand,
so that README has no second copy to drift from.
Usage: readme_lines.py README HEADING
"""

import re
import sys

readme, heading = sys.argv[1:3]
lines = open(readme, encoding="utf-8").read().split("\n")
try:
    start = lines.index("### " + heading) + 1
except ValueError:
    sys.exit("readme_lines: README has no section '### %s'" % heading)
number, in_block = 0, False
for line in lines[start:]:
    if re.match(r"#{1,3} ", line):
        break
    if line.startswith("    ") and line.strip():
        if not in_block:
            number, in_block = number + 1, True
        print("%d\t%s" % (number, line[4:]))
    elif line.strip():
        in_block = False
