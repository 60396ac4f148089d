"""Dates and times as every locale writes them, read for their meaning,
against ICU (CLDR 42): random instants of 1969 to 2068, each written by
DateFormat.createDateTimeInstance in the Gregorian calendar with every
date style (short, medium, long, full) and the short and medium time
styles, read back with date="iso".

    PYTHONPATH=build/native/python /usr/bin/python3 -m pytest tests/locales/test_date_meaning.py

Under the locale that wrote them, of a locale whose calendar is the
Gregorian, none gives another date and time than ICU's, and at least
99.9% of those whose time is read with the date kept give ICU's year,
month, day, hour, minute and second; a locale of another calendar refuses every
one, since its own dates are not Gregorian. With no locale, none is
misread: a numeric date of uncertain order is refused. (Left out there:
the dates with a name that is English for another month or weekday,
"19 may 1992" in Duala, which are English dates too.)
"""

import collections
import datetime
import random
import re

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
PER_STYLE = 10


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


def names(locale):
    """{a month's or weekday's name, in small letters: ("month", 1 to 12)
    or ("weekday", 1 (Sunday) to 7)}, wide and abbreviated, without a dot
    after it."""
    symbols = icu.DateFormatSymbols(locale)
    found = {}
    for context in (icu.DateFormatSymbols.FORMAT, icu.DateFormatSymbols.STANDALONE):
        for width in (icu.DateFormatSymbols.WIDE, icu.DateFormatSymbols.ABBREVIATED):
            for number, name in enumerate(symbols.getMonths(context, width), 1):
                found.setdefault(name.rstrip(".").lower(), set()).add(("month", number))
            for number, name in enumerate(symbols.getWeekdays(context, width)):
                if name:
                    found.setdefault(name.rstrip(".").lower(), set()).add(("weekday", number))
    return found


ENGLISH = names(icu.Locale("en"))


def english_for_another(name):
    """The locale's names that are English ones for another month or
    weekday: "may" is October in Duala, "mar" a Tuesday in Spanish. A date
    with one is English too, for another day, and no reading without the
    locale can tell them apart."""
    return {word for word, meanings in names(icu.Locale(name + "@calendar=gregorian")).items()
            if word in ENGLISH and not meanings & ENGLISH[word]}


@pytest.fixture(scope="module")
def every_locale():
    return cases()


def test_every_locales_dates_read_for_their_meaning(every_locale):
    # Of a locale of the Gregorian calendar: every text, and those whose time
    # is read with the date kept as it came, which leaves the dates alone.
    total = right = timed = timed_right = 0
    misread, missed, other_calendar = [], [], []
    for name, rows in every_locale.items():
        gregorian = icu.Calendar.createInstance(icu.Locale(name)).getType() == "gregorian"
        texts = [text for _, _, text, _ in rows]
        read = ambrelon.convert_many(texts, FORMAT, locale=name, date="iso")
        kept = ambrelon.convert_many(texts, "%T", locale=name, date="keep")
        for (date_style, time_style, text, expected), line, keep in zip(rows, read, kept):
            if line is not None and line != expected:
                misread.append((name, date_style, time_style, text, line, expected))
            elif not gregorian:
                if line is not None:
                    other_calendar.append((name, text, line))
            else:
                total += 1
                right += line == expected
                timed += keep is not None
                timed_right += keep is not None and line == expected
                if line is None and keep is not None:
                    missed.append((name, date_style, time_style, text))
    assert len(every_locale) == 805
    assert misread == []
    assert other_calendar == []
    print(f"{right} of {total} ({right / total:.3%}) read for their meaning;"
          f" {timed_right} of the {timed} whose time is read ({timed_right / timed:.3%})")
    # Where the time is read, its date is: left are numeric dates that two
    # of the locale's own patterns write in two orders (mt's "M/d/y" and
    # "dd/MM/y"), refused.
    assert timed_right / timed >= 0.999, (f"{timed_right} of {timed}", missed[:40])
    # The rest are times not read with their date kept either: a word
    # after the time ("बजे" in hi), the time in brackets (eu), two digit
    # systems (bo).
    assert right / total >= 0.981, f"{right} of {total}"


def test_no_locale_misreads_none(every_locale):
    texts, english = [], 0
    for name, rows in every_locale.items():
        homographs = english_for_another(name)
        for _, _, text, expected in rows:
            if homographs & set(re.findall(r"[^\W\d_]+", text.lower())):
                english += 1
            else:
                texts.append((name, text, expected))
    read = ambrelon.convert_many([text for _, text, _ in texts], FORMAT, date="iso")
    misread = [(name, text, line, expected) for (name, text, expected), line in zip(texts, read)
               if line is not None and line != expected]
    print(f"{sum(line is not None for line in read)} of {len(read)} read with no locale;"
          f" {english} left out, English for another day")
    assert misread == []


# Dates and times as one pattern of the locale's writes them, and whether
# the locale's other patterns could have written the date in another order.
PATTERN_CASES = [
    # mt writes "M/d/y" and "dd/MM/y": a zero before a part is dd/MM/y's.
    ("mt", "dd/MM/y HH:mm", datetime.date(2036, 6, 11), True),
    ("mt", "dd/MM/y HH:mm", datetime.date(2036, 12, 11), False),
    ("mt", "M/d/y HH:mm", datetime.date(2036, 6, 11), True),
    # so writes "M/d/y" and "dd/MM/yy": the year's digits tell them apart.
    ("so", "dd/MM/yy HH:mm", datetime.date(2023, 5, 12), True),
    ("so", "M/d/y HH:mm", datetime.date(2023, 12, 5), True),
    # ha's "y-MM-dd" and "d/M/yy".
    ("ha", "d/M/yy, HH:mm", datetime.date(2021, 7, 11), True),
    ("ha", "y-MM-dd HH:mm", datetime.date(2021, 7, 11), True),
    # ug's "y-d-M" and "y-MM-dd"; ky's "y-dd-MM" alone is not ISO's.
    ("ug", "y-MM-dd HH:mm", datetime.date(2001, 2, 22), True),
    ("ug", "y-MM-dd HH:mm", datetime.date(2001, 12, 22), False),
    ("ky", "y-dd-MM HH:mm", datetime.date(2024, 3, 5), False),
    # Names: a locale's before an English one ("may" is November in
    # Basaa), none read from a longer word ("marraskuuta" is November), a
    # weekday after the date, a pattern's words and era.
    ("bas", "d MMM, y HH:mm", datetime.date(2029, 11, 1), True),
    ("fi", "cccc d. MMMM y 'klo' H.mm", datetime.date(2032, 11, 27), True),
    ("gv", "y MMM dd HH:mm", datetime.date(2056, 3, 22), True),
    ("ko", "y년 MMMM d일 EEEE a h:mm", datetime.date(2015, 9, 9), True),
    ("ja", "y年M月d日 H:mm", datetime.date(2016, 11, 21), True),
    ("lo", "EEEE ທີ d MMMM G y, H:mm", datetime.date(1998, 3, 13), True),
    ("ru", "d MMMM y 'г'., HH:mm", datetime.date(2047, 3, 10), True),
    # The date after the time, in the locale's words.
    ("vi", "HH:mm d MMM, y", datetime.date(2025, 6, 18), True),
    ("vi", "HH:mm EEEE, d MMMM, y", datetime.date(2025, 6, 18), True),
    ("ee", "a 'ga' h:mm MMM d 'lia', y", datetime.date(2052, 3, 8), True),
    ("ks", "h:mm a 'پٮ۪ٹھۍ' MMMM d, y", datetime.date(1974, 3, 24), True),
]


@pytest.mark.parametrize("name, pattern, day, certain", PATTERN_CASES)
def test_a_locales_patterns_make_its_dates_certain(name, pattern, day, certain):
    written = icu.SimpleDateFormat(pattern, icu.Locale(name + "@calendar=gregorian"))
    written.setTimeZone(GMT)
    text = written.format(float((day - datetime.date(1970, 1, 1)).days * 86400 + 20 * 3600 + 5 * 60))
    read = ambrelon.convert_many([text], FORMAT, locale=name, date="iso")[0]
    assert read == (f"{day:%Y-%m-%d} 20:05:00" if certain else None), text


def with_day(pattern, day, locale):
    """The pattern with its day field the day, quoted, in the locale's digits."""
    digits = icu.NumberFormat.createInstance(locale).format(day).replace("'", "''")
    out, quoted = [], False
    for i, char in enumerate(pattern):
        if char == "'":
            quoted = not quoted
        if char == "d" and not quoted:
            if i == 0 or pattern[i - 1] != "d":
                out.append("'" + digits + "'")
            continue
        out.append(char)
    return "".join(out)


@pytest.mark.parametrize("name", ["ar", "bn", "de", "es", "ja", "ko", "my", "ru"])
@pytest.mark.parametrize("style", ["short", "medium", "long"])
def test_the_29th_of_february_as_a_locale_writes_it(name, style):
    # Of a leap year read, of another refused, with the date kept too
    # unless its year of two digits may come first ("29.02.23" may be
    # 2029-02-23).
    locale = icu.Locale(name + "@calendar=gregorian")
    both = icu.DateFormat.createDateTimeInstance(DATE_STYLES[style], icu.DateFormat.kShort, locale).toPattern()
    two_digit_year = re.search(r"(?<!y)yy(?!y)", both) is not None
    written = icu.SimpleDateFormat(with_day(both, 29, locale), locale)
    written.setTimeZone(GMT)
    for year, leap in ((2024, True), (2023, False)):
        text = written.format(float((datetime.datetime(year, 2, 1, 10) - EPOCH).total_seconds()))
        read = ambrelon.convert_many([text], FORMAT, locale=name, date="iso")[0]
        kept = ambrelon.convert_many([text], "%T", locale=name, date="keep")[0]
        assert read == (f"{year}-02-29 10:00:00" if leap else None), text
        assert (kept is not None) == (leap or two_digit_year), text
