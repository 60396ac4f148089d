"""LDML patterns as ambrelon-convert writes them, against ICU's own
SimpleDateFormat (PyICU, Debian's Python) on the same times: every hour of
the day, with minutes, seconds, milliseconds and zones that show padding,
the 12-hour clock's ends and the fraction cut.

    /usr/bin/python3 tests/faces/ldml_icu_test.py build/native/ambrelon-convert
"""

import subprocess
import sys

import icu

PATTERNS = [
    "HH:mm:ss", "H:mm", "H:m:s", "h:mm a", "hh:mm:ss a", "hh:mm:ss.SSS a", "a h:mm", "h a",
    "HH:mm:ss.S", "HH:mm:ss.SS", "HH:mm:ss.SSSSSS", "HH:mm xx", "HH:mm:ss xxx", "HH:mmxx",
    "H'h'mm", "h 'o''clock' a", "'T'HH:mm:ss", "HH''mm", "HH時mm分ss秒",
]
# (minute, second, millisecond) for each hour, and the zones' offsets in minutes.
CLOCK = [(0, 0, 0), (5, 9, 987), (30, 59, 1), (59, 1, 500)]
OFFSETS = [330, -480, 0, 840, -210]


def times():
    for hour in range(24):
        for k, (minute, second, millisecond) in enumerate(CLOCK):
            yield hour, minute, second, millisecond, OFFSETS[(hour + k) % len(OFFSETS)]


def as_text(hour, minute, second, millisecond, offset):
    sign = "-" if offset < 0 else "+"
    return f"{hour:02}:{minute:02}:{second:02}.{millisecond:03}{sign}{abs(offset) // 60:02}:{abs(offset) % 60:02}"


def icu_writes(pattern, hour, minute, second, millisecond, offset):
    zone = icu.SimpleTimeZone(offset * 60000, "zone")
    calendar = icu.GregorianCalendar(zone)
    calendar.clear()
    calendar.set(2024, 0, 1, hour, minute, second)
    calendar.set(icu.Calendar.MILLISECOND, millisecond)
    form = icu.SimpleDateFormat(pattern, icu.Locale("en_US"))
    form.setTimeZone(zone)
    return form.format(calendar.getTime())


def main(convert):
    cases = list(times())
    given = "".join(as_text(*case) + "\n" for case in cases).encode()
    failures = 0
    for pattern in PATTERNS:
        done = subprocess.run([convert, "--zone=keep", "-f", pattern], input=given, capture_output=True, check=True)
        written = done.stdout.decode().split("\n")[:-1]
        for case, ours in zip(cases, written, strict=True):
            expected = icu_writes(pattern, *case)
            if ours != expected:
                failures += 1
                print(f"{pattern!r} on {as_text(*case)}: wrote {ours!r}, ICU {expected!r}")
    print(f"{len(PATTERNS)} patterns on {len(cases)} times, {failures} differ from ICU")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
