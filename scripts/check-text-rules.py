"""Fails when a rule of the text layer (text/ambrelon_text) is written again
elsewhere: the blanks, a UTF-8 decoder or the hash's multiplier, found by
the constants and escapes that spell them, in code (comments aside).

    /usr/bin/python3 scripts/check-text-rules.py [source root]

The locale tables that core/generate_locale_data.py makes from the layer's
rules, and core/generate_locale_dates.py's, are data, not a copy of them,
and are not read.
"""

import io
import pathlib
import re
import sys
import tokenize

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
FOLDERS = ("app", "convert", "core", "faces", "include", "postgresql", "python", "routines", "sqlite", "ui", "wasm")
SKIPPED = {pathlib.Path("core/locale_data.cpp"), pathlib.Path("core/locale_dates_data.cpp")}

# What each rule looks like when it is spelled out.
TELLS = {
    "a blank": re.compile(r"\\u(00a0|2007|2009|202f|3000)|\b0x(00)?a0\b|\b0x(2007|2009|202f|3000)\b"
                          r"|\\xc2\\xa0|\\xe2\\x80\\x(87|89|af)|'\\x(a0|87|89|af)'", re.IGNORECASE),
    "a UTF-8 decoder": re.compile(r"\b0x(df|f4)\b|& 0x3f\b|0x7f >> ", re.IGNORECASE),
    "the hash's multiplier": re.compile(r"9e3779b9", re.IGNORECASE),
}


def code_of_cpp(text):
    """C++ without its comments, strings kept, lines where they were."""
    out, i = [], 0
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(\\.|[^"\\\n])*"|\'(\\.|[^\'\\\n])*\'', re.DOTALL)
    for match in pattern.finditer(text):
        out.append(text[i:match.start()])
        token = match.group(0)
        out.append(token if token[0] in "\"'" else "\n" * token.count("\n"))
        i = match.end()
    out.append(text[i:])
    return "".join(out)


def code_of_python(text):
    """Python without its comments and docstrings' prose, lines kept."""
    lines = text.splitlines()
    for token in tokenize.generate_tokens(io.StringIO(text).readline):
        if token.type == tokenize.COMMENT:
            row, column = token.start
            lines[row - 1] = lines[row - 1][:column]
    return "\n".join(lines)


def main():
    found = 0
    for folder in FOLDERS:
        for path in sorted((ROOT / folder).rglob("*")):
            relative = path.relative_to(ROOT)
            if path.suffix not in (".h", ".cpp", ".c", ".py") or relative in SKIPPED:
                continue
            text = path.read_text(encoding="utf-8")
            code = code_of_python(text) if path.suffix == ".py" else code_of_cpp(text)
            for number, line in enumerate(code.splitlines(), 1):
                for rule, tell in TELLS.items():
                    if tell.search(line):
                        print("%s:%d: %s outside the text layer: %s" % (relative, number, rule, line.strip()))
                        found += 1
    if found:
        print("%d rule(s) of text written outside text/ambrelon_text; use the layer's" % found)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
