#!/usr/bin/env python3
"""The regeneration check fails on what it must catch: a hand edit, a generated file that is not
committed, a stale generated file, a generator that fails and one that writes into the content folder."""
import os
import shutil
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_generated  # noqa: E402

ROOT = check_generated.ROOT
CONTENT = os.path.join(ROOT, "content")
GENERATE = os.path.join(ROOT, "tools", "content", "generate.py")


class CheckGenerated(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="vz-check-")
        self.content = os.path.join(self.tmp, "content")
        shutil.copytree(CONTENT, self.content)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def path(self, rel):
        return os.path.join(self.content, rel)

    def fake_generator(self, body):
        """A stand-in for generate.py: `body` runs with OUT (the --out folder) and CONTENT set."""
        script = os.path.join(self.tmp, "generate.py")
        with open(script, "w") as f:
            f.write("import os, sys\nOUT = sys.argv[sys.argv.index('--out') + 1]\nCONTENT = %r\n" % self.content)
            f.write(textwrap.dedent(body))
        return script

    def test_committed_content_copy_passes(self):
        # Hand-written files (templates/Meat.json, settings.json, the fixtures) are no concern of it.
        problems, count = check_generated.check(self.content, GENERATE)
        self.assertEqual(problems, [])
        self.assertGreater(count, 20)

    def test_each_fault_of_the_content_is_named(self):
        # One fixture with every fault at once: each must be reported on its own, and nothing else.
        with open(self.path("templates/Thug.json"), "a") as f:
            f.write(" ")  # a hand edit that changes no value still changes the bytes
        os.remove(self.path("templates/HitSpark.json"))
        shutil.copy(self.path("templates/ThugBody.json"), self.path("templates/OldThugBody.json"))
        with open(self.path("scenes/MainScene.json"), "w") as f:
            f.write("{}\n")  # a header lost with the edit: still compared, as a generator writes it
        problems, _ = check_generated.check(self.content, GENERATE)
        cases = [("templates/Thug.json", "differs"), ("templates/HitSpark.json", "not in the content folder"),
                 ("templates/OldThugBody.json", "stale"), ("scenes/MainScene.json", "differs")]
        for path, what in cases:
            with self.subTest(path=path):
                self.assertTrue(any(p.startswith(path + ":") and what in p for p in problems), problems)
        self.assertEqual(len(problems), len(cases), problems)

    def test_faults_of_the_generators(self):
        cases = [
            ("fails", "sys.exit(3)\n", "the generators failed (exit 3)"),
            ("writes into content", "open(os.path.join(CONTENT, 'templates', 'Thug.json'), 'a').write(' ')\n",
             "changed the content folder"),
        ]
        for name, body, what in cases:
            with self.subTest(name):
                problems, _ = check_generated.check(self.content, self.fake_generator(body))
                self.assertTrue(any(what in p for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
