#!/usr/bin/env python3
"""Finds the coroutine shapes that g++ 12 miscompiles (docs/decisions.md, "A g++ 12 coroutine
fault"): a co_await inside a conditional expression, and a braced value or a lambda that
captures by value built inside a co_await or co_return expression. Prints each as
file:line: reason and exits 1 when there is any."""

import os
import re
import sys

FOLDERS = ("agent", "ai", "api", "app", "bench", "design", "fuzz", "kit", "onboarding", "tests")
SUFFIXES = (".cpp", ".h")
AWAIT = re.compile(r"\bco_await\b")
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def blank_out(text):
    """The text with comments, string and character literals replaced by spaces (line ends
    kept), so brackets and question marks inside them do not count."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            j = n if end < 0 else end + len(delimiter) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j])[2:])
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and text[i - 1] not in "uUL8":
                # a digit separator (1'000)
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else c)
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def statement_start(code, at):
    """Where the statement holding position `at` begins: after the last ; { or } before it
    that is not inside brackets opened before `at`."""
    depth = 0
    i = at - 1
    while i >= 0:
        c = code[i]
        if c in ")]":
            depth += 1
        elif c in "([":
            if depth == 0:
                pass  # an enclosing bracket: still the same statement
            else:
                depth -= 1
        elif c in ";{}" and depth == 0:
            return i + 1
        i -= 1
    return 0


def matching(code, i, opening, closing):
    """The index just past the bracket that closes the one at i."""
    depth = 0
    n = len(code)
    while i < n:
        if code[i] == opening:
            depth += 1
        elif code[i] == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return n


def is_lambda_introducer(code, i):
    """Whether the [ at i opens a lambda rather than a subscript or an attribute."""
    if code.startswith("[[", i) or (i > 0 and code[i - 1] == "["):
        return False
    j = i - 1
    while j >= 0 and code[j].isspace():
        j -= 1
    if j < 0:
        return True
    before = code[j]
    if before.isalnum() or before in "_)]>":
        # a subscript, unless the word before is a keyword that ends an expression start
        word = IDENT.findall(code[max(0, j - 20):j + 1])
        return bool(word) and word[-1] in ("return", "co_return", "co_await", "co_yield")
    return True


def lambda_body(code, i):
    """For a lambda introduced at i: (captures text, index of its body's {), or None."""
    end = matching(code, i, "[", "]")
    captures = code[i + 1:end - 1]
    j = end
    n = len(code)
    while j < n:
        c = code[j]
        if c.isspace():
            j += 1
        elif c == "(":
            j = matching(code, j, "(", ")")
        elif c == "{":
            return captures, j
        elif c in ";)],":
            return None
        else:
            j += 1  # mutable, noexcept, -> return type
    return None


def captures_by_value(captures):
    for capture in (part.strip() for part in captures.split(",")):
        if capture in ("", "&", "this", "*this") and capture != "*this":
            continue
        if capture.startswith("&"):
            continue
        return True
    return False


def check(code):
    """(offset, reason) of every hazard in the blanked code."""
    found = []
    for match in AWAIT.finditer(code):
        if re.search(r"\boperator\s*$", code[max(0, match.start() - 20):match.start()]):
            continue  # an awaitable's own operator co_await
        keyword = "co_await"
        start = statement_start(code, match.start())
        if "?" in code[start:match.start()]:
            found.append((match.start(), "co_await inside a conditional expression"))
        # The expression after the keyword, to its ; or the bracket that closes around it.
        depth = 0
        i = match.end()
        n = len(code)
        while i < n:
            c = code[i]
            if c == ";" and depth == 0:
                break
            if c in "([":
                if c == "[" and is_lambda_introducer(code, i):
                    lam = lambda_body(code, i)
                    if lam:
                        captures, body = lam
                        if captures_by_value(captures):
                            found.append((i, "lambda capturing by value inside a %s expression" % keyword))
                        i = matching(code, body, "{", "}")
                        continue
                depth += 1
            elif c in ")]":
                depth -= 1
                if depth < 0:
                    break
            elif c == "{":
                found.append((i, "braced value inside a %s expression" % keyword))
                i = matching(code, i, "{", "}")
                continue
            elif c == "}":
                break
            i += 1
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    paths = argv[2:]
    if not paths:
        for folder in FOLDERS:
            for base, dirs, files in os.walk(os.path.join(root, folder)):
                dirs.sort()
                for name in sorted(files):
                    if name.endswith(SUFFIXES):
                        paths.append(os.path.join(base, name))
    problems = 0
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if "co_" not in text:
            continue
        code = blank_out(text)
        seen = set()
        for offset, reason in check(code):
            line = code.count("\n", 0, offset) + 1
            if (line, reason) in seen:
                continue
            seen.add((line, reason))
            print("%s:%d: %s" % (os.path.relpath(path, root), line, reason))
            problems += 1
    if problems:
        print("check-coroutines: %d shape(s) that g++ 12 miscompiles; build the value into a named "
              "local first (docs/decisions.md)." % problems, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
