#!/usr/bin/env python3
"""Faults through the built tolvar-split: a full disk, a read-only destination, odd names, a chunk
that cannot be read, and runs killed or interrupted half-way. Nothing the user had may be lost.

The program is named by the environment variable TOLVAR_SPLIT (ctest sets it). The disk tests mount
a small tmpfs and are skipped, saying why, when not run as root.
    TOLVAR_SPLIT=build/tolvar-split python3 test_cli_faults.py -v
"""

import os
import re
import signal
import subprocess
import unittest

import cli_support
from cli_support import JOIN_DONE, content, kb_text, native


# The hidden temporary name of a file being written.
TEMPORARY = re.compile(r"^\.tolvar-\w+\.tmp$")


class FaultTest(cli_support.Workspace):
    folder_prefix = "tolvar-faults-"

    def mount_tmpfs(self, name, options):
        """A small file system at self.dir/name, unmounted after the test."""
        if os.geteuid() != 0:
            self.skipTest("mounting a small file system needs root")
        folder = self.dir / name
        folder.mkdir()
        result = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", folder], capture_output=True)
        if result.returncode != 0:
            self.skipTest(f"cannot mount a tmpfs here: {result.stderr.decode().strip()}")
        self.addCleanup(subprocess.run, ["umount", "-l", folder], capture_output=True)
        return folder

    def make_readonly(self, folder):
        subprocess.run(["mount", "-o", "remount,ro", folder], check=True)


class DiskTests(FaultTest):
    def test_split_onto_a_full_disk_leaves_no_half_series(self):
        disk = self.mount_tmpfs("disk", "size=1m")
        self.make_file("big.bin", content(1536 * 1024))
        self.assert_failed_like(self.run_cli("split", "big.bin", "-s", "320", "--batch", "-d", disk),
                                r"error writing '.*/big\.bin\.004': No space left on device")
        self.assertEqual(self.names(disk), [], "no chunk, no script")

    def test_join_onto_a_full_disk_leaves_the_earlier_file(self):
        disk = self.mount_tmpfs("disk", "size=1m")
        for number in ("001", "002"):
            self.make_file(f"d.bin.{number}", content(700 * 1024, seed=int(number)))
        (disk / "d.bin").write_bytes(b"earlier file")
        self.assert_failed_like(self.run_cli("join", "d.bin.001", "-d", disk, "--delete"),
                                r"error writing '.*/d\.bin': No space left on device")
        self.assertEqual(self.names(disk), ["d.bin"])
        self.assertEqual((disk / "d.bin").read_bytes(), b"earlier file")
        self.assertEqual(self.names(self.dir), ["d.bin.001", "d.bin.002", "disk"])

    def test_delete_that_cannot_delete_names_every_chunk_left(self):
        # The chunks on a disk that has become read-only: the join succeeds, and each chunk it could
        # not delete is named on standard error.
        disk = self.mount_tmpfs("disk", "size=1m")
        for number in ("001", "002", "003"):
            (disk / f"d.bin.{number}").write_bytes(content(40_000, seed=int(number)))
        self.make_readonly(disk)
        result = self.run_cli("join", disk / "d.bin.001", "-d", "out", "--delete")
        warnings = "".join(f'tolvar-split: warning: Chunk file "{native(disk / f"d.bin.{number}")}" could not be '
                           "deleted.\n" for number in ("001", "002", "003"))
        self.assert_run(result, 0, JOIN_DONE.format("d.bin", 3, kb_text(120_000)), warnings)
        self.assertEqual(self.names(disk), ["d.bin.001", "d.bin.002", "d.bin.003"])

    def test_read_only_destination(self):
        disk = self.mount_tmpfs("disk", "size=1m")
        self.make_file("big.bin", content(100_000))
        self.assertEqual(self.run_cli("split", "big.bin", "-s", "32").returncode, 0)
        (disk / "big.bin").write_bytes(b"earlier file")
        self.make_readonly(disk)
        self.assert_failed_like(self.run_cli("split", "big.bin", "-s", "32", "-d", disk),
                                r"cannot create '.*/big\.bin\.001': Read-only file system")
        self.assert_failed_like(self.run_cli("join", "big.bin.001", "-d", disk),
                                r"cannot create '.*/big\.bin': Read-only file system")
        self.assertEqual(self.names(disk), ["big.bin"])
        self.assertEqual((disk / "big.bin").read_bytes(), b"earlier file")


def script_can_name(name):
    """Can the join script name the file? Wine's command prompt reads scripts in code page 437."""
    if not cli_support.WINDOWS:
        return True
    try:
        name.encode("cp437")
        return True
    except UnicodeEncodeError:
        return False


class NameTests(FaultTest):
    def test_odd_names_round_trip(self):
        names = ["with  spaces .bin", "déjà файл.bin", "-leading-dash.bin", "100% %PATH%.bin", "it's.bin"]
        if cli_support.WINDOWS:
            names += ["café.bin", "€uro.bin", "Жук.bin"]
        for name in names:
            with self.subTest(name=name):
                source = content(70_000, seed=len(name))
                self.make_file(name, source)
                batch = ["--batch"] if script_can_name(name) else []
                split = self.run_cli("split", "-s", "32", *batch, "-d", f"out {name}", "--", name)
                self.assertEqual((split.returncode, split.stderr), (0, ""))
                script = [f"{name}.bat"] if batch else []
                self.assertEqual(self.names(self.dir / f"out {name}"), [f"{name}.00{k}" for k in (1, 2, 3)] + script)
                join = self.run_cli("join", "-d", f"joined {name}", "--", f"out {name}/{name}.001")
                self.assertEqual((join.returncode, join.stderr), (0, ""))
                self.assertEqual((self.dir / f"joined {name}" / name).read_bytes(), source)

    def test_a_name_the_script_cannot_hold_is_refused_before_anything_is_made(self):
        # A double quote would end a quoted name; Windows names hold none, but a name outside the
        # command prompt's code page cannot be written either.
        name = "Жук.bin" if cli_support.WINDOWS else 'say "hi".bin'
        source = content(70_000)
        self.make_file(name, source)
        result = self.run_cli("split", name, "-s", "32", "--batch", "-d", "out")
        self.assert_failed_like(result, "The split was not started: .*")
        self.assertFalse((self.dir / "out").exists())
        # Without the script the same name splits and joins.
        self.assertEqual(self.run_cli("split", name, "-s", "32", "-d", "out").returncode, 0)
        self.assertEqual(self.run_cli("join", f"out/{name}.001", "-d", "joined").returncode, 0)
        self.assertEqual((self.dir / "joined" / name).read_bytes(), source)

    @unittest.skipUnless(cli_support.POSIX, "Windows names hold no control characters")
    def test_control_characters_in_names_are_shown_escaped(self):
        name = "a\rb\x1bc.bin"
        self.make_file(f"{name}.001", 3000)
        self.make_file(f"{name}.002", 100)
        self.assert_run(self.run_cli("join", f"{name}.001", "-d", "out"), 0,
                        JOIN_DONE.format("a\\rb\\033c.bin", 2, "3"))
        # A checksum file whose name holds a NUL is named whole.
        (self.dir / f"{name}.sha256").write_bytes(b"0" * 64 + b"  x\0y.001\n")
        result = self.run_cli("join", f"{name}.001", "-d", "out2")
        self.assert_failed_like(result, r'The checksum file ".*a\\rb\\033c\.bin\.sha256" cannot be used: it lists '
                                        r'"x\\000y\.001" where chunk "a\\rb\\033c\.bin\.001" of this series should come\.')

    @unittest.skipUnless(cli_support.POSIX, "Wine's sharing locks cannot be taken from here; the core tests hold one")
    def test_chunk_that_cannot_be_read_fails_without_hanging(self):
        # A named pipe in place of chunk 2: opening it must neither block nor be taken for data.
        self.make_file("d.bin.001", content(5000))
        os.mkfifo(self.dir / "d.bin.002")
        self.make_file("out/d.bin", b"earlier file")
        result = self.run_cli("join", "d.bin.001", "-d", "out", "--delete")
        self.assert_failed_like(result, ".+")
        self.assertEqual(self.names(self.dir / "out"), ["d.bin"])
        self.assertEqual((self.dir / "out" / "d.bin").read_bytes(), b"earlier file")
        self.assertEqual(self.names(self.dir), ["d.bin.001", "d.bin.002", "out"])


class InterruptTests(FaultTest):
    """Runs long enough (seconds) that a signal sent once the run has begun lands mid-run."""

    def test_kill_mid_join_leaves_the_output_path_as_it_was(self):
        for earlier in (None, b"earlier file"):
            with self.subTest(earlier=earlier):
                chunks = self.dir / f"chunks-{earlier is not None}"
                for number in ("001", "002"):
                    self.make_sparse(chunks / f"data.bin.{number}", cli_support.LONG_JOIN_CHUNK)
                out = self.dir / f"out-{earlier is not None}"
                out.mkdir()
                if earlier is not None:
                    (out / "data.bin").write_bytes(earlier)
                process = self.start("join", chunks / "data.bin.001", "-d", out, "--delete")

                writing = lambda: cli_support.holds_open(process, "data.bin.001")  # the output has begun
                status, _, _ = self.signal_when(process, writing, signal.SIGKILL)
                self.assertEqual(status, -signal.SIGKILL)
                # Windows has no file without a name, but deletes the temporary one of a killed run.
                left = self.names(out)
                if earlier is None:
                    self.assertEqual(left, [], "no truncated file, and no temporary one")
                else:
                    self.assertEqual(left, ["data.bin"])
                    self.assertEqual((out / "data.bin").read_bytes(), earlier)
                self.assertEqual(self.names(chunks), ["data.bin.001", "data.bin.002"])

    def test_interrupt_mid_split_removes_every_chunk_and_writes_no_script(self):
        self.make_sparse("big.bin", 2 * 1024**3 - 64 * 1024)  # 65,534 chunks of 32 KiB take a while to create
        out = self.dir / "out"
        process = self.start("split", "big.bin", "-s", "32", "--batch", "-d", out)
        result = self.signal_when(process, lambda: out.is_dir() and len(self.names(out)) >= 3, signal.SIGINT)
        self.assertEqual(result, (130, "", "tolvar-split: Splitting process was cancelled.\n"))
        self.assertEqual(self.names(out), [])


if __name__ == "__main__":
    unittest.main()
