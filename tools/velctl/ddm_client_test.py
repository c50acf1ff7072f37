#!/usr/bin/env python3
"""A management client of the driver's settings-management channel, written
from the request layout alone (struct, little-endian), talking to ddm_block:
the sample printer's settings are read and written by setting ID, and
malformed requests are answered with error codes and change nothing."""
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

BIN = os.environ["VEL_BIN"]
SAMPLES = os.environ["VEL_SAMPLES"]

HEADER = struct.Struct("<ihhii")  # result, kind, command, param, size
SETTINGS_HEADER = struct.Struct("<HHi")  # count, reserved, value bytes
ENTRY = struct.Struct("<hhii")  # public ID, type, size, offset
PRESET = -10
OK, TOO_SMALL, WRONG_DEVMODE, FAILED, UNKNOWN_LIST = 1, -5, -8, -10, -12
INT, STRING, FONT = 1, 2, 3


def without_sample_margins(text):
    """The description without the sample's print margins: the server's
    margin sets are tested on entries of the test's own."""
    start = text.index("*% ---- Print margins")
    end_mark = "*% ---- End of the print margins ----\n"
    end = text.index(end_mark) + len(end_mark)
    return text[:start] + text[end:]


def machine(root, extra=""):
    """The sample printer (without its print margins) on a fresh machine;
    extra description text is merged at the end of the sample's
    description."""
    env = dict(os.environ, VEL_SYSROOT=root)
    corvus = os.path.join(root, "sample")
    shutil.copytree(os.path.join(SAMPLES, "corvus"), corvus)
    path = os.path.join(corvus, "corvus.dxd")
    with open(path, encoding="utf-8") as description:
        text = without_sample_margins(description.read())
    with open(path, "w", encoding="utf-8") as description:
        description.write(text + extra)
    files = []
    for name in ("corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc", "corvus_finishing.inc",
                 "corvus.cfg", "corvus.gpd"):
        files += ["--file", os.path.join(corvus, name)]
    for name in ("libvelcorvusstr.so", "libvelcorvuslay.so"):
        files += ["--file", os.path.join(BIN, name)]
    admin = os.path.join(BIN, "veladmin")
    spool = os.path.join(BIN, "libvelspool.so")
    subprocess.run([admin, "driver", "add", "VEL Corvus C40", "--driver", spool, "--ui", spool, "--data",
                    os.path.join(corvus, "corvus.dxd")] + files, env=env, check=True, capture_output=True)
    subprocess.run([admin, "printer", "add", "Corvus", "--driver", "VEL Corvus C40", "--port", "FILE:"], env=env,
                   check=True, capture_output=True)
    return env


class Channel:
    """One device context's channel: blocks go in with their input size."""

    def __init__(self, env):
        self.process = subprocess.Popen([os.path.join(BIN, "ddm_block"), "Corvus"], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE)

    def raw(self, block):
        self.process.stdin.write(struct.pack("<I", len(block)) + block)
        self.process.stdin.flush()
        handled, length = struct.unpack("<II", self.process.stdout.read(8))
        return bool(handled), self.process.stdout.read(length)

    def request(self, kind, command, param=0, data=b"", size=None):
        block = HEADER.pack(PRESET, kind, command, param, len(data) if size is None else size) + data
        handled, answer = self.raw(block)
        result, _, _, _, answered_size = HEADER.unpack(answer[:16])
        return handled, result, answered_size, answer[16:]

    def close(self):
        self.process.stdin.close()
        code = self.process.wait(timeout=60)
        self.process.stdout.close()
        return code


def parse_settings(block):
    count, _, value_bytes = SETTINGS_HEADER.unpack(block[:8])
    values = block[8 + ENTRY.size * count:]
    assert len(values) == value_bytes, (len(values), value_bytes)
    settings = {}
    for i in range(count):
        public_id, kind, size, offset = ENTRY.unpack(block[8 + ENTRY.size * i:8 + ENTRY.size * (i + 1)])
        assert 0 <= offset and offset + size <= value_bytes
        raw = values[offset:offset + size]
        if kind == INT:
            settings[public_id] = struct.unpack("<i", raw)[0]
        elif kind == STRING:
            settings[public_id] = raw.split(b"\0", 1)[0]
        else:
            settings[public_id] = raw
    return settings


def settings_block(entries):
    """entries: (public ID, type, value bytes); offsets packed in order."""
    head, values = b"", b""
    for public_id, kind, value in entries:
        head += ENTRY.pack(public_id, kind, len(value), len(values))
        values += value
    return SETTINGS_HEADER.pack(len(entries), 0, len(values)) + head + values


class DdmClientTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory(prefix="ddmclient")
        cls.env = machine(cls.root.name)

    @classmethod
    def tearDownClass(cls):
        cls.root.cleanup()

    def setUp(self):
        self.channel = Channel(self.env)
        handled, result, _, _ = self.channel.request(0, 1000, param=1)
        self.assertTrue(handled)
        self.assertEqual(result, OK)
        self.assertEqual(self.channel.request(0, 1001)[1], OK)

    def tearDown(self):
        self.assertEqual(self.channel.close(), 0)

    def read_block(self):
        handled, result, size, _ = self.channel.request(1, 1)
        self.assertEqual((handled, result), (True, OK))
        handled, result, _, data = self.channel.request(2, 1, data=bytes(size))
        self.assertEqual((handled, result), (True, OK))
        return data

    def test_reads_and_writes_settings_by_id(self):
        settings = parse_settings(self.read_block())
        self.assertEqual(settings[16], 1)  # Duplex: None (the DEVMODE's simplex)
        self.assertEqual(settings[258], 25408)  # driver version 6.13.0
        self.assertEqual(settings[259], b"VEL Corvus C40")
        write = settings_block([(16, INT, struct.pack("<i", 3)), (0x127, INT, struct.pack("<i", 4))])
        self.assertEqual(self.channel.request(3, 1, data=write)[1], OK)
        settings = parse_settings(self.read_block())
        self.assertEqual(settings[16], 3)
        self.assertEqual(settings[0x127], 4)
        # A block with no entries changes nothing.
        before = self.read_block()
        self.assertEqual(self.channel.request(3, 1, data=settings_block([]))[1], OK)
        self.assertEqual(self.read_block(), before)

    def test_malformed_settings_blocks_change_nothing(self):
        before = self.read_block()
        good = struct.pack("<i", 1)
        name = b"Draft\0".ljust(64, b"\0")
        cases = {
            "short": b"\0" * 7,
            "value area does not add up": SETTINGS_HEADER.pack(1, 0, 8) + ENTRY.pack(7, INT, 4, 0) + good,
            "negative value area": SETTINGS_HEADER.pack(0, 0, -4) + b"\0" * 4,
            "offset past the value area": SETTINGS_HEADER.pack(1, 0, 4) + ENTRY.pack(7, INT, 4, 4) + good,
            "negative offset": SETTINGS_HEADER.pack(1, 0, 4) + ENTRY.pack(7, INT, 4, -4) + good,
            "integer of 3 bytes": SETTINGS_HEADER.pack(1, 0, 4) + ENTRY.pack(7, INT, 3, 0) + good,
            "font of 59 bytes": SETTINGS_HEADER.pack(1, 0, 60) + ENTRY.pack(299, FONT, 59, 0) + bytes(60),
            "unterminated string": settings_block([(7, INT, good), (0x129, STRING, b"x" * 64)]),
            "string past the area": SETTINGS_HEADER.pack(1, 0, 64) + ENTRY.pack(0x129, STRING, 65, 0) + name,
            "good entry then a bad one": settings_block([(7, INT, good)])[:-4] + b"\0\0",
        }
        for label, block in cases.items():
            with self.subTest(label):
                self.assertEqual(self.channel.request(3, 1, data=block)[1], FAILED)
                self.assertEqual(self.read_block(), before)

    def test_sizes_must_fit_the_input(self):
        # A header cut short is no request at all.
        block = HEADER.pack(PRESET, 1, 1, 0, 0)[:15]
        self.assertEqual(self.channel.raw(block), (False, block))
        # A capacity or length beyond the bytes handed over.
        for kind, command in ((2, 1), (2, 2), (2, 4), (2, 11), (2, 14), (3, 1), (3, 2), (3, 4), (3, 11)):
            with self.subTest(kind=kind, command=command):
                handled, result, _, data = self.channel.request(kind, command, param=2, data=b"\x5a" * 8, size=9)
                self.assertTrue(handled)
                self.assertEqual(result, FAILED)
                self.assertEqual(data, b"\x5a" * 8)
        handled, result, _, _ = self.channel.request(3, 4, data=b"", size=-1)
        self.assertEqual((handled, result), (True, FAILED))

    def test_channel_requests(self):
        ch = self.channel
        # Created and initialised once only.
        self.assertFalse(ch.request(0, 1000)[0])
        self.assertEqual(ch.request(0, 1001)[1], FAILED)
        # Requests this receiver has no handler for keep the preset.
        for kind, command in ((2, 7), (3, 7), (1, 16), (2, 17)):
            handled, result, _, _ = ch.request(kind, command, data=bytes(4))
            self.assertEqual((handled, result), (False, PRESET))
        # The exchange value: at least 8 bytes.
        self.assertEqual(ch.request(3, 11, data=bytes(range(7)))[1], TOO_SMALL)
        self.assertEqual(ch.request(3, 11, data=bytes(range(1, 9)))[1], OK)
        _, result, _, data = ch.request(2, 11, data=b"\xee" * 7)
        self.assertEqual((result, data), (TOO_SMALL, b"\xee" * 7))
        _, result, _, data = ch.request(2, 11, data=bytes(8))
        self.assertEqual((result, data), (OK, bytes(range(1, 9))))
        # Lists of supported IDs.
        self.assertEqual(ch.request(1, 14, param=3)[1], FAILED)
        self.assertEqual(ch.request(2, 14, param=3, data=bytes(16))[1], UNKNOWN_LIST)
        _, result, size, _ = ch.request(1, 14, param=4)
        self.assertEqual((result, size), (OK, 8))
        _, result, _, data = ch.request(2, 14, param=4, data=bytes(8))
        self.assertEqual(struct.unpack("<4h", data), (545, 546, 547, 548))
        # Software support: only ID 1 is asked about.
        self.assertEqual(ch.request(2, 13, param=2)[1], -4)
        # Device options: no data answers before any query; short data fails.
        self.assertEqual(ch.request(3, 12, data=b"")[1], -28)
        self.assertEqual(ch.request(3, 12, data=b"192.0.2.1\0".ljust(100, b"\0"))[1], FAILED)
        # The TMB block: none yet, then what was written.
        _, result, size, _ = ch.request(1, 4)
        self.assertEqual((result, size), (OK, 0))
        self.assertEqual(ch.request(3, 4, data=b"")[1], FAILED)
        self.assertEqual(ch.request(3, 4, data=b"TMB!")[1], OK)
        self.assertEqual(ch.request(2, 4, data=bytes(3))[1], TOO_SMALL)
        _, result, _, data = ch.request(2, 4, data=bytes(4))
        self.assertEqual((result, data), (OK, b"TMB!"))
        # No margin entries in use: "0" and two NULs.
        _, result, size, _ = ch.request(1, 9)
        self.assertEqual((result, size), (OK, 3))
        _, result, _, data = ch.request(2, 9, data=bytes(3))
        self.assertEqual((result, data), (OK, b"0\0\0"))
        self.assertEqual(ch.request(3, 10, param=8, data=b"0\0")[1], FAILED)
        self.assertEqual(ch.request(3, 10, param=1, data=b"0")[1], FAILED)  # no NUL inside the data

    def test_devmode_round_trip(self):
        ch = self.channel
        _, result, size, _ = ch.request(1, 2)
        self.assertEqual(result, OK)
        self.assertEqual(ch.request(2, 2, data=bytes(size - 1))[1], TOO_SMALL)
        _, result, _, devmode = ch.request(2, 2, data=bytes(size))
        self.assertEqual(result, OK)
        dm_size, dm_extra = struct.unpack_from("<HH", devmode, 68)
        self.assertEqual(dm_size + dm_extra, size)
        self.assertEqual(ch.request(3, 2, data=devmode[:-1])[1], WRONG_DEVMODE)
        # A DEVMODE whose own sizes disagree with the bytes sent.
        lying = bytearray(devmode)
        struct.pack_into("<H", lying, 70, dm_extra - 4)
        self.assertEqual(ch.request(3, 2, data=bytes(lying))[1], WRONG_DEVMODE)
        self.assertEqual(ch.request(3, 2, data=devmode)[1], OK)


MARGIN_FEATURES = """
*Feature: MarginsEntryList
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: MarginsEntry1_PaperSize
    *Option: MarginsEntry1_PaperSize
    *Option: MarginsEntry2_PaperSize
    *Option: MarginsEntry_OtherSize
}
""" + "".join("""
*Feature: %s
{
    *OEMDataType: TEMPORARY
    *InputType: Text
    *DataType: STR(16)
    *DefaultOption: "%s"
}
""" % (name, default) for name, default in
    [("MarginsEntry1_PaperSize", "NotDefined"), ("MarginsEntry2_PaperSize", "NotDefined")] +
    [("%s_%s" % (prefix, side), "0") for prefix in ("MarginsEntry1", "MarginsEntry2", "Margins")
     for side in ("Left", "Top", "Right", "Bottom")]) + """
*Feature: PaperSize
{
    *Option: A4
    {
        *DdmMap: 9
    }
    *Option: A5
    {
        *DdmMap: 11
    }
    *Option: Letter
    {
        *DdmMap: 1
    }
}
"""


# Colour modes 4 to 9 of setting 270 are output-paper choices: whether one
# stays is told by setting 9490 in the same block, and it lands in 8240
# (internal 29259).
COLOUR_PAPER_FEATURES = """
*Feature: OutputColor
{
    *Option: PaperChoice
    {
        *DdmMap: 6
    }
}
*Feature: OutputPaperFlag
{
    *OEMDataType: TEMPORARY
    *InputType: Integer
    *DataType: LONG
    *DdmMap: 0x724B
    *DefaultOption: "0"
}
*Feature: OutputPaperKeep
{
    *OEMDataType: TEMPORARY
    *InputType: Integer
    *DataType: LONG
    *DdmMap: 0x724D
    *DefaultOption: "0"
}
"""
COLOUR, PAPER_KEEP, PAPER_FLAG = 270, 9490, 8240
TEMP_NAME = ".tmp".encode("utf-16-le")


class LoadedChannelTest(unittest.TestCase):
    """A machine made once per class with extra description text (PREFIX,
    FEATURES), and a channel created and initialised for every test."""
    PREFIX, FEATURES = "ddm", ""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory(prefix=cls.PREFIX)
        cls.env = machine(cls.root.name, cls.FEATURES)

    @classmethod
    def tearDownClass(cls):
        cls.root.cleanup()

    def setUp(self):
        self.channel = Channel(self.env)
        self.assertEqual(self.channel.request(0, 1000, param=1)[1], OK)
        self.assertEqual(self.channel.request(0, 1001)[1], OK)

    def tearDown(self):
        self.assertEqual(self.channel.close(), 0)


class SettingsRulesTest(LoadedChannelTest):
    """The settings-block write's colour rule, and the DEVMODE read that
    hands out the document-properties file."""

    PREFIX, FEATURES = "ddmrules", COLOUR_PAPER_FEATURES

    def settings(self):
        _, _, size, _ = self.channel.request(1, 1)
        _, result, _, data = self.channel.request(2, 1, data=bytes(size))
        self.assertEqual(result, OK)
        return parse_settings(data)

    def write(self, entries):
        block = settings_block([(public_id, INT, struct.pack("<i", v)) for public_id, v in entries])
        self.assertEqual(self.channel.request(3, 1, data=block)[1], OK)

    def test_colour_paper_choice_needs_its_flag(self):
        before = self.settings()
        old = before[COLOUR]
        self.assertNotEqual(old, 6)
        self.assertEqual(before[PAPER_FLAG], 0)
        # Without the flag set in the same block the old colour comes back.
        self.write([(COLOUR, 6), (PAPER_KEEP, 0)])
        self.assertEqual((self.settings()[COLOUR], self.settings()[PAPER_FLAG]), (old, 0))
        self.write([(COLOUR, 6)])
        self.assertEqual(self.settings()[COLOUR], old)
        # With it, the choice stays and its number (v - 4) is kept.
        self.write([(COLOUR, 6), (PAPER_KEEP, 1)])
        after = self.settings()
        self.assertEqual((after[COLOUR], after[PAPER_FLAG], after[PAPER_KEEP]), (6, 2, 1))
        # Ordinary colours are not subject to the rule.
        self.write([(COLOUR, 2), (PAPER_KEEP, 0)])
        self.assertEqual(self.settings()[COLOUR], 2)

    def temp_files(self):
        found = []
        for folder, _, names in os.walk(self.root.name):
            found += [os.path.join(folder, n) for n in names if n.lower().startswith("ddm") and n.endswith(".tmp")]
        return found

    def test_devmode_read_hands_out_the_document_properties_file(self):
        ch = self.channel
        _, _, size, _ = ch.request(1, 2)
        _, result, _, plain = ch.request(2, 2, data=bytes(size))
        self.assertEqual(result, OK)
        self.assertNotIn(TEMP_NAME, plain)
        # Bit 0 alone, with no file named: nothing is written, the same DEVMODE.
        files = self.temp_files()
        _, result, _, data = ch.request(2, 2, param=1, data=bytes(size))
        self.assertEqual((result, data), (OK, plain))
        self.assertEqual(self.temp_files(), files)
        # Bit 1: the copy names a new file, which the document properties
        # are saved into (the sample stores none there, so it stays empty);
        # the held DEVMODE keeps its empty name.
        _, result, _, named = ch.request(2, 2, param=2, data=bytes(size))
        self.assertEqual(result, OK)
        self.assertIn(TEMP_NAME, named)
        made = [f for f in self.temp_files() if f not in files]
        self.assertEqual(len(made), 1, made)
        self.assertIn(os.path.basename(made[0]).encode("utf-16-le"), named)
        _, result, _, data = ch.request(2, 2, data=bytes(size))
        self.assertEqual((result, data), (OK, plain))
        # The same file again for the next such read.
        _, result, _, again = ch.request(2, 2, param=2, data=bytes(size))
        self.assertEqual((result, again), (OK, named))
        self.assertEqual(len([f for f in self.temp_files() if f not in files]), 1)
        # Replacing with the copy and bit 0 loads the properties from it.
        self.assertEqual(ch.request(3, 2, param=1, data=named)[1], OK)

    def test_customize_file_must_name_a_file(self):
        ch = self.channel
        missing = "C:\\Windows\\Temp\\no-such.cfg\0".encode("utf-16-le").ljust(1024, b"\0")
        self.assertEqual(ch.request(3, 15, data=missing)[1], -36)
        # A name that does not end inside the data.
        self.assertEqual(ch.request(3, 15, data="x".encode("utf-16-le") * 512)[1], FAILED)
        # The server still answers afterwards.
        self.assertEqual(ch.request(1, 1)[1], OK)


class MarginSetTest(LoadedChannelTest):
    """Margin data sets named by paper-size value, through the exchange
    value (the core's orientation keyword is not "Portrait": the turned
    layout applies)."""
    PREFIX, FEATURES = "ddmmargins", MARGIN_FEATURES

    def keys(self):
        _, result, size, _ = self.channel.request(1, 9)
        self.assertEqual(result, OK)
        self.assertEqual(self.channel.request(2, 9, data=bytes(size - 1))[1], TOO_SMALL)
        _, result, _, data = self.channel.request(2, 9, data=bytes(size))
        self.assertEqual(result, OK)
        return data

    def test_store_load_and_delete(self):
        ch = self.channel
        self.assertEqual(self.keys(), b"0\0\0")
        values = struct.pack("<4h", 10, 20, 30, 40)
        self.assertEqual(ch.request(3, 11, data=values)[1], OK)
        self.assertEqual(ch.request(3, 10, param=2, data=b"9\0")[1], OK)
        self.assertEqual(self.keys(), b"9\0" b"0\0\0")
        # Loaded back into a cleared exchange value.
        self.assertEqual(ch.request(3, 11, data=bytes(8))[1], OK)
        self.assertEqual(ch.request(3, 10, param=1, data=b"9\0")[1], OK)
        self.assertEqual(ch.request(2, 11, data=bytes(8))[3], values)
        # Bit 0 wins over bit 1: 3 loads.
        self.assertEqual(ch.request(3, 11, data=bytes(8))[1], OK)
        self.assertEqual(ch.request(3, 10, param=3, data=b"9\0")[1], OK)
        self.assertEqual(ch.request(2, 11, data=bytes(8))[3], values)
        # A second paper takes the other free entry; a third finds none; a
        # value no paper has gives -21.
        self.assertEqual(ch.request(3, 10, param=2, data=b"1\0")[1], OK)
        self.assertEqual(ch.request(3, 10, param=2, data=b"11\0")[1], FAILED)
        self.assertEqual(ch.request(3, 10, param=2, data=b"9\0")[1], OK)  # its own entry again
        self.assertEqual(self.keys(), b"9\0" b"1\0" b"0\0\0")
        self.assertEqual(ch.request(3, 10, param=4, data=b"9\0")[1], OK)
        self.assertEqual(ch.request(3, 10, param=2, data=b"12345\0")[1], -21)
        self.assertEqual(self.keys(), b"1\0" b"0\0\0")
        self.assertEqual(ch.request(3, 10, param=4, data=b"9\0")[1], FAILED)
        self.assertEqual(ch.request(3, 10, param=4, data=b"0\0")[1], FAILED)  # the other sizes stay
        self.assertEqual(ch.request(3, 10, param=1, data=b"9\0")[1], FAILED)
        # The entry for all other sizes.
        self.assertEqual(ch.request(3, 11, data=struct.pack("<4h", -1, 2, 3, 4))[1], OK)
        self.assertEqual(ch.request(3, 10, param=2, data=b"0\0")[1], OK)
        self.assertEqual(ch.request(3, 11, data=bytes(8))[1], OK)
        self.assertEqual(ch.request(3, 10, param=1, data=b"0\0")[1], OK)
        self.assertEqual(ch.request(2, 11, data=bytes(8))[3], struct.pack("<4h", -1, 2, 3, 4))


NO_SUCH_WATERMARK = -22


class WatermarkSetTest(unittest.TestCase):
    """Watermark data sets: the model's watermarks and the user's, listed by
    name, loaded, stored and deleted on the server, kept at Save."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory(prefix="ddmwatermarks")
        cls.env = machine(cls.root.name)

    @classmethod
    def tearDownClass(cls):
        cls.root.cleanup()

    def open(self):
        channel = Channel(self.env)
        self.assertEqual(channel.request(0, 1000, param=1)[1], OK)
        self.assertEqual(channel.request(0, 1001)[1], OK)
        return channel

    def names(self, channel):
        _, result, size, _ = channel.request(1, 5)
        self.assertEqual(result, OK)
        self.assertEqual(channel.request(2, 5, data=bytes(size - 1))[1], TOO_SMALL)
        _, result, _, data = channel.request(2, 5, data=bytes(size))
        self.assertEqual(result, OK)
        self.assertEqual(data[-2:], b"\0\0")
        return data[:-2].split(b"\0")

    def test_list_store_load_delete_and_save(self):
        ch = self.open()
        predefined = [b"Confidential", b"Draft", b"Printed on"]
        self.assertEqual(self.names(ch), predefined)
        # The model's watermarks are not the user's to store or delete.
        self.assertEqual(ch.request(3, 6, param=2, data=b"Draft\0")[1], FAILED)
        self.assertEqual(ch.request(3, 6, param=4, data=b"Draft\0")[1], NO_SUCH_WATERMARK)
        self.assertEqual(ch.request(3, 6, param=1, data=b"Nothing\0")[1], NO_SUCH_WATERMARK)
        self.assertEqual(ch.request(3, 6, param=1, data=b"Draft")[1], FAILED)  # no NUL inside the data
        # Names no registry key could hold are refused at once.
        self.assertEqual(ch.request(3, 6, param=2, data=b"a\\b\0")[1], FAILED)
        # Load a predefined one, keep it as the user's twice (one entry).
        self.assertEqual(ch.request(3, 6, param=1, data=b"Draft\0")[1], OK)
        self.assertEqual(ch.request(3, 6, param=2, data=b"Mine\0")[1], OK)
        self.assertEqual(ch.request(3, 6, param=2, data=b"Mine\0")[1], OK)
        self.assertEqual(ch.request(3, 6, param=2, data=b"Gone\0")[1], OK)
        self.assertEqual(self.names(ch), predefined + [b"Gone", b"Mine"])
        self.assertEqual(ch.request(3, 6, param=4, data=b"Gone\0")[1], OK)
        self.assertEqual(ch.request(3, 6, param=4, data=b"Gone\0")[1], NO_SUCH_WATERMARK)
        # Nothing reaches the user's store before Save.
        other = self.open()
        self.assertEqual(self.names(other), predefined)
        self.assertEqual(other.close(), 0)
        ch.request(0, 1002, param=1)
        self.assertEqual(ch.close(), 0)
        again = self.open()
        self.assertEqual(self.names(again), predefined + [b"Mine"])
        self.assertEqual(again.request(3, 6, param=1, data=b"Mine\0")[1], OK)
        # Delete and save: the store loses it.
        self.assertEqual(again.request(3, 6, param=4, data=b"Mine\0")[1], OK)
        again.request(0, 1002, param=1)
        self.assertEqual(again.close(), 0)
        last = self.open()
        self.assertEqual(self.names(last), predefined)
        self.assertEqual(last.close(), 0)


class FontTableTest(unittest.TestCase):
    """The font substitution table as narrow text pairs: merged on write,
    kept in the printer's data at Save (the sample has no device fonts, so a
    substitute is stored without its XFM name and reads back empty)."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory(prefix="ddmfonts")
        cls.env = machine(cls.root.name)

    @classmethod
    def tearDownClass(cls):
        cls.root.cleanup()

    def open(self):
        channel = Channel(self.env)
        self.assertEqual(channel.request(0, 1000, param=1)[1], OK)
        self.assertEqual(channel.request(0, 1001)[1], OK)
        return channel

    def table(self, channel):
        _, result, size, _ = channel.request(1, 3)
        self.assertEqual(result, OK)
        self.assertEqual(channel.request(2, 3, data=bytes(size - 1))[1], TOO_SMALL)
        _, result, _, data = channel.request(2, 3, data=bytes(size))
        self.assertEqual(result, OK)
        return data

    def test_write_merge_and_save(self):
        ch = self.open()
        self.assertEqual(self.table(ch), b"\0")
        self.assertEqual(ch.request(3, 3, data=b"Arial\0Helv\0\0")[1], OK)
        # Without the final NUL the pair is kept and the write fails.
        self.assertEqual(ch.request(3, 3, data=b"Times\0Tms\0")[1], FAILED)
        self.assertEqual(ch.request(3, 3, data=b"Arial\0Courier\0\0")[1], OK)
        self.assertEqual(ch.request(3, 3, data=b"Broken\0Val")[1], FAILED)  # value runs past the end
        self.assertEqual(ch.request(3, 3, data=b"\0Skipped\0x\0\0")[1], OK)  # an empty name ends it
        self.assertEqual(self.table(ch), b"Arial\0Courier\0Times\0Tms\0\0")
        ch.request(0, 1002, param=1)
        self.assertEqual(ch.close(), 0)
        again = self.open()
        self.assertEqual(self.table(again), b"Arial\0\0Times\0\0\0")
        self.assertEqual(again.close(), 0)


if __name__ == "__main__":
    unittest.main()
