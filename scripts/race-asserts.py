#!/usr/bin/env python3
"""Lists the test assertions that may depend on which side of a race wins.

Two shapes are listed:
  * an assertion of a state that a worker, a timer, the network or the event loop ends
    ("not ready yet", "still building", "still loading", "busy") made directly rather than
    waited for. It is sound only while the test holds what would end it: a
    `WorkerPool::Hold` taken earlier in the same test, or something the test controls that
    keeps the answer back, named by a `held:` comment on the line or just above it (or, for a
    state that nothing ends, a `settled:` comment saying so);
  * a fixed wait (`QTest::qWait`, a sleep) followed by an assertion. A state that must come
    is waited for by its condition (`QTest::qWaitFor`); a fixed wait is sound only to let
    time pass before checking that nothing happened, and says so with a `quiet:` comment on
    the wait's line or just above it, or to give the event loop a turn for what is already
    posted (a layout, a paint) and needs no worker, timer or network, said by a `turn:` comment.

  scripts/race-asserts.py            list every finding, held and quiet ones marked
  scripts/race-asserts.py --check    list the unmarked ones; exit 1 when there is any
"""

import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests")

ASSERTION = re.compile(r"\b(?:EXPECT|ASSERT)_[A-Z_]+\s*\(")
IN_BETWEEN = re.compile(
    r"\b(?:EXPECT|ASSERT)_FALSE\s*\(.*\b(?:isReady|isFinished|done)\s*\(\s*\)"
    r"|\b(?:EXPECT|ASSERT)_TRUE\s*\(.*\bis(?:Building|Sorting|Loading|Running|Busy|Pending|Waiting)\w*\s*\(\s*\)"
)
WAITED = re.compile(r"qWaitFor|waitUntil|waitFor\w*\s*\(")
FIXED_WAIT = re.compile(
    r"QTest::qWait\s*\(|QThread::(?:m|u)?sleep\s*\(|std::this_thread::sleep_for\s*\(|\busleep\s*\("
)
TEST_START = re.compile(r"^\s*(?:TEST|TEST_F|TEST_P|TYPED_TEST)\s*\(")
HOLD = re.compile(r"WorkerPool::Hold\b")
# How far after a wait an assertion still reads what the wait let happen.
REACH = 6


def marked(lines, at, word):
    return any(word + ":" in lines[i] for i in range(max(0, at - 3), at + 1))


def scan(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    findings = []
    held_since = None
    for at, line in enumerate(lines):
        if TEST_START.match(line):
            held_since = None
        if HOLD.search(line) and "#include" not in line:
            held_since = at
        code = line.split("//", 1)[0]
        if IN_BETWEEN.search(code) and not WAITED.search(code):
            ok = held_since is not None or marked(lines, at, "held") or marked(lines, at, "settled")
            findings.append((at + 1, "in-between state", line.strip(), ok))
        if FIXED_WAIT.search(code):
            follows = any(ASSERTION.search(lines[i]) for i in range(at + 1, min(at + 1 + REACH, len(lines))))
            if follows:
                findings.append((at + 1, "fixed wait before an assertion", line.strip(),
                                 marked(lines, at, "quiet") or marked(lines, at, "turn")))
    return findings


def main():
    check = "--check" in sys.argv[1:]
    root = os.path.normpath(ROOT)
    bad = 0
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in ("peers", "node_modules"))
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            shown = os.path.relpath(path, os.path.dirname(root))
            for line, kind, text, ok in scan(path):
                if not ok:
                    bad += 1
                if check and ok:
                    continue
                state = "ok" if ok else "UNMARKED"
                print(f"{shown}:{line}: {state}: {kind}: {text}")
    if check and bad:
        print(
            f"{bad} assertion(s) may depend on a race: hold the worker (WorkerPool::Hold) or say what holds"
            " the answer (held: …), wait for the condition (QTest::qWaitFor), or, for a wait that lets time"
            " pass before checking that nothing happened, say so (quiet: …).",
            file=sys.stderr,
        )
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
