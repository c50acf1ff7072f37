"""Checks the TrueType fonts a PCL XL job downloaded against the installed
fonts they came from.

`velprint decode` writes each font the reader rebuilt from a job as
DIR/font-N.ttf, with the glyph identifiers the job sent in
DIR/font-N.glyphs. The source of a rebuilt font is the installed TrueType
file whose "head" table it carries (the rebuilt one differs only in its
checksum adjustment and, having a long "loca", its location format); the
glyphs are then compared one by one by the outline checker (contours,
points, components, instructions and metrics, through fontTools)."""

import glob
import os
import subprocess

from fontTools.ttLib import TTCollection, TTFont


def _head_key(raw):
    # Everything but checkSumAdjustment (bytes 8-11) and indexToLocFormat (50-51).
    return raw[:8] + raw[12:50]


def installed_fonts():
    """(path, font number or -1) of every installed font with outlines in
    "glyf", by the key of its "head" table."""
    out = subprocess.run(["fc-list", "--format", "%{file}\n"], capture_output=True, text=True, check=True).stdout
    found = {}
    for path in sorted(set(out.split())):
        if not path.lower().endswith((".ttf", ".ttc", ".otf")):
            continue
        try:
            if path.lower().endswith(".ttc"):
                fonts = [(i, f) for i, f in enumerate(TTCollection(path, lazy=True).fonts)]
            else:
                fonts = [(-1, TTFont(path, lazy=True))]
        except Exception:  # a file fontTools cannot open is no source
            continue
        for number, font in fonts:
            if "glyf" in font.reader and "head" in font.reader:
                found.setdefault(_head_key(font.reader["head"]), (path, number))
    return found


def check(folder, checker, python="/usr/bin/python3"):
    """The number of rebuilt fonts in `folder` and a list of problems."""
    problems = []
    rebuilt = sorted(glob.glob(os.path.join(folder, "font-*.ttf")))
    if not rebuilt:
        return 0, problems
    sources = installed_fonts()
    for path in rebuilt:
        with open(path[:-4] + ".glyphs") as f:
            glyphs = f.read().split()
        key = _head_key(TTFont(path, lazy=True).reader["head"])
        if key not in sources:
            problems.append(f"{path}: no installed font has its head table")
            continue
        source, number = sources[key]
        if number >= 0:
            # The checker takes one font a file: that of the collection.
            single = path[:-4] + ".source.ttf"
            TTCollection(source).fonts[number].save(single)
            source = single
        if not glyphs:
            problems.append(f"{path}: the job sent no glyphs of it")
            continue
        run = subprocess.run([python, checker, path, source, "--metrics", *glyphs], capture_output=True, text=True)
        if run.returncode != 0:
            problems.append(f"{path} against {source}:\n{run.stdout}{run.stderr}")
    return len(rebuilt), problems
