#!/usr/bin/env python3
"""End-to-end tests of what makes a run trustworthy: checksum files that prove a series, links that
must not turn a run against its own data, resource limits, concurrent runs, the replaced file's
rights, inputs that misstate their size, and signals.

The program is named by the environment variable TOLVAR_SPLIT (ctest sets it, with LC_ALL=C).
Run one group with
    TOLVAR_SPLIT=build/tolvar-split python3 test_trust.py -v ChecksumFileTests
Tests that need another user run the program as "nobody" when started as root.
"""

import hashlib
import os
import re
import resource
import shutil
import signal
import stat
import subprocess
import tempfile
import time
import unittest
import zlib
from pathlib import Path

import cli_support
from cli_support import JOIN_DONE, POSIX, content, kb_text, native

SHA_DONE = "Checksums verified (SHA-256).\nChecked {} chunks and the joined file against {} (SHA-256).\n"
CANCELLED = "tolvar-split: Splitting process was cancelled.\n"
BUSY = 'tolvar-split: Another split or join is using "{}". Try again when it has finished.\n'
NOBODY = 65534


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def checksum_line(data, name):
    """A line as sha256sum writes it: a name with a backslash or a line break is escaped."""
    if "\\" in name or "\n" in name:
        return "\\" + sha256(data) + "  " + name.replace("\\", "\\\\").replace("\n", "\\n") + "\n"
    return sha256(data) + "  " + name + "\n"


def flip_byte(path, offset=100):
    data = bytearray(path.read_bytes())
    data[offset] ^= 0xFF
    path.write_bytes(bytes(data))


def limit_file_size(size):
    return lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))


def become_nobody():
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


def program_for_nobody(test):
    """A copy of the program that user nobody can start from test.dir: the build folder may lie
    where only root may enter (a clone under /root, mode 0700). Skips the test, saying why, when
    nobody cannot reach the copy or test.dir."""
    folder = Path(tempfile.mkdtemp(prefix="tolvar-nobody-"))
    test.addCleanup(shutil.rmtree, folder, True)
    folder.chmod(0o755)
    program = folder / Path(cli_support.BINARY).name
    shutil.copy2(cli_support.BINARY, program)
    program.chmod(0o755)
    try:
        subprocess.run(
            [program, "--version"], cwd=test.dir, preexec_fn=become_nobody, check=True, capture_output=True
        )
    except (OSError, subprocess.CalledProcessError) as error:
        test.skipTest(f"user nobody cannot run {program} in {test.dir}: {error}")
    return program


def process_state(process):
    """The state letter /proc shows for a running process (R, S, T, Z ...); "" once it is reaped."""
    try:
        line = Path(f"/proc/{process.pid}/stat").read_text()
    except OSError:
        return ""
    return line[line.rindex(")") + 2]


def is_locked(path):
    """Does any process hold a lock on the file at `path`? (Linux's /proc/locks, which also shows
    the locks Wine's server takes for a Windows program.)"""
    info = os.stat(path)
    device = f"{os.major(info.st_dev):02x}:{os.minor(info.st_dev):02x}:{info.st_ino}"
    return any(line.split()[5] == device for line in Path("/proc/locks").read_text().splitlines()
               if len(line.split()) > 5)


class TrustWorkspace(cli_support.Workspace):
    folder_prefix = "tolvar-trust-"

    def split_series(self, name, size, folder="chunks"):
        """Splits a new file self.dir/name (`size` bytes) into 32 KiB chunks in self.dir/folder with a
        checksum file; gives the file's bytes and the chunk paths."""
        source = self.make_file(name, size)
        split = self.run_cli("split", source, "-s", "32", "--checksum", "-d", self.dir / folder)
        self.assertEqual(split.returncode, 0, split.stderr)
        chunks = sorted((self.dir / folder).glob(Path(name).name + ".0*"))
        return source.read_bytes(), chunks

    @staticmethod
    def state(folder):
        """What a folder holds, to show that a run changed nothing: every name with its kind,
        mode, links, size and modification time, and the content of small files."""
        folder = Path(folder)
        if not folder.exists():
            return None
        entries = {}
        for path in folder.iterdir():
            st = path.lstat()
            entry = (st.st_mode, st.st_nlink, st.st_size, st.st_mtime_ns, st.st_ino)
            if path.is_symlink():
                entry += (os.readlink(path),)
            elif stat.S_ISREG(st.st_mode) and st.st_size < 1 << 24:
                entry += (path.read_bytes(),)
            entries[path.name] = entry
        return entries


class ChecksumFileTests(TrustWorkspace):
    # Windows names hold neither a backslash nor a line break.
    NAMES = ["bigfile.zip", "with blank.bin", "100%.bin"] + (["back\\slash.bin", "line\nbreak.bin"] if POSIX else [])

    def test_sha256sum_accepts_the_series_before_and_after_the_join(self):
        for index, name in enumerate(self.NAMES):
            with self.subTest(name=name):
                out = self.dir / f"out{index}"
                source_path = self.make_file(f"src{index}/{name}", 100_000 + index)
                source = source_path.read_bytes()
                split = self.run_cli("split", "-s", "32", "--checksum", "-d", out, "--", source_path)
                self.assertEqual((split.returncode, split.stderr), (0, ""))
                pieces = [source[k : k + 32768] for k in range(0, len(source), 32768)]
                expected = "".join(checksum_line(p, f"{name}.{k:03d}") for k, p in enumerate(pieces, 1))
                self.assertEqual((out / f"{name}.sha256").read_text(), expected + checksum_line(source, name))

                check = subprocess.run(["sha256sum", "-c", "--ignore-missing", f"{name}.sha256"], cwd=out,
                                       capture_output=True, text=True)
                self.assertEqual(check.returncode, 0, check.stdout + check.stderr)

                join = self.run_cli("join", "-d", out, "--", out / f"{name}.001")
                self.assertEqual((join.returncode, join.stderr), (0, ""))
                self.assertEqual((out / name).read_bytes(), source)
                check = subprocess.run(["sha256sum", "-c", "--strict", f"{name}.sha256"], cwd=out,
                                       capture_output=True, text=True)
                self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
                self.assertEqual(check.stdout.count(": OK\n"), len(pieces) + 1)

    def test_verify_names_every_bad_or_missing_chunk(self):
        source, chunks = self.split_series("x.bin", 5 * 32768 - 999)
        listed = self.dir / "chunks" / "x.bin.sha256"
        all_match = "All 5 chunks and the joined file match their checksums in x.bin.sha256 (SHA-256).\n"
        self.assert_run(self.run_cli("verify", chunks[0]), 0, all_match)

        flip_byte(chunks[1])
        with open(chunks[2], "r+b") as f:
            f.truncate(32767)
        chunks[4].unlink()
        self.assert_run(
            self.run_cli("verify", chunks[0]),
            1,
            stderr=f'tolvar-split: Chunk file "{native(chunks[1])}" does not match its checksum.\n'
            f'tolvar-split: Chunk file "{native(chunks[2])}" does not match its checksum.\n'
            f'tolvar-split: Chunk file "{native(chunks[4])}" is missing.\n',
        )

        listed.unlink()
        self.assert_failed(self.run_cli("verify", chunks[0]),
                           f'There is no checksum file "{native(listed)}" beside the chunks.')

    def test_analyze_join_says_which_checksum_file_a_join_would_use(self):
        _, chunks = self.split_series("x.bin", 5 * 32768 - 999)
        listed = self.dir / "chunks" / "x.bin.sha256"
        good = listed.read_bytes()
        crc = self.dir / "chunks" / "x.crc"
        rows = [
            ("sha256", good, f"Checksum file: {native(listed)} (5 chunks listed, SHA-256)"),
            ("broken", b"not a checksum line\n" + good, f'Checksum file: cannot be used (The checksum file '
                                                          f'"{native(listed)}" cannot be used: line 1 is not a SHA-256 '
                                                          "checksum line.)"),
            ("crc", None, f"Checksum file: {native(crc)} (size and CRC-32 of the joined file)"),
            ("none", None, "Checksum file: none"),
            # a .crc file made for another file, or no .crc file at all, is passed over and said so
            ("crc of another file", None, f'Checksum file: none\nChecksum file "{native(crc)}" passed over: it was '
                                          'made for "x.png".'),
            ("notes", None, f'Checksum file: none\nChecksum file "{native(crc)}" passed over: it gives no size and '
                            "CRC-32 that can be read."),
            ("byte-order mark", b"\xef\xbb\xbf" + good.replace(b"\n", b"\r\n"),
             f"Checksum file: {native(listed)} (5 chunks listed, SHA-256)"),
        ]
        for kind, listing, line in rows:
            with self.subTest(kind=kind):
                listed.unlink(missing_ok=True)
                crc.unlink(missing_ok=True)
                if listing is not None:
                    listed.write_bytes(listing)
                crc_text = {"crc": "filename=x.bin\n", "crc of another file": "filename=x.png\n", "notes": "notes\n"}
                if kind in crc_text:
                    crc.write_text(crc_text[kind] + ("" if kind == "notes" else "size=1\ncrc32=00000000\n"))
                self.assert_run(
                    self.run_cli("analyze", "--join", chunks[0]),
                    0,
                    f"Chunk count: 5 files\nFile size: {kb_text(5 * 32768 - 999)} KB\n{line}\n",
                )


class JoinCheckTests(TrustWorkspace):
    SIZE = 5 * 32768 - 999  # five chunks, the last one short

    def damage(self, kind, chunks, listed):
        """Damages the series one way; gives the error the join must end with."""
        if kind == "changed byte in chunk 3":
            flip_byte(chunks[2])
        elif kind == "chunk 3 cut short":
            with open(chunks[2], "r+b") as f:
                f.truncate(32768 - 1)
        elif kind == "chunk 3 missing":
            chunks[2].unlink()
            return f'Chunk file "{native(chunks[2])}" listed in "{native(listed)}" is missing.'
        elif kind == "broken line":
            lines = listed.read_text().splitlines(keepends=True)
            listed.write_text("".join(lines[:1] + [lines[1][:40] + "\n"] + lines[2:]))
            return f'The checksum file "{native(listed)}" cannot be used: line 2 is not a SHA-256 checksum line.'
        elif kind == "a line names another file":
            listed.write_text(listed.read_text().replace("  x.bin.002\n", "  y.bin.002\n"))
            return (f'The checksum file "{native(listed)}" cannot be used: it lists "y.bin.002" where chunk '
                    '"x.bin.002" of this series should come.')
        return f'Chunk file "{native(chunks[2])}" does not match its checksum in "{native(listed)}".'

    def test_a_damaged_series_fails_and_changes_nothing(self):
        kinds = ["changed byte in chunk 3", "chunk 3 cut short", "chunk 3 missing", "broken line",
                 "a line names another file"]
        for kind in kinds:
            for earlier in (None, b"earlier file"):
                with self.subTest(kind=kind, earlier=earlier):
                    case = f"{kinds.index(kind)}-{earlier is None}"
                    _, chunks = self.split_series(f"{case}/x.bin", self.SIZE, f"{case}/chunks")
                    listed = chunks[0].parent / "x.bin.sha256"
                    error = self.damage(kind, chunks, listed)
                    out = self.dir / case / "out"
                    out.mkdir()
                    if earlier is not None:
                        (out / "x.bin").write_bytes(earlier)
                    before = self.state(chunks[0].parent), self.state(out)

                    self.assert_failed(self.run_cli("join", chunks[0], "-d", out, "--delete"), error)
                    self.assertEqual((self.state(chunks[0].parent), self.state(out)), before)

    def test_a_stale_chunk_after_the_listed_ones_is_refused(self):
        source, chunks = self.split_series("x.bin", self.SIZE)
        stale = self.make_file("chunks/x.bin.006", 32768)
        listed = stale.parent / "x.bin.sha256"
        result = self.run_cli("join", chunks[0], "-d", "out", "--delete")
        self.assert_failed(result, f'Chunk file "{native(stale)}" is not listed in "{native(listed)}".')
        self.assertFalse((self.dir / "out").exists())
        self.assertEqual(len(self.names(stale.parent)), 7)

    def test_no_verify_joins_without_checking(self):
        source, chunks = self.split_series("x.bin", self.SIZE)
        flip_byte(chunks[2])
        listed = chunks[0].parent / "x.bin.sha256"
        listed.write_text("not a checksum line\n" + listed.read_text())
        result = self.run_cli("join", chunks[0], "-d", "out", "--no-verify")
        self.assert_run(result, 0, JOIN_DONE.format("x.bin", 5, kb_text(self.SIZE)))
        self.assertEqual((self.dir / "out" / "x.bin").read_bytes(), b"".join(c.read_bytes() for c in chunks))

    def test_a_short_middle_chunk_is_refused_without_a_checksum_file_unless_allowed(self):
        sizes = [40_000, 30_000, 40_000, 10_000]  # chunk 2 is short; the last one may be
        chunks = [self.make_file(f"d.bin.{k:03d}", content(size, k)) for k, size in enumerate(sizes, 1)]
        warning = (f'tolvar-split: warning: Chunk file "{native(chunks[1])}" is shorter than the first chunk: '
                   "the series may be damaged.\n")
        self.assert_failed(self.run_cli("join", chunks[0], "-d", "refused"),
                           f'Chunk file "{native(chunks[1])}" is shorter than the first chunk, but is not the '
                           "last: the series is damaged.")
        self.assertFalse((self.dir / "refused").exists())
        joined = b"".join(c.read_bytes() for c in chunks)
        listing = "".join(checksum_line(c.read_bytes(), c.name) for c in chunks) + checksum_line(joined, "d.bin")
        for listed in (False, True):
            with self.subTest(checksum_file=listed):
                if listed:
                    (self.dir / "d.bin.sha256").write_text(listing)
                join = self.run_cli("join", chunks[0], "-d", f"out{listed}", "--allow-short")
                self.assertEqual((join.returncode, join.stderr), (0, "" if listed else warning))
                self.assertEqual((self.dir / f"out{listed}" / "d.bin").read_bytes(), joined)
                analyze = self.run_cli("analyze", "--join", chunks[0])
                self.assertEqual((analyze.returncode, analyze.stderr), (0, "" if listed else warning))

    def test_a_commander_crc_file_checks_the_joined_file(self):
        # (the joined file, the .crc file beside its chunks, what the .crc file records as the name)
        rows = [
            ("bigfile", "bigfile.crc", "filename=bigfile.iso\r\n"),
            ("Grösse.tar", "Grösse.crc", "filename=Gr?sse.tar\r\nfilenameutf8=Grösse.tar\r\n"),
            ("archive.tar", "archive.tar.crc", "[Files]\r\nfilename=archive.tar\r\n"),
        ]
        for index, (name, crc_name, name_lines) in enumerate(rows):
            recorded = re.findall(r"^filename(?:utf8)?=(.*)\r$", name_lines, re.M)[-1]
            for outcome in ("matching", "other CRC-32", "other size"):
                with self.subTest(crc=crc_name, outcome=outcome):
                    case = self.dir / f"{index}-{outcome}"
                    data = content(100_000, index)
                    self.make_file(case / name, data)
                    self.assertEqual(self.run_cli("split", case / name, "-s", "32", "-d", case).returncode, 0)
                    size = len(data) + (outcome == "other size")
                    crc = zlib.crc32(data) ^ (outcome == "other CRC-32")
                    (case / crc_name).write_text(f"{name_lines}size={size}\r\ncrc32={crc:08X}\r\n", newline="")
                    out = case / "out"
                    out.mkdir()
                    (out / name).write_bytes(b"earlier file")

                    result = self.run_cli("join", case / f"{name}.001", "-d", out, "--delete")
                    if outcome == "matching":
                        self.assert_run(
                            result,
                            0,
                            JOIN_DONE.format(name, 4, kb_text(len(data))) + "Size and CRC-32 verified.\n"
                            f"Checked the joined file against {crc_name} (CRC-32). "
                            f'The file was split as "{recorded}".\n',
                        )
                        self.assertEqual((out / name).read_bytes(), data)
                    else:
                        self.assert_failed(result, f'The joined file "{native(out / name)}" does not match the size '
                                                   f'and CRC-32 recorded in "{native(case / crc_name)}".')
                        self.assertEqual((out / name).read_bytes(), b"earlier file")
                        self.assertEqual(len(list(case.glob(f"{name}.0*"))), 4)
                    self.assertEqual(self.names(out), [name])


class LinkGuardTests(TrustWorkspace):
    def test_a_split_never_writes_over_its_own_source(self):
        # (the name in b/ that resolves to the source a/x, the kind of link, options of the split)
        rows = [
            ("x.001", "symlink", []),
            ("x.001", "hard link", []),
            ("x.003", "symlink", []),
            ("x.bat", "symlink", ["--batch"]),
            ("x.sha256", "hard link", ["--checksum"]),
        ]
        for index, (name, kind, options) in enumerate(rows):
            with self.subTest(name=name, link=kind):
                source = self.make_file(f"{index}/a/x", 100_000)
                link = self.dir / f"{index}/b" / name
                link.parent.mkdir()
                if kind == "symlink":
                    link.symlink_to("../a/x")
                else:
                    os.link(source, link)
                before = self.state(source.parent), self.state(link.parent)
                result = self.run_cli("split", source, "-s", "32", "-d", link.parent, *options)
                self.assert_failed(result, f'"{native(link)}" is the file to split, "{native(source)}", itself: the '
                                           "split would write over it.")
                self.assertEqual((self.state(source.parent), self.state(link.parent)), before)

    def test_a_join_never_replaces_one_of_its_own_chunks(self):
        for target in (1, 2):
            for kind in ("symlink", "hard link"):
                with self.subTest(chunk=target, link=kind):
                    case = self.dir / f"{target}-{kind}"
                    chunks = [self.make_file(case / f"c/y.{k:03d}", content(50_000, k)) for k in (1, 2)]
                    output = case / "o" / "y"
                    output.parent.mkdir()
                    if kind == "symlink":
                        output.symlink_to(f"../c/{chunks[target - 1].name}")
                    else:
                        os.link(chunks[target - 1], output)
                    before = self.state(chunks[0].parent), self.state(output.parent)
                    result = self.run_cli("join", chunks[0], "-d", output.parent, "--delete")
                    self.assert_failed(result, f'The joined file "{native(output)}" would replace its own chunk '
                                               f'"{native(chunks[target - 1])}".')
                    self.assertEqual((self.state(chunks[0].parent), self.state(output.parent)), before)


class LimitTests(TrustWorkspace):
    def test_names_up_to_the_longest_a_folder_holds_join_back(self):
        for name in ("文" * 80, "文" * 80 + "abcdefghijk"):  # 240 and 251 bytes; a chunk adds 4
            for into in ("beside the source", "a new folder"):
                with self.subTest(bytes=len(name.encode()), into=into):
                    case = self.dir / f"{len(name)}-{into}"
                    source = self.make_file(case / name, content(100_000, len(name)))
                    data = source.read_bytes()
                    self.assertEqual(self.run_cli("split", source, "-s", "32").returncode, 0)
                    beside = into == "beside the source"
                    out = case if beside else case / "out"
                    result = self.run_cli("join", case / f"{name}.001", "-d", out)
                    self.assert_run(result, 0, JOIN_DONE.format(name, 4, kb_text(len(data))))
                    self.assertEqual((out / name).read_bytes(), data)
                    chunks = [f"{name}.{k:03d}" for k in range(1, 5)] if beside else []
                    self.assertEqual(self.names(out), sorted([name] + chunks), "no temporary file is left")

    @unittest.skipUnless(POSIX, "a file size limit (RLIMIT_FSIZE) is POSIX's; Windows sets none on a process")
    def test_a_file_size_limit_fails_the_write_instead_of_killing_the_run(self):
        limit = 200 * 1024  # `ulimit -f 200`
        self.make_file("u.bin", 1_000_000)
        split = self.run_cli("split", self.dir / "u.bin", "-s", "512", "--checksum", "-d", self.dir / "split",
                             preexec_fn=limit_file_size(limit))
        self.assert_failed(split, f"error writing '{self.dir}/split/u.bin.001': File too large")
        self.assertEqual(self.names(self.dir / "split"), [])

        # (chunk sizes, the file already at the output path): the limit is passed in chunk 2, or in chunk 1
        rows = [([150_000, 150_000], b"earlier file"), ([300_000, 10_000], None)]
        for index, (sizes, earlier) in enumerate(rows):
            with self.subTest(sizes=sizes, earlier=earlier):
                chunks = [self.make_file(f"j{index}/v.bin.{k:03d}", content(s, k)) for k, s in enumerate(sizes, 1)]
                out = self.dir / f"j{index}" / "out"
                out.mkdir()
                if earlier is not None:
                    (out / "v.bin").write_bytes(earlier)
                before = self.state(chunks[0].parent), self.state(out)
                join = self.run_cli("join", chunks[0], "-d", out, "--delete", preexec_fn=limit_file_size(limit))
                self.assert_failed(join, f"error writing '{out}/v.bin': File too large")
                self.assertEqual((self.state(chunks[0].parent), self.state(out)), before)

    def test_a_shorter_split_of_the_same_name_removes_the_old_tail(self):
        for plain in (False, True):
            with self.subTest(plain=plain):
                options = ["--plain"] * plain
                source = self.make_file(f"{plain}/x.bin", 5 * 32768 - 10)
                self.assertEqual(self.run_cli("split", source, "-s", "32", *options).returncode, 0)
                shorter = self.make_file(f"{plain}/x.bin", content(3 * 32768 - 10, 2)).read_bytes()
                self.assertEqual(self.run_cli("split", source, "-s", "32", *options).returncode, 0)
                numbers = [str(k) if plain else f"{k:03d}" for k in (1, 2, 3)]
                self.assertEqual(self.names(source.parent), sorted(["x.bin"] + [f"x.bin.{n}" for n in numbers]))
                result = self.run_cli("join", source.parent / f"x.bin.{numbers[0]}", "-d", "out")
                self.assert_run(result, 0, JOIN_DONE.format("x.bin", 3, kb_text(len(shorter))))
                self.assertEqual((self.dir / "out" / "x.bin").read_bytes(), shorter)

    @unittest.skipUnless(POSIX, "/proc and /sys are Linux's; a Windows program reads no such files")
    def test_a_file_that_misstates_its_size_is_split_by_what_it_holds(self):
        # /proc gives a size of 0, /sys one of a page; the content can change between reads.
        rows = ["/proc/cpuinfo", "/sys/kernel/mm/transparent_hugepage/enabled"]
        for path in map(Path, rows):
            with self.subTest(path=path):
                if not path.exists():
                    self.skipTest(f"{path} is not there on this system")
                out = self.dir / path.name
                before = path.read_bytes()
                result = self.run_cli("split", path, "-s", "32", "-d", out)
                after = path.read_bytes()
                count = max(1, -(-len(before) // 32768))
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertEqual(self.names(out), [f"{path.name}.{k:03d}" for k in range(1, count + 1)])
                chunks = b"".join((out / f"{path.name}.{k:03d}").read_bytes() for k in range(1, count + 1))
                steady = lambda data: re.sub(rb"^cpu MHz.*$", b"", data, flags=re.M)
                self.assertIn(steady(chunks), {steady(before), steady(after)})
                self.assertGreater(len(chunks), 0)


class ConcurrencyTests(TrustWorkspace):
    """A second run on the series of a run in progress. The first run is paused (SIGSTOP) while it
    holds the first chunk, so the second one always meets it half-way. (A Windows program runs in
    Wine's process, which the signal pauses just the same.)"""

    # Sparse: the join of two lasts about a second. A Windows program writes the holes as zeros, so
    # it gets less, which still lasts long enough to be paused half-way.
    JOIN_CHUNK = 64 * 1024**3 if POSIX else 512 * 1024**2
    SPLIT_CHUNK = 8 * 1024**3 if POSIX else 256 * 1024**2

    def pause_when_holding(self, process, path):
        # Open is not enough: the run opens the file to compare it with its source, and to lock it,
        # before it holds the lock.
        while not (cli_support.holds_open(process, "/" + path.parent.name + "/" + path.name) and is_locked(path)):
            if process.poll() is not None:
                self.fail(f"the run ended before it held {path}: {process.communicate()}")
            time.sleep(0.001)
        process.send_signal(signal.SIGSTOP)
        while process_state(process) not in ("T", "t"):
            if process_state(process) in ("Z", ""):
                self.fail("the run ended before it could be paused")
            time.sleep(0.001)

    def stop(self, process):
        if process.poll() is None:
            process.kill()
            process.send_signal(signal.SIGCONT)
        process.communicate()

    def test_a_second_run_on_a_series_in_use_is_refused(self):
        rows = [("join", "join"), ("join", "split"), ("split", "join")]
        for index, (first, second) in enumerate(rows):
            with self.subTest(first=first, second=second):
                case = self.dir / str(index)
                chunks, out = case / "chunks", case / "out"
                source = self.make_sparse(case / "src" / "big.bin", 2 * self.SPLIT_CHUNK)
                for k in (1, 2):
                    if first == "join":
                        self.make_sparse(chunks / f"big.bin.{k:03d}", self.JOIN_CHUNK)
                    else:  # an older series, whose first chunk the split holds until its own is in place
                        self.make_file(chunks / f"big.bin.{k:03d}", 1000)
                commands = {
                    "join": ["join", chunks / "big.bin.001", "-d", out, "--delete"],
                    "split": ["split", source, "-s", f"{self.SPLIT_CHUNK // 1024}", "-d", chunks],
                }
                process = self.start(*commands[first])
                self.addCleanup(self.stop, process)
                self.pause_when_holding(process, chunks / "big.bin.001")
                before = self.state(chunks), self.state(out)

                self.assert_run(self.run_cli(*commands[second]), 1, stderr=BUSY.format(native(chunks / "big.bin.001")))
                self.assertEqual((self.state(chunks), self.state(out)), before)

                process.send_signal(signal.SIGCONT)
                _, stderr = process.communicate(timeout=240)
                self.assertEqual((process.returncode, stderr), (0, ""))
                if first == "join":
                    self.assertEqual(self.names(chunks), [])
                    self.assertEqual((out / "big.bin").stat().st_size, 2 * self.JOIN_CHUNK)
                else:
                    self.assertEqual([p.stat().st_size for p in sorted(chunks.iterdir())], [self.SPLIT_CHUNK] * 2)


class OutputRightsTests(TrustWorkspace):
    def series(self, size=100_000):
        source, chunks = self.split_series("x.bin", size)
        return source, chunks[0]

    @unittest.skipUnless(POSIX, "POSIX permission bits; Windows files have none")
    def test_a_replaced_output_keeps_its_mode(self):
        source, first = self.series()
        for mode in (0o600, 0o640, 0o755):
            with self.subTest(mode=oct(mode)):
                output = self.make_file(f"out{mode:o}/x.bin", b"old")
                output.chmod(mode)
                self.assertEqual(self.run_cli("join", first, "-d", output.parent).returncode, 0)
                self.assertEqual((output.read_bytes(), output.stat().st_mode & 0o7777), (source, mode))

    @unittest.skipUnless(POSIX, "runs the program as another user (setuid) and with POSIX permission bits")
    def test_a_read_only_output_is_refused_for_a_user_who_may_not_write_it(self):
        source, first = self.series()
        os.chmod(self.dir, 0o755)  # "nobody" reads the chunks
        program = program_for_nobody(self) if os.geteuid() == 0 else None
        for mode in (0o644, 0o444):
            with self.subTest(mode=oct(mode)):
                output = self.make_file(f"out{mode:o}/x.bin", b"old")
                output.chmod(mode)
                options = {}
                if os.geteuid() == 0:
                    for path in (output.parent, output):
                        os.chown(path, NOBODY, NOBODY)
                    options = {"preexec_fn": become_nobody, "program": program}
                before = self.state(output.parent)
                result = self.run_cli("join", first, "-d", output.parent, **options)
                if mode == 0o644:  # the same user may replace a file he may write
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual((output.read_bytes(), output.stat().st_mode & 0o7777), (source, mode))
                else:
                    self.assert_failed(result, f"cannot create '{output}': Permission denied")
                    self.assertEqual(self.state(output.parent), before)

    @unittest.skipUnless(POSIX, "symbolic links: Wine makes none and shows this machine's as plain files")
    def test_a_symlink_at_the_output_path_is_followed(self):
        source, first = self.series()
        for absolute in (False, True):
            with self.subTest(absolute=absolute):
                target = self.make_file(f"real{absolute}/data", b"old")
                link = self.dir / f"out{absolute}" / "x.bin"
                link.parent.mkdir()
                link.symlink_to(target if absolute else f"../real{absolute}/data")
                link_text = os.readlink(link)
                self.assertEqual(self.run_cli("join", first, "-d", link.parent).returncode, 0)
                self.assertEqual((os.readlink(link), target.read_bytes()), (link_text, source))
                self.assertEqual((self.names(link.parent), self.names(target.parent)), (["x.bin"], ["data"]))

    def test_a_hard_linked_output_takes_the_new_content_only_after_success(self):
        source, first = self.series(5 * 32768)
        for damaged in (True, False):
            with self.subTest(damaged=damaged):
                if damaged:
                    flip_byte(first.parent / "x.bin.002")
                output = self.make_file(f"out{damaged}/x.bin", b"old")
                other = self.dir / f"other{damaged}"
                other.mkdir()
                os.link(output, other / "y")
                result = self.run_cli("join", first, "-d", output.parent)
                self.assertEqual(result.returncode, 1 if damaged else 0, result.stderr)
                expected = b"old" if damaged else source
                self.assertEqual((output.read_bytes(), (other / "y").read_bytes()), (expected, expected))
                self.assertTrue(output.samefile(other / "y"))
                self.assertEqual(self.names(output.parent), ["x.bin"])
                if damaged:
                    flip_byte(first.parent / "x.bin.002")


class WholeSeriesTests(TrustWorkspace):
    """A split names its chunks only once they are all written; a join takes only a whole series."""

    def test_a_gap_is_refused_with_and_without_delete(self):
        source, chunks = self.split_series("f", 300 * 1024)
        (self.dir / "chunks" / "f.sha256").unlink()
        chunks[3].unlink()
        before = self.state(self.dir / "chunks")
        gap = f'Chunk file "{native(chunks[3])}" is missing, but the series goes on with "{native(chunks[4])}".'
        for delete in ([], ["--delete"]):
            with self.subTest(delete=delete):
                self.assert_failed(self.run_cli("join", chunks[0], "-d", "out", *delete), gap)
                self.assertEqual(self.state(self.dir / "chunks"), before)
                self.assertFalse((self.dir / "out").exists())
        analyze = self.run_cli("analyze", "--join", chunks[0])
        self.assertEqual(analyze.returncode, 1)
        self.assertTrue(analyze.stdout.startswith(f"Chunk count: the series has a gap: chunk file "
                                                  f'"{native(chunks[3])}" is missing, but the series goes on '
                                                  f'with "{native(chunks[4])}"\n'), analyze.stdout)

    def test_a_split_without_them_removes_its_own_checksum_file_and_script(self):
        self.make_file("x.bin", 5 * 32768)
        self.assertEqual(self.run_cli("split", "x.bin", "-s", "32", "--checksum", "--batch").returncode, 0)
        newer = self.make_file("x.bin", 3 * 32768 + 7)
        self.assertEqual(self.run_cli("split", "x.bin", "-s", "32").returncode, 0)
        self.assertEqual(self.names(self.dir), ["x.bin", "x.bin.001", "x.bin.002", "x.bin.003", "x.bin.004"])
        self.assert_run(self.run_cli("join", "x.bin.001", "-d", "out"), 0, JOIN_DONE.format("x.bin", 4, kb_text(3 * 32768 + 7)))
        self.assertEqual((self.dir / "out" / "x.bin").read_bytes(), newer.read_bytes())
        # a checksum file of the whole file alone, and a script of the user's, are the user's own
        mine = {"x.bin.sha256": checksum_line(newer.read_bytes(), "x.bin").encode(), "x.bin.bat": b"@ECHO OFF\r\n"}
        for name, data in mine.items():
            self.make_file(name, data)
        self.assertEqual(self.run_cli("split", "x.bin", "-s", "32").returncode, 0)
        self.assertEqual({name: (self.dir / name).read_bytes() for name in mine}, mine)

    def test_a_resplit_over_a_write_protected_file_is_refused_up_front(self):
        for name in ("x.bin.002", "x.bin.sha256", "x.bin.bat"):
            with self.subTest(name=name):
                folder = self.dir / name.replace(".", "_")
                older = self.make_file(f"{folder.name}/x.bin", 4 * 32768)
                made = self.run_cli("split", older, "-s", "32", "--checksum", "--batch")
                self.assertEqual(made.returncode, 0, made.stderr)
                self.make_file(f"{folder.name}/x.bin", 3 * 32768 + 5)
                options = {}
                if POSIX and os.geteuid() == 0:  # root may write any file: the run is nobody's
                    for path in (folder, *folder.iterdir()):
                        os.chown(path, NOBODY, NOBODY)
                    os.chmod(self.dir, 0o755)
                    options = {"preexec_fn": become_nobody, "program": program_for_nobody(self)}
                (folder / name).chmod(0o444)
                before = self.state(folder)
                result = self.run_cli("split", folder / "x.bin", "-s", "32", "--checksum", "--batch", **options)
                self.assert_failed(result, f'File "{native(folder / name)}" cannot be replaced: it is '
                                           "write-protected. The split was not started.")
                self.assertEqual(self.state(folder), before)
                self.assertEqual(self.run_cli("verify", folder / "x.bin.001").returncode, 0)

    def test_verify_checks_a_checksum_file_of_the_whole_file_alone(self):
        source, chunks = self.split_series("x.bin", 5 * 32768 - 999)
        listed = self.dir / "chunks" / "x.bin.sha256"
        listed.write_text(checksum_line(source, "x.bin"))
        self.assert_run(self.run_cli("verify", chunks[0]), 0,
                        "The 5 chunks, joined, match the checksum of the whole file in x.bin.sha256 (SHA-256).\n")
        listed.write_text(checksum_line(b"something else", "x.bin"))
        self.assert_failed(self.run_cli("verify", chunks[0]),
                           'The chunks, joined, do not match the checksum of "x.bin".')


class SignalTests(TrustWorkspace):
    @unittest.skipUnless(POSIX, "SIGHUP, SIGTERM and SIGQUIT: Windows has none; SIGINT is CancelTests'")
    def test_each_terminating_signal_cancels_a_split(self):
        self.make_sparse("big.bin", 2 * 1024**3 - 64 * 1024)  # 65,534 chunks of 32 KiB take a while
        for signum in (signal.SIGHUP, signal.SIGTERM, signal.SIGINT, signal.SIGQUIT):
            with self.subTest(signal=signum.name):
                out = self.dir / signum.name
                process = self.start("split", "big.bin", "-s", "32", "--checksum", "-d", out)
                chunks_made = lambda: out.is_dir() and len(self.names(out)) >= 3
                self.assertEqual(self.signal_when(process, chunks_made, signum), (130, "", CANCELLED))
                self.assertEqual(self.names(out), [])

    def test_a_closed_output_pipe_is_an_error_not_a_crash(self):
        _, chunks = self.split_series("x.bin", 100_000)
        rows = [
            ["analyze", "x.bin", "-s", "32"],
            ["analyze", "--join", chunks[0]],
            ["verify", chunks[0]],
            ["split", "x.bin", "-s", "32", "-d", "again"],
        ]
        for args in rows:
            with self.subTest(args=args[:2]):
                reader, writer = os.pipe()
                os.close(reader)  # every write to the pipe fails
                try:
                    result = self.run_cli(*args, stdout=writer)
                finally:
                    os.close(writer)
                self.assertEqual((result.returncode, result.stderr),
                                 (1, "tolvar-split: cannot write the results to standard output\n"))

    def test_a_name_a_batch_script_cannot_hold_is_refused_before_any_chunk(self):
        # Windows names hold no quote or control character, but the command prompt's code page (437
        # under Wine here) holds no Cyrillic.
        names = ['say "hi".bin', "tab\there.bin", "line\nbreak.bin"] if POSIX else ["\u0416\u0443\u043a.bin"]
        for index, name in enumerate(names):
            with self.subTest(name=name):
                out = self.dir / f"out{index}"
                source = self.make_file(name, 100_000)
                # an older series of the same name, which a split that began would overwrite
                for k in (1, 2):
                    self.make_file(out / f"{name}.{k:03d}", content(500, k))
                before = self.state(out)
                result = self.run_cli("split", source, "-s", "32", "--batch", "-d", out)
                self.assert_failed_like(result, "The split was not started: .*")
                self.assertEqual(self.state(out), before)


if __name__ == "__main__":
    unittest.main()
