#!/usr/bin/env python3
"""What README.md and the man page tell users, held to the program.

Each check reads the docs themselves, so a change of behaviour that leaves
a sentence false fails here:
  example        README's session is the example fixture (test/example/)
                 with the answers echoed as a terminal echoes them
  description    README's first paragraph begins with the one that describes
                 the program (tools/release-facts lead, from debian/control),
                 and the man page's NAME is the package's summary
  samples        every sample README and the man page list as accepted is
                 accepted, every one they list as rejected is rejected (status 1, one
                 diagnostic line), each given as the shares answer; the
                 values it says overflow and underflow read as it says
  never-ending   README and the man page say alike which tables never end,
                 and a case of each condition they name is refused, one
                 outside their terms is not
  commands       the pipe examples of README and of the man page give the
                 example's output
  exit-statuses  the statuses README and the man page name are those the
                 cases below produce, and each, and the Windows README.txt,
                 names every cause of status 1
  versions       README names release files with no version in them
                 (VERSION, or * in a command line, where it goes), and each
                 is a file of tools/release-files (or a signature of one),
                 so that a new release needs no edit of README; every
                 address it gives is on the site tools/release-facts names
  architectures  each list of architectures or CPUs in README and HACKING
                 is one of those that tools/architectures and
                 tools/release-files give: the packaged Debian ones, the
                 others, the static programs'
  hacking        every command HACKING gives is one the tree has: each make
                 target, preset, tools/ program with the options shown, file
                 named, -D cache option, and variable set for make or the
                 environment that something reads
  next-release   each check above passes in the clone tools/next-release
                 makes (of HEAD, with one more changelog entry); skipped
                 (77) where the tree is not a git checkout's top (a source
                 package unpacked, even inside another checkout) or git is
                 not installed (a Debian builder)
Usage: docs_test.py CHECK SOURCE_DIR PROGRAM MAN_PAGE [--no-memory-limit]
"""

import json
import os
import re
import resource
import signal
import subprocess
import sys
import tempfile
import threading

CHECK, SOURCE, PROGRAM, MAN_PAGE = sys.argv[1:5]
# Under the sanitizers a limit on the address space stops the program at
# its start, so the out-of-memory case cannot be made there.
MEMORY_LIMIT = "--no-memory-limit" not in sys.argv[5:]


def read(path, mode="r"):
    with open(os.path.join(SOURCE, path), mode) as file:
        return file.read()


def tool(name, *args):
    """What the tree's tools/NAME prints for ARGS, run in the tree."""
    return subprocess.run([os.path.join(SOURCE, "tools", name), *args], check=True, capture_output=True,
                          text=True, cwd=SOURCE).stdout


def fact(name):
    return tool("release-facts", name).strip()


README = read("README.md")
MAN = open(MAN_PAGE, encoding="utf-8").read()
SITE = fact("site")
ANSWERS = read("test/example/answers", "rb")
EXAMPLE = subprocess.run([os.path.join(SOURCE, "test", "example", "stdout-at"), SITE], check=True,
                         capture_output=True).stdout
failures = []


def fail(message):
    failures.append(message)
    print("FAILED: " + message)


def section(text, heading):
    """The text of README's section `heading`, up to the next heading of its level or above."""
    match = re.search(r"^(#+) " + re.escape(heading) + r"\n(.*?)(?=^#{1,%d} |\Z)", text,
                      re.M | re.S)
    if not match:
        sys.exit("README.md has no section " + heading)
    return match.group(2)


def man_section(name):
    match = re.search(r"^\.SH " + re.escape(name) + r"\n(.*?)(?=^\.SH |\Z)", MAN, re.M | re.S)
    if not match:
        sys.exit("the man page has no section " + name)
    return match.group(1)


def run(answers, stdout=subprocess.PIPE, limit=None, **kwargs):
    """The program's status, standard output and standard error for `answers`
    (bytes), or for the `stdin` of kwargs."""
    def limited():
        if limit:
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    if answers is not None:
        kwargs["input"] = answers
    result = subprocess.run([PROGRAM], stdout=stdout, stderr=subprocess.PIPE,
                            preexec_fn=limited, timeout=120, **kwargs)
    return result.returncode, result.stdout, result.stderr


def one_diagnostic(status, err):
    return status == 1 and err.startswith(b"sell-ladder: ") and err.count(b"\n") == 1


def check_example():
    block = re.search(r"```\n(.*?)```", section(README, "A session"), re.S).group(1).encode()
    prompts_line, rest = EXAMPLE.split(b"\n", 1)
    rest = b"\n" + rest  # the banner's own line feed, after the last answer's
    prompts = [prompt + b"? " for prompt in prompts_line.split(b"? ")[:-1]]
    answers = ANSWERS.split(b"\n")
    if len(prompts) != 5:
        fail("the example's output does not begin with the five prompts")
        return
    echoed = b"".join(prompt + answer + b"\n" for prompt, answer in zip(prompts, answers))
    if block != echoed + rest:
        fail("README's session is not the example's output as a terminal shows it:\n%s\n%s"
             % (block.decode(), (echoed + rest).decode()))


def samples(text):
    return re.findall(r"`([^`]+)`", text)


def man_samples(text):
    """The samples a man page's text gives in parentheses, in bold:
    ".RB ( 12 ," then ".BR 12. ," and so on, to the closing one."""
    found, open_group = [], False
    for line in text.splitlines():
        words = re.findall(r'"[^"]*"|\S+', unroff(line))
        if words[:2] in (['.RB', '('],) and len(words) > 2:
            found.append(words[2].strip('"'))
            open_group = not words[-1].startswith(")")
        elif open_group and words and words[0] in (".B", ".BR") and len(words) > 1:
            found.append(words[1].strip('"'))
            open_group = not (len(words) > 2 and words[-1].startswith(")"))
        else:
            open_group = False
    return found


def read_as_listed(doc, accepted, rejected):
    """Each of `accepted` (bytes), given as the number of shares, is
    accepted; each of `rejected` is refused there, as `doc` lists them."""
    for sample in accepted:
        status, out, err = run(b"abc\n" + sample + b"\n10\n12\n1\n\n")
        if status != 0 or err:
            fail("%s says %r is accepted; it gave status %d: %r" % (doc, sample.decode(), status, err))
    for sample in rejected:
        status, out, err = run(b"abc\n" + sample + b"\n10\n12\n1\n\n")
        if not one_diagnostic(status, err) or b"Cost Per Share?" in out:
            fail("%s says %r is rejected; it gave status %d: %r" % (doc, sample, status, err))


def check_man_samples():
    """The man page's samples, read as it says: those of its ANSWERS
    section accepted, those of REJECTED ANSWERS rejected."""
    accepted, rejected = man_samples(man_section("ANSWERS")), man_samples(man_section("REJECTED ANSWERS"))
    if len(accepted) < 6 or len(rejected) < 5:
        fail("the man page's samples were not found: %r, %r" % (accepted, rejected))
    read_as_listed("the man page", [sample.encode() for sample in accepted],
                   [sample.encode() for sample in rejected])


def check_samples():
    check_man_samples()
    text = section(README, "What you may type")
    accepted_part, rejected_part = text.split("Rejected", 1)
    rejected_part = rejected_part.split("\n\n", 1)[0]
    accepted = samples(accepted_part)
    # The rejected answers README names in words, and what is typed for each.
    worded = {"an empty answer": b"", "text that is not UTF-8": b"\xff1"}
    rejected = [sample.encode() for sample in samples(rejected_part)]
    for words, answer in worded.items():
        if words not in rejected_part:
            fail("README no longer names '%s' among the rejected answers" % words)
        rejected.append(answer)
    if len(accepted) < 10 or len(rejected) < 8:
        fail("README's lists of answers were not found: %r, %r" % (accepted, rejected))
    read_as_listed("README", [sample.encode() for sample in accepted], rejected)
    # "Values too large become infinity (`1e400`), too small zero (`1e-400`)."
    limits = re.search(r"too large become infinity \(`([^`]+)`\), too small zero \(`([^`]+)`\)", text)
    if not limits:
        fail("README no longer says which values become infinity and zero")
        return
    for sample, total in ((limits.group(1), b"$inf."), (limits.group(2), b"$0.00.")):
        status, out, err = run(b"abc\n" + sample.encode() + b"\n10\n12\n1\n\n")
        if status != 0 or b"Cost Of " + sample.encode() + b" Shares @ $10: " + total not in out:
            fail("README says %r reads as it says; the summary is not that: %r" % (sample, out[:400]))


def unroff(line):
    for roff, text in ((r"\(aq", "'"), (r"\en", "\\n"), (r"\-", "-"), (r"\e", "\\")):
        line = line.replace(roff, text)
    return line


def check_commands():
    readme = re.findall(r"^    (printf .*\| sell-ladder > table\.txt)$", README, re.M)
    man = [unroff(line) for line in re.findall(r"^\$ (printf .*)$", MAN, re.M)]
    if not readme or not man:
        fail("the pipe example was not found in README (%r) or the man page (%r)" % (readme, man))
    with tempfile.TemporaryDirectory() as folder:
        os.symlink(os.path.abspath(PROGRAM), os.path.join(folder, "sell-ladder"))
        for command in readme + man:
            path = folder + os.pathsep + os.environ["PATH"]
            result = subprocess.run(["bash", "-c", command], cwd=folder, capture_output=True,
                                    env=dict(os.environ, PATH=path), timeout=60)
            with open(os.path.join(folder, "table.txt"), "rb") as table:
                if result.returncode != 0 or table.read() != EXAMPLE:
                    fail("%r does not write the example's output to table.txt" % command)


def long_ticker():
    """A ticker that never ends, as a file object to read from."""
    reader, writer = os.pipe()

    def write():
        chunk = b"a" * 65536
        try:
            while True:
                os.write(writer, chunk)
        except OSError:
            os.close(writer)
    threading.Thread(target=write, daemon=True).start()
    return os.fdopen(reader, "rb")


def interrupted():
    """Status of the program sent SIGINT while it waits at its first prompt."""
    child = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
    child.stdout.read(len(b"What Is The Stocks Ticker? "))
    child.send_signal(signal.SIGINT)
    child.communicate(timeout=60)
    child.stdin.close()
    return child.returncode


def piped_into_head():
    """Status of a long table piped into head, as the shell reports it."""
    result = subprocess.run(["bash", "-c", 'printf "abc\\n1\\n0\\n1e7\\n1\\n\\n" | "$0" | head -1 >/dev/null; '
                             'exit "${PIPESTATUS[1]}"', PROGRAM], timeout=120)
    return result.returncode


def shell_status(returncode):
    return 128 - returncode if returncode < 0 else returncode


def check_exit_statuses():
    readme = section(README, "Exit status")
    man = man_section("EXIT STATUS")
    # Status 1's causes: the words README and the man page must use for
    # each, and a run that ends so.
    causes = [
        (r"answer was rejected", lambda: run(b"abc\n$10\n")),
        (r"input ended", lambda: run(b"abc\n100\n")),
        (r"reading( standard input)? failed", lambda: run(None, stdin=os.open(SOURCE, os.O_RDONLY))),
        (r"writing standard output failed", lambda: run(ANSWERS, stdout=open("/dev/full", "wb"))),
        (r"(never-ending|never ends|would never end)", lambda: run(b"abc\n100\n10\n12\n0\n\n")),
        (r"out of memory", lambda: run(None, stdin=long_ticker(), limit=256 << 20)),
    ]
    one = re.search(r"^- 1: (.*?)(?=^- |\Z)", readme, re.M | re.S).group(1)
    man_one = re.search(r"^\.B 1\n(.*?)(?=^\.(TP|PP))", man, re.M | re.S).group(1)
    windows_one = paragraph(read("windows/README.txt.in"), "The output is UTF-8 text") or ""
    for words, case in causes:
        for doc, text in (("README", one), ("the man page", man_one), ("windows/README.txt.in", windows_one)):
            if not re.search(words, re.sub(r"\s+", " ", text)):
                fail("%s's status 1 does not say '%s'" % (doc, words))
        if "memory" in words and not MEMORY_LIMIT:
            print("SKIPPED: the out-of-memory run, which needs a limit on the address space")
            continue
        status, _, err = case()
        if not one_diagnostic(status, err):
            fail("'%s' gave status %d and %r, not 1 and one diagnostic" % (words, status, err[:300]))
    produced = {0: run(ANSWERS)[0], 1: 1, 130: shell_status(interrupted()),
                141: shell_status(piped_into_head())}
    for status, got in produced.items():
        if status != got:
            fail("the case of status %d gave %d" % (status, got))
    named_readme = {int(n) for n in re.findall(r"^- (\d+):", readme, re.M)}
    named_readme |= {int(n) for n in re.findall(r"\b(\d{3}) \(SIG[A-Z]+\)", readme)}
    named_man = {int(n) for n in re.findall(r"^\.B (\d+)$", man, re.M)}
    named_man |= {int(n) for n in re.findall(r"\b(\d{3}) \(SIG[A-Z]+\)", man)}
    for doc, named in (("README", named_readme), ("the man page", named_man)):
        if named != set(produced):
            fail("%s names the statuses %s; the program's are %s" % (doc, sorted(named), sorted(produced)))


def check_versions():
    version = fact("version")
    listed = tool("release-file", "fields", "--signed", "path", "signed")
    rows = [line.split("\t") for line in listed.splitlines()]
    files = {os.path.basename(path) for path, _ in rows}
    files |= {os.path.basename(path) + ".asc" for path, signed in rows if signed == "asc"}
    # The folders the tarballs unpack to, and the source package's.
    folders = {name[:-len(".tar.gz")] for name in files if name.endswith(".tar.gz")}
    folders.add("sell-ladder-" + version)
    # A name with the version in it, written as VERSION in prose and as a
    # "*" in a command line, or (wrongly) as a version.
    for address in sorted(set(re.findall(r"https://([^/\s`>]+)", README))):
        if address != SITE:
            fail("README gives an address on %s; the site is %s (tools/release-facts)" % (address, SITE))
    # The one address for reports is the maintainer's.
    maintainer = re.search(r"<([^>]+)>$", fact("maintainer")).group(1)
    mails = set(re.findall(r"[\w.+-]+@[\w-]+(?:\.[\w-]+)+", README))
    if mails != {maintainer}:
        fail("README gives the mail addresses %s; reports go to the maintainer's, %s (tools/release-facts)"
             % (sorted(mails), maintainer))
    names = set(re.findall(r"sell-ladder[-_][A-Za-z0-9._-]*?(?:VERSION|\*|\d+\.\d+\.\d+)[A-Za-z0-9._*-]*",
                           README))
    if not names:
        fail("README names no release file")
    for name in sorted(names):
        name = name.rstrip(".")
        written = re.search(r"\d+\.\d+\.\d+", name)
        if written:
            fail("README names %s, with a version: write VERSION (or * in a command), which no "
                 "release changes" % name)
            continue
        pattern = re.escape(name).replace("VERSION", re.escape(version)).replace(r"\*", "[^/]*")
        if not any(re.fullmatch(pattern, file) for file in files | folders):
            fail("README names %s, which is no file of the release (tools/release-files)" % name)

def check_description():
    def words(text):
        return " ".join(text.split())
    lead, summary = fact("lead"), fact("summary")
    first = README.split("\n\n", 1)[1].split("\n\n", 1)[0]
    if not words(first).startswith(words(lead)):
        fail("README's first paragraph does not begin with the description's first paragraph "
             "(debian/control):\n%s\n%s" % (first, lead))
    name = " ".join(man_section("NAME").split())
    if name != "sell-ladder \\- " + summary:
        fail("the man page's NAME is %r, not the package's summary %r" % (name, summary))


def paragraph(text, start):
    """The paragraph of `text` that begins with `start`, its words one space apart."""
    match = re.search(re.escape(start) + r".*?(?=\n\n|\n\.[A-Z]|\Z)", text, re.S)
    return " ".join(match.group(0).split()) if match else None


def check_never_ending():
    start = "Five answers that would give a table that never ends"
    readme = paragraph(README, start)
    man = paragraph(unroff(MAN), start)
    if not readme or readme != man:
        fail("README and the man page do not say alike which tables never end:\n%s\n%s" % (readme, man))
        return
    # Each condition the paragraph names, with a high at or above the cost,
    # is refused; each is not where the paragraph's terms do not hold.
    cases = [  # cost, high, step, refused
        ("10", "12", "0", True), ("10", "12", "-1", True), ("10", "inf", "1", True),
        ("-inf", "12", "1", True), ("0", "1e300", "1", True),
        ("10", "5", "0", False), ("nan", "inf", "1", False), ("10", "inf", "nan", False),
        ("-inf", "nan", "1", False), ("-inf", "12", "inf", False), ("0", "1e7", "1", False),
    ]
    for cost, high, step, refused in cases:
        status, out, err = run(("abc\n1\n%s\n%s\n%s\n\n" % (cost, high, step)).encode())
        if refused != (one_diagnostic(status, err) and b"never end" in err and b"Sell @" not in out) \
                or not refused and status != 0:
            fail("cost %s, high %s, step %s: refused is %s, as the docs say; it gave %d, %r"
                 % (cost, high, step, not refused, status, err))
    stops = re.search(r"stops rising at ([\d,.]+)\)", readme).group(1)
    status, _, err = run(b"abc\n1\n0\n1e300\n1\n\n")
    if ("$" + stops).encode() not in err:
        fail("cost 0, step 1 and high 1e300 do not stop at %s, as the docs say: %r" % (stops, err))


def listed(words):
    """The set of names in "a, b and c" (or "a or b")."""
    return set(re.split(r", | and | or ", words))


def check_architectures():
    packaged = set(tool("release-file", "archs").split())
    rows = [line.split("\t") for line in tool("architecture", "fields", "name", "package").splitlines()]
    others = {row[0] for row in rows if row[1] != "package"}
    ids = tool("release-file", "fields", "id").split()
    cpus = {row_id[len("linux-"):] for row_id in ids if row_id.startswith("linux-")}
    native = packaged - {row[0] for row in rows}
    every = packaged | others | cpus
    lists = (packaged, others, cpus, packaged - native)
    hacking = read("HACKING.md")
    for doc, text in (("README", README), ("HACKING", hacking)):
        # "for a, b and c": a list of architectures is one of the lists.
        for words in re.findall(r"\bfor ((?:[a-z0-9_]+, )*[a-z0-9_]+ (?:and|or) [a-z0-9_]+)\b",
                                " ".join(text.split())):
            names = listed(words)
            if names & every and names not in lists:
                fail("%s says 'for %s'; the lists are %s" % (doc, words, [sorted(l) for l in lists]))
    other = re.search(r"another architecture\*\* \(([^)]*) and the rest\)", " ".join(README.split()))
    if not other or listed(other.group(1)) != others:
        fail("README's other Debian architectures are not those tools/architectures builds no package "
             "for: %s" % sorted(others))
    # HACKING's table of systems: a row for the packaged Debian
    # architectures, one for the others, one for each static program.
    debian = [listed(row) for row in re.findall(r"^\| Debian ([^|]*?) \|", hacking, re.M)]
    linux = {row for row in re.findall(r"^\| Linux (\S+) \|", hacking, re.M)}
    wanted = (native, packaged - native, others)
    if sorted(map(sorted, debian)) != sorted(map(sorted, wanted)) or linux != cpus:
        fail("HACKING's table of systems has the rows %s and %s; tools/architectures and "
             "tools/release-files give %s and %s" % (debian, linux, wanted, cpus))


def hacking_commands(text):
    """The command lines of HACKING: its code blocks' lines, each cut at a
    "#" comment, and its inline code that begins with a command."""
    lines = [line.strip() for line in re.findall(r"^    (\S.*)$", text, re.M)]
    lines += [span for span in re.findall(r"`([^`\n]+)`", text)]
    commands = []
    for line in lines:
        line = re.sub(r"\s+#.*$", "", line).replace("\\", "").strip()
        line = re.sub(r"\$\([^)]*\)", "VALUE", line)  # a command's output, as one word
        for part in re.split(r"\s*(?:&&|\|\|?|;)\s*", line):
            words = [word.strip("[]") for word in part.split()]
            while words and words[0] == "sudo":
                words = words[1:]
            assignments = []
            while words and re.fullmatch(r"[A-Z][A-Z0-9_]*=\S*", words[0]):
                assignments.append(words.pop(0))
            if words and re.fullmatch(r"make|cmake|tools/[\w./-]+|node|python3|ctest", words[0]) \
                    or assignments and not words:
                commands.append((part, assignments, words))
    return commands


def read_everywhere(name):
    """Whether a file of the build, the tools or the tests reads `name` as
    a make, shell, CMake, node or Python variable of the environment."""
    name = re.escape(name)
    # In CMake, ${NAME} is CMake's own variable; $ENV{NAME} the environment's.
    in_cmake = re.compile(r"\$(?:ENV|env)\{%s\}" % name)
    read = re.compile(r"\$\(%s\)|\$\{?%s\b|\$env\{%s\}|env\.%s\b|(?:environ(?:\.get\(|\[)|setting\()[\"']%s"
                      % ((name,) * 5))
    for folder, subfolders, names in os.walk(SOURCE):
        # Not the tree's own build output, packages or history, wherever
        # the tree itself lies (a build path may hold "build" too).
        subfolders[:] = [sub for sub in subfolders if folder != SOURCE or not (
            sub in (".git", "build", "node_modules") or sub.startswith("obj-"))]
        for file in names:
            if file.endswith((".md", ".in", ".html", ".1")) or file == "changelog":
                continue
            try:
                cmake = file == "CMakeLists.txt" or file.endswith(".cmake")
                with open(os.path.join(folder, file), encoding="utf-8") as opened:
                    if (in_cmake if cmake else read).search(opened.read()):
                        return True
            except (UnicodeDecodeError, OSError):
                continue
    return False


def check_hacking():
    text = read("HACKING.md")
    makefile = read("Makefile")
    targets = set(re.search(r"^\.PHONY:(.*)$", makefile, re.M).group(1).split())
    targets |= {target for rule in re.findall(r"^([A-Za-z0-9][\w ./-]*):(?!=)", makefile, re.M)
                for target in rule.split()}
    presets = {preset["name"] for preset in json.loads(read("CMakePresets.json"))["configurePresets"]
               if not preset.get("hidden")}
    cmake = "\n".join(read(os.path.join(folder, file)) for folder in (".", "cmake", "test")
                      for file in os.listdir(os.path.join(SOURCE, folder))
                      if file == "CMakeLists.txt" or file.endswith(".cmake"))
    commands = hacking_commands(text)
    if len(commands) < 20:
        fail("HACKING's commands were not found: %r" % commands)
    for part, assignments, words in commands:
        for assignment in assignments:
            name = assignment.split("=")[0]
            if not read_everywhere(name):
                fail("HACKING sets %s (%r), which nothing reads from the environment or make's "
                     "command line" % (name, part))
        if not words:
            continue
        tool, args = words[0], words[1:]
        if tool == "make":
            for target in args:
                if "=" in target:
                    if not read_everywhere(target.split("=")[0]):
                        fail("HACKING gives make %s (%r), which the Makefile does not read" % (target, part))
                elif not target.startswith("-") and target not in targets:
                    fail("HACKING names make %s (%r), which the Makefile has no target of" % (target, part))
        elif tool == "cmake" or tool == "tools/preset":
            named = args[args.index("--preset") + 1] if "--preset" in args else (
                args[0] if tool == "tools/preset" and args else None)
            if named is not None and not named.isupper() and named not in presets:
                fail("HACKING names the preset %s (%r), which CMakePresets.json has not" % (named, part))
            for define in (arg[2:].split("=")[0] for arg in args if arg.startswith("-D")):
                if not re.search(r"option\(%s\b|set\(%s\b[^)]*\bCACHE\b" % (define, define), cmake):
                    fail("HACKING sets -D%s (%r), which is no cache option of the build" % (define, part))
            if tool == "tools/preset" and len(args) > 1 and args[1] != "--test":
                fail("HACKING gives tools/preset %r, not PRESET [--test ...]" % (part,))
        elif tool.startswith("tools/"):
            path = os.path.join(SOURCE, tool)
            if not args and os.path.exists(path):
                continue  # a file named, not run
            if not os.path.isfile(path) or not os.access(path, os.X_OK):
                fail("HACKING runs %s (%r), which is no program of tools/" % (tool, part))
                continue
            source = open(path, encoding="utf-8").read()
            for option in (arg.split("=")[0] for arg in args if arg.startswith("-")):
                if not re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(option), source):
                    fail("HACKING gives %s the option %s (%r), which it does not take" % (tool, option, part))
        for arg in args:
            if re.fullmatch(r"(test|tools|bench|web|fuzz|cmake|debian)/[\w./-]+", arg) \
                    and not os.path.exists(os.path.join(SOURCE, arg)):
                fail("HACKING names %s (%r), which is no file of the tree" % (arg, part))


def check_next_release():
    """Every other check, in the clone tools/next-release makes: a release is
    its changelog entry, with no edit of the docs."""
    # A tree that is not a checkout's top (a source package unpacked, in a
    # builder or inside another checkout's build/) has no commit to clone.
    try:
        top = subprocess.run(["git", "-C", SOURCE, "rev-parse", "--show-toplevel"], capture_output=True, text=True)
    except FileNotFoundError:
        print("SKIPPED: git is not installed, and tools/next-release clones the checkout with it")
        sys.exit(77)
    if top.returncode != 0 or os.path.realpath(top.stdout.strip()) != os.path.realpath(SOURCE):
        print("SKIPPED: %s is not the top of a git checkout, which tools/next-release clones" % SOURCE)
        sys.exit(77)
    with tempfile.TemporaryDirectory() as folder:
        clone = os.path.join(folder, "next")
        version = subprocess.run([os.path.join(SOURCE, "tools/next-release"), clone], check=True,
                                 capture_output=True, text=True).stdout.strip()
        for check in sorted(set(CHECKS) - {"next-release"}):
            result = subprocess.run([sys.executable, os.path.abspath(__file__), check, clone, PROGRAM,
                                     MAN_PAGE] + sys.argv[5:], capture_output=True, text=True)
            if result.returncode != 0:
                fail("in tools/next-release's clone (%s), the docs check %s fails:\n%s"
                     % (version, check, result.stdout + result.stderr))


CHECKS = {"next-release": check_next_release, "hacking": check_hacking, "example": check_example,
          "description": check_description, "never-ending": check_never_ending,
          "architectures": check_architectures, "samples": check_samples, "commands": check_commands,
          "exit-statuses": check_exit_statuses, "versions": check_versions}
CHECKS[CHECK]()
if failures:
    sys.exit(1)
print("ok: " + CHECK)
