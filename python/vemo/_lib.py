"""Finding and loading the Vemo shared library, and declaring its functions."""

from __future__ import annotations

import ctypes
import ctypes.util
import os
import sys
import threading
from pathlib import Path

__all__ = ["LibraryNotFoundError", "load", "MESSAGE_FN", "WRITE_FN"]

ENV_VARIABLE = "VEMO_LIBRARY"

# How many folders above the package are searched: an install under
# PREFIX/lib/python3/dist-packages/vemo keeps the library in PREFIX/lib.
_ANCESTORS = 3


class LibraryNotFoundError(ImportError):
    """Raised when no usable Vemo shared library can be loaded.

    ``tried`` lists every path or name that was attempted, with the reason
    each one failed.
    """

    def __init__(self, tried: list[tuple[str, str]]) -> None:
        self.tried = list(tried)
        lines = [
            "cannot load the Vemo shared library; set "
            f"{ENV_VARIABLE} to its path. Tried:"
        ]
        lines += [f"  {where}: {why}" for where, why in self.tried]
        super().__init__("\n".join(lines))


MESSAGE_FN = ctypes.CFUNCTYPE(
    None, ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_char_p
)
WRITE_FN = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(ctypes.c_char), ctypes.c_size_t)

_doc = ctypes.c_void_p
_text = ctypes.c_char_p
_int = ctypes.c_int
_uint = ctypes.c_uint

# name: (result type, argument types)
_PROTOTYPES: dict[str, tuple[object, list[object]]] = {
    "vemo_version": (_text, []),
    "vemo_create": (_doc, []),
    "vemo_release": (None, [_doc]),
    "vemo_set_option": (_int, [_doc, _text, _text]),
    "vemo_get_option": (_text, [_doc, _text]),
    "vemo_option_name": (_text, [_int]),
    "vemo_option_type": (_text, [_text]),
    "vemo_option_default": (_text, [_text]),
    "vemo_option_description": (_text, [_text]),
    "vemo_load_config": (_int, [_doc, _text]),
    "vemo_set_message_callback": (_int, [_doc, MESSAGE_FN, ctypes.c_void_p]),
    "vemo_parse_string": (_int, [_doc, ctypes.c_char_p, ctypes.c_size_t]),
    "vemo_parse_file": (_int, [_doc, _text]),
    "vemo_repair": (_int, [_doc]),
    "vemo_diagnose": (_int, [_doc]),
    "vemo_save_string": (
        _int,
        [_doc, ctypes.POINTER(ctypes.POINTER(ctypes.c_char)), ctypes.POINTER(ctypes.c_size_t)],
    ),
    "vemo_save_file": (_int, [_doc, _text]),
    "vemo_save_callback": (_int, [_doc, WRITE_FN, ctypes.c_void_p]),
    "vemo_free": (None, [ctypes.c_void_p]),
    "vemo_messages": (_text, [_doc]),
    "vemo_error_count": (_uint, [_doc]),
    "vemo_warning_count": (_uint, [_doc]),
    "vemo_access_count": (_uint, [_doc]),
    "vemo_status": (_int, [_doc]),
    "vemo_result_text": (_text, [_int]),
}


def _file_names() -> list[str]:
    if sys.platform == "win32":
        return ["vemo.dll", "libvemo.dll"]
    if sys.platform == "darwin":
        return ["libvemo.dylib"]
    return ["libvemo.so"]


def _candidates_in(folder: Path) -> list[Path]:
    """Library files in one folder: the plain name first, then versioned ones."""
    found: list[Path] = []
    for name in _file_names():
        found.append(folder / name)
        if sys.platform not in ("win32", "darwin"):
            # Only the versioned files exist when the development link is absent.
            found += sorted(folder.glob(name + ".*"), key=lambda p: (-len(p.name), p.name))
    return found


def _declare(library: ctypes.CDLL) -> None:
    missing = []
    for name, (restype, argtypes) in _PROTOTYPES.items():
        try:
            function = getattr(library, name)
        except AttributeError:
            missing.append(name)
            continue
        function.restype = restype
        function.argtypes = argtypes
    if missing:
        raise OSError("not a complete Vemo library; missing " + ", ".join(missing))


def _try(where: str, tried: list[tuple[str, str]]) -> ctypes.CDLL | None:
    try:
        library = ctypes.CDLL(where)
        _declare(library)
        return library
    except OSError as error:
        tried.append((where, str(error) or "cannot be loaded"))
        return None


def find(package_dir: Path | None = None) -> ctypes.CDLL:
    """Loads the library: VEMO_LIBRARY, then next to the package, then the system's path.

    A set VEMO_LIBRARY is taken as the one wanted: when it cannot be loaded
    nothing else is tried, so that a wrong setting is not hidden by another
    copy of the library.
    """
    tried: list[tuple[str, str]] = []
    explicit = os.environ.get(ENV_VARIABLE)
    if explicit:
        library = _try(explicit, tried)
        if library is None:
            raise LibraryNotFoundError(tried)
        return library

    folder = (package_dir or Path(__file__).resolve().parent)
    folders = [folder, *list(folder.parents)[:_ANCESTORS]]
    for place in folders:
        for path in _candidates_in(place):
            if path.is_file():
                library = _try(str(path), tried)
                if library is not None:
                    return library
            elif path.name in _file_names():
                tried.append((str(path), "no such file"))

    names = []
    found = ctypes.util.find_library("vemo")
    if found:
        names.append(found)
    names += [n for n in _file_names() if n not in names]
    for name in names:
        library = _try(name, tried)
        if library is not None:
            return library
    raise LibraryNotFoundError(tried)


_loaded: ctypes.CDLL | None = None
_lock = threading.Lock()


def load() -> ctypes.CDLL:
    """The process's one loaded library, found on first use."""
    global _loaded
    with _lock:
        if _loaded is None:
            _loaded = find()
        return _loaded
