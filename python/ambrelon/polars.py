"""Ambrelon in Polars: importing this module registers an ``ambrelon``
namespace on expressions and Series, over Arrow, in eager, lazy and
streaming queries alike.

>>> import polars as pl, ambrelon.polars
>>> frame = pl.DataFrame({"start": ["8:00 pm", "3p", "soon"]})
>>> frame.select(pl.col("start").ambrelon.convert("3M"))["start"].to_list()
['20:00:00', '15:00:00', None]

``errors=`` takes the words of every call: ``"coerce"`` (null), ``"raise"``
(the query fails, naming the text and why) and, for ``convert``,
``"ignore"`` (the text as it came).
"""

import polars as pl

from . import convert_many, format_many, profile, to_time, to_timedelta

__all__ = ["AmbrelonExpressions", "AmbrelonSeries"]

_PROFILE = pl.Struct({"form": pl.String, "count": pl.Int64, "share": pl.Float64, "first": pl.Int64})


def _profile_rows(series, options):
    """A profile as a Series of structs, one for each form."""
    table = profile(series, **options)
    return pl.Series(series.name, table.to_dicts(), dtype=_PROFILE)


@pl.api.register_expr_namespace("ambrelon")
class AmbrelonExpressions:
    """Times of day in a column of texts, as expressions.

    >>> pl.select(pl.lit("8 pm").ambrelon.to_time()).item()
    datetime.time(20, 0)
    """

    def __init__(self, expression):
        self._expression = expression

    def convert(self, format="3M", **options):
        """:func:`ambrelon.convert_many` of each text: String."""
        return self._expression.map_batches(lambda s: convert_many(s, format, **options), return_dtype=pl.String,
                                            is_elementwise=True)

    def to_time(self, **options):
        """Each text as a time of day (Time, nanoseconds); null where there is none."""
        return self._expression.map_batches(lambda s: to_time(s, **options), return_dtype=pl.Time,
                                            is_elementwise=True)

    def to_timedelta(self, **options):
        """The time since midnight of each text: Duration in nanoseconds."""
        return self._expression.map_batches(lambda s: to_timedelta(s, **options), return_dtype=pl.Duration("ns"),
                                            is_elementwise=True)

    def format(self, format="3M", **options):
        """Times, durations or timestamps written in a format: String."""
        return self._expression.map_batches(lambda s: format_many(s, format, **options), return_dtype=pl.String,
                                            is_elementwise=True)

    def profile(self, **options):
        """The forms the column's texts are written in, most frequent first: a
        struct of form, count, share and first position for each."""
        return self._expression.map_batches(lambda s: _profile_rows(s, options), return_dtype=_PROFILE)


@pl.api.register_series_namespace("ambrelon")
class AmbrelonSeries:
    """The expressions' calls on a Series: ``s.ambrelon.convert("3M")``;
    ``profile`` gives a DataFrame."""

    def __init__(self, series):
        self._series = series

    def convert(self, format="3M", **options):
        return convert_many(self._series, format, **options)

    def to_time(self, **options):
        return to_time(self._series, **options)

    def to_timedelta(self, **options):
        return to_timedelta(self._series, **options)

    def format(self, format="3M", **options):
        return format_many(self._series, format, **options)

    def profile(self, **options):
        return profile(self._series, **options)
