#!/usr/bin/env python3
"""Fills the unfinished entries of a .ts file from translators' tab-separated files.

  fill-translations.py FILE.ts TABLE.tsv [TABLE.tsv ...]

Each line of a table is `source<TAB>translation`, with a tab, a line break and a backslash in
either written as \\t, \\n and \\\\ (and a carriage return as \\r). An entry whose source text has a line gets that translation
and is marked finished; an entry with plural forms takes them from one translation whose forms
are separated by `||`, or the one form for all of them. Entries already finished are left as
they are. The entries still unfinished are listed on stdout.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tsfile  # noqa: E402


def unescape_field(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}.get(text[i + 1], "\\" + text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def read_table(path):
    table = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line:
                continue
            if line.count("\t") != 1:
                sys.exit(f"{path}:{number}: not `source<TAB>translation`")
            source, translation = line.split("\t")
            if translation:
                table[unescape_field(source)] = unescape_field(translation)
    return table


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    ts_path, tables = argv[1], argv[2:]
    table = {}
    for path in tables:
        for source, translation in read_table(path).items():
            table.setdefault(source, translation)
    with open(ts_path, encoding="utf-8") as f:
        text = f.read()

    def translate(message):
        translation = table.get(message.source)
        if translation is None:
            return None
        return translation.split("||") if message.numerus else [translation]

    text, filled = tsfile.fill(text, translate)
    with open(ts_path, "w", encoding="utf-8") as f:
        f.write(text)
    left = [m for m in tsfile.messages(text) if m.kind == "unfinished"]
    print(f"{ts_path}: {filled} filled, {len(left)} still unfinished")
    for message in left:
        print(f"  [{message.context}] {message.source!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
