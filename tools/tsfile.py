"""Reads and edits the messages of a Qt Linguist .ts file in place, keeping lupdate's layout."""

import re
from dataclasses import dataclass, field
from xml.sax.saxutils import escape, unescape

_ENTITIES = {"&quot;": '"', "&apos;": "'"}
_MESSAGE = re.compile(r"<message(?P<attrs>[^>]*)>(?P<body>.*?)</message>", re.S)
_CONTEXT = re.compile(r"<context>\s*<name>(?P<name>.*?)</name>(?P<body>.*?)</context>", re.S)
_SOURCE = re.compile(r"<source>(.*?)</source>", re.S)
_TRANSLATION = re.compile(r"<translation(?P<attrs>[^>]*?)(?:/>|>(?P<body>.*?)</translation>)", re.S)
_FORM = re.compile(r"<numerusform>(.*?)</numerusform>", re.S)
_TYPE = re.compile(r'\stype="([^"]*)"')


def text_of(xml):
    # lupdate writes control characters as byte elements or numeric references.
    text = re.sub(r'<byte value="x([0-9a-fA-F]+)"/>', lambda m: chr(int(m.group(1), 16)), xml)
    text = re.sub(r"&#x([0-9a-fA-F]+);", lambda m: chr(int(m.group(1), 16)), text)
    text = re.sub(r"&#([0-9]+);", lambda m: chr(int(m.group(1))), text)
    return unescape(text, _ENTITIES)


def xml_of(text):
    text = escape(text, {'"': "&quot;", "'": "&apos;"})
    return re.sub(r"[\x00-\x08\x0b-\x1f]",
                  lambda m: f'<byte value="x{ord(m.group(0)):x}"/>', text)


@dataclass
class Message:
    context: str
    source: str
    numerus: bool
    kind: str  # "" finished, "unfinished", "vanished", "obsolete"
    forms: list = field(default_factory=list)  # the translation, or its plural forms


def messages(ts_text):
    for context in _CONTEXT.finditer(ts_text):
        name = text_of(context.group("name"))
        for message in _MESSAGE.finditer(context.group("body")):
            yield _message(name, message)


def _message(context, match):
    body = match.group("body")
    source = _SOURCE.search(body)
    translation = _TRANSLATION.search(body)
    attrs = translation.group("attrs") if translation else ""
    kind = _TYPE.search(attrs)
    inner = (translation.group("body") or "") if translation else ""
    numerus = 'numerus="yes"' in match.group("attrs")
    forms = [text_of(f) for f in _FORM.findall(inner)] if numerus else [text_of(inner)]
    return Message(context, text_of(source.group(1)) if source else "", numerus,
                   kind.group(1) if kind else "", forms)


def fill(ts_text, translate):
    """Replaces each unfinished message for which translate(message) gives a list of forms."""
    filled = 0

    def one(match):
        nonlocal filled
        message = _message("", match)
        if message.kind != "unfinished":
            return match.group(0)
        forms = translate(message)
        if not forms:
            return match.group(0)
        filled += 1
        body = match.group("body")
        old = _TRANSLATION.search(body)
        if message.numerus:
            count = max(1, len(_FORM.findall(old.group("body") or "")))
            forms = (forms * count)[:count] if len(forms) == 1 else forms
            indent = "\n" + " " * 12
            inner = "".join(indent + "<numerusform>" + xml_of(f) + "</numerusform>" for f in forms)
            new = "<translation>" + inner + "\n        </translation>"
        else:
            new = "<translation>" + xml_of(forms[0]) + "</translation>"
        return ("<message" + match.group("attrs") + ">" + body[: old.start()] + new +
                body[old.end():] + "</message>")

    return _MESSAGE.sub(one, ts_text), filled
