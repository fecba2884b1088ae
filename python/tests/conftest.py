"""Shared fixtures: the loaded library and the command line to compare with."""

from __future__ import annotations

import os
import shutil
from pathlib import Path

import sys

import pytest

try:
    import vemo
except ImportError:  # not installed: test the package beside these tests
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
    import vemo

# The batch command runs in child processes; they must load this same copy.
os.environ["PYTHONPATH"] = os.pathsep.join(
    filter(None, [str(Path(vemo.__file__).resolve().parents[1]), os.environ.get("PYTHONPATH")])
)

BROKEN_PAGE = """<html>
<title>A broken page
<body>
<h1>Welcome</h2>
<p>Some <b>bold and <i>italic</b> text.
<ul><li>one<li>two</ul>
</body>
"""

# An unknown element is an error, so the page is not written unless forced.
PAGE_WITH_ERRORS = "<title>x</title><p><xyz>unknown element</xyz>"


@pytest.fixture(scope="session", autouse=True)
def library_loaded() -> None:
    """Fails every test at once, with the paths tried, when the library cannot be found."""
    try:
        vemo.version()
    except vemo.LibraryNotFoundError as error:
        pytest.exit(f"set VEMO_LIBRARY to the built libvemo.so\n{error}", returncode=3)


@pytest.fixture(scope="session")
def vemo_binary() -> str:
    """The command line built with the library: VEMO_BINARY, or vemo on PATH."""
    found = os.environ.get("VEMO_BINARY") or shutil.which("vemo")
    if not found or not Path(found).is_file():
        pytest.skip("the vemo command line is needed: set VEMO_BINARY")
    return found
