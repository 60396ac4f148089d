"""ambrelon-convert --date on timestamps that Python's datetime writes.

    python3 timestamp_differential_test.py PATH/TO/ambrelon-convert [COUNT]

Random instants are written with strftime in many date styles, each time
in one of the Ambrelon program's forms and some with a zone. Python knows
the date bytes and the time it wrote, so --date keep must give those date
bytes, the separator as written and the time converted; --date drop the
time alone; and no timestamp may be misread or refused. The same
timestamps as quoted CSV fields, read back with Python's csv module, are
converted in place.
"""

import csv
import datetime
import io
import random
import subprocess
import sys

# Date styles and what parts them from the time.
DATES = [
    ("%Y-%m-%d", " "),        # ISO 8601 with a blank
    ("%Y-%m-%d", "T"),        # ISO 8601
    ("%Y%m%d", "T"),          # ISO 8601's basic form
    ("%m/%d/%Y", " "),        # a spreadsheet's US export
    ("%m/%d/%Y", ", "),       # JavaScript's toLocaleString
    ("%d.%m.%Y", " "),        # German, Russian
    ("%d/%m/%Y", " "),        # British, French
    ("%y-%m-%d", " "),        # a year of two digits first
    ("%m/%d/%y", " "),        # and last
    ("%d-%b-%Y", " "),        # 01-Mar-2024
    ("%b %d, %Y", " "),       # Mar 01, 2024
    ("%a, %d %b %Y", " "),    # RFC 2822
    ("%A, %B %d, %Y", " "),   # Friday, March 01, 2024
    ("%d %B %Y", "  "),       # two blanks
]

# The program's forms: HH, HH:MM, HH:MM:SS, H, H:MM, H:MM:SS, on either clock;
# ISO 8601's basic form after its basic date.
TIMES = ["%H", "%H:%M", "%H:%M:%S", "%-H:%M", "%-H:%M:%S", "%I %p", "%I:%M %p", "%I:%M:%S %p", "%-I %p",
         "%-I:%M %p", "%-I:%M:%S %P", "%H:%M:%S.%f"]
BASIC_TIMES = ["%H%M", "%H%M%S", "%H%M%S.%f"]

ZONES = [None, datetime.timezone.utc, datetime.timezone(datetime.timedelta(hours=5, minutes=30)),
         datetime.timezone(datetime.timedelta(hours=-8))]


def zone_text(zone, rng):
    """How the timestamp writes its zone after the time, and the zone as
    --zone keep writes it."""
    offset = zone.utcoffset(None)
    minutes = int(offset.total_seconds() // 60)
    sign = "-" if minutes < 0 else "+"
    kept = f"{sign}{abs(minutes) // 60:02}:{abs(minutes) % 60:02}"
    return rng.choice([
        ("Z" if minutes == 0 else kept, "Z" if minutes == 0 else kept),
        (" UTC" if minutes == 0 else f" {sign}{abs(minutes) // 60:02}{abs(minutes) % 60:02}",
         "UTC" if minutes == 0 else kept),
    ])


def random_timestamp(rng):
    """A timestamp, its date with the separator as written, and the time."""
    date_format, separator = rng.choice(DATES)
    basic = date_format == "%Y%m%d"
    time_format = rng.choice(BASIC_TIMES if basic else TIMES)
    instant = datetime.datetime(rng.randrange(1970, 2100), rng.randrange(1, 13), rng.randrange(1, 29),
                                rng.randrange(24), rng.randrange(60), rng.randrange(60), rng.randrange(10**6))
    before = instant.strftime(date_format) + separator
    time_text = instant.strftime(time_format)
    if "%S" not in time_format:
        instant = instant.replace(second=0, microsecond=0)
    if "%M" not in time_format:
        instant = instant.replace(minute=0)
    kept_zone = ""
    zone = rng.choice(ZONES)
    if zone is not None and not basic:
        written, kept_zone = zone_text(zone, rng)
        time_text += written if time_text[-1].isdigit() else " " + written.lstrip()
    if "%f" not in time_format:
        instant = instant.replace(microsecond=0)
    return before + time_text, before, instant.time(), kept_zone


def run(binary, args, text):
    done = subprocess.run([binary, *args], input=text.encode(), capture_output=True)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def main():
    binary = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    rng = random.Random(20261214)
    stamps = [random_timestamp(rng) for _ in range(count)]
    text = "".join(stamp + "\n" for stamp, _, _, _ in stamps)
    failures = []

    # Line mode: keep and drop, on the 24-hour clock with microseconds and
    # on the 12-hour one, zones kept.
    for dates, fmt, fraction in (("keep", "3M", "6"), ("drop", "3M", "6"), ("keep", "7", "0"), ("drop", "7", "0")):
        status, out, err = run(binary, ["--date", dates, "-f", fmt, "--fraction", fraction, "--zone", "keep"], text)
        if status != 0:
            failures.append(f"--date {dates} -f {fmt}: status {status}: {err[:500]}")
            continue
        lines = out.split("\n")[:-1]
        for (stamp, before, time, zone), line in zip(stamps, lines):
            if fmt == "3M":
                written = (f"{time.hour:02}:{time.minute:02}:{time.second:02}.{time.microsecond:06}"
                           f"{' ' + zone if zone.isalpha() and zone != 'Z' else zone}")
            else:
                written = (f"{time.hour % 12 or 12}:{time.minute:02}:{time.second:02} "
                           f"{'pm' if time.hour >= 12 else 'am'}{' ' + zone if zone else ''}")
            expected = (before if dates == "keep" else "") + written
            if line != expected:
                failures.append(f"--date {dates} -f {fmt}: {stamp!r} gave {line!r}, not {expected!r}")

    # Field mode: the same timestamps as quoted CSV fields between others.
    buffer = io.StringIO()
    writer = csv.writer(buffer, quoting=csv.QUOTE_ALL, lineterminator="\n")
    for i, (stamp, _, _, _) in enumerate(stamps):
        writer.writerow([str(i), stamp, "note, " + str(i)])
    status, out, err = run(binary, ["--csv", "-k", "2", "--date", "drop", "-f", "3M", "--zone", "drop"], buffer.getvalue())
    records = list(csv.reader(io.StringIO(out)))
    if status != 0 or len(records) != len(stamps):
        failures.append(f"--csv -k 2: status {status}, {len(records)} records: {err[:500]}")
    else:
        quoted = out.split("\n")[0].split(",")[1]
        if not quoted.startswith('"'):
            failures.append(f"--csv -k 2: the field lost its quotes: {quoted}")
        for (stamp, _, time, _), record in zip(stamps, records):
            expected = [record[0], f"{time.hour:02}:{time.minute:02}:{time.second:02}", "note, " + record[0]]
            if record != expected:
                failures.append(f"--csv -k 2: {stamp!r} gave {record}, not {expected}")

    for failure in failures[:20]:
        print(failure)
    print(f"{count} timestamps in {len(DATES)} date styles: {len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
