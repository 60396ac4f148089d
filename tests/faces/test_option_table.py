"""The documents and every face's option names against the one option
table (faces/option_table.h), as tests/faces/option_table_dump prints it.

    OPTION_TABLE=build/native/tests/option_table_dump /usr/bin/python3 -m pytest tests/faces/test_option_table.py
"""

import os
import re
import subprocess

import pytest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
FIELDS = ("name", "faces", "flag", "argument", "filter", "python", "sql", "javascript")


@pytest.fixture(scope="module")
def table():
    dumped = subprocess.run([os.environ["OPTION_TABLE"]], capture_output=True, check=True, text=True).stdout
    return [dict(zip(FIELDS, line.split("\t"))) for line in dumped.splitlines()]


def source(*path):
    with open(os.path.join(ROOT, *path), encoding="utf-8") as f:
        return f.read()


def taken_by(table, letter):
    return [option for option in table if letter in option["faces"]]


def test_the_manual_page_describes_each_option_of_the_filter(table):
    page = source("man", "ambrelon-convert.1")
    described = page[page.index(".SH DESCRIPTION"):page.index(".SH RECORDS")].replace("\\-", "-")
    found = set()
    for item in re.findall(r"(?m)^\.TP\n(.*)$", described):
        match = re.match(r"(?:\\fB-(\w)\\fR, )?\\fB(--[a-z-]+)\\fR(?:=\\fI(\w+)\\fR)?", item)
        assert match, item
        found.add((match.group(1) or "", match.group(2), match.group(3) or ""))
    assert found == {(o["flag"], o["filter"], o["argument"]) for o in taken_by(table, "f")}


def readme_table(table):
    def cell(option, face, spelled):
        return f"`{spelled}`" if face in option["faces"] else "-"

    rows = ["| option | command line | Python | SQL option text | npm |", "|---|---|---|---|---|"]
    for option in table:
        if option["faces"] == "f":
            continue  # the filter's own, which --help lists
        flag = f"`-{option['flag']}`, " if option["flag"] else ""
        argument = f"={option['argument']}" if option["argument"] else ""
        command = f"{flag}`{option['filter']}{argument}`" if "f" in option["faces"] else "-"
        npm = cell(option, "j", option["javascript"])
        if npm == "-" and "t" in option["faces"]:
            npm = f"`{option['javascript']}` (stream)"
        rows.append(f"| `{option['name']}` | {command} | {cell(option, 'p', option['python'])} | "
                    f"{cell(option, 's', option['sql'])} | {npm} |")
    return "\n".join(rows) + "\n"


def test_the_options_reference_lists_the_options_of_every_face(table):
    assert readme_table(table) in source("docs", "options.md"), \
        "docs/options.md's option table differs:\n" + readme_table(table)


def block(text, start):
    found = text[text.index(start):]
    return found[:found.index("}")]


def test_npm_takes_the_options_by_the_tables_names(table):
    calls = {o["javascript"] for o in taken_by(table, "j")}
    stream = {o["javascript"] for o in taken_by(table, "t")}
    api = source("npm", "api.js")

    def keys(start):
        return set(re.findall(r"(\w+):\s*'", block(api, start)))

    assert keys("const kOptionNames = {") == calls
    assert keys("const kFilterFlags = {") | keys("const kFilterValues = {") | {"fields", "names"} == stream
    types = source("npm", "index.d.ts")

    def properties(start):
        return set(re.findall(r"(?m)^\s+(\w+)\??:", block(types, start)))

    assert properties("export interface Options {") == calls
    # A stream takes the calls' options but errors, and the filter's own.
    assert properties("export interface StreamOptions") - {"onMessage"} == stream - calls


def test_python_takes_the_options_by_the_tables_names(table):
    import inspect

    ambrelon = pytest.importorskip("ambrelon")  # in the builds that make the module

    options = {o["python"] for o in taken_by(table, "p")}
    for function in (ambrelon.convert, ambrelon.convert_many):
        assert set(inspect.signature(function).parameters) - {"value", "values"} == options, function
    # The typed stubs: every overload of convert and convert_many.
    stubs = source("python", "ambrelon", "__init__.pyi")
    for signature in re.findall(r"def convert(?:_many)?\((.*?)\) ->", stubs, re.S):
        assert set(re.findall(r"(\w+):", signature)) - {"value", "values"} == options, signature
