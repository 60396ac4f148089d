"""Dates and times as every locale writes them together, read back, against
ICU (CLDR 42): each date style with the short and medium time styles, as
DateFormat.createDateTimeInstance joins them in the Gregorian calendar
(CLDR's atTime forms for the long and full dates: "{1} 'at' {0}").

    PYTHONPATH=build/native/python /usr/bin/python3 -m pytest tests/locales/test_date_times.py
"""

import random

import pytest

import ambrelon

icu = pytest.importorskip("icu")

GMT = icu.TimeZone.getGMT()
DATE_STYLES = {"short": icu.DateFormat.kShort, "medium": icu.DateFormat.kMedium,
               "long": icu.DateFormat.kLong, "full": icu.DateFormat.kFull}
TIME_STYLES = {"short": icu.DateFormat.kShort, "medium": icu.DateFormat.kMedium}
# From 1970 to 2037, in seconds.
LATEST = 68 * 365 * 86400


def formatter(make, locale, *styles):
    written = make(*styles, locale)
    written.setTimeZone(GMT)
    return written


def date_time_cases(seed=20270104, per_style=2):
    """(locale, date style, time style, text, time as %T, the text with its
    time so written): at random instants, each date style with each time
    style; the last None where the time does not end the text."""
    rng = random.Random(seed)
    for name in sorted(icu.Locale.getAvailableLocales()):
        locale = icu.Locale(name + "@calendar=gregorian")
        for date_style, date_kind in DATE_STYLES.items():
            for time_style, time_kind in TIME_STYLES.items():
                both = formatter(icu.DateFormat.createDateTimeInstance, locale, date_kind, time_kind)
                time = formatter(icu.DateFormat.createTimeInstance, locale, time_kind)
                for _ in range(per_style):
                    instant = rng.randrange(LATEST)
                    shown = instant if time_style == "medium" else instant - instant % 60
                    expected = "%02d:%02d:%02d" % (shown // 3600 % 24, shown // 60 % 60, shown % 60)
                    text = both.format(float(instant))
                    time_text = time.format(float(instant))
                    # The date kept where it stands, before the time or after it.
                    kept = (text[:-len(time_text)] + expected if text.endswith(time_text) else
                            expected + text[len(time_text):] if text.startswith(time_text) else None)
                    yield name, date_style, time_style, text, expected, kept


def test_every_locales_dates_and_times_read_back():
    by_locale = {}
    for case in date_time_cases():
        by_locale.setdefault(case[0], []).append(case)
    total = right = 0
    misread, missed = [], []
    for name, cases in by_locale.items():
        texts = [text for _, _, _, text, _, _ in cases]
        dropped = ambrelon.convert_many(texts, "%T", locale=name, date="drop")
        kept = ambrelon.convert_many(texts, "%T", locale=name, date="keep")
        for (_, date_style, time_style, text, expected, whole), drop, keep in zip(cases, dropped, kept):
            total += 1
            if drop == expected and keep == whole:
                right += 1
                continue
            if (drop is not None and drop != expected) or (keep is not None and keep != whole):
                misread.append((name, date_style, time_style, text, drop, keep))
            else:
                missed.append((name, date_style, time_style, text))
    assert len(by_locale) == 805
    assert misread == []
    # What is left: times with words after them, dates too long to keep
    # with a time, a few that mix two digit systems.
    assert right / total >= 0.97, (f"{right} of {total}", missed[:40])
    print(f"{right} of {total} ({right / total:.2%}) read with the time right and the date kept")
