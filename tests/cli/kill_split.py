#!/usr/bin/env python3
"""Kills splits at random moments over an older series and checks what each kill leaves.

    kill_split.py SIZE_MIB RUNS [--dir FOLDER] [--seed N]

Splits a file of SIZE_MIB MiB of random data into 16 chunks with a checksum file and a batch script
(the older series), times a split of another file of that name and size into the same folder, then
RUNS times puts the older series back, starts that split and sends SIGKILL after a delay drawn
uniformly from that time. After each kill a join of the series must give the older file byte for
byte while the older first chunk is still there, the newer file when the split had put its series
in place, and otherwise refuse; it must never give anything else. The join removes what the killed
split left. Prints one line per kill and exits 1 when any kill left something wrong.

The program is named by the environment variable TOLVAR_SPLIT.
"""

import argparse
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


def write_random(path, size_mib, rng):
    with open(path, "wb") as f:
        for _ in range(size_mib):
            f.write(rng.randbytes(BLOCK))
    return cli_support.digest_of(path)


def names(folder):
    return sorted(p.name for p in folder.iterdir())


def restore(folder, pristine):
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(pristine, folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("size_mib", type=int)
    parser.add_argument("runs", type=int)
    parser.add_argument("--dir", help="where to work (default: the system's temporary folder)")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    if not os.environ.get("TOLVAR_SPLIT"):
        sys.exit("TOLVAR_SPLIT does not name the built program")

    rng = random.Random(args.seed)
    work = Path(tempfile.mkdtemp(prefix="tolvar-kill-split-", dir=args.dir))
    try:
        source, parts, pristine, out = work / "data.bin", work / "parts", work / "pristine", work / "out"
        chunk_kib = max(32, args.size_mib * 1024 // CHUNKS)
        split = cli_support.command("split", source, "-s", str(chunk_kib), "--checksum", "--batch", "-d", parts, "-q")
        join = cli_support.command("join", parts / "data.bin.001", "-d", out, "-q")

        older = write_random(source, args.size_mib, rng)
        subprocess.run(split, check=True, stdout=subprocess.DEVNULL)
        shutil.copytree(parts, pristine)
        newer = write_random(source, args.size_mib, rng)

        os.sync()
        for _ in range(2):  # the second run is timed, as the first also waits for the disk
            restore(parts, pristine)
            began = time.monotonic()
            subprocess.run(split, check=True, stdout=subprocess.DEVNULL)
            duration = time.monotonic() - began
        subprocess.run(join, check=True, stdout=subprocess.DEVNULL)
        if cli_support.digest_of(out / "data.bin") != newer:
            sys.exit("the split that ran to its end did not give the newer file")
        shutil.rmtree(out)
        print(f"{args.size_mib} MiB in {CHUNKS} chunks; a split over the older series takes {duration:.3f} s")

        failures = 0
        older_first = cli_support.digest_of(pristine / "data.bin.001")
        for run in range(1, args.runs + 1):
            restore(parts, pristine)
            delay = rng.uniform(0, duration)
            process = subprocess.Popen(split, stdout=subprocess.DEVNULL)
            time.sleep(delay)
            process.send_signal(signal.SIGKILL)
            process.wait()
            first = parts / "data.bin.001"
            older_stands = first.exists() and cli_support.digest_of(first) == older_first
            joined = subprocess.run(join, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            result = cli_support.digest_of(out / "data.bin") if joined.returncode == 0 else None
            if result == older:
                found = "the older file"
            elif result == newer:
                found = "the newer file (put in place before the kill)"
            elif result is None:
                found = "a refusal: " + joined.stderr.strip()
            else:
                found = "WRONG: a file that is neither"
            if older_stands and result != older:
                found += "; WRONG: the older series stood but did not join"
            # a join that found no first chunk (a kill while the series was put in place) never started
            left = [n for n in names(parts) if "~" in n]
            if left and first.exists():
                found += f"; WRONG: the join left {left}"
            failures += "WRONG" in found
            status = "killed" if process.returncode == -signal.SIGKILL else f"ended with {process.returncode}"
            print(f"kill {run:2d} at {delay:7.3f} s: {status}; a join gives {found}")
            shutil.rmtree(out, ignore_errors=True)
        print(f"{failures} of {args.runs} kills left something wrong")
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
