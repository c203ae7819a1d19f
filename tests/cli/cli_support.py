"""What the end-to-end tests of tolvar-split share: the program under test, a temporary folder
of each test's own, test data, and running the program there."""

import os
import random
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

# ctest names the built program here. The tests run it from their own folders, so a relative
# name given by hand is taken from where the tests were started.
BINARY = os.path.abspath(os.environ["TOLVAR_SPLIT"]) if os.environ.get("TOLVAR_SPLIT") else ""

# The size of sparse chunks whose join runs for seconds: their holes are
# skipped without any reading or writing, but every 2 KiB block still passes
# through the progress loop, which leaves a signal plenty of time to land.
LONG_JOIN_CHUNK = 256 * 1024**3


def content(size, seed=7):
    """`size` bytes that differ from position to position; the same size and seed give the same bytes,
    other sizes or seeds other bytes."""
    return random.Random(seed * 1000003 + size).randbytes(size)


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

    # The program's output, captured by run_cli and start, is decoded when this is True.
    text_output = False

    def run_cli(self, *args):
        """Runs the program in self.dir with no input, to its end; gives the completed process."""
        return subprocess.run(
            [BINARY, *map(str, args)],
            cwd=self.dir,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            text=self.text_output,
            timeout=240,
        )

    def start(self, *args):
        """Starts the program in self.dir in the background; gives the running process."""
        return subprocess.Popen(
            [BINARY, *map(str, args)],
            cwd=self.dir,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            text=self.text_output,
        )

    def signal_when(self, process, ready, signum):
        """Sends `signum` once ready() holds, and waits for the end; fails should the run end first.
        Returns (exit status, stdout, stderr)."""
        while not ready():
            if process.poll() is not None:
                self.fail("the run ended before it could be interrupted")
            time.sleep(0.001)
        process.send_signal(signum)
        stdout, stderr = process.communicate(timeout=240)
        return process.returncode, stdout, stderr
