"""The DuckDB functions: the shared cases of every database face, and a
DuckDB query over a CSV file that gives the filter's and the SQLite
extension's results row for row.

    AMBRELON_CONVERT=build/native/ambrelon-convert AMBRELON_SQLITE=build/native/sqlite/ambrelon \\
        PYTHONPATH=build/native/python build/python-current/bin/python -m pytest tests/python/test_duckdb.py
"""

import csv
import os
import sqlite3
import subprocess
import sys

import pytest

duckdb = pytest.importorskip("duckdb")
pytest.importorskip("pyarrow")
import ambrelon.duckdb  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "faces"))
import cases  # noqa: E402

from test_arrow import POOL, column  # noqa: E402

CONVERT = os.environ.get("AMBRELON_CONVERT")
SQLITE = os.environ.get("AMBRELON_SQLITE")


@pytest.fixture(scope="module")
def db():
    connection = duckdb.connect()
    ambrelon.duckdb.register(connection)
    yield connection
    connection.close()


@pytest.mark.parametrize("format,options,items,time,expected", list(cases.option_cases("sql")))
def test_shared_option_cases(db, format, options, items, time, expected):
    query = "select ambrelon_convert(?, ?, ?)"
    if isinstance(expected, tuple):
        with pytest.raises(duckdb.Error) as raised:
            db.execute(query, (time, format, options)).fetchall()
        assert str(raised.value).endswith("ValueError: ambrelon_convert: " + expected[1])
    else:
        assert db.execute(query, (time, format, options)).fetchall() == [(expected,)]


def test_nulls_and_shorter_calls(db):
    for expression in ("ambrelon_convert(NULL, '3M')", "ambrelon_convert('8 pm', NULL)",
                       "ambrelon_convert('8 pm', '3M', NULL)", "ambrelon_time('8 pm', NULL)",
                       "ambrelon_why('8 pm')", "ambrelon_why(NULL)", "ambrelon_why('  ')"):
        assert db.sql(f"select {expression}").fetchall() == [(None,)], expression
    assert db.sql("select ambrelon_convert('8 pm', '3M'), ambrelon_time('24:00')::varchar, "
                  "ambrelon_seconds('8:00:00.5 pm')").fetchall() == [("20:00:00", "24:00:00", 72000.5)]
    with pytest.raises(duckdb.Error, match="ambrelon_time: zone=keep needs a function that keeps the zone"):
        db.sql("select ambrelon_time('8 pm', 'zone=keep')").fetchall()


@pytest.mark.skipif(CONVERT is None, reason="AMBRELON_CONVERT names the filter")
def test_a_csv_column_is_the_filter_and_sqlite(db, tmp_path):
    texts = [t for t in column(5000, seed=3) if t is not None and "\n" not in t]
    path = tmp_path / "times.csv"
    with open(path, "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f)
        writer.writerow(["id", "start"])
        writer.writerows(enumerate(texts))
    query = ("select ambrelon_convert(start, '7', 'fraction=3'), ambrelon_time(start)::varchar, "
             "ambrelon_seconds(start), ambrelon_why(start) from read_csv(?, all_varchar=true, header=true) "
             "order by id::int")
    rows = db.execute(query, [str(path)]).fetchall()
    done = subprocess.run([CONVERT, "--csv", "-k", "2", "-f", "7", "--fraction", "3", str(path)],
                          capture_output=True, timeout=60)
    written = list(csv.reader(done.stdout.decode().splitlines()))[1:]
    assert [r[0] for r in rows] == [w[1] or None for w in written]
    if SQLITE is None:
        return
    lite = sqlite3.connect(":memory:")
    lite.enable_load_extension(True)
    lite.load_extension(SQLITE)
    want = [lite.execute("select ambrelon_convert(?, '7', 'fraction=3'), ambrelon_time(?), ambrelon_seconds(?), "
                         "ambrelon_why(?)", (t, t, t, t)).fetchone() for t in texts]
    # DuckDB writes a TIME to the microsecond and without a fraction of zero.
    assert [(r[0], r[2], r[3]) for r in rows] == [(w[0], w[2], w[3]) for w in want]
    assert [r[1] for r in rows] == [None if w[1] is None else w[1][:15] for w in want]
