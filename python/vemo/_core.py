"""Documents, results and messages over the C interface."""

from __future__ import annotations

import ctypes
import enum
import os
import threading
from collections.abc import Iterable, Mapping
from dataclasses import dataclass, field
from typing import Union

from . import _lib

__all__ = [
    "Document",
    "Level",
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

Source = Union[str, bytes, bytearray, memoryview]
OptionValue = Union[bool, int, str, "os.PathLike[str]", Iterable[str], None]
PathArg = Union[str, "os.PathLike[str]"]

_E_NO_MEMORY = -12
_E_UNKNOWN_OPTION = -20
_E_BAD_VALUE = -21
_E_READ_ONLY = -23

# Output in these encodings is text Python can hold as str without loss.
_TEXT_ENCODINGS = ("utf8", "ascii")
# The engine carries these double-byte encodings through unconverted, so a
# str bound for one of them must reach it in that same encoding.
_PASS_THROUGH = {"shiftjis": "shift_jis", "big5": "big5"}


class Status(enum.IntEnum):
    """The document status: the worst kind of message counted."""

    CLEAN = 0
    WARNINGS = 1
    ERRORS = 2


class Level(enum.IntEnum):
    """The kind of a message."""

    INFO = 0
    WARNING = 1
    CONFIG = 2
    ACCESS = 3
    ERROR = 4
    DOCUMENT = 5


_LABELS = {
    Level.INFO: "Info: ",
    Level.WARNING: "Warning: ",
    Level.CONFIG: "Config: ",
    Level.ACCESS: "Access: ",
    Level.ERROR: "Error: ",
    Level.DOCUMENT: "Document: ",
}


@dataclass(frozen=True)
class Message:
    """One diagnostic: its number, kind, 1-based position (0 when it has none) and text."""

    code: int
    level: Level
    line: int
    column: int
    text: str

    def __str__(self) -> str:
        prefix = f"line {self.line} column {self.column} - " if self.line > 0 and self.column > 0 else ""
        return prefix + _LABELS.get(self.level, "") + self.text


@dataclass(frozen=True)
class Result:
    """What repairing one document gave.

    ``output`` is the repaired document: ``str`` when the output encoding is
    utf8 or ascii (bytes that are not UTF-8 are kept as surrogate escapes),
    ``bytes`` for any other output encoding, and ``None`` when nothing is
    written, as the command line writes nothing: the document has errors and
    ``force_output`` is off, or ``markup`` is off.
    """

    output: str | bytes | None
    messages: list[Message]
    status: Status
    error_count: int
    warning_count: int
    access_count: int = 0
    report: str = field(default="", repr=False)
    """The message lines as the command line prints them."""

    @property
    def ok(self) -> bool:
        """True when the document has no errors."""
        return self.status != Status.ERRORS


@dataclass(frozen=True)
class OptionInfo:
    """One configuration option: its name, type, default value and description."""

    name: str
    type: str
    default: str
    description: str

    @property
    def python_name(self) -> str:
        """The keyword-argument spelling: ``-`` replaced by ``_``."""
        return self.name.replace("-", "_")


class VemoError(RuntimeError):
    """An operation of the library failed (not the document: a failure of the operation)."""

    def __init__(self, code: int, operation: str) -> None:
        self.code = code
        text = _lib.load().vemo_result_text(code).decode("ascii", "replace")
        super().__init__(f"{operation} failed: {text} ({code})")


def version() -> str:
    """The library's version, e.g. ``"1.0.0"``."""
    return _lib.load().vemo_version().decode("ascii", "replace")


def options() -> list[OptionInfo]:
    """Every configuration option the library knows, in its fixed order."""
    lib = _lib.load()
    found = []
    index = 0
    while True:
        name = lib.vemo_option_name(index)
        if name is None:
            return found
        found.append(
            OptionInfo(
                name.decode("ascii"),
                (lib.vemo_option_type(name) or b"").decode("ascii", "replace"),
                (lib.vemo_option_default(name) or b"").decode("utf-8", "replace"),
                (lib.vemo_option_description(name) or b"").decode("utf-8", "replace"),
            )
        )
        index += 1


def option_text(value: OptionValue) -> str:
    """The configuration-file text for a Python value.

    True and False are "yes" and "no", a list of names is comma-separated,
    and None is the empty text, which clears a text option.
    """
    if value is None:
        return ""
    if isinstance(value, bool):
        return "yes" if value else "no"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, str):
        return value
    if isinstance(value, os.PathLike):
        return os.fspath(value)
    if isinstance(value, Iterable) and not isinstance(value, (bytes, bytearray, Mapping)):
        items = list(value)
        if all(isinstance(item, str) for item in items):
            return ", ".join(items)
    raise TypeError(f"cannot give an option the value {value!r}")


def _config_name(name: str) -> str:
    return name.replace("_", "-")


def _raise_for(code: int, operation: str) -> None:
    if code == _E_NO_MEMORY:
        raise MemoryError(f"{operation}: out of memory")
    raise VemoError(code, operation)


def _collector(box: list[list[Message]]):
    def on_message(_context: object, code: int, level: int, line: int, column: int, text: bytes) -> None:
        try:
            kind = Level(level)
        except ValueError:
            kind = level  # a level this package does not know yet: keep the number
        box[0].append(Message(code, kind, line, column, (text or b"").decode("utf-8", "replace")))

    return on_message


class Document:
    """A library document that keeps its options over many inputs.

    Options given here (as keyword arguments named like the configuration
    options, ``_`` for ``-``) or through :meth:`set_option` apply to every
    later :meth:`repair`. Each repair starts from those options again, so
    one document repairs many inputs exactly as fresh documents would.

    A document may be used by one thread at a time (calls are serialised
    by a lock); use one document per thread for parallel work. Close it
    with :meth:`close` or a ``with`` block; it is also released when
    collected.
    """

    def __init__(
        self, config: PathArg | None = None, *, collect_messages: bool = True, **option_values: OptionValue
    ) -> None:
        """Creates the document, loads ``config`` if given, then sets ``option_values``.

        With ``collect_messages`` off, results carry no :class:`Message`
        records (the counts and ``report`` are still there), which saves
        time when only the output matters.
        """
        self._lib = _lib.load()
        self._lock = threading.Lock()
        # The callback appends to the list in this box, which each repair
        # replaces; it holds no reference to the document, so that a
        # document no longer used is released at once.
        self._box: list[list[Message]] = [[]]
        self._handle: int | None = self._lib.vemo_create()
        if not self._handle:
            self._handle = None
            raise MemoryError("vemo_create: out of memory")
        self._callback = None
        if collect_messages:
            self._callback = _lib.MESSAGE_FN(_collector(self._box))
            self._lib.vemo_set_message_callback(self._handle, self._callback, None)
        try:
            if config is not None:
                self.load_config(config)
            self.set_options(**option_values)
        except BaseException:
            self.close()
            raise

    def _doc(self) -> int:
        if self._handle is None:
            raise ValueError("the document is closed")
        return self._handle

    def close(self) -> None:
        """Releases the library's document; later calls raise ValueError. Closing twice is harmless."""
        handle, self._handle = getattr(self, "_handle", None), None
        if handle is not None:
            self._lib.vemo_release(handle)

    @property
    def closed(self) -> bool:
        return self._handle is None

    def __enter__(self) -> Document:
        self._doc()
        return self

    def __exit__(self, *_exc: object) -> None:
        self.close()

    def __del__(self) -> None:
        self.close()

    def set_option(self, name: str, value: OptionValue) -> None:
        """Sets one option; ``ValueError`` names the option when it is unknown or the value is bad."""
        text = option_text(value)
        with self._lock:
            result = self._lib.vemo_set_option(
                self._doc(), _config_name(name).encode("ascii", "replace"), text.encode("utf-8")
            )
        if result == _E_UNKNOWN_OPTION:
            raise ValueError(f"unknown option {name!r}")
        if result == _E_BAD_VALUE:
            raise ValueError(f"bad value {value!r} for option {name!r}")
        if result == _E_READ_ONLY:
            raise ValueError(f"option {name!r} is set by the engine itself and cannot be given")
        if result != 0:
            _raise_for(result, f"setting option {name!r}")

    def set_options(self, **option_values: OptionValue) -> None:
        """Sets several options, in the order given."""
        for name, value in option_values.items():
            self.set_option(name, value)

    def get_option(self, name: str) -> str:
        """The current value of an option as configuration text (``"72"``, ``"yes"``, ``"auto"``)."""
        with self._lock:
            value = self._lib.vemo_get_option(self._doc(), _config_name(name).encode("ascii", "replace"))
        if value is None:
            raise ValueError(f"unknown option {name!r}")
        return value.decode("utf-8", "replace")

    def load_config(self, path: PathArg) -> None:
        """Reads a configuration file of ``name: value`` lines.

        ``OSError`` when it cannot be read; ``ValueError`` when a line named
        an unknown option or gave a bad value (the other lines still apply).
        """
        with self._lock:
            doc = self._doc()
            before = self._lib.vemo_messages(doc) or b""
            result = self._lib.vemo_load_config(doc, os.fsencode(path))
            after = self._lib.vemo_messages(doc) or b""
        if result == 1:
            added = after[len(before) :] if after.startswith(before) else after
            problems = [line for line in added.decode("utf-8", "replace").splitlines() if line.strip()]
            detail = "; ".join(problems) or "a line was refused"
            raise ValueError(f"configuration file {os.fspath(path)!r}: {detail}")
        if result < 0:
            if result == -2:
                raise OSError(f"cannot read configuration file {os.fspath(path)!r}")
            _raise_for(result, "loading the configuration")

    def changed_options(self) -> dict[str, str]:
        """The options whose value differs from the built-in default, as configuration text."""
        changed = {}
        for info in options():
            value = self.get_option(info.name)
            if value != info.default:
                changed[info.name] = value
        return changed

    def repair(self, source: Source) -> Result:
        """Parses, repairs, diagnoses and writes one document, as the command line does.

        ``bytes`` are decoded by the input-encoding option (a byte-order
        mark overrides it); ``str`` is passed as UTF-8 with the input
        encoding set to match, for this input only. (Under a shiftjis or
        big5 output encoding, which the engine carries through without
        converting, a ``str`` is passed in that encoding instead.)
        """
        if not isinstance(source, (str, bytes, bytearray, memoryview)):
            raise TypeError(f"source must be str or bytes, not {type(source).__name__}")
        with self._lock:
            self._doc()
            if not isinstance(source, str):
                return self._repair(bytes(source), None)
            encoding = self._option(b"output-encoding")
            if encoding in _PASS_THROUGH:
                # UnicodeEncodeError (a ValueError) names a character the
                # output encoding cannot hold.
                return self._repair(source.encode(_PASS_THROUGH[encoding]), encoding)
            return self._repair(source.encode("utf-8", "surrogatepass"), "utf8")

    def _option(self, name: bytes) -> str:
        value = self._lib.vemo_get_option(self._handle, name)
        return (value or b"").decode("ascii", "replace")

    def _repair(self, data: bytes, input_encoding: str | None) -> Result:
        lib = self._lib
        doc = self._doc()
        messages: list[Message] = []
        self._box[0] = messages
        writes = self._option(b"markup") == "yes"
        forced = self._option(b"force-output") == "yes"
        encoding = self._option(b"output-encoding")
        saved_input_encoding = None
        if input_encoding is not None:
            saved_input_encoding = self._option(b"input-encoding")
            if lib.vemo_set_option(doc, b"input-encoding", input_encoding.encode("ascii")) != 0:
                raise VemoError(_E_BAD_VALUE, "setting the input encoding")
        try:
            status = lib.vemo_parse_string(doc, data, len(data))
            if status >= 0:
                status = lib.vemo_repair(doc)
            if status >= 0:
                status = lib.vemo_diagnose(doc)
            if status < 0:
                _raise_for(status, "repairing the document")
            # Saving also puts back the options the engine changed for this
            # input, so it runs even when its bytes are not wanted.
            out = ctypes.POINTER(ctypes.c_char)()
            length = ctypes.c_size_t(0)
            saved = lib.vemo_save_string(doc, ctypes.byref(out), ctypes.byref(length))
            if saved < 0:
                _raise_for(saved, "writing the document")
            try:
                raw = ctypes.string_at(out, length.value) if out else b""
            finally:
                lib.vemo_free(out)
        finally:
            if saved_input_encoding is not None:
                lib.vemo_set_option(doc, b"input-encoding", saved_input_encoding.encode("ascii"))

        output: str | bytes | None = None
        if writes and (status <= Status.WARNINGS or forced):
            output = raw.decode("utf-8", "surrogateescape") if encoding in _TEXT_ENCODINGS else raw
        report = (lib.vemo_messages(doc) or b"").decode("utf-8", "replace")
        return Result(
            output=output,
            messages=messages,
            status=Status(lib.vemo_status(doc)),
            error_count=lib.vemo_error_count(doc),
            warning_count=lib.vemo_warning_count(doc),
            access_count=lib.vemo_access_count(doc),
            report=report,
        )

    def repair_file(self, path: PathArg) -> Result:
        """Repairs the file's bytes as :meth:`repair` does; ``OSError`` when it cannot be read."""
        with open(path, "rb") as file:
            data = file.read()
        return self.repair(data)


def repair(source: Source, **option_values: OptionValue) -> Result:
    """Repairs one document with the given options on a fresh :class:`Document`.

    For example ``vemo.repair(page, output_xhtml=True, wrap=72).output``.
    """
    with Document(**option_values) as doc:
        return doc.repair(source)


def repair_file(path: PathArg, config: PathArg | None = None, **option_values: OptionValue) -> Result:
    """Repairs the named file with the given options (and configuration file, if any)."""
    with Document(config, **option_values) as doc:
        return doc.repair_file(path)
