"""Dates and times as every locale writes them, read for their meaning,
against ICU (CLDR 42): random instants of 1969 to 2068, each written by
DateFormat.createDateTimeInstance in the Gregorian calendar with every
date style (short, medium, long, full) and the short and medium time
styles, read back with date="iso".

    PYTHONPATH=build/native/python /usr/bin/python3 -m pytest tests/locales/test_date_meaning.py

Under the locale that wrote them, at least 99.9% of those of a locale
whose calendar is the Gregorian give ICU's year, month, day, hour, minute
and second, and none another; a locale of another calendar refuses every
one, since its own dates are not Gregorian. With no locale, none is
misread: a numeric date of uncertain order is refused.
"""

import collections
import datetime
import random

import pytest

import ambrelon

icu = pytest.importorskip("icu")

GMT = icu.TimeZone.getGMT()
DATE_STYLES = {"short": icu.DateFormat.kShort, "medium": icu.DateFormat.kMedium,
               "long": icu.DateFormat.kLong, "full": icu.DateFormat.kFull}
TIME_STYLES = {"short": icu.DateFormat.kShort, "medium": icu.DateFormat.kMedium}
EPOCH = datetime.datetime(1970, 1, 1)
EARLIEST = int((datetime.datetime(1969, 1, 1) - EPOCH).total_seconds())
LATEST = int((datetime.datetime(2069, 1, 1) - EPOCH).total_seconds())  # not included
FORMAT = "%Y-%m-%d %H:%M:%S"
PER_STYLE = 3


def cases(seed=49):
    """{locale: [(date style, time style, text, ICU's "%Y-%m-%d %H:%M:%S")]}."""
    rng = random.Random(seed)
    found = {}
    for name in sorted(icu.Locale.getAvailableLocales()):
        locale = icu.Locale(name + "@calendar=gregorian")
        rows = found[name] = []
        for date_style, date_kind in DATE_STYLES.items():
            for time_style, time_kind in TIME_STYLES.items():
                written = icu.DateFormat.createDateTimeInstance(date_kind, time_kind, locale)
                written.setTimeZone(GMT)
                for _ in range(PER_STYLE):
                    instant = rng.randrange(EARLIEST, LATEST)
                    if time_style == "short":
                        instant -= instant % 60
                    expected = f"{EPOCH + datetime.timedelta(seconds=instant):{FORMAT}}"
                    rows.append((date_style, time_style, written.format(float(instant)), expected))
    return found


@pytest.fixture(scope="module")
def every_locale():
    return cases()


def test_every_locales_dates_read_for_their_meaning(every_locale):
    total = right = 0
    misread, missed, other_calendar = [], collections.Counter(), []
    for name, rows in every_locale.items():
        gregorian = icu.Calendar.createInstance(icu.Locale(name)).getType() == "gregorian"
        read = ambrelon.convert_many([text for _, _, text, _ in rows], FORMAT, locale=name, date="iso")
        for (date_style, time_style, text, expected), line in zip(rows, read):
            if line is not None and line != expected:
                misread.append((name, date_style, time_style, text, line, expected))
            elif not gregorian:
                if line is not None:
                    other_calendar.append((name, text, line))
            else:
                total += 1
                right += line == expected
                if line is None:
                    missed[(name, date_style, time_style, text)] += 1
    assert len(every_locale) == 805
    assert misread == []
    assert other_calendar == []
    print(f"{right} of {total} ({right / total:.3%}) read for their meaning")
    assert right / total >= 0.999, (f"{right} of {total}", list(missed)[:40])


def test_no_locale_misreads_none(every_locale):
    texts = [(name, text, expected) for name, rows in every_locale.items() for _, _, text, expected in rows]
    read = ambrelon.convert_many([text for _, text, _ in texts], FORMAT, date="iso")
    misread = [(name, text, line, expected) for (name, text, expected), line in zip(texts, read)
               if line is not None and line != expected]
    print(f"{sum(line is not None for line in read)} of {len(read)} read with no locale")
    assert misread == []
