"""A named locale reads everything the default reads: each text of the
default's shapes reads the same under every locale ICU (CLDR 42) ships,
unless the locale writes one of its words itself, for a day period, a
month, a weekday or in its date and time patterns, where it may mean
another thing (Basque "a" is pm).

    PYTHONPATH=build/native/python /usr/bin/python3 -m pytest tests/locales/test_superset.py
"""

import re

import pytest

import ambrelon

icu = pytest.importorskip("icu")

GMT = icu.TimeZone.getGMT()

# The default's shapes, each with the dates option it needs and what its
# words mean: the day period in it, the word joining it to its date or
# nothing, and the names of its date. English day periods and words, other
# locales' day periods, CJK units, an h between hour and minutes,
# connecting words, and dates before times.
CASES = [
    ("8:05 pm", None, "pm", None), ("8 PM", None, "pm", None), ("20:00", None, None, None),
    ("20:00:00.5", None, None, None), ("8:05 P.M.", None, "p.m.", None), ("12 noon", None, "noon", None),
    ("8:05 p. m.", None, "p. m.", None), ("8:05 in the evening", None, "in the evening", None),
    ("1 at night", None, "at night", None), ("11 at night", None, "at night", None),
    ("6 in the morning", None, "in the morning", None), ("6 in the afternoon", None, "in the afternoon", None),
    ("5 in the afternoon", None, "in the afternoon", None), ("3 בצהריים", None, "בצהריים", None),
    ("오후 8:05", None, "오후", None), ("٨:٠٥ م", None, "م", None), ("午前6時13分", None, "午前", None),
    ("上午6点13分", None, "上午", None), ("오후 3시 30분", None, "오후", None), ("15時30分45秒", None, None, None),
    ("8h10", None, None, None), ("19h30", None, None, None), ("at 7:30 pm", None, "pm", "at"),
    ("at noon", None, "noon", "at"), ("à 10:12:59", None, None, "à"), ("alle ore 6:00", None, None, "alle ore"),
    ("2a", None, "a", None), ("at 7:30 pm", "keep", "pm", "at"),
    ("November 19, 2014 at noon", "keep", "noon", "at"), ("3/1/2024 8:00 PM", "keep", "pm", None),
    ("2024-03-01 20:00", "drop", None, None), ("Fri, 1 Mar 2024 8:00 pm", "keep", "pm", None),
]

CLOCK = re.compile(r"[\d٠-٩:.,/-]+")


def words_of(text):
    """The words of a text without its numbers, each alone and all together."""
    pieces = [piece.strip().lower() for piece in CLOCK.split(text) if piece.strip()]
    return set(pieces) | set(" ".join(pieces).split()) | {" ".join(pieces)}


def pattern_words(pattern):
    """The literal text of an ICU pattern, its quotes undone, as words."""
    outside, quoted = [], pattern.replace("''", "").split("'")
    for i, part in enumerate(quoted):
        outside.append(part if i % 2 else re.sub(r"[A-Za-z]", " ", part))
    return set(" ".join(outside).lower().split()) | {" ".join(" ".join(outside).lower().split())}


class Written:
    """What a locale writes itself: its day periods in every width, with the
    half hours it writes each at; its months and weekdays; the words between
    its dates and times; and the other words of its date and time patterns,
    in its own calendar and the Gregorian."""

    def __init__(self, name):
        self.periods, self.names, self.joining, self.other = {}, set(), set(), set()
        for tag in (name, name + "@calendar=gregorian"):
            locale = icu.Locale(tag)
            for letter in ("a", "aaaa", "aaaaa", "b", "bbbb", "bbbbb", "B", "BBBB", "BBBBB"):
                written = icu.SimpleDateFormat("mm'|'" + letter, locale)
                written.setTimeZone(GMT)
                for half in range(48):
                    for minute in (half * 30 + 1, half * 30) if half in (0, 24) else (half * 30 + 1,):
                        word = " ".join(written.format(float(minute * 60)).split("|", 1)[1].lower().split())
                        for part in {word, *word.split()}:
                            self.periods.setdefault(part, set()).add(half)
            symbols = icu.DateFormatSymbols(locale)
            for context in (symbols.FORMAT, symbols.STANDALONE):
                for width in (symbols.WIDE, symbols.ABBREVIATED, symbols.NARROW):
                    for named in (*symbols.getMonths(context, width), *symbols.getWeekdays(context, width)):
                        self.names.update({named.lower(), *named.lower().split()})
            styles = (icu.DateFormat.kShort, icu.DateFormat.kMedium, icu.DateFormat.kLong, icu.DateFormat.kFull)
            for date_style in styles:
                date = icu.DateFormat.createDateInstance(date_style, locale).toPattern()
                self.other |= pattern_words(date)
                for time_style in styles[:2]:
                    time = icu.DateFormat.createTimeInstance(time_style, locale).toPattern()
                    both = icu.DateFormat.createDateTimeInstance(date_style, time_style, locale).toPattern()
                    self.other |= pattern_words(time)
                    if both.startswith(date) and both.endswith(time):
                        self.joining |= pattern_words(both[len(date):len(both) - len(time)])
            generator = icu.DateTimePatternGenerator.createInstance(locale)
            for skeleton in ("h", "H", "hmm", "Hmm", "hmmss", "Hmmss", "Bhmm"):
                self.other |= pattern_words(generator.getBestPattern(skeleton))

    def gives_another_meaning(self, text, period, joining, half_hour, dated):
        """Whether the locale writes a word of the text for another thing than
        the text means by it: its day period at another time, its joining word
        for no joining, any other word (a unit, a month) for anything."""
        words = words_of(text)
        if period is not None and half_hour in self.periods.get(period, ()):
            words -= words_of(period)
        if joining is not None and joining in self.joining:
            words -= words_of(joining)
        if dated:
            words -= self.names  # a date's names are names in every locale
        return bool(words & (set(self.periods) | self.names | self.joining | self.other))


def convert(texts, name, dates):
    options = {"date": dates} if dates else {}
    if name:
        options["locale"] = name
    return ambrelon.convert_many(texts, "%T", **options)


def test_every_locale_reads_what_the_default_reads():
    by_dates = {}
    for text, dates, period, joining in CASES:
        by_dates.setdefault(dates, []).append((text, period, joining))
    default = {dates: convert([text for text, _, _ in cases], None, dates) for dates, cases in by_dates.items()}
    for dates, cases in by_dates.items():
        assert None not in default[dates], [case for case, read in zip(cases, default[dates]) if read is None]
    differ, another_meaning = [], []
    for name in sorted(icu.Locale.getAvailableLocales()):
        written = Written(name)
        for dates, cases in by_dates.items():
            got = convert([text for text, _, _ in cases], name, dates)
            for (text, period, joining), expected, read in zip(cases, default[dates], got):
                if read == expected:
                    continue
                clock = expected[-8:]
                half_hour = int(clock[:2]) * 2 + int(clock[3:5]) // 30
                if written.gives_another_meaning(text, period, joining, half_hour, dates is not None):
                    another_meaning.append((name, text))
                else:
                    differ.append((name, text, dates, read, expected))
    assert differ == []
    # Basque "a" is pm.
    assert ("eu", "2a") in another_meaning
    assert len(another_meaning) < 50, another_meaning
    print(f"{len(another_meaning)} texts read otherwise under a locale that means another thing by a word")
