#!/usr/bin/env python3
"""velddm-client against the request builder written apart in Python: what
the builder reads and writes through the settings-management channel
(ddm_block) and what velddm-client reads and writes through its own device
context are one set of stored settings."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "velctl"))
import ddm_client_test as builder  # noqa: E402

BIN = os.environ["VEL_BIN"]
SAMPLES = os.environ["VEL_SAMPLES"]


def machine(root):
    """The sample printer with velui and velrender (on the recording render
    module), as velddm-client needs it to make a device context."""
    env = dict(os.environ, VEL_SYSROOT=root)
    corvus = os.path.join(SAMPLES, "corvus")
    stage = os.path.join(root, "stage")
    os.makedirs(stage)
    shutil.copyfile(os.path.join(BIN, "libvelrecmodule.so"), os.path.join(stage, "libvelrenda.so"))
    files = []
    for name in ("corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc", "corvus_finishing.inc",
                 "corvus.cfg", "corvus.gpd", "corvus.ini"):
        files += ["--file", os.path.join(corvus, name)]
    for name in ("libvelcorvusstr.so", "libvelcorvuslay.so", "libvelrender.so", "libvelui.so"):
        files += ["--file", os.path.join(BIN, name)]
    files += ["--file", os.path.join(stage, "libvelrenda.so")]
    admin = os.path.join(BIN, "veladmin")
    spool = os.path.join(BIN, "libvelspool.so")
    subprocess.run([admin, "driver", "add", "VEL Corvus C40", "--driver", spool, "--ui", spool, "--data",
                    os.path.join(corvus, "corvus.dxd")] + files, env=env, check=True, capture_output=True)
    subprocess.run([admin, "printer", "add", "Corvus", "--driver", "VEL Corvus C40", "--port", "FILE:"], env=env,
                   check=True, capture_output=True)
    # The emulated spooler gives a new printer no default DEVMODE; velctl
    # gives it the driver's, as the spooler does when a printer is set up.
    subprocess.run([os.path.join(BIN, "velctl"), "ddm", "Corvus", "get", "16"], env=env, check=True,
                   capture_output=True)
    return env


def client(env, *args):
    run = subprocess.run([os.path.join(BIN, "velddm-client")] + list(args), env=env, capture_output=True)
    return run.returncode, run.stdout.decode("utf-8")


def unescaped(text):
    """The bytes of a text the tools print escaped (\\t, \\n, \\r, \\\\, \\xHH); a
    backslash before any other character is itself."""
    out = bytearray()
    i = 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text) and text[i + 1] in "tnrx\\":
            c = text[i + 1]
            if c == "x":
                out.append(int(text[i + 2:i + 4], 16))
                i += 4
                continue
            out += {"t": b"\t", "n": b"\n", "r": b"\r", "\\": b"\\"}[c]
            i += 2
            continue
        out += text[i].encode("utf-8")
        i += 1
    return bytes(out)


def client_settings(text):
    """"ID VALUE" lines: numbers as int, quoted texts as bytes."""
    settings = {}
    for line in text.splitlines():
        key, value = line.split(" ", 1)
        if value.startswith('"'):
            settings[int(key)] = unescaped(value[1:-1])
        elif not value.startswith("font("):
            settings[int(key)] = int(value)
    return settings


class ClientAgainstBuilderTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory(prefix="velddmclient")
        self.env = machine(self.root.name)

    def tearDown(self):
        self.root.cleanup()

    def builder_read(self):
        channel = builder.Channel(self.env)
        try:
            self.assertEqual(channel.request(0, 1000, param=1)[1], builder.OK)
            self.assertEqual(channel.request(0, 1001)[1], builder.OK)
            _, result, size, _ = channel.request(1, 1)
            self.assertEqual(result, builder.OK)
            _, result, _, data = channel.request(2, 1, data=bytes(size))
            self.assertEqual(result, builder.OK)
            return builder.parse_settings(data)
        finally:
            self.assertEqual(channel.close(), 0)

    def test_both_read_the_same_settings(self):
        code, out = client(self.env, "get", "Corvus")
        self.assertEqual(code, 0, out)
        read = client_settings(out)
        expected = self.builder_read()
        for signed_id, value in expected.items():
            setting_id = signed_id & 0xFFFF  # the builder reads IDs as signed words
            if isinstance(value, bytes) and len(value) == 60 and setting_id not in read:
                continue  # a font
            with self.subTest(setting_id=setting_id):
                self.assertEqual(read[setting_id], value)
        # The client adds the four values the library keeps itself.
        self.assertEqual({k: read[k] for k in (545, 546, 547, 548)}, {545: 46, 546: 46, 547: 46, 548: 46})

    def test_each_sees_what_the_other_stored(self):
        code, out = client(self.env, "set", "Corvus", "16=3")
        self.assertEqual((code, out), (0, "saved 1\n"))
        self.assertEqual(self.builder_read()[16], 3)

        channel = builder.Channel(self.env)
        self.assertEqual(channel.request(0, 1000, param=1)[1], builder.OK)
        self.assertEqual(channel.request(0, 1001)[1], builder.OK)
        change = builder.settings_block([(16, builder.INT, struct.pack("<i", 2))])
        self.assertEqual(channel.request(3, 1, data=change)[1], builder.OK)
        # ddm_block hosts the server without the UI plug-in's capability
        # handler: the settings are stored, the save answers -10.
        self.assertEqual(channel.request(0, 1002, param=1)[1], builder.FAILED)
        self.assertEqual(channel.close(), 0)
        self.assertEqual(client(self.env, "get", "Corvus", "16"), (0, "16 2\n"))


if __name__ == "__main__":
    unittest.main()
