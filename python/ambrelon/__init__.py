"""Times of day, read as people write them and written as you choose.

>>> import ambrelon
>>> ambrelon.convert("8:00 pm")
'20:00:00'
>>> ambrelon.convert_many(["8:00 pm", "3p", "soon", None], "7")
['8:00:00 pm', '3:00:00 pm', None, None]
>>> ambrelon.parse_time("08:15:30.5")
datetime.time(8, 15, 30, 500000)

Importing it also gives every pandas Series an ``ambrelon`` accessor::

    s.ambrelon.convert("3M"); s.ambrelon.to_time(); s.ambrelon.to_timedelta(); s.ambrelon.profile()

Formats are answers as typed at the Ambrelon program's prompt: 1 HH,
2 HH:MM, 3 HH:MM:SS, 5 H, 6 H:MM, 7 H:MM:SS, with M for the 24-hour clock,
or patterns of strftime's directives: "%H:%M", "%I:%M %p", "%T.%3N".
Option words are those of every face: zone="keep" or "KEEP", separator="comma".
Times are read safely unless ``reading="program"``: a text that is not
surely a time is unreadable, never guessed.
"""

import datetime as _datetime

import numpy as _np

from . import _ambrelon

__all__ = ["convert", "convert_many", "parse_time", "to_timedelta", "profile", "__version__"]
__version__ = _ambrelon.version

def _missing_values():
    """The missing-value singletons of pandas, when it is there."""
    try:
        import pandas as pd
    except ImportError:
        return ()
    return (pd.NA, pd.NaT)


def _options(**given):
    """The options given, for the shared checks of every face; None is the default."""
    return {name: value for name, value in given.items() if value is not None}


def convert(value, format="3M", *, reading="safe", separator=":", zone=None, compact=False, fraction=None,
            errors="coerce"):
    """Convert one time text to the chosen format: a ``str``, or ``None``.

    ``errors="coerce"`` gives ``None`` for an unreadable text, ``"raise"`` a
    ``ValueError`` naming it, ``"ignore"`` the value back unchanged. ``None``,
    NaN and blank texts are missing: ``None``. Anything but a ``str`` is no
    time (a ``TypeError`` under ``"raise"``).

    >>> convert("8:00 pm")
    '20:00:00'
    >>> convert("11:59:59.999 PM", "7", fraction=3)
    '11:59:59.999 pm'
    >>> convert("20:00 +05:30", zone="keep")
    '20:00:00+05:30'
    >>> convert("8:00 pm", "%H:%M")
    '20:00'
    >>> convert("8 XYZ") is None
    True
    """
    return convert_many([value], format, reading=reading, separator=separator, zone=zone, compact=compact,
                        fraction=fraction, errors=errors)[0]


def _values_of(values):
    """A list of the elements, and how to give results back in the same kind."""
    try:
        import pandas as pd
    except ImportError:
        pd = None
    if pd is not None and isinstance(values, pd.Series):
        return values.to_numpy(dtype=object), lambda r: pd.Series(r, index=values.index, name=values.name,
                                                                     copy=False)
    if isinstance(values, _np.ndarray):
        if values.ndim != 1:
            raise ValueError("convert_many takes a one-dimensional array")
        return values.astype(object, copy=False), lambda r: r
    if isinstance(values, tuple):
        return values, lambda r: tuple(r.tolist())
    if isinstance(values, list):
        return values, lambda r: r.tolist()
    raise TypeError(f"convert_many takes a list, a tuple, a NumPy array or a pandas Series, "
                    f"not {type(values).__name__}")


def convert_many(values, format="3M", *, reading="safe", separator=":", zone=None, compact=False, fraction=None,
                 errors="coerce"):
    """Convert every text of ``values`` as :func:`convert` does, in C++ with the GIL released.

    ``values`` is a list, a tuple, a NumPy array (object or str dtype) or a
    pandas Series; the result is the same kind (a Series keeps its index
    and name, with object dtype). Under ``errors="raise"`` a non-text
    element is a ``TypeError`` naming its index.

    >>> convert_many(("8:00 pm", "  ", 3), "6")
    ('8:00 pm', None, None)
    """
    options = _options(format=format, reading=reading, separator=separator, zone=zone, compact=compact,
                       fraction=fraction, errors=errors)
    elements, same_kind = _values_of(values)
    converted = _ambrelon.convert(elements, options, _missing_values())
    return same_kind(converted)


def parse_time(value, *, reading="safe", separator=":", zone=None, compact=False, errors="coerce"):
    """Read one time text as a ``datetime.time`` (microseconds, cut), or ``None``.

    With ``zone="keep"`` the time carries its zone as a ``datetime.timezone``.
    24:00, the end of the day, has no ``datetime.time``: it is unreadable
    here (use :func:`to_timedelta`).

    >>> parse_time("8:56 pm")
    datetime.time(20, 56)
    """
    options = _options(reading=reading, separator=separator, zone=zone, compact=compact, errors=errors)
    read = _ambrelon.read_one(value, options, _missing_values())
    if not isinstance(read, tuple):
        return read
    hour, minute, second, nanosecond, zone_read = read
    if hour == 24:
        if errors == "raise":
            raise ValueError(f"{value!r} is the end of the day, which datetime.time cannot hold")
        return value if errors == "ignore" else None
    tzinfo = None
    if zone_read is not None:
        offset, name = zone_read
        delta = _datetime.timedelta(minutes=offset)
        tzinfo = _datetime.timezone.utc if name == "Z" else (
            _datetime.timezone(delta, name) if name else _datetime.timezone(delta))
    return _datetime.time(hour, minute, second, nanosecond // 1000, tzinfo=tzinfo)


def to_timedelta(values, *, reading="safe", separator=":", zone=None, compact=False, errors="coerce"):
    """The time since midnight of every text, as a NumPy ``timedelta64[ns]`` array.

    Missing and unreadable texts are NaT, so pandas sorts and subtracts them
    natively. Under ``errors="raise"`` the first unreadable text raises.

    >>> to_timedelta(["8:00 pm", "soon"])
    array([72000000000000,                 'NaT'], dtype='timedelta64[ns]')
    """
    if errors not in ("coerce", "raise"):
        raise ValueError(f'errors must be "coerce" or "raise", not {errors!r}')
    options = _options(reading=reading, separator=separator, zone=zone, compact=compact, errors=errors)
    elements, _ = _values_of(values)
    nanoseconds = _ambrelon.since_midnight(elements, options, _missing_values())
    return nanoseconds.view("timedelta64[ns]")


def profile(values, *, reading="safe", separator=":", zone=None, compact=False):
    """The forms the texts are written in: a pandas DataFrame of form, count, share and first index.

    >>> profile(["8:00 pm", "9:15 pm", "20:00"])
          form  count     share  first
    0  H:MM pm      2  0.666667      0
    1    HH:MM      1  0.333333      2
    """
    import pandas as pd

    elements, _ = _values_of(values)
    index = values.index if isinstance(values, pd.Series) else pd.RangeIndex(len(elements))
    options = _options(reading=reading, separator=separator, zone=zone, compact=compact)
    forms = pd.Series(_ambrelon.forms(elements, options, _missing_values()), index=index)
    grouped = forms.groupby(forms, sort=False)
    table = pd.DataFrame({"count": grouped.size(),
                          "first": grouped.apply(lambda group: group.index[0])})
    table["share"] = table["count"] / max(len(forms), 1)
    table = table.sort_values("count", ascending=False, kind="stable").rename_axis("form").reset_index()
    return table[["form", "count", "share", "first"]]


try:
    from . import _accessor  # noqa: F401  registers Series.ambrelon
except ImportError:  # pandas is not installed
    pass
