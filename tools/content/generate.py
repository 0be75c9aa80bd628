#!/usr/bin/env python3
"""Runs every content generator in this folder, so the committed content can be made again in one go.

    python3 tools/content/generate.py [--out DIR]        (DIR defaults to the repository's content/)

A generator is any NAME.py here but this script and the shared module vzcontent.py (a helper module of
a generator's own starts with "_"). Each is run as `python3 NAME.py --out DIR` and writes only below
DIR; they run in name order and none reads another's output, so any order gives the same files.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
import vzcontent  # noqa: E402

NOT_GENERATORS = {"generate.py", "vzcontent.py"}


def generators(folder=HERE):
    return sorted(os.path.join(folder, n) for n in os.listdir(folder)
                  if n.endswith(".py") and n not in NOT_GENERATORS and not n.startswith("_"))


def main():
    out = vzcontent.out_dir(__doc__)
    failed = []
    scripts = generators()
    for g in scripts:
        name = os.path.basename(g)
        run = subprocess.run([sys.executable, g, "--out", out], cwd=vzcontent.ROOT,
                             env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
        if run.returncode != 0:
            print("generate.py: %s failed (exit %d)" % (name, run.returncode), file=sys.stderr)
            failed.append(name)
    if failed:
        print("generate.py: %d of %d generators failed: %s" % (len(failed), len(scripts), ", ".join(failed)),
              file=sys.stderr)
        return 1
    print("generate.py: %d generators wrote into %s" % (len(scripts), out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
