#!/usr/bin/env python3
"""The send check itself: it names every refused send of refused.sample by its line, lets
accepted.sample through, and passes on the tree as it stands (whose log-out is allowed in its
own file only).
Run as: check_samples.py CHECK SOURCE_DIR"""

import subprocess
import sys
from pathlib import Path

check, top = sys.argv[1], Path(sys.argv[2])
here = top / "tests" / "sends"
problems = []


def run(*paths):
    done = subprocess.run([sys.executable, check, *map(str, paths)], capture_output=True,
                          text=True)
    return done.returncode, done.stdout + done.stderr


rc, text = run(here / "refused.sample")
if rc == 0:
    problems.append("refused.sample passed")
named = {int(line.split(":")[1]) for line in text.splitlines() if "refused.sample:" in line}
expected = {5, 13, 19, 25, 32, 37, 43, 49, 63}
if named != expected:
    problems.append(f"refused.sample: lines named {sorted(named)}, expected {sorted(expected)}")
if "cmake/check_sends.py" not in text:
    problems.append("the refusal does not say where a send that needs no hold is named")

rc, text = run(here / "accepted.sample")
if rc != 0:
    problems.append("accepted.sample was refused:\n" + text)

rc, text = run(top / "app")
if rc != 0:
    problems.append("the tree was refused:\n" + text)

if problems:
    print("\n".join(problems))
    sys.exit(1)
