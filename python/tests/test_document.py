"""Reusing documents, configuration files, threads and finding the library."""

from __future__ import annotations

import os
import shutil
import subprocess
import sys
import threading
from pathlib import Path

import pytest

import vemo
from conftest import BROKEN_PAGE

XHTML_WITH_ERROR = (
    '<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN" '
    '"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd">\n'
    '<html xmlns="http://www.w3.org/1999/xhtml"><head><title>t</title></head>'
    "<body><p><xyz>x</xyz></p></body></html>"
)
PLAIN_PAGE = "<title>t</title><p>Some <b>bold</b> text<br>more"


def test_document_reuse_gives_what_fresh_documents_give() -> None:
    sources = [BROKEN_PAGE, XHTML_WITH_ERROR, PLAIN_PAGE, "<p><xyz>a", BROKEN_PAGE.encode("latin-1")]
    with vemo.Document(wrap=40, newline="LF") as doc:
        reused = [doc.repair(source) for source in sources]
    fresh = [vemo.repair(source, wrap=40, newline="LF") for source in sources]
    for again, alone in zip(reused, fresh):
        assert again.output == alone.output
        assert again.messages == alone.messages
        assert (again.status, again.error_count, again.warning_count) == (
            alone.status, alone.error_count, alone.warning_count)
    # Counts start again at each input: the clean-ish page after the bad one has no errors.
    assert reused[1].error_count >= 1 and reused[2].error_count == 0
    assert "<br>" in reused[2].output  # not switched to XHTML by the page before it


def test_document_options_and_config_file(tmp_path: Path) -> None:
    config = tmp_path / "vemo.conf"
    config.write_text("wrap: 50\nindent: auto\nnew-inline-tags: gizmo\n")
    with vemo.Document(config, uppercase_tags=True) as doc:
        assert doc.get_option("wrap") == "50"
        assert doc.get_option("indent") == "auto"
        assert doc.get_option("uppercase_tags") == "yes"
        assert doc.changed_options()["new-inline-tags"] == "gizmo"
        doc.set_option("wrap", 60)
        assert doc.get_option("WRAP") == "60"
        assert "<P><GIZMO>x</GIZMO>" in doc.repair("<title>t</title><p><gizmo>x</gizmo>").output
        with pytest.raises(ValueError, match="unknown option 'colour'"):
            doc.get_option("colour")
        doc.set_option("alt_text", "a picture")
        assert doc.get_option("alt-text") == "a picture"
        doc.set_option("alt_text", None)  # clears a text option
        assert doc.get_option("alt-text") == ""

    bad = tmp_path / "bad.conf"
    bad.write_text("wrap: 50\nno-such-thing: 1\n")
    with pytest.raises(ValueError, match="no-such-thing"):
        vemo.Document(bad)
    with pytest.raises(OSError):
        vemo.Document(tmp_path / "missing.conf")


def test_closed_document_refuses_work() -> None:
    doc = vemo.Document()
    with doc:
        pass
    assert doc.closed
    doc.close()  # twice is harmless
    with pytest.raises(ValueError, match="closed"):
        doc.repair("<p>x")
    with pytest.raises(ValueError, match="closed"):
        doc.set_option("wrap", 1)


def test_repair_file(tmp_path: Path) -> None:
    page = tmp_path / "page.html"
    page.write_bytes("<title>t</title><p>café".encode("latin-1"))
    result = vemo.repair_file(page, output_encoding="utf8")
    assert "café" in result.output
    with pytest.raises(FileNotFoundError):
        vemo.repair_file(tmp_path / "absent.html")


def test_many_threads_each_with_its_own_document() -> None:
    pages = [BROKEN_PAGE, PLAIN_PAGE, XHTML_WITH_ERROR, "<p><xyz>a" * 50, BROKEN_PAGE * 20]
    expected = [vemo.repair(p, newline="LF") for p in pages]
    failures: list[str] = []
    start = threading.Barrier(8)

    def work(seed: int) -> None:
        start.wait()
        with vemo.Document(newline="LF") as doc:
            for round_ in range(30):
                index = (seed + round_) % len(pages)
                got = doc.repair(pages[index])
                want = expected[index]
                if (got.output, got.messages, got.status) != (want.output, want.messages, want.status):
                    failures.append(f"thread {seed} round {round_} page {index}")

    threads = [threading.Thread(target=work, args=(n,)) for n in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []


def test_one_document_shared_by_threads_stays_consistent() -> None:
    # Calls are serialised, so each result is whole even when threads share a document.
    want = vemo.repair(BROKEN_PAGE)
    results: list[vemo.Result] = []
    with vemo.Document() as doc:
        threads = [threading.Thread(target=lambda: results.append(doc.repair(BROKEN_PAGE))) for _ in range(6)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    assert all(r.output == want.output and r.messages == want.messages for r in results)


def _import_in_child(package_parent: Path, library: str | None, cwd: Path) -> subprocess.CompletedProcess:
    env = {k: v for k, v in os.environ.items() if k not in ("VEMO_LIBRARY", "LD_LIBRARY_PATH")}
    env["PYTHONPATH"] = str(package_parent)
    if library is not None:
        env["VEMO_LIBRARY"] = library
    code = "import vemo, sys; print(vemo.version()); print(vemo.repair('<p>x').status.name)"
    return subprocess.run([sys.executable, "-c", code], env=env, cwd=cwd, capture_output=True, text=True)


@pytest.fixture()
def package_copy(tmp_path: Path) -> Path:
    """A copy of the package alone, so that no library lies next to it."""
    parent = tmp_path / "site"
    shutil.copytree(Path(vemo.__file__).parent, parent / "vemo", ignore=shutil.ignore_patterns("*.so*"))
    return parent


def _library_path() -> str:
    import ctypes

    from vemo import _lib

    handle = _lib.load()
    path = os.environ.get("VEMO_LIBRARY")
    if path:
        return path
    # The library was found some other way; ask the loader where it came from.
    for line in Path("/proc/self/maps").read_text().splitlines():
        if "libvemo" in line:
            return line.split()[-1]
    raise AssertionError(f"cannot tell where {handle} came from {ctypes}")


def test_library_that_cannot_be_found_names_the_paths_tried(package_copy: Path, tmp_path: Path) -> None:
    missing = tmp_path / "nowhere" / "libvemo.so"
    child = _import_in_child(package_copy, str(missing), tmp_path)
    assert child.returncode != 0
    assert "LibraryNotFoundError" in child.stderr
    assert str(missing) in child.stderr and "VEMO_LIBRARY" in child.stderr

    if shutil.which("ldconfig") and "libvemo" in subprocess.run(
        ["ldconfig", "-p"], capture_output=True, text=True
    ).stdout:
        pytest.skip("a libvemo is installed system-wide, so the search cannot fail")
    child = _import_in_child(package_copy, None, tmp_path)
    assert child.returncode != 0
    assert str(package_copy / "vemo" / "libvemo.so") in child.stderr
    assert str(package_copy / "libvemo.so") in child.stderr
    assert "libvemo.so: " in child.stderr  # the system's path, by name


def test_library_next_to_the_package_is_found(package_copy: Path, tmp_path: Path) -> None:
    shutil.copy(_library_path(), package_copy / "vemo" / "libvemo.so.1")
    child = _import_in_child(package_copy, None, tmp_path)
    assert child.returncode == 0, child.stderr
    assert child.stdout.split() == [vemo.version(), "WARNINGS"]


def test_a_document_no_longer_referenced_is_released_at_once() -> None:
    import gc
    import weakref

    gc.disable()
    try:
        doc = vemo.Document()
        doc.repair("<p>x")
        gone = weakref.ref(doc)
        del doc
        assert gone() is None  # freed by reference counting, not left to the cycle collector
    finally:
        gc.enable()
