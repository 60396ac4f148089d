"""Times of day, read as people write them and written as you choose.

>>> import ambrelon
>>> ambrelon.convert("8:00 pm")
'20:00:00'
>>> ambrelon.convert_many(["8:00 pm", "3p", "soon", None], "7")
['8:00:00 pm', '3:00:00 pm', None, None]
>>> ambrelon.parse_time("08:15:30.5")
datetime.time(8, 15, 30, 500000)
>>> import datetime
>>> ambrelon.format_many([datetime.time(20, 5), datetime.timedelta(hours=3, minutes=30)], "%-H:%M")
['20:05', '3:30']

Importing it also gives every pandas Series and DataFrame an ``ambrelon``
accessor::

    s.ambrelon.convert("3M"); s.ambrelon.to_time(); s.ambrelon.to_timedelta(); s.ambrelon.profile()
    s.ambrelon.format("%H:%M"); df.ambrelon.convert(columns=["start", "end"], format="3M")

Formats are answers as typed at the Ambrelon program's prompt: 1 HH,
2 HH:MM, 3 HH:MM:SS, 5 H, 6 H:MM, 7 H:MM:SS, with M for the 24-hour clock,
or patterns of strftime's directives: "%H:%M", "%I:%M %p", "%T.%3N".
Option words are those of every face: zone="keep" or "KEEP", separator="comma".
A time after a date ("2024-03-01T20:00", "3/1/2024 8:00 PM") is read with
``date="keep"`` (the date written again as it came), ``date="drop"``, or
``date="iso"``: the date read for its meaning, a numeric one only in an
order that is certain (``date_order="mdy"``, or ``locale``'s own), and
written as 2024-03-01. :func:`to_timestamp` reads a column of them as
``datetime64[ns]``, as pandas' ``to_datetime`` does, but never guesses.
Times are read safely unless ``reading="program"``: a text that is not
surely a time is unreadable, never guessed.
"""

import datetime as _datetime

import numpy as _np

from . import _ambrelon, _arrow

__all__ = ["convert", "convert_many", "format_many", "parse_time", "to_time", "to_timedelta", "to_timestamp",
           "profile", "__version__"]
__version__ = _ambrelon.version

_DAY = 86400 * 10**9
_NAT = _np.iinfo(_np.int64).min
_NO_ZONE = _np.iinfo(_np.int32).min


def _pandas():
    try:
        import pandas
    except ImportError:
        return None
    return pandas


def _missing_values():
    """The missing-value singletons of pandas, when it is there."""
    pd = _pandas()
    return () if pd is None else (pd.NA, pd.NaT)


def _options(**given):
    """The options given, for the shared checks of every face; None is the default."""
    return {name: value for name, value in given.items() if value is not None}


def _is_many(value):
    pd = _pandas()
    kinds = (list, tuple, _np.ndarray) + (() if pd is None else (pd.Series, pd.Index, pd.Categorical, pd.DataFrame))
    return isinstance(value, kinds)


def convert(value, format="3M", *, reading="safe", separator=":", zone=None, date=None, date_order=None, year=None,
            compact=False, fraction=None, locale=None, output_locale=None, errors="coerce"):
    """Convert one time text to the chosen format: a ``str``, or ``None``.

    ``errors="coerce"`` gives ``None`` for an unreadable text, ``"raise"`` a
    ``ValueError`` naming it and why, ``"ignore"`` the value back unchanged.
    ``None``, NaN and blank texts are missing: ``None``. Anything but a
    ``str`` is no time (a ``TypeError`` under ``"raise"``); a list, an
    array or a Series is a ``TypeError``: see :func:`convert_many`.

    >>> convert("8:00 pm")
    '20:00:00'
    >>> convert("11:59:59.999 PM", "7", fraction=3)
    '11:59:59.999 pm'
    >>> convert("20:00 +05:30", zone="keep")
    '20:00:00+05:30'
    >>> convert("3/1/2024 8:00 PM", date="keep")
    '3/1/2024 20:00:00'
    >>> convert("8:00 pm", "%H:%M")
    '20:00'
    >>> convert("8 XYZ") is None
    True
    """
    if _is_many(value):
        raise TypeError(f"convert takes one value, not a {type(value).__name__}: use convert_many")
    options = _options(format=format, reading=reading, separator=separator, zone=zone, date=date,
                       date_order=date_order, year=year, compact=compact, fraction=fraction, locale=locale,
                       output_locale=output_locale, errors=errors)
    return _ambrelon.convert([value], options, _missing_values(), None, True)[0]


def _column_of(values, name, texts=True):
    """The elements as a sequence, their index labels for messages, and how to
    give the module's results (a list for a list, a tuple for a tuple, else
    an object array) back in the same kind; name is the calling function's.
    Results that are texts keep a ``string`` or ``str`` column's dtype."""
    pd = _pandas()
    if pd is not None:
        if isinstance(values, pd.DataFrame):
            raise TypeError(f"{name} takes one column, not a DataFrame: use df.ambrelon.convert(columns=[...])")
        if isinstance(values, (pd.Series, pd.Index)):
            dtype = values.dtype if texts and isinstance(values.dtype, pd.StringDtype) else object
        if isinstance(values, pd.Series):
            return (values.to_numpy(dtype=object), values.index,
                    lambda r: pd.Series(r, index=values.index, name=values.name, dtype=dtype))
        if isinstance(values, pd.Index):
            return values.to_numpy(dtype=object), None, lambda r: pd.Index(r, name=values.name, dtype=dtype)
    if isinstance(values, _np.ndarray) and values.ndim != 1:
        raise ValueError(f"{name} takes a one-dimensional array")
    if isinstance(values, (list, tuple, _np.ndarray)):
        return values, None, lambda r: r
    raise TypeError(f"{name} takes a list, a tuple, a NumPy array or a pandas Series or Index, "
                    f"not {type(values).__name__}")


def _categorical(values):
    """The Categorical of a category Series or a Categorical, else None."""
    pd = _pandas()
    if pd is None:
        return None
    if isinstance(values, pd.Categorical):
        return values
    if isinstance(values, pd.Series) and isinstance(values.dtype, pd.CategoricalDtype):
        return values.array
    return None


def _convert_categories(categorical, options):
    """Each category converted once: categories that give the same text merge,
    and unreadable ones become missing."""
    import pandas as pd

    converted = _ambrelon.convert(_np.asarray(categorical.categories, dtype=object), options, _missing_values())
    categories, place = [], {}
    to_new = _np.full(len(converted), -1, dtype=_np.int64)
    for old, text in enumerate(converted):
        if text is None:
            continue
        if text not in place:
            place[text] = len(categories)
            categories.append(text)
        to_new[old] = place[text]
    codes = _np.asarray(categorical.codes, dtype=_np.int64)
    new_codes = _np.where(codes >= 0, to_new[_np.maximum(codes, 0)], -1)
    return pd.Categorical.from_codes(new_codes, categories=categories, ordered=categorical.ordered)


def convert_many(values, format="3M", *, reading="safe", separator=":", zone=None, date=None, date_order=None,
                 year=None, compact=False, fraction=None, locale=None, output_locale=None, errors="coerce"):
    """Convert every text of ``values`` as :func:`convert` does, in C++ with the GIL released.

    ``values`` is a list, a tuple, a NumPy array (object or str dtype), a
    pandas Series or Index, or a Categorical; the result is the same kind:
    a Series keeps its index and name (and the ``string`` dtype), a
    category column converts each category once and stays categorical.
    Under ``errors="raise"`` the first unreadable text raises, named with
    its position and index label, and why.

    >>> convert_many(("8:00 pm", "  ", 3), "6")
    ('8:00 pm', None, None)
    """
    options = _options(format=format, reading=reading, separator=separator, zone=zone, date=date,
                       date_order=date_order, year=year, compact=compact, fraction=fraction, locale=locale,
                       output_locale=output_locale, errors=errors)
    categorical = _categorical(values)
    if categorical is not None and errors == "coerce":
        result = _convert_categories(categorical, options)
        if categorical is values:
            return result
        import pandas as pd
        return pd.Series(result, index=values.index, name=values.name)
    if categorical is not None:
        # Messages and "ignore" need each element: converted one by one.
        import pandas as pd
        plain = values.astype(object) if isinstance(values, pd.Series) else pd.Series(values, dtype=object)
        result = convert_many(plain, format, reading=reading, separator=separator, zone=zone, date=date,
                              date_order=date_order, year=year, compact=compact, fraction=fraction, locale=locale,
                              output_locale=output_locale, errors=errors).astype("category")
        return result.array if categorical is values else result
    arrow = _arrow.column_of(values)
    if arrow is not None:
        return arrow.back(_ambrelon.convert_arrow(arrow.capsules(), options, arrow.labels), "text")
    elements, labels, same_kind = _column_of(values, "convert_many")
    return same_kind(_ambrelon.convert(elements, options, _missing_values(), labels))


def parse_time(value, *, reading="safe", separator=":", zone=None, date=None, date_order=None, year=None,
               compact=False, locale=None, errors="coerce"):
    """Read one time text as a ``datetime.time`` (microseconds, cut), or ``None``.

    With ``zone="keep"`` the time carries its zone as a ``datetime.timezone``;
    a zone with no fixed offset (ET, CT, MT, PT) has none, and the time is
    unreadable here (``convert`` keeps it). 24:00, the end of the day, has
    no ``datetime.time``: it is unreadable here (use :func:`to_timedelta`).

    >>> parse_time("8:56 pm")
    datetime.time(20, 56)
    """
    if _is_many(value):
        raise TypeError(f"parse_time takes one value, not a {type(value).__name__}: use to_time")
    options = _options(reading=reading, separator=separator, zone=zone, date=date, date_order=date_order, year=year,
                       compact=compact, locale=locale, errors=errors)
    return _ambrelon.to_time([value], options, _missing_values(), None, True)[0]


def to_time(values, *, reading="safe", separator=":", zone=None, date=None, date_order=None, year=None, compact=False,
            locale=None, errors="coerce"):
    """Every text as :func:`parse_time` reads it, in C++: the same kind back
    (a Series keeps its index and name), ``datetime.time`` or ``None``.

    >>> to_time(["8:00 pm", "soon"])
    [datetime.time(20, 0), None]
    """
    options = _options(reading=reading, separator=separator, zone=zone, date=date, date_order=date_order, year=year,
                       compact=compact, locale=locale, errors=errors)
    arrow = _arrow.column_of(values)
    if arrow is not None and arrow.pandas and (errors == "ignore" or str(zone).casefold() == "keep"):
        arrow = None  # elements as they came, or times with zones: Python objects
    if arrow is not None:
        _arrow_errors(errors, "time64")
        return arrow.back(_ambrelon.since_midnight_arrow(arrow.capsules(), options, arrow.labels, True), "time")
    elements, labels, same_kind = _column_of(values, "to_time", texts=False)
    return same_kind(_ambrelon.to_time(elements, options, _missing_values(), labels))


def to_timedelta(values, *, reading="safe", separator=":", zone=None, date=None, date_order=None, year=None,
                 compact=False, locale=None, errors="coerce"):
    """The time since midnight of every text, as ``timedelta64[ns]``: a NumPy
    array, or for a Series a Series with its index and name.

    Missing and unreadable texts are NaT, so pandas sorts and subtracts them
    natively. Under ``errors="raise"`` the first unreadable text raises. A
    duration has no zone: ``zone="keep"`` is refused (see :func:`to_time`).

    >>> to_timedelta(["8:00 pm", "soon"])
    array([72000000000000,                 'NaT'], dtype='timedelta64[ns]')
    """
    if errors not in ("coerce", "raise"):
        raise ValueError(f'errors must be "coerce" or "raise", not {errors!r}')
    options = _options(reading=reading, separator=separator, zone=zone, date=date, date_order=date_order, year=year,
                       compact=compact, locale=locale, errors=errors)
    arrow = _arrow.column_of(values)
    if arrow is not None:
        return arrow.back(_ambrelon.since_midnight_arrow(arrow.capsules(), options, arrow.labels), "duration")
    elements, labels, _ = _column_of(values, "to_timedelta")
    durations = _ambrelon.since_midnight(elements, options, _missing_values(), labels).view("timedelta64[ns]")
    pd = _pandas()
    if pd is not None and isinstance(values, pd.Series):
        return pd.Series(durations, index=values.index, name=values.name)
    return durations


def _offset_zone(minutes):
    return _datetime.timezone(_datetime.timedelta(minutes=int(minutes)))


def _timestamps_of(wall, offsets, zone):
    """datetime64[ns] of the wall clocks and offsets to_timestamps gives:
    naive where no text had a zone, in UTC under zone="utc", in the one
    offset all zoned texts share, else an object array of Timestamps, each
    in its own offset, as pandas gives mixed offsets."""
    zoned = offsets != _NO_ZONE
    if not zoned.any() and str(zone).casefold() != "utc":
        return wall.view("datetime64[ns]")
    pd = _pandas()
    if pd is None:
        raise ImportError("a timestamp with a zone needs pandas")
    instants = _np.where(zoned, wall - offsets.astype(_np.int64) * (60 * 10**9), wall)
    present = wall != _NAT
    shared = _np.unique(offsets[zoned])
    if str(zone).casefold() == "utc":
        return pd.DatetimeIndex(instants.view("datetime64[ns]")).tz_localize("UTC")
    if len(shared) == 1 and zoned[present].all():
        return pd.DatetimeIndex(instants.view("datetime64[ns]")).tz_localize("UTC").tz_convert(
            _offset_zone(shared[0]))
    mixed = _np.empty(len(wall), dtype=object)
    for position in range(len(wall)):
        if not present[position]:
            mixed[position] = pd.NaT
        elif zoned[position]:
            mixed[position] = pd.Timestamp(int(instants[position]), tz="UTC").tz_convert(
                _offset_zone(offsets[position]))
        else:
            mixed[position] = pd.Timestamp(int(wall[position]))
    return mixed


def to_timestamp(values, *, date_order=None, year=None, zone=None, locale=None, separator=":", compact=False,
                 errors="coerce"):
    """Each text's date and time read for their meaning, as pandas'
    ``to_datetime`` gives them: ``datetime64[ns]``, a NumPy array, or for a
    Series a Series with its index and name, for an Index a DatetimeIndex.

    A numeric date is read only in an order that is certain: ISO's
    2024-03-01, a month's word, ``locale``'s own order or ``date_order``
    ("dmy", "mdy", "ymd"); else it is unreadable, never guessed. A date
    without its year takes ``year``. Missing and unreadable texts are NaT,
    or under ``errors="raise"`` the first raises with its reason; so does a
    date-time past datetime64[ns]'s years (1677 to 2262).

    A text with a zone is unreadable unless ``zone="keep"``: the result is
    zone-aware in the offset the texts share, or with mixed offsets an
    object column of Timestamps, each in its own. ``zone="utc"`` gives
    ``datetime64[ns, UTC]``, the texts without a zone unreadable.

    >>> to_timestamp(["3/1/2024 8:00 PM", "2024-03-02T07:30", "soon"], date_order="mdy")
    array(['2024-03-01T20:00:00.000000000', '2024-03-02T07:30:00.000000000',
                                     'NaT'], dtype='datetime64[ns]')
    """
    if errors not in ("coerce", "raise"):
        raise ValueError(f'errors must be "coerce" or "raise", not {errors!r}')
    options = _options(date="iso", date_order=date_order, year=year, zone=zone, locale=locale, separator=separator,
                       compact=compact, errors=errors)
    elements, labels, _ = _column_of(values, "to_timestamp")
    if isinstance(elements, _np.ndarray):
        elements = elements.astype(object, copy=False)
    wall, offsets = _ambrelon.to_timestamps(elements, options, _missing_values(), labels)
    timestamps = _timestamps_of(wall, offsets, zone)
    pd = _pandas()
    if pd is not None and isinstance(values, pd.Series):
        return pd.Series(timestamps, index=values.index, name=values.name)
    if pd is not None and isinstance(values, pd.Index):
        return pd.Index(timestamps, name=values.name)
    return timestamps


def _arrow_errors(errors, kind):
    """An Arrow column of one type holds no element as it came."""
    if errors == "ignore":
        raise ValueError(f'errors="ignore" gives back each element as it came, which an Arrow {kind} column cannot '
                         f'hold: use "coerce" or "raise"')


def _time_of_day(value):
    """(nanoseconds since midnight or NaT, offset in minutes or _NO_ZONE) of
    one value; None for a value that is no time."""
    pd = _pandas()
    if value is None or (isinstance(value, float) and value != value) or (
            pd is not None and (value is pd.NaT or value is pd.NA)):
        return _NAT, _NO_ZONE
    if isinstance(value, _np.timedelta64):
        return (_NAT if _np.isnat(value) else int(value.astype("timedelta64[ns]").astype(_np.int64))), _NO_ZONE
    if isinstance(value, _np.datetime64):
        return (_NAT if _np.isnat(value) else int(value.astype("datetime64[ns]").astype(_np.int64)) % _DAY), _NO_ZONE
    if pd is not None and isinstance(value, pd.Timedelta):
        return value.value, _NO_ZONE
    if isinstance(value, _datetime.timedelta):
        return ((value.days * 86400 + value.seconds) * 10**6 + value.microseconds) * 1000, _NO_ZONE
    if isinstance(value, (_datetime.datetime, _datetime.time)):
        nanosecond = value.nanosecond if pd is not None and isinstance(value, pd.Timestamp) else 0
        since = ((value.hour * 60 + value.minute) * 60 + value.second) * 10**9 + value.microsecond * 1000 + nanosecond
        offset = value.utcoffset()
        return since, _NO_ZONE if offset is None else int(offset.total_seconds() // 60)
    return None


def _times_of_day(values, elements):
    """Nanoseconds since midnight and offsets of a column, vectorised where
    pandas or NumPy hold it as durations or timestamps; and the positions of
    elements that are no time value."""
    pd = _pandas()
    series = pd.Series(values) if pd is not None and isinstance(values, (pd.Series, pd.Index)) else None
    dtype = getattr(values, "dtype", None)
    if series is not None and isinstance(dtype, pd.DatetimeTZDtype):
        local = series.dt.tz_localize(None)
        utc = series.dt.tz_convert("UTC").dt.tz_localize(None)
        wall = local.to_numpy(dtype="datetime64[ns]").view(_np.int64)
        offsets = ((wall - utc.to_numpy(dtype="datetime64[ns]").view(_np.int64)) // (60 * 10**9)).astype(_np.int32)
        missing = wall == _NAT
        return _np.where(missing, _NAT, wall % _DAY), _np.where(missing, _NO_ZONE, offsets), []
    if dtype is not None and dtype.kind in "mM":
        unit = "timedelta64[ns]" if dtype.kind == "m" else "datetime64[ns]"
        ticks = _np.asarray(values).astype(unit).view(_np.int64)
        since = ticks if dtype.kind == "m" else _np.where(ticks == _NAT, _NAT, ticks % _DAY)
        return since, None, []
    since = _np.empty(len(elements), dtype=_np.int64)
    offsets = _np.empty(len(elements), dtype=_np.int32)
    others = []
    for position, value in enumerate(elements):
        read = _time_of_day(value)
        if read is None:
            others.append(position)
            read = _NAT, _NO_ZONE
        since[position], offsets[position] = read
    return since, offsets, others


_EPOCH_ORDINAL = _datetime.date(1970, 1, 1).toordinal()
_UNIT_NANOSECONDS = {"D": _DAY, "h": 3600 * 10**9, "m": 60 * 10**9, "s": 10**9, "ms": 10**6, "us": 10**3, "ns": 1}
_UNIT_PARTS = {"ps": 10**3, "fs": 10**6, "as": 10**9}


def _timestamp_of(value):
    """(nanoseconds since 1970-01-01 or NaT, offset in minutes or _NO_ZONE)
    of one value; None for a value with no date, False for one past
    datetime64[ns]'s years."""
    pd = _pandas()
    if value is None or (isinstance(value, float) and value != value) or (
            pd is not None and (value is pd.NaT or value is pd.NA)):
        return _NAT, _NO_ZONE
    if isinstance(value, _np.datetime64):
        if _np.isnat(value):
            return _NAT, _NO_ZONE
        unit, step = _np.datetime_data(value.dtype)
        if unit in ("Y", "M", "W"):  # no fixed length: as days, which hold every such date exactly
            value, unit, step = value.astype("datetime64[D]"), "D", 1
        ticks = int(value.astype(_np.int64)) * step
        since = ticks * _UNIT_NANOSECONDS[unit] if unit in _UNIT_NANOSECONDS else ticks // _UNIT_PARTS[unit]
        offset = None
    elif isinstance(value, _datetime.datetime):
        nanosecond = value.nanosecond if pd is not None and isinstance(value, pd.Timestamp) else 0
        since = ((value.toordinal() - _EPOCH_ORDINAL) * 86400 + (value.hour * 60 + value.minute) * 60
                 + value.second) * 10**9 + value.microsecond * 1000 + nanosecond
        offset = value.utcoffset()
    else:
        return None
    if not _NAT < since <= _np.iinfo(_np.int64).max:
        return False
    return since, _NO_ZONE if offset is None else int(offset.total_seconds() // 60)


def _timestamps(values, elements):
    """Nanoseconds since 1970-01-01 on each value's own clock and offsets of
    a column, vectorised where pandas or NumPy hold it as timestamps; and
    the positions of elements with no date, and of those out of range."""
    pd = _pandas()
    dtype = getattr(values, "dtype", None)
    if pd is not None and isinstance(values, (pd.Series, pd.Index)) and isinstance(dtype, pd.DatetimeTZDtype):
        series = pd.Series(values)
        wall = series.dt.tz_localize(None).to_numpy(dtype="datetime64[ns]").view(_np.int64)
        utc = series.dt.tz_convert("UTC").dt.tz_localize(None).to_numpy(dtype="datetime64[ns]").view(_np.int64)
        missing = wall == _NAT
        offsets = _np.where(missing, _NO_ZONE, (wall - utc) // (60 * 10**9)).astype(_np.int32)
        return wall, offsets, [], []
    if dtype is not None and dtype.kind == "M" and _np.dtype(dtype) == _np.dtype("datetime64[ns]"):
        return _np.asarray(values).view(_np.int64), None, [], []
    since = _np.empty(len(elements), dtype=_np.int64)
    offsets = _np.empty(len(elements), dtype=_np.int32)
    others, outside = [], []
    for position, value in enumerate(elements):
        read = _timestamp_of(value)
        if read is None or read is False:
            (others if read is None else outside).append(position)
            read = _NAT, _NO_ZONE
        since[position], offsets[position] = read
    return since, offsets, others, outside


def _written_back(values, written, elements, labels, same_kind, errors, others, outside, no_value, kind, range_):
    """format_many's texts as errors says for the positions of elements that
    are no value it writes (others) and of those out of range, in the kind
    values came as."""
    if errors == "raise":
        for position in others[:1]:
            raise TypeError(f"the element{_ambrelon.where(position, labels)} {no_value}: "
                            f"{_ambrelon.shown(elements[position])}")
        for position in outside[:1]:
            raise ValueError(f"the {kind} {_ambrelon.shown(elements[position])}"
                             f"{_ambrelon.where(position, labels)} is out of range: {range_}")
    if errors == "ignore":
        for position in list(others) + list(outside):
            written[position] = elements[position]
    if isinstance(values, list):
        return written.tolist()
    if isinstance(values, tuple):
        return tuple(written.tolist())
    return same_kind(written)


def _format_dated(values, format, options, errors):
    """format_many for a pattern that writes a date: timestamps only."""
    elements, labels, same_kind = _column_of(values, "format_many")
    if isinstance(elements, _np.ndarray) and elements.dtype.kind != "M":
        elements = elements.astype(object, copy=False)  # datetime64 stays: its scalars keep every year and tick
    since, offsets, others, outside = _timestamps(values, elements)
    zoned = "%z" in format or "%:z" in format or "%Z" in format
    dated = dict(options, date="iso", zone="keep") if zoned else dict(options, date="iso")
    written = _ambrelon.format_timestamps(since, offsets if zoned else None, dated)
    return _written_back(values, written, elements, labels, same_kind, errors, others, outside,
                         f"has no date for format {format!r}", "timestamp", "datetime64[ns] cannot hold it")


def format_many(values, format="3M", *, fraction=None, output_locale=None, errors="coerce"):
    """Write time values as text: ``datetime.time``, ``Timedelta`` or
    ``timedelta64`` within a day (24 hours is the end of the day),
    ``Timestamp``, ``datetime`` or ``datetime64`` (their time of day as
    stored; a zone-aware one in its own zone, the zone written where the
    pattern has ``%z``, ``%:z`` or ``%Z``), in any format or pattern. The
    same kind comes back; NaT and None stay missing. A duration below zero
    or past a day is out of range under ``errors=``; a value that is no
    time, such as a str, is a ``TypeError`` under ``"raise"``.

    A pattern with a date's directives (``%Y %m %d %F %y %b %B %a %A %e %j
    %-m %-d``) writes timestamps' dates too: a time or a duration, which
    has no date, is then a value that is no timestamp.

    >>> import datetime
    >>> format_many([datetime.timedelta(hours=26), datetime.time(8, 5, 9)], "7")
    [None, '8:05:09 am']
    >>> format_many(np.array(["2024-02-29T23:30"], dtype="datetime64[ns]"), "%a %e %b %Y %H:%M")
    array(['Thu 29 Feb 2024 23:30'], dtype=object)
    """
    options = _options(format=format, fraction=fraction, output_locale=output_locale, errors=errors)
    if _ambrelon.writes_date(dict(options, date="iso", zone="keep")):
        arrow = _arrow.column_of(values)
        if arrow is not None and not arrow.pandas:
            raise TypeError(f"format {format!r} writes a date: it takes a NumPy array, a pandas column or a sequence "
                            f"of timestamps, not an Arrow column")
        return _format_dated(values, format, options, errors)
    arrow = _arrow.column_of(values)
    if arrow is not None and arrow.pandas and errors == "ignore":
        arrow = None  # elements as they came: Python objects
    if arrow is not None:
        _arrow_errors(errors, "text")
        return arrow.back(_ambrelon.format_arrow(arrow.capsules(), options, arrow.labels), "text")
    elements, labels, same_kind = _column_of(values, "format_many")
    if isinstance(elements, _np.ndarray):
        elements = elements.astype(object, copy=False)  # each value as Python holds it, for the loop and messages
    since, offsets, others = _times_of_day(values, elements)
    zoned = "%z" in format or "%:z" in format or "%Z" in format
    written, outside = _ambrelon.format_since_midnight(since, offsets if zoned else None,
                                                       dict(options, zone="keep") if zoned else options)
    return _written_back(values, written, elements, labels, same_kind, errors, others,
                         [int(position) for position in _np.flatnonzero(outside)], "is no time value", "duration",
                         "not within a day")


def profile(values, *, reading="safe", separator=":", zone=None, date=None, date_order=None, year=None, compact=False,
            locale=None):
    """The forms the texts are written in: a pandas DataFrame of form, count,
    share and first index, most frequent first. Blanks other than the space
    are shown by their code (``H:MM<U+202F>PM``), and an unreadable text by
    its reason.

    >>> profile(["8:00 pm", "9:15 pm", "20:00"])
          form  count     share  first
    0  H:MM pm      2  0.666667      0
    1    HH:MM      1  0.333333      2
    """
    options = _options(reading=reading, separator=separator, zone=zone, date=date, date_order=date_order, year=year,
                       compact=compact, locale=locale)
    arrow = _arrow.column_of(values)
    if arrow is not None and not arrow.pandas:
        return arrow.table(_ambrelon.forms_arrow(arrow.capsules(), options))
    import pandas as pd

    if arrow is not None:
        forms = _ambrelon.forms_arrow(arrow.capsules(), options)
        table = arrow.table(forms).to_pandas()
        table["first"] = pd.Series([values.index[p] for p in table["first"]], dtype=object)
        return table
    elements, _, _ = _column_of(values, "profile")
    index = values.index if isinstance(values, pd.Series) else pd.RangeIndex(len(elements))
    forms = pd.Series(_ambrelon.forms(elements, options, _missing_values()), index=index, dtype=object)
    columns = ["form", "count", "share", "first"]
    if forms.empty:
        return pd.DataFrame({name: pd.Series(dtype=object if name == "form" else "int64" if name == "count"
                                             else "float64" if name == "share" else object) for name in columns})
    positions = pd.Series(range(len(forms)))
    first = positions.groupby(forms.to_numpy(), sort=False).min()
    table = pd.DataFrame({"count": forms.groupby(forms.to_numpy(), sort=False).size(),
                          "first": [index[p] for p in first]})
    table["share"] = table["count"] / len(forms)
    table = table.sort_values("count", ascending=False, kind="stable").rename_axis("form").reset_index()
    return table[columns]


try:
    from . import _accessor  # noqa: F401  registers Series.ambrelon and DataFrame.ambrelon
except ImportError:  # pandas is not installed
    pass
