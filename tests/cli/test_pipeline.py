#!/usr/bin/env python3
"""tolvar-split as a pipeline tool, on real files: standard input and output, N parts of one size,
the presets of today's media, the POSIX shell script, and the GNU conventions of its options.

Run one group with
    TOLVAR_SPLIT=build/tolvar-split python3 test_pipeline.py -v StreamTests
"""

import os
import shutil
import signal
import subprocess
import time
import unittest

import cli_support
from cli_support import JOIN_DONE, Workspace, content, kb_text, text_lines

SPLIT_DONE = "Splitting process is completed.\nFile is splitted into {} files.\n"
KIB = 1024
MIB = 1024 * KIB


class PipelineWorkspace(Workspace):
    def run_bytes(self, *args, input=b"", cwd=None):
        """Runs the program with `input` on standard input; gives (status, stdout bytes, stderr text)."""
        result = subprocess.run(
            cli_support.command(*args), cwd=cwd or self.dir, input=input, capture_output=True, timeout=240
        )
        return result.returncode, result.stdout, text_lines(result.stderr.decode("utf-8", "backslashreplace"))

    def chunks(self, folder, name):
        return sorted((p for p in folder.iterdir() if p.name.startswith(name + ".") and p.suffix[1:].isdigit()),
                      key=lambda p: int(p.suffix[1:]))


class StreamTests(PipelineWorkspace):
    def test_50_mb_through_standard_input_and_output(self):
        data = content(50 * 1000 * 1000)
        for extra in ([], ["--checksum"]):
            with self.subTest(args=extra):
                out = self.dir / ("sums" if extra else "plain")
                status, stdout, stderr = self.run_bytes(
                    "split", "-", "--name", "data.bin", "-s", "8M", "-d", out, *extra, input=data
                )
                self.assertEqual((status, text_lines(stdout.decode()), stderr), (0, SPLIT_DONE.format(6), ""))
                chunks = self.chunks(out, "data.bin")
                self.assertEqual([c.stat().st_size for c in chunks[:-1]], [8 * MIB] * 5)
                self.assertEqual((out / "data.bin.sha256").exists(), bool(extra))
                status, stdout, stderr = self.run_bytes("join", chunks[0], "-o", "-")
                self.assertEqual(status, 0, stderr)
                self.assertTrue(stdout == data, "the joined bytes differ")
                self.assertTrue(stderr.startswith(JOIN_DONE.format("data.bin", 6, kb_text(len(data)))), stderr)
                if extra:
                    self.assertIn("Checked 6 chunks and the joined file against data.bin.sha256", stderr)
                self.assertEqual(self.names(out), [c.name for c in chunks] + (["data.bin.sha256"] if extra else []))

    def test_chunks_go_to_the_current_folder_by_default(self):
        status, _, stderr = self.run_bytes("split", "-", "--name", "in.bin", "-s", "32", input=content(40_000))
        self.assertEqual((status, stderr), (0, ""))
        self.assertEqual(self.names(self.dir), ["in.bin.001", "in.bin.002"])

    def test_empty_input_gives_one_empty_chunk_and_the_scripts(self):
        status, _, stderr = self.run_bytes("split", "-", "--name", "e", "--checksum", "--script", "--batch", "-q")
        self.assertEqual((status, stderr), (0, ""))
        self.assertEqual(self.names(self.dir), ["e.001", "e.bat", "e.sh", "e.sha256"])

    def test_stream_options_are_checked(self):
        self.make_file("data.bin", 100_000)
        for args, message in [
            (["split", "-"], "Reading standard input needs --name NAME, the name of the chunks"),
            (["split", "-", "--name", "x", "-n", "3"], "-n needs the size of a file: standard input has none up front"),
            (["split", "data.bin", "--name", "x"], "--name names the chunks of standard input (FILE -) only"),
            (["split", "-", "--name", "a/b"], '--name takes a file name without a folder ("a/b")'),
            (["join", "data.bin", "-o", "-", "--delete"],
             "--delete is refused with -o -: the chunks are the only copy kept"),
        ]:
            with self.subTest(args=args):
                self.assertEqual(self.run_bytes(*args), (2, b"", f"tolvar-split: {message}\nRun with --help for more information.\n"))
        self.assertEqual(self.names(self.dir), ["data.bin"])

    @unittest.skipUnless(cli_support.WINDOWS, "only Windows has floppy drives A: and B:")
    def test_a_floppy_destination_needs_yes(self):
        self.assertEqual(self.run_bytes("split", "-", "--name", "x", "-d", "A:\\", input=b"data"),
                         (1, b"", "tolvar-split: A split of standard input onto a floppy disk needs -y: standard input "
                                  "carries the data, not the answers to the insert-disk prompts.\n"))

    @unittest.skipUnless(cli_support.POSIX, "Wine turns no signal into a broken-off read")
    def test_cancel_while_waiting_for_input_removes_every_chunk(self):
        out = self.dir / "out"
        process = subprocess.Popen(cli_support.command("split", "-", "--name", "x", "-s", "32", "-d", out, "--checksum"),
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        process.stdin.write(content(100_000))
        process.stdin.flush()
        # Chunks 1 to 3 are full, chunk 4 waits for more, under its staging name until the end.
        while not (out / "x~004").exists():
            self.assertIsNone(process.poll(), "the split ended before its input did")
            time.sleep(0.01)
        process.send_signal(signal.SIGINT)
        stdout, stderr = process.communicate(timeout=60)
        process.stdin.close()
        self.assertEqual((process.returncode, stdout, stderr),
                         (130, b"", b"tolvar-split: Splitting process was cancelled.\n"))
        self.assertEqual(self.names(out), [])


class JoinOutputTests(PipelineWorkspace):
    def split(self, size, *extra):
        source = self.make_file("data.bin", size)
        self.assertEqual(self.run_cli("split", source, "-s", "32", "-d", "out", "-q", *extra).returncode, 0)
        return source, self.chunks(self.dir / "out", "data.bin")

    @unittest.skipUnless(cli_support.POSIX, "a closed pipe ends the program under Wine before it can tell")
    def test_a_reader_that_goes_away_ends_the_join_quietly(self):
        _, chunks = self.split(4 * MIB, "--checksum")
        before = {p.name: p.stat().st_mtime_ns for p in (self.dir / "out").iterdir()}
        process = subprocess.Popen(cli_support.command("join", chunks[0], "-o", "-"), stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        self.assertEqual(process.stdout.read(1), content(4 * MIB)[:1])  # as `| head -c 1` reads
        process.stdout.close()
        stderr = process.stderr.read()
        self.assertEqual((process.wait(timeout=60), stderr), (141, b""))
        self.assertEqual({p.name: p.stat().st_mtime_ns for p in (self.dir / "out").iterdir()}, before)

    def test_a_damaged_chunk_stops_the_output_after_it(self):
        _, chunks = self.split(100_000, "--checksum")
        damaged = bytearray(chunks[1].read_bytes())
        damaged[100] ^= 1
        chunks[1].write_bytes(damaged)
        status, stdout, stderr = self.run_bytes("join", chunks[0], "-o", "-")
        self.assertEqual(status, 1)
        self.assertRegex(stderr, r'^tolvar-split: Chunk file ".*data\.bin\.002" does not match its checksum in ".*data\.bin\.sha256"\.\n$')
        # What was written stays written: the first chunk and the damaged one, nothing after.
        self.assertEqual(stdout, chunks[0].read_bytes() + bytes(damaged))

    def test_a_series_of_one_chunk_writes_nothing(self):
        self.make_file("one.bin.001", 5000)
        self.assertEqual(self.run_bytes("join", "one.bin.001", "-o", "-"),
                         (1, b"", "tolvar-split: Only found 1 chunk file. Joining process is aborted.\n"))

    def test_output_names_the_joined_file(self):
        source, chunks = self.split(100_000)
        self.assert_run(self.run_cli("join", chunks[0], "--output", "elsewhere/copy.bin", "-q"), 0)
        self.assertEqual((self.dir / "elsewhere" / "copy.bin").read_bytes(), source.read_bytes())


class PartsTests(PipelineWorkspace):
    def test_seven_parts_of_one_size(self):
        # (file size, the size of every part but the last, the last)
        for size, part, last in [(7 * MIB, MIB, MIB), (7 * MIB + 5, MIB + 1, MIB - 1), (7 * MIB - 3, MIB, MIB - 3)]:
            with self.subTest(size=size):
                folder = self.dir / str(size)
                source = self.make_file(f"{size}/data.bin", size)
                self.assert_run(self.run_cli("analyze", source, "-n", "7"), 0,
                                f"File size: {kb_text(size)} KB\nChunk size: {kb_text(part)} KB\nChunk count: 7 file(s)\n")
                self.assert_run(self.run_cli("split", source, "--number", "7", "-d", folder / "out"), 0,
                                SPLIT_DONE.format(7))
                chunks = self.chunks(folder / "out", "data.bin")
                self.assertEqual([c.stat().st_size for c in chunks], [part] * 6 + [last])
                self.assertEqual(b"".join(c.read_bytes() for c in chunks), source.read_bytes())

    def test_parts_below_the_smallest_chunk_are_refused(self):
        self.make_file("small.bin", 100_000)
        for command in ("split", "analyze"):
            with self.subTest(command=command):
                self.assert_failed(self.run_cli(command, "small.bin", "-n", "7"),
                                   'File "small.bin" cannot be split into 7 parts: each of 7 parts would hold 14286 '
                                   "bytes, less than the 32 KiB (32,768 bytes) a chunk holds at least.")
        self.assertEqual(self.names(self.dir), ["small.bin"])

    def test_n_takes_a_count_and_no_size(self):
        self.make_file("data.bin", 100_000)
        for args in (["-n", "0"], ["-n", "65536"], ["-n", "x"], ["-n", "3", "-s", "64"], ["-n", "3", "-p", "cd"]):
            with self.subTest(args=args):
                self.assertEqual(self.run_cli("split", "data.bin", *args).returncode, 2)


class PresetTests(PipelineWorkspace):
    PRESETS = {"1.44": 1413 * KIB, "1.2": 1178 * KIB, "720": 706 * KIB, "360": 353 * KIB, "fat32": 4_294_963_200,
               "cd": 700 * MIB, "dvd": 4480 * MIB, "email": 17 * MIB}

    def test_every_preset_size(self):
        source = self.make_sparse("big.bin", 10 * 1024 * MIB)
        for name, size in self.PRESETS.items():
            with self.subTest(preset=name):
                count = -(-source.stat().st_size // size)
                self.assert_run(self.run_cli("analyze", source, "--preset", name), 0,
                                f"File size: {kb_text(source.stat().st_size)} KB\nChunk size: {kb_text(size)} KB\n"
                                f"Chunk count: {count:,} file(s)\n")

    @unittest.skipUnless(cli_support.POSIX, "Windows writes a sparse source's holes out as zeros: gigabytes")
    def test_decimal_and_binary_units(self):
        # A sparse source makes sparse chunks: the sizes are real, the disk stays empty.
        source = self.make_sparse("disc.iso", 1500 * 1000 * 1000)
        for size, chunk in (("700MB", 700_000_000), ("700M", 700 * MIB), ("0.65G", int(0.65 * 1024**3))):
            with self.subTest(size=size):
                out = self.dir / size
                count = -(-1_500_000_000 // chunk)
                self.assert_run(self.run_cli("split", source, "-s", size, "-d", out), 0, SPLIT_DONE.format(count))
                sizes = [c.stat().st_size for c in self.chunks(out, "disc.iso")]
                self.assertEqual(sizes, [chunk] * (count - 1) + [1_500_000_000 - chunk * (count - 1)])


@unittest.skipUnless(cli_support.POSIX, "the script is for POSIX shells")
class ShellScriptTests(PipelineWorkspace):
    SHELLS = [shell for shell in ("dash", "bash") if shutil.which(shell)]

    def setUp(self):
        super().setUp()
        if len(self.SHELLS) < 2:
            self.fail("dash and bash are both needed")

    def split(self, size, *extra):
        """Splits data.bin into out/ with the script and moves the original away; gives its bytes."""
        source = self.make_file("data.bin", size)
        self.assertEqual(self.run_cli("split", source, "-s", "32", "-d", "out", "--script", "-q", *extra).returncode, 0)
        data = source.read_bytes()
        source.unlink()
        return data

    def run_script(self, shell):
        """The script run from another folder, as `sh out/data.bin.sh`."""
        result = subprocess.run([shell, "out/data.bin.sh"], cwd=self.dir, capture_output=True, text=True, timeout=120)
        return result.returncode, result.stdout, result.stderr

    def test_a_good_series_is_joined(self):
        for shell in self.SHELLS:
            for extra in ([], ["--checksum"]):
                with self.subTest(shell=shell, args=extra):
                    data = self.split(100_000, *extra)
                    status, stdout, stderr = self.run_script(shell)
                    self.assertEqual((status, stderr), (0, ""))
                    self.assertEqual(stdout, 'Joining 4 chunks into "data.bin"...\nFile "data.bin" is rejoined from 4 chunks.\n')
                    self.assertEqual((self.dir / "out" / "data.bin").read_bytes(), data)
                    shutil.rmtree(self.dir / "out")

    def test_1200_chunks_join_in_number_order(self):
        data = self.split(1200 * 32 * KIB - 10, "--checksum")
        for shell in self.SHELLS:
            with self.subTest(shell=shell):
                status, _, stderr = self.run_script(shell)
                self.assertEqual((status, stderr), (0, ""))
                self.assertTrue((self.dir / "out" / "data.bin").read_bytes() == data, "the joined bytes differ")
                (self.dir / "out" / "data.bin").unlink()

    def test_a_name_that_looks_like_code_stays_a_name(self):
        # A line break, quotes, $( ) and backquotes: none of it may end up run.
        name = "a\ntouch injected #'$(touch injected)`touch injected`.bin"
        source = self.make_file(name, 100_000)
        data = source.read_bytes()
        out = self.dir / "out"
        self.assert_run(self.run_cli("split", name, "-s", "32", "-d", "out", "--script", "--checksum", "-q"), 0)
        source.unlink()
        for shell in self.SHELLS:
            with self.subTest(shell=shell):
                result = subprocess.run([shell, f"out/{name}.sh"], cwd=self.dir, capture_output=True, text=True,
                                        timeout=120)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertEqual((out / name).read_bytes(), data)
                self.assertFalse((self.dir / "injected").exists() or (out / "injected").exists())
                (out / name).unlink()

    def test_failures_name_what_failed_and_write_nothing(self):
        def missing(out):
            (out / "data.bin.003").unlink()

        def damaged(out):
            chunk = out / "data.bin.002"
            chunk.write_bytes(b"x" + chunk.read_bytes()[1:])

        def existing(out):
            (out / "data.bin").write_bytes(b"mine")

        cases = [
            (missing, [], "Missing chunk: data.bin.003\nChunks are missing.\n"),
            (damaged, ["--checksum"], "data.bin.002: FAILED\n"),
            (existing, [], '"data.bin" exists already: move it away first, this script writes over nothing.\n'),
        ]
        for shell in self.SHELLS:
            for spoil, extra, message in cases:
                with self.subTest(shell=shell, case=spoil.__name__):
                    self.split(100_000, *extra)
                    out = self.dir / "out"
                    spoil(out)
                    status, _, stderr = self.run_script(shell)
                    self.assertEqual(status, 1)
                    self.assertIn(message, stderr)
                    self.assertTrue(stderr.endswith('File "data.bin" could not be rejoined.\n'), stderr)
                    if spoil is existing:
                        self.assertEqual((out / "data.bin").read_bytes(), b"mine")
                    else:
                        self.assertFalse((out / "data.bin").exists())
                    shutil.rmtree(out)


class ConventionTests(PipelineWorkspace):
    def test_long_options_and_quiet_runs_print_nothing(self):
        source = self.make_file("data.bin", 100_000)
        self.assert_run(self.run_cli("split", "data.bin", "--dest", "out", "--size", "32", "--plain", "--checksum",
                                     "--script", "--yes", "--quiet"), 0)
        self.assertEqual(self.names(self.dir / "out"),
                         ["data.bin.1", "data.bin.2", "data.bin.3", "data.bin.4", "data.bin.sh", "data.bin.sha256"])
        self.assert_run(self.run_cli("analyze", "data.bin", "--preset", "360"), 0,
                        "File size: 98 KB\nChunk size: 353 KB\nChunk count: 1 file(s)\n")
        self.assert_run(self.run_cli("join", "out/data.bin.1", "--dest", "joined", "--no-verify", "--yes", "-q"), 0)
        self.assertEqual((self.dir / "joined" / "data.bin").read_bytes(), source.read_bytes())
        self.assert_run(self.run_cli("join", "out/data.bin.1", "--dest", "joined", "--quiet"), 0)

    def test_short_help_and_version(self):
        self.assertEqual(self.run_cli("-h").stdout, self.run_cli("--help").stdout)
        self.assertEqual(self.run_cli("split", "-h").stdout, self.run_cli("split", "--help").stdout)
        self.assert_run(self.run_cli("-V"), 0, self.run_cli("--version").stdout)

    def test_a_mistyped_command_names_the_closest(self):
        for word, message in [
            ("spilt", 'Unknown command "spilt"; did you mean "split"?'),
            ("jion", 'Unknown command "jion"; did you mean "join"?'),
            ("analyse", 'Unknown command "analyse"; did you mean "analyze"?'),
            ("verfy", 'Unknown command "verfy"; did you mean "verify"?'),
            ("frobnicate", 'Unknown command "frobnicate"; the commands are split, join, verify, repair and analyze'),
        ]:
            with self.subTest(word=word):
                self.assert_run(self.run_cli(word, "big.bin"), 2,
                                stderr=f"tolvar-split: {message}\nRun with --help for more information.\n")

    def test_size_errors_name_the_limits(self):
        for size in ("16K", "31", "2000T"):
            with self.subTest(size=size):
                self.assert_run(self.run_cli("split", "x", "-s", size), 2, stderr=(
                    f'tolvar-split: Invalid chunk size ("{size}"): a chunk holds at least 32 KiB (32,768 bytes) and '
                    "at most 1 PiB.\nRun with --help for more information.\n"))


if __name__ == "__main__":
    unittest.main()
