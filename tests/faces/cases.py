"""The cases every face's tests share: option_cases.tsv and reason_cases.tsv."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


def _rows(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")


def option_cases(face):
    """(format, options, [(name, value)], time, expected) for the cases this face takes:
    face is "filter", "python" or "sql"; names as the face spells them (the
    filter's flags with hyphens: output-locale); expected is text, None or
    ("error", message)."""
    takes = {"filter": ("*",), "python": ("*", "tp"), "sql": ("*", "tp", "t")}[face]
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
            expected = ("error", expected[len("error: "):])
        yield format, options, items, time, expected


def reason_cases():
    """(time as bytes, reason) for each reason a reading gives."""
    for time, reason in _rows("reason_cases.tsv"):
        yield time.encode().replace(b"\\xff", b"\xff"), reason
