#!/usr/bin/python3
"""What makes the data generator remake an output in a build folder made earlier:
a new version of the tools that make its kind, a change in how outputs are written,
and an output the table no longer has (removed, not kept)."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from assets import build, catalog  # noqa: E402


class StampTest(unittest.TestCase):
    def setUp(self):
        self.outputs = catalog.load()
        self.saved_tools = dict(build._tools_cache)
        self.saved_files = dict(build._file_hash_cache)

    def tearDown(self):
        build._tools_cache.clear()
        build._tools_cache.update(self.saved_tools)
        build._file_hash_cache.clear()
        build._file_hash_cache.update(self.saved_files)

    def first(self, kind):
        return next(o for p, o in sorted(self.outputs.items()) if o.kind == kind)

    def test_a_new_tool_version_remakes_the_kinds_it_makes_and_no_other(self):
        cases = [("festival 1:2.5.0-10\n", ["sound", "speech"]), ("libcairo2 1.18.0\n", ["picture"])]
        kinds = ["picture", "scene", "particle", "sound", "speech", "copy"]
        for new, remade in cases:
            with self.subTest(tool=new):
                for kind in kinds:
                    build.tools_fingerprint(kind)
                before = {k: build.stamp(self.first(k)) for k in kinds}
                for kind in remade:
                    build._tools_cache[kind] += new
                after = {k: build.stamp(self.first(k)) for k in kinds}
                changed = sorted(k for k in kinds if before[k] != after[k])
                self.assertEqual(changed, sorted(remade))
                build._tools_cache.clear()

    def test_the_installed_tools_are_known(self):
        for kind in ("sound", "speech", "picture"):
            self.assertTrue(build.tools_fingerprint(kind).strip(), kind)

    def test_a_change_in_how_outputs_are_written_remakes_every_kind(self):
        kinds = ["picture", "scene", "particle", "sound", "speech", "copy"]
        before = {k: build.stamp(self.first(k)) for k in kinds}
        build._file_hash_cache["tools/assets/build.py"] = "another writer"
        for kind in kinds:
            self.assertNotEqual(build.stamp(self.first(kind)), before[kind], kind)


class DroppedOutputsTest(unittest.TestCase):
    def test_dropped_outputs_and_half_files_go_and_the_rest_stays(self):
        outputs = catalog.load()
        kept = "sounds/dress-up/speaking/1.mp3"
        self.assertIn(kept, outputs)
        with tempfile.TemporaryDirectory() as out:
            def put(path, text="x"):
                os.makedirs(os.path.dirname(os.path.join(out, path)), exist_ok=True)
                with open(os.path.join(out, path), "w") as f:
                    f.write(text)
            for path in (kept, "sounds/old/renamed.mp3"):
                put(path)
                put(os.path.join(build.STAMP_DIR, path + ".stamp"), "digest\n")
            put("sounds/dress-up/speaking/2.mp3.part.mp3")
            put("settings.json")  # not the generator's: no stamp
            removed = build.remove_dropped(out, outputs)
            self.assertEqual(removed, ["sounds/dress-up/speaking/2.mp3.part.mp3",
                                       "sounds/old/renamed.mp3"])
            self.assertFalse(os.path.exists(os.path.join(out, build.STAMP_DIR,
                                                         "sounds/old/renamed.mp3.stamp")))
            for path in (kept, "settings.json", os.path.join(build.STAMP_DIR, kept + ".stamp")):
                self.assertTrue(os.path.isfile(os.path.join(out, path)), path)


if __name__ == "__main__":
    unittest.main()
