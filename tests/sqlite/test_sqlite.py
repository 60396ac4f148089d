"""The SQLite extension through Python's sqlite3 module and the sqlite3 shell.

    AMBRELON_SQLITE=build/native/sqlite/ambrelon AMBRELON_CONVERT=build/native/ambrelon-convert \
        /usr/bin/python3 -m pytest tests/sqlite
"""

import os
import random
import sqlite3
import subprocess
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "faces"))
import cases  # noqa: E402  the cases every face shares

EXTENSION = os.environ["AMBRELON_SQLITE"]
CONVERT = os.environ["AMBRELON_CONVERT"]


def connect():
    db = sqlite3.connect(":memory:")
    db.enable_load_extension(True)
    db.load_extension(EXTENSION)
    db.enable_load_extension(False)
    return db


@pytest.fixture
def db():
    with connect() as connection:
        yield connection


# (SQL expression, result)
CASES = [
    ("ambrelon_convert('8:00 pm', '3M')", "20:00:00"),
    ("ambrelon_convert('8:00 pm', '7')", "8:00:00 pm"),
    ("ambrelon_convert('12:30', '3M', 'reading=program')", "00:30:00"),
    ("ambrelon_convert('20:00 +05:30', '3M', 'zone=keep')", "20:00:00+05:30"),
    ("ambrelon_convert('8:00 pm EST', '6', 'zone=drop')", "8:00 pm"),
    ("ambrelon_convert('23:59:59.9996', '3M', 'fraction=3')", "23:59:59.999"),
    ("ambrelon_convert('0830', '3M', 'compact=1')", "08:30:00"),
    ("ambrelon_convert('8.30', '3M', 'separator=.')", "08:30:00"),
    ("ambrelon_convert('8 XYZ', '3M')", None),
    ("ambrelon_convert('   ', '3M')", None),
    ("ambrelon_convert(NULL, '3M')", None),
    ("ambrelon_time('8:15:30.5 pm')", "20:15:30.5"),
    ("ambrelon_time('8 pm')", "20:00:00"),
    ("ambrelon_time('24:00')", "24:00:00"),
    ("time(ambrelon_time('8:15:30.25 pm'), '+1 hour')", "21:15:30"),
    ("ambrelon_time('noon')", "12:00:00"),
    ("ambrelon_time('soon')", None),
    ("ambrelon_seconds('8:00 pm')", 72000.0),
    ("ambrelon_seconds('00:00:01.5')", 1.5),
    ("ambrelon_seconds(NULL)", None),
]


@pytest.mark.parametrize("expression,expected", CASES)
def test_functions(db, expression, expected):
    assert db.execute(f"select {expression}").fetchone()[0] == expected


@pytest.mark.parametrize("expression,message", [
    ("ambrelon_convert('8 pm', 'M')", "writes no field"),
    ("ambrelon_convert('8 pm', '3', 'zone=maybe')", 'zone must be refuse, keep, drop or utc, not "maybe"'),
    ("ambrelon_convert('8 pm', '3', 'fraction')", "has no value"),
    ("ambrelon_time('8 pm', 'zone=keep')", "ambrelon_time: zone=keep needs a function that keeps the zone"),
    ("ambrelon_seconds('8 pm', 'fraction=3')", 'option "fraction" applies only where text is written'),
    ("ambrelon_convert('8 pm', '3', 'zone=keep' || char(0) || ',zone=drop')", "the options hold a NUL character"),
])
def test_errors_are_sql_errors(db, expression, message):
    with pytest.raises(sqlite3.OperationalError, match=message):
        db.execute(f"select {expression}").fetchone()


def test_null_numbers_and_blobs_give_null(db):
    # NULL in any argument is NULL; a number or a blob is no time, never
    # an error that would end the statement.
    for expression in ("ambrelon_convert(NULL, '3M')", "ambrelon_convert('8 pm', NULL)",
                       "ambrelon_convert('8 pm', '3M', NULL)", "ambrelon_time('8 pm', NULL)",
                       "ambrelon_convert(5, '3M')", "ambrelon_convert(x'3870', '3M')", "ambrelon_time(2.5)",
                       "ambrelon_seconds(830)", "ambrelon_why('8 pm')", "ambrelon_why(NULL)", "ambrelon_why('  ')"):
        assert db.execute(f"select {expression}").fetchone()[0] is None, expression
    # A column declared TIME turns '0005' into the number 5, which must not
    # become 05:00:00; ambrelon_why says why.
    db.execute("create table shifts (start time)")
    db.execute("insert into shifts values ('0005'), ('8:00 pm')")
    rows = db.execute("select ambrelon_convert(start, '3M'), ambrelon_why(start) from shifts order by rowid").fetchall()
    assert rows == [(None, "not text: declare the column TEXT"), ("20:00:00", None)]


def test_index_generated_column_and_check_on_100000_rows(db):
    rng = random.Random(20261213)
    forms = ["{h:02}:{m:02}:{s:02}", "{h12}:{m:02} pm", "{h12}:{m:02} am", "{h12} pm", "{h12}p", "soon", ""]
    rows = [rng.choice(forms).format(h=rng.randrange(24), h12=1 + rng.randrange(12), m=rng.randrange(60),
                                     s=rng.randrange(60)) for _ in range(100000)]
    db.execute("create table t (id integer primary key, t text, "
               "clock text generated always as (ambrelon_convert(t, '3M')) stored, "
               "check (t = '' or t = 'soon' or ambrelon_time(t) is not null))")
    db.executemany("insert into t (t) values (?)", ((row,) for row in rows))
    db.execute("create index by_clock on t (ambrelon_convert(t, '3M'))")
    plan = " ".join(str(row) for row in db.execute(
        "explain query plan select id from t where ambrelon_convert(t, '3M') = '20:00:00'"))
    assert "by_clock" in plan
    with pytest.raises(sqlite3.IntegrityError):
        db.execute("insert into t (t) values ('8 XYZ')")

    # The same conversions as the filter's, row for row.
    filtered = subprocess.run([CONVERT, "-f", "3M"], input="".join(r + "\n" for r in rows).encode(),
                              capture_output=True, timeout=60).stdout.decode().split("\n")[:-1]
    stored = [clock or "" for (clock,) in db.execute("select clock from t order by id")]
    assert stored == filtered
    count = db.execute("select count(*) from t where ambrelon_convert(t, '3M') = '20:00:00'").fetchone()[0]
    assert count == filtered.count("20:00:00") > 0


def test_results_stored_by_an_earlier_version_are_found_and_rebuilt(tmp_path):
    # A stand-in for an earlier ambrelon_time, which read a bare number and
    # an ordinal as times, writes the rows, the index and the stored column.
    path = tmp_path / "visits.db"
    earlier = {"8:00 pm": "20:00:00", "8": "08:00:00", "2nd": "02:00:00"}
    with sqlite3.connect(path) as old:
        old.create_function("ambrelon_time", 1, earlier.get, deterministic=True)
        old.executescript("""
            create table visits (t text, note text, at text generated always as (ambrelon_time(t)) stored,
                                 check (ambrelon_time(t) is not null or t = ''));
            create index visits_by_time on visits (ambrelon_time(t));
            insert into visits (t, note) values ('8:00 pm', 'a'), ('8', 'b'), ('2nd', 'c'), ('', 'd');
        """)
    db = sqlite3.connect(path)
    db.enable_load_extension(True)
    db.load_extension(EXTENSION)
    # integrity_check finds what the CHECK refuses now and the index's stale rows.
    problems = [row for (row,) in db.execute("pragma integrity_check")]
    assert problems.count("CHECK constraint failed in visits") == 2
    assert any("missing from index visits_by_time" in problem for problem in problems)
    assert db.execute("select t from visits where ambrelon_time(t) = '08:00:00'").fetchall() == [("8",)]

    # The rebuilding: the index first, then the rows the CHECK refuses,
    # then any update of a row computes its stored columns again.
    db.execute("reindex visits_by_time")
    refused = db.execute("select t from visits where not (ambrelon_time(t) is not null or t = '')").fetchall()
    assert refused == [("8",), ("2nd",)]
    db.execute("delete from visits where not (ambrelon_time(t) is not null or t = '')")
    db.execute("update visits set t = t")
    assert db.execute("pragma integrity_check").fetchall() == [("ok",)]
    assert db.execute("select t, at, ambrelon_time(t) is at from visits").fetchall() == [
        ("8:00 pm", "20:00:00", 1), ("", None, 1)]
    db.close()


def test_the_shell_loads_it():
    done = subprocess.run(["sqlite3", ":memory:", f".load {EXTENSION}",
                           "select ambrelon_convert('8:00 pm', '3M');"], capture_output=True, timeout=60)
    assert done.stdout == b"20:00:00\n", done.stderr


@pytest.mark.parametrize("format,options,items,time,expected", list(cases.option_cases("sql")))
def test_shared_option_cases(db, format, options, items, time, expected):
    query = "select ambrelon_convert(?, ?, ?)"
    if isinstance(expected, tuple):
        with pytest.raises(sqlite3.OperationalError) as raised:
            db.execute(query, (time, format, options)).fetchone()
        assert str(raised.value) == "ambrelon_convert: " + expected[1]
    else:
        assert db.execute(query, (time, format, options)).fetchone()[0] == expected


@pytest.mark.parametrize("time,reason", list(cases.reason_cases()))
def test_shared_reason_cases(db, time, reason):
    # Bytes that are no UTF-8 reach SQLite through a blob cast to text.
    why = db.execute("select ambrelon_why(cast(? as text))", (time,)).fetchone()[0]
    assert why.startswith(reason)


def test_reasons_of_values_no_reading_sees(db):
    assert db.execute("select ambrelon_why(?)", ("8:00 pm" + " " * (1 << 20),)).fetchone()[0] == "too long"
    assert db.execute("select ambrelon_why(830)").fetchone()[0] == "not text: declare the column TEXT"
    assert db.execute("select ambrelon_why('20:00Z')").fetchone()[0] == "it has a zone: see zone="


# Patterns with the skeleton ICU writes in their place: what a pattern
# writes is its clock and fields, never its text ("%%p" is no clock).
PATTERN_SKELETONS = {"%H:%M %%p": "HHmm", "%H:%M %p": "HHmm", "%-H:%M": "Hmm", "%R": "HHmm", "%T": "HHmmss",
                     "at %H": "HH", "%I:%M:%S %p": "hhmmss", "%-I:%M": "hmm", "%-I %P": "h"}


def test_a_pattern_in_a_locale_is_what_icu_writes_for_its_clock_and_fields(db):
    icu = pytest.importorskip("icu")
    gmt = icu.TimeZone.getGMT()
    instants = [0, 5 * 3600 + 7 * 60 + 9, 12 * 3600, 20 * 3600 + 5 * 60 + 30]
    total, differ = 0, []
    for name in sorted(icu.Locale.getAvailableLocales()):
        generator = icu.DateTimePatternGenerator.createInstance(icu.Locale(name))
        for pattern, skeleton in PATTERN_SKELETONS.items():
            formatter = icu.SimpleDateFormat(generator.getBestPattern(skeleton), icu.Locale(name))
            formatter.setTimeZone(gmt)
            for instant in instants:
                text = f"{instant // 3600:02}:{instant // 60 % 60:02}:{instant % 60:02}"
                options = f"output_locale={name}"
                ours = db.execute("select ambrelon_convert(?, ?, ?)", (text, pattern, options)).fetchone()[0]
                theirs = formatter.format(float(instant))
                total += 1
                if ours != theirs:
                    differ.append((name, pattern, text, ours, theirs))
    assert total > 20000
    assert differ == []
