#!/usr/bin/env python3
"""Translates every example of the language reference with the real pelorin
and compares the result with what the reference says.

    check_language_examples.py PELORIN language.md

An example is a fenced block ```pelorin [FILE-NAME]``` holding a source
program, optionally followed by one fenced block that says what becomes of it:

  ```controller```        these lines stand, one after the other, in the
                          translation
  ```controller whole```  the translation is exactly these lines
  ```error```             the run stops with exit code 2 and its report
                          begins with these lines (the message first)
  (nothing)               the source translates with exit code 0

In the table of error messages, a row | "MESSAGE" | CAUSE, e.g. `SOURCE` |
is an example too: SOURCE, between a program head TEST: and the end marker,
stops the run with MESSAGE, where NAME stands for any name and N, C and D for
numbers.

Sources are written as DOS text (CR LF line ends, code page 437); the output
is read back the same way. Lines are compared without their trailing blanks,
which the reference cannot show. The date and time in a translation are those
of SOURCE_DATE_EPOCH=670842303: Friday 5 April 1991, 9:05:03.
"""

import os
import re
import subprocess
import sys
import tempfile

FENCE = re.compile(r"^```(\S*)\s*(.*?)\s*$")
EPOCH = "670842303"


def blocks(markdown):
    """Yields (line number, kind, argument, text) for every fenced block."""
    lines = markdown.split("\n")
    at = 0
    while at < len(lines):
        opening = FENCE.match(lines[at])
        if not opening or not opening.group(1):
            at += 1
            continue
        start = at
        at += 1
        body = []
        while at < len(lines) and lines[at] != "```":
            body.append(lines[at])
            at += 1
        at += 1
        yield start + 1, opening.group(1), opening.group(2), body


MESSAGE_ROW = re.compile(r'^\| "(.*)" \| (.*), e\.g\. `([^`]+)` \|$')


def message_rows(markdown):
    """Yields (line number, message pattern, source) for the table rows."""
    for number, line in enumerate(markdown.split("\n"), start=1):
        row = MESSAGE_ROW.match(line)
        if not row:
            continue
        message, _, source = row.groups()
        pattern = re.escape(message.rstrip())
        pattern = re.sub(r"\bNAME\b", r"\\S+", pattern)
        pattern = re.sub(r"\b[NCD]\b", r"\\d+", pattern)
        yield number, pattern, source


def dos_text(lines):
    return ("\r\n".join(lines) + "\r\n").encode("cp437")


def host_lines(data):
    text = data.decode("cp437").replace("\r\n", "\n").replace("\r", "\n")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [line.rstrip() for line in lines]


def contains_run(haystack, needle):
    return any(haystack[i:i + len(needle)] == needle for i in range(len(haystack) - len(needle) + 1))


def check(pelorin, folder, name, source, expectation):
    """Returns None when the example holds, or a text saying why not."""
    source_path = os.path.join(folder, name)
    output_path = os.path.join(folder, "translation.kvl")
    for path in (source_path, output_path):
        if os.path.exists(path):
            os.remove(path)
    with open(source_path, "wb") as f:
        f.write(dos_text(source))
    environment = dict(os.environ, SOURCE_DATE_EPOCH=EPOCH, LC_ALL="C")
    run = subprocess.run([pelorin, name, "translation.kvl"], cwd=folder, env=environment,
                         stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
    kind, argument, expected = expectation if expectation else ("", "", [])
    if kind == "message":
        if run.returncode != 2:
            return "exit code %d instead of 2" % run.returncode
        report = [line for line in host_lines(run.stdout) if line]
        if not report or not re.fullmatch(expected, report[0]):
            return "the report reads\n" + "\n".join(report)
        return None
    expected = [line.rstrip() for line in expected]
    if kind == "error":
        if run.returncode != 2:
            return "exit code %d instead of 2" % run.returncode
        report = host_lines(run.stdout)
        while report and report[0] == "":
            report.pop(0)
        if report[:len(expected)] != expected:
            return "the report reads\n" + "\n".join(report)
        return None
    if run.returncode != 0:
        return "exit code %d:\n%s" % (run.returncode, "\n".join(host_lines(run.stdout)))
    with open(output_path, "rb") as f:
        translation = host_lines(f.read())
    if kind == "controller" and argument == "whole":
        if translation != expected:
            return "the translation reads\n" + "\n".join(translation)
    elif kind == "controller":
        if not contains_run(translation, expected):
            return "the translation reads\n" + "\n".join(translation)
    return None


def main():
    pelorin, reference = sys.argv[1], sys.argv[2]
    pelorin = os.path.abspath(pelorin)
    with open(reference, encoding="utf-8") as f:
        markdown = f.read()
    found = list(blocks(markdown))
    failures, checked = [], 0
    with tempfile.TemporaryDirectory(prefix="language-examples-") as folder:
        for index, (line, kind, argument, body) in enumerate(found):
            if kind != "pelorin":
                continue
            following = found[index + 1] if index + 1 < len(found) else None
            expectation = None
            if following and following[1] in ("controller", "error"):
                expectation = following[1:]
            name = argument or "example.src"
            outcome = check(pelorin, folder, name, body, expectation)
            checked += 1
            if outcome is not None:
                failures.append("%s:%d: %s" % (reference, line, outcome))
        for line, pattern, source in message_rows(markdown):
            expectation = ("message", "", pattern)
            outcome = check(pelorin, folder, "example.src", ["TEST:", source, "#"], expectation)
            checked += 1
            if outcome is not None:
                failures.append("%s:%d: %s" % (reference, line, outcome))
    for failure in failures:
        print(failure, end="\n\n")
    print("%d examples, %d failed" % (checked, len(failures)))
    if checked == 0:
        print("no examples found")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
