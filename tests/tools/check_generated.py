#!/usr/bin/env python3
"""Checks that the committed content is what the content generators make: runs them all into a
temporary folder and compares every file they write with the content folder, byte for byte.

    python3 tests/tools/check_generated.py [--content DIR] [--generate SCRIPT]

Fails on a generated file that differs (a hand edit, or a recipe changed without running it), one a
generator writes that is not committed, a file whose header says it is generated that no generator
writes any more (stale), and a generator that fails or writes into the content folder itself.
"""
import argparse
import difflib
import hashlib
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The second line of every generated file names its generator (tools/content/vzcontent.py, header()).
MARK = "// Written by tools/"


def files(folder):
    out = []
    for base, dirs, names in os.walk(folder):
        dirs.sort()
        for n in sorted(names):
            out.append(os.path.relpath(os.path.join(base, n), folder).replace(os.sep, "/"))
    return out


def read(path):
    with open(path, "rb") as f:
        return f.read()


def says_generated(path):
    try:
        with open(path, "rb") as f:
            head = f.read(4096)
    except OSError:
        return False
    return any(line.startswith(MARK.encode()) for line in head.splitlines()[:5])


def snapshot(folder):
    """The generated files of a folder and their hashes (what a generator writing there would touch)."""
    return {p: hashlib.sha256(read(os.path.join(folder, p))).hexdigest() for p in files(folder)
            if says_generated(os.path.join(folder, p))}


def diff(committed, made, path, limit=12):
    a = committed.decode("utf-8", "replace").splitlines()
    b = made.decode("utf-8", "replace").splitlines()
    lines = list(difflib.unified_diff(a, b, "content/" + path, "generated/" + path, n=0, lineterm=""))
    more = len(lines) - limit
    return "\n".join(lines[:limit]) + ("\n    ... %d more diff lines" % more if more > 0 else "")


def check(content, generate):
    problems = []
    before = snapshot(content)
    with tempfile.TemporaryDirectory(prefix="vz-content-") as tmp:
        run = subprocess.run([sys.executable, generate, "--out", tmp], cwd=ROOT, capture_output=True, text=True)
        if run.returncode != 0:
            problems.append("the generators failed (exit %d):\n%s%s" % (run.returncode, run.stdout, run.stderr))
        made = files(tmp)
        for p in made:
            target = os.path.join(content, p)
            if not os.path.exists(target):
                problems.append("%s: written by a generator but not in the content folder (commit it)" % p)
                continue
            a, b = read(target), read(os.path.join(tmp, p))
            if a != b:
                problems.append("%s: differs from what its generator writes (a hand edit, or the recipe changed "
                                "without running tools/content/generate.py):\n%s" % (p, diff(a, b, p)))
        made = set(made)
    if snapshot(content) != before:
        problems.append("a generator changed the content folder although --out named another one")
    for p in files(content):
        if p not in made and says_generated(os.path.join(content, p)):
            problems.append("%s: its header says it is generated, but no generator writes it any more "
                            "(stale: delete it, or restore its generator)" % p)
    return problems, len(made)


def main():
    ap = argparse.ArgumentParser(description="Checks the committed content against the content generators.")
    ap.add_argument("--content", default=os.path.join(ROOT, "content"), help="the content folder to check")
    ap.add_argument("--generate", default=os.path.join(ROOT, "tools", "content", "generate.py"),
                    help="the script that runs every generator with --out DIR")
    args = ap.parse_args()
    problems, count = check(os.path.abspath(args.content), os.path.abspath(args.generate))
    for p in problems:
        print("FAIL " + p)
    if problems:
        print("%d problem(s); %d generated files compared" % (len(problems), count))
        return 1
    print("ok: %d generated files are as committed" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
