#!/usr/bin/env python3
"""Fails the build when a co_await is written in a form that GCC 12 compiles wrongly.

GCC 12 (the compiler of the run command, and MinGW's for Windows) miscompiles three forms of
co_await; each was shown on small programs under AddressSanitizer (see tests/coawait):

  1. A lambda or a braced initialiser anywhere in the statement of a co_await, also after the
     parentheses the await sits in: the closure or the brace-built object is destroyed twice
     ("attempting double-free").
  2. A conditional operator (a ? b : c) anywhere in the statement of a co_await: the temporary
     it yields is destroyed twice.
  3. A co_await in the condition of if, while or switch, or in any clause of a for statement's
     head (for (; co_await more();) too): when no local variable was declared before it in the
     coroutine, resuming jumps through a null pointer.

Write the awaited task, lambda or value in a statement of its own, then await it:

    auto work = [rows] { return texts(rows); };          // not co_await aside(this, [rows]..)
    auto task = async::aside(this, std::move(work));
    const auto texts = co_await task;
    const bool ok = co_await finished(reply);             // not if (!co_await finished(reply))
    if (!ok) ...

Run as: check_coawait.py [--stamp FILE] DIR_OR_FILE...
"""

import os
import re
import sys

WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
CONDITION_KEYWORDS = {"if", "while", "for", "switch"}
# What may come before the "{" of a statement block (or a lambda's body that holds the co_await).
BLOCK_OPENERS = {"else", "do", "try", "mutable", "noexcept", "const", "override", "final"}


def blank_comments_and_literals(text):
    """The text with comments, string and character literals replaced by blanks (newlines kept),
    so that braces, brackets and question marks inside them count for nothing."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j == -1 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j == -1 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i + m.end())
            end = n if end == -1 else end + len(m.group(1)) + 2
            out.append('"' + re.sub(r"[^\n]", " ", text[i + 1:end - 1]) + '"')
            i = end
        elif c == '"' or (c == "'" and (not (i > 0 and text[i - 1].isalnum())
                                        or word_before(text, i) in ("u", "U", "L", "u8"))):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * max(0, j - i - 2) + (c if j - i >= 2 else ""))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def word_before(text, pos):
    """The identifier that ends just before pos (whitespace skipped), or ""."""
    j = pos - 1
    while j >= 0 and text[j].isspace():
        j -= 1
    end = j + 1
    while j >= 0 and (text[j].isalnum() or text[j] == "_"):
        j -= 1
    return text[j + 1:end]


def char_before(text, pos):
    j = pos - 1
    while j >= 0 and text[j].isspace():
        j -= 1
    return text[j] if j >= 0 else ""


def starts_statement(text, pos):
    """Whether what follows pos (whitespace skipped) begins a statement rather than continuing an
    expression, as after the "}" that ends a block (and not one that ends a braced initialiser)."""
    j = pos
    while j < len(text) and text[j].isspace():
        j += 1
    return j < len(text) and (text[j].isalpha() or text[j] in "_}{;")


def opens_block(text, brace):
    """Whether the "{" at brace opens a statement block or a function or lambda body, rather than
    a braced initialiser."""
    prev = char_before(text, brace)
    if prev in ("", ")", ";", "{", "}", ":"):
        return True
    if word_before(text, brace) in BLOCK_OPENERS:
        return True
    # A trailing return type: ") -> QCoro::Task<void> {".
    head = text[max(0, brace - 200):brace]
    return re.search(r"\)\s*(mutable\s*)?(noexcept\s*)?->[^;{}()]*$", head) is not None


def expression_of(text, at):
    """(start, end, condition_keyword) of the statement around the co_await at `at`, from its
    first character to its ";" (or to the ")" or "}" that closes what holds it).
    condition_keyword is set when the co_await sits in the parenthesised head of if, while, for
    or switch (any clause of a for); a "{" that encloses the co_await and is not a block start is
    returned as start with keyword "{" (the co_await is inside a braced initialiser)."""
    closers = []
    i = at - 1
    start = 0
    keyword = None
    while i >= 0:
        c = text[i]
        if c == "}" and not closers and starts_statement(text, i + 1):
            # The end of a block or statement before this one.
            start = i + 1
            break
        if c in ")]}":
            closers.append(i)
        elif c in "([{":
            if closers:
                close = closers.pop()
                if not closers and c == "(" and word_before(text, i) in CONDITION_KEYWORDS:
                    # The head of the statement that holds this one: if (...) co_await x;
                    start = close + 1
                    break
            elif c == "(":
                w = word_before(text, i)
                if w in CONDITION_KEYWORDS or w == "constexpr":
                    start = i + 1
                    keyword = "if" if w == "constexpr" else w
                    break
            elif c == "{":
                start = i + 1
                if not opens_block(text, i):
                    keyword = "{"
                    start = i
                break
        elif c == ";" and not closers:
            # The end of the statement before, or a clause of a head: for (; co_await more();)
            # and if (init; co_await ready()) are conditions like the others.
            start = i + 1
            head = unmatched_opener(text, i)
            if head != -1 and text[head] == "(":
                w = word_before(text, head)
                if w in CONDITION_KEYWORDS or w == "constexpr":
                    keyword = "if" if w == "constexpr" else w
            break
        i -= 1
    # The whole statement, also what stands after the parentheses the co_await sits in:
    # use(co_await count()) + (a ? b : c) holds a conditional operator all the same.
    depth = 0
    j = start
    n = len(text)
    while j < n:
        c = text[j]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                break
            depth -= 1
        elif c == ";" and depth == 0:
            break
        j += 1
    return start, j, keyword


def enclosing(text, pos):
    """The positions of the "(", "[" and "{" that enclose pos, innermost first, found as they
    are asked for."""
    depth = 0
    i = pos - 1
    while i >= 0:
        c = text[i]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth == 0:
                yield i
            else:
                depth -= 1
        i -= 1


def unmatched_opener(text, pos):
    """The position of the "(", "[" or "{" that encloses pos, or -1."""
    return next(enclosing(text, pos), -1)


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def check_text(text):
    """Each (line, message) of the forms above found in one file's text."""
    clean = blank_comments_and_literals(text)
    found = []
    seen = set()
    for m in re.finditer(r"\bco_await\b", clean):
        # "operator co_await" declares an awaitable; it awaits nothing.
        if word_before(clean, m.start()) == "operator":
            continue
        start, end, keyword = expression_of(clean, m.start())
        if keyword in CONDITION_KEYWORDS:
            part = "head" if keyword == "for" else "condition"
            found.append((line_of(clean, m.start()),
                          f"co_await in the {part} of {keyword}: await in a statement of its "
                          "own, then test the result"))
            continue
        if keyword == "{":
            found.append((line_of(clean, m.start()),
                          "co_await inside a braced initialiser: await in a statement of its own"))
            continue
        span = clean[start:end]
        brace = span.find("{")
        if brace != -1:
            where = start + brace
            key = ("brace", where)
            if key not in seen:
                seen.add(key)
                kind = "a lambda" if re.search(r"\]\s*(\([^)]*\))?\s*(mutable\s*)?(->[^{]*)?$",
                                               clean[max(0, where - 300):where]) else \
                    "a braced initialiser"
                found.append((line_of(clean, where),
                              f"{kind} in a statement that awaits: name it in a statement of its "
                              "own, then await"))
            continue
        if "?" in span:
            where = start + span.find("?")
            key = ("cond", where)
            if key not in seen:
                seen.add(key)
                found.append((line_of(clean, where),
                              "a conditional operator in a statement that awaits: choose the "
                              "value in a statement of its own, then await"))
    return found


def sources(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for root, dirs, files in os.walk(path):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(root, name)


def run_check(argv, needle, check, headline, advice=""):
    """The command line of a source check: [--stamp FILE] DIR_OR_FILE... Each file that holds
    `needle` goes through check(path, text), which gives (line, message) pairs; any found fail
    the run with `headline` and `advice`, else the stamp file is written."""
    stamp = None
    if len(argv) > 2 and argv[1] == "--stamp":
        stamp = argv[2]
        argv = argv[2:]
    problems = []
    for path in sources(argv[1:]):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if needle not in text:
            continue
        for line, message in check(path, text):
            problems.append(f"{path}:{line}: {message}")
    if problems:
        print(headline, file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        if advice:
            print(advice, file=sys.stderr)
        return 1
    if stamp:
        with open(stamp, "w") as f:
            f.write("ok\n")
    return 0


def main(argv):
    return run_check(argv, "co_await", lambda path, text: check_text(text),
                     "co_await written in a form that GCC 12 miscompiles:")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
