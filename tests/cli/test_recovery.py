#!/usr/bin/env python3
"""End-to-end tests of the recovery files: a split with --recovery writes a PAR2 set that Debian's
par2 accepts and repairs, and our join, verify and repair rebuild lost and damaged chunks from it.
Cases that run par2 skip without it.

The program is named by the environment variable TOLVAR_SPLIT (ctest sets it, with LC_ALL=C).
    TOLVAR_SPLIT=build/tolvar-split python3 test_recovery.py -v
"""

import shutil
import subprocess
import unittest

import cli_support
from cli_support import content

PAR2 = shutil.which("par2")
CHUNK = 32 * 1024


class RecoveryTests(cli_support.Workspace):
    def split(self, size, recovery, name="x.bin"):
        """Splits `size` bytes into 32 KiB chunks with `recovery` recovery chunks (at most as many as there
        are chunks); gives the bytes."""
        data = content(size)
        chunks = -(-size // CHUNK)
        self.make_file(name, data)
        self.assert_run(self.run_cli("split", name, "-s", "32", "--recovery", str(recovery)), 0,
                        f"Splitting process is completed.\nFile is splitted into {chunks} files.\n"
                        f"Recovery files {name}.par2 rebuild up to {min(recovery, chunks)} lost chunks.\n")
        (self.dir / name).unlink()
        return data

    def par2(self, *args):
        if not PAR2:
            self.skipTest("par2 (Debian's par2cmdline) is not installed")
        return subprocess.run([PAR2, *args], cwd=self.dir, capture_output=True, text=True, timeout=240)

    def harm(self, deleted=(), damaged=()):
        for n in deleted:
            (self.dir / f"x.bin.{n:03d}").unlink()
        for n in damaged:
            path = self.dir / f"x.bin.{n:03d}"
            data = bytearray(path.read_bytes())
            data[100] ^= 0xFF
            path.write_bytes(bytes(data))

    def test_par2_accepts_the_set_as_written(self):
        for size, recovery in ((5, 1), (3 * CHUNK + 333, 2), (10 * CHUNK, 12)):
            with self.subTest(size=size, recovery=recovery):
                self.split(size, recovery)
                result = self.par2("verify", "x.bin.par2")
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertIn("All files are correct", result.stdout)
                for path in self.dir.iterdir():
                    path.unlink()

    def test_par2_repairs_two_lost_chunks_and_a_damaged_one(self):
        data = self.split(5 * CHUNK - 7, 3)
        self.harm(deleted=(2, 4), damaged=(1,))
        result = self.par2("repair", "x.bin.par2")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        joined = b"".join((self.dir / f"x.bin.{n:03d}").read_bytes() for n in range(1, 6))
        self.assertEqual(joined, data)

    def test_join_rebuilds_two_lost_chunks_and_a_damaged_one(self):
        data = self.split(5 * CHUNK - 7, 3)
        self.harm(deleted=(2, 4), damaged=(1,))
        result = self.run_cli("join", "x.bin.001", "-d", "out")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Rebuilt 3 chunks from x.bin.par2\n", result.stdout)
        self.assertEqual((self.dir / "out" / "x.bin").read_bytes(), data)
        self.assertEqual((self.dir / "x.bin.001.damaged").stat().st_size, CHUNK)
        if PAR2:  # the rebuilt series is whole again for the PAR2 tools too
            self.assertEqual(self.par2("verify", "x.bin.par2").returncode, 0)

    def test_one_chunk_too_many_lost_is_an_error_and_nothing_is_written(self):
        self.split(4 * CHUNK, 2)
        self.harm(deleted=(1, 3, 4))
        before = self.names(self.dir)
        result = self.run_cli("join", "x.bin.001", "-d", "out", "-q")
        self.assertEqual(result.returncode, 1)
        self.assertIn('"x.bin.001" (missing), "x.bin.003" (missing), "x.bin.004" (missing) cannot be rebuilt',
                      result.stderr)
        self.assertIn("2 intact recovery slices, 1 more would be needed", result.stderr)
        self.assertEqual(self.names(self.dir), before)

    def test_verify_says_what_is_damaged_and_repair_rebuilds_it(self):
        data = self.split(3 * CHUNK, 1)
        self.harm(damaged=(2,))
        result = self.run_cli("verify", "x.bin.001")
        self.assertEqual(result.returncode, 1)
        self.assertIn("x.bin.002\" is damaged: it does not match its MD5.", result.stderr)
        self.assertIn("1 chunks can be rebuilt from x.bin.par2 (1 of its 1 recovery slices needed)", result.stderr)
        result = self.run_cli("repair", "x.bin.001", "-q")
        self.assert_run(result, 0, "Rebuilt 1 chunks from x.bin.par2: x.bin.002. "
                        "The damaged chunk is kept as x.bin.002.damaged.\n")
        joined = b"".join((self.dir / f"x.bin.{n:03d}").read_bytes() for n in range(1, 4))
        self.assertEqual(joined, data)
        self.assert_run(self.run_cli("verify", "x.bin.001"), 0, "All 3 chunks match x.bin.par2.\n")

    def test_a_split_of_standard_input_and_a_join_to_standard_output_rebuild_two_lost_chunks(self):
        # Standard input's size, and so the recovery set, is known only at its end.
        data = content(200_000)
        split = subprocess.run(cli_support.command("split", "-", "--name", "r.bin", "-s", "32", "--recovery", "2",
                                                   "-q"), cwd=self.dir, input=data, capture_output=True, timeout=240)
        self.assertEqual((split.returncode, split.stderr), (0, b""))
        self.assertIn("r.bin.par2", self.names(self.dir))
        (self.dir / "r.bin.002").unlink()
        (self.dir / "r.bin.005").unlink()
        join = subprocess.run(cli_support.command("join", "r.bin.001", "-o", "-"), cwd=self.dir,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=240)
        self.assertEqual(join.returncode, 0, join.stderr)
        self.assertTrue(join.stdout == data, "the rebuilt and joined bytes differ")
        self.assertIn(b"Rebuilt 2 chunks from r.bin.par2: r.bin.002 r.bin.005.", join.stderr)


if __name__ == "__main__":
    unittest.main()
