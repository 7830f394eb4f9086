#!/usr/bin/python3
"""The intelligibility check of the spoken lines: how word errors are counted, and that
check-data --listen fails a data folder whose lines say the wrong words or are gone.

    listen_test.py DATA   (DATA: a data folder made by the build, e.g. build/data)
"""
import importlib.machinery
import importlib.util
import io
import os
import shutil
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)

from assets import catalog, listen  # noqa: E402

_loader = importlib.machinery.SourceFileLoader("check_data", os.path.join(TOOLS, "assets", "check-data"))
check_data = importlib.util.module_from_spec(importlib.util.spec_from_loader("check_data", _loader))
_loader.exec_module(check_data)

DATA = None


class WordErrorsTest(unittest.TestCase):
    def test_words_substituted_dropped_and_added_against_the_words_said(self):
        cases = [
            ("Let's fix the floor!", "let's fix the floor", (0, 4)),
            ("Hi! Welcome to my pool party!", "hi welcome to my payroll party", (1, 6)),
            ("Yay!", "yeah and", (2, 1)),
            ("So cute!", "", (2, 2)),
            ("Now the glass!", "now glass the", (2, 3)),
            ("Put the rollers in my hair, please.", "put the rollers in my hair", (1, 7)),
            ("Wheee! I love swimming!", "we love swimming", (2, 4)),
        ]
        for said, heard, expected in cases:
            with self.subTest(said=said, heard=heard):
                self.assertEqual(listen.word_errors(said, heard), expected)


class ListenCheckTest(unittest.TestCase):
    def setUp(self):
        self.lines = sorted(p for p, o in catalog.load().items() if o.kind == "speech")
        self.folder = tempfile.mkdtemp(prefix="lagoonette-listen-test-")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def put(self, path, source):
        os.makedirs(os.path.dirname(os.path.join(self.folder, path)), exist_ok=True)
        shutil.copyfile(os.path.join(DATA, source), os.path.join(self.folder, path))

    def test_lines_that_say_the_wrong_words_fail(self):
        # Every line holds the sound of the next one: well spoken, but not what it says.
        for path, source in zip(self.lines, self.lines[1:] + self.lines[:1]):
            self.put(path, source)
        report = io.StringIO()
        problems = check_data.listen(self.folder, report)
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("the spoken lines are misheard", problems[0])

    def test_a_missing_line_is_named_and_the_rest_still_heard(self):
        gone = "sounds/main-page/welcome.mp3"
        self.assertIn(gone, self.lines)
        for path in self.lines:
            if path != gone:
                self.put(path, path)
        report = io.StringIO()
        problems = check_data.listen(self.folder, report)
        self.assertEqual(problems, [gone + ": missing, not heard"])
        # Every other line is still heard (a new level's lines count too).
        self.assertIn("in %d lines" % (len(self.lines) - 1), report.getvalue())


if __name__ == "__main__":
    DATA = sys.argv.pop(1)
    unittest.main()
