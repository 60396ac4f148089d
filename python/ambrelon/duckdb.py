"""Ambrelon in DuckDB: the functions of the SQLite and PostgreSQL
extensions, with their names and option texts, vectorised over Arrow.

>>> import duckdb, ambrelon.duckdb
>>> connection = duckdb.connect()
>>> ambrelon.duckdb.register(connection)
>>> connection.sql("select ambrelon_convert('8:00 pm', '3M', 'fraction=0')").fetchall()
[('20:00:00',)]

``ambrelon_convert(text, format[, options])`` gives VARCHAR, NULL where a
text is no time; ``ambrelon_time(text[, options])`` TIME (microseconds,
cut; 24:00 is 24:00:00); ``ambrelon_seconds(text[, options])`` DOUBLE,
the seconds since midnight; ``ambrelon_why(text[, options])`` the reason a text is no time,
NULL where it is one. DuckDB names each Python function once a connection,
so each is registered as ``ambrelon_udf_<name>`` with every argument, and
the names above are macros over it.
"""

import pyarrow as pa
import pyarrow.compute as pc

from . import _ambrelon, _arrow

__all__ = ["register"]


def _each_setting(texts, settings, call):
    """call(texts, *setting) over the texts of each distinct setting (the
    format and options, one value in each column), the results put back in
    the rows' order; NULL where a setting is NULL."""
    texts = _arrow.one_array(texts) if isinstance(texts, pa.ChunkedArray) else texts
    settings = [_arrow.one_array(s) if isinstance(s, pa.ChunkedArray) else s for s in settings]
    firsts = [s[0].as_py() if len(s) else None for s in settings]
    if all(pc.all(pc.equal(s, first)).as_py() for s, first in zip(settings, firsts) if first is not None) \
            and all(s.null_count == 0 for s in settings):
        return call(texts, *firsts)
    # Rows by setting: each distinct one converted once, then put back.
    rows = pa.table({f"s{i}": s for i, s in enumerate(settings)}).append_column("row", pa.array(range(len(texts))))
    groups = rows.group_by([f"s{i}" for i in range(len(settings))], use_threads=False).aggregate([("row", "list")])
    parts, order = [], []
    for group in groups.to_pylist():
        values = [group[f"s{i}"] for i in range(len(settings))]
        at = pa.array(group["row_list"], pa.int64())
        part = call(pc.take(texts, at), *values) if None not in values else None
        parts.append(part)
        order.append(at)
    kind = next((p.type for p in parts if p is not None), pa.null())
    parts = [pa.nulls(len(at), kind) if p is None else p for p, at in zip(parts, order)]
    return pc.take(pa.concat_arrays(parts), pc.sort_indices(pa.concat_arrays(order)))


def _stream(texts):
    return pa.chunked_array([texts]).__arrow_c_stream__()


def _array(stream):
    """The module's result stream as one pyarrow array."""
    return _arrow.one_array(pa.chunked_array(_arrow.Stream(stream)))


def _convert(texts, format, options):
    return _array(_ambrelon.convert_arrow(_stream(texts), ("ambrelon_convert", format, options)))


def _durations(texts, options, name):
    return _array(_ambrelon.since_midnight_arrow(_stream(texts), (name, None, options)))


def _time(texts, options):
    # DuckDB's TIME holds microseconds, cut here as Python's datetime.time
    # cuts them, and 24:00:00, which Arrow's time64 has no value for: the
    # durations as they are.
    nanoseconds = _durations(texts, options, "ambrelon_time").view(pa.int64())
    return pc.divide(nanoseconds, 1000).view(pa.time64("us"))


def _seconds(texts, options):
    nanoseconds = _durations(texts, options, "ambrelon_seconds").view(pa.int64())
    return pc.divide(pc.cast(nanoseconds, pa.float64()), 1e9)


def _why(texts, options):
    return _array(_ambrelon.why_arrow(_stream(texts), ("ambrelon_why", None, options)))


# Each function: its name, its call over texts and one setting, whether it
# takes a format, and DuckDB's type of its result.
_FUNCTIONS = [
    ("ambrelon_convert", _convert, True, "VARCHAR"),
    ("ambrelon_time", _time, False, "TIME"),
    ("ambrelon_seconds", _seconds, False, "DOUBLE"),
    ("ambrelon_why", _why, False, "VARCHAR"),
]


def _vectorised(call, has_format):
    """call over a chunk's columns; DuckDB counts a function's parameters,
    one for each argument."""
    if has_format:
        return lambda texts, formats, options: _each_setting(texts, [formats, options], call)
    return lambda texts, options: _each_setting(texts, [options], call)


def register(connection):
    """Registers the functions in a DuckDB connection."""
    for name, call, has_format, result in _FUNCTIONS:
        settings = 2 if has_format else 1
        udf = "ambrelon_udf_" + name[len("ambrelon_"):]

        connection.create_function(udf, _vectorised(call, has_format), ["VARCHAR"] * (1 + settings), result,
                                   type="arrow", null_handling="special", side_effects=False)
        if has_format:
            macro = f"(t, f) AS {udf}(t, f, ''), (t, f, o) AS {udf}(t, f, o)"
        else:
            macro = f"(t) AS {udf}(t, ''), (t, o) AS {udf}(t, o)"
        connection.execute(f"CREATE OR REPLACE MACRO {name}{macro}")
