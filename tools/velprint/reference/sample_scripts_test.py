#!/usr/bin/env python3
"""The sample scripts of samples/print as both readers see them: the
print host (`velprint check`) and the reference's own reader find the same
pages with the same number of commands; the reference draws something on
every page that has drawing commands; the photo page is what its generator
makes now.

Environment: VEL_BIN (the folder of velprint), VEL_SAMPLES (samples/)."""

import glob
import os
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from page_renderer import render_script  # noqa: E402
from script_reader import read_script  # noqa: E402

BIN = os.environ["VEL_BIN"]
SAMPLES = os.environ["VEL_SAMPLES"]
DRAWING = {"fill", "stroke", "strokefill", "rect", "text", "draw", "stretch", "plg"}


def scripts():
    found = sorted(glob.glob(os.path.join(SAMPLES, "print", "*.prn")))
    assert found, "no sample scripts"
    return found


class SampleScripts(unittest.TestCase):
    def test_both_readers_find_the_same_pages(self):
        for path in scripts():
            with self.subTest(os.path.basename(path)):
                run = subprocess.run([os.path.join(BIN, "velprint"), "check", path], capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stderr)
                host = [int(n) for n in re.findall(r"^  page \d+ \(line \d+\): (\d+) commands$", run.stdout, re.M)]
                with open(path, encoding="utf-8") as f:
                    script = read_script(f.read())
                self.assertEqual(host, [len(page) for page in script.pages])

    def test_the_reference_draws_every_page(self):
        for path in scripts():
            with self.subTest(os.path.basename(path)):
                with open(path, encoding="utf-8") as f:
                    script = read_script(f.read())
                # A small device resolution keeps this quick; the drawing is the same.
                pages = render_script(script, 100, (827, 1169))
                for page, commands in zip(pages, script.pages):
                    drawn = page.convert("L").getextrema()[0] < 255
                    self.assertEqual(drawn, any(c.name in DRAWING for c in commands))

    def test_the_photo_page_is_what_its_generator_makes(self):
        with tempfile.TemporaryDirectory() as folder:
            made = os.path.join(folder, "photo.prn")
            subprocess.run([sys.executable, os.path.join(HERE, "make_photo.py"), made], check=True)
            with open(made, "rb") as a, open(os.path.join(SAMPLES, "print", "photo.prn"), "rb") as b:
                self.assertTrue(a.read() == b.read(), "samples/print/photo.prn differs from make_photo.py's")


if __name__ == "__main__":
    unittest.main()
