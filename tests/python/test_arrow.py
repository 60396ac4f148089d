"""Arrow columns: every kind that speaks the Arrow PyCapsule interface gives
the filter's results, as the kind it came as, and what the object path
gives for the same texts.

    AMBRELON_CONVERT=build/native/ambrelon-convert PYTHONPATH=build/native/python \\
        build/python-current/bin/python -m pytest tests/python/test_arrow.py
"""

import datetime
import os
import random
import subprocess

import pytest

pa = pytest.importorskip("pyarrow")
import pandas as pd  # noqa: E402

import ambrelon  # noqa: E402

CONVERT = os.environ.get("AMBRELON_CONVERT")

# Texts of every kind a column holds: readable, unreadable, blank, with
# zones and dates, long, and not UTF-8 that a str could hold.
POOL = ([f"{h}:{m:02}:{s:02}" for h, m, s in zip(range(24), range(0, 60, 3), range(59, 0, -3))]
        + [f"{h}:{m:02} {d}" for h in range(1, 13) for m in (0, 15, 59) for d in ("am", "pm", "P.M.")]
        + ["8 XYZ", "13:05 am", "", "  ", "24:00", "8:00:00 pm", "20:00:00", "0830", "\u00e9t\u00e9", "2nd",
           "11:59:59.123456789 PM", "8 pm EST", "20:00Z", "8:00\u202fPM", "8:00 pm" + " " * 20])


def column(size=3000, seed=20270104):
    draw = random.Random(seed)
    return [None if draw.random() < 0.05 else draw.choice(POOL) for _ in range(size)]


def filter_lines(texts, *options):
    """The filter's output for each text; None for a missing one."""
    done = subprocess.run([CONVERT, *options], input="".join((t or "") + "\n" for t in texts).encode(),
                          capture_output=True, timeout=60)
    lines = done.stdout.decode().split("\n")[:-1]
    return [None if t is None or not line else line for t, line in zip(texts, lines)]


def plain(values):
    return [None if v is None or v is pd.NA or (isinstance(v, float) and v != v) else v for v in values]


def kinds():
    """(name, make(texts), check(result, given)) for each kind of column."""
    def pyarrow_array(texts, type_=pa.string()):
        return pa.array(texts, type=type_)

    def is_array(type_):
        return lambda got, given: isinstance(got, pa.Array) and not isinstance(got, pa.ChunkedArray)

    made = [
        ("pyarrow string", pyarrow_array, is_array(pa.string())),
        ("pyarrow large_string", lambda t: pyarrow_array(t, pa.large_string()), is_array(pa.large_string())),
        ("pyarrow string_view", lambda t: pyarrow_array(t, pa.string_view()), is_array(pa.string_view())),
        # A slice starts inside its buffers: offsets and validity from there.
        ("pyarrow slice", lambda t: pa.array(["x", None, "8 pm"] + t)[3:], is_array(pa.string())),
        ("pyarrow chunked", lambda t: pa.chunked_array([t[:1000], t[1000:1000], t[1000:]], type=pa.string()),
         lambda got, given: isinstance(got, pa.ChunkedArray) and got.num_chunks == given.num_chunks),
        ("pandas str pyarrow", lambda t: pd.Series(t, dtype=pd.StringDtype("pyarrow", na_value=float("nan"))),
         lambda got, given: isinstance(got, pd.Series) and got.dtype == given.dtype),
        ("pandas str python", lambda t: pd.Series(t, dtype=pd.StringDtype("python", na_value=float("nan"))),
         lambda got, given: isinstance(got, pd.Series) and got.dtype == given.dtype),
        ("pandas string[pyarrow]", lambda t: pd.Series(t, dtype="string[pyarrow]"),
         lambda got, given: isinstance(got, pd.Series) and got.dtype == given.dtype),
        ("pandas ArrowDtype", lambda t: pd.Series(t, dtype=pd.ArrowDtype(pa.string())),
         lambda got, given: isinstance(got, pd.Series) and got.dtype == given.dtype),
    ]
    try:
        import polars as pl
        made.append(("polars", lambda t: pl.Series("start", t, dtype=pl.String),
                     lambda got, given: isinstance(got, pl.Series) and got.name == "start"))
    except ImportError:
        pass
    try:
        import duckdb
        made.append(("duckdb", lambda t: duckdb.from_arrow(pa.table({"start": pa.array(t, pa.string())})),
                     lambda got, given: isinstance(got, duckdb.DuckDBPyRelation) and got.columns == ["start"]))
    except ImportError:
        pass
    return made


KINDS = kinds()


def values_of(result):
    """A result's values as a list, whatever its kind."""
    if hasattr(result, "to_pylist"):
        return result.to_pylist()
    if type(result).__module__.startswith("duckdb"):
        return [row[0] for row in result.fetchall()]
    return plain(list(result))


def nanoseconds(durations):
    """Durations as nanoseconds, whatever their kind: Arrow's as integers,
    NumPy's and pandas' through int64."""
    if hasattr(durations, "cast"):
        import polars
        if isinstance(durations, polars.Series):
            return durations.cast(polars.Int64).to_list()
        return durations.cast(pa.int64()).to_pylist()
    if type(durations).__module__.startswith("duckdb"):
        return [None if row[0] is None else row[0] for row in durations.select("epoch_ns(start)").fetchall()]
    return [None if pd.isna(d) else int(pd.Timedelta(d).value) for d in durations]


@pytest.mark.skipif(CONVERT is None, reason="AMBRELON_CONVERT names the filter")
@pytest.mark.parametrize("answer", ["3M", "7", "%H:%M:%S.%6N"])
@pytest.mark.parametrize("name,make,is_kind", KINDS, ids=[k[0] for k in KINDS])
def test_convert_many_is_the_filter_for_every_kind(name, make, is_kind, answer):
    texts = column()
    given = make(texts)
    got = ambrelon.convert_many(given, answer)
    assert is_kind(got, given), type(got)
    assert values_of(got) == filter_lines(texts, "-f", answer)


@pytest.mark.parametrize("name,make,is_kind", KINDS, ids=[k[0] for k in KINDS])
def test_values_and_forms_are_the_object_paths(name, make, is_kind):
    texts = column(1500, seed=7)
    for zone in (None, "drop"):
        want = ambrelon.to_time(texts, zone=zone)
        got = values_of(ambrelon.to_time(make(texts), zone=zone))
        # time64 holds nanoseconds, datetime.time microseconds.
        assert [g if g is None or isinstance(g, datetime.time) else g for g in got] == want
        durations = [None if pd.isna(d) else int(d.astype("int64")) for d in ambrelon.to_timedelta(texts, zone=zone)]
        if name == "duckdb":  # its intervals hold microseconds
            durations = [None if d is None else d // 1000 * 1000 for d in durations]
        assert nanoseconds(ambrelon.to_timedelta(make(texts), zone=zone)) == durations
    want = ambrelon.profile(texts)
    table = ambrelon.profile(make(texts))
    rows = table.to_pylist() if hasattr(table, "to_pylist") else table.to_dicts() if hasattr(table, "to_dicts") \
        else table.to_dict("records")
    assert [(r["form"], r["count"], r["first"]) for r in rows] == list(zip(want["form"], want["count"], want["first"]))


def test_messages_and_refusals():
    texts = pa.array(["8 pm", None, "soon"])
    with pytest.raises(ValueError, match=r'^unreadable time "soon" at position 2 \(a word it does not know'):
        ambrelon.convert_many(texts, errors="raise")
    chunked = pa.chunked_array([["8 pm"], ["9 pm", "24:00"]])
    with pytest.raises(ValueError, match=r'"24:00" at position 2 is the end of the day'):
        ambrelon.to_time(chunked, errors="raise")
    series = pd.Series(["8 pm", "x"], index=["a", "b"], dtype="string[pyarrow]")
    with pytest.raises(ValueError, match=r"at position 1, index label 'b'"):
        ambrelon.convert_many(series, errors="raise")
    # An Arrow column of one type holds no element as it came.
    with pytest.raises(ValueError, match='errors="ignore"'):
        ambrelon.to_time(texts, errors="ignore")
    assert ambrelon.convert_many(texts, errors="ignore").to_pylist() == ["20:00:00", None, "soon"]
    # pandas keeps its "ignore" and its zones: Python objects.
    assert ambrelon.to_time(series, errors="ignore").tolist() == [datetime.time(20), "x"]
    kept = ambrelon.to_time(pd.Series(["8 pm EST"], dtype="str"), zone="keep")[0]
    assert kept.utcoffset() == datetime.timedelta(hours=-5)
    with pytest.raises(TypeError, match="an Arrow column of int64, not of strings"):
        ambrelon.convert_many(pa.array([1, 2]))
    with pytest.raises(TypeError, match="dictionary-encoded"):
        ambrelon.convert_many(pa.array(["8 pm"]).dictionary_encode())
    with pytest.raises(TypeError, match="more than one column"):
        ambrelon.convert_many(pa.table({"a": ["8 pm"], "b": ["9 pm"]}))
    # A column of nulls alone is a column of missing texts.
    assert ambrelon.convert_many(pa.nulls(2)).to_pylist() == [None, None]
    assert ambrelon.convert_many(pa.array([], pa.string())).to_pylist() == []


def test_format_many_writes_arrow_times_durations_and_timestamps():
    times = [datetime.time(8, 5, 9, 250000), None, datetime.time(23, 59, 59)]
    want = ambrelon.format_many(times, "7", fraction=3)
    for type_ in (pa.time64("ns"), pa.time64("us"), pa.time32("ms")):
        assert ambrelon.format_many(pa.array(times, type_), "7", fraction=3).to_pylist() == want
    deltas = [datetime.timedelta(hours=8, minutes=5, seconds=9, milliseconds=250), None, datetime.timedelta(hours=24)]
    assert ambrelon.format_many(pa.array(deltas, pa.duration("us")), "%T.%3N").to_pylist() == \
        ambrelon.format_many(deltas, "%T.%3N")
    stamps = [datetime.datetime(1969, 12, 31, 8, 5, 9), datetime.datetime(2262, 4, 11, 23, 0)]
    assert ambrelon.format_many(pa.array(stamps, pa.timestamp("s")), "3M").to_pylist() == ["08:05:09", "23:00:00"]
    past = pa.array([datetime.timedelta(hours=25)], pa.duration("s"))
    assert ambrelon.format_many(past, "3M").to_pylist() == [None]
    with pytest.raises(ValueError, match="at position 0 is out of range"):
        ambrelon.format_many(past, "3M", errors="raise")
    with pytest.raises(TypeError, match="with a time zone"):
        ambrelon.format_many(pa.array(stamps, pa.timestamp("s", tz="UTC")), "3M")


ARROW_TYPED_EXAMPLE = '''
import duckdb
import polars as pl
import pyarrow as pa

import ambrelon
import ambrelon.duckdb
import ambrelon.polars
import ambrelon.spark

texts = pa.array(["8 pm", None])
converted: pa.Array = ambrelon.convert_many(texts, "3M")
chunks: pa.ChunkedArray = ambrelon.to_time(pa.chunked_array([texts]))
series: pl.Series = ambrelon.convert_many(pl.Series(["8 pm"]), "7")
# Polars' namespaces are attributes no type checker sees: the class is.
expression: pl.Expr = ambrelon.polars.AmbrelonExpressions(pl.col("start")).convert("3M")
connection = duckdb.connect()
ambrelon.duckdb.register(connection)
column = ambrelon.spark.convert("start", "3M", zone="keep")
'''


def test_arrow_calls_type_check_under_strict_mypy(tmp_path):
    pytest.importorskip("mypy")
    pytest.importorskip("polars")
    pytest.importorskip("duckdb")
    pytest.importorskip("pyspark")
    import sys
    mypy = [sys.executable, "-m", "mypy", "--strict", "--ignore-missing-imports", "--no-incremental",
            "--cache-dir", str(tmp_path)]
    environment = dict(os.environ, MYPYPATH=os.environ.get("PYTHONPATH", ""))
    (tmp_path / "good.py").write_text(ARROW_TYPED_EXAMPLE)
    done = subprocess.run([*mypy, str(tmp_path / "good.py")], capture_output=True, text=True, env=environment,
                          timeout=300)
    assert done.returncode == 0, done.stdout
    # pyarrow has no types: a column of the example's own, which comes back.
    (tmp_path / "bad.py").write_text(ARROW_TYPED_EXAMPLE + """
class Column:
    def __arrow_c_stream__(self, requested_schema: object = None) -> object: ...
same: Column = ambrelon.convert_many(Column())
wrong: int = ambrelon.convert_many(Column())
""")
    done = subprocess.run([*mypy, str(tmp_path / "bad.py")], capture_output=True, text=True, env=environment,
                          timeout=300)
    assert done.returncode == 1 and "bad.py:24: error: Incompatible types in assignment" in done.stdout, done.stdout


@pytest.mark.parametrize("type_", [pa.string(), pa.large_string(), pa.string_view()])
def test_long_texts_split_blocks_and_keep_their_results(type_):
    # Texts of 900 KiB cut the blocks, which hold a few MiB of text, at
    # every few elements; each result must stay its own text's.
    long = "8:00 pm" + " " * (900 << 10)
    texts = [long if i % 3 == 0 else ["3p", None, "soon", "11:59 pm"][i % 4] for i in range(24)]
    assert ambrelon.convert_many(pa.array(texts, type_), "3M").to_pylist() == ambrelon.convert_many(texts, "3M")
    assert [r["form"] for r in ambrelon.profile(pa.array(texts, type_)).to_pylist()] == list(
        ambrelon.profile(texts)["form"])


@pytest.mark.skipif(CONVERT is None, reason="AMBRELON_CONVERT names the filter")
def test_polars_lazy_and_streaming_queries_are_the_filter(tmp_path):
    pl = pytest.importorskip("polars")
    import ambrelon.polars  # noqa: F401  registers the namespace

    texts = [t for t in column(20000, seed=5) if t is not None and t.strip() and "\n" not in t]
    path = tmp_path / "times.csv"
    pl.DataFrame({"start": texts}).write_csv(path)
    query = pl.scan_csv(path, schema={"start": pl.String}).select(
        pl.col("start").ambrelon.convert("7").alias("converted"),
        pl.col("start").ambrelon.to_timedelta().alias("since"))
    for engine in ("in-memory", "streaming"):
        frame = query.collect(engine=engine)
        assert frame["converted"].to_list() == filter_lines(texts, "-f", "7"), engine
        assert frame["since"].cast(pl.Int64).to_list() == [
            None if pd.isna(d) else int(d.astype("int64")) for d in ambrelon.to_timedelta(texts)]
    with pytest.raises(ValueError, match="unreadable time \"soon\""):
        pl.LazyFrame({"start": ["8 pm", "soon"]}).select(pl.col("start").ambrelon.convert(errors="raise")).collect()
