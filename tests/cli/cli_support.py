"""What the end-to-end tests of tolvar-split share: the program under test, how to start it with
native paths, a temporary folder of each test's own, test data, and running the program there."""

import hashlib
import os
import random
import shlex
import signal
import subprocess
import tempfile
import time
import unittest
from pathlib import Path, PurePath

# ctest names the built program here, and for a Windows program the emulator that runs it (Wine),
# as a shell-quoted command line. The tests run it from their own folders, so a relative name
# given by hand is taken from where the tests were started.
BINARY = os.path.abspath(os.environ["TOLVAR_SPLIT"]) if os.environ.get("TOLVAR_SPLIT") else ""
EMULATOR = shlex.split(os.environ.get("TOLVAR_SPLIT_EMULATOR", ""))
# The version and the application's caption as the build made them (project(VERSION)).
VERSION = os.environ.get("TOLVAR_VERSION", "")
CAPTION = os.environ.get("TOLVAR_CAPTION", "")
WINDOWS = BINARY.lower().endswith(".exe")
POSIX = not WINDOWS


def native(arg):
    """An argument as the program takes it: a path in the program's own form (Wine shows this
    machine's / as drive Z:), any other argument as it is."""
    if not isinstance(arg, PurePath):
        return str(arg)
    if not WINDOWS:
        return str(arg)
    text = str(arg).replace("/", "\\")
    return "Z:" + text if arg.is_absolute() else text


def command(*args, program=None):
    """The command line that runs the program (or a copy of it, `program`) with `args`."""
    return [*EMULATOR, program or BINARY, *map(native, args)]


def digest_of(path):
    """The SHA-256 of a file, read a MiB at a time."""
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        while block := f.read(1 << 20):
            digest.update(block)
    return digest.hexdigest()


def text_lines(data):
    """Output as a POSIX program writes it: a Windows program ends its lines in CR LF."""
    if not WINDOWS:
        return data
    return data.replace(b"\r\n", b"\n") if isinstance(data, bytes) else data.replace("\r\n", "\n")


# The size of sparse chunks whose join runs for seconds: their holes are
# skipped without any reading or writing, but every 2 KiB block still passes
# through the progress loop, which leaves a signal plenty of time to land.
# On Windows the holes are read and written as zeros, and 2 GiB take seconds.
LONG_JOIN_CHUNK = 2 * 1024**3 if WINDOWS else 256 * 1024**3

# The signals that cancel a run: Windows knows no SIGTERM (Wine ends the program at once), and
# Wine turns SIGINT into the console's Ctrl-C.
CANCEL_SIGNALS = (signal.SIGINT,) if WINDOWS else (signal.SIGINT, signal.SIGTERM)

JOIN_DONE = 'Joining files is IsCompletedd.\nFile "{}" is rejoined from {} files in size {} KB.\n'


def content(size, seed=7):
    """`size` bytes that differ from position to position; the same size and seed give the same bytes,
    other sizes or seeds other bytes."""
    return random.Random(seed * 1000003 + size).randbytes(size)


def kb_text(size):
    """A byte count in KB as the program shows it: rounded half up, "," between groups of three."""
    return f"{(2 * size + 1024) // 2048:,}"


def holds_open(process, name):
    """Does the running process hold a file open whose path ends in `name`? (Linux's /proc.)"""
    folder = Path(f"/proc/{process.pid}/fd")
    try:
        for fd in folder.iterdir():
            try:
                if os.readlink(fd).endswith(name):
                    return True
            except OSError:
                pass  # closed meanwhile
    except OSError:
        pass  # the process has ended
    return False


class Workspace(unittest.TestCase):
    """Each test gets its own temporary folder, self.dir, removed afterwards."""

    folder_prefix = "tolvar-cli-"

    def setUp(self):
        if not BINARY:
            self.fail("TOLVAR_SPLIT does not name the built program")
        self._tmp = tempfile.TemporaryDirectory(prefix=self.folder_prefix)
        self.addCleanup(self._tmp.cleanup)
        self.dir = Path(self._tmp.name)

    def make_file(self, name, data):
        """Writes self.dir/name, making its folders, and returns its path. `data` is the bytes, or a
        byte count for content(data)."""
        if isinstance(data, int):
            data = content(data)
        path = self.dir / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        return path

    def make_sparse(self, name, size):
        """A file of `size` zero bytes that takes no room on disk."""
        path = self.dir / name
        path.parent.mkdir(parents=True, exist_ok=True)
        with open(path, "wb") as f:
            f.truncate(size)
        return path

    @staticmethod
    def names(folder):
        """The names in `folder`, sorted."""
        return sorted(p.name for p in Path(folder).iterdir())

    # What run_cli and start capture is decoded as UTF-8; a byte that is not UTF-8 shows as an
    # escape such as "\xff", so that it fails a comparison instead of the decoding.
    OUTPUT_DECODING = {"encoding": "utf-8", "errors": "backslashreplace"}

    def run_cli(self, *args, stdout=subprocess.PIPE, program=None, **options):
        """Runs the program (or a copy of it, `program`) in self.dir with no input, to its end; gives
        the completed process. `stdout` and `options` go to subprocess.run."""
        return subprocess.run(
            command(*args, program=program),
            cwd=self.dir,
            stdin=subprocess.DEVNULL,
            stdout=stdout,
            stderr=subprocess.PIPE,
            timeout=240,
            **self.OUTPUT_DECODING,
            **options,
        )

    def start(self, *args):
        """Starts the program in self.dir in the background; gives the running process."""
        return subprocess.Popen(
            command(*args),
            cwd=self.dir,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            **self.OUTPUT_DECODING,
        )

    def assert_run(self, result, status, stdout="", stderr=""):
        """The exit status and exactly this output."""
        self.assertEqual((result.returncode, result.stdout, result.stderr), (status, stdout, stderr), result.args)

    def assert_failed(self, result, message):
        """Exit status 1, nothing on standard output, and exactly `message` as the one error."""
        self.assert_run(result, 1, "", f"tolvar-split: {message}\n")

    # What Windows says where POSIX says the first.
    WINDOWS_TEXTS = {"No space left on device": "Disk full", "Read-only file system": "Access denied"}

    def assert_failed_like(self, result, pattern):
        """Exit status 1, nothing on standard output, and one error line that matches `pattern`
        (written for POSIX: a Windows program's texts and delimiters are allowed for)."""
        if WINDOWS:
            for posix, windows in self.WINDOWS_TEXTS.items():
                pattern = pattern.replace(posix, windows)
            pattern = pattern.replace("/", r"[/\\]")
        self.assertEqual((result.returncode, result.stdout), (1, ""), result.args)
        self.assertRegex(result.stderr, f"^tolvar-split: {pattern}\n$")

    def signal_when(self, process, ready, signum):
        """Sends `signum` once ready() holds, and waits for the end; fails should the run end first.
        Returns (exit status, stdout, stderr)."""
        while not ready():
            if process.poll() is not None:
                self.fail("the run ended before it could be interrupted")
            time.sleep(0.001)
        process.send_signal(signum)
        stdout, stderr = process.communicate(timeout=240)
        return process.returncode, text_lines(stdout), text_lines(stderr)
