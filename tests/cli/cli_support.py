"""What the end-to-end tests of tolvar-split share: the program under test and a temporary
folder of each test's own."""

import os
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

# ctest names the built program here.
BINARY = os.environ.get("TOLVAR_SPLIT", "")

# The size of sparse chunks whose join runs for seconds: their holes are
# skipped without any reading or writing, but every 2 KiB block still passes
# through the progress loop, which leaves a signal plenty of time to land.
LONG_JOIN_CHUNK = 256 * 1024**3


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

    def make_sparse(self, name, size):
        """A file of `size` zero bytes that takes no room on disk."""
        path = self.dir / name
        path.parent.mkdir(parents=True, exist_ok=True)
        with open(path, "wb") as f:
            f.truncate(size)
        return path

    # The program started in the background, its output captured; text=True decodes it.
    text_output = False

    def start(self, *args):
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
