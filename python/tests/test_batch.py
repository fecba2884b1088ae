"""The batch command on a small folder, checked against the command line."""

from __future__ import annotations

import json
import os
import stat
import subprocess
import sys
from pathlib import Path

import pytest

from conftest import BROKEN_PAGE, PAGE_WITH_ERRORS
from vemo import batch

PAGES = {
    "index.html": BROKEN_PAGE,
    "guide/intro.htm": "<title>Intro</title><p>First<p>Second <i>italic",
    "guide/deep/table.html": "<title>T</title><table><tr><td>a<td>b</table>",
    "guide/bad.html": PAGE_WITH_ERRORS,
    "latin.xhtml": "<title>t</title><p>café".encode("latin-1"),
    "notes.txt": "not a page",
}
OPTIONS = ["--newline", "LF", "--wrap", "60"]


def _make_tree(root: Path) -> None:
    for relative, content in PAGES.items():
        path = root / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content.encode() if isinstance(content, str) else content)
    # A name that cannot be read, even by root.
    (root / "guide" / "gone.html").symlink_to(root / "no-such-target.html")


def _command_line(binary: str, source: Path, out: Path) -> int:
    out.parent.mkdir(parents=True, exist_ok=True)
    run = subprocess.run([binary, "-q", *OPTIONS, "-o", str(out), str(source)], capture_output=True)
    return run.returncode


# The workers either do their own reading and writing or get the bytes from the client.
@pytest.fixture(scope="module", params=["--shared-files", "--no-shared-files"])
def batch_run(request, tmp_path_factory: pytest.TempPathFactory) -> tuple[Path, Path, subprocess.CompletedProcess]:
    root = tmp_path_factory.mktemp("batch")
    src, dest = root / "src", root / "dest"
    _make_tree(src)
    # Half the options come from a configuration file, which the workers never see.
    config = root / "vemo.conf"
    config.write_text("newline: LF\n")
    run = subprocess.run(
        [sys.executable, "-m", "vemo.batch", "--wrap", "60", str(src), str(dest), "--config", str(config),
         "--workers", "2", "--chunk", "2", request.param],
        capture_output=True,
        text=True,
        timeout=240,
    )
    return src, dest, run


def test_outputs_equal_the_command_lines(batch_run, vemo_binary: str, tmp_path: Path) -> None:
    src, dest, run = batch_run
    assert run.returncode == 1, run.stderr  # one file failed
    for relative in ["index.html", "guide/intro.htm", "guide/deep/table.html", "latin.xhtml", "guide/bad.html"]:
        reference = tmp_path / relative
        status = _command_line(vemo_binary, src / relative, reference)
        if status == 2:
            assert not reference.exists() and not (dest / relative).exists(), relative
        else:
            assert (dest / relative).read_bytes() == reference.read_bytes(), relative
    assert not (dest / "notes.txt").exists()
    leftovers = [p.name for p in dest.rglob("*") if p.name.endswith(".tmp")]
    assert leftovers == []


def test_summary_as_text_and_json_lines(batch_run) -> None:
    _src, dest, run = batch_run
    lines = [json.loads(line) for line in (dest / batch.SUMMARY_NAME).read_text().splitlines()]
    files = {record["path"]: record for record in lines if record["type"] == "file"}
    summary = lines[-1]
    assert summary["type"] == "summary" and lines.count(summary) == 1

    assert set(files) == {
        "index.html", "guide/intro.htm", "guide/deep/table.html", "guide/bad.html", "latin.xhtml", "guide/gone.html"}
    bad = files["guide/bad.html"]
    assert (bad["status"], bad["written"], bad["errors"]) == ("errors", False, 1)
    assert (files["index.html"]["status"], files["index.html"]["written"]) == ("warnings", True)
    assert files["index.html"]["warnings"] >= 5
    gone = files["guide/gone.html"]
    assert (gone["status"], gone["written"]) == ("failed", False) and "cannot read" in gone["reason"] and "No such file" in gone["reason"]

    assert {k: summary[k] for k in ("files", "clean", "warnings", "errors", "refused", "failed")} == {
        "files": 6, "clean": 0, "warnings": 4, "errors": 1, "refused": 1, "failed": 1}
    assert summary["workers"] == 2 and summary["files_per_second"] > 0
    assert summary["failures"] == [{"path": "guide/gone.html", "reason": gone["reason"]}]

    assert "vemo batch: 6 files in" in run.stdout
    assert "clean 0, warnings 4, errors 1 (1 not written), failed 1" in run.stdout
    assert "  guide/gone.html: cannot read:" in run.stdout


@pytest.mark.parametrize(
    "arguments, complaint",
    [
        (["--no-such-option", "1"], "unknown option 'no-such-option'"),
        (["--wrap", "wide"], "bad value 'wide' for option 'wrap'"),
        (["--wrap"], "--wrap needs a value"),
        (["--workers", "0"], "--workers must be at least 1"),
        (["stray"], "unrecognized arguments: stray"),
        (["--config", "absent.conf"], "cannot read configuration file 'absent.conf'"),
        (["--scheduler", "tcp://127.0.0.1:9"], "cannot reach the scheduler tcp://127.0.0.1:9"),
    ],
)
def test_bad_command_lines_stop_before_any_work(tmp_path: Path, arguments: list[str], complaint: str) -> None:
    (tmp_path / "src").mkdir()
    run = subprocess.run(
        [sys.executable, "-m", "vemo.batch", str(tmp_path / "src"), str(tmp_path / "dest"), *arguments],
        capture_output=True, text=True, timeout=60,
    )
    assert run.returncode == 2
    assert complaint in run.stderr
    assert not (tmp_path / "dest").exists()


def test_force_output_writes_documents_with_errors(tmp_path: Path) -> None:
    src, dest = tmp_path / "src", tmp_path / "dest"
    src.mkdir()
    (src / "bad.html").write_text(PAGE_WITH_ERRORS)
    run = subprocess.run(
        [sys.executable, "-m", "vemo.batch", str(src), str(dest), "--force-output", "yes", "--workers", "1",
         "--json", "-"],
        capture_output=True, text=True, timeout=240,
    )
    assert run.returncode == 0, run.stderr
    records = [json.loads(line) for line in run.stdout.splitlines()]
    assert (records[0]["status"], records[0]["written"]) == ("errors", True)
    assert (records[-1]["errors"], records[-1]["refused"]) == (1, 0)
    assert "<p>unknown element</p>" in (dest / "bad.html").read_text()
    assert "vemo batch: 1 files" in run.stderr


def test_atomic_write_replaces_whole_files_with_plain_permissions(tmp_path: Path) -> None:
    target = tmp_path / "a" / "b" / "page.html"
    batch.write_atomically(target, b"first")
    batch.write_atomically(target, b"second")
    assert target.read_bytes() == b"second"
    assert sorted(p.name for p in target.parent.iterdir()) == ["page.html"]
    umask = os.umask(0)
    os.umask(umask)
    assert stat.S_IMODE(target.stat().st_mode) == 0o666 & ~umask

    # A failed write leaves the old file and no temporary one behind.
    with pytest.raises(TypeError):
        batch.write_atomically(target, None)  # type: ignore[arg-type]
    assert target.read_bytes() == b"second"
    assert sorted(p.name for p in target.parent.iterdir()) == ["page.html"]


def test_inputs_are_found_by_suffix_and_skip_the_destination(tmp_path: Path) -> None:
    for name in ["a.html", "B.HTM", "c/d.xhtml", "c/e.txt", "out/old.html"]:
        (tmp_path / name).parent.mkdir(parents=True, exist_ok=True)
        (tmp_path / name).write_text("x")
    found = batch.find_inputs(tmp_path, batch.DEFAULT_SUFFIXES, exclude=(tmp_path / "out").resolve())
    assert found == ["B.HTM", "a.html", "c/d.xhtml"]
    assert batch.find_inputs(tmp_path, [".txt"]) == ["c/e.txt"]


def test_a_chunk_that_fails_whole_is_retried_file_by_file(tmp_path: Path, monkeypatch) -> None:
    distributed = pytest.importorskip("distributed")
    src, dest = tmp_path / "src", tmp_path / "dest"
    src.mkdir()
    names = [f"page{n}.html" for n in range(6)]
    for name in names:
        (src / name).write_text(f"<title>{name}</title><p>x")
    real = batch.repair_chunk

    def dies_on_page3(items, options):
        # Stands for a worker lost while repairing page3: the whole task fails.
        if any(path == "page3.html" for path, _data in items):
            raise RuntimeError("worker lost")
        return real(items, options)

    monkeypatch.setattr(batch, "repair_chunk", dies_on_page3)
    seen: list[batch.FileOutcome] = []
    with distributed.Client(processes=False, n_workers=1, threads_per_worker=2, dashboard_address=None) as client:
        run = batch._Run(client, src, dest, (), seen.append, shared_files=False)
        run.run(names, chunk_size=3, in_flight=2)
    assert sorted(o.path for o in seen) == names
    failed = [o for o in seen if o.status == batch.FAILED]
    assert [(o.path, o.reason) for o in failed] == [("page3.html", "RuntimeError: worker lost")]
    assert sorted(p.name for p in dest.iterdir()) == sorted(set(names) - {"page3.html"})
    assert (run.summary.files, run.summary.failed, run.summary.warnings) == (6, 1, 5)
