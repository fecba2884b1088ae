"""Repair HTML, XHTML and XML from Python through the Vemo shared library.

    import vemo
    result = vemo.repair("<title>t</title><p>Some <b>bold", output_xhtml=True)
    result.output        # the repaired document (None when it had errors)
    result.messages      # Message records with code, level, line, column, text
    result.status        # Status.CLEAN, Status.WARNINGS or Status.ERRORS

The library is found through the environment variable VEMO_LIBRARY (its
path), then next to this package, then on the system's library path.
"""

from ._core import (
    Document,
    Level,
    Message,
    OptionInfo,
    Result,
    Status,
    VemoError,
    options,
    repair,
    repair_file,
    version,
)
from ._lib import LibraryNotFoundError

__all__ = [
    "Document",
    "Level",
    "LibraryNotFoundError",
    "Message",
    "OptionInfo",
    "Result",
    "Status",
    "VemoError",
    "options",
    "repair",
    "repair_file",
    "version",
]

__version__ = "1.0.0"
