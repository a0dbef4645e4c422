#!/usr/bin/env python3
"""Fails the build where the program sends a change to the server that nothing holds.

A change on its way holds the screen (and the dialog) it was started from: nothing typed or
clicked there meanwhile is lost to it, and nothing leaves it before the answer (save::Hold, see
app/ui/hold.h). The save runner holds by itself; a change sent past it is held by nobody
unless its code says so. So every call of Api::post, Api::put, Api::patch, Api::del or
Api::multipart in app/ (outside net/, the client itself, and ui/save_runner, the runner) must be
one of:

  1. Inside a lambda handed to the runner: written in the arguments of run(...), busy(...)
     (common::busy) or attempt(...) (save::attempt), or stored in a variable that the same
     function then hands to one of them:
         save::Action send = [parts] { return Api::multipart(kPath, parts, ...); };
         auto task = m_form->run(std::move(send));
     A plain post, put, patch or delete is shorter through the runner's own: m_form->post(...),
     runner->del(...).
  2. After a save::Hold (or a std::optional or pointer of one) declared in a function's block
     that encloses the call (not across a lambda, which may run after the hold has gone):
         save::Hold hold(this, save::Hold::Kind::Step);
         co_await Api::post(path);
  3. Named in ALLOWED below, with why nothing on screen waits for it.

Run as: check_sends.py [--stamp FILE] DIR_OR_FILE...
"""

import os
import re
import sys

# The co_await check's reading of C++ text, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_coawait import (blank_comments_and_literals, char_before, enclosing,  # noqa: E402
                           run_check, word_before)

# The program's own sends that need no hold: (file, a text of the call's arguments, why).
ALLOWED = [
    ("app/screens/home/home.cpp", "/auth/logout",
     "signing out goes on whatever the server answers: the screen is left at once"),
]

# Where sending is the code's own business: the client, and the runner that holds.
EXEMPT = re.compile(r"(^|/)app/(net/|ui/save_runner\.(cpp|h)$)")

SEND = re.compile(r"\bApi\s*::\s*(post|put|patch|del|multipart)\s*\(")
# A hold of the type (save::Hold hold(...), std::optional<save::Hold>, make_unique<save::Hold>),
# not its kinds (save::Hold::Kind::Step).
HOLD = re.compile(r"\bsave\s*::\s*Hold\b(?!\s*::)")
# The runner's entries that take an action.
RUNNER = {"run", "busy", "attempt"}


def openers(text, pos):
    """The positions of the "(", "[" and "{" that enclose pos, innermost first."""
    return list(enclosing(text, pos))


def closing(text, opener):
    """The position of the bracket that closes the one at opener (len(text) when none does)."""
    depth = 0
    for j in range(opener, len(text)):
        c = text[j]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                return j
    return len(text)


def lambda_start(text, brace):
    """The "[" of the lambda whose body opens at brace, or -1 when the brace opens no lambda
    body (a function, a block, an initialiser)."""
    j = brace
    head = text[max(0, brace - 300):brace]
    # A trailing return type, mutable, noexcept: "]() mutable -> QCoro::Task<json::value> {".
    m = re.search(r"\)\s*(mutable\s*)?(noexcept\s*)?(->[^;{}()]*)?$", head)
    if m:
        j = brace - (len(head) - m.start())  # at the ")"
        depth = 0
        while j >= 0:
            if text[j] == ")":
                depth += 1
            elif text[j] == "(":
                depth -= 1
                if depth == 0:
                    break
            j -= 1
        if j < 0:
            return -1
    if char_before(text, j) != "]":
        return -1
    k = j - 1
    while k >= 0 and text[k].isspace():
        k -= 1
    # k is at "]": find its "[".
    depth = 0
    while k >= 0:
        if text[k] == "]":
            depth += 1
        elif text[k] == "[":
            depth -= 1
            if depth == 0:
                break
        k -= 1
    if k < 0:
        return -1
    # An index or an attribute is no capture list: what stands before a lambda's "[" is an
    # operator, a bracket, a comma, "=" or "return".
    before = char_before(text, k)
    if before and (before.isalnum() or before in "_)]") and word_before(text, k) != "return":
        return -1
    return k


def handed_to_runner(text, start, body):
    """Whether the lambda that starts at `start`, its body opening at `body`, goes to the runner
    (rule 1 above)."""
    for o in openers(text, start):
        if text[o] == "(":
            if word_before(text, o) in RUNNER:
                return True
            continue
        break
    m = re.search(r"([A-Za-z_]\w*)\s*=\s*$", text[max(0, start - 200):start])
    if not m:
        return False
    name = m.group(1)
    end = closing(text, body)
    # Within the function: up to the end of the block that holds the lambda.
    blocks = [o for o in openers(text, start) if text[o] == "{"]
    limit = closing(text, blocks[0]) if blocks else len(text)
    for call in re.finditer(r"\b(\w+)\s*\(", text[end:limit]):
        if call.group(1) not in RUNNER:
            continue
        args_open = end + call.end() - 1
        args = text[args_open:closing(text, args_open) + 1]
        if re.search(r"\b" + re.escape(name) + r"\b", args):
            return True
    return False


def held(text, pos):
    """Whether the call at pos passes by rule 1 or 2."""
    blocks = []  # the blocks around the call, up to the innermost lambda's body
    in_lambda = False
    for o in openers(text, pos):
        if text[o] != "{":
            continue
        if not in_lambda:
            blocks.append(o)
        start = lambda_start(text, o)
        if start != -1:
            in_lambda = True
            if handed_to_runner(text, start, o):
                return True
    for m in HOLD.finditer(text, 0, pos):
        # Declared in a statement of a function's block, not named by a parameter, a
        # namespace's or a class's declaration.
        inner = openers(text, m.start())
        if inner and text[inner[0]] == "{" and inner[0] in blocks and \
                not declares_scope(text, inner[0]):
            return True
    return False


def declares_scope(text, brace):
    """Whether the "{" at brace opens a namespace, a class, a struct or an enum."""
    head = text[max(0, brace - 300):brace]
    statement = re.split(r"[;{}]", head)[-1]
    return re.search(r"\b(namespace|class|struct|union|enum)\b", statement) is not None


def allowed(path, original, clean, pos):
    """Whether the call at pos is named in ALLOWED: its file, and a text of its arguments as
    written (read where the arguments stand in the text without literals)."""
    where = path.replace(os.sep, "/")
    args_open = clean.find("(", pos)
    args = original[args_open:closing(clean, args_open) + 1] if args_open != -1 else ""
    return any(where.endswith(f) and text in args for f, text, _ in ALLOWED)


def check_text(path, text):
    """Each (line, message) of a change sent with no hold in one file's text."""
    clean = blank_comments_and_literals(text)
    found = []
    for m in SEND.finditer(clean):
        if held(clean, m.start()) or allowed(path, text, clean, m.start()):
            continue
        found.append((clean.count("\n", 0, m.start()) + 1,
                      f"Api::{m.group(1)} sends a change that nothing holds"))
    return found


def check_file(path, text):
    """check_text, but for the files whose sending is their own business."""
    if EXEMPT.search(os.path.abspath(path).replace(os.sep, "/")):
        return []
    return check_text(path, text)


def main(argv):
    return run_check(
        argv, "Api", check_file,
        "A change sent to the server outside the save runner, held by nothing:",
        "Send it through the screen's save::Runner (its Form's post, put, patch, del or run) or "
        "common::busy; or declare a save::Hold before the call, in a block that encloses it; a "
        "send that nothing on screen waits for goes in ALLOWED in cmake/check_sends.py, with why.")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
