#!/usr/bin/env python3
"""Checks the window's translations before they are built into it.

  check-translations.py [--allow-unfinished LIST] FILE.ts [FILE.ts ...]

A .ts file fails when an entry is unfinished, when an entry is left over from a source text
that went (vanished or obsolete), when a translation drops or adds a place marker (%1 to %9,
%n, %s) of its source text, or when a source text's `&` mnemonic is lost. LIST names, one a
line, the languages (de, fr, ...) whose unfinished entries are only listed for now; a missing
LIST allows none.
"""

import os
import re
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tsfile  # noqa: E402

_MARKER = re.compile(r"%(?:L?[1-9]|n|s)")


def markers(text):
    return Counter(m.replace("%L", "%") for m in _MARKER.findall(text))


def has_mnemonic(text):
    return "&" in text.replace("&&", "")


def language_of(path):
    match = re.search(r"_([a-z]{2}(?:_[A-Z]{2})?)\.ts$", path)
    return match.group(1) if match else ""


def problems(path, text, allow_unfinished):
    found, unfinished = [], 0
    for m in tsfile.messages(text):
        where = f"{path}: [{m.context}] {m.source!r}"
        if m.kind in ("vanished", "obsolete"):
            found.append(f"{where}: left over ({m.kind}); `ninja update_translations` drops it")
            continue
        if m.kind == "unfinished":
            unfinished += 1
            if not allow_unfinished:
                found.append(f"{where}: unfinished")
            continue
        for form in m.forms:
            if not form:
                found.append(f"{where}: empty translation")
            elif markers(form) != markers(m.source):
                found.append(f"{where}: markers {sorted(markers(form).elements())} in "
                             f"{form!r}, the source has {sorted(markers(m.source).elements())}")
            elif has_mnemonic(m.source) and not has_mnemonic(form):
                found.append(f"{where}: the & of the mnemonic is lost in {form!r}")
    return found, unfinished


def main(argv):
    args = argv[1:]
    allowed = set()
    if len(args) >= 2 and args[0] == "--allow-unfinished":
        if os.path.exists(args[1]):
            with open(args[1], encoding="utf-8") as f:
                allowed = {line.strip() for line in f if line.strip() and not line.startswith("#")}
        args = args[2:]
    if not args:
        sys.exit(__doc__)
    failed = False
    for path in args:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        language = language_of(path)
        found, unfinished = problems(path, text, language in allowed)
        for line in found:
            print(line)
        failed = failed or bool(found)
        if unfinished and language in allowed:
            print(f"{path}: {unfinished} unfinished, allowed for now ({language} is listed)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
