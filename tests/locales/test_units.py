"""Hours, minutes and seconds written with units, as ICU (CLDR 42) writes
them in the CJK locales' own words for the day's periods ("午前6時13分",
"上午6点13分", "오후 3시 30분"), read back with no locale named and under
the locale.

    PYTHONPATH=build/native/python /usr/bin/python3 -m pytest tests/locales/test_units.py
"""

import random

import pytest

import ambrelon

icu = pytest.importorskip("icu")

GMT = icu.TimeZone.getGMT()

# Each script's units after the fields of ICU patterns, on either clock,
# with am and pm (a) and with the flexible periods (B).
PATTERNS = {
    "ja": ["aK時mm分", "aK時mm分ss秒", "H時mm分ss秒", "H時m分", "aK時", "H時", "Bh時mm分"],
    "zh": ["ah点mm分", "ah点mm分ss秒", "Bh点mm分", "H点mm分", "ah时mm分", "H时"],
    "zh_Hant": ["ah時mm分", "ah點mm分ss秒", "Bh時mm分", "H點mm分"],
    "ko": ["a h시 m분", "a h시 m분 s초", "H시 mm분", "a h시", "B h시 m분", "H시"],
}


def cases(seed=20270104, per_pattern=60):
    rng = random.Random(seed)
    for name, patterns in PATTERNS.items():
        for pattern in patterns:
            written = icu.SimpleDateFormat(pattern, icu.Locale(name))
            written.setTimeZone(GMT)
            for instant in [0, 12 * 3600] + [rng.randrange(86400) for _ in range(per_pattern)]:
                shown = instant - instant % (1 if "s" in pattern else 60 if "m" in pattern else 3600)
                expected = "%02d:%02d:%02d" % (shown // 3600, shown // 60 % 60, shown % 60)
                yield name, pattern, written.format(float(instant)), expected


@pytest.mark.parametrize("named", [False, True], ids=["no locale", "its locale"])
def test_times_with_units_read_back(named):
    rows = list(cases())
    read, misread = 0, []
    for name in PATTERNS:
        mine = [row for row in rows if row[0] == name]
        got = ambrelon.convert_many([text for _, _, text, _ in mine], "%T", **({"locale": name} if named else {}))
        for (_, pattern, text, expected), time in zip(mine, got):
            read += time == expected
            if time is not None and time != expected:
                misread.append((name, pattern, text, time, expected))
    assert misread == []
    assert read == len(rows), f"{read} of {len(rows)}"


def test_an_h_between_hour_and_minutes_and_no_other():
    texts = ["8h10", "19h30", "0h00", "23h59", "2h", "19h", "24h00", "8h60", "8h1", "8h100", "123h10", "8h10 pm"]
    assert ambrelon.convert_many(texts, "%R") == [
        "08:10", "19:30", "00:00", "23:59", None, None, None, None, None, None, None, None]
