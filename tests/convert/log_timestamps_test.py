"""ambrelon-convert --date on the timestamps logs write.

    /usr/bin/python3 log_timestamps_test.py PATH/TO/ambrelon-convert

A syslog file, every hour of a year (31 days and 24 hours of each month)
written by Python's datetime as syslog writes it, converts in line mode
with --date keep and --date drop: every time right and every date kept
byte for byte. Then a table of the other dates logs write before a time,
and of texts that only look like them, each with what keep and drop give
or the reason it is refused.
"""

import datetime
import random
import re
import subprocess
import sys
import unittest

CONVERT = None

# Syslog's dates: the day padded with a blank (Jul  1), with a zero, and
# the month written whole.
SYSLOG_DATES = ["%b %e ", "%b %d ", "%B %e "]


def run(args, text):
    done = subprocess.run([CONVERT, *args], input=text.encode(), capture_output=True, timeout=120)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def written(time, fmt):
    """The time as -f 3M or -f 7 writes it."""
    if fmt == "3M":
        return f"{time.hour:02}:{time.minute:02}:{time.second:02}"
    return f"{time.hour % 12 or 12}:{time.minute:02}:{time.second:02} {'pm' if time.hour >= 12 else 'am'}"


class SyslogFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        rng = random.Random(20270104)
        cls.stamps = []  # the line, its date and blanks as written, the time
        cls.days = set()
        start = datetime.datetime(2024, 1, 1)
        for hour in range(366 * 24):
            instant = start + datetime.timedelta(hours=hour, minutes=rng.randrange(60), seconds=rng.randrange(60))
            date = instant.strftime(rng.choice(SYSLOG_DATES))
            cls.stamps.append((date + instant.strftime("%H:%M:%S"), date, instant.time()))
            cls.days.add(instant.date())
        cls.text = "".join(line + "\n" for line, _, _ in cls.stamps)

    def test_the_file_holds_every_day_hour_and_month(self):
        self.assertEqual(len(self.days), 366)
        self.assertEqual({day.day for day in self.days}, set(range(1, 32)))
        self.assertEqual({time.hour for _, _, time in self.stamps}, set(range(24)))
        self.assertIn("Jul  1 ", {date for _, date, _ in self.stamps})

    def test_every_time_right_and_every_date_kept_as_it_came(self):
        for dates in ("keep", "drop"):
            for fmt in ("3M", "7"):
                with self.subTest(dates=dates, fmt=fmt):
                    status, out, err = run(["--date", dates, "-f", fmt], self.text)
                    self.assertEqual((status, err), (0, ""))
                    expected = [(date if dates == "keep" else "") + written(time, fmt)
                                for _, date, time in self.stamps]
                    self.assertEqual(out.split("\n")[:-1], expected)

    def test_refused_dates_say_so(self):
        status, out, err = run(["-f", "3M"], self.text)
        self.assertEqual(status, 1)
        self.assertEqual(err.count("(it has a date: see --date)"), len(self.stamps))


# Each text, and what -f 7 gives with --date keep and with --date drop: a
# text, or the reason it is refused in parentheses.
SHAPES = [
    # Syslog's and ctime's, the year after ctime's time not read.
    ("Jun 14 15:16:01", "Jun 14 3:16:01 pm", "3:16:01 pm"),
    ("Jul  1 09:00:55", "Jul  1 9:00:55 am", "9:00:55 am"),
    ("SEPTEMBER  9 21:00:00", "SEPTEMBER  9 9:00:00 pm", "9:00:00 pm"),
    ("dec 31 23:59:59", "dec 31 11:59:59 pm", "11:59:59 pm"),
    ("Sun Dec  4 04:47:44", "Sun Dec  4 4:47:44 am", "4:47:44 am"),
    ("Sun Dec 04 04:47:44 2005", '(a word it does not know: "2005")', '(a word it does not know: "2005")'),
    # ISO 8601's basic date before a dash.
    ("20171223-22:15:29", "20171223-10:15:29 pm", "10:15:29 pm"),
    ("20171223-22:15:29.606", "20171223-10:15:29 pm", "10:15:29 pm"),
    ("20171223-2215", "(out of range)", "(out of range)"),
    # A month and a day with no year, before a clock of three fields.
    ("10.30 16:49:06", "10.30 4:49:06 pm", "4:49:06 pm"),
    ("03-17 16:13:38.811", "03-17 4:13:38 pm", "4:13:38 pm"),
    ("12/31 23:59:59", "12/31 11:59:59 pm", "11:59:59 pm"),
    ("24.12. 16:49:06", "24.12. 4:49:06 pm", "4:49:06 pm"),
    ("1/2  8:05:09 pm", "1/2  8:05:09 pm", "8:05:09 pm"),
    ("10.30", "(a fraction not on the seconds)", "(a fraction not on the seconds)"),
    ("10.30 8 pm", "(a fraction not on the seconds)", "(a fraction not on the seconds)"),
    ("10.30 16:49", "(a fraction not on the seconds)", "(a fraction not on the seconds)"),
    ("13.13 16:49:06", "(a fraction not on the seconds)", "(a fraction not on the seconds)"),
    # English ordinal days.
    ("24th October 2024 9 pm", "24th October 2024 9:00:00 pm", "9:00:00 pm"),
    ("October 24th, 2024 21:00", "October 24th, 2024 9:00:00 pm", "9:00:00 pm"),
    ("1st Mar 2024 8:00", "1st Mar 2024 8:00:00 am", "8:00:00 am"),
    ("12th of July 2024 8:00", "12th of July 2024 8:00:00 am", "8:00:00 am"),
    ("Fri, 22ND MAR 2024 20:05", "Fri, 22ND MAR 2024 8:05:00 pm", "8:05:00 pm"),
    ("Mar 23rd, 2024 8:00", "Mar 23rd, 2024 8:00:00 am", "8:00:00 am"),
    ("22th Mar 2024 8:00", '(a word it does not know: "th")', '(a word it does not know: "th")'),
    ("12 of July 2024 8:00", '(a word it does not know: "of")', '(a word it does not know: "of")'),
]

UNREADABLE = re.compile(r'\(standard input\):(\d+): unreadable time ".*" (\(.*\))$')


class Shapes(unittest.TestCase):
    def test_each_shape_under_keep_and_drop(self):
        text = "".join(line + "\n" for line, _, _ in SHAPES)
        for dates, column in (("keep", 1), ("drop", 2)):
            status, out, err = run(["--date", dates, "-f", "7"], text)
            reasons = {}
            for message in err.splitlines():
                if match := UNREADABLE.search(message):
                    reasons[int(match[1])] = match[2]
            refused = sum(row[column].startswith("(") for row in SHAPES)
            self.assertEqual(status, 1 if refused else 0)
            for number, (row, line) in enumerate(zip(SHAPES, out.split("\n")), 1):
                with self.subTest(dates=dates, text=row[0]):
                    expected = row[column]
                    self.assertEqual(reasons.get(number) if expected.startswith("(") else line, expected)


if __name__ == "__main__":
    CONVERT = sys.argv.pop(1)
    unittest.main()
