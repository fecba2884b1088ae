#!/usr/bin/env python3
"""Writes src/dict/html5_ids.h, src/dict/html5_tables.cpp and the tables'
declarations in src/dict/html5_tables.h: the elements and attributes of
current HTML, read from the RELAX NG (compact syntax)
schemas that the Nu HTML Checker ships inside its jar (npm package
vnu-jar).

The jar is found through --jar, then $VNU_JAR, then `npm root -g`. Only the
schema files are read (as zip members); Java is not needed.

  tools/gen_html5_tables.py              rewrite the generated files
  tools/gen_html5_tables.py --check      exit 1 if they are stale

Exit status 77 means the jar is not installed (callers treat it as a skip).

What the schemas cannot say is fixed below: which existing content model
and parse routine each new element maps onto.
"""

import argparse
import os
import re
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TAG_IDS = os.path.join(ROOT, "src", "dict", "tag_ids.h")
ATTR_IDS = os.path.join(ROOT, "src", "dict", "attr_ids.h")
OUT_IDS = os.path.join(ROOT, "src", "dict", "html5_ids.h")
OUT_TABLES = os.path.join(ROOT, "src", "dict", "html5_tables.cpp")
OUT_DECLS = os.path.join(ROOT, "src", "dict", "html5_tables.h")
SKIP = 77
MEMBER = "nu/validator/localentities/files/schema_html5_%s_rnc"

# The modules of the full HTML schema, without the obsolete elements
# (legacy), the foreign vocabularies (RDFa, ITS) and SVG/MathML, whose
# subtrees are kept as written instead.
MODULES = [
    "common", "phrase", "block", "sectional", "revision", "embed",
    "core_scripting", "structural", "ruby", "media", "tables",
    "form_datatypes", "web_forms", "web_forms2", "web_components",
    "applications", "data", "aria", "meta", "microdata",
]

# Elements the schemas define that the engine does not take as its own.
IGNORED_ELEMENTS = {"selectedcontent"}

# Attributes never taken from the schemas: namespaced names other than the
# XML ones the classic rows know (xml:lang, xml:space) belong to other
# vocabularies.
KEPT_NAMESPACED = {"xml:lang", "xml:space"}


def ignored_attribute(name):
    return name == "*" or (":" in name and name not in KEPT_NAMESPACED)


# Global by the syntax rather than the schemas: the XML serialisation names
# the XHTML namespace on any element.
EXTRA_GLOBALS = ["xmlns"]

# Allowed but unneeded (the checker only advises against them), so a
# document keeps being current HTML with them.
EXTRA_ELEMENT_ATTRS = {"style": ["type"]}

# Content model and parse routine of each new element. Sectioning and
# grouping elements behave as div, phrasing ones as span, media and
# embedded ones as object, void ones as img; template and the foreign
# roots keep their content as written.
NEW_ELEMENT_MODELS = {
    "article": ("MODEL_BLOCK", "parseBlockContent"),
    "aside": ("MODEL_BLOCK", "parseBlockContent"),
    "details": ("MODEL_BLOCK", "parseBlockContent"),
    "dialog": ("MODEL_BLOCK", "parseBlockContent"),
    "figcaption": ("MODEL_BLOCK", "parseBlockContent"),
    "figure": ("MODEL_BLOCK", "parseBlockContent"),
    "footer": ("MODEL_BLOCK", "parseBlockContent"),
    "header": ("MODEL_BLOCK", "parseBlockContent"),
    "hgroup": ("MODEL_BLOCK", "parseBlockContent"),
    "main": ("MODEL_BLOCK", "parseBlockContent"),
    "nav": ("MODEL_BLOCK", "parseBlockContent"),
    "search": ("MODEL_BLOCK", "parseBlockContent"),
    "section": ("MODEL_BLOCK", "parseBlockContent"),
    "summary": ("MODEL_BLOCK", "parseBlockContent"),
    "bdi": ("MODEL_INLINE", "parseInlineContent"),
    "data": ("MODEL_INLINE", "parseInlineContent"),
    "mark": ("MODEL_INLINE", "parseInlineContent"),
    "meter": ("MODEL_INLINE", "parseInlineContent"),
    "output": ("MODEL_INLINE", "parseInlineContent"),
    "progress": ("MODEL_INLINE", "parseInlineContent"),
    "slot": ("MODEL_INLINE", "parseInlineContent"),
    "time": ("MODEL_INLINE", "parseInlineContent"),
    "audio": ("MODEL_INLINE | MODEL_OBJECT | MODEL_MIXED", "parseBlockContent"),
    "canvas": ("MODEL_INLINE | MODEL_OBJECT | MODEL_MIXED", "parseBlockContent"),
    # A list of options, as select holds.
    "datalist": ("MODEL_INLINE | MODEL_FIELD", "parseSelectContent"),
    "picture": ("MODEL_INLINE | MODEL_OBJECT | MODEL_MIXED", "parseBlockContent"),
    "video": ("MODEL_INLINE | MODEL_OBJECT | MODEL_MIXED", "parseBlockContent"),
    "source": ("MODEL_EMPTY | MODEL_INLINE", "parseEmptyElement"),
    "track": ("MODEL_EMPTY | MODEL_INLINE", "parseEmptyElement"),
    "template": ("MODEL_HEAD | MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED", "parseScriptContent"),
}

# The roots of foreign content; their subtrees are not described here.
FOREIGN_ROOTS = {
    "svg": ("MODEL_INLINE | MODEL_OBJECT | MODEL_MIXED", "parseScriptContent"),
    "math": ("MODEL_INLINE | MODEL_OBJECT | MODEL_MIXED", "parseScriptContent"),
}

# Attribute families that are global by name although the schemas list them
# per element role.
def global_by_name(name):
    return name.startswith("aria-") or name == "role"


TOKEN = re.compile(r'''
    (?P<space>\s+) | (?P<comment>\#[^\n]*) |
    (?P<string>"[^"]*"|'[^']*') |
    (?P<op>\|=|&=|[=|&,?*+(){}~-]) |
    (?P<name>\\?[A-Za-z_][\w.\-]*(?::[\w.\-*]+)?)
''', re.VERBOSE)


def tokenize(text):
    tokens = []
    pos = 0
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise SystemExit("cannot read the schema near: %r" % text[pos:pos + 40])
        pos = m.end()
        kind = m.lastgroup
        if kind in ("space", "comment"):
            continue
        tokens.append(m.group())
    return tokens


def parse_definitions(tokens, defs):
    """Splits a module into its definitions; combined definitions (|=, &=)
    add alternatives to the same name."""
    i = 0
    current = None
    depth = 0
    while i < len(tokens):
        t = tokens[i]
        named = i > 0 and tokens[i - 1] in ("attribute", "element")
        if depth == 0 and not named:
            if t in ("datatypes", "namespace"):
                i += 4
                current = None
                continue
            if t == "default":
                i += 5
                current = None
                continue
            if t == "include":
                i += 2
                current = None
                if i < len(tokens) and tokens[i] == "{":
                    depth_inc = 0
                    while i < len(tokens):
                        if tokens[i] == "{":
                            depth_inc += 1
                        elif tokens[i] == "}":
                            depth_inc -= 1
                            if depth_inc == 0:
                                i += 1
                                break
                        i += 1
                continue
            if i + 1 < len(tokens) and tokens[i + 1] in ("=", "|=", "&=") and t[0] != '"':
                current = []
                defs.setdefault(t.lstrip("\\"), []).append(current)
                i += 2
                continue
        if t in ("(", "{"):
            depth += 1
        elif t in (")", "}"):
            depth -= 1
        if current is not None:
            current.append(t)
        i += 1


def block_end(tokens, i):
    """Index just after the brace block that starts at or after i."""
    while i < len(tokens) and tokens[i] != "{":
        i += 1
    depth = 0
    while i < len(tokens):
        if tokens[i] == "{":
            depth += 1
        elif tokens[i] == "}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def block_body(tokens, i):
    start = i
    while start < len(tokens) and tokens[start] != "{":
        start += 1
    end = block_end(tokens, i)
    return tokens[start + 1:end - 1], end


def reach_attributes(defs, tokens, found, visited):
    """Attributes reachable from a pattern without entering another element."""
    i = 0
    while i < len(tokens):
        t = tokens[i]
        if t == "element":
            i = block_end(tokens, i + 1)
            continue
        if t == "attribute":
            name = tokens[i + 1]
            body, i = block_body(tokens, i + 1)
            found.setdefault(name, []).append(body)
            continue
        ref = t.lstrip("\\")
        if ref in defs and ref not in visited:
            visited.add(ref)
            for alternative in defs[ref]:
                reach_attributes(defs, alternative, found, visited)
        i += 1


def collect_elements(defs):
    """Element name -> list of element bodies (an element may be defined
    several times, e.g. input once per type)."""
    elements = {}
    for alternatives in defs.values():
        for tokens in alternatives:
            i = 0
            while i < len(tokens):
                if tokens[i] == "element" and i + 1 < len(tokens):
                    name = tokens[i + 1]
                    body, end = block_body(tokens, i + 1)
                    if re.fullmatch(r"[a-z][a-z0-9]*", name):
                        elements.setdefault(name, []).append(body)
                    # Nested elements are found through their own definitions.
                    i = end
                    continue
                i += 1
    return elements


def resolve_strings(defs, tokens, visited=None):
    """The literal values a value pattern allows, or None when it allows
    anything else too."""
    visited = visited or set()
    values = []
    for t in tokens:
        if t[0] in "\"'":
            values.append(t[1:-1])
        elif t in ("|", "(", ")", "w:string", "string", "token", "w:token"):
            continue
        elif t in defs and t not in visited:
            visited.add(t)
            for alternative in defs[t]:
                inner = resolve_strings(defs, alternative, visited)
                if inner is None:
                    return None
                values.extend(inner)
        else:
            return None
    return values


def classify(defs, name, bodies):
    """Value check of one attribute over all the patterns it has."""
    kinds = set()
    values = []
    for body in bodies:
        strings = resolve_strings(defs, body)
        if strings is not None and strings:
            if set(strings) <= {name, ""}:
                kinds.add("HV_BOOLEAN")
            else:
                kinds.add("HV_ENUM")
                values.extend(strings)
            continue
        joined = " ".join(body)
        if re.search(r"common\.data\.uri\b|common\.data\.uri\.non-empty|common\.data\.uri\.absolute", joined):
            kinds.add("HV_URL")
        elif "common.data.integer.non-negative" in joined or "common.data.integer.positive" in joined:
            kinds.add("HV_NONNEGATIVE")
        elif re.search(r"common\.data\.integer\b", joined):
            kinds.add("HV_INTEGER")
        elif re.search(r"common\.data\.float", joined):
            kinds.add("HV_FLOAT")
        else:
            kinds.add("HV_NONE")
    if len(kinds) != 1:
        return "HV_NONE", []
    kind = kinds.pop()
    seen = []
    for v in values:
        if v not in seen:
            seen.append(v)
    return kind, seen


def read_ids(path, prefix):
    ids = {}
    for m in re.finditer(r"\b%s([A-Z0-9_]+) = (\d+),(?:\s*//\s*(\S+))?" % prefix,
                         open(path, encoding="utf-8").read()):
        ident, number, comment = m.group(1), int(m.group(2)), m.group(3)
        name = comment if comment else ident.lower()
        ids[name] = (prefix + ident, number)
    return ids


def ident_of(prefix, name):
    return prefix + re.sub(r"[^A-Za-z0-9]", "_", name).upper()


def find_jar(explicit):
    if explicit:
        return explicit
    if os.environ.get("VNU_JAR"):
        return os.environ["VNU_JAR"]
    try:
        root = subprocess.run(["npm", "root", "-g"], capture_output=True, text=True,
                              timeout=60).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return None
    return os.path.join(root, "vnu-jar", "build", "dist", "vnu.jar") if root else None


def build(jar):
    defs = {}
    with zipfile.ZipFile(jar) as archive:
        for module in MODULES:
            text = archive.read(MEMBER % module).decode("utf-8")
            parse_definitions(tokenize(text), defs)

    global_found = {}
    reach_attributes(defs, defs["common.attrs"][0], global_found, {"common.attrs"})
    for alternative in defs["common.attrs"][1:]:
        reach_attributes(defs, alternative, global_found, set())

    elements = {name: bodies for name, bodies in collect_elements(defs).items()
                if name not in IGNORED_ELEMENTS}
    per_element = {}
    for name, bodies in elements.items():
        found = {}
        for body in bodies:
            reach_attributes(defs, body, found, set())
        for extra in EXTRA_ELEMENT_ATTRS.get(name, []):
            found.setdefault(extra, [])
        per_element[name] = found

    attr_bodies = {}
    globals_ = set(EXTRA_GLOBALS)
    for name, bodies in global_found.items():
        if ignored_attribute(name):
            continue
        globals_.add(name)
        attr_bodies.setdefault(name, []).extend(bodies)
    for found in per_element.values():
        for name, bodies in found.items():
            if ignored_attribute(name):
                continue
            if global_by_name(name):
                globals_.add(name)
            attr_bodies.setdefault(name, []).extend(bodies)
    return defs, elements, per_element, globals_, attr_bodies


def render(defs, elements, per_element, globals_, attr_bodies):
    tag_ids = read_ids(TAG_IDS, "TAG_")
    attr_ids = read_ids(ATTR_IDS, "ATTR_")
    next_tag = max(n for _, n in tag_ids.values()) + 1
    next_attr = max(n for _, n in attr_ids.values()) + 1

    new_tags = []
    for name in sorted(set(elements) | set(FOREIGN_ROOTS)):
        if name in tag_ids:
            continue
        if name not in NEW_ELEMENT_MODELS and name not in FOREIGN_ROOTS:
            raise SystemExit("no content model chosen for the new element <%s>" % name)
        new_tags.append((name, ident_of("TAG_", name), next_tag))
        next_tag += 1
    all_tags = dict(tag_ids)
    for name, ident, number in new_tags:
        all_tags[name] = (ident, number)

    new_attrs = []
    for name in sorted(attr_bodies):
        if name in attr_ids:
            continue
        new_attrs.append((name, ident_of("ATTR_", name), next_attr))
        next_attr += 1
    all_attrs = dict(attr_ids)
    for name, ident, number in new_attrs:
        all_attrs[name] = (ident, number)

    header = ("// generated by tools/gen_html5_tables.py from the HTML schemas of the Nu HTML\n"
              "// Checker (vnu-jar); do not edit.\n// clang-format off\n")

    ids = [header, "#pragma once\n\n#include \"dict/attr_ids.h\"\n#include \"dict/tag_ids.h\"\n\n"
           "namespace vemo::engine {\n\n",
           "// Elements of current HTML that the classic rows lack.\nenum Html5TagId : int {\n"]
    for name, ident, number in new_tags:
        ids.append("  %s = %d,\n" % (ident, number))
    ids.append("};\n\n")
    ids.append("constexpr int TAG_HTML5_FIRST = %d;\n" % (new_tags[0][2]))
    ids.append("constexpr int HTML5_TAG_ROW_COUNT = %d;\n" % len(new_tags))
    ids.append("// Every element id, classic and new, is below this.\n")
    ids.append("constexpr int TAG_ID_LIMIT = %d;\n\n" % next_tag)
    ids.append("// Attributes of current HTML that the classic rows lack.\nenum Html5AttrId : int {\n")
    for name, ident, number in new_attrs:
        ids.append("  %s = %d,\n" % (ident, number))
    ids.append("};\n\n")
    ids.append("constexpr int ATTR_HTML5_FIRST = %d;\n" % new_attrs[0][2])
    ids.append("constexpr int HTML5_ATTR_ROW_COUNT = %d;\n" % len(new_attrs))
    ids.append("// Every attribute id, classic and new, is below this.\n")
    ids.append("constexpr int ATTR_ID_LIMIT = %d;\n" % next_attr)

    decls = [header, "#pragma once\n\n#include \"dict/html5.h\"\n\n"
             "namespace vemo::engine {\n\n"
             "extern const ElementDef html5TagRows[HTML5_TAG_ROW_COUNT];\n"
             "extern const AttrDef html5AttrRows[HTML5_ATTR_ROW_COUNT];\n"
             "extern const int html5KeptTags[];\n"
             "extern const int html5GlobalAttrs[];\n"
             "extern const Html5Allowance html5ElementAttrs[];\n"
             "extern const Html5ValueRule html5ValueRules[];\n\n"]

    out = [header, "#include \"dict/html5_tables.h\"\n#include \"parser/parser.h\"\n\n"
           "namespace vemo::engine {\n\n"]
    out.append("const ElementDef html5TagRows[HTML5_TAG_ROW_COUNT] = {\n")
    for name, ident, number in new_tags:
        model, parse = NEW_ELEMENT_MODELS.get(name) or FOREIGN_ROOTS[name]
        out.append("    {%s, \"%s\", V_HTML5, nullptr, %s, %s, nullptr, nullptr},\n"
                   % (ident, name, model, parse))
    out.append("};\n\n")

    kinds = {name: classify(defs, name, bodies) for name, bodies in attr_bodies.items()}
    out.append("const AttrDef html5AttrRows[HTML5_ATTR_ROW_COUNT] = {\n")
    for name, ident, number in new_attrs:
        out.append("    {%s, \"%s\", V_HTML5, checkHtml5Value, nullptr},\n" % (ident, name))
    out.append("};\n\n")

    out.append("// Classic elements that current HTML keeps.\n")
    kept = sorted(all_tags[n][1] for n in elements if n in tag_ids)
    kept_names = {all_tags[n][1]: all_tags[n][0] for n in elements if n in tag_ids}
    out.append("const int html5KeptTags[] = {\n")
    for number in kept:
        out.append("    %s,\n" % kept_names[number])
    out.append("    0,\n};\n\n")

    out.append("// Attributes every element takes.\nconst int html5GlobalAttrs[] = {\n")
    for name in sorted(globals_):
        out.append("    %s,\n" % all_attrs[name][0])
    out.append("    0,\n};\n\n")

    out.append("// Attributes particular to one element: element id, attribute id.\n")
    out.append("const Html5Allowance html5ElementAttrs[] = {\n")
    for name in sorted(per_element):
        for attr in sorted(per_element[name]):
            if ignored_attribute(attr) or attr in globals_:
                continue
            out.append("    {%s, %s},\n" % (all_tags[name][0], all_attrs[attr][0]))
    out.append("    {0, 0},\n};\n\n")

    # Value syntax by attribute, and enumerations by element where they differ.
    out.append("// Value syntax of each attribute; element 0 stands for any element.\n")
    enum_lists = []
    rows = []
    for attr in sorted(attr_bodies):
        kind, values = kinds[attr]
        rows.append((0, attr, kind, values))
        if kind == "HV_NONE":
            # Per element the syntax may still be defined (type, for one).
            for element in sorted(per_element):
                bodies = per_element[element].get(attr)
                if not bodies:
                    continue
                k, v = classify(defs, attr, bodies)
                if k != "HV_NONE":
                    rows.append((element, attr, k, v))
    for index, (element, attr, kind, values) in enumerate(rows):
        if values:
            enum_lists.append("const char* const html5Values%d[] = {%s, nullptr};\n"
                              % (index, ", ".join('"%s"' % v for v in values)))
    out.extend(enum_lists)
    out.append("\nconst Html5ValueRule html5ValueRules[] = {\n")
    for index, (element, attr, kind, values) in enumerate(rows):
        if kind == "HV_NONE":
            continue
        tag = all_tags[element][0] if element else "0"
        out.append("    {%s, %s, %s, %s},\n" % (tag, all_attrs[attr][0], kind,
                                              ("html5Values%d" % index) if values else "nullptr"))
    out.append("    {0, 0, HV_NONE, nullptr},\n};\n")
    close = "}  // namespace vemo::engine\n"
    return "".join(ids) + close, "".join(out) + close, "".join(decls) + close


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--jar", help="the vnu.jar to read")
    parser.add_argument("--check", action="store_true", help="exit 1 when the files are stale")
    args = parser.parse_args()
    jar = find_jar(args.jar)
    if not jar or not os.path.isfile(jar):
        print("gen_html5_tables: vnu.jar not found (npm install -g vnu-jar, or set VNU_JAR)",
              file=sys.stderr)
        return SKIP
    ids_text, tables_text, decls_text = render(*build(jar))
    outputs = ((OUT_IDS, ids_text), (OUT_TABLES, tables_text), (OUT_DECLS, decls_text))
    if args.check:
        stale = [path for path, text in outputs
                 if not os.path.isfile(path) or open(path, encoding="utf-8").read() != text]
        for path in stale:
            print("gen_html5_tables: %s is stale; rerun tools/gen_html5_tables.py"
                  % os.path.relpath(path, ROOT), file=sys.stderr)
        return 1 if stale else 0
    for path, text in outputs:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
