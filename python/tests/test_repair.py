"""One-shot repairs: output, messages, status, options and encodings."""

from __future__ import annotations

import pytest

import vemo
from conftest import BROKEN_PAGE

UNKNOWN_TAG = "<p><xyz>a</xyz>"  # an unknown element is an error


def test_broken_page_is_repaired_with_positioned_messages() -> None:
    result = vemo.repair(BROKEN_PAGE, newline="LF")

    assert result.status is vemo.Status.WARNINGS
    assert (result.error_count, result.warning_count) == (0, len(
        [m for m in result.messages if m.level == vemo.Level.WARNING]))
    assert "<h1>Welcome</h1>" in result.output
    assert "<title>A broken page</title>" in result.output
    assert "<li><i>one</i></li>" in result.output and "\r" not in result.output

    found = {(m.code, m.line, m.column, m.text) for m in result.messages}
    assert (7, 2, 1, "missing </title> before <body>") in found
    assert (8, 4, 12, "discarding unexpected </h2>") in found
    unplaced = next(m for m in result.messages if m.code == 44)
    assert (unplaced.level, unplaced.line, unplaced.column) == (vemo.Level.WARNING, 0, 0)
    assert str(unplaced) == "Warning: missing <!DOCTYPE> declaration"
    assert "line 4 column 12 - Warning: discarding unexpected </h2>" in result.report


@pytest.mark.parametrize(
    "source, status, errors",
    [
        (
            '<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4.01//EN" "http://www.w3.org/TR/html4/strict.dtd">'
            "<html><head><title>t</title></head><body><p>x</p></body></html>",
            vemo.Status.CLEAN,
            0,
        ),
        ("<title>t</title><p>x", vemo.Status.WARNINGS, 0),
        (UNKNOWN_TAG, vemo.Status.ERRORS, 1),
    ],
)
def test_status_values(source: str, status: vemo.Status, errors: int) -> None:
    result = vemo.repair(source)
    assert result.status is status
    assert result.error_count == errors
    assert result.ok == (status != vemo.Status.ERRORS)
    assert (result.output is None) == (status == vemo.Status.ERRORS)


def test_errors_refuse_output_unless_forced() -> None:
    refused = vemo.repair(UNKNOWN_TAG)
    assert refused.output is None
    error = next(m for m in refused.messages if m.level == vemo.Level.ERROR)
    assert (error.code, error.line, error.column) == (22, 1, 4)
    assert error.text == "<xyz> is not recognized!"

    forced = vemo.repair(UNKNOWN_TAG, force_output=True)
    assert forced.status is vemo.Status.ERRORS
    assert "<p>a</p>" in forced.output


def test_markup_off_writes_nothing() -> None:
    result = vemo.repair("<title>t</title><p>x", markup=False)
    assert result.output is None and result.status is vemo.Status.WARNINGS


def test_good_options_change_the_output() -> None:
    page = "<title>t</title><p>" + "word " * 40 + "<br>end"
    plain = vemo.repair(page, newline="LF").output
    styled = vemo.repair(
        page,
        output_xhtml=True,
        wrap=30,
        indent="auto",
        uppercase_tags=False,
        new_blocklevel_tags=["section", "nav"],
        newline="LF",
    ).output
    assert "<br>" in plain and "<br />" in styled
    assert "<html xmlns=" in styled
    def widest(text: str) -> int:
        return max(len(line) for line in text.splitlines() if "word" in line)

    assert widest(styled) <= 30 < widest(plain)
    assert "\n  <p>word" in styled  # indented under body
    # A name spelled with dashes is taken as well.
    assert "<BR>" in vemo.repair(page, **{"uppercase-tags": True}).output


def test_declared_tags_are_known() -> None:
    page = "<title>t</title><gizmo><p>x</p></gizmo>"
    assert vemo.repair(page).status is vemo.Status.ERRORS
    result = vemo.repair(page, new_blocklevel_tags=["gizmo", "widget"])
    assert result.status is not vemo.Status.ERRORS
    assert "<gizmo>" in result.output


@pytest.mark.parametrize(
    "options, message",
    [
        ({"no_such_option": 1}, "unknown option 'no_such_option'"),
        ({"wrap": "seventy"}, "bad value 'seventy' for option 'wrap'"),
        ({"indent": "sideways"}, "bad value 'sideways' for option 'indent'"),
        ({"output_xhtml": "perhaps"}, "bad value 'perhaps' for option 'output_xhtml'"),
        ({"char_encoding": "klingon"}, "bad value 'klingon' for option 'char_encoding'"),
        ({"doctype_mode": "strict"}, "option 'doctype_mode' is set by the engine"),
    ],
)
def test_bad_options_raise_value_error_naming_the_option(options: dict, message: str) -> None:
    with pytest.raises(ValueError, match=message):
        vemo.repair("<p>x", **options)


def test_values_python_cannot_express_raise_type_error() -> None:
    with pytest.raises(TypeError):
        vemo.repair("<p>x", wrap=7.5)
    with pytest.raises(TypeError):
        vemo.repair(12)  # type: ignore[arg-type]


# Each source holds "café ü" in some form; ascii output writes the letters as entities.
@pytest.mark.parametrize(
    "source, options",
    [
        ("<title>t</title><p>café ü", {}),
        ("<title>t</title><p>café ü".encode("latin-1"), {}),  # latin1 is the input default
        ("<title>t</title><p>café ü".encode("utf-8"), {"input_encoding": "utf8"}),
        ("<title>t</title><p>café ü".encode("cp1252"), {"input_encoding": "win1252"}),
        ("\ufeff<title>t</title><p>café ü".encode("utf-16-le"), {}),  # the mark names the encoding
        ("\ufeff<title>t</title><p>café ü".encode("utf-8"), {}),
    ],
)
def test_bytes_and_str_in_several_encodings(source: str | bytes, options: dict) -> None:
    result = vemo.repair(source, **options)
    assert result.status is vemo.Status.WARNINGS, result.report
    assert "caf&eacute; &uuml;" in result.output


def test_str_input_does_not_change_the_documents_input_encoding() -> None:
    with vemo.Document(input_encoding="latin1") as doc:
        assert "caf&eacute;" in doc.repair("<title>t</title><p>café").output
        assert doc.get_option("input-encoding") == "latin1"
        assert "caf&eacute;" in doc.repair("<title>t</title><p>café".encode("latin-1")).output


def test_multibyte_input_and_output_encodings() -> None:
    japanese = "<title>t</title><p>日本語のページ"
    as_utf8 = vemo.repair(japanese, output_encoding="utf8")
    assert isinstance(as_utf8.output, str) and "日本語のページ" in as_utf8.output

    # Shift_JIS and Big5 travel through unconverted: bytes in, the same bytes out.
    sjis = japanese.encode("shift_jis")
    from_sjis = vemo.repair(sjis, char_encoding="shiftjis")
    assert isinstance(from_sjis.output, bytes) and sjis[-14:] in from_sjis.output

    # A str bound for such an encoding reaches the engine in it, not as UTF-8.
    for text, encoding, codec in [(japanese, "shiftjis", "shift_jis"), ("<title>t</title><p>中文頁面", "big5", "big5")]:
        out = vemo.repair(text, output_encoding=encoding).output
        assert isinstance(out, bytes) and text[-4:].encode(codec) in out, encoding
    with pytest.raises(UnicodeEncodeError):
        vemo.repair("<p>ü€ह", output_encoding="big5")

    as_latin1 = vemo.repair("<title>t</title><p>café", char_encoding="latin1")
    assert isinstance(as_latin1.output, bytes) and "café".encode("latin-1") in as_latin1.output


def test_version_and_option_listing() -> None:
    assert vemo.version().count(".") == 2
    listed = {info.name: info for info in vemo.options()}
    assert listed["wrap"].default == "68" and listed["wrap"].type == "Integer"
    assert listed["new-blocklevel-tags"].python_name == "new_blocklevel_tags"
    assert "unknown!" not in listed
