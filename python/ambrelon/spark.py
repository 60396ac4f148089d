"""Ambrelon in Spark: Arrow UDFs with the names and options of every call,
for columns larger than one machine holds.

>>> import ambrelon.spark
>>> df = spark.read.csv("visits-*.csv", header=True)
>>> df.select(ambrelon.spark.convert("start", "3M").alias("start"))

Each executor imports ``ambrelon``: install the package where the
executors' Python finds it (the same environment on every node), or ship
a built wheel with ``spark-submit --py-files ambrelon-*.whl``. Options are
checked on the driver before any task runs; under ``errors="raise"`` an
unreadable text fails the task, naming the text and why.
"""

import pyarrow as pa
import pyarrow.compute as pc
import pyspark.sql.functions as F
from pyspark.sql.types import DayTimeIntervalType, StringType, TimeType

from . import _ambrelon, _arrow, convert_many, to_time as _to_time, to_timedelta as _to_timedelta

__all__ = ["convert", "to_time", "to_timedelta", "why"]


def _udf(name, kind, call):
    """An Arrow UDF named as Ambrelon's function, over one column."""
    def udf(texts: pa.Array) -> pa.Array:
        return call(texts)

    udf.__name__ = f"ambrelon_{name}"
    return F.arrow_udf(udf, kind)


def _checked(call):
    """call, once over no texts on the driver: a refused option fails here."""
    call(pa.array([], pa.string()))
    return call


def convert(column, format="3M", **options):
    """:func:`ambrelon.convert_many` of each text: a string column."""
    call = _checked(lambda texts: convert_many(texts, format, **options))
    return _udf("convert", StringType(), call)(column)


def _microseconds(values, kind):
    # Spark keeps microseconds: cut, as datetime.time cuts them.
    return pc.cast(values, kind, safe=False)


def to_time(column, **options):
    """Each text as a time of day (microseconds, cut): a TIME column, null
    where there is none."""
    call = _checked(lambda texts: _microseconds(_to_time(texts, **options), pa.time64("us")))
    return _udf("to_time", TimeType(), call)(column)


def to_timedelta(column, **options):
    """The time since midnight of each text: a day-time interval column."""
    call = _checked(lambda texts: _microseconds(_to_timedelta(texts, **options), pa.duration("us")))
    return _udf("to_timedelta", DayTimeIntervalType(), call)(column)


def why(column, **options):
    """Why each text is no time: a string column, null where it is one, or
    is blank or missing."""
    def call(texts):
        stream = _ambrelon.why_arrow(texts.__arrow_c_array__(), options)
        return _arrow.one_array(pa.chunked_array(_arrow.Stream(stream)))

    return _udf("why", StringType(), _checked(call))(column)
