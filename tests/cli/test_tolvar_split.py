#!/usr/bin/env python3
"""End-to-end tests of tolvar-split: the built program run on real files in temporary folders.

The program is named by the environment variable TOLVAR_SPLIT; ctest sets it, together with
LC_ALL=C, whose thousands separator is ",". Run one group with
    TOLVAR_SPLIT=build/tolvar-split python3 test_tolvar_split.py -v SplitTests
"""

import os
import pty
import signal
import subprocess
import unittest

import cli_support
from cli_support import JOIN_DONE, Workspace, kb_text


SPLIT_DONE = "Splitting process is completed.\nFile is splitted into {} files.\n"


class SplitTests(Workspace):
    def test_round_trip_over_sizes_and_presets(self):
        # (source bytes, size arguments, chunk size in bytes)
        cases = [
            (2_500, ["-s", "32"], 32 * 1024),
            (65_536, ["-s", "32"], 32 * 1024),  # an exact multiple: no empty chunk at the end
            (65_537, ["-s", "32"], 32 * 1024),  # the last chunk holds 1 byte
            (3_000_000, [], 1413 * 1024),  # the default is the 1.44 preset
            (3_000_000, ["-p", "1.44"], 1413 * 1024),
            (3_000_000, ["-p", "1.2"], 1178 * 1024),
            (3_000_000, ["-p", "720"], 706 * 1024),
            (3_000_000, ["-p", "360"], 353 * 1024),
            (3_000_000, ["-s", "1M"], 1024 * 1024),
            (3_000_000, ["-s", "100K"], 100 * 1024),
            (3_000_000, ["-s", "1000"], 1000 * 1024),
        ]
        for size, size_args, chunk in cases:
            with self.subTest(size=size, args=size_args):
                source = self.make_file(f"case{size}{''.join(size_args)}/data.bin", size)
                out = source.parent / "out"
                count = max(1, -(-size // chunk))

                self.assert_run(self.run_cli("split", source, "-d", out, *size_args), 0, SPLIT_DONE.format(count))
                chunks = [out / f"data.bin.{k:03d}" for k in range(1, count + 1)]
                self.assertEqual(self.names(out), [c.name for c in chunks])
                self.assertEqual([c.stat().st_size for c in chunks[:-1]], [chunk] * (count - 1))
                self.assertEqual(b"".join(c.read_bytes() for c in chunks), source.read_bytes())

                if count >= 2:
                    joined = source.parent / "joined"
                    self.assert_run(
                        self.run_cli("join", chunks[0], "-d", joined),
                        0,
                        JOIN_DONE.format("data.bin", count, kb_text(size)),
                    )
                    self.assertEqual((joined / "data.bin").read_bytes(), source.read_bytes())

    def test_empty_source_gives_one_empty_chunk(self):
        self.make_file("empty.bin", 0)
        self.assert_run(self.run_cli("split", "empty.bin", "-s", "32"), 0, SPLIT_DONE.format(1))
        self.assertEqual((self.dir / "empty.bin.001").stat().st_size, 0)

    def test_plain_numbering_round_trip(self):
        source = self.make_file("data.bin", 11 * 32 * 1024 - 5)
        self.assert_run(self.run_cli("split", source, "-s", "32", "--plain", "-d", "out"), 0, SPLIT_DONE.format(11))
        self.assertEqual(self.names(self.dir / "out"), sorted(f"data.bin.{k}" for k in range(1, 12)))
        self.assert_run(
            self.run_cli("join", "out/data.bin.1", "-d", "joined"),
            0,
            JOIN_DONE.format("data.bin", 11, kb_text(source.stat().st_size)),
        )
        self.assertEqual((self.dir / "joined/data.bin").read_bytes(), source.read_bytes())

    def test_chunks_go_beside_the_file_by_default(self):
        self.make_file("sub/data.bin", 40_000)
        self.assert_run(self.run_cli("split", "sub/data.bin", "-s", "32"), 0, SPLIT_DONE.format(2))
        self.assertEqual(self.names(self.dir / "sub"), ["data.bin", "data.bin.001", "data.bin.002"])

    def test_relative_folder_starting_with_b_is_no_floppy_drive(self):
        # Taken as typed, "backup" would pass the floppy test and ask for a disk
        # before every chunk; with no input to answer, that would cancel the run.
        self.make_file("data.bin", 40_000)
        self.assert_run(self.run_cli("split", "data.bin", "-s", "32", "-d", "backup"), 0, SPLIT_DONE.format(2))
        self.assertEqual(self.names(self.dir / "backup"), ["data.bin.001", "data.bin.002"])

    def test_missing_folder_is_created_with_its_parents(self):
        self.make_file("data.bin", 1000)
        self.assert_run(self.run_cli("split", "data.bin", "-d", "a/b/c"), 0, SPLIT_DONE.format(1))
        self.assertEqual(self.names(self.dir / "a/b/c"), ["data.bin.001"])

    def test_size_beyond_the_windows_spinner(self):
        source = self.make_sparse("data.bin", 30_000_000)
        self.assert_run(self.run_cli("split", source, "-s", "29000", "-d", "out"), 0, SPLIT_DONE.format(2))
        self.assertEqual((self.dir / "out/data.bin.001").stat().st_size, 29000 * 1024)
        self.assertEqual((self.dir / "out/data.bin.002").stat().st_size, 30_000_000 - 29000 * 1024)

    def test_existing_chunks_are_replaced(self):
        self.make_file("data.bin", 40_000)
        (self.dir / "data.bin.001").write_bytes(b"old")
        self.assert_run(self.run_cli("split", "data.bin", "-s", "32"), 0, SPLIT_DONE.format(2))
        self.assertEqual((self.dir / "data.bin.001").stat().st_size, 32 * 1024)


class JoinTests(Workspace):
    def split(self, size, *args):
        source = self.make_file("data.bin", size)
        result = self.run_cli("split", source, "-s", "32", "-d", "chunks", *args)
        self.assertEqual(result.returncode, 0, result.stderr)
        return source

    def test_output_goes_beside_the_first_chunk_by_default(self):
        source = self.split(100_000)
        self.assert_run(
            self.run_cli("join", "chunks/data.bin.001"), 0, JOIN_DONE.format("data.bin", 4, kb_text(100_000))
        )
        self.assertEqual((self.dir / "chunks/data.bin").read_bytes(), source.read_bytes())

    def test_delete_removes_the_chunks_after_a_join(self):
        source = self.split(100_000)
        self.assert_run(
            self.run_cli("join", "chunks/data.bin.001", "-d", "out", "--delete"),
            0,
            JOIN_DONE.format("data.bin", 4, kb_text(100_000)),
        )
        self.assertEqual(self.names(self.dir / "chunks"), [])
        self.assertEqual((self.dir / "out/data.bin").read_bytes(), source.read_bytes())

    def test_chunks_stay_without_delete(self):
        self.split(100_000)
        self.assertEqual(self.run_cli("join", "chunks/data.bin.001", "-d", "out").returncode, 0)
        self.assertEqual(len(self.names(self.dir / "chunks")), 4)

    def test_existing_output_is_replaced(self):
        source = self.split(100_000)
        (self.dir / "out").mkdir()
        (self.dir / "out/data.bin").write_bytes(b"earlier file")
        self.assertEqual(self.run_cli("join", "chunks/data.bin.001", "-d", "out").returncode, 0)
        self.assertEqual((self.dir / "out/data.bin").read_bytes(), source.read_bytes())

    def test_missing_folder_is_created_with_its_parents(self):
        source = self.split(100_000)
        self.assertEqual(self.run_cli("join", "chunks/data.bin.001", "-d", "x/y/z").returncode, 0)
        self.assertEqual((self.dir / "x/y/z/data.bin").read_bytes(), source.read_bytes())


class BatchTests(Workspace):
    def test_script_bytes_for_three_padded_chunks(self):
        self.make_file("bigfile.zip", 70_000)
        self.assert_run(
            self.run_cli("split", "bigfile.zip", "-s", "32", "--batch", "-d", "out"), 0, SPLIT_DONE.format(3)
        )
        expected = (
            b"@ECHO OFF\r\n"
            b"\r\n"
            b"ECHO Join Splitted Files\r\n"
            b"ECHO Generated by " + cli_support.CAPTION.encode() + b"\r\n"
            b"\r\n"
            b"ECHO.\r\n"
            b"ECHO Destination file name: bigfile.zip\r\n"
            b'IF NOT EXIST "bigfile.zip.001" GOTO Failed\r\n'
            b'IF NOT EXIST "bigfile.zip.002" GOTO Failed\r\n'
            b'IF NOT EXIST "bigfile.zip.003" GOTO Failed\r\n'
            b"\r\n"
            b"ECHO.\r\n"
            b"ECHO Joining file #1...\r\n"
            b'COPY/B "bigfile.zip.001" "bigfile.zip" /Y\r\n'
            b"IF ERRORLEVEL 1 GOTO Failed\r\n"
            b"\r\n"
            b"ECHO.\r\n"
            b"ECHO Joining file #2...\r\n"
            b'COPY/B "bigfile.zip"+"bigfile.zip.002" "bigfile.zip" /Y\r\n'
            b"IF ERRORLEVEL 1 GOTO Failed\r\n"
            b"\r\n"
            b"ECHO.\r\n"
            b"ECHO Joining file #3...\r\n"
            b'COPY/B "bigfile.zip"+"bigfile.zip.003" "bigfile.zip" /Y\r\n'
            b"IF ERRORLEVEL 1 GOTO Failed\r\n"
            b"\r\n"
            b"ECHO.\r\n"
            b'ECHO File "bigfile.zip" is successfully rejoined.\r\n'
            b"\r\n"
            b"ECHO.\r\n"
            b"PAUSE\r\n"
            b"EXIT /B 0\r\n"
            b"\r\n"
            b":Failed\r\n"
            b"ECHO.\r\n"
            b'ECHO File "bigfile.zip" could not be rejoined.\r\n'
            b"PAUSE\r\n"
            b"EXIT /B 1\r\n"
        )
        self.assertEqual((self.dir / "out/bigfile.zip.bat").read_bytes(), expected)

    def test_script_for_one_plain_chunk(self):
        self.make_file("bigfile.zip", 1000)
        self.assert_run(self.run_cli("split", "bigfile.zip", "--plain", "--batch"), 0, SPLIT_DONE.format(1))
        lines = (self.dir / "bigfile.zip.bat").read_bytes().split(b"\r\n")
        self.assertEqual(lines[-1], b"")  # every line ends in CR LF, the last one too
        self.assertEqual(len(lines) - 1, 17 + 2 + 7)  # checks before and after the COPY, and the failure branch
        self.assertEqual([l for l in lines if l.startswith(b"COPY")], [b'COPY/B "bigfile.zip.1" "bigfile.zip" /Y'])

    def test_no_script_without_batch(self):
        self.make_file("bigfile.zip", 1000)
        self.assertEqual(self.run_cli("split", "bigfile.zip").returncode, 0)
        self.assertEqual(self.names(self.dir), ["bigfile.zip", "bigfile.zip.001"])


@unittest.skipUnless(cli_support.WINDOWS, "the script runs in the Windows command prompt, here Wine's")
class CommandPromptTests(Workspace):
    NAME = "caf\u00e9.bin"

    def split_with_script(self):
        source = self.make_file(self.NAME, 100_000)
        self.assert_run(self.run_cli("split", source, "-s", "32", "--batch", "-d", "out"), 0, SPLIT_DONE.format(4))
        source.rename(self.dir / "original.bin")
        return self.dir / "original.bin"

    def run_script(self):
        """The script run as a double click would, in its folder; every PAUSE gets a key."""
        return subprocess.run(
            [*cli_support.EMULATOR, "cmd", "/c", f"{self.NAME}.bat"],
            cwd=self.dir / "out",
            input=b"\r\n" * 8,
            capture_output=True,
            timeout=120,
        )

    def test_script_rebuilds_the_file(self):
        original = self.split_with_script()
        # The command prompt reads the script in its OEM code page (437 here), where é is one byte.
        script = (self.dir / "out" / f"{self.NAME}.bat").read_bytes()
        self.assertIn(b'COPY/B "caf\x82.bin.001" "caf\x82.bin" /Y', script)
        result = self.run_script()
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn(b"successfully rejoined", result.stdout)
        self.assertEqual((self.dir / "out" / self.NAME).read_bytes(), original.read_bytes())

    def test_a_missing_chunk_leaves_the_target_untouched(self):
        original = self.split_with_script()
        target = self.make_file(f"out/{self.NAME}", b"the user's own file")
        (self.dir / "out" / f"{self.NAME}.003").unlink()
        result = self.run_script()
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn(b"could not be rejoined", result.stdout)
        self.assertEqual(target.read_bytes(), b"the user's own file")
        self.assertNotEqual(original.read_bytes(), b"")

    def test_a_failed_copy_stops_the_script_with_an_error(self):
        self.split_with_script()
        (self.dir / "out" / f"{self.NAME}.003").unlink()
        result = self.run_script()
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertNotIn(b"successfully rejoined", result.stdout)
        self.assertIn(b"could not be rejoined", result.stdout)


class ExitStatusTests(Workspace):
    def test_usage_errors_give_2(self):
        self.make_file("data.bin", 1000)
        cases = [
            [],
            ["frobnicate"],
            ["split"],
            ["join"],
            ["analyze"],
            ["split", "data.bin", "--frob"],
            ["split", "data.bin", "data.bin"],
            ["split", "data.bin", "-s"],
            ["split", "data.bin", "-s", "64", "-p", "720"],
            ["split", "data.bin", "-p", "1440"],
            ["split", "data.bin", "-d", ""],
            ["split", ""],
            ["join", "data.bin", "--plain"],
            ["analyze", "--join", "data.bin", "-s", "64"],
            ["analyze", "--join", "data.bin", "-p", "720"],
        ]
        for args in cases:
            with self.subTest(args=args):
                result = self.run_cli(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertTrue(result.stderr.startswith("tolvar-split: "), result.stderr)
                self.assertTrue(result.stderr.endswith("Run with --help for more information.\n"), result.stderr)

    def test_bad_size_gives_2_and_makes_nothing(self):
        self.make_file("data.bin", 1000)
        syntax = "SIZE is a number with an optional unit, such as 1413 (KiB), 64K, 1.5M, 700MB or 4G"
        limits = "a chunk holds at least 32 KiB (32,768 bytes) and at most 1 PiB"
        for size, reason in [("31", limits), ("0", limits), ("-64", limits), ("abc", syntax), ("1.5.1M", syntax),
                             ("64 KB", syntax), ("16K", limits), ("", syntax)]:
            for command in (["split", "data.bin"], ["analyze", "data.bin"]):
                with self.subTest(size=size, command=command[0]):
                    self.assert_run(
                        self.run_cli(*command, "-s", size),
                        2,
                        stderr=f'tolvar-split: Invalid chunk size ("{size}"): {reason}.\n'
                        "Run with --help for more information.\n",
                    )
        self.assertEqual(self.names(self.dir), ["data.bin"])

    def test_missing_source_gives_1(self):
        for command in (["split"], ["join"], ["analyze", "--join"]):
            with self.subTest(command=command):
                self.assert_run(
                    self.run_cli(*command, "nothere.bin"), 1, stderr="tolvar-split: File \"nothere.bin\" doesn't exist.\n"
                )
        self.assertEqual(self.names(self.dir), [])

    @unittest.skipUnless(cli_support.WINDOWS, "only Windows keeps device names in every folder")
    def test_device_names_give_1_and_make_nothing(self):
        self.make_file("data.bin", 1000)
        self.make_file("aux.txt.001", 1000)
        for args, device, path in [
            (["split", "data.bin", "-d", "CON"], "CON", "CON"),
            (["split", "data.bin", "-d", "out\\nul.txt"], "nul.txt", "out\\nul.txt"),
            (["join", "aux.txt.001"], "aux.txt.001", "aux.txt.001"),
            (["analyze", "Com1"], "Com1", "Com1"),
        ]:
            with self.subTest(args=args):
                self.assert_failed(self.run_cli(*args), f'"{device}" in "{path}" is the name of a device on Windows, '
                                                        "not of a file or folder; choose another name.")
        self.assertEqual(self.names(self.dir), ["aux.txt.001", "data.bin"])

    def test_folder_as_source_gives_1(self):
        (self.dir / "folder.001").mkdir()
        self.assert_run(self.run_cli("join", "folder.001"), 1, stderr="tolvar-split: File \"folder.001\" doesn't exist.\n")

    def test_unwritable_destination_gives_1(self):
        # A folder cannot be made under a regular file, not even by root.
        self.make_file("data.bin", 100_000)
        self.make_file("plainfile", 10)
        result = self.run_cli("split", "data.bin", "-s", "32", "-d", "plainfile/sub")
        self.assert_failed_like(result, ".+")
        self.assertEqual(self.names(self.dir), ["data.bin", "plainfile"])

        self.assertEqual(self.run_cli("split", "data.bin", "-s", "32", "-d", "chunks").returncode, 0)
        result = self.run_cli("join", "chunks/data.bin.001", "-d", "plainfile/sub")
        self.assert_failed_like(result, ".+")
        self.assertEqual(len(self.names(self.dir / "chunks")), 4)

    def test_only_one_chunk_aborts_with_1(self):
        self.make_file("data.bin.001", 1000)
        self.assert_run(
            self.run_cli("join", "data.bin.001", "-d", "out", "--delete"),
            1,
            stderr="tolvar-split: Only found 1 chunk file. Joining process is aborted.\n",
        )
        self.assertEqual(self.names(self.dir / "out"), [])
        self.assertEqual(self.names(self.dir), ["data.bin.001", "out"])  # kept despite --delete

    def test_series_without_its_first_chunk_gives_1(self):
        # A padded series is read from .001 on, whichever member is named.
        self.make_file("data.bin.005", 1000)
        result = self.run_cli("join", "data.bin.005", "-d", "out")
        self.assertEqual((result.returncode, result.stdout), (1, ""))
        self.assertIn("data.bin.001", result.stderr)
        self.assertEqual(self.names(self.dir / "out"), [])

    def test_too_many_chunks_are_refused_with_1(self):
        # 3 GiB in 32 KiB chunks would need 98,304 numbers; a series holds 65,535.
        self.make_sparse("huge.bin", 3 * 1024**3)
        result = self.run_cli("split", "huge.bin", "-s", "32", "-d", "out")
        self.assert_failed_like(result, ".*98,304 files, more than the 65,535.*")
        self.assertFalse((self.dir / "out").exists())

    def test_unsafe_batch_name_is_refused_with_1(self):
        # A double quote would end a quoted name; Windows names hold none, but a name outside the
        # command prompt's code page (437 under Wine here) cannot be written either.
        name = "\u0416\u0443\u043a.txt" if cli_support.WINDOWS else 'say "hi".txt'
        self.make_file(name, 40_000)
        result = self.run_cli("split", name, "-s", "32", "--batch")
        self.assert_failed_like(result, "The split was not started: .*")
        self.assertNotIn(f"{name}.bat", self.names(self.dir))


class CancelTests(Workspace):
    """A signal as the Cancel button. Each run lasts a second or more (tens of thousands of
    chunks, or sparse chunks whose every block still passes the progress loop), so a signal sent
    as soon as the run's first file appears, or its first chunk is open, lands mid-run."""

    def test_signal_mid_split_removes_every_chunk(self):
        # 65,534 chunks of 32 KiB, just below the most a series can hold
        self.make_sparse("big.bin", 2 * 1024**3 - 64 * 1024)
        out = self.dir / "out"
        for signum in cli_support.CANCEL_SIGNALS:
            with self.subTest(signal=signum.name):
                process = self.start("split", "big.bin", "-s", "32", "-d", out)
                result = self.signal_when(process, lambda: out.is_dir() and any(out.iterdir()), signum)
                self.assertEqual(result, (130, "", "tolvar-split: Splitting process was cancelled.\n"))
                self.assertEqual(self.names(out), [])

    def test_signal_mid_join_leaves_an_earlier_output_untouched(self):
        for number in ("001", "002"):
            self.make_sparse(f"chunks/data.bin.{number}", cli_support.LONG_JOIN_CHUNK)
        out = self.dir / "out"
        out.mkdir()
        (out / "data.bin").write_bytes(b"earlier file")
        process = self.start("join", "chunks/data.bin.001", "-d", out, "--delete")
        result = self.signal_when(process, lambda: cli_support.holds_open(process, "data.bin.001"), signal.SIGINT)
        self.assertEqual(result, (130, "", "tolvar-split: Joining process was cancelled.\n"))
        self.assertEqual(self.names(out), ["data.bin"])
        self.assertEqual((out / "data.bin").read_bytes(), b"earlier file")
        self.assertEqual(self.names(self.dir / "chunks"), ["data.bin.001", "data.bin.002"])

    def test_signal_mid_join_leaves_no_output(self):
        for number in ("001", "002"):
            self.make_sparse(f"chunks/data.bin.{number}", cli_support.LONG_JOIN_CHUNK)
        out = self.dir / "out"
        process = self.start("join", "chunks/data.bin.001", "-d", out)
        result = self.signal_when(process, lambda: cli_support.holds_open(process, "data.bin.001"), signal.SIGINT)
        self.assertEqual(result, (130, "", "tolvar-split: Joining process was cancelled.\n"))
        self.assertEqual(self.names(out), [])


class AnalyzeTests(Workspace):
    def rows(self, *values):
        return "".join(f"{v}\n" for v in values)

    def test_split_rows(self):
        cases = [
            (1_000_000, [], ("File size: 977 KB", "Chunk size: 1,413 KB", "Chunk count: 1 file(s)")),
            (10_000_000, [], ("File size: 9,766 KB", "Chunk size: 1,413 KB", "Chunk count: 7 file(s)")),
            (10_000_000, ["-p", "360"], ("File size: 9,766 KB", "Chunk size: 353 KB", "Chunk count: 28 file(s)")),
            (32 * 1024, ["-s", "32"], ("File size: 32 KB", "Chunk size: 32 KB", "Chunk count: 1 file(s)")),
            (32 * 1024 + 1, ["-s", "32"], ("File size: 32 KB", "Chunk size: 32 KB", "Chunk count: 2 file(s)")),
            (512, ["-s", "32"], ("File size: 1 KB", "Chunk size: 32 KB", "Chunk count: 1 file(s)")),
            (511, ["-s", "32"], ("File size: 0 KB", "Chunk size: 32 KB", "Chunk count: 1 file(s)")),
            (1000, ["-s", "4G"], ("File size: 1 KB", "Chunk size: 4,194,304 KB", "Chunk count: 1 file(s)")),
        ]
        for size, args, rows in cases:
            with self.subTest(size=size, args=args):
                self.make_sparse("data.bin", size)
                self.assert_run(self.run_cli("analyze", "data.bin", *args), 0, self.rows(*rows))

    def test_split_analysis_of_a_large_series_uses_separators(self):
        self.make_sparse("data.bin", 1536 * 1024**2)
        self.assert_run(
            self.run_cli("analyze", "data.bin", "-s", "32"),
            0,
            self.rows("File size: 1,572,864 KB", "Chunk size: 32 KB", "Chunk count: 49,152 file(s)"),
        )

    def test_unreadable_or_empty_file_gives_1(self):
        self.make_file("empty.bin", 0)
        for name in ("empty.bin", "nothere.bin"):
            with self.subTest(name=name):
                self.assert_run(self.run_cli("analyze", name), 1, stderr=f'tolvar-split: Unable to open "{name}".\n')

    def test_join_rows_say_that_the_series_has_a_gap(self):
        for number, size in (("001", 706 * 1024), ("002", 706 * 1024), ("004", 5000)):
            self.make_file(f"data.zip.{number}", size)
        expected = self.rows(
            'Chunk count: the series has a gap: chunk file "data.zip.003" is missing, but the series goes on with '
            '"data.zip.004"',
            "File size: 1,412 KB",
            "Checksum file: none",
        )
        self.assert_run(self.run_cli("analyze", "--join", "data.zip.001"), 1, expected)
        # counted from .001 on, whichever member is named
        self.assert_run(self.run_cli("analyze", "--join", "data.zip.004"), 1, expected)

    def test_join_rows_of_a_missing_series(self):
        # as the join itself, and as the analysis of a missing file to split
        self.assert_run(
            self.run_cli("analyze", "--join", "nothere.001"),
            1,
            stderr='tolvar-split: File "nothere.001" doesn\'t exist.\n',
        )

    def test_join_rows_of_a_plain_series(self):
        for number in range(1, 4):
            self.make_file(f"data.zip.{number}", 1024)
        self.assert_run(
            self.run_cli("analyze", "--join", "data.zip.1"),
            0,
            self.rows("Chunk count: 3 files", "File size: 3 KB", "Checksum file: none"),
        )


@unittest.skipUnless(cli_support.POSIX, "a pseudo-terminal is no Windows console")
class ProgressTests(Workspace):
    def run_on_terminal(self, *args):
        """Runs with standard error on a pseudo-terminal; gives (status, stdout, what the terminal got)."""
        master, slave = pty.openpty()
        process = subprocess.Popen(
            cli_support.command(*args), cwd=self.dir, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=slave
        )
        os.close(slave)
        screen = b""
        while True:
            try:
                data = os.read(master, 65536)
            except OSError:  # the program has gone: the terminal reports EIO
                break
            if not data:
                break
            screen += data
        os.close(master)
        stdout = process.stdout.read()
        process.stdout.close()
        return process.wait(), stdout.decode(), screen.decode()

    def assert_line_cleared(self, screen):
        # The last redraw is wiped with blanks and the cursor put back at the start.
        self.assertTrue(screen.endswith("\r"), repr(screen[-80:]))
        self.assertEqual(screen[:-1].rsplit("\r", 1)[-1].strip(" "), "")

    def test_split_shows_status_on_a_terminal(self):
        self.make_file("data.bin", 4 * 1024 * 1024)
        status, stdout, screen = self.run_on_terminal("split", "data.bin", "-s", "32", "-d", "out")
        self.assertEqual((status, stdout), (0, SPLIT_DONE.format(128)))
        self.assertTrue(screen.startswith("\rCreating file #1 (0% of 4,096 KB)..."), repr(screen[:80]))
        self.assertNotIn("\n", screen)
        self.assert_line_cleared(screen)

    def test_join_shows_status_on_a_terminal(self):
        for number in ("001", "002"):
            self.make_file(f"data.bin.{number}", 3000)
        status, stdout, screen = self.run_on_terminal("join", "data.bin.001", "-d", "out")
        self.assertEqual((status, stdout), (0, JOIN_DONE.format("data.bin", 2, "6")))
        self.assertTrue(screen.startswith("\rJoining file #1 (0% of 3 KB)..."), repr(screen[:80]))
        self.assert_line_cleared(screen)

    def test_quiet_shows_nothing(self):
        self.make_file("data.bin", 4 * 1024 * 1024)
        status, stdout, screen = self.run_on_terminal("split", "data.bin", "-s", "32", "-q")
        self.assertEqual((status, stdout, screen), (0, "", ""))

    def test_error_message_starts_on_a_clean_line(self):
        self.make_file("data.bin.001", 3000)
        status, stdout, screen = self.run_on_terminal("join", "data.bin.001", "-d", "out")
        self.assertEqual((status, stdout), (1, ""))
        # the terminal turns "\n" into "\r\n"
        self.assertTrue(
            screen.endswith("\rtolvar-split: Only found 1 chunk file. Joining process is aborted.\r\n"), repr(screen)
        )


class HelpTests(Workspace):
    SYNOPSIS = [
        "tolvar-split split FILE [-d DIR] [-s SIZE | -p PRESET | -n N] [--plain] [--batch] [--script] [--checksum] "
        "[--recovery N] [-y] [-q]",
        "tolvar-split split - --name NAME [-d DIR] [-s SIZE | -p PRESET] [--plain] [--batch] [--script] [--checksum] "
        "[--recovery N] [-q]",
        "tolvar-split join FIRST_CHUNK [-d DIR | -o FILE] [--delete] [--no-verify] [--allow-short] [-y] [-q]",
        "tolvar-split verify FIRST_CHUNK",
        "tolvar-split repair FIRST_CHUNK [-q]",
        "tolvar-split analyze FILE [-s SIZE | -p PRESET | -n N]",
        "tolvar-split analyze --join FIRST_CHUNK",
        "tolvar-split -h | --help | -V | --version",
    ]

    def test_help_shows_the_whole_interface(self):
        result = self.run_cli("--help")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertIn("Usage:\n" + "".join(f"  {line}\n" for line in self.SYNOPSIS), result.stdout)
        for word in ("SIZE", "PRESET", "1413, 1178, 706 or 353", "DIR", "Exit status", "130"):
            self.assertIn(word, result.stdout)

    def test_command_help_shows_its_options(self):
        for command, lines, options in [
            ("split", self.SYNOPSIS[:2], ["-d, --dest DIR", "-s, --size SIZE", "-p, --preset PRESET", "-n, --number N",
                                          "--name NAME", "--plain", "--batch", "--script", "--checksum",
                                          "--recovery N", "-y, --yes", "-q, --quiet"]),
            ("join", self.SYNOPSIS[2:3], ["-d, --dest DIR", "-o, --output FILE", "--delete", "--no-verify",
                                          "--allow-short", "-y, --yes", "-q, --quiet"]),
            ("verify", self.SYNOPSIS[3:4], []),
            ("repair", self.SYNOPSIS[4:5], ["-q, --quiet"]),
            ("analyze", self.SYNOPSIS[5:7], ["--join", "-s, --size SIZE", "-p, --preset PRESET", "-n, --number N"]),
        ]:
            with self.subTest(command=command):
                result = self.run_cli(command, "--help")
                self.assertEqual(result.returncode, 0)
                self.assertIn("Usage:\n" + "".join(f"  {line}\n" for line in lines), result.stdout)
                for option in options:
                    self.assertIn(f"  {option} ", result.stdout)

    def test_help_names_only_the_interruptions_the_platform_has(self):
        text = self.run_cli("--help").stdout
        for word in ("SIGTERM", "SIGHUP", "SIGQUIT"):
            self.assertEqual(word in text, cli_support.POSIX, word)
        self.assertEqual("Ctrl+Break\nor closing the console" in text, cli_support.WINDOWS)

    @unittest.skipUnless(cli_support.WINDOWS, "on POSIX /? is a path")
    def test_slash_question_mark_shows_the_help(self):
        for args in (["/?"], ["join", "/?"]):
            with self.subTest(args=args):
                self.assert_run(self.run_cli(*args), 0, self.run_cli(*args[:-1], "--help").stdout)

    def test_version(self):
        self.assert_run(self.run_cli("--version"), 0, f"tolvar-split {cli_support.VERSION}\n")


if __name__ == "__main__":
    unittest.main()
