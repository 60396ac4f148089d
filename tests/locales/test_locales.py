"""Times as every locale writes them, read back, against ICU (CLDR 42).

    PYTHONPATH=build/native/python /usr/bin/python3 -m pytest tests/locales
"""

import calendar
import collections
import datetime
import os
import subprocess
import sys

import pytest

import ambrelon

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, HERE)
icu = pytest.importorskip("icu")
import icu_cases  # noqa: E402


def test_tables_are_what_the_generator_makes():
    generated = subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "core", "generate_locale_data.py")],
                               capture_output=True, check=True, timeout=600).stdout
    with open(os.path.join(ROOT, "core", "locale_data.cpp"), "rb") as committed:
        assert generated == committed.read(), "core/locale_data.cpp differs from what ICU gives: run the generator"


def by_locale():
    grouped = collections.defaultdict(list)
    for name, pattern, text, expected in icu_cases.cases():
        grouped[name].append((pattern, text, expected))
    return grouped


def test_every_locale_reads_its_own_times():
    grouped = by_locale()
    total = read = 0
    misread, wholly = [], 0
    for name, rows in grouped.items():
        got = ambrelon.convert_many([text for _, text, _ in rows], "%T", locale=name)
        whole = True
        for (pattern, text, expected), written in zip(rows, got):
            total += 1
            read += written == expected
            whole &= written == expected
            if written is not None and written != expected:
                misread.append((name, pattern, text, written, expected))
        wholly += whole
    assert len(grouped) == 805
    assert misread == []
    assert read == total, f"{read} of {total} read"
    assert wholly == len(grouped)


def test_the_filter_lists_each_locale_with_its_english_name():
    expected = [f"{tag.replace('_', '-')}\t{icu.Locale(tag).getDisplayName(icu.Locale('en'))}"
                for tag in sorted(icu.Locale.getAvailableLocales())]
    listed = subprocess.run([os.environ["AMBRELON_CONVERT"], "--list-locales"], capture_output=True, check=True,
                            timeout=60).stdout.decode().splitlines()
    assert listed == expected
    assert "ko\tKorean" in listed


def test_locale_tags_and_refusals():
    assert ambrelon.convert("오후 8:05", "%R", locale="ko-KR") == "20:05"
    assert ambrelon.convert("8:05 PM", "%R", locale="KO") == "20:05"  # what the default reads stays read
    with pytest.raises(ValueError, match=r'unknown locale "de-XX"; close: de, de_AT, de_BE'):
        ambrelon.convert("8 pm", locale="de-XX")
    with pytest.raises(ValueError, match="locale cannot go with reading=\"program\""):
        ambrelon.convert("8 pm", locale="en", reading="program")


# The answer codes of each skeleton: clock, hour width and fields.
WRITTEN = {"h": "5", "hmm": "6", "hmmss": "7", "hh": "1", "hhmm": "2", "hhmmss": "3",
           "H": "5M", "Hmm": "6M", "Hmmss": "7M", "HH": "1M", "HHmm": "2M", "HHmmss": "3M"}


def test_every_locale_writes_as_icu_writes():
    import random

    rng = random.Random(20261214)
    total, differ = 0, []
    for name in sorted(icu.Locale.getAvailableLocales()):
        locale = icu.Locale(name)
        generator = icu.DateTimePatternGenerator.createInstance(locale)
        instants = [0, 12 * 3600] + [minute * 60 for minute in icu_cases.period_bounds(locale)]
        instants += [rng.randrange(86400) for _ in range(6)]
        texts = [f"{i // 3600:02}:{i // 60 % 60:02}:{i % 60:02}" for i in instants]
        for skeleton, answer in WRITTEN.items():
            formatter = icu.SimpleDateFormat(generator.getBestPattern(skeleton), locale)
            formatter.setTimeZone(icu_cases.GMT)
            written = ambrelon.convert_many(texts, answer, output_locale=name)
            for instant, ours in zip(instants, written):
                total += 1
                theirs = formatter.format(float(instant))
                if ours != theirs:
                    differ.append((name, skeleton, instant, ours, theirs))
    assert total > 100000
    assert len(differ) <= total // 1000, differ[:20]


def test_with_no_locale_most_are_read_and_none_misread():
    rows = list(icu_cases.cases())
    got = ambrelon.convert_many([text for _, _, text, _ in rows], "%T")
    read = sum(written == expected for written, (_, _, _, expected) in zip(got, rows))
    misread = [(row, written) for written, row in zip(got, rows) if written is not None and written != row[3]]
    assert misread == []
    # Words that are also English words, units or codes are read only
    # under their locales.
    assert read / len(rows) >= 0.92, f"{read} of {len(rows)} read"
    # A word that means other times in other locales names the option.
    with pytest.raises(ValueError, match=r"a day period that locales read differently: see locale="):
        ambrelon.convert("8:05 ip.", errors="raise")
    assert ambrelon.convert("8.05 ip.", locale="fi") == "20:05:00"


def test_dates_with_every_locales_month_and_weekday_names():
    # ICU's own names for each locale's months and weekdays, in a day-month-
    # year date, a month-first one and after a weekday, each a day of 2024
    # that the month has and the weekday names: with the locale and
    # date="drop", the time after each; with date="keep", the date as it came.
    symbols_of = icu.DateFormatSymbols
    widths = [(context, width) for context in (symbols_of.FORMAT, symbols_of.STANDALONE)
              for width in (symbols_of.WIDE, symbols_of.ABBREVIATED)]
    total, missed = 0, []
    for name in icu.Locale.getAvailableLocales():
        symbols = symbols_of(icu.Locale(name))
        # Each name with its month (1 to 12), or its weekday as Python's
        # date.weekday() counts it (ICU's count from an empty one, then Sunday).
        months = {(month, number) for context, width in widths
                  for number, month in enumerate(symbols.getMonths(context, width), 1)}
        weekdays = {(day, (number + 5) % 7) for context, width in widths
                    for number, day in enumerate(symbols.getWeekdays(context, width)) if day}
        months = sorted(month for month in months if not any(c.isdecimal() and not c.isascii() for c in month[0]))
        weekdays = sorted(day for day in weekdays if not any(c.isdecimal() and not c.isascii() for c in day[0]))
        in_month = [(min(day, calendar.monthrange(2024, number)[1]), month)
                    for day, (month, number) in zip(range(1, 32), months)]
        texts = [f"{day} {month} 2024 8:05 pm" for day, month in in_month]
        texts += [f"{month} {day}, 2024 8:05 pm" for day, month in in_month]
        first, first_number = months[0]
        first_weekday = datetime.date(2024, first_number, 1).weekday()
        texts += [f"{weekday}, {1 + (number - first_weekday) % 7 + 7 * (week % 4)} {first} 24 20:05"
                  for week, (weekday, number) in enumerate(weekdays)]
        dropped = ambrelon.convert_many(texts, "%R", locale=name, date="drop")
        kept = ambrelon.convert_many(texts, "%R", locale=name, date="keep")
        for text, time, whole in zip(texts, dropped, kept):
            total += 1
            if time != "20:05" or whole != text[:text.rindex(" 20:05" if text.endswith("20:05") else " 8:05")] + " 20:05":
                missed.append((name, text, time, whole))
    assert total > 40000
    assert len(missed) / total <= 0.001, missed[:20]
