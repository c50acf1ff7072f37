"""Tests of the device-data generator: its byte transform, version texts,
metrics blocks against a reading of their bytes, and every variant against
the structural self-check."""
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import corvus_model  # noqa: E402
import ddcheck  # noqa: E402
import ddexpect  # noqa: E402
import ddformat  # noqa: E402
import ddmetrics  # noqa: E402
import variants  # noqa: E402

SCRIPT = os.path.join(HERE, "devicedata_gen.py")


def run(*args):
    return subprocess.run([sys.executable, SCRIPT] + list(args), capture_output=True, text=True,
                          env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))


def block_width(block, code):
    """A width looked up in a metrics block's bytes, field by field."""
    def rd(at):
        return struct.unpack_from("<H", block, at)[0] if at + 2 <= len(block) else 0

    first, last = block[29], block[30]
    if first <= code <= last:
        direct = rd(57)
        return 0xFFFF if direct == 0 else rd(direct + (code - first) * 2)
    e = rd(77)
    if e == 0:
        return 0xFFFF
    r, s, p = rd(e + 6), rd(e + 10), rd(e + 14)
    lo, hi = 0, rd(p) - 1
    while lo <= hi:
        mid = (lo + hi) // 2
        c = rd(p + 2 + 4 * mid)
        if c == code:
            w = rd(p + 4 + 4 * mid)
            if w < 0x8000:
                return w
            break
        lo, hi = (mid + 1, hi) if c < code else (lo, mid - 1)
    for i in range(rd(r)):
        f, l, w = struct.unpack_from("<HHH", block, r + 2 + 6 * i)
        if f <= code <= l:
            if w < 0x8000:
                return w
            break
    for i in range(rd(s + 4)):
        f, l, off = struct.unpack_from("<HHI", block, s + 6 + 8 * i)
        if f <= code <= l:
            w = rd(off + 2 * (code - f))
            return w if w < 0x8000 else 0xFFFF
    return 0xFFFF


class TransformTest(unittest.TestCase):
    def test_transform_is_a_permutation_that_keeps_no_zero(self):
        stored = [ddformat.transform_byte(b) for b in range(256)]
        self.assertEqual(sorted(stored), list(range(256)))
        self.assertNotEqual(ddformat.transform_byte(0), 0)
        for b in range(256):
            self.assertEqual(ddformat.untransform_byte(ddformat.transform_byte(b)), b)
        # Not its own inverse: applying it twice must not give the text back.
        self.assertNotEqual(ddformat.transform(ddformat.transform(b"Tray 1")), b"Tray 1")

    def test_string_forms(self):
        cases = [
            ("text", ddformat.Text("Tray 1"), {"text": "Tray 1", "terminated": True}, None),
            ("code page", ddformat.Text("\u00e9\u20ac"), {"text": "\u00e9\u20ac", "terminated": True}, None),
            ("reference", ddformat.ResourceRef(1, 2302, "Tray 1"), {"text": "Tray 1"}, (1, 2302)),
            ("reference, no fallback", ddformat.ResourceRef(3, 7), {"text": ""}, (3, 7)),
            ("ID 0 is text", ddformat.RawString(ddformat.transform(b"X") + b"\x01\0\0\0\0"), {"text": "X\xd4\xf4\xf4\xf4\xf4",
                                                                                              "terminated": False},
             None),
        ]
        for name, s, want, ref in cases:
            with self.subTest(name):
                got = ddformat.decode_stored_string(s.stored())
                for k, v in want.items():
                    self.assertEqual(got[k], v)
                self.assertEqual(got.get("resource") and (got["resource"]["selector"], got["resource"]["id"]), ref)
                if isinstance(s, ddformat.Text):
                    self.assertNotEqual(s.stored()[-1:], b"\0")


class VersionTextTest(unittest.TestCase):
    def test_parse(self):
        cases = [
            (b"Version:1.2.3", (1, 2, 3)),
            (b"x:255.255.65535", (255, 255, 65535)),
            (b"Version:1.5.412\0junk", (1, 5, 412)),
            (b"Version:256.0.0", None),
            (b"Version:1.256.0", None),
            (b"Version:1.2.65536", None),
            (b"Version:1.2", None),
            (b"Version:1.2.", None),
            (b"Version:12", None),
            (b"Version 1.2.3", None),
        ]
        for text, want in cases:
            with self.subTest(text=text):
                got = ddexpect.parse_version_text(text)
                self.assertEqual(got and (got["major"], got["minor"], got["build"]), want)


class MetricsTest(unittest.TestCase):
    def test_sample_blocks_read_back(self):
        for metrics in (corvus_model.sans_metrics(), corvus_model.mono_metrics()):
            block = metrics.encode()
            for code in metrics.probe_codes():
                self.assertEqual(block_width(block, code), metrics.width(code), "code 0x%X" % code)

    def test_lookup_order(self):
        m = ddmetrics.Metrics(0x41, 0x42, None, ranges=[(0x100, 0x1FF, 0x9000)], segments=[(0x100, 0x101, [7, 8])],
                              pairs=[(0x41, 5), (0x100, 0x8000), (0x300, 9)])
        block = m.encode()
        for code, want in ((0x41, 0xFFFF), (0x100, 7), (0x101, 8), (0x300, 9), (0x102, 0xFFFF)):
            self.assertEqual(m.width(code), want, hex(code))
            self.assertEqual(block_width(block, code), want, hex(code))


# Ghostscript's fonts have the published widths: Nimbus Sans Helvetica's,
# Nimbus Roman Times Roman's.
URW_FONTS = "/usr/share/fonts/type1/urw-base35/"


def afm_widths(path):
    """Widths by glyph name and the glyph names of the encoded codes."""
    widths, names = {}, {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            fields = dict(part.strip().split(" ", 1) for part in line.split(";") if " " in part.strip())
            if line.startswith("C ") and "WX" in fields and "N" in fields:
                widths[fields["N"]] = int(fields["WX"])
                if int(fields["C"]) >= 0:
                    names[int(fields["C"])] = fields["N"]
    return widths, names


class ResidentFontTest(unittest.TestCase):
    def test_proportional_fonts_have_the_published_widths(self):
        faces = {f.metrics.name: f.metrics for f in corvus_model.resident_fonts()}
        faces_and_metrics = (
            (b"Helvetica", "NimbusSans-Regular.afm"), (b"Helvetica Bd", "NimbusSans-Bold.afm"),
            (b"Helvetica Obl", "NimbusSans-Italic.afm"), (b"Helvetica Bd Obl", "NimbusSans-BoldItalic.afm"),
            (b"Times Rm", "NimbusRoman-Regular.afm"), (b"Times Bd", "NimbusRoman-Bold.afm"),
            (b"Times It", "NimbusRoman-Italic.afm"), (b"Times Bd It", "NimbusRoman-BoldItalic.afm"))
        for name, afm in faces_and_metrics:
            widths, names = afm_widths(URW_FONTS + afm)
            # The font's own encoding has curly quotes where code page 1252
            # has the straight quote and the grave accent.
            names.update({0x27: "quotesingle", 0x60: "grave"})
            face = faces[name]
            for code in range(face.first, face.last + 1):
                self.assertEqual(face.widths[code - face.first], widths[names[code]], "%s %r" % (name, chr(code)))
            self.assertGreaterEqual(face.maximum, max(face.widths), name)

    def test_faces_of_a_family_differ_in_weight_and_slant_only(self):
        # Each family's four faces: one second name, the PCL XL names of
        # the printer's faces (16 bytes), weight 700 for bold, italic set.
        records = [f for f in corvus_model.resident_fonts() if f.metrics.second_name != b"CorvusGothic"]
        faces = {}
        for r in records:
            pcl_name = r.typed[0].value.text
            self.assertEqual(len(pcl_name), 16, pcl_name)
            faces.setdefault(r.metrics.second_name, []).append((r.metrics.weight, r.metrics.italic, pcl_name))
        self.assertEqual(faces, {
            b"Courier": [(400, 0, "Courier         "), (700, 0, "Courier       Bd"), (400, 1, "Courier       It"),
                         (700, 1, "Courier     BdIt")],
            b"Helvetica": [(400, 0, "Helvetica       "), (700, 0, "Helvetica     Bd"), (400, 1, "Helvetica     Ob"),
                           (700, 1, "Helvetica   BdOb")],
            b"Times": [(400, 0, "Times        Rmn"), (700, 0, "Times         Bd"), (400, 1, "Times         It"),
                       (700, 1, "Times       BdIt")],
        })


class VariantTest(unittest.TestCase):
    """Every variant writes; the well-formed ones pass the self-check and
    the malformed ones are caught by it or carry their expected failure."""

    # Malformed only in what a record parser meets (not the framing).
    RECORD_LEVEL = {"typed-too-big", "too-many-font-names"}

    def test_every_variant(self):
        with tempfile.TemporaryDirectory() as tmp:
            r = run("write-all", tmp)
            self.assertEqual(r.returncode, 0, r.stderr)
            for name in sorted(variants.VARIANTS):
                with self.subTest(name):
                    out = os.path.join(tmp, name)
                    with open(os.path.join(out, "expected.json"), encoding="utf-8") as f:
                        doc = json.load(f)
                    self.assertEqual(doc["variants"], [name])
                    model = corvus_model.build_model()
                    variants.VARIANTS[name][0](model)
                    problems = ddcheck.check_files(os.path.join(out, "corvus.ddd"), os.path.join(out, "corvus.cdd"),
                                                   lengths=model.unread_fill is None)
                    if not model.malformed:
                        self.assertEqual(problems, [])
                        self.assertEqual(doc["open"], "ok")
                    elif name in self.RECORD_LEVEL:
                        self.assertEqual(problems, [])
                        failed = [r for k in doc["records"] for r in doc["records"][k] if r["result"] != 0]
                        self.assertTrue(failed)
                    else:
                        self.assertNotEqual(problems, [], "the self-check misses it")

    def test_format_versions(self):
        # Optional fields come and go with the version of the file that
        # holds the record; the companion may differ from the main file.
        with tempfile.TemporaryDirectory() as tmp:
            for version, companion, attribute, second, last in (
                    ("0x1FF", None, False, False, False), ("0x200", None, True, False, False),
                    ("0x400", None, True, True, False), ("0x500", "0x1FF", True, True, True),
                    ("0x2000", None, True, True, True)):
                with self.subTest(version=version, companion=companion):
                    args = ["write", tmp, "--version", version, "--json", "-"]
                    if companion:
                        args += ["--companion-version", companion]
                    r = run(*args)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertEqual(ddcheck.check_files(os.path.join(tmp, "corvus.ddd"),
                                                         os.path.join(tmp, "corvus.cdd")), [])
                    doc = json.loads(r.stdout)
                    tray = doc["records"]["5"][0]["record"]
                    self.assertEqual(tray["attribute"] is not None, attribute)
                    self.assertEqual(tray["second_name"] is not None, second)
                    a4 = doc["records"]["10"][0]["record"]
                    self.assertEqual(a4["kept10"] is not None, last)
                    custom = next(e for e in doc["records"]["10"] if e["record"]["id"] == 262)
                    self.assertEqual(custom["file"], "cdd")
                    want_ref4 = [[1480, 2100], [2970, 4320]] if (companion or version) != "0x1FF" else [[0, 0], [0, 0]]
                    self.assertEqual(custom["record"]["size_pairs"][3], want_ref4)

    def test_placement_and_filler(self):
        with tempfile.TemporaryDirectory() as tmp:
            r = run("write", tmp, "--variant", "all-in-companion", "--companion-code", "0", "--unread-fill", "0xA5",
                    "--json", "-")
            self.assertEqual(r.returncode, 0, r.stderr)
            doc = json.loads(r.stdout)
            entries = [e for k in doc["records"] for e in doc["records"][k]]
            self.assertTrue(entries)
            self.assertTrue(all(e["location"] == 0 and e["file"] == "cdd" for e in entries))
            self.assertEqual(ddcheck.check_files(os.path.join(tmp, "corvus.ddd"), os.path.join(tmp, "corvus.cdd"),
                                                 lengths=False), [])
            with open(os.path.join(tmp, "corvus.ddd"), "rb") as f:
                raw = f.read()
            data = raw[doc["files"]["ddd"]["data_offset"]:]
            self.assertEqual(data[88:92], b"\xa5" * 4)
            self.assertEqual(data[160:224], b"\xa5" * 64)

    def test_swapped_version_reads_big_endian(self):
        with tempfile.TemporaryDirectory() as tmp:
            r = run("write", tmp, "--version", "0x400", "--swap-version", "--json", "-")
            self.assertEqual(r.returncode, 0, r.stderr)
            doc = json.loads(r.stdout)
            self.assertEqual(doc["headers"]["ddd"]["format_version"], 0x00040000)

    def test_no_companion(self):
        with tempfile.TemporaryDirectory() as tmp:
            r = run("write", tmp, "--no-companion", "--json", "-")
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertFalse(os.path.exists(os.path.join(tmp, "corvus.cdd")))
            self.assertEqual(json.loads(r.stdout)["open"], "fails")

    def test_bad_use(self):
        for args in (["--variant", "nonesuch"], ["--companion-code", "2"], ["--in-companion", "10:4242"]):
            with tempfile.TemporaryDirectory() as tmp:
                r = run("write", tmp, *args)
                self.assertEqual(r.returncode, 2, args)


if __name__ == "__main__":
    unittest.main()
