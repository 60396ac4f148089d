"""ambrelon-convert --date=iso --output-locale against ICU's own dates, and
--locale's order of numeric dates against the dates ICU writes.

    /usr/bin/python3 date_locales_test.py PATH/TO/ambrelon-convert [--sanitized]

For every locale ICU ships, random dates of 1969 to 2068 are written by
ambrelon-convert with --output-locale, and each must begin with the date as
ICU's best Gregorian pattern for yMd writes it, byte for byte, then a
blank. The same dates, as ICU writes them by that pattern before a time,
are read back with --locale and --date=iso: a locale whose pattern has a
certain order gives ICU's year, month and day; one whose calendar is not
the Gregorian refuses every date, and none is misread. And the committed
tables are what core/generate_locale_dates.py makes. --sanitized, for a
build whose every run is slow, takes every eighth locale.
"""

import datetime
import os
import random
import subprocess
import sys

import icu

GMT = icu.TimeZone.getGMT()
PER_LOCALE = 12


def run(program, options, lines):
    done = subprocess.run([program, "--date=iso", "-f", "3M"] + options, input="".join(line + "\n" for line in lines),
                          capture_output=True, text=True)
    return done.stdout.split("\n")[:-1]


def icu_date(name, day):
    formatter = icu.SimpleDateFormat(
        icu.DateTimePatternGenerator.createInstance(icu.Locale(name + "@calendar=gregorian")).getBestPattern("yMd"),
        icu.Locale(name + "@calendar=gregorian"))
    formatter.setTimeZone(GMT)
    return formatter.format(float((day - datetime.date(1970, 1, 1)).days * 86400))


def generated_again():
    """Whether core/generate_locale_dates.py makes the committed tables again."""
    core = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "core")
    made = subprocess.run(["/usr/bin/python3", os.path.join(core, "generate_locale_dates.py")], capture_output=True,
                          check=True, text=True, cwd=core).stdout
    with open(os.path.join(core, "locale_dates_data.cpp"), encoding="utf-8") as committed:
        return made == committed.read()


def main():
    program = sys.argv[1]
    rng = random.Random(49)
    failures, read, refused = 0, 0, 0
    if not generated_again():
        failures += 1
        print("core/locale_dates_data.cpp differs from what core/generate_locale_dates.py makes")
    step = 8 if "--sanitized" in sys.argv[2:] else 1
    for name in sorted(icu.Locale.getAvailableLocales())[::step]:
        locale = icu.Locale(name)
        days = [datetime.date(1969, 1, 1) + datetime.timedelta(days=rng.randrange(36525)) for _ in range(PER_LOCALE)]
        written = run(program, ["--output-locale=" + name], [f"{day:%Y-%m-%d} 20:05" for day in days])
        expected = [icu_date(name, day) for day in days]
        for day, want, line in zip(days, expected, written):
            if not line.startswith(want + " "):
                failures += 1
                print(f"{name}: {day} written {line!r}, ICU {want!r}")
        # Read back in the locale, as ICU writes it before a 24-hour time.
        gregorian = icu.Calendar.createInstance(locale).getType() == "gregorian"
        back = run(program, ["--locale=" + name], [f"{want} 20:05" for want in expected])
        for day, want, line in zip(days, expected, back):
            if line == f"{day:%Y-%m-%d} 20:05:00":
                read += gregorian
                failures += not gregorian
            elif line:
                failures += 1
                print(f"{name}: {want!r} misread as {line!r}, ICU wrote {day}")
            else:
                refused += 1
    print(f"{read} read back, {refused} refused, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
