"""Zones after a time against Python's own: every offset written after UTC
and GMT as datetime writes it back, and the abbreviations against the tz
database's (zoneinfo).

    PYTHONPATH=build/native/python /usr/bin/python3 -m pytest tests/python/test_zones.py
"""

import collections
import datetime
import zoneinfo

import pytest

import ambrelon

# Every quarter hour an offset may be, and a few past the range.
QUARTERS = range(-18 * 4, 18 * 4 + 1)
OUT_OF_RANGE = [18 * 60 + 15, 19 * 60, 25 * 60, 99 * 60]


def written(minutes, prefix, one_digit_hour, colon):
    sign = "-" if minutes < 0 else "+"
    hours, rest = divmod(abs(minutes), 60)
    hour = str(hours) if one_digit_hour else f"{hours:02}"
    return f"{prefix}{sign}{hour}" + (f"{':' if colon else ''}{rest:02}" if rest or colon else "")


def forms(minutes):
    """The ways people write an offset after a time."""
    yield written(minutes, "UTC", True, True)
    yield written(minutes, "GMT", True, True)
    yield "(" + written(minutes, "gmt", True, True) + ")"
    yield "(" + written(minutes, "UTC", False, True) + ")"
    yield written(minutes, "UTC", False, False)


@pytest.mark.parametrize("quarter", QUARTERS)
def test_every_offset_after_utc_or_gmt_reads_as_datetime_writes_it(quarter):
    minutes = quarter * 15
    zone = datetime.timezone(datetime.timedelta(minutes=minutes))
    expected = datetime.time(20, 5, tzinfo=zone)
    for form in forms(minutes):
        text = f"8:05 pm {form}"
        assert ambrelon.convert(text, zone="keep") == expected.isoformat(), text
        assert ambrelon.parse_time(text, zone="keep").utcoffset() == expected.utcoffset(), text
        assert ambrelon.convert(text, zone="drop") == "20:05:00", text
        assert ambrelon.convert(text) is None, text


def test_offsets_out_of_range_are_refused():
    for minutes in OUT_OF_RANGE + [-m for m in OUT_OF_RANGE]:
        for form in forms(minutes):
            text = f"20:05 {form}"
            with pytest.raises(ValueError, match="a word it does not know"):
                ambrelon.convert(text, zone="keep", errors="raise")
    with pytest.raises(ValueError, match="a word it does not know"):
        ambrelon.convert("20:05 GMT+5:75", zone="keep", errors="raise")


def tz_abbreviations():
    """Each abbreviation the tz database gives since 2000, with the offsets
    in minutes it gives it."""
    offsets = collections.defaultdict(set)
    for name in zoneinfo.available_timezones():
        zone = zoneinfo.ZoneInfo(name)
        for year in range(2000, 2031):
            for month in (1, 7):
                moment = datetime.datetime(year, month, 15, 12, tzinfo=zone)
                offsets[moment.tzname()].add(moment.utcoffset() // datetime.timedelta(minutes=1))
    return offsets


TZ = tz_abbreviations()
READ = """UTC GMT WET WEST CET CEST EET EEST MSK JST KST AEST AEDT NZST NZDT
          HST AKST AKDT PST PDT MST MDT CST CDT EST EDT""".split()


@pytest.mark.parametrize("name", READ)
def test_each_abbreviation_read_has_an_offset_tz_gives_it(name):
    time = ambrelon.parse_time(f"20:05 {name.lower()}", zone="keep")
    assert time.tzname() == name
    assert time.utcoffset() // datetime.timedelta(minutes=1) in TZ[name]


# Each North American name and the zone of tz whose abbreviations it stands for.
NAMES = {"ET": "America/New_York", "CT": "America/Chicago", "MT": "America/Denver", "PT": "America/Los_Angeles"}


@pytest.mark.parametrize("name,zone", NAMES.items())
def test_north_american_names_are_kept_as_written_and_never_given_an_offset(name, zone):
    tz = zoneinfo.ZoneInfo(zone)
    winter, summer = (datetime.datetime(2024, month, 15, tzinfo=tz) for month in (1, 7))
    # Two abbreviations, two offsets: the name alone tells neither.
    assert winter.tzname()[0] + summer.tzname()[0] == name[0] * 2
    assert winter.utcoffset() != summer.utcoffset()
    assert ambrelon.convert(f"9 pm {name.lower()}", zone="keep") == f"21:00:00 {name}"
    assert ambrelon.convert(f"9 pm ({name})", "%H:%M %z", zone="keep") == f"21:00 {name}"
    assert ambrelon.convert(f"9 pm {name}", zone="drop") == "21:00:00"
    assert ambrelon.parse_time(f"9 pm {name}", zone="keep") is None
    with pytest.raises(ValueError, match=r"\(a zone with no fixed offset\)"):
        ambrelon.parse_time(f"9 pm {name}", zone="keep", errors="raise")
    assert ambrelon.parse_time(f"9 pm {name}", zone="drop") == datetime.time(21)


def test_abbreviations_of_more_than_one_zone_are_refused():
    # tz itself gives IST for India, Israel and Ireland; the others are as
    # widely written for two zones (British summer time and Bangladesh,
    # Atlantic and Arabia, Samoa and Singapore, the Gulf and South
    # Georgia, the Amazon and Armenia).
    assert TZ["IST"] == {330, 120, 60}
    for name in ("IST", "BST", "AST", "ADT", "SST", "GST", "AMT", "AMST"):
        for text in (f"8:00 {name}", f"8:00 pm ({name.lower()})"):
            for zone in ("keep", "drop", "refuse"):
                with pytest.raises(ValueError, match=r"\(an abbreviation of more than one zone\)$"):
                    ambrelon.convert(text, zone=zone, errors="raise")
