#!/usr/bin/python3
"""Pages per second for the batch command and for xargs -P with the command line.

    bench/batch_bench/batch_bench.py PAGES [--vemo BINARY] [--library LIB]
                                     [--workers 1,2,4,8] [--repeat 3] [-- OPTION VALUE ...]

PAGES is a folder of real HTML pages. For each worker count N it times
``python -m vemo.batch PAGES DEST --workers N`` (wall time from start to exit,
so the local cluster's start-up is included; the rate the run reports for
itself, without start-up, is shown beside it) and
``find COPY -name '*.html' -print0 | xargs -0 -P N -n 64 vemo -q -m`` on a
fresh copy of the folder (the copy is made before the clock starts). The best
of the repeats is shown. Both sides get the same options.
"""

from __future__ import annotations

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def count_pages(folder: Path) -> int:
    return sum(1 for p in folder.rglob("*") if p.suffix.lower() in (".html", ".htm", ".xhtml") and p.is_file())


def time_batch(pages: Path, workers: int, options: list[str], env: dict[str, str]) -> tuple[float, float]:
    with tempfile.TemporaryDirectory() as scratch:
        started = time.perf_counter()
        run = subprocess.run(
            [sys.executable, "-m", "vemo.batch", str(pages), str(Path(scratch) / "out"),
             "--workers", str(workers), "--json", "-", *options],
            capture_output=True, text=True, env=env,
        )
        wall = time.perf_counter() - started
    if run.returncode not in (0, 1):
        raise SystemExit(f"batch run failed:\n{run.stderr}")
    summary = json.loads(run.stdout.splitlines()[-1])
    return wall, summary["seconds"]


def time_xargs(pages: Path, workers: int, vemo: str, options: list[str]) -> float:
    with tempfile.TemporaryDirectory() as scratch:
        copy = Path(scratch) / "pages"
        shutil.copytree(pages, copy)
        command = (
            "find . \\( -name '*.html' -o -name '*.htm' -o -name '*.xhtml' \\) -print0 | "
            f"xargs -0 -P{workers} -n 64 {vemo} -q -m {' '.join(options)} 2>/dev/null; true"
        )
        started = time.perf_counter()
        subprocess.run(["sh", "-c", command], cwd=copy, check=True)
        return time.perf_counter() - started


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("pages", type=Path)
    parser.add_argument("--vemo", default=shutil.which("vemo") or "vemo", help="the command line")
    parser.add_argument("--library", help="libvemo.so for the batch command (else VEMO_LIBRARY or the search)")
    parser.add_argument("--workers", default="1,2,4,8")
    parser.add_argument("--repeat", type=int, default=3)
    args, options = parser.parse_known_args()
    options = [o for o in options if o != "--"]
    env = dict(os.environ)
    # The package from this source tree, unless one is installed.
    env["PYTHONPATH"] = os.pathsep.join(
        filter(None, [env.get("PYTHONPATH"), str(Path(__file__).resolve().parents[2] / "python")]))
    if args.library:
        env["VEMO_LIBRARY"] = args.library

    pages = count_pages(args.pages)
    megabytes = sum(p.stat().st_size for p in args.pages.rglob("*") if p.is_file()) / 1e6
    print(f"{pages} pages, {megabytes:.1f} MB, {os.cpu_count()} CPUs; best of {args.repeat}")
    print(f"{'workers':>7}  {'batch pages/s':>13}  {'(in run)':>9}  {'xargs -P pages/s':>16}")
    for workers in [int(w) for w in args.workers.split(",")]:
        batch = [time_batch(args.pages, workers, options, env) for _ in range(args.repeat)]
        wall = min(b[0] for b in batch)
        inside = min(b[1] for b in batch)
        xargs = min(time_xargs(args.pages, workers, args.vemo, options) for _ in range(args.repeat))
        print(f"{workers:>7}  {pages / wall:>13.1f}  {pages / inside:>9.1f}  {pages / xargs:>16.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
