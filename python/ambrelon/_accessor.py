"""The ``ambrelon`` accessors of pandas Series and DataFrames, registered on import."""

import pandas as pd

from . import convert_many, format_many, profile, to_time, to_timedelta, to_timestamp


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
        """:func:`ambrelon.convert_many` over the Series: same index and name."""
        return convert_many(self._series, format, **options)

    def format(self, format="3M", **options):
        """:func:`ambrelon.format_many` over a Series of times, durations or timestamps."""
        return format_many(self._series, format, **options)

    def to_time(self, **options):
        """Each text as a ``datetime.time``, or None: :func:`ambrelon.to_time`."""
        return to_time(self._series, **options)

    def to_timedelta(self, **options):
        """Time since midnight, timedelta64[ns] with NaT, keeping index and name."""
        return to_timedelta(self._series, **options)

    def to_timestamp(self, **options):
        """Each text's date and time, datetime64[ns] with NaT: :func:`ambrelon.to_timestamp`."""
        return to_timestamp(self._series, **options)

    def profile(self, **options):
        """The forms the Series' texts are written in, most frequent first."""
        return profile(self._series, **options)


@pd.api.extensions.register_dataframe_accessor("ambrelon")
class AmbrelonFrameAccessor:
    """Times of day in chosen columns of a DataFrame.

    >>> df = pd.DataFrame({"name": ["Ann"], "start": ["8:00 pm"]})
    >>> df.ambrelon.convert(columns=["start"], format="3M")["start"].tolist()
    ['20:00:00']
    """

    def __init__(self, frame):
        self._frame = frame

    def convert(self, columns, format="3M", **options):
        """A copy with each of ``columns`` converted by :func:`ambrelon.convert_many`."""
        missing = [column for column in columns if column not in self._frame.columns]
        if missing:
            raise KeyError(f"no column {missing[0]!r} in the DataFrame")
        converted = self._frame.copy()
        for column in columns:
            converted[column] = convert_many(self._frame[column], format, **options)
        return converted
