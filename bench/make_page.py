#!/usr/bin/env python3
"""Writes a large documentation-like HTML page for the speed and memory
benchmarks: a concatenation of many generated pages in the styles that
documentation tools produce (DocBook, texinfo, Doxygen, Sphinx, hand-written),
each a whole document with its own DOCTYPE, head and body, as happens when
pages are simply joined. The pages hold headings, paragraphs with inline
markup, character and numeric references, tables, lists, preformatted blocks,
links, images, text in several scripts and a little broken markup. The same
seed and size always give the same bytes.

    bench/make_page.py --size 10M -o page.html
    bench/make_page.py --size 1M --seed 7 > page.html
    bench/make_page.py --size 10M --from DIR... -o page.html

--from joins real pages (every *.html and *.htm below the folders, in an
order fixed by the seed, repeated as often as needed) instead of generating.
"""

import argparse
import os
import random
import sys

WORDS = (
    "the a of to and in is for that with as on by this be are or from it an "
    "can which file option value each when not all if its use used one must "
    "may more than other such only also new set line text page name default "
    "server client module request response buffer stream document element "
    "attribute function return parameter pointer structure string character "
    "encoding directory configuration install package library interface "
    "version command output input error warning message handler context node "
    "tree parser memory allocation thread process signal socket address port "
    "table column row index key cache session user group permission mode "
    "system kernel device driver network protocol header content type length"
).split()

# Short runs of text in other scripts, as translated manuals carry them.
FOREIGN = [
    "Größe der Datei", "Schlüssel für die Übertragung", "Überprüfung läuft",
    "résumé de la requête", "paramètres à définir", "déjà configuré",
    "Настройка сервера", "описание модуля", "параметры запуска",
    "設定ファイルの書式", "モジュールの説明", "ディレクトリ構成",
    "配置文件格式", "模块说明", "服务器设置",
    "설정 파일 형식", "모듈 설명", "서버 구성",
    "configuración del núcleo", "niño año señal",
]

ENTITIES = [
    "&amp;", "&lt;", "&gt;", "&quot;", "&nbsp;", "&copy;", "&eacute;",
    "&mdash;", "&ndash;", "&hellip;", "&rarr;", "&laquo;", "&raquo;",
    "&#8217;", "&#8220;", "&#8221;", "&#x2192;", "&#169;", "&auml;", "&szlig;",
]

# Faults that real pages carry; each is spliced in now and then.
BROKEN = [
    "AT&T and R&D",                      # bare ampersands
    "&unknownentity; text",              # unknown entity
    "a < b and c > d",                   # bare less-than
    "<b><i>crossed</b></i>",             # misnested inline
    "<font color=red>unquoted</font>",   # unquoted attribute value
    "<span class=\"x\" class=\"y\">twice</span>",  # repeated attribute
    "<a href=\"#x\">unclosed link",      # missing end tag
    "</div>",                            # stray end tag
    "<blink>gone</blink>",               # proprietary element
    "<p>paragraph inside <b>bold<p>again</b>",
    "<img src=\"x.png\">",               # image without alt
    "<br/>",
]


class Gen:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.serial = 0

    def word(self):
        return self.r.choice(WORDS)

    def words(self, low, high):
        return " ".join(self.word() for _ in range(self.r.randint(low, high)))

    def ident(self):
        return "_".join(self.word() for _ in range(self.r.randint(1, 3)))

    def sentence(self):
        parts = []
        for _ in range(self.r.randint(6, 22)):
            x = self.r.random()
            if x < 0.03:
                parts.append(self.r.choice(ENTITIES))
            elif x < 0.045:
                parts.append(self.r.choice(FOREIGN))
            else:
                parts.append(self.word())
        s = " ".join(parts)
        return s[0].upper() + s[1:] + self.r.choice([".", ".", ".", ":", "?"])

    def inline(self, code_tag="code"):
        x = self.r.random()
        w = self.words(1, 3)
        if x < 0.25:
            return f"<{code_tag}>{self.ident()}</{code_tag.split()[0]}>"
        if x < 0.4:
            return f"<em>{w}</em>"
        if x < 0.5:
            return f"<strong>{w}</strong>"
        if x < 0.75:
            self.serial += 1
            return (f'<a href="{self.ident()}.html#{self.ident()}" '
                    f'title="{self.words(2, 5)}">{w}</a>')
        if x < 0.82:
            return f'<span class="{self.word()}">{w}</span>'
        if x < 0.88:
            return f"<i>{w}</i>"
        if x < 0.93:
            return f"<b>{w}</b>"
        if x < 0.97:
            return f"<kbd>{self.word()}</kbd>"
        return self.r.choice(BROKEN)

    def para_text(self, code_tag="code"):
        out = []
        for _ in range(self.r.randint(1, 5)):
            s = self.sentence()
            if self.r.random() < 0.7:
                words = s.split(" ")
                at = self.r.randint(0, len(words))
                words.insert(at, self.inline(code_tag))
                s = " ".join(words)
            out.append(s)
        text = " ".join(out)
        # Source lines of real pages wrap at about 70-80 columns.
        lines, line = [], ""
        for w in text.split(" "):
            if line and len(line) + len(w) > 76:
                lines.append(line)
                line = w
            else:
                line = f"{line} {w}" if line else w
        lines.append(line)
        return "\n".join(lines)

    def code_block(self):
        lines = []
        for _ in range(self.r.randint(2, 12)):
            indent = " " * (4 * self.r.randint(0, 3))
            kind = self.r.random()
            if kind < 0.4:
                lines.append(f"{indent}{self.ident()}({self.ident()}, &amp;{self.word()});")
            elif kind < 0.6:
                lines.append(f"{indent}if ({self.word()} &lt; {self.r.randint(0, 999)}) {{")
            elif kind < 0.8:
                lines.append(f"{indent}# {self.words(3, 8)}")
            else:
                lines.append(f"{indent}{self.word()}\t= {self.word()}  /* {self.words(1, 4)} */")
        return "\n".join(lines)

    def table(self, cls):
        cols = self.r.randint(2, 5)
        rows = self.r.randint(2, 8)
        out = [f'<table class="{cls}" border="1" cellpadding="2" summary="{self.words(2, 4)}">']
        out.append("<tr>" + "".join(f"<th>{self.word().title()}</th>" for _ in range(cols)) + "</tr>")
        for _ in range(rows):
            cells = []
            for c in range(cols):
                text = self.words(1, 6) if c else f"<code>{self.ident()}</code>"
                if self.r.random() < 0.1:
                    text = self.inline()
                # Hand-made tables often leave cells open.
                end = "" if self.r.random() < 0.05 else "</td>"
                cells.append(f'<td valign="top">{text}{end}')
            out.append("<tr>" + "".join(cells) + "</tr>")
        out.append("</table>")
        return "\n".join(out)

    def list_block(self):
        tag = self.r.choice(["ul", "ul", "ol", "dl"])
        items = []
        for _ in range(self.r.randint(2, 9)):
            if tag == "dl":
                items.append(f"<dt><code>{self.ident()}</code></dt>\n<dd>{self.para_text()}</dd>")
            else:
                close = "" if self.r.random() < 0.15 else "</li>"  # optional end tags
                items.append(f"<li>{self.para_text()}{close}")
        return f"<{tag}>\n" + "\n".join(items) + f"\n</{tag}>"

    def image(self):
        w, h = self.r.randint(16, 800), self.r.randint(16, 600)
        return (f'<p><img src="images/{self.ident()}.png" width="{w}" height="{h}" '
                f'alt="{self.words(1, 4)}"></p>')

    def body_blocks(self, heading, count, para_class=None, code_tag="code", pre_class=None):
        out = []
        for _ in range(count):
            x = self.r.random()
            if x < 0.5:
                attr = f' class="{para_class}"' if para_class else ""
                out.append(f"<p{attr}>{self.para_text(code_tag)}</p>")
            elif x < 0.62:
                out.append(self.list_block())
            elif x < 0.72:
                attr = f' class="{pre_class}"' if pre_class else ""
                out.append(f"<pre{attr}>{self.code_block()}\n</pre>")
            elif x < 0.8:
                out.append(self.table(self.word()))
            elif x < 0.85:
                out.append(self.image())
            elif x < 0.9:
                out.append(f"<!-- {self.words(2, 8)} -->")
            elif x < 0.95:
                out.append(heading())
            else:
                out.append(f"<blockquote><p>{self.para_text()}</p></blockquote>")
        return "\n".join(out)

    # ---- one page in each style ------------------------------------------

    def head(self, doctype, title, extra=""):
        return (f"{doctype}\n<html>\n<head>\n"
                f'<meta http-equiv="Content-Type" content="text/html; charset=utf-8">\n'
                f"<title>{title}</title>\n"
                f'<link rel="stylesheet" type="text/css" href="{self.word()}.css">\n'
                f"{extra}</head>\n")

    def docbook(self):
        title = self.words(2, 6).title()
        doc = self.head('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">', title,
                        '<meta name="generator" content="DocBook XSL Stylesheets">\n')
        doc += '<body bgcolor="white" text="black" link="#0000FF" vlink="#840084">\n'
        doc += f'<div class="navheader"><table width="100%" summary="Navigation header"><tr>'
        doc += f'<td width="20%" align="left"><a accesskey="p" href="{self.ident()}.html">Prev</a> </td>'
        doc += f'<th width="60%" align="center">{title}</th>'
        doc += f'<td width="20%" align="right"> <a accesskey="n" href="{self.ident()}.html">Next</a></td>'
        doc += "</tr></table><hr></div>\n"
        for s in range(self.r.randint(2, 5)):
            sid = self.ident()
            doc += (f'<div class="sect1"><div class="titlepage"><div><div><h2 class="title">'
                    f'<a name="{sid}"></a>{s + 1}. {self.words(2, 5).title()}</h2></div></div></div>\n')
            doc += self.body_blocks(lambda: f'<h3 class="title">{self.words(2, 4).title()}</h3>',
                                    self.r.randint(4, 14), code_tag="tt", pre_class="programlisting")
            doc += "\n</div>\n"
        doc += '<div class="navfooter"><hr></div>\n</body>\n</html>\n'
        return doc

    def texinfo(self):
        title = self.words(2, 5).title()
        doc = self.head('<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" '
                        '"http://www.w3.org/TR/html4/loose.dtd">', title,
                        '<style type="text/css">\n<!--\na.summary-letter {text-decoration: none}\n'
                        'pre.example {font-family: serif}\n-->\n</style>\n')
        doc += '<body lang="en">\n'
        doc += f'<a name="{self.ident()}"></a>\n<div class="header">\n<p>\n'
        doc += f'Next: <a href="{self.ident()}.html" accesskey="n" rel="next">{self.words(1, 3)}</a>, '
        doc += f'Up: <a href="index.html" accesskey="u" rel="up">Top</a></p>\n</div>\n<hr>\n'
        doc += f'<h2 class="chapter">{self.r.randint(1, 20)} {title}</h2>\n'
        doc += self.body_blocks(lambda: f'<h3 class="section">{self.words(2, 4).title()}</h3>',
                                self.r.randint(6, 20), code_tag="code", pre_class="example")
        doc += '\n<table class="menu" border="0" cellspacing="0">\n'
        for _ in range(self.r.randint(2, 6)):
            doc += (f'<tr><td align="left" valign="top">&bull; <a href="{self.ident()}.html" '
                    f'accesskey="1">{self.words(1, 3)}</a>:</td><td>&nbsp;&nbsp;</td>'
                    f'<td align="left" valign="top">{self.words(2, 6)}\n</td></tr>\n')
        doc += "</table>\n<hr>\n</body>\n</html>\n"
        return doc

    def doxygen(self):
        title = self.ident()
        doc = self.head('<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" '
                        '"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">', title,
                        '<script type="text/javascript" src="jquery.js"></script>\n')
        doc = doc.replace("<html>", '<html xmlns="http://www.w3.org/1999/xhtml">', 1)
        doc += '<body>\n<div id="top">\n<div id="titlearea">\n'
        doc += f'<table cellspacing="0" cellpadding="0">\n <tbody>\n <tr style="height: 56px;">\n'
        doc += f'  <td style="padding-left: 0.5em;">\n   <div id="projectname">{title}</div>\n'
        doc += "  </td>\n </tr>\n </tbody>\n</table>\n</div>\n</div>\n"
        doc += f'<div class="contents">\n<p>{self.para_text()}</p>\n'
        doc += '<table class="memberdecls">\n'
        for _ in range(self.r.randint(3, 12)):
            name = self.ident()
            doc += (f'<tr class="memitem:{name}"><td class="memItemLeft" align="right" valign="top">'
                    f'{self.word()}&#160;</td><td class="memItemRight" valign="bottom">'
                    f'<a class="el" href="{self.ident()}.html#{name}">{name}</a> '
                    f'({self.word()} *{self.word()})</td></tr>\n'
                    f'<tr class="memdesc:{name}"><td class="mdescLeft">&#160;</td>'
                    f'<td class="mdescRight">{self.sentence()} <a href="#{name}">More...</a><br /></td></tr>\n')
        doc += "</table>\n"
        for _ in range(self.r.randint(2, 6)):
            name = self.ident()
            doc += (f'<a class="anchor" id="{name}"></a>\n<div class="memitem">\n'
                    f'<div class="memproto">\n<table class="memname">\n<tr>\n'
                    f'<td class="memname">{self.word()} {name} </td>\n<td>(</td>\n'
                    f'<td class="paramtype">{self.word()} *&#160;</td>\n'
                    f'<td class="paramname"><em>{self.word()}</em></td><td>)</td>\n</tr>\n'
                    f'</table>\n</div><div class="memdoc">\n<p>{self.para_text()}</p>\n'
                    f'<dl class="params"><dt>Parameters</dt><dd>\n<table class="params">\n'
                    f'<tr><td class="paramname">{self.word()}</td><td>{self.sentence()}</td></tr>\n'
                    f'</table>\n</dd>\n</dl>\n<dl class="section return"><dt>Returns</dt>'
                    f'<dd>{self.sentence()} </dd></dl>\n</div>\n</div>\n')
        doc += '</div>\n<hr class="footer"/><address class="footer"><small>Generated by '
        doc += '&#160;<a href="http://www.example.org/">generator</a></small></address>\n'
        doc += "</body>\n</html>\n"
        return doc

    def sphinx(self):
        title = self.words(2, 5).title()
        doc = ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\" />\n"
               '<meta name="viewport" content="width=device-width, initial-scale=1.0" />\n'
               f"<title>{title} &#8212; documentation</title>\n"
               '<link rel="stylesheet" type="text/css" href="_static/pygments.css" />\n'
               '<script src="_static/doctools.js"></script>\n</head><body>\n'
               '<div class="document">\n<div class="documentwrapper">\n<div class="body" role="main">\n')
        doc += f'<section id="{self.ident()}">\n<h1>{title}<a class="headerlink" href="#" title="Link to this heading">¶</a></h1>\n'
        for _ in range(self.r.randint(2, 5)):
            doc += f'<section id="{self.ident()}">\n<h2>{self.words(2, 4).title()}</h2>\n'
            doc += self.body_blocks(lambda: f"<h3>{self.words(2, 4).title()}</h3>",
                                    self.r.randint(3, 10), code_tag='code class="docutils literal notranslate"',
                                    pre_class="highlight")
            doc += "\n</section>\n"
        doc += "</section>\n</div>\n</div>\n</div>\n"
        doc += '<nav class="sphinxsidebar" role="navigation" aria-label="Main">\n<ul>\n'
        for _ in range(self.r.randint(3, 8)):
            doc += f'<li class="toctree-l1"><a class="reference internal" href="{self.ident()}.html">{self.words(1, 3)}</a></li>\n'
        doc += "</ul>\n</nav>\n<footer>&#169; Copyright.</footer>\n</body>\n</html>\n"
        return doc

    def handwritten(self):
        title = self.words(2, 5).title()
        doc = f"<HTML>\n<HEAD>\n<TITLE>{title}</TITLE>\n</HEAD>\n"
        doc += '<BODY BGCOLOR="#FFFFFF">\n<CENTER><FONT SIZE="+2">' + title + "</FONT></CENTER>\n<HR>\n"
        for _ in range(self.r.randint(4, 16)):
            x = self.r.random()
            if x < 0.5:
                doc += f"<P>{self.para_text()}\n"  # paragraphs left open
            elif x < 0.65:
                doc += "<UL>\n" + "".join(f"<LI>{self.para_text()}\n" for _ in range(self.r.randint(2, 6))) + "</UL>\n"
            elif x < 0.75:
                doc += f"<H3>{self.words(2, 4)}</H3>\n"
            elif x < 0.85:
                doc += f"<PRE>\n{self.code_block()}\n</PRE>\n"
            else:
                doc += f'<FONT FACE="Arial"><B>{self.words(2, 6)}</B></FONT><BR>\n'
        doc += f'<HR>\n<ADDRESS><A HREF="mailto:{self.word()}@example.org">{self.word()}</A></ADDRESS>\n'
        doc += "</BODY>\n</HTML>\n"
        return doc

    def page(self):
        style = self.r.choices(
            [self.docbook, self.texinfo, self.doxygen, self.sphinx, self.handwritten],
            weights=[3, 2, 2, 3, 1])[0]
        return style()


def parse_size(text):
    units = {"K": 1 << 10, "M": 1 << 20, "G": 1 << 30}
    text = text.strip().upper().rstrip("B")
    if text and text[-1] in units:
        return int(float(text[:-1]) * units[text[-1]])
    return int(text)


def generated(size, seed):
    gen = Gen(seed)
    total = 0
    while total < size:
        page = gen.page().encode("utf-8")
        total += len(page)
        yield page


def joined(size, seed, folders):
    files = []
    for folder in folders:
        for dirpath, _, names in os.walk(folder):
            files += [os.path.join(dirpath, n) for n in names if n.endswith((".html", ".htm"))]
    files.sort()
    if not files:
        sys.exit("make_page: no *.html or *.htm files under " + " ".join(folders))
    random.Random(seed).shuffle(files)
    total = 0
    while total < size:
        for path in files:
            with open(path, "rb") as f:
                page = f.read()
            if not page.endswith(b"\n"):
                page += b"\n"
            total += len(page)
            yield page
            if total >= size:
                break


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--size", default="10M", help="at least this many bytes (K, M, G suffixes); default 10M")
    ap.add_argument("--seed", type=int, default=1, help="default 1")
    ap.add_argument("--from", dest="folders", nargs="+", metavar="DIR", help="join real pages instead")
    ap.add_argument("-o", "--output", help="file to write (default standard output)")
    args = ap.parse_args()
    size = parse_size(args.size)
    pages = joined(size, args.seed, args.folders) if args.folders else generated(size, args.seed)
    out = open(args.output, "wb") if args.output else sys.stdout.buffer
    with out:
        for page in pages:
            out.write(page)


if __name__ == "__main__":
    main()
