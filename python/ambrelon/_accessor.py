"""The ``ambrelon`` accessor of pandas Series, registered on import."""

import pandas as pd

from . import convert_many, parse_time, profile, to_timedelta


@pd.api.extensions.register_series_accessor("ambrelon")
class AmbrelonAccessor:
    """Times of day in a Series of texts.

    >>> s = pd.Series(["8:00 pm", "3p", None])
    >>> s.ambrelon.convert("3M").tolist()
    ['20:00:00', '15:00:00', None]
    """

    def __init__(self, series):
        self._series = series

    def convert(self, format="3M", **options):
        """:func:`ambrelon.convert_many` over the Series: same index and name, object dtype."""
        return convert_many(self._series, format, **options)

    def to_time(self, **options):
        """Each text as a ``datetime.time``, or None."""
        return self._series.map(lambda value: parse_time(value, **options)).astype(object)

    def to_timedelta(self, **options):
        """Time since midnight, timedelta64[ns] with NaT, keeping index and name."""
        return pd.Series(to_timedelta(self._series, **options), index=self._series.index, name=self._series.name)

    def profile(self, **options):
        """The forms the Series' texts are written in, most frequent first."""
        return profile(self._series, **options)
