"""Repair every HTML file under a folder into another folder, in parallel on Dask.

    python -m vemo.batch SRC DEST [--config FILE] [--OPTION VALUE ...]
                         [--workers N] [--scheduler ADDRESS] [--json PATH]

Each file under SRC whose name ends in one of the suffixes (.html, .htm,
.xhtml by default) is repaired into DEST under the same relative path. The
work runs on a Dask distributed cluster: a local one with N worker processes,
or the one whose scheduler is at ADDRESS. On a local cluster the workers
read and write the files themselves; with a scheduler the client reads the
files and writes the results, so the workers need the vemo package and
library but no access to SRC or DEST (--shared-files makes them do their
own reading and writing when they see the same folders, which spares the
client's link).

Files with errors are not written (as the command line writes nothing)
unless ``--force-output yes`` is given; a file that cannot be read or
repaired is reported and the run goes on. Every output file is written
atomically: under a temporary name in its folder, then renamed.

The summary is printed as text, and written as JSON lines (one line per
file, then one summary line) to DEST/vemo-batch.jsonl or the --json path
("-" for standard output, the text then going to standard error).

Exit status: 0 when every file was processed (whatever its messages),
1 when some file failed, 2 for a bad command line.
"""

from __future__ import annotations

import argparse
import json
import os
import sys
import tempfile
import threading
import time
from collections.abc import Iterator, Sequence
from dataclasses import asdict, dataclass, field
from pathlib import Path
from typing import TextIO

from . import _core

DEFAULT_SUFFIXES = (".html", ".htm", ".xhtml")
SUMMARY_NAME = "vemo-batch.jsonl"

# The status of one file: its document status, or failed when it could not
# be read, repaired or written.
CLEAN, WARNINGS, ERRORS, FAILED = "clean", "warnings", "errors", "failed"


@dataclass
class FileOutcome:
    """What became of one input file."""

    path: str
    status: str
    written: bool = False
    errors: int = 0
    warnings: int = 0
    bytes_in: int = 0
    bytes_out: int = 0
    reason: str = ""


@dataclass
class Summary:
    """Counts over the whole run."""

    files: int = 0
    clean: int = 0
    warnings: int = 0
    errors: int = 0
    refused: int = 0  # files with errors that were not written
    failed: int = 0
    bytes_in: int = 0
    bytes_out: int = 0
    seconds: float = 0.0
    workers: int = 0
    failures: list[dict[str, str]] = field(default_factory=list)

    def add(self, outcome: FileOutcome) -> None:
        self.files += 1
        setattr(self, outcome.status, getattr(self, outcome.status) + 1)
        if outcome.status == ERRORS and not outcome.written:
            self.refused += 1
        self.bytes_in += outcome.bytes_in
        self.bytes_out += outcome.bytes_out
        if outcome.status == FAILED:
            self.failures.append({"path": outcome.path, "reason": outcome.reason})

    @property
    def files_per_second(self) -> float:
        return self.files / self.seconds if self.seconds > 0 else 0.0

    def record(self) -> dict[str, object]:
        record: dict[str, object] = {"type": "summary", **asdict(self)}
        record["seconds"] = round(self.seconds, 3)
        record["files_per_second"] = round(self.files_per_second, 2)
        record["megabytes_per_second"] = (
            round(self.bytes_in / 1e6 / self.seconds, 3) if self.seconds > 0 else 0.0
        )
        return record

    def text(self) -> str:
        lines = [
            f"vemo batch: {self.files} files in {self.seconds:.2f} s "
            f"({self.files_per_second:.1f} files/s, "
            f"{(self.bytes_in / 1e6 / self.seconds) if self.seconds > 0 else 0.0:.2f} MB/s) "
            f"on {self.workers} workers",
            f"  clean {self.clean}, warnings {self.warnings}, errors {self.errors} "
            f"({self.refused} not written), failed {self.failed}",
        ]
        if self.failures:
            lines.append("failures:")
            lines += [f"  {f['path']}: {f['reason']}" for f in self.failures]
        return "\n".join(lines) + "\n"


# --- on the workers -----------------------------------------------------------

_local = threading.local()


def _document(options: tuple[tuple[str, str], ...]) -> _core.Document:
    """One document per worker thread and option set, reused over its chunks."""
    cached = getattr(_local, "documents", None)
    if cached is None:
        cached = _local.documents = {}
    doc = cached.get(options)
    if doc is None or doc.closed:
        doc = _core.Document(collect_messages=False)
        for name, value in options:
            doc.set_option(name, value)
        cached[options] = doc
    return doc


def _repair_one(path: str, data: bytes, options: tuple[tuple[str, str], ...]) -> tuple[FileOutcome, bytes | None]:
    try:
        result = _document(options).repair(data)
    except Exception as error:  # one bad page must not stop the others
        _local.documents = None  # the document may be damaged: start a new one
        return FileOutcome(path, FAILED, bytes_in=len(data), reason=_reason(error)), None
    output = result.output
    if isinstance(output, str):
        output = output.encode("utf-8", "surrogateescape")
    outcome = FileOutcome(
        path,
        result.status.name.lower(),
        written=output is not None,
        errors=result.error_count,
        warnings=result.warning_count,
        bytes_in=len(data),
        bytes_out=len(output) if output is not None else 0,
    )
    return outcome, output


def repair_chunk(
    items: list[tuple[str, bytes]], options: tuple[tuple[str, str], ...]
) -> list[tuple[FileOutcome, bytes | None]]:
    """Repairs each (relative path, bytes) pair and hands the output back; runs on a worker."""
    return [_repair_one(path, data, options) for path, data in items]


def repair_files(
    paths: list[str], source: str, dest: str, options: tuple[tuple[str, str], ...]
) -> list[tuple[FileOutcome, None]]:
    """Reads, repairs and writes each file itself; runs on a worker that sees SRC and DEST."""
    done: list[tuple[FileOutcome, None]] = []
    for path in paths:
        try:
            data = (Path(source) / path).read_bytes()
        except OSError as error:
            done.append((FileOutcome(path, FAILED, reason="cannot read: " + _reason(error)), None))
            continue
        outcome, output = _repair_one(path, data, options)
        if output is not None:
            outcome = _write_output(Path(dest), outcome, output)
        done.append((outcome, None))
    return done


# --- on the client ------------------------------------------------------------


def _reason(error: BaseException) -> str:
    if isinstance(error, OSError) and error.strerror:
        return f"{type(error).__name__}: {error.strerror}"
    return f"{type(error).__name__}: {error}"


def find_inputs(source: Path, suffixes: Sequence[str], exclude: Path | None = None) -> list[str]:
    """Relative paths (with /) of the matching files under source, sorted."""
    wanted = tuple(s.lower() for s in suffixes)
    found = []
    for folder, folders, files in os.walk(source):
        here = Path(folder)
        if exclude is not None:
            folders[:] = [f for f in folders if (here / f).resolve() != exclude]
        folders.sort()
        for name in files:
            if name.lower().endswith(wanted):
                found.append((here / name).relative_to(source).as_posix())
    return sorted(found)


def write_atomically(path: Path, data: bytes) -> None:
    """Writes data to path so that the path never holds a partial file."""
    path.parent.mkdir(parents=True, exist_ok=True)
    handle, temporary = tempfile.mkstemp(prefix="." + path.name + ".", suffix=".tmp", dir=path.parent)
    try:
        with os.fdopen(handle, "wb") as file:
            file.write(data)
        # mkstemp makes the file private; give it the mode a plain create would.
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(temporary, 0o666 & ~umask)
        os.replace(temporary, path)
    except BaseException:
        try:
            os.unlink(temporary)
        except FileNotFoundError:
            pass
        raise


def _chunks(paths: list[str], size: int) -> Iterator[list[str]]:
    for start in range(0, len(paths), size):
        yield paths[start : start + size]


def _write_output(dest: Path, outcome: FileOutcome, output: bytes) -> FileOutcome:
    try:
        write_atomically(dest / outcome.path, output)
        return outcome
    except OSError as error:
        return FileOutcome(
            outcome.path, FAILED, False, outcome.errors, outcome.warnings, outcome.bytes_in, 0,
            "cannot write: " + _reason(error),
        )


class _Run:
    """The client side of one batch: hands chunks to the cluster and collects what they gave.

    With ``shared_files`` the workers read SRC and write DEST themselves;
    otherwise the client reads the inputs, sends their bytes, and writes
    the outputs that come back, so the workers need no access to either.
    """

    def __init__(self, client, source: Path, dest: Path, options, report, shared_files: bool) -> None:
        self.client = client
        self.source = source
        self.dest = dest
        self.options = options
        self.report = report
        self.shared_files = shared_files
        self.summary = Summary()

    def finish(self, outcome: FileOutcome, output: bytes | None) -> None:
        if output is not None:
            outcome = _write_output(self.dest, outcome, output)
        self.summary.add(outcome)
        self.report(outcome)

    def read(self, paths: list[str]) -> list[tuple[str, bytes]]:
        items = []
        for relative in paths:
            try:
                items.append((relative, (self.source / relative).read_bytes()))
            except OSError as error:
                self.finish(FileOutcome(relative, FAILED, reason="cannot read: " + _reason(error)), None)
        return items

    def run(self, paths: list[str], chunk_size: int, in_flight: int) -> None:
        from distributed import as_completed

        # Under "python -m" this module is __main__, whose functions would be
        # pickled by value; the importable copy's are sent by name.
        from vemo.batch import repair_chunk, repair_files

        pending = _chunks(paths, chunk_size)
        futures = as_completed()
        submitted: dict[object, list] = {}

        def submit(work: list) -> None:
            if self.shared_files:
                future = self.client.submit(
                    repair_files, work, str(self.source), str(self.dest), self.options, pure=False
                )
            else:
                future = self.client.submit(repair_chunk, work, self.options, pure=False)
            submitted[future] = work
            futures.add(future)

        def submit_next() -> bool:
            for chunk in pending:
                work = chunk if self.shared_files else self.read(chunk)
                if work:
                    submit(work)
                    return True
            return False

        for _ in range(in_flight):
            if not submit_next():
                break
        for future in futures:
            work = submitted.pop(future)
            try:
                results = future.result()
            except Exception as error:
                if len(work) > 1:
                    # A chunk that failed as a whole (a worker died on it) is
                    # tried again file by file, so only the culprit fails.
                    for item in work:
                        submit([item])
                else:
                    path = work[0] if self.shared_files else work[0][0]
                    size = 0 if self.shared_files else len(work[0][1])
                    self.finish(FileOutcome(path, FAILED, bytes_in=size, reason=_reason(error)), None)
            else:
                for outcome, output in results:
                    self.finish(outcome, output)
            finally:
                future.release()
            submit_next()


def _parse_arguments(argv: Sequence[str]) -> tuple[argparse.Namespace, list[tuple[str, str]]]:
    parser = argparse.ArgumentParser(
        prog="python -m vemo.batch",
        description="Repair every HTML file under SRC into DEST (same relative paths) on a Dask cluster.",
        epilog="Any configuration option may be given as --NAME VALUE (e.g. --wrap 72 --indent auto).",
        allow_abbrev=False,
    )
    parser.add_argument("src", metavar="SRC", type=Path, help="folder of input files")
    parser.add_argument("dest", metavar="DEST", type=Path, help="folder for the repaired files")
    parser.add_argument("--config", metavar="FILE", help="configuration file of 'name: value' lines")
    parser.add_argument("--workers", type=int, metavar="N", help="local worker processes (default: CPU count)")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="address of a running Dask scheduler")
    parser.add_argument(
        "--json", metavar="PATH", help=f"JSON lines summary (default DEST/{SUMMARY_NAME}; '-' for stdout)"
    )
    parser.add_argument(
        "--suffix", action="append", metavar="SUFFIX", help="input file suffix (repeatable; default .html .htm .xhtml)"
    )
    parser.add_argument(
        "--shared-files",
        action=argparse.BooleanOptionalAction,
        help="workers read SRC and write DEST themselves (default: on for a local cluster, off with --scheduler)",
    )
    parser.add_argument("--chunk", type=int, default=32, metavar="N", help="files per task at most (default 32)")
    # Every other two-dash word is a configuration option with its value;
    # they are taken out first so that a value is never read as SRC or DEST.
    own = {"--help", "--config", "--workers", "--scheduler", "--json", "--suffix", "--shared-files",
           "--no-shared-files", "--chunk"}
    kept: list[str] = []
    pairs: list[tuple[str, str]] = []
    index = 0
    while index < len(argv):
        word = argv[index]
        name, has_value, value = word[2:].partition("=")
        if word == "--":
            kept += argv[index:]
            break
        if not word.startswith("--") or "--" + name in own:
            kept.append(word)
            index += 1
            continue
        if not has_value:
            if index + 1 >= len(argv):
                parser.error(f"option --{name} needs a value")
            index += 1
            value = argv[index]
        pairs.append((name, value))
        index += 1
    args = parser.parse_args(kept)
    if args.workers is not None and args.workers < 1:
        parser.error("--workers must be at least 1")
    if args.chunk < 1:
        parser.error("--chunk must be at least 1")
    return args, pairs


def main(argv: Sequence[str] | None = None) -> int:
    args, pairs = _parse_arguments(sys.argv[1:] if argv is None else argv)
    source, dest = args.src, args.dest
    if not source.is_dir():
        print(f"vemo batch: {source} is not a folder", file=sys.stderr)
        return 2

    # The options are checked here, before any work starts, and sent to the
    # workers as text so that a configuration file need not reach them.
    try:
        with _core.Document(args.config, collect_messages=False) as check:
            for name, value in pairs:
                check.set_option(name, value)
            options = tuple(sorted(check.changed_options().items()))
    except (ValueError, OSError) as error:
        print(f"vemo batch: {error}", file=sys.stderr)
        return 2

    json_to_stdout = args.json == "-"
    text_out: TextIO = sys.stderr if json_to_stdout else sys.stdout
    json_out: TextIO | None = sys.stdout if json_to_stdout else None

    def report(outcome: FileOutcome) -> None:
        nonlocal json_out
        if json_out is None:
            json_out = open(args.json or dest / SUMMARY_NAME, "w")
        json_out.write(json.dumps({"type": "file", **asdict(outcome)}) + "\n")

    import warnings

    from distributed import Client, LocalCluster

    # The pages travel inside the tasks by design (the workers need no
    # access to SRC), so Dask's advice to scatter large arguments is noise.
    warnings.filterwarnings("ignore", message="Large object of size")

    cluster = None
    try:
        if args.scheduler:
            try:
                client = Client(args.scheduler, timeout="10s")
            except (OSError, TimeoutError) as error:
                print(f"vemo batch: cannot reach the scheduler {args.scheduler}: {error}", file=sys.stderr)
                return 2
        else:
            import logging

            cluster = LocalCluster(
                n_workers=args.workers or os.cpu_count() or 1,
                threads_per_worker=1,
                processes=True,
                dashboard_address=None,
                silence_logs=logging.ERROR,
            )
            client = Client(cluster)
        with client:
            dest.mkdir(parents=True, exist_ok=True)
            paths = find_inputs(source, args.suffix or DEFAULT_SUFFIXES, exclude=dest.resolve())
            threads = sum(client.nthreads().values()) or 1
            shared = args.shared_files if args.shared_files is not None else not args.scheduler
            run = _Run(client, source.resolve(), dest.resolve(), options, report, shared)
            run.summary.workers = threads
            started = time.perf_counter()
            # Small runs get smaller chunks, so that every worker has some.
            chunk = max(1, min(args.chunk, -(-len(paths) // (4 * threads))))
            run.run(paths, chunk, in_flight=4 * threads)
            run.summary.seconds = time.perf_counter() - started
    finally:
        if cluster is not None:
            cluster.close()
    if json_out is None:  # no input at all
        json_out = open(args.json or dest / SUMMARY_NAME, "w")
    json_out.write(json.dumps(run.summary.record()) + "\n")
    if json_out is not sys.stdout:
        json_out.close()
    text_out.write(run.summary.text())
    return 1 if run.summary.failed else 0


if __name__ == "__main__":
    sys.exit(main())
