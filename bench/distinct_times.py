"""Distinct time texts, none repeated, for counting instructions a line where
the filter's memo cannot help: English 12-hour texts; log times with six
digits of a fraction; the general forms (dotted a.m., U+202F, zones, 24:00);
the same times as Arabic, Korean, Chinese, Spanish and Hindi write them with
no locale named; ISO 8601 timestamps, and their times alone; syslog's
timestamps, a month's name and a day padded with a blank before the time;
ctime's, as Python's datetime.ctime writes them, a weekday before and a year
after.

    /usr/bin/python3 bench/distinct_times.py KIND COUNT > KIND.txt

KIND is english, logs, general, world, timestamps, syslog, ctime or times; a day has
86,400 seconds, so kinds of whole seconds give at most that many.
"""

import calendar
import random
import sys

# Each time of the day to the second is one text; the world file writes
# each as one of these, in turn.
ARABIC_DIGITS = "٠١٢٣٤٥٦٧٨٩"
DEVANAGARI_DIGITS = "०१२३४५६७८९"
SPANISH = ("a.\u00a0m.", "p.\u00a0m.")


def world(hour, minute, second):
    twelve = hour % 12 or 12
    pm = hour >= 12
    forms = [
        "".join(ARABIC_DIGITS[int(d)] if d.isdigit() else d for d in f"{twelve}:{minute:02}:{second:02}")
        + (" م" if pm else " ص"),
        f"{'오후' if pm else '오전'} {twelve}:{minute:02}:{second:02}",
        f"{'下午' if pm else '上午'}{twelve}:{minute:02}:{second:02}",
        f"{twelve}:{minute:02}:{second:02}\u202f{SPANISH[pm]}",
        "".join(DEVANAGARI_DIGITS[int(d)] if d.isdigit() else d for d in f"{hour}:{minute:02}:{second:02}"),
    ]
    return forms[(hour * 3600 + minute * 60 + second) % len(forms)]


def english(hour, minute, second):
    return f"{hour % 12 or 12}:{minute:02}:{second:02} {'pm' if hour >= 12 else 'am'}"


def times(hour, minute, second):
    return f"{hour:02}:{minute:02}:{second:02}"


def general(hour, minute, second):
    twelve = hour % 12 or 12
    forms = [
        f"{twelve}:{minute:02}:{second:02} {'p.m.' if hour >= 12 else 'a.m.'}",
        f"{twelve}:{minute:02}:{second:02}\u202f{'PM' if hour >= 12 else 'AM'}",
        f"{hour:02}:{minute:02}:{second:02}Z",
        f"{hour:02}:{minute:02}:{second:02} +05:30",
        f"{twelve}:{minute:02} {'PM' if hour >= 12 else 'AM'} EST",
        "24:00" if second == 0 else f"T{hour:02}{minute:02}{second:02}",
    ]
    return forms[(hour * 3600 + minute * 60 + second) % len(forms)]


def main():
    kind, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(20261214)
    if kind == "logs":
        # Each a microsecond of the day of its own.
        micros = rng.sample(range(86400 * 10**6), count)
        sys.stdout.write("".join(f"{m // 3600_000_000:02}:{m // 60_000_000 % 60:02}:{m // 10**6 % 60:02}"
                                 f".{m % 10**6:06}\n" for m in micros))
        return
    seconds = rng.sample(range(86400), min(count, 86400))
    if kind == "timestamps":
        # Each time after a date of its own, with a blank or T between them.
        days = [rng.randrange(1, 29) for _ in seconds]
        sys.stdout.write("".join(
            f"2024-{1 + s % 12:02}-{day:02}{' T'[s % 2]}{times(s // 3600, s // 60 % 60, s % 60)}\n"
            for s, day in zip(seconds, days)))
        return
    if kind == "syslog":
        # Each time after a day of its own that its month has in a leap
        # year, as syslog writes "Jul  1".
        months = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")
        days = [rng.randrange(1, calendar.monthrange(2024, 1 + s % 12)[1] + 1) for s in seconds]
        sys.stdout.write("".join(f"{months[s % 12]} {day:>2} {times(s // 3600, s // 60 % 60, s % 60)}\n"
                                 for s, day in zip(seconds, days)))
        return
    if kind == "ctime":
        # Each time on a day of its own from 2000 to 2039, as ctime writes
        # "Sun Dec  4 04:47:44 2005".
        import datetime
        first = datetime.date(2000, 1, 1).toordinal()
        days = [rng.randrange(40 * 365) for _ in seconds]
        sys.stdout.write("".join(
            datetime.datetime.combine(datetime.date.fromordinal(first + day),
                                      datetime.time(s // 3600, s // 60 % 60, s % 60)).ctime() + "\n"
            for s, day in zip(seconds, days)))
        return
    write = {"world": world, "english": english, "times": times, "general": general}[kind]
    sys.stdout.write("".join(write(s // 3600, s // 60 % 60, s % 60) + "\n" for s in seconds))


if __name__ == "__main__":
    main()
