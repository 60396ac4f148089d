"""Ambrelon over Dask: a column converted partition by partition, on as many
workers as the cluster has.

>>> import dask.dataframe as dd, ambrelon.dask
>>> df = dd.read_csv("times-*.csv")
>>> df["start"] = ambrelon.dask.convert(df["start"], "3M")
"""

from . import convert_many, to_timedelta as _to_timedelta


def _per_partition(function, *args, **options):
    """function over one partition, its messages naming the partition."""
    def partition(part, partition_info=None):
        try:
            return function(part, *args, **options)
        except (TypeError, ValueError) as error:
            number = "?" if partition_info is None else partition_info["number"]
            raise type(error)(f"in partition {number}: {error}") from error

    return partition


def convert(column, format="3M", **options):
    """:func:`ambrelon.convert_many` over each partition of a Dask Series: the
    column's own dtype for a ``string`` or ``str`` column, else object. A
    message names the partition and the position within it."""
    import pandas as pd

    dtype = column.dtype if isinstance(column.dtype, pd.StringDtype) else "object"
    return column.map_partitions(_per_partition(convert_many, format, **options), meta=(column.name, dtype))


def to_timedelta(column, **options):
    """Time since midnight of each text of a Dask Series, timedelta64[ns] with NaT."""
    return column.map_partitions(_per_partition(_to_timedelta, **options), meta=(column.name, "timedelta64[ns]"))
