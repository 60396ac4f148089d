"""The cases every face's tests share: option_cases.tsv and reason_cases.tsv."""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))


def _rows(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")


# npm's names where they are not the shared ones in camelCase.
JAVASCRIPT_NAMES = {"field": "fields", "name": "names"}
SWITCHES = {"compact"}


def spelled(name, value, face):
    """An option, with its value unless None, as the face writes it."""
    if face == "filter":
        flag = "--" + name.replace("_", "-")
        return flag if value is None or name in SWITCHES else f"{flag}={value}"
    if face == "javascript":
        words = name.split("_")
        js = JAVASCRIPT_NAMES.get(name, words[0] + "".join(word.title() for word in words[1:]))
        if value is None:
            return js
        return "{%s: %s}" % (js, "true" if name in SWITCHES else f"'{value}'")
    if value is None:
        return name
    if face == "python":
        return f"{name}=True" if name in SWITCHES else f'{name}="{value}"'
    return f"{name}={value}"


def in_face(message, face):
    """A case file's message with each option in braces spelled for the face."""
    return re.sub(r"\{(\w+)(?:=([^}]*))?\}", lambda m: spelled(m.group(1), m.group(2), face), message)


def option_cases(face):
    """(format, options, [(name, value)], time, expected) for the cases this face takes:
    face is "filter", "python" or "sql"; names as the face spells them (the
    filter's flags with hyphens: output-locale); expected is text, None or
    ("error", message)."""
    takes = {"filter": ("*", "ft"), "python": ("*", "tp"), "sql": ("*", "tp", "t", "ft")}[face]
    for faces, format, options, time, expected in _rows("option_cases.tsv"):
        if faces not in takes:
            continue
        options = options.replace("\\0", "\0")
        items = [tuple(item.split("=", 1)) for item in options.split(",")] if options else []
        if face == "filter":
            items = [(name.replace("_", "-"), value) for name, value in items]
        if expected == "NULL":
            expected = None
        elif expected.startswith("error: "):
            expected = ("error", in_face(expected[len("error: "):], face))
        yield format, options, items, time, expected


def reason_cases():
    """(time as bytes, reason) for each reason a reading gives."""
    for time, reason in _rows("reason_cases.tsv"):
        yield time.encode().replace(b"\\xff", b"\xff"), reason
