#!/usr/bin/env python3
"""Kills joins at random moments and checks what each kill leaves.

    kill_join.py SIZE_MIB RUNS [--dir FOLDER] [--seed N]

Makes a series of SIZE_MIB MiB of random data (16 chunks), times a join that runs to its end,
then RUNS times starts the same join and sends SIGKILL after a delay drawn uniformly from that
time. After each kill the destination folder must hold nothing, or the whole joined file when the
kill came after the join had put it in place; never a part of it or a temporary file. The chunks
must be as they were. Prints one line per kill and exits 1 when any kill left something wrong.

The program is named by the environment variable TOLVAR_SPLIT.
"""

import argparse
import hashlib
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import cli_support

CHUNKS = 16
BLOCK = 1 << 20


def make_series(folder, size_mib, rng):
    """CHUNKS chunks of random data; gives each chunk's digest and the joined file's."""
    folder.mkdir()
    chunk_mib = max(1, size_mib // CHUNKS)
    left = size_mib
    digests, whole = {}, hashlib.sha256()
    number = 0
    while left > 0:
        number += 1
        path = folder / f"data.bin.{number:03d}"
        piece = hashlib.sha256()
        with open(path, "wb") as f:
            for _ in range(min(chunk_mib, left)):
                block = rng.randbytes(BLOCK)
                f.write(block)
                piece.update(block)
                whole.update(block)
        digests[path.name] = piece.hexdigest()
        left -= chunk_mib
    return digests, whole.hexdigest()


def names(folder):
    return sorted(p.name for p in folder.iterdir())


def series_intact(folder, digests):
    return names(folder) == sorted(digests) and all(
        cli_support.digest_of(folder / n) == d for n, d in digests.items()
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("size_mib", type=int)
    parser.add_argument("runs", type=int)
    parser.add_argument("--dir", help="where to make the series (default: the system's temporary folder)")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    program = os.environ.get("TOLVAR_SPLIT")
    if not program:
        sys.exit("TOLVAR_SPLIT does not name the built program")

    rng = random.Random(args.seed)
    work = Path(tempfile.mkdtemp(prefix="tolvar-kill-", dir=args.dir))
    try:
        chunks, out = work / "chunks", work / "out"
        digests, whole = make_series(chunks, args.size_mib, rng)
        out.mkdir()
        command = cli_support.command("join", chunks / "data.bin.001", "-d", out, "-q")

        # The series was just written: a first run would also wait for it to reach the disk, so
        # the run that is timed is the second one.
        os.sync()
        for _ in range(2):
            began = time.monotonic()
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
            duration = time.monotonic() - began
            if names(out) != ["data.bin"] or cli_support.digest_of(out / "data.bin") != whole:
                sys.exit("the join that ran to its end did not give the joined file")
            (out / "data.bin").unlink()
        print(f"{args.size_mib} MiB in {len(digests)} chunks; a join that runs to its end takes {duration:.3f} s")

        failures = 0
        for run in range(1, args.runs + 1):
            delay = rng.uniform(0, duration)
            process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
            time.sleep(delay)
            process.send_signal(signal.SIGKILL)
            process.wait()
            left = names(out)
            if not left:
                found = "nothing"
            elif left == ["data.bin"] and cli_support.digest_of(out / "data.bin") == whole:
                found = "the whole joined file (put in place before the kill)"
            else:
                found = f"WRONG: {left}"
            if not series_intact(chunks, digests):
                found += "; WRONG: the chunks changed"
            failures += "WRONG" in found
            status = "killed" if process.returncode == -signal.SIGKILL else f"ended with {process.returncode}"
            print(f"kill {run:2d} at {delay:7.3f} s: {status}; destination holds {found}")
            for name in left:
                (out / name).unlink()
        print(f"{failures} of {args.runs} kills left something wrong")
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
