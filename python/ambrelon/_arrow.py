"""Columns that speak the Arrow PyCapsule interface: pyarrow arrays and
chunked arrays, Polars Series, DuckDB results, Arrow-backed pandas columns
and anything else with ``__arrow_c_stream__`` or ``__arrow_c_array__``.
The module reads their texts in place and makes its results as Arrow
arrays; here each result goes back as the kind of column that came.
"""

import sys


class Stream:
    """A stream the module made, for any consumer of the PyCapsule interface."""

    def __init__(self, capsule):
        self._capsule = capsule

    def __arrow_c_stream__(self, requested_schema=None):
        capsule, self._capsule = self._capsule, None
        if capsule is None:
            raise ValueError("an Arrow result is read once")
        return capsule


def _pandas_arrow_dtype(values):
    """Whether values is a pandas Series or Index held by Arrow: texts in a
    ``str`` or ``string[pyarrow]`` column, or any type under ``ArrowDtype``."""
    pd = sys.modules.get("pandas")
    if pd is None or not isinstance(values, (pd.Series, pd.Index)):
        return False
    dtype = values.dtype
    if isinstance(dtype, pd.StringDtype):
        return dtype.storage == "pyarrow"
    return isinstance(dtype, pd.ArrowDtype)


class Column:
    """An Arrow column given to a call: its capsules, and how to give a
    result back as the kind it came as."""

    def __init__(self, values):
        self.values = values
        self.pandas = _pandas_arrow_dtype(values)
        self.labels = values.index if self.pandas and hasattr(values, "index") else None

    def capsules(self):
        """The column's stream, or its schema and array, fresh for one read."""
        values = self.values
        if self.pandas:
            values = values.array.__arrow_array__()
        if hasattr(values, "__arrow_c_stream__"):
            return values.__arrow_c_stream__()
        return values.__arrow_c_array__()

    def _module(self):
        return type(self.values).__module__.split(".")[0]

    def back(self, stream, kind):
        """The module's result stream as the kind of column given; kind is
        "text", "time" or "duration"."""
        values, module = self.values, self._module()
        if self.pandas:
            import pandas as pd
            import pyarrow as pa
            chunks = pa.chunked_array(Stream(stream))
            if kind == "text":
                made = pd.array(chunks, dtype=values.dtype)
            elif kind == "time":
                made = pd.array(chunks, dtype=pd.ArrowDtype(pa.time64("ns")))
            else:
                made = chunks.to_numpy()
            if isinstance(values, pd.Index):
                return pd.Index(made, name=values.name)
            return pd.Series(made, index=values.index, name=values.name)
        if module == "polars":
            import polars as pl
            return pl.Series(values.name, Stream(stream))
        try:
            import pyarrow as pa
        except ImportError:
            return Stream(stream)
        chunks = pa.chunked_array(Stream(stream))
        if module == "duckdb":
            import duckdb
            name = values.columns[0]
            return duckdb.from_arrow(pa.table({name: chunks}))
        if isinstance(values, pa.Array):
            return one_array(chunks)
        return chunks

    def table(self, forms):
        """A profile's rows (form, count, first position) as a table of the
        column's own library: Polars for Polars, pyarrow otherwise."""
        columns = {"form": [f for f, _, _ in forms], "count": [c for _, c, _ in forms]}
        total = sum(columns["count"])
        columns["share"] = [c / total for c in columns["count"]]
        columns["first"] = [p for _, _, p in forms]
        order = sorted(range(len(forms)), key=lambda i: -columns["count"][i])  # stable: first seen first
        columns = {name: [column[i] for i in order] for name, column in columns.items()}
        if self._module() == "polars":
            import polars as pl
            return pl.DataFrame(columns, schema={"form": pl.String, "count": pl.Int64, "share": pl.Float64,
                                                 "first": pl.Int64})
        import pyarrow as pa
        return pa.table(columns, schema=pa.schema([("form", pa.string()), ("count", pa.int64()),
                                                   ("share", pa.float64()), ("first", pa.int64())]))


def one_array(chunks):
    """A chunked array as one array: its chunk where it has one, not a copy."""
    return chunks.chunk(0) if chunks.num_chunks == 1 else chunks.combine_chunks()


def column_of(values):
    """An Arrow column, or None for values that are none."""
    if _pandas_arrow_dtype(values):
        return Column(values)
    pd = sys.modules.get("pandas")
    if pd is not None and isinstance(values, (pd.Series, pd.Index, pd.DataFrame)):
        return None  # pandas' own columns go through the object path
    kind = type(values)
    if hasattr(kind, "__arrow_c_stream__") or hasattr(kind, "__arrow_c_array__"):
        return Column(values)
    return None
