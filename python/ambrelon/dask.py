"""Ambrelon over Dask: a column converted partition by partition, on as many
workers as the cluster has.

>>> import dask.dataframe as dd, ambrelon.dask
>>> df = dd.read_csv("times-*.csv")
>>> df["start"] = ambrelon.dask.convert(df["start"], "3M")
"""

from . import convert_many, to_timedelta as _to_timedelta


def convert(column, format="3M", **options):
    """:func:`ambrelon.convert_many` over each partition of a Dask Series: object dtype."""
    return column.map_partitions(convert_many, format, meta=(column.name, "object"), **options)


def to_timedelta(column, **options):
    """Time since midnight of each text of a Dask Series, timedelta64[ns] with NaT."""
    import pandas as pd

    def partition(part):
        return pd.Series(_to_timedelta(part, **options), index=part.index, name=part.name)

    return column.map_partitions(partition, meta=(column.name, "timedelta64[ns]"))
