#!/usr/bin/env python3
"""Turns the language reference (Markdown) into an scdoc manual page.

    markdown_to_scdoc.py language.md page.scd

Knows the Markdown that the reference uses: a first comment
<!-- manpage: NAME SECTION | WHAT IT IS --> that names the page, headings,
paragraphs, lists, pipe tables, fenced blocks, `code`, **bold** and *italic*.
The level-one heading opens the DESCRIPTION; level-two headings become the
page's sections, level-three ones its subsections.
"""

import re
import sys

MANPAGE = re.compile(r"^<!--\s*manpage:\s*(\S+)\s+(\d)\s*\|\s*(.*?)\s*-->$")
INLINE = re.compile(r"`([^`]+)`|\*\*(.+?)\*\*|\*([^*\s][^*]*?)\*")


def escaped(text):
    return re.sub(r"([\\*_])", r"\\\1", text)


def inline(text):
    """Markdown inline text to scdoc: code and bold in bold, italic underlined."""
    text = re.sub(r"\s*<!--.*?-->", "", text)
    out, at = [], 0
    for match in INLINE.finditer(text):
        out.append(escaped(text[at:match.start()]))
        code, bold, italic = match.groups()
        if code is not None:
            out.append("*" + escaped(code) + "*")
        elif bold is not None:
            out.append("*" + inline(bold) + "*")
        else:
            out.append("_" + inline(italic) + "_")
        at = match.end()
    out.append(escaped(text[at:]))
    line = "".join(out)
    # Characters that would start a list, a table, a comment or a numbered
    # list at the beginning of a line.
    if line[:1] in (".", ";", ":", "|", "[", "]") or line.startswith("- "):
        line = "\\" + line
    return line


def table_cells(row):
    cells = re.split(r"(?<!\\)\|", row.strip())[1:-1]
    return [cell.strip().replace("\\|", "|") for cell in cells]


def convert(lines):
    out = []
    at = 0
    header = MANPAGE.match(lines[0]) if lines else None
    if not header:
        raise SystemExit("the first line must be <!-- manpage: NAME SECTION | WHAT IT IS -->")
    name, section, what = header.groups()
    out += ["%s(%s)" % (name, section), "", "# NAME", "", "%s - %s" % (name, escaped(what)), ""]
    at = 1
    in_list = False
    while at < len(lines):
        line = lines[at]
        if not line.strip():
            in_list = False
        if line.startswith("```"):
            out += ["", "```"]
            at += 1
            while at < len(lines) and lines[at] != "```":
                out.append(lines[at].replace("\\", "\\\\").replace("\t", "<TAB>"))
                at += 1
            out += ["```", ""]
            at += 1
            continue
        if line.startswith("|"):
            rows = []
            while at < len(lines) and lines[at].startswith("|"):
                if not re.match(r"^\|[\s:|-]+\|$", lines[at]):
                    rows.append(table_cells(lines[at]))
                at += 1
            out.append("")
            for number, row in enumerate(rows):
                for column, cell in enumerate(row):
                    text = inline(cell) if cell else ""
                    if number == 0:
                        text = "*" + text + "*" if text else ""
                        lead = "[[" if column == 0 else ":<" if column == len(row) - 1 else ":["
                    else:
                        lead = "|" if column == 0 else ":"
                    out.append(lead + (" " if number == 0 else "  ") + text)
            out.append("")
            continue
        heading = re.match(r"^(#+)\s+(.*)$", line)
        if heading:
            level, title = len(heading.group(1)), heading.group(2)
            if level == 1:
                out += ["", "# DESCRIPTION", ""]
            elif level == 2:
                out += ["", "# " + escaped(title.upper()), ""]
            else:
                out += ["", "## " + escaped(title), ""]
            at += 1
            continue
        item = re.match(r"^(\s*)(- |\d+\. )(.*)$", line)
        if item:
            marker = "- " if item.group(2) == "- " else ". "
            out.append(item.group(1) + marker + inline(item.group(3)))
            in_list = True
            at += 1
            continue
        if line.startswith("<!--"):
            at += 1
            continue
        if in_list and line.startswith("  "):
            out.append("  " + inline(line.strip()))
            at += 1
            continue
        out.append(inline(line.strip()) if line.strip() else "")
        at += 1
    # One empty line between blocks is enough.
    text = "\n".join(out)
    text = re.sub(r"\n{3,}", "\n\n", text).strip("\n") + "\n"
    return text


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        lines = f.read().split("\n")
    with open(target, "w", encoding="utf-8") as f:
        f.write(convert(lines))


if __name__ == "__main__":
    main()
