#!/usr/bin/env python3
"""A mistyped root (--root or VEL_SYSROOT naming no folder) is refused by
every tool that works on the emulated machine, and nothing is made there;
only veladmin init makes a machine."""
import os
import subprocess
import tempfile
import unittest

BIN = os.environ["VEL_BIN"]

# (tool and arguments, how the root is given)
CASES = [
    (["velprint", "check", "page.prn"], "option"),
    (["dxd", "features", "--printer", "P"], "option"),
    (["velui-run", "document", "P", "script.txt"], "option"),
    (["velddm-client", "get", "P"], "option"),
    (["velsnmp-query", "options", "127.0.0.1"], "option"),
    (["veladc-query", "select", "127.0.0.1"], "option"),
    (["velctl", "features", "P"], "option"),
    (["veladmin", "printer", "list"], "option"),
    (["velgfx-run", "script.txt", "--printer", "P"], "option"),
    (["velgfx-run", "script.txt", "--printer", "P"], "environment"),
]


class MistypedRoot(unittest.TestCase):
    def test_every_tool_refuses_a_root_that_is_not_there(self):
        with tempfile.TemporaryDirectory() as top:
            missing = os.path.join(top, "no-such-root")
            for words, how in CASES:
                with self.subTest(tool=words[0]):
                    env = dict(os.environ)
                    env.pop("VEL_SYSROOT", None)
                    args = [os.path.join(BIN, words[0])]
                    if how == "option":
                        args += ["--root", missing] + words[1:]
                    else:
                        env["VEL_SYSROOT"] = missing
                        args += words[1:]
                    run = subprocess.run(args, env=env, capture_output=True, text=True, timeout=120, cwd=top)
                    self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                    self.assertIn(f"{words[0]}: there is no machine at {missing} (veladmin init makes one)",
                                  run.stderr)
                    self.assertFalse(os.path.exists(missing), f"{words[0]} made the root")
            init = subprocess.run([os.path.join(BIN, "veladmin"), "--root", missing, "init"], capture_output=True,
                                  text=True, timeout=120)
            self.assertEqual(init.returncode, 0, init.stdout + init.stderr)
            self.assertTrue(os.path.isdir(missing))


if __name__ == "__main__":
    unittest.main()
