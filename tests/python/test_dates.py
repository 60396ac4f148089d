"""Dates read for their meaning (to_timestamp) and written (format_many
with a date's directives), against pandas and Python's datetime.

    PYTHONPATH=build/native/python /usr/bin/python3 -m pytest tests/python/test_dates.py
"""

import datetime
import random

import numpy as np
import pandas as pd
import pytest

import ambrelon

UTC = datetime.timezone.utc


def random_datetimes(count, seed, first=1900, last=2100):
    rng = random.Random(seed)
    start = datetime.datetime(first, 1, 1)
    span = int((datetime.datetime(last, 12, 31, 23, 59, 59) - start).total_seconds())
    return [start + datetime.timedelta(seconds=rng.randrange(span), microseconds=rng.randrange(10**6))
            for _ in range(count)]


# (strftime layout, the options that make its order certain); pandas reads
# each by the same layout, an independent reading.
LAYOUTS = [
    ("%Y-%m-%d %H:%M:%S.%f", {}),
    ("%Y-%m-%dT%H:%M:%S", {}),
    ("%m/%d/%Y %I:%M:%S %p", {"date_order": "mdy"}),
    ("%d/%m/%Y %H:%M", {"date_order": "dmy"}),
    ("%d.%m.%Y %H:%M:%S", {"date_order": "dmy"}),
    ("%Y/%m/%d %H:%M", {"date_order": "ymd"}),
    ("%m/%d/%Y %H:%M", {"locale": "en_US"}),
    ("%d/%m/%Y %H:%M", {"locale": "en_GB"}),
    ("%d %b %Y %H:%M:%S", {}),
    ("%a, %d %b %Y %H:%M:%S", {}),
    ("%B %d, %Y %I:%M %p", {}),
    ("%m/%d/%y %H:%M", {"date_order": "mdy"}),
]


@pytest.mark.parametrize("layout,options", LAYOUTS)
def test_to_timestamp_reads_what_pandas_reads_by_the_layout(layout, options):
    texts = [value.strftime(layout) for value in random_datetimes(400, layout)]
    # pandas 3 reads these to the microsecond: the same instants.
    expected = pd.to_datetime(pd.Series(texts), format=layout).astype("datetime64[ns]")
    got = ambrelon.to_timestamp(pd.Series(texts), errors="raise", **options)
    assert got.dtype == np.dtype("datetime64[ns]")
    pd.testing.assert_series_equal(got, expected, check_names=False)


def test_zone_utc_is_pythons_astimezone_across_month_and_year_ends():
    instants = [datetime.datetime(2023, 12, 31, 23, 30), datetime.datetime(2024, 1, 1, 0, 30),
                datetime.datetime(2024, 2, 28, 23, 0), datetime.datetime(2024, 2, 29, 23, 45),
                datetime.datetime(2023, 2, 28, 22, 15), datetime.datetime(2024, 3, 1, 1, 30),
                datetime.datetime(2100, 2, 28, 23, 59), datetime.datetime(2000, 2, 29, 0, 1)]
    rng = random.Random(7)
    texts, expected = [], []
    for instant in instants + random_datetimes(200, 8):
        minutes = rng.choice([-720, -570, -300, 0, 60, 120, 330, 345, 840])
        zone = datetime.timezone(datetime.timedelta(minutes=minutes))
        written = instant.replace(microsecond=0, tzinfo=zone)
        texts.append(written.isoformat(" "))
        expected.append(pd.Timestamp(written.astimezone(UTC)))
    got = ambrelon.to_timestamp(pd.Series(texts), zone="utc", errors="raise")
    assert str(got.dtype) == "datetime64[ns, UTC]"
    assert list(got) == expected


def test_zone_keep_gives_one_offset_or_each_its_own_as_pandas_does():
    shared = ["2024-03-01 01:30+02:00", "2024-12-31 23:59:59+02:00", None]
    got = ambrelon.to_timestamp(pd.Series(shared), zone="keep")
    # Each text alone as pandas reads it, in every pandas.
    expected = [pd.Timestamp(text) for text in shared[:2]]
    assert got.dt.tz.utcoffset(None) == datetime.timedelta(hours=2)
    assert all(stamp.utcoffset() == datetime.timedelta(hours=2) for stamp in expected)
    assert list(got.dt.tz_convert("UTC")[:2]) == [stamp.tz_convert("UTC") for stamp in expected]
    assert pd.isna(got.iloc[2])

    mixed = ["2024-03-01 01:30+02:00", "2024-03-01 01:30-05:30", "2024-03-01 01:30Z"]
    got = ambrelon.to_timestamp(mixed, zone="keep")
    assert got.dtype == object
    # pandas 3 refuses mixed offsets without utc=True: each text alone.
    for ours, theirs in zip(got, [pd.Timestamp(text) for text in mixed]):
        assert ours == theirs and ours.utcoffset() == theirs.utcoffset()


@pytest.mark.parametrize("text,options,reason", [
    ("3/1/2024 8:00 PM", {}, "the order of the date is uncertain: see date_order="),
    ("Jun 14 15:16:01", {}, "a date without its year: see year="),
    ("2023-02-29 10:00", {}, "a day past the month's end"),
    ("Sat, 1 Mar 2024 8:00", {}, "a weekday that contradicts the date"),
    ("13/13/2024 10:00", {"date_order": "dmy"}, "no such date"),
    ("8:00 pm", {}, "a time without a date"),
    ("2024-03-01 01:30+02:00", {}, "it has a zone: see zone="),
    ("2024-03-01 01:30", {"zone": "utc"}, "a time without a zone of known offset"),
    ("2024-03-01 01:30 ET", {"zone": "keep"}, "a zone with no fixed offset"),
])
def test_refusals_are_nat_or_raise_with_their_reason(text, options, reason):
    assert pd.isna(ambrelon.to_timestamp([text], **options)[0])
    with pytest.raises(ValueError, match="at position 0") as raised:
        ambrelon.to_timestamp([text], errors="raise", **options)
    assert str(raised.value).endswith(f"({reason})")


def test_date_order_and_year_settle_what_is_uncertain():
    got = ambrelon.to_timestamp(["3/1/2024 8:00 PM", "Jun 14 15:16:01", "Feb 29 10:00:00"], date_order="dmy",
                                year=2024, errors="raise")
    assert list(got) == [np.datetime64("2024-01-03T20:00"), np.datetime64("2024-06-14T15:16:01"),
                         np.datetime64("2024-02-29T10:00")]
    with pytest.raises(ValueError, match="date_order"):
        ambrelon.to_timestamp(["3/1/2024"], date_order="yes")
    with pytest.raises(ValueError, match="year"):
        ambrelon.to_timestamp(["Jun 14 15:16"], year=0)
    with pytest.raises(ValueError, match="errors"):
        ambrelon.to_timestamp(["Jun 14 15:16"], errors="ignore")


def test_the_years_datetime64_holds_are_pandas_own():
    edges = [pd.Timestamp.min, pd.Timestamp.max]
    inside = [edge.strftime("%Y-%m-%d %H:%M:%S.") + f"{edge.microsecond:06d}{edge.nanosecond:03d}" for edge in edges]
    assert list(ambrelon.to_timestamp(inside, errors="raise")) == [e.to_datetime64() for e in edges]
    outside = ["1677-09-21 00:12:43.145224192", "2262-04-11 23:47:16.854775808", "0001-01-01 00:00",
               "9999-12-31 23:59", "2262-04-11 23:47:16.854775807-00:01"]
    assert np.isnat(ambrelon.to_timestamp(outside, zone="keep")).all()
    for text in outside:
        with pytest.raises(ValueError, match="out of range"):
            ambrelon.to_timestamp([text], zone="keep", errors="raise")


def test_to_timestamp_gives_back_the_kind_pandas_gives():
    texts = ["2024-03-01 20:00", None, "  ", float("nan"), pd.NA]
    series = pd.Series(texts, index=list("abcde"), name="start")
    got = ambrelon.to_timestamp(series)
    assert list(got.index) == list("abcde") and got.name == "start" and got.isna().tolist() == [False] + [True] * 4
    index = ambrelon.to_timestamp(pd.Index(texts, name="i"))
    assert isinstance(index, pd.DatetimeIndex) and index.name == "i"
    array = ambrelon.to_timestamp(np.array(texts, dtype=object))
    assert isinstance(array, np.ndarray) and array.dtype == np.dtype("datetime64[ns]")
    assert series.ambrelon.to_timestamp().equals(got)
    with pytest.raises(TypeError, match="position 1, index label 'b'"):
        ambrelon.to_timestamp(pd.Series(["2024-03-01 20:00", 5], index=["a", "b"]), errors="raise")


# Directives Python's strftime writes the same way on this platform.
DATE_PATTERNS = ["%Y-%m-%dT%H:%M:%S", "%F %T", "%a %e %b %y %I:%M %p", "%A %d %B %Y %H:%M", "%j %-m/%-d %H",
                 "%d.%m.%Y %H:%M:%S.%f"]


@pytest.mark.parametrize("pattern", DATE_PATTERNS)
def test_format_many_writes_dates_as_strftime(pattern):
    values = random_datetimes(300, pattern, 1678, 2261)
    expected = [value.strftime(pattern) for value in values]
    assert ambrelon.format_many(values, pattern, errors="raise") == expected
    array = np.array(values, dtype="datetime64[ns]")
    assert ambrelon.format_many(array, pattern, errors="raise").tolist() == expected
    assert ambrelon.format_many(pd.Series(array), pattern, errors="raise").tolist() == expected


def test_format_many_writes_a_zoned_timestamp_in_its_own_zone():
    values = pd.Series(pd.to_datetime(["2024-03-01 01:30:00+05:30", None]))
    assert ambrelon.format_many(values, "%FT%T%:z").tolist() == ["2024-03-01T01:30:00+05:30", None]
    mixed = [datetime.datetime(2024, 2, 29, 23, 30, tzinfo=datetime.timezone(datetime.timedelta(hours=-4))),
             pd.Timestamp("1969-12-31 23:59:59.999999999", tz="UTC")]
    assert ambrelon.format_many(mixed, "%F %T.%N %z") == [value.strftime("%Y-%m-%d %H:%M:%S.") + digits
                                                         + value.strftime(" %z")
                                                         for value, digits in zip(mixed, ["000000000", "999999999"])]


def test_format_many_of_a_date_refuses_what_has_no_date():
    values = [datetime.time(8), np.datetime64("2500-01-01", "s"), "2024-03-01", np.datetime64("2024-03-01", "D")]
    assert ambrelon.format_many(values, "%F %H") == [None, None, None, "2024-03-01 00"]
    assert ambrelon.format_many(values, "%F %H", errors="ignore")[:3] == values[:3]
    with pytest.raises(TypeError, match="position 0 has no date"):
        ambrelon.format_many(values, "%F %H", errors="raise")
    with pytest.raises(ValueError, match="position 0 is out of range"):
        ambrelon.format_many(values[1:2], "%F %H", errors="raise")
