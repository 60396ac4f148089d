"""ambrelon-convert --date=iso against Python's datetime.strptime.

    /usr/bin/python3 date_differential_test.py PATH/TO/ambrelon-convert [COUNT]

COUNT random timestamps (100000 by default), years 1969 to 2068, are
written by strftime in 30 common layouts, each read with its order given
as a user would give it (--date-order, or a --locale whose dates have
that order) or certain by its shape. strptime reads each text back with
the layout, and ambrelon-convert's year, month, day, hour, minute, second
and microsecond must be strptime's. Without the order, every numeric date
of uncertain order is refused, none misread. Then --zone=utc on times
with offsets and abbreviations across month and year ends and 29
February must give what astimezone(timezone.utc) gives.
"""

import datetime
import random
import subprocess
import sys

# (date, between, time, the options that make the order certain).
LAYOUTS = [
    ("%Y-%m-%d", " ", "%H:%M:%S", []),
    ("%Y-%m-%d", "T", "%H:%M:%S", []),
    ("%Y-%m-%d", "T", "%H:%M:%S.%f", []),
    ("%Y-%m-%d", " ", "%H:%M", []),
    ("%Y%m%d", "T", "%H%M%S", []),
    ("%Y/%m/%d", " ", "%H:%M:%S", []),
    ("%m/%d/%Y", " ", "%I:%M %p", ["--date-order=mdy"]),
    ("%m/%d/%Y", ", ", "%I:%M:%S %p", ["--locale=en_US"]),
    ("%-m/%-d/%Y", " ", "%-I:%M %p", ["--date-order=mdy"]),
    ("%m/%d/%Y", " ", "%H:%M:%S", ["--date-order=mdy"]),
    ("%m-%d-%Y", " ", "%H:%M", ["--date-order=mdy"]),
    ("%m/%d/%y", " ", "%I:%M %p", ["--date-order=mdy"]),
    ("%d/%m/%Y", " ", "%H:%M", ["--date-order=dmy"]),
    ("%d/%m/%Y", " ", "%H:%M:%S", ["--locale=en_GB"]),
    ("%d.%m.%Y", " ", "%H:%M:%S", ["--locale=de"]),
    ("%d.%m.%Y", " ", "%H:%M", ["--date-order=dmy"]),
    ("%d-%m-%Y", " ", "%H:%M", ["--date-order=dmy"]),
    ("%d/%m/%y", " ", "%H:%M", ["--date-order=dmy"]),
    ("%d.%m.%y", " ", "%H:%M", ["--locale=de"]),
    ("%y-%m-%d", " ", "%H:%M:%S", ["--date-order=ymd"]),
    ("%Y/%m/%d", " ", "%H:%M:%S", ["--locale=ja"]),
    ("%d-%b-%Y", " ", "%H:%M:%S", []),
    ("%d-%b-%y", " ", "%I:%M %p", []),
    ("%b %d, %Y", " ", "%I:%M %p", []),
    ("%B %d, %Y", " ", "%I:%M:%S %p", []),
    ("%a, %d %b %Y", " ", "%H:%M:%S", []),
    ("%A, %B %d, %Y", " ", "%H:%M", []),
    ("%d %B %Y", " ", "%H:%M", []),
    ("%a %b %d %Y", " ", "%H:%M:%S", []),
    ("%d %b %Y", " ", "%H:%M:%S.%f", []),
]
assert len(LAYOUTS) == 30

OUTPUT = "%Y-%m-%d %H:%M:%S.%f"
FIRST, LAST = datetime.datetime(1969, 1, 1), datetime.datetime(2069, 1, 1)


def converted(program, options, texts):
    """ambrelon-convert's lines for the texts, and its messages."""
    done = subprocess.run([program, "--date=iso", "-f", OUTPUT] + options, input="".join(t + "\n" for t in texts),
                          capture_output=True, text=True)
    lines = done.stdout.split("\n")
    assert lines[-1] == "" and len(lines) == len(texts) + 1, (options, done.stderr[:400])
    return lines[:-1], done.stderr


def random_instant(rng):
    seconds = rng.randrange(int((LAST - FIRST).total_seconds()))
    return FIRST + datetime.timedelta(seconds=seconds, microseconds=rng.randrange(1000000))


def check_layouts(program, count, rng):
    failures = 0
    for date, between, time, options in LAYOUTS:
        layout = date + between + time
        # strptime reads the numbers strftime's %-m writes without the dash.
        reading = layout.replace("%-", "%")
        texts = [random_instant(rng).strftime(layout) for _ in range(count // len(LAYOUTS))]
        expected = [datetime.datetime.strptime(text, reading) for text in texts]
        got, messages = converted(program, options, texts)
        for text, want, line in zip(texts, expected, got):
            if line != want.strftime(OUTPUT):
                failures += 1
                if failures <= 10:
                    print(f"{layout} {options}: {text!r} gave {line!r}, strptime {want.strftime(OUTPUT)!r}")
        # Without the options, a numeric date's order is uncertain, unless a
        # year of four digits comes first: refused, never misread.
        if options and not date.startswith("%Y"):
            sample = texts[:500]
            alone, messages = converted(program, [], sample)
            misread = [(text, line) for text, line in zip(sample, alone) if line]
            refused = messages.count("(the order of the date is uncertain: see --date-order)")
            if misread or refused != len(sample):
                failures += 1
                print(f"{layout} without {options}: {len(misread)} read, {refused} of {len(sample)} refused: "
                      f"{misread[:3]}")
    return failures


# Offsets as the timestamps write them, and the zones they are.
OFFSETS = [("Z", 0), ("+02:00", 120), ("-05:00", -300), ("+05:30", 330), ("-09:30", -570), ("+14:00", 840),
           ("-12:00", -720), ("+0100", 60), (" UTC", 0), (" EST", -300), (" CET", 60), (" JST", 540),
           (" PDT", -420), (" AEDT", 660), (" NZST", 720), (" HST", -600)]
# The days around which a time's date moves: month and year ends, 29 February.
EDGES = [(2024, 2, 29), (2024, 3, 1), (2023, 3, 1), (2023, 12, 31), (2024, 1, 1), (2000, 2, 29), (1999, 12, 31),
         (2068, 12, 31), (1969, 1, 1), (2024, 4, 30), (2024, 5, 1), (2068, 2, 29)]


def check_zones(program, count, rng):
    texts, expected = [], []
    for _ in range(count):
        edge = datetime.datetime(*rng.choice(EDGES))
        local = edge + datetime.timedelta(seconds=rng.randrange(-86400, 2 * 86400))
        written, minutes = rng.choice(OFFSETS)
        zone = datetime.timezone(datetime.timedelta(minutes=minutes))
        layout = rng.choice(["%Y-%m-%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%a, %d %b %Y %H:%M:%S"])
        texts.append(local.strftime(layout) + written)
        utc = local.replace(tzinfo=zone).astimezone(datetime.timezone.utc)
        expected.append(utc.strftime("%Y-%m-%d %H:%M:%S") + "Z")
    done = subprocess.run([program, "--date=iso", "--zone=utc"], input="".join(t + "\n" for t in texts),
                          capture_output=True, text=True)
    failures = 0
    for text, want, line in zip(texts, expected, done.stdout.split("\n")):
        if line != want:
            failures += 1
            if failures <= 10:
                print(f"--zone=utc: {text!r} gave {line!r}, astimezone {want!r}")
    return failures


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    rng = random.Random(49)
    failures = check_layouts(program, count, rng) + check_zones(program, max(count // 20, 100), rng)
    print(f"{count} timestamps in {len(LAYOUTS)} layouts, {max(count // 20, 100)} moved to UTC: {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
