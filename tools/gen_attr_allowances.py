#!/usr/bin/env python3
"""Writes src/dict/attr_allowances.cpp: for every standard element, the
attributes it accepts and the versions whose DTD declares each one, with
their declarations in src/dict/attr_allowances.h. Versions are written with
the names of the version bits and groups of src/dict/elements.h.

The DTDs are those of the Debian package w3c-sgml-lib. They are found through
`dpkg -L w3c-sgml-lib` unless --dtd-dir names the folder holding catalog.xml
and sgml.soc. Entities are resolved through those two catalogs.

  tools/gen_attr_allowances.py                 rewrite the generated file
  tools/gen_attr_allowances.py --check         exit 1 if the file is stale
  tools/gen_attr_allowances.py --report        also print where the fixed
                                               lists below differ from the DTDs

Exit status 77 means the DTDs are not installed (callers treat it as a skip).
"""

import argparse
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TAG_IDS = os.path.join(ROOT, "src", "dict", "tag_ids.h")
ATTR_IDS = os.path.join(ROOT, "src", "dict", "attr_ids.h")
ELEMENTS_H = os.path.join(ROOT, "src", "dict", "elements.h")
ELEMENTS_CPP = os.path.join(ROOT, "src", "dict", "elements.cpp")
OUTPUT = os.path.join(ROOT, "src", "dict", "attr_allowances.cpp")
SKIP = 77

# Version bit of each DTD, by the public identifier of its doctype.
VERSIONS = [
    (0x0001, "-//IETF//DTD HTML 2.0//EN"),
    (0x0002, "-//W3C//DTD HTML 3.2//EN"),
    (0x0004, "-//W3C//DTD HTML 4.0//EN"),
    (0x0008, "-//W3C//DTD HTML 4.0 Transitional//EN"),
    (0x0010, "-//W3C//DTD HTML 4.0 Frameset//EN"),
    (0x0020, "-//W3C//DTD HTML 4.01//EN"),
    (0x0040, "-//W3C//DTD HTML 4.01 Transitional//EN"),
    (0x0080, "-//W3C//DTD HTML 4.01 Frameset//EN"),
    (0x0100, "-//W3C//DTD XHTML 1.0 Strict//EN"),
    (0x0200, "-//W3C//DTD XHTML 1.0 Transitional//EN"),
    (0x0400, "-//W3C//DTD XHTML 1.0 Frameset//EN"),
    (0x0800, "-//W3C//DTD XHTML 1.1//EN"),
    (0x1000, "-//W3C//DTD XHTML Basic 1.0//EN"),
]

# Lists fixed by the program's own definition; they replace what the DTDs
# give for these elements.
FIXED_LISTS = {
    "br": {"class": 0x1FFC, "clear": 0x06DA, "id": 0x1FFC, "sdapref": 0x0001,
           "style": 0x0FFC, "title": 0x1FFC, "xmlns": 0x1800},
    "param": {"id": 0x1FFC, "name": 0x1FFE, "type": 0x1FFC, "value": 0x1FFE,
              "valuetype": 0x1FFC, "xmlns": 0x1800},
    "html": {"dir": 0x0FFC, "id": 0x0700, "lang": 0x07FC, "sdaform": 0x0001,
             "version": 0x18DB, "xml:lang": 0x1F00, "xmlns": 0x1F00},
}

# The package ships the 2010 editions of XHTML 1.1 and of the modules that
# XHTML Basic 1.0 uses. Their first editions, which the lists above follow,
# declared `xml:space` only on pre, script and style, had no `lang` in
# XHTML 1.1 and no `id` on html; those later additions are taken out again.
MODULAR = 0x1800
XML_SPACE_ELEMENTS = {"pre", "script", "style"}


def first_editions(found):
    for element, attrs in found.items():
        if "xml:space" in attrs and element not in XML_SPACE_ELEMENTS:
            attrs["xml:space"] &= ~MODULAR
        if "lang" in attrs:
            attrs["lang"] &= ~0x0800
        if element == "html" and "id" in attrs:
            attrs["id"] &= ~MODULAR
        for name in [a for a, v in attrs.items() if v == 0]:
            del attrs[name]


NAME_CHARS = re.compile(r"[A-Za-z0-9._:\-]")


def fail(message):
    print("gen_attr_allowances: " + message, file=sys.stderr)
    sys.exit(2)


def find_dtd_dir():
    try:
        out = subprocess.run(["dpkg", "-L", "w3c-sgml-lib"], capture_output=True, text=True,
                             check=False).stdout
    except OSError:
        return None
    for line in out.splitlines():
        if line.endswith("/catalog.xml") and os.path.isfile(line):
            folder = os.path.dirname(line)
            if os.path.isfile(os.path.join(folder, "sgml.soc")):
                return folder
    return None


class Catalog:
    """Public and system identifiers to files, from catalog.xml and sgml.soc."""

    def __init__(self, folder):
        self.public = {}
        self.system = {}
        self.read_xml(os.path.join(folder, "catalog.xml"), folder)
        self.read_soc(os.path.join(folder, "sgml.soc"), folder)

    def read_xml(self, path, folder):
        ns = "{urn:oasis:names:tc:entity:xmlns:xml:catalog}"
        for node in ET.parse(path).getroot().iter():
            uri = node.get("uri")
            if not uri:
                continue
            target = os.path.join(folder, uri)
            if node.tag == ns + "public":
                self.public.setdefault(node.get("publicId"), target)
            elif node.tag == ns + "system":
                self.system.setdefault(node.get("systemId"), target)

    def read_soc(self, path, folder):
        with open(path, encoding="latin-1") as f:
            text = re.sub(r"--.*?--", " ", f.read(), flags=re.S)
        tokens = re.findall(r'"[^"]*"|\'[^\']*\'|\S+', text)
        i = 0
        while i < len(tokens):
            word = tokens[i].upper()
            if word in ("PUBLIC", "SYSTEM") and i + 2 < len(tokens):
                key, target = tokens[i + 1][1:-1], tokens[i + 2].strip("\"'")
                table = self.public if word == "PUBLIC" else self.system
                table.setdefault(key, os.path.join(folder, target))
                i += 3
            else:
                i += 1

    def resolve(self, public_id, system_id, base_dir):
        if public_id and public_id in self.public:
            return self.public[public_id]
        if system_id:
            if system_id in self.system:
                return self.system[system_id]
            local = os.path.join(base_dir, system_id)
            if "://" not in system_id and os.path.isfile(local):
                return local
        return None


class Dtd:
    """Just enough of SGML and XML DTD processing to collect attribute lists:
    parameter entities (internal and external), marked sections, comments and
    ATTLIST declarations."""

    def __init__(self, catalog, sgml):
        self.catalog = catalog
        self.sgml = sgml  # SGML names fold to lower case
        self.entities = {}  # parameter entity name -> ("text", value) | ("file", path)
        self.attlists = {}  # element name -> set of attribute names
        self.depth = 0

    def load(self, path):
        self.depth += 1
        if self.depth > 64:
            fail("entity nesting too deep at " + path)
        with open(path, encoding="latin-1") as f:
            self.process(f.read(), os.path.dirname(path))
        self.depth -= 1

    # ----- top level

    def process(self, text, base):
        i, n = 0, len(text)
        while i < n:
            c = text[i]
            if text.startswith("<!--", i):
                i = self.skip_comment_decl(text, i)
            elif text.startswith("<![", i):
                i = self.marked_section(text, i + 3, base)
            elif text.startswith("]]>", i):
                i += 3  # end of an included marked section
            elif text.startswith("<!", i):
                end = self.declaration_end(text, i + 2)
                self.declaration(text[i + 2:end], base)
                i = end + 1
            elif text.startswith("<?", i):
                end = text.find(">", i)
                i = n if end < 0 else end + 1
            elif c == "%" and i + 1 < n and NAME_CHARS.match(text[i + 1]):
                name, i = self.read_ref(text, i + 1)
                self.expand_top(name, base)
            else:
                i += 1

    def skip_comment_decl(self, text, i):
        i += 2
        n = len(text)
        while i < n:
            while i < n and text[i].isspace():
                i += 1
            if text.startswith("--", i):
                end = text.find("--", i + 2)
                if end < 0:
                    return n
                i = end + 2
            elif i < n and text[i] == ">":
                return i + 1
            else:
                end = text.find(">", i)
                return n if end < 0 else end + 1
        return n

    def marked_section(self, text, i, base):
        start = text.find("[", i)
        if start < 0:
            return len(text)
        keywords = " ".join(v for _, v in self.tokens(text[i:start]))
        words = keywords.upper().split()
        if "IGNORE" in words or "CDATA" in words or "RCDATA" in words:
            return self.skip_marked(text, start + 1)
        return start + 1  # included: go on inside; its "]]>" is skipped later

    def skip_marked(self, text, i):
        depth = 1
        n = len(text)
        while i < n:
            if text.startswith("<![", i):
                depth += 1
                i += 3
            elif text.startswith("]]>", i):
                depth -= 1
                i += 3
                if depth == 0:
                    return i
            else:
                i += 1
        return n

    def declaration_end(self, text, i):
        n = len(text)
        while i < n:
            c = text[i]
            if c in "\"'":
                end = text.find(c, i + 1)
                i = n if end < 0 else end + 1
            elif self.sgml and text.startswith("--", i):
                end = text.find("--", i + 2)
                i = n if end < 0 else end + 2
            elif c == ">":
                return i
            else:
                i += 1
        return n

    def read_ref(self, text, i):
        j = i
        while j < len(text) and NAME_CHARS.match(text[j]):
            j += 1
        name = text[i:j]
        if j < len(text) and text[j] == ";":
            j += 1
        return name, j

    def expand_top(self, name, base):
        entity = self.entities.get(name)
        if entity is None:
            return
        kind, value = entity
        if kind == "text":
            self.process(value, base)
        elif value is not None:
            self.load(value)

    # ----- inside declarations

    def tokens(self, text):
        """Words, literals and group punctuation, with comments dropped and
        parameter entities expanded."""
        out = []
        i, n = 0, len(text)
        while i < n:
            c = text[i]
            if c.isspace():
                i += 1
            elif c in "\"'":
                end = text.find(c, i + 1)
                end = n if end < 0 else end
                out.append(("lit", text[i + 1:end]))
                i = end + 1
            elif text.startswith("--", i):
                end = text.find("--", i + 2)
                i = n if end < 0 else end + 2
            elif c == "%" and i + 1 < n and NAME_CHARS.match(text[i + 1]):
                name, i = self.read_ref(text, i + 1)
                entity = self.entities.get(name)
                if entity and entity[0] == "text":
                    out.extend(self.tokens(entity[1]))
            elif c in "()|,&*+?":
                out.append((c, c))
                i += 1
            elif NAME_CHARS.match(c) or c in "#%":
                j = i + 1
                while j < n and NAME_CHARS.match(text[j]):
                    j += 1
                out.append(("word", text[i:j]))
                i = j
            else:
                i += 1
        return out

    def expand_literal(self, value):
        def repl(m):
            entity = self.entities.get(m.group(1))
            if entity and entity[0] == "text":
                return entity[1]
            return m.group(0)

        return re.sub(r"%([A-Za-z][A-Za-z0-9._:\-]*);?", repl, value)

    def declaration(self, body, base):
        m = re.match(r"\s*([A-Za-z]+)", body)
        if not m:
            return
        keyword = m.group(1).upper()
        rest = body[m.end():]
        if keyword == "ENTITY":
            self.entity_decl(rest, base)
        elif keyword == "ATTLIST":
            self.attlist_decl(rest)

    def entity_decl(self, rest, base):
        m = re.match(r"\s*%\s+([A-Za-z][A-Za-z0-9._:\-]*)", rest)
        if not m:
            return  # a general entity: not needed
        name = m.group(1)
        if name in self.entities:
            return  # the first declaration holds
        toks = self.tokens(rest[m.end():])
        if not toks:
            return
        kind, value = toks[0]
        if kind == "lit":
            self.entities[name] = ("text", self.expand_literal(value))
            return
        word = value.upper()
        public_id = system_id = None
        if word == "PUBLIC":
            if len(toks) > 1 and toks[1][0] == "lit":
                public_id = " ".join(toks[1][1].split())
            if len(toks) > 2 and toks[2][0] == "lit":
                system_id = toks[2][1]
        elif word == "SYSTEM":
            if len(toks) > 1 and toks[1][0] == "lit":
                system_id = toks[1][1]
        else:
            return
        path = self.catalog.resolve(public_id, system_id, base)
        if path is None and not (system_id or "").endswith(".ent") and \
                "ENTITIES" not in (public_id or ""):
            fail("cannot resolve %s %s" % (public_id, system_id))
        self.entities[name] = ("file", path)

    def attlist_decl(self, rest):
        toks = self.tokens(rest)
        if not toks:
            return
        i = 0
        elements = []
        if toks[0][0] == "(":
            i = 1
            while i < len(toks) and toks[i][0] != ")":
                if toks[i][0] == "word":
                    elements.append(toks[i][1])
                i += 1
            i += 1
        else:
            elements.append(toks[0][1])
            i = 1
        names = []
        while i < len(toks):
            if toks[i][0] != "word":
                i += 1
                continue
            names.append(toks[i][1])
            i += 1
            # declared value: a word (NOTATION takes a group too) or a group
            if i < len(toks) and toks[i][0] == "word":
                notation = toks[i][1].upper() == "NOTATION"
                i += 1
                if notation:
                    i = self.skip_group(toks, i)
            elif i < len(toks) and toks[i][0] == "(":
                i = self.skip_group(toks, i)
            # default value
            if i < len(toks):
                kind, value = toks[i]
                i += 1
                if kind == "word" and value.upper() == "#FIXED":
                    i += 1
        fold = (lambda s: s.lower()) if self.sgml else (lambda s: s)
        for element in elements:
            self.attlists.setdefault(fold(element), set()).update(fold(a) for a in names)

    @staticmethod
    def skip_group(toks, i):
        if i >= len(toks) or toks[i][0] != "(":
            return i
        depth = 0
        while i < len(toks):
            if toks[i][0] == "(":
                depth += 1
            elif toks[i][0] == ")":
                depth -= 1
                if depth == 0:
                    return i + 1
            i += 1
        return i


def read_enum(path, prefix):
    """Name -> id from the comments or enumerator names of an id header."""
    ids = {}
    with open(path) as f:
        for line in f:
            m = re.match(r"\s*(%s\w+)\s*=\s*(\d+),(?:\s*//\s*(\S+))?" % prefix, line)
            if not m:
                continue
            enum, number, comment = m.group(1), int(m.group(2)), m.group(3)
            name = comment if comment else enum[len(prefix):].lower()
            ids[name] = (number, enum)
    return ids


def evaluate(expression, names):
    """The value of an OR of version names and numbers."""
    value = 0
    for term in expression.split("|"):
        term = term.strip()
        if term in names:
            value |= names[term]
        elif re.fullmatch(r"0x[0-9A-Fa-f]+|\d+", term):
            value |= int(term, 0)
        else:
            fail("cannot read the versions %r" % expression)
    return value


def read_versions():
    """Name -> mask of the version bits and groups of elements.h, in order."""
    names = {}
    with open(ELEMENTS_H) as f:
        text = f.read()
    pattern = r"^\s*(?:constexpr uint32_t\s+)?(V_\w+)\s*=(?!=)\s*([^;,]+?)\s*[,;]"
    for m in re.finditer(pattern, text, re.MULTILINE):
        names[m.group(1)] = evaluate(m.group(2), names)
    if "V_ALL_STANDARD" not in names:
        fail("no version names in " + os.path.relpath(ELEMENTS_H, ROOT))
    return names


def version_expression(mask, names):
    """The mask as its group name, or else as an OR of the largest groups."""
    for name, value in names.items():
        if value == mask:
            return name
    parts, rest = [], mask
    for name, value in sorted(names.items(), key=lambda kv: (-bin(kv[1]).count("1"), kv[1])):
        if value and value & rest == value:
            parts.append((value & -value, name))
            rest &= ~value
    if rest:
        fail("no version names cover 0x%X" % rest)
    return " | ".join(name for _, name in sorted(parts))


def standard_elements(versions):
    """Element names and enumerators of the rows with a standard version bit."""
    tags = read_enum(TAG_IDS, "TAG_")
    by_enum = {enum: name for name, (_, enum) in tags.items()}
    rows = []
    with open(ELEMENTS_CPP) as f:
        for m in re.finditer(r"\{\s*(TAG_\w+),\s*\"[^\"]*\",\s*([^,]+),", f.read()):
            if evaluate(m.group(2), versions) & versions["V_ALL_STANDARD"]:
                rows.append((tags[by_enum[m.group(1)]][0], by_enum[m.group(1)], m.group(1)))
    return sorted(rows)


def camel(name):
    return "attrs" + name[:1].upper() + name[1:]


def generate(dtd_dir, report):
    catalog = Catalog(dtd_dir)
    attrs = read_enum(ATTR_IDS, "ATTR_")
    attrs.pop("unknown", None)
    found = {}  # element -> attribute -> versions
    for bit, public_id in VERSIONS:
        path = catalog.resolve(public_id, None, dtd_dir)
        if path is None:
            fail("no DTD for " + public_id)
        dtd = Dtd(catalog, sgml="XHTML" not in public_id)
        dtd.load(path)
        for element, names in dtd.attlists.items():
            for name in names:
                if name in attrs:
                    slot = found.setdefault(element, {})
                    slot[name] = slot.get(name, 0) | bit

    first_editions(found)
    versions = read_versions()
    elements = standard_elements(versions)
    if len(elements) != 101:
        fail("expected 101 standard elements, found %d" % len(elements))
    for name, fixed in FIXED_LISTS.items():
        derived = found.get(name, {})
        if report:
            for attr in sorted(set(fixed) | set(derived)):
                a, b = derived.get(attr, 0), fixed.get(attr, 0)
                if a != b:
                    print("%s %s: DTDs 0x%04X, kept 0x%04X" % (name, attr, a, b))
        found[name] = dict(fixed)

    out = ["// generated by tools/gen_attr_allowances.py from the w3c-sgml-lib DTDs; do not edit",
           "// The attributes each standard element accepts, with the versions whose",
           "// DTD declares them. Every list ends with {ATTR_UNKNOWN, 0}.",
           "// clang-format off",
           "",
           "#include \"dict/attr_allowances.h\"",
           "#include \"dict/attr_ids.h\"",
           "",
           "namespace vemo::engine {",
           ""]
    for _, name, _enum in elements:
        rows = sorted(found.get(name, {}).items(), key=lambda kv: attrs[kv[0]][0])
        out.append("const AttrAllowance %s[] = {" % camel(name))
        for attr, mask in rows:
            out.append("    {%s, %s}," % (attrs[attr][1], version_expression(mask, versions)))
        out.append("    {ATTR_UNKNOWN, 0},")
        out.append("};")
        out.append("")
    text = "\n".join(out)
    source = text.rstrip("\n") + "\n}  // namespace vemo::engine\n"
    header = ["#pragma once",
              "// generated by tools/gen_attr_allowances.py; do not edit",
              "// The attribute lists of the standard elements (attr_allowances.cpp).",
              "",
              "#include \"dict/elements.h\"",
              "",
              "namespace vemo::engine {",
              ""]
    for _, name, _enum in elements:
        header.append("extern const AttrAllowance %s[];" % camel(name))
    header.append("")
    header.append("}  // namespace vemo::engine")
    return source, "\n".join(header) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--dtd-dir", help="folder with catalog.xml and sgml.soc")
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--report", action="store_true",
                        help="print where the fixed lists differ from the DTDs")
    parser.add_argument("--output", default=OUTPUT)
    args = parser.parse_args()
    dtd_dir = args.dtd_dir or find_dtd_dir()
    if not dtd_dir or not os.path.isfile(os.path.join(dtd_dir, "catalog.xml")):
        print("gen_attr_allowances: w3c-sgml-lib DTDs not found", file=sys.stderr)
        return SKIP
    source, header = generate(dtd_dir, args.report)
    outputs = [(args.output, source), (os.path.splitext(args.output)[0] + ".h", header)]
    if args.check:
        stale = 0
        for path, text in outputs:
            try:
                with open(path) as f:
                    current = f.read()
            except OSError:
                current = None
            if current != text:
                print("gen_attr_allowances: %s is out of date; rerun tools/gen_attr_allowances.py"
                      % os.path.relpath(path, ROOT), file=sys.stderr)
                stale = 1
        return stale
    for path, text in outputs:
        with open(path, "w") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
