#!/usr/bin/env python3
"""Turns a Markdown document of this project into a man page (roff with the man macros).

    markdown-to-man.py SOURCE.md OUTPUT --name NAME --section N --summary TEXT --source TEXT --manual TEXT

The Markdown is the plain kind the project's documents are written in: a '# ' title (left out: the
page's NAME section takes its place), '## ' sections and '### ' subsections, paragraphs, '- ' and
'1. ' lists whose items may go on over indented lines, fenced code blocks, and tables. Inline: `code`
is bold, **strong** bold, *emphasis* italic, and links keep only their text. Text before the first
section becomes DESCRIPTION. A table becomes one tagged paragraph a row: the first cell is the tag,
the other cells follow as 'header: cell' lines, which reads well in a terminal of 80 columns."""

import argparse
import re
import sys

SECTION = re.compile(r"^(#{2,3}) (.*)$")
BULLET = re.compile(r"^- (.*)$")
NUMBERED = re.compile(r"^(\d+)\. (.*)$")
TABLE_ROW = re.compile(r"^\|.*\|$")
TABLE_RULE = re.compile(r"^\|(\s*:?-+:?\s*\|)+$")
INLINE = re.compile(r"`([^`]+)`|\*\*([^*]+)\*\*|\*([^*\s][^*]*)\*|\[([^\]]+)\]\([^)]*\)")


def escape(text):
    """Plain text as roff: backslashes written as \\e, a leading control character neutralised."""
    text = text.replace("\\", "\\e")
    return "\\&" + text if text.startswith((".", "'")) else text


def code_text(text):
    # In code every hyphen is a minus sign (options, negative numbers, names typed as they stand).
    return text.replace("\\", "\\e").replace("-", "\\-")


def inline(text):
    out = []
    position = 0
    for match in INLINE.finditer(text):
        out.append(text[position : match.start()].replace("\\", "\\e"))
        code, strong, emphasis, link = match.groups()
        if code is not None:
            out.append("\\fB" + code_text(code) + "\\fR")
        elif strong is not None:
            out.append("\\fB" + inline(strong) + "\\fR")
        elif emphasis is not None:
            out.append("\\fI" + inline(emphasis) + "\\fR")
        else:
            out.append(inline(link))
        position = match.end()
    out.append(text[position:].replace("\\", "\\e"))
    line = "".join(out)
    return "\\&" + line if line.startswith((".", "'")) else line


def cells(row):
    return [cell.strip() for cell in row.strip().strip("|").split("|")]


def convert(lines):
    """The body of the page, as a list of roff lines."""
    out = []
    paragraph = []
    i = 0

    def flush():
        if paragraph:
            if out and not out[-1].startswith((".SH", ".SS")):
                out.append(".PP")
            out.extend(inline(line) for line in paragraph)
            paragraph.clear()

    # The title line is the page's NAME; what precedes the first section describes the subject.
    while i < len(lines) and not lines[i].strip():
        i += 1
    if i < len(lines) and lines[i].startswith("# "):
        i += 1
    out.append(".SH DESCRIPTION")
    while i < len(lines):
        line = lines[i].rstrip()
        heading = SECTION.match(line)
        item = BULLET.match(line) or NUMBERED.match(line)
        if not line.strip():
            flush()
            i += 1
        elif heading:
            flush()
            level, title = heading.groups()
            out.append((".SH " + inline(title).upper()) if level == "##" else (".SS " + inline(title)))
            i += 1
        elif line.startswith("```"):
            flush()
            i += 1
            out.extend([".PP", ".RS 4", ".nf"])
            while i < len(lines) and not lines[i].startswith("```"):
                code = code_text(lines[i].rstrip())
                out.append("\\&" + code if code.startswith((".", "'")) else code)
                i += 1
            out.extend([".fi", ".RE"])
            i += 1
        elif TABLE_ROW.match(line):
            flush()
            header = cells(line)
            i += 1
            if i < len(lines) and TABLE_RULE.match(lines[i].rstrip()):
                i += 1
            while i < len(lines) and TABLE_ROW.match(lines[i].rstrip()):
                row = cells(lines[i])
                out.extend([".TP", inline(row[0])])
                body = [f"{name}: {inline(cell)}" for name, cell in zip(header[1:], row[1:]) if cell]
                out.append("\n.br\n".join(body))
                i += 1
        elif item:
            flush()
            number = item.group(1) if item.re is NUMBERED else None
            text = [item.groups()[-1]]
            i += 1
            # An item goes on over the indented lines that follow it.
            while i < len(lines) and lines[i].startswith("   ") and lines[i].strip():
                text.append(lines[i].strip())
                i += 1
            out.append(f".IP {number}. 4" if number else ".IP \\(bu 2")
            out.extend(inline(part) for part in text)
        else:
            paragraph.append(line.strip())
            i += 1
    flush()
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    parser.add_argument("output")
    parser.add_argument("--name", required=True)
    parser.add_argument("--section", required=True)
    parser.add_argument("--summary", required=True)
    parser.add_argument("--source", dest="origin", required=True)
    parser.add_argument("--manual", required=True)
    args = parser.parse_args()
    with open(args.source, encoding="utf-8") as source:
        lines = source.read().splitlines()
    page = [
        f".\\\" Made from {args.source.rsplit('/', 1)[-1]} by markdown-to-man.py: edit that, not this.",
        f'.TH {args.name.upper()} {args.section} "" "{args.origin}" "{args.manual}"',
        # No hyphenation and a ragged right edge: the text is full of names and code.
        ".nh",
        ".ad l",
        ".SH NAME",
        f"{code_text(args.name)} \\- {escape(args.summary)}",
    ]
    page.extend(convert(lines))
    with open(args.output, "w", encoding="utf-8") as output:
        output.write("\n".join(page) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
