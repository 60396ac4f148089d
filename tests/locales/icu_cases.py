"""Times as ICU (CLDR 42) writes them in every locale it ships: the texts the
locale reading is measured on.

    cases(state) yields (locale, pattern, text, "HH:MM:SS") for each locale's
    short and medium time styles and its best patterns for hmm, hmmss, Hmm
    and Bhmm (a 12-hour pattern without a day period is skipped: no reader
    can place its hour), at a sample of times, noon, midnight and the bounds
    of each flexible day period.
"""

import random

import icu

GMT = icu.TimeZone.getGMT()
SKELETONS = ("hmm", "hmmss", "Hmm", "Bhmm")


def patterns(locale):
    found = [icu.DateFormat.createTimeInstance(style, locale).toPattern()
             for style in (icu.DateFormat.kShort, icu.DateFormat.kMedium)]
    generator = icu.DateTimePatternGenerator.createInstance(locale)
    found += [generator.getBestPattern(skeleton) for skeleton in SKELETONS]
    unique = []
    for pattern in found:
        fields = pattern.replace("''", "")
        outside = "".join(part for i, part in enumerate(fields.split("'")) if i % 2 == 0)
        twelve = "h" in outside or "K" in outside
        if twelve and not any(letter in outside for letter in "abB"):
            continue
        if pattern not in unique:
            unique.append(pattern)
    return unique


def period_bounds(locale):
    """The first and last minute of each flexible day period."""
    formatter = icu.SimpleDateFormat("mm'|'B", locale)
    formatter.setTimeZone(GMT)
    words = [formatter.format(float(minute * 60)).split("|", 1)[1] for minute in range(1, 1440, 30)]
    bounds = []
    for half, word in enumerate(words):
        if half == 0 or words[half - 1] != word:
            bounds.append(half * 30)
            bounds.append((half * 30 - 1) % 1440)
    return bounds


def cases(state=20261214, per_pattern=12):
    rng = random.Random(state)
    for name in sorted(icu.Locale.getAvailableLocales()):
        locale = icu.Locale(name)
        bounds = period_bounds(locale)
        for pattern in patterns(locale):
            formatter = icu.SimpleDateFormat(pattern, locale)
            formatter.setTimeZone(GMT)
            seconds_shown = "s" in pattern
            instants = [0, 12 * 3600] + [minute * 60 for minute in bounds]
            instants += [rng.randrange(86400) for _ in range(per_pattern)]
            for instant in instants:
                shown = instant if seconds_shown else instant - instant % 60
                expected = f"{shown // 3600:02}:{shown // 60 % 60:02}:{shown % 60:02}"
                yield name, pattern, formatter.format(float(instant)), expected
