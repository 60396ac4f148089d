"""ambrelon-convert --date on the timestamps logs write.

    /usr/bin/python3 log_timestamps_test.py PATH/TO/ambrelon-convert

A syslog file, every hour of a year (31 days and 24 hours of each month)
written by Python's datetime as syslog writes it, converts in line mode
with --date keep and --date drop: every time right and every date kept
byte for byte; a month of it, each line a log's, in field mode too, split
at blanks with the time the third field; ctime's timestamps of every month
and weekday, bare and in brackets, the same in both modes. Then a table of
the other dates logs write around a time, and of texts that only look like
them, each with what keep and drop give or the reason it is refused, the
reasons where dates are refused, the compact ones, the marks a field split
at blanks leaves after a time, and the forms --profile gives them.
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


def log_line(rng, number):
    """What follows a timestamp in a log line: a host, a program and a message."""
    host = rng.choice(["web1", "db-2", "gw"])
    return f" {host} sshd[{1000 + number}]: session {number} opened"


class SyslogFields(unittest.TestCase):
    """A month of syslog lines, 31 days of 24 hours, the time the third
    field split at blanks, and the stamps alone in line mode."""

    @classmethod
    def setUpClass(cls):
        rng = random.Random(20270105)
        cls.lines = []  # the date and its blanks, the time, the rest of the line
        start = datetime.datetime(2024, 1, 1)
        for hour in range(31 * 24):
            instant = start + datetime.timedelta(hours=hour, minutes=rng.randrange(60), seconds=rng.randrange(60))
            date = instant.strftime(rng.choice(SYSLOG_DATES[:2]))
            cls.lines.append((date, instant.time(), log_line(rng, hour)))

    def test_the_month_holds_every_day_and_hour(self):
        self.assertEqual(len(self.lines), 31 * 24)
        self.assertEqual({(int(date.split()[1]), time.hour) for date, time, _ in self.lines},
                         {(day, hour) for day in range(1, 32) for hour in range(24)})
        self.assertIn("Jan  1 ", {date for date, _, _ in self.lines})
        self.assertIn("Jan 01 ", {date for date, _, _ in self.lines})

    def test_field_mode_takes_the_date_fields_before_the_time(self):
        text = "".join(date + time.strftime("%H:%M:%S") + rest + "\n" for date, time, rest in self.lines)
        for dates in ("keep", "drop"):
            with self.subTest(dates=dates):
                status, out, err = run(["-d", "blanks", "-k", "3", "--date", dates, "-f", "7"], text)
                self.assertEqual((status, err), (0, ""))
                expected = [(date if dates == "keep" else "") + written(time, "7") + rest
                            for date, time, rest in self.lines]
                self.assertEqual(out.split("\n")[:-1], expected)

    def test_line_mode_on_the_stamps_alone(self):
        text = "".join(date + time.strftime("%H:%M:%S") + "\n" for date, time, _ in self.lines)
        for dates in ("keep", "drop"):
            with self.subTest(dates=dates):
                status, out, err = run(["--date", dates, "-f", "7"], text)
                self.assertEqual((status, err), (0, ""))
                expected = [(date if dates == "keep" else "") + written(time, "7") for date, time, _ in self.lines]
                self.assertEqual(out.split("\n")[:-1], expected)

    def test_without_dates_the_time_field_alone_converts(self):
        text = "".join(date + time.strftime("%H:%M:%S") + rest + "\n" for date, time, rest in self.lines)
        status, out, err = run(["-d", "blanks", "-k", "3", "-f", "7"], text)
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out.split("\n")[:-1], [date + written(time, "7") + rest for date, time, rest in self.lines])


class CtimeStamps(unittest.TestCase):
    """ctime's timestamps, as Python's datetime.ctime writes them and in
    the brackets web servers log them in, every month and weekday: the
    year after the time kept with the date."""

    @classmethod
    def setUpClass(cls):
        rng = random.Random(20270106)
        cls.stamps = []  # the text before the time, the time, the text after it
        start = datetime.datetime(2005, 1, 1)
        for day in range(0, 366, 3):
            instant = start + datetime.timedelta(days=day, seconds=rng.randrange(86400))
            stamp = instant.ctime() if day % 2 else instant.strftime("[%a %b %d %H:%M:%S %Y]")
            clock = instant.strftime("%H:%M:%S")
            before, after = stamp.split(clock)
            cls.stamps.append((before, instant.time(), after))

    def test_every_month_and_weekday(self):
        self.assertEqual(len({before.strip("[")[:3] for before, _, _ in self.stamps}), 7)
        self.assertEqual(len({before.strip("[")[4:7] for before, _, _ in self.stamps}), 12)
        self.assertTrue(any("  " in before for before, _, _ in self.stamps))

    def test_line_and_field_modes(self):
        # ctime's padded day is a field of its own at runs of blanks.
        modes = {"line": ([], ""), "fields": (["-d", "blanks", "-k", "4"], " [error] client denied")}
        for mode, (options, rest) in modes.items():
            text = "".join(before + time.strftime("%H:%M:%S") + after + rest + "\n"
                           for before, time, after in self.stamps)
            for dates in ("keep", "drop"):
                with self.subTest(mode=mode, dates=dates):
                    status, out, err = run([*options, "--date", dates, "-f", "7"], text)
                    self.assertEqual((status, err), (0, ""))
                    keep = dates == "keep"
                    expected = [(before if keep else "") + written(time, "7") + (after if keep else "") + rest
                                for before, time, after in self.stamps]
                    self.assertEqual(out.split("\n")[:-1], expected)


# Each text, and what -f 7 gives with --date keep and with --date drop: a
# text, or the reason it is refused in parentheses.
SHAPES = [
    # Syslog's, with no year.
    ("Jun 14 15:16:01", "Jun 14 3:16:01 pm", "3:16:01 pm"),
    ("Jul  1 09:00:55", "Jul  1 9:00:55 am", "9:00:55 am"),
    ("SEPTEMBER  9 21:00:00", "SEPTEMBER  9 9:00:00 pm", "9:00:00 pm"),
    ("dec 31 23:59:59", "dec 31 11:59:59 pm", "11:59:59 pm"),
    ("Jun 14 15:16:01 2005", '(a word it does not know: "2005")', '(a word it does not know: "2005")'),
    ("Jun 00 15:16:01", '(a word it does not know: "Jun")', '(a word it does not know: "Jun")'),
    # ctime's, its year after the time the date's, in brackets or not.
    ("Sun Dec  4 04:47:44", "Sun Dec  4 4:47:44 am", "4:47:44 am"),
    ("Sun Dec 04 04:47:44 2005", "Sun Dec 04 4:47:44 am 2005", "4:47:44 am"),
    ("Sun Dec  4 04:47:44 2005", "Sun Dec  4 4:47:44 am 2005", "4:47:44 am"),
    ("sun dec 04 04:47:44  2005", "sun dec 04 4:47:44 am  2005", "4:47:44 am"),
    ("Thu Jan 9 8:05:09 pm 2025", "Thu Jan 9 8:05:09 pm 2025", "8:05:09 pm"),
    ("[Sun Dec 04 04:47:44 2005]", "[Sun Dec 04 4:47:44 am 2005]", "4:47:44 am"),
    ("[Sun Dec  4 04:47:44 2005]", "[Sun Dec  4 4:47:44 am 2005]", "4:47:44 am"),
    ("[Jun 14 15:16:01]", "[Jun 14 3:16:01 pm]", "3:16:01 pm"),
    ("[2024-03-01 20:00:00]", "[2024-03-01 8:00:00 pm]", "8:00:00 pm"),
    ("[Sun Dec 04 04:47:44 2005", '(a word it does not know: "[Sun")', '(a word it does not know: "[Sun")'),
    ("Sun Dec 04 04:47:44 2005]", '(a word it does not know: "2005]")', '(a word it does not know: "2005]")'),
    ("[[Sun Dec 04 04:47:44 2005]]", '(a word it does not know: "[[Sun")', '(a word it does not know: "[[Sun")'),
    ("Sun Dec 04 04:47:44 20055", '(a word it does not know: "20055")', '(a word it does not know: "20055")'),
    ("Sun Dec 04 04:47:44 205", '(a word it does not know: "205")', '(a word it does not know: "205")'),
    ("Sun Dec 04 04:47:44 2005 pm", '(a word it does not know: "2005")', '(a word it does not know: "2005")'),
    ("Sun Dec 32 04:47:44 2005", '(a word it does not know: "Sun")', '(a word it does not know: "Sun")'),
    # ISO 8601's basic date before a dash.
    ("20171223-22:15:29", "20171223-10:15:29 pm", "10:15:29 pm"),
    ("20171223-22:15:29.606", "20171223-10:15:29 pm", "10:15:29 pm"),
    ("20171223-2215", "(it has a date)", "(it has a date)"),
    # Milliseconds after a colon, exactly three digits.
    ("22:15:29:606", "10:15:29 pm", "10:15:29 pm"),
    ("8:15:29:606", "8:15:29 am", "8:15:29 am"),
    ("20171223-22:15:29:606", "20171223-10:15:29 pm", "10:15:29 pm"),
    ("2024-03-01 22:15:29:606", "2024-03-01 10:15:29 pm", "10:15:29 pm"),
    ("2024-03-01T22:15:29:606", "2024-03-01T10:15:29 pm", "10:15:29 pm"),
    ("22:15:29:60", "(more than three fields)", "(more than three fields)"),
    ("22:15:29:6060", "(more than three fields)", "(more than three fields)"),
    ("22:15:29:606 pm", "(an hour over 12 with pm)", "(an hour over 12 with pm)"),
    ("22:15:606", "(out of range)", "(out of range)"),
    # DB2's, its clock written with dots.
    ("2005-06-03-15.42.50.675872", "2005-06-03-3:42:50 pm", "3:42:50 pm"),
    ("2005-06-03-15.42.50", "2005-06-03-3:42:50 pm", "3:42:50 pm"),
    ("2005-06-03-25.42.50.1", "(out of range)", "(out of range)"),
    ("2005-06-03-15.42.50.", "(an empty field)", "(an empty field)"),
    ("2005-06-03-15.42", "(it has a date)", "(it has a date)"),
    ("2005-06-03-15:42:50", "(it has a date)", "(it has a date)"),
    ("05-06-03-15.42.50", '(a word it does not know: "-06-03-15.42.50")',
     '(a word it does not know: "-06-03-15.42.50")'),
    # A date after the time, kept after it.
    ("8:23 AM, Jul 9", "8:23:00 am, Jul 9", "8:23:00 am"),
    ("8:23 AM Jul 9th", "8:23:00 am Jul 9th", "8:23:00 am"),
    ("8:23 AM, July 9, 2024", "8:23:00 am, July 9, 2024", "8:23:00 am"),
    ("14:15 05/31/2024", "2:15:00 pm 05/31/2024", "2:15:00 pm"),
    ("14:15,  05/31/2024", "2:15:00 pm,  05/31/2024", "2:15:00 pm"),
    ("9 pm, 24 October 2024", "9:00:00 pm, 24 October 2024", "9:00:00 pm"),
    ("20:00 2024-03-01", "8:00:00 pm 2024-03-01", "8:00:00 pm"),
    ("8:23 AM, Jul 32", '(a word it does not know: ",")', '(a word it does not know: ",")'),
    ("8:23 AM,Jul 9", '(a word it does not know: ",Jul")', '(a word it does not know: ",Jul")'),
    ("14:15 05/31", '(a word it does not know: "05/31")', '(a word it does not know: "05/31")'),
    ("14:15 Jul", '(a word it does not know: "Jul")', '(a word it does not know: "Jul")'),
    ("Jul 9", '(a word it does not know: "Jul")', '(a word it does not know: "Jul")'),
    ("25:00 05/31/2024", "(out of range)", "(out of range)"),
    # A month and a day with no year, before a clock of three fields.
    ("10.30 16:49:06", "10.30 4:49:06 pm", "4:49:06 pm"),
    ("03-17 16:13:38.811", "03-17 4:13:38 pm", "4:13:38 pm"),
    ("12/31 23:59:59", "12/31 11:59:59 pm", "11:59:59 pm"),
    ("24.12. 16:49:06", "24.12. 4:49:06 pm", "4:49:06 pm"),
    ("1/2  8:05:09 pm", "1/2  8:05:09 pm", "8:05:09 pm"),
    ("10.30", "(a fraction not on the seconds)", "(a fraction not on the seconds)"),
    ("10.30 8 pm", "(a fraction not on the seconds)", "(a fraction not on the seconds)"),
    ("10.30 16:49", "(it has a date)", "(it has a date)"),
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


# Where dates are refused, each shape's date says so.
REFUSED_DATES = [
    ("Jul  1 09:00:55", "(it has a date: see --date)"),
    ("Sun Dec 04 04:47:44 2005", "(it has a date: see --date)"),
    ("[Sun Dec 04 04:47:44 2005]", "(it has a date: see --date)"),
    ("2005-06-03-15.42.50.675872", "(it has a date: see --date)"),
    ("20171223-22:15:29:606", "(it has a date: see --date)"),
    ("8:23 AM, Jul 9", "(it has a date: see --date)"),
    ("14:15 05/31/2024", "(it has a date: see --date)"),
    ("10.30 16:49", "(it has a date: see --date)"),
    ("22:15:29:606", "(more than three fields)"),
    ("081109 203615", "(compact digits: see --compact)"),
    ("14:15 05/31", '(a word it does not know: "05/31")'),
]

# yyMMdd before compact digits, each with what --compact gives with the
# options, or the reason.
COMPACT = [
    ("081109 203615", ["--compact", "--date", "keep"], "081109 8:36:15 pm"),
    ("081109 203615", ["--compact", "--date", "drop"], "8:36:15 pm"),
    ("081109  0815", ["--compact", "--date", "keep"], "(a word it does not know: \"0815\")"),
    ("081109 203615", ["--compact"], "(it has a date: see --date)"),
    ("081109 203615", ["--date", "keep"], "(compact digits: see --compact)"),
    ("081309 203615", ["--compact", "--date", "keep"], '(a word it does not know: "203615")'),
    ("081132 203615", ["--compact", "--date", "keep"], '(a word it does not know: "203615")'),
    ("081109 243615", ["--compact", "--date", "keep"], "(out of range)"),
]


def converted(options, lines):
    """Each line's output, or the reason it was refused in parentheses."""
    status, out, err = run(options, "".join(line + "\n" for line in lines))
    reasons = {}
    for message in err.splitlines():
        if match := UNREADABLE.search(message):
            reasons[int(match[1])] = match[2]
    outputs = out.split("\n")[:-1]
    return [reasons.get(number, outputs[number - 1]) for number in range(1, len(lines) + 1)]


class Reasons(unittest.TestCase):
    def test_refused_dates(self):
        for (text, reason), got in zip(REFUSED_DATES, converted(["-f", "7"], [text for text, _ in REFUSED_DATES])):
            with self.subTest(text=text):
                self.assertEqual(got, reason)

    def test_compact_dates(self):
        for text, options, expected in COMPACT:
            with self.subTest(text=text, options=options):
                self.assertEqual(converted([*options, "-f", "7"], [text]), [expected])


# A field split at blanks, what -d ' ' -k 2 -f 7 makes of its line, and
# the reason when its time is refused (and emptied): a mark after a time
# stays where it was.
MARKS = [
    ("a 04:30:30, b", "a 4:30:30 am, b", None),
    ("a 16:49:06] b", "a 4:49:06 pm] b", None),
    ("a 8:05; b", "a 8:05:00 am; b", None),
    ("(x 9:05:10) b", "(x 9:05:10 am) b", None),
    ("a 9:05, pm", "a 9:05:00 am, pm", None),  # the word after a mark is no day period of the time's
    ("a 8:05,, b", "a , b", "(a fraction not on the seconds)"),
    ("a , b", "a  b", "(a fraction not on the seconds)"),
    ("a 8:05! b", "a  b", '(a word it does not know: "!")'),
]


class Marks(unittest.TestCase):
    def test_a_mark_after_a_time_stays(self):
        status, out, err = run(["-d", " ", "-k", "2", "-f", "7"], "".join(text + "\n" for text, _, _ in MARKS))
        reasons = [match[1] for line in err.splitlines() if (match := re.search(r'unreadable time ".*" (\(.*\))$', line))]
        self.assertEqual(out.split("\n")[:-1], [line for _, line, _ in MARKS])
        self.assertEqual(reasons, [reason for _, _, reason in MARKS if reason])


# The forms --profile --date keep gives the shapes: names as what they are,
# digits as 9 in dates and as their fields in times.
FORMS = [
    ("Jul  1 09:00:55", "Mmm  9 HH:MM:SS"),
    ("Jun 14 15:16:01", "Mmm 99 HH:MM:SS"),
    ("Sun Dec 04 04:47:44 2005", "Www Mmm 99 HH:MM:SS 9999"),
    ("[Sun Dec  4 04:47:44 2005]", "[Www Mmm  9 HH:MM:SS 9999]"),
    ("2005-06-03-15.42.50.675872", "9999-99-99-HH.MM.SS.ffffff"),
    ("20171223-22:15:29:606", "99999999-HH:MM:SS:fff"),
    ("8:23 AM, Jul 9", "H:MM AM, Jul 9"),
]


class Profile(unittest.TestCase):
    def test_each_shape_has_its_form(self):
        status, out, err = run(["--profile", "--date", "keep"], "".join(text + "\n" for text, _ in FORMS))
        self.assertEqual((status, err), (0, ""))
        forms = {}
        for line in out.splitlines()[1:]:
            form, first = re.match(r"(.*?)\s+\d+\s+\S+%\s+(\d+)$", line).groups()
            forms[int(first)] = form
        for number, (text, form) in enumerate(FORMS, 1):
            with self.subTest(text=text):
                self.assertEqual(forms.get(number), form)


if __name__ == "__main__":
    CONVERT = sys.argv.pop(1)
    unittest.main()
