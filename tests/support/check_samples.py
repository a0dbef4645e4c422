#!/usr/bin/env python3
"""A source check tested on itself: it names every refused form of SAMPLES/refused.sample by its
line (and no other line), lets SAMPLES/accepted.sample through, and passes on the tree as it
stands.
Run as: check_samples.py CHECK SAMPLES LINES TREE... [--says TEXT]
  LINES  the lines of refused.sample the check must name, as "5,13,19"
  TEXT   a text the refusal must hold (where to turn when it is right to send as written)"""

import subprocess
import sys
from pathlib import Path

args = sys.argv[1:]
says = None
if "--says" in args:
    at = args.index("--says")
    says = args[at + 1]
    del args[at:at + 2]
check, samples, lines, tree = args[0], Path(args[1]), args[2], args[3:]
problems = []


def run(*paths):
    done = subprocess.run([sys.executable, check, *map(str, paths)], capture_output=True,
                          text=True)
    return done.returncode, done.stdout + done.stderr


rc, text = run(samples / "refused.sample")
if rc == 0:
    problems.append("refused.sample passed")
named = {int(line.split(":")[1]) for line in text.splitlines() if "refused.sample:" in line}
expected = {int(n) for n in lines.split(",")}
if named != expected:
    problems.append(f"refused.sample: lines named {sorted(named)}, expected {sorted(expected)}")
if says and says not in text:
    problems.append(f"the refusal does not say {says!r}")

rc, text = run(samples / "accepted.sample")
if rc != 0:
    problems.append("accepted.sample was refused:\n" + text)

rc, text = run(*tree)
if rc != 0:
    problems.append("the tree was refused:\n" + text)

if problems:
    print("\n".join(problems))
    sys.exit(1)
