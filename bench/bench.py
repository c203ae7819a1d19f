#!/usr/bin/env python3
"""Speed and memory of tolvar-split against the tools a user would pick instead.

Builds nothing: run it after `cmake --build build`. It creates its test files,
runs ours and the peers alternately after a warm-up, checks every output with
cmp, and prints medians and the median of the paired ratios (ours / peer;
below 1.0 is better) with the peak resident memory of each run.

    python3 bench/bench.py [--build build] [--work DIR] [--runs 5] [--size-mib 1024] [--only PART]
"""
import argparse
import math
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MIB = 1024 * 1024


TIME = "/usr/bin/time"


def warm(paths):
    """Reads the inputs of a run into the page cache, where the machine may have dropped them since."""
    for path in paths:
        with open(path, "rb", buffering=0) as f:
            while f.readinto(WARM_BUFFER):
                pass


WARM_BUFFER = bytearray(8 * 1024 * 1024)


def run(cmd, cwd=None, stdout=None, inputs=()):
    """Runs cmd under GNU time; returns (wall s, cpu s, peak RSS KiB).

    GNU time measures from its own small process, so the peak RSS is the
    command's and not this interpreter's, which a child shares until exec.
    The wall time is taken here, to the microsecond; GNU time gives only
    hundredths."""
    warm(inputs)
    os.sync()  # no run pays for the write-back of the one before
    start = time.perf_counter()
    proc = subprocess.run([TIME, "-f", "@@ %e %U %S %M"] + cmd, cwd=cwd, stdout=stdout or subprocess.DEVNULL,
                          stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    err = proc.stderr.decode(errors="replace")
    if proc.returncode != 0:
        sys.exit(f"failed ({proc.returncode}): {' '.join(cmd)}\n{err}")
    fields = [line for line in err.splitlines() if line.startswith("@@ ")][-1].split()
    user, system, rss = float(fields[2]), float(fields[3]), int(fields[4])
    return wall, user + system, rss


ISLAND, ISLAND_EVERY = MIB, 64 * MIB


def make_file(path, size, sparse=False):
    """A file of random bytes; sparse: holes with 1 MiB of random data every 64 MiB, as in a disk image."""
    if os.path.exists(path) and os.path.getsize(path) == size:
        return
    with open(path, "wb") as f:
        if sparse:
            for at in range(0, size, ISLAND_EVERY):
                f.seek(at)
                f.write(os.urandom(min(ISLAND, size - at)))
            f.truncate(size)
            return
        left = size
        block = os.urandom(8 * MIB)
        while left > 0:
            n = min(left, len(block))
            f.write(block[:n])
            left -= n


def drop(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)


def cmp(a, b):
    if subprocess.run(["cmp", "-s", a, b]).returncode != 0:
        sys.exit(f"output differs: {a} {b}")


def stored_mib(folder):
    """What the files in a folder take on disk, holes not counted."""
    return sum(os.stat(os.path.join(folder, f)).st_blocks * 512 for f in os.listdir(folder)) / MIB


def chunk_names(folder, name):
    return sorted(f for f in os.listdir(folder) if f.startswith(name + "."))


class Case:
    def __init__(self, title):
        self.title = title
        self.ours, self.peer = [], []

    def row(self):
        def med(runs, i):
            return statistics.median(r[i] for r in runs)

        # The ratio is the median of each pair's own ratio: the two runs of a
        # pair follow each other, so a slow spell of the machine slows both.
        # GNU time counts CPU time in hundredths, so a tiny file's peer may
        # show none: that pair's ratio is infinite rather than an error.
        def ratio(i):
            return statistics.median(o[i] / p[i] if p[i] else math.inf for o, p in zip(self.ours, self.peer))
        w, c = med(self.ours, 0), med(self.ours, 1)
        pw, pc = med(self.peer, 0), med(self.peer, 1)
        rss = max(r[2] for r in self.ours) / 1024
        prss = max(r[2] for r in self.peer) / 1024
        return (f"{self.title:<44} {w:7.3f} {pw:7.3f} {ratio(0):6.2f}   {c:7.3f} {pc:7.3f} {ratio(1):6.2f}"
                f"   {rss:6.1f} {prss:6.1f}")


def header():
    print(f"{'case':<44} {'wall':>7} {'peer':>7} {'ratio':>6}   {'cpu':>7} {'peer':>7} {'ratio':>6}"
          f"   {'RSS MiB':>6} {'peer':>6}")


def bench_split_join(tool, work, source, kib, runs):
    name = os.path.basename(source)
    split_case = Case(f"split {kib} KiB chunks vs split(1)")
    join_case = Case(f"join {kib} KiB chunks vs cat")
    ours_dir, peer_dir = os.path.join(work, "ours"), os.path.join(work, "peer")
    for i in range(runs + 1):  # the first pair warms up and is not counted
        for mine in ((True, False) if i % 2 == 0 else (False, True)):
            if mine:
                drop(ours_dir)
                r = run([tool, "split", source, "-d", ours_dir, "-s", str(kib), "-q"], inputs=[source])
                if i:
                    split_case.ours.append(r)
            else:
                drop(peer_dir)
                r = run(["split", "-b", f"{kib}K", "-d", "-a", "3", "--numeric-suffixes=1", source,
                         os.path.join(peer_dir, name + ".")], inputs=[source])
                if i:
                    split_case.peer.append(r)
        ours_chunks, peer_chunks = chunk_names(ours_dir, name), chunk_names(peer_dir, name)
        if ours_chunks != peer_chunks:
            sys.exit(f"chunk series differ: {len(ours_chunks)} vs {len(peer_chunks)}")
        for c in (ours_chunks[0], ours_chunks[-1]):
            cmp(os.path.join(ours_dir, c), os.path.join(peer_dir, c))
        for mine in ((True, False) if i % 2 == 0 else (False, True)):
            out = os.path.join(work, "joined-ours" if mine else "joined-peer")
            if os.path.exists(out):
                os.remove(out)
            if mine:
                joined_dir = os.path.join(work, "joined")
                drop(joined_dir)
                r = run([tool, "join", os.path.join(ours_dir, ours_chunks[0]), "-d", joined_dir, "-q"],
                        inputs=[os.path.join(ours_dir, c) for c in ours_chunks])
                os.replace(os.path.join(joined_dir, name), out)
                if i:
                    join_case.ours.append(r)
            else:
                with open(out, "wb") as f:
                    peer_paths = [os.path.join(peer_dir, c) for c in peer_chunks]
                    r = run(["cat"] + peer_paths, stdout=f, inputs=peer_paths)
                if i:
                    join_case.peer.append(r)
            cmp(source, out)
    return [split_case, join_case]


def bench_checksums(tool, work, source, kib, runs):
    """The checksum file and the checked join against what a user would do with the standard tools,
    and the checksummed split against our own plain split."""
    name = os.path.basename(source)
    split_peer = Case("split --checksum vs split(1) && sha256sum")
    split_self = Case("split --checksum vs our split")
    join_peer = Case("checked join vs sha256sum -c && cat")
    ours_dir, peer_dir, plain_dir = (os.path.join(work, d) for d in ("sum-ours", "sum-peer", "sum-plain"))
    peer_split = (f"split -b {kib}K -d -a 3 --numeric-suffixes=1 '{source}' '{peer_dir}/{name}.' && "
                  f"cd '{peer_dir}' && sha256sum {name}.[0-9]* > {name}.sha256")
    for i in range(runs + 1):  # the first round warms up and is not counted
        order = ("ours", "peer", "plain") if i % 2 == 0 else ("plain", "peer", "ours")
        results = {}
        for who in order:
            if who == "ours":
                drop(ours_dir)
                results[who] = run([tool, "split", source, "-d", ours_dir, "-s", str(kib), "--checksum", "-q"],
                                   inputs=[source])
            elif who == "peer":
                drop(peer_dir)
                results[who] = run(["sh", "-c", peer_split], inputs=[source])
            else:
                drop(plain_dir)
                results[who] = run([tool, "split", source, "-d", plain_dir, "-s", str(kib), "-q"], inputs=[source])
        if i:
            split_peer.ours.append(results["ours"])
            split_peer.peer.append(results["peer"])
            split_self.ours.append(results["ours"])
            split_self.peer.append(results["plain"])
        chunks = chunk_names(ours_dir, name)
        chunks = [c for c in chunks if not c.endswith(".sha256")]
        if subprocess.run(["sha256sum", "-c", "--quiet", "--ignore-missing", name + ".sha256"],
                          cwd=ours_dir).returncode != 0:
            sys.exit("sha256sum -c does not accept our checksum file")
        chunk_paths = [os.path.join(ours_dir, c) for c in chunks]
        peer_join = (f"cd '{ours_dir}' && sha256sum -c --quiet --ignore-missing {name}.sha256 && "
                     f"cat {name}.[0-9]* > '{work}/sum-joined-peer'")
        for who in (("ours", "peer") if i % 2 == 0 else ("peer", "ours")):
            if who == "ours":
                joined = os.path.join(work, "sum-joined")
                drop(joined)
                r = run([tool, "join", chunk_paths[0], "-d", joined, "-q"], inputs=chunk_paths)
                cmp(source, os.path.join(joined, name))
            else:
                r = run(["sh", "-c", peer_join], inputs=chunk_paths)
                cmp(source, os.path.join(work, "sum-joined-peer"))
            if i:
                (join_peer.ours if who == "ours" else join_peer.peer).append(r)
    return [split_peer, split_self, join_peer]


def bench_recovery(tool, work, source, kib, runs, recovery=2):
    """split --recovery against our split followed by par2 create with the same slice size and count,
    the checked join against our unchecked one, and a join that rebuilds 2 lost chunks against
    par2 repair followed by cat."""
    name = os.path.basename(source)
    slice_bytes = kib * 1024
    split_case = Case(f"split --recovery {recovery} vs split && par2 create")
    checked_case = Case("checked join vs our join --no-verify")
    rebuild_case = Case(f"join rebuilding {recovery} chunks vs par2 repair && cat")
    ours_dir, peer_dir = os.path.join(work, "rec-ours"), os.path.join(work, "rec-peer")
    peer_split = (f"'{tool}' split '{source}' -d '{peer_dir}' -s {kib} -q && cd '{peer_dir}' && "
                  f"par2 create -q -q -s{slice_bytes} -c{recovery} -n{recovery} -u {name}.par2 {name}.[0-9]*")
    for i in range(runs + 1):  # the first round warms up and is not counted
        for who in (("ours", "peer") if i % 2 == 0 else ("peer", "ours")):
            if who == "ours":
                drop(ours_dir)
                r = run([tool, "split", source, "-d", ours_dir, "-s", str(kib), "--recovery", str(recovery), "-q"],
                        inputs=[source])
            else:
                drop(peer_dir)
                r = run(["sh", "-c", peer_split], inputs=[source])
            if i:
                (split_case.ours if who == "ours" else split_case.peer).append(r)
        if subprocess.run(["par2", "verify", "-q", "-q", name + ".par2"], cwd=ours_dir).returncode != 0:
            sys.exit("par2 verify does not accept our recovery files")
        chunks = [c for c in chunk_names(ours_dir, name) if c[len(name) + 1:].isdigit()]
        chunk_paths = [os.path.join(ours_dir, c) for c in chunks]
        joined = os.path.join(work, "rec-joined")
        for who in (("ours", "peer") if i % 2 == 0 else ("peer", "ours")):
            drop(joined)
            args = [tool, "join", chunk_paths[0], "-d", joined, "-q"] + ([] if who == "ours" else ["--no-verify"])
            r = run(args, inputs=chunk_paths)
            cmp(source, os.path.join(joined, name))
            if i:
                (checked_case.ours if who == "ours" else checked_case.peer).append(r)
        lost = [chunk_paths[len(chunk_paths) // 3], chunk_paths[2 * len(chunk_paths) // 3]]
        for who in (("ours", "peer") if i % 2 == 0 else ("peer", "ours")):
            folder = ours_dir if who == "ours" else peer_dir
            for path in lost:
                os.remove(os.path.join(folder, os.path.basename(path)))
            present = [os.path.join(folder, c) for c in chunks if os.path.exists(os.path.join(folder, c))]
            drop(joined)
            if who == "ours":
                r = run([tool, "join", os.path.join(folder, chunks[0]), "-d", joined, "-q"], inputs=present)
            else:
                os.makedirs(joined, exist_ok=True)
                r = run(["sh", "-c", f"cd '{folder}' && par2 repair -q -q {name}.par2 && "
                                     f"cat {name}.[0-9]* > '{joined}/{name}'"], inputs=present)
            cmp(source, os.path.join(joined, name))
            if i:
                (rebuild_case.ours if who == "ours" else rebuild_case.peer).append(r)
    return [split_case, checked_case, rebuild_case]


def run_window(cmd, inputs):
    """Runs the window bench; returns (process run, engine-only run) as run() does."""
    with tempfile.TemporaryFile("w+") as out:
        whole = run(cmd, stdout=out, inputs=inputs)
        out.seek(0)
        fields = [line.split() for line in out if line.startswith("engine ")][-1]
    return whole, (float(fields[1]), float(fields[2]), whole[2])


def bench_window(tool, gui_bench, work, source, runs):
    """The engines driven by the real progress window (offscreen) against the command line:
    the whole process, and the engine run alone (without Qt's start-up)."""
    gui = ["env", "QT_QPA_PLATFORM=offscreen", gui_bench]
    name = os.path.basename(source)
    split_case = Case("window split 1413 KiB vs command line")
    join_case = Case("window join 1413 KiB vs command line")
    split_engine = Case("  engine run alone (split)")
    join_engine = Case("  engine run alone (join)")
    chunks = os.path.join(work, "win-chunks")
    joined = os.path.join(work, "win-joined")
    for i in range(runs + 1):
        for mine in ((True, False) if i % 2 == 0 else (False, True)):
            drop(chunks)
            if mine:
                r, engine = run_window(gui + ["split", source, chunks, "1413"], [source])
            else:
                r = engine = run([tool, "split", source, "-d", chunks, "-s", "1413", "-q"], inputs=[source])
            if i:
                (split_case.ours if mine else split_case.peer).append(r)
                (split_engine.ours if mine else split_engine.peer).append(engine)
        chunk_paths = [os.path.join(chunks, c) for c in chunk_names(chunks, name)]
        first = chunk_paths[0]
        for mine in ((True, False) if i % 2 == 0 else (False, True)):
            drop(joined)
            if mine:
                r, engine = run_window(gui + ["join", first, joined], chunk_paths)
            else:
                r = engine = run([tool, "join", first, "-d", joined, "-q"], inputs=chunk_paths)
            cmp(source, os.path.join(joined, name))
            if i:
                (join_case.ours if mine else join_case.peer).append(r)
                (join_engine.ours if mine else join_engine.peer).append(engine)
    return [split_case, split_engine, join_case, join_engine]


def bench_memory(tool, work, sizes_mib, runs=3):
    """Peak RSS and throughput on sparse files, ours and split(1) alternately, each output
    removed before the next run so that every run starts with the same page cache."""
    rows = []
    for size in sizes_mib:
        source = os.path.join(work, f"mem-{size}.img")
        make_file(source, size * MIB, sparse=True)
        # Both tools read the holes from the page cache, so neither pays for filling it.
        subprocess.run(["cat", source], stdout=subprocess.DEVNULL, check=True)
        name = os.path.basename(source)
        out, peer_out, joined = (os.path.join(work, d) for d in ("mem", "mem-peer", "mem-joined"))
        ours, peer, joins = [], [], []
        for i in range(runs):
            for mine in ((True, False) if i % 2 == 0 else (False, True)):
                if mine:
                    drop(out)
                    ours.append(run([tool, "split", source, "-d", out, "-s", "28800", "-q"]))
                    drop(joined)
                    joins.append(run([tool, "join", os.path.join(out, chunk_names(out, name)[0]), "-d", joined,
                                      "-q"]))
                    cmp(source, os.path.join(joined, name))
                    stored = (stored_mib(out), stored_mib(joined))
                    shutil.rmtree(out)
                    shutil.rmtree(joined)
                else:
                    drop(peer_out)
                    peer.append(run(["split", "-b", "28800K", "-d", "-a", "3", "--numeric-suffixes=1", source,
                                     os.path.join(peer_out, name + ".")]))
                    shutil.rmtree(peer_out)
        med = lambda rs, k: statistics.median(r[k] for r in rs)
        rows.append((size, (med(ours, 0), max(r[2] for r in ours)), (med(joins, 0), max(r[2] for r in joins)),
                     med(peer, 0), stored))
        os.remove(source)
    return rows


def bench_cancel(tool, work, source):
    out = os.path.join(work, "cancel")
    drop(out)
    proc = subprocess.Popen([tool, "split", source, "-d", out, "-s", "1413", "-q"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while len(os.listdir(out)) < 20:
        time.sleep(0.001)
    start = time.perf_counter()
    proc.send_signal(signal.SIGINT)
    proc.wait()
    latency = time.perf_counter() - start
    return latency, proc.returncode, len(os.listdir(out))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--work", default="bench/out")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--size-mib", type=int, default=1024)
    parser.add_argument("--big-mib", type=int, default=5120, help="size of the sparse large-file case")
    parser.add_argument("--only", choices=["copy", "checksums", "recovery", "window", "sparse"], action="append",
                        help="run only these parts (repeatable); all by default")
    args = parser.parse_args()
    parts = set(args.only or ["copy", "checksums", "recovery", "window", "sparse"])

    if not os.access(TIME, os.X_OK):
        sys.exit(f"{TIME} not found: apt-get install time")
    tool = os.path.abspath(os.path.join(args.build, "tolvar-split"))
    if not os.access(tool, os.X_OK):
        sys.exit(f"{tool} not found: build first (cmake --build {args.build})")
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    source = os.path.join(work, "source.bin")
    make_file(source, args.size_mib * MIB)
    print(f"machine: {os.cpu_count()} cores, {os.uname().sysname} {os.uname().release}; "
          f"file {args.size_mib} MiB in the page cache; {args.runs} runs, medians in seconds")
    header()
    if "copy" in parts:
        for kib in (1413, 28800):
            for case in bench_split_join(tool, work, source, kib, args.runs):
                print(case.row(), flush=True)
    if "checksums" in parts:
        for case in bench_checksums(tool, work, source, 1413, args.runs):
            print(case.row(), flush=True)

    if "recovery" in parts:
        if shutil.which("par2"):
            for case in bench_recovery(tool, work, source, 1413, args.runs):
                print(case.row(), flush=True)
        else:
            print("(par2 not installed: no recovery cases)")

    gui_bench = os.path.join(args.build, "bench", "tolvar-gui-bench")
    if "window" not in parts:
        pass
    elif os.access(gui_bench, os.X_OK):
        for case in bench_window(tool, gui_bench, work, source, args.runs):
            print(case.row(), flush=True)
    else:
        print(f"({gui_bench} not built: no window engine path case)")

    if "sparse" not in parts:
        shutil.rmtree(work, ignore_errors=True)
        return
    print()
    print("sparse sources (1 MiB of data every 64 MiB), 28800 KiB chunks (medians of 3; split(1) on the same "
          "file for scale):")
    for size, (split_s, split_rss), (join_s, join_rss), peer_s, (chunks_mib, joined_mib) in bench_memory(
            tool, work, [100, args.big_mib]):
        gib = size / 1024
        print(f"  {size:>6} MiB: peak RSS split {split_rss / 1024:4.1f} MiB, join {join_rss / 1024:4.1f} MiB; "
              f"split {split_s / gib:.3f} s/GiB (split(1) {peer_s / gib:.3f}), join {join_s / gib:.3f} s/GiB; "
              f"cmp identical; stored on disk: chunks {chunks_mib:.0f} MiB, joined {joined_mib:.0f} MiB")
    latency, code, left = bench_cancel(tool, work, source)
    print(f"cancel: SIGINT mid-split ended the process in {latency * 1000:.0f} ms, exit {code}, "
          f"{left} chunk files left")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
