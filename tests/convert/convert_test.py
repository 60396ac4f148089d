"""Tests of ambrelon-convert through the real executable.

    python3 convert_test.py PATH/TO/ambrelon-convert PATH/TO/reference_lines
"""

import csv
import os
import pty
import random
import re
import select
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "faces"))
import cases  # noqa: E402  the cases every face shares

CONVERT = None
REFERENCE = None

SAMPLES = b"00:00:00\n8:00 pm\n8:56 am\n12 pm\n3p\n"

FORMATS = [
    ("3", "12:00:00 am\n08:00:00 pm\n08:56:00 am\n12:00:00 pm\n03:00:00 pm\n"),
    ("3M", "00:00:00\n20:00:00\n08:56:00\n12:00:00\n15:00:00\n"),
    ("m3", "00:00:00\n20:00:00\n08:56:00\n12:00:00\n15:00:00\n"),
    ("7", "12:00:00 am\n8:00:00 pm\n8:56:00 am\n12:00:00 pm\n3:00:00 pm\n"),
    ("2m", "00:00\n20:00\n08:56\n12:00\n15:00\n"),
    ("1", "12 am\n08 pm\n08 am\n12 pm\n03 pm\n"),
    ("5M", "0\n20\n8\n12\n15\n"),
    ("2.5", "12:00 am\n08:00 pm\n08:56 am\n12:00 pm\n03:00 pm\n"),
    ("8", "12:00:00 am\n08:00:00 pm\n08:56:00 am\n12:00:00 pm\n03:00:00 pm\n"),
    ("12M", "0:00:00\n20:00:00\n8:56:00\n12:00:00\n15:00:00\n"),
]


def run(args, stdin=b"", **kwargs):
    return subprocess.run([CONVERT, *args], input=stdin, capture_output=True, timeout=60, **kwargs)


class Formats(unittest.TestCase):
    def test_format_table_over_the_samples(self):
        for answer, expected in FORMATS:
            with self.subTest(answer=answer):
                done = run(["-f", answer], SAMPLES)
                self.assertEqual(done.stdout.decode(), expected)
                self.assertEqual(done.stderr, b"")
                self.assertEqual(done.returncode, 0)

    def test_default_and_option_spellings(self):
        expected = FORMATS[1][1].encode()
        for args in ([], ["--format", "3M"], ["--format=3M"], ["-f3M"], ["-f", "3M", "-"], ["--", "-"]):
            with self.subTest(args=args):
                self.assertEqual(run(args, SAMPLES).stdout, expected)


# Safe reading (the default) next to the exact one, with -f 3M.
READINGS = [
    (b" 8:00 pm", b"20:00:00", b"00:00:00"),
    (b"8:00 P.M.", b"20:00:00", b"08:00:00"),
    (b"8:00 pm.", b"20:00:00", b"08:00:00"),
    (b"8 XYZ", None, b"08:00:00"),
    (b"12:30", b"12:30:00", b"00:30:00"),
    (b"12:30 am", b"00:30:00", b"00:30:00"),
    (b"", b"", b"00:00:00"),
    (b"8:00\xe2\x80\xafPM", b"20:00:00", None),
    (b"noon", b"12:00:00", None),
    (b"12 Midnight", b"00:00:00", b"00:00:00"),
    (b"PM", None, b"12:00:00"),
    (b":30", None, b"00:30:00"),
]


class Readings(unittest.TestCase):
    def test_safe_and_exact_table(self):
        lines = b"".join(text + b"\n" for text, _, _ in READINGS)
        for column, args in ((1, []), (2, ["--exact"])):
            with self.subTest(args=args):
                done = run(["-f", "3M", *args], lines)
                expected = [row[column] for row in READINGS]
                self.assertEqual(done.stdout.split(b"\n")[:-1], [e if e is not None else b"" for e in expected])
                unreadable = sum(e is None for e in expected)
                self.assertIn(f"{unreadable} of ".encode(), done.stderr)
                self.assertEqual(done.returncode, 1)

    def test_separator(self):
        done = run(["--separator", ".", "-f", "6"], b"8.30 pm\n8:30\n")
        self.assertEqual(done.stdout, b"8:30 pm\n\n")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(run(["-s."], b"23.59.59\n").stdout, b"23:59:59\n")

    def test_each_line_answered_before_the_next_is_sent(self):
        with subprocess.Popen([CONVERT, "-f", "3M"], stdin=subprocess.PIPE, stdout=subprocess.PIPE) as p:
            for line, answer in ((b"8:00 pm\n", b"20:00:00\n"), (b"3p\n", b"15:00:00\n"), (b"\n", b"\n")):
                p.stdin.write(line)
                p.stdin.flush()
                ready, _, _ = select.select([p.stdout], [], [], 10)
                self.assertTrue(ready, f"no answer to {line!r} while input stays open")
                self.assertEqual(os.read(p.stdout.fileno(), 100), answer)
            p.stdin.close()
            self.assertEqual(p.wait(timeout=10), 0)


class Errors(unittest.TestCase):
    def test_unreadable_lines_keep_output_aligned(self):
        done = run(["-f", "3M"], b"8:00 pm\n8:60\n25:00\n\x1b[31mred\n3p\n")
        self.assertEqual(done.stdout, b"20:00:00\n\n\n\n15:00:00\n")
        self.assertEqual(done.returncode, 1)
        err = done.stderr.decode()
        self.assertIn('(standard input):2: unreadable time "8:60"', err)
        self.assertIn('(standard input):3: unreadable time "25:00"', err)
        self.assertIn('(standard input):4: unreadable time "\\x1b[31mred"', err)
        self.assertNotIn("\x1b", err)
        self.assertTrue(err.endswith("ambrelon-convert: 3 of 5 times unreadable\n"))

    def test_messages_count_lines_of_any_length(self):
        # Lines are taken many at a time; each message must still name its
        # own line, after lines of any length, with LF or CR LF ends.
        rng = random.Random(7)
        lines = [rng.choice([b"x" * rng.randrange(150), b"25:00", b"", b"8:05 pm", b"11:59:59 am"]) for _ in range(5000)]
        unreadable = [number for number, text in enumerate(lines, 1) if text.startswith(b"x") or text == b"25:00"]
        for end in (b"\n", b"\r\n"):
            with self.subTest(end=end):
                done = run(["-f", "3M"], end.join(lines) + end)
                named = [int(n) for n in re.findall(rb"\(standard input\):(\d+): unreadable", done.stderr)]
                self.assertEqual(named, unreadable)

    def test_format_that_writes_no_field_is_a_usage_error(self):
        for answer in ("", "0", "4", "M", "-1m", "x"):
            with self.subTest(answer=answer):
                done = run(["-f", answer], SAMPLES)
                self.assertEqual((done.stdout, done.returncode), (b"", 2))
                self.assertIn(b"1, 2, 3, 5, 6 or 7", done.stderr)
                self.assertTrue(done.stderr.endswith(b"Try 'ambrelon-convert --help' for more information.\n"))

    def test_missing_file_is_named_and_the_rest_converted(self):
        with tempfile.TemporaryDirectory() as folder:
            first = os.path.join(folder, "a.txt")
            second = os.path.join(folder, "b.txt")
            for path, text in ((first, b"8:00 pm\n"), (second, b"3p\n8:61\n")):
                with open(path, "wb") as f:
                    f.write(text)
            missing = os.path.join(folder, "missing.txt")
            done = run(["-f", "3M", first, missing, second])
        self.assertEqual(done.stdout, b"20:00:00\n15:00:00\n\n")
        self.assertEqual(done.returncode, 2)
        self.assertIn(f'cannot open "{missing}"'.encode(), done.stderr)
        self.assertIn(b"b.txt:2: unreadable", done.stderr)

    def test_crlf_nul_and_long_lines(self):
        long_valid = b"0" * 100000 + b"8:00 " + b" " * 100000 + b"PM"
        lines = b"8:00 pm\r\n8:00\x00pm\n" + long_valid + b"\n\r\n" + b"3p"
        # Each line keeps its own end, and the last has none. The blank line
        # is a missing value, or midnight by the exact rule.
        for args, blank in (([], b""), (["--exact"], b"00:00:00")):
            with self.subTest(args=args):
                done = run(["-f", "3M", *args], lines)
                self.assertEqual(done.stdout, b"20:00:00\r\n\n20:00:00\n" + blank + b"\r\n15:00:00")
                self.assertIn(b':2: unreadable time "8:00\\x00pm"', done.stderr)
                self.assertIn(b"1 of " + (b"4" if blank == b"" else b"5") + b" times unreadable", done.stderr)
                self.assertEqual(done.returncode, 1)

    def test_line_past_the_limit_is_reported_once(self):
        # Line mode gives an empty line for it; field mode copies the record.
        for args, first in (([], b""), (["-k", "1"], b"1" * 2000000)):
            with self.subTest(args=args):
                done = run(["-f", "7", *args], b"1" * 2000000 + b"\n3p\n")
                self.assertEqual(done.stdout, first + b"\n3:00:00 pm\n")
                self.assertEqual(done.stderr.count(b"longer than"), 1)
                self.assertRegex(done.stderr, rb"\(standard input\):1: (unreadable time \()?too long: longer than 1048576 bytes")
                self.assertIn(b"1 of 2 times unreadable", done.stderr)
                self.assertEqual(done.returncode, 1)

    def test_endless_line_keeps_memory_flat(self):
        # Pointed at /dev/zero by mistake: it runs until stopped, in constant memory.
        script = ("import resource, subprocess, sys\n"
                  "p = subprocess.Popen([sys.argv[1], '/dev/zero'], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)\n"
                  "try:\n    p.wait(timeout=2)\nexcept subprocess.TimeoutExpired:\n    p.kill(); p.wait()\n"
                  "print(p.returncode, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
        done = subprocess.run([sys.executable, "-c", script, CONVERT], capture_output=True, timeout=60)
        status, peak_kib = map(int, done.stdout.split())
        self.assertEqual(status, -9, "it ended by itself instead of running until stopped")
        self.assertLess(peak_kib, 32 * 1024)

    def test_wrong_usage(self):
        for args in (["--frobnicate"], ["-x"], ["-f"], ["--separator", "::"], ["--exact=yes"], ["-j", "0"],
                     ["--threads=two"], ["-j", "99999"]):
            with self.subTest(args=args):
                done = run(args)
                self.assertEqual(done.returncode, 2)
                lines = done.stderr.decode().splitlines()
                self.assertEqual(len(lines), 2, lines)
                self.assertTrue(lines[0].startswith("ambrelon-convert: "))
                self.assertEqual(lines[1], "Try 'ambrelon-convert --help' for more information.")
                self.assertEqual(done.stdout, b"")

    def test_help_and_version(self):
        self.assertIn(b"Usage: ambrelon-convert", run(["--help"]).stdout)
        self.assertIn(b"--exact", run(["--help"]).stdout)
        version = run(["--version"]).stdout.decode()
        self.assertRegex(version, r"^ambrelon-convert \(Ambrelon\) \d+\.\d+\.\d+\nCopyright \(C\) \d{4} ")
        self.assertIn("License MIT", version)
        self.assertIn("NO WARRANTY", version)
        for option in ("--help", "--version"):
            with self.subTest(option=option):
                help_text = run([option]).stdout.decode()
                self.assertEqual([line for line in help_text.splitlines() if len(line) > 79], [])
                with open("/dev/full", "wb") as full:
                    done = subprocess.run([CONVERT, option], stdout=full, stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(done.returncode, 2)
                self.assertIn(b"write error: No space left on device", done.stderr)

    def test_a_missing_file_is_said_before_the_profile(self):
        done = subprocess.run([CONVERT, "--profile", "/nonexistent/times.txt", "-"], input=b"8 pm\n",
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        both = done.stdout.decode()
        self.assertLess(both.index('cannot open "/nonexistent/times.txt"'), both.index("form "))
        self.assertEqual(done.returncode, 2)

    def test_help_and_manual_page_agree(self):
        page = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "man", "ambrelon-convert.1")
        with open(page, encoding="utf-8") as f:
            manual = f.read().replace("\\-", "-").replace("\\fB", "").replace("\\fR", "").replace("\\fI", "")
        help_text = run(["--help"]).stdout.decode()
        options = set(re.findall(r"(?m)^\s+(?:-\w, )?(--[a-z]+)", help_text))
        self.assertGreaterEqual(options, {"--format", "--separator", "--exact", "--help", "--version"})
        for option in options:
            self.assertIn(option, manual)
        self.assertIn("times unreadable", manual)

    def test_messages_follow_their_lines_on_one_terminal(self):
        main, secondary = pty.openpty()
        with subprocess.Popen([CONVERT], stdin=subprocess.PIPE, stdout=secondary, stderr=secondary) as p:
            os.close(secondary)
            p.stdin.write(b"8:00 pm\n8:60\n3p\n")
            p.stdin.close()
            seen = b""
            while True:
                try:
                    chunk = os.read(main, 4096)
                except OSError:  # the terminal closed with the program
                    break
                if not chunk:
                    break
                seen += chunk
            p.wait(timeout=10)
        os.close(main)
        lines = seen.replace(b"\r\n", b"\n").decode().split("\n")
        self.assertEqual(lines[:5], ["20:00:00", "", "ambrelon-convert: (standard input):2: unreadable time \"8:60\" (out of range)",
                                     "15:00:00", "ambrelon-convert: 1 of 3 times unreadable"], lines)

    def test_closed_output_ends_quietly(self):
        with tempfile.NamedTemporaryFile() as f:
            f.write(SAMPLES * 200000)
            f.flush()
            done = subprocess.run(f"'{CONVERT}' '{f.name}' | head -n 1", shell=True, capture_output=True, timeout=60)
        self.assertEqual(done.stdout, b"00:00:00\n")
        self.assertEqual(done.stderr, b"")


# Field mode: each case is one fixture, converted with -f 3M, compared whole.
FIELD_CASES = [
    ("quoted field with a comma and a doubled quote", ["--csv", "-k", "2"],
     b'a,"8:00 pm","x, ""y"""\nb,"3p",z\n',
     b'a,"20:00:00","x, ""y"""\nb,"15:00:00",z\n', 0),
    ("line break inside quotes", ["--csv", "-k", "3"],
     b'1,"two\nlines",8:56 am\n2,x,3p\n',
     b'1,"two\nlines",08:56:00\n2,x,15:00:00\n', 0),
    ("CR LF endings", ["--csv", "-k", "1"],
     b'8:00 pm,a\r\n3p,b\r\n',
     b'20:00:00,a\r\n15:00:00,b\r\n', 0),
    ("field named in the header", ["--csv", "--header", "-k", "Start"],
     b'Name,Start\nann,"8:00 pm"\nbob,12 pm\n',
     b'Name,Start\nann,"20:00:00"\nbob,12:00:00\n', 0),
    ("record without the field", ["--csv", "-k", "2"],
     b'a,3p\nlonely\nb,8:00 pm\n',
     b'a,15:00:00\nlonely\nb,20:00:00\n', 1),
    ("unreadable field emptied", ["--csv", "-k", "2"],
     b'a,8 XYZ,c\nb,"soon",d\n',
     b'a,,c\nb,"",d\n', 1),
    ("unreadable field kept", ["--csv", "-k", "2", "--keep"],
     b'a,8 XYZ,c\nb,"soon",d\n',
     b'a,8 XYZ,c\nb,"soon",d\n', 1),
    ("tab-separated log line", ["-k", "2"],
     b'GET\t8:56 am\t/index.html 200\nPUT\t3p\t/x\n',
     b'GET\t08:56:00\t/index.html 200\nPUT\t15:00:00\t/x\n', 0),
    ("several fields at once", ["--csv", "-k", "1,3", "-f", "6"],
     b'8:00 pm,x,00:00:00,y\n',
     b'8:00 pm,x,12:00 am,y\n', 0),
    ("blank field is a missing value", ["-d", ";", "-k", "2"],
     b'a; ;b\nc;;d\n',
     b'a;;b\nc;;d\n', 0),
    ("exact reading in field mode", ["--csv", "-k", "2", "--exact"],
     b'a,12:30\nb,\n',
     b'a,00:30:00\nb,00:00:00\n', 0),
    ("quoted fields around chosen ones", ["--csv", "-k", "2,4"],
     b'"a,b","3p","c",4p,"d"\n"",5p,,"6p"\r\n',
     b'"a,b","15:00:00","c",16:00:00,"d"\n"",17:00:00,,"18:00:00"\r\n', 0),
    ("blanks and tabs around fields split at runs of them, copied", ["-d", "blanks", "-k", "2"],
     b'  a \t 8 pm\t\tb  \n\ta 3p\r\n',
     b'  a \t 20:00:00\t\tb  \n\ta 15:00:00\r\n', 0),
    ("a designator after a run of blanks", ["-d", "blanks", "-k", "2"],
     b'x  9:05 \t pm  y\nx 9:05\tAM.\n',
     b'x  21:05:00  y\nx 09:05:00\n', 0),
    ("a record of blanks has no field", ["-d", "blanks", "-k", "1"],
     b'   \n\n3p\n',
     b'   \n\n15:00:00\n', 1),
    ("a designator past empty fields at each blank", ["-d", " ", "-k", "2"],
     b'x 9:05   pm y\n',
     b'x 21:05:00 y\n', 0),
    ("long fields around chosen ones", ["-k", "1,3"],
     b'3p\t' + b'x' * 20000 + b'\t8 pm\t' + b'y' * 20000 + b'\n4p\tz\t5p\n',
     b'15:00:00\t' + b'x' * 20000 + b'\t20:00:00\t' + b'y' * 20000 + b'\n16:00:00\tz\t17:00:00\n', 0),
]


class FieldMode(unittest.TestCase):
    def test_field_table(self):
        for name, args, given, expected, status in FIELD_CASES:
            with self.subTest(name):
                done = run(["-f", "3M", *args], given)
                self.assertEqual(done.stdout, expected)
                self.assertEqual(done.returncode, status, done.stderr)

    def test_messages_name_the_field_and_line(self):
        # A blank field is no time, and is not counted among them.
        done = run(["--csv", "-k", "2"], b'a,3p\nb,"x\ny",8 XYZ\nc,8 XYZ\nd\ne,,z\nf,4p\n')
        err = done.stderr.decode()
        self.assertIn('(standard input):4: field 2: unreadable time "8 XYZ"', err)
        self.assertIn("(standard input):2: field 2: unreadable time", err)
        self.assertIn("(standard input):5: no field 2", err)
        self.assertTrue(err.endswith("2 of 4 times unreadable; 1 record without a chosen field\n"), err)

    def test_quoted_records_read_at_once_as_the_scanner_reads_them(self):
        # Records with simple quotes are read in the run's loop; the same
        # records with a last field holding a doubled quote go to the
        # record scanner. Both must write the same, and say the same.
        records = [
            b'a,"8:00 pm",x', b'"a,b","8 pm",x', b'a,"8 pm"x,y', b'a,8 "pm",y', b'a,"8 ""pm""",y',
            b'a,"",y', b'a,"soon",y', b'a,"8 pm"', b'a,"8\rpm",y', b'a,b"c,"8 pm"',
            b'"a"b,"3p",c', b'a,"3p",y\r', b'",",3p', b'a,3p,"q"', b'a,"8 pm"\r', b'a,"8 pm","x"',
            b'a,"8 pm"\rx,y', b'a,"8 pm",x"y', b'"8 pm",x',
        ]
        padding = b',"' + b"p" * 34 + b'""' + b"p" * 34 + b'"'
        for keep in ([], ["--keep"]):
            short = b"".join(record + b"\n" for record in records)
            long = b"".join((record[:-1] + padding + b"\r" if record.endswith(b"\r") else record + padding) + b"\n"
                            for record in records)
            with self.subTest(keep=keep):
                done_short = run(["--csv", "-k", "2", *keep], short)
                done_long = run(["--csv", "-k", "2", *keep], long)
                self.assertEqual(done_short.stdout.replace(b"\n", padding + b"\n").replace(b"\r" + padding, padding + b"\r"),
                                 done_long.stdout)
                self.assertEqual(done_short.stderr, done_long.stderr)
                self.assertEqual(done_short.returncode, done_long.returncode)
        # And what the loop writes for the plain ones.
        done = run(["--csv", "-k", "2"], b'a,"8:00 pm",x\n"a,b","8 pm",x\r\na,"",y\n')
        self.assertEqual(done.stdout, b'a,"20:00:00",x\n"a,b","20:00:00",x\r\na,"",y\n')

    def test_field_usage_errors(self):
        for args in (["--csv"], ["-k", "start"], ["-k", "0"], ["-k", "2,"], ["-k", "2", "-d", "ab"],
                     ["--keep"], ["-k", "1", "--csv", "-d", '"'], ["-k", "1", "--csv", "-d", "blanks"],
                     ["-k", "1", "-d", "blank"], ["-k", "1", "-d", "blanks", "-f", "%H\t%M"]):
            with self.subTest(args=args):
                done = run(args)
                self.assertEqual((done.stdout, done.returncode), (b"", 2))
                self.assertIn(b"Try 'ambrelon-convert --help'", done.stderr)

    def test_unknown_header_name_writes_nothing_of_its_file(self):
        with tempfile.TemporaryDirectory() as folder:
            paths = []
            for name, text in (("a.csv", b"Start,Note\n3p,x\n"), ("b.csv", b"Begin,Note\n3p,y\n"),
                               ("c.csv", b"Note,Start\nz,8 pm\n")):
                paths.append(os.path.join(folder, name))
                with open(paths[-1], "wb") as f:
                    f.write(text)
            done = run(["--csv", "--header", "-k", "Start", *paths])
        self.assertEqual(done.stdout, b"Start,Note\n15:00:00,x\nNote,Start\nz,20:00:00\n")
        self.assertEqual(done.returncode, 2)
        self.assertIn(b'b.csv:1: no field "Start" in the header, whose fields are "Begin", "Note"', done.stderr)

    def test_write_errors(self):
        with open("/dev/full", "wb") as full:
            done = subprocess.run([CONVERT], input=SAMPLES, stdout=full, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(done.stderr, b"ambrelon-convert: write error: No space left on device\n")
        self.assertEqual(done.returncode, 2)


# Exports as spreadsheets and other programs write them, converted with
# -f 3M: (what, options, input, output, status).
EXPORT_CASES = [
    ("CR LF header, last column named", ["--csv", "--header", "-k", "Start"],
     b"Name,Start\r\nAnn,8:00 pm\r\n", b"Name,Start\r\nAnn,20:00:00\r\n", 0),
    ("CR LF header in TSV", ["--header", "-k", "Start"],
     b"Name\tStart\r\nAnn\t8:00 pm\r\n", b"Name\tStart\r\nAnn\t20:00:00\r\n", 0),
    ("byte-order mark, quoted first name", ["--csv", "--header", "-k", "Start"],
     b'\xef\xbb\xbf"Note, free",Start,End\n"a, b",8 pm,9 pm\n',
     b'\xef\xbb\xbf"Note, free",Start,End\n"a, b",20:00:00,9 pm\n', 0),
    ("byte-order mark before the chosen first name", ["--csv", "--header", "-k", "Start time"],
     b"\xef\xbb\xbfStart time,x\r\n8:00 pm,y\r\n", b"\xef\xbb\xbfStart time,x\r\n20:00:00,y\r\n", 0),
    ("byte-order mark before a chosen quoted time", ["--csv", "-k", "1"],
     b'\xef\xbb\xbf"8:00 pm",x\n', b'\xef\xbb\xbf"20:00:00",x\n', 0),
    ("byte-order mark in line mode", [], b"\xef\xbb\xbf8:00 pm\n3p\n", b"\xef\xbb\xbf20:00:00\n15:00:00\n", 0),
    ("last record without a line end", ["--csv", "-k", "2"], b"a,8 pm\nb,3p", b"a,20:00:00\nb,15:00:00", 0),
    ("last line without a line end", [], b"8 pm\n3p", b"20:00:00\n15:00:00", 0),
    ("blanks around a header name", ["--csv", "--header", "-k", "Start"],
     b"Name, Start \nAnn, 8 pm\n", b"Name, Start \nAnn,20:00:00\n", 0),
    ("case counts in names", ["--csv", "--header", "-k", "start"], b"Start,start\n1 pm,2 pm\n",
     b"Start,start\n1 pm,14:00:00\n", 0),
    ("a name with a comma", ["--csv", "--header", "--name", "Start, local"],
     b'"Start, local",x\n8 pm,y\n', b'"Start, local",x\n20:00:00,y\n', 0),
    ("a name of digits", ["--csv", "--header", "--name", "2"], b"1,2\n8 pm,9 pm\n", b"1,2\n8 pm,21:00:00\n", 0),
    ("designator split off by a blank delimiter", ["-d", " ", "-k", "3"],
     b"bob 2024-03-01 9:05 pm logout\nann 2024-03-01 9:05 a.m. login\neve 2024-03-02 21:10 logout\n",
     b"bob 2024-03-01 21:05:00 logout\nann 2024-03-01 09:05:00 login\neve 2024-03-02 21:10:00 logout\n", 0),
    ("12-hour output writes its own designator there", ["-d", " ", "-k", "3", "-f", "6"],
     b"bob 2024-03-01 21:05 PM logout\nann 2024-03-01 9:05 p.m. login\n",
     b"bob 2024-03-01  logout\nann 2024-03-01 9:05 pm login\n", 1),
    ("a lone letter after a 12-hour time stays, the time refused", ["-d", " ", "-k", "3", "-f", "6"],
     b"ann 2024-03-01 9:05 P login\n", b"ann 2024-03-01  P login\n", 1),
    ("record without the chosen field", ["--csv", "-k", "2"], b"a,3p\nlonely\r\n",
     b"a,15:00:00\nlonely\r\n", 1),
]


# The field after a time, in fields split at blanks, with -f 7: (line,
# options, output, message or None). Each is run with -d ' ' and with
# -d blanks, which split these lines alike.
WORDS_AFTER_TIME = [
    ("bob 9:05 pm. logout", ["-k", "2"], "bob 9:05:00 pm logout", None),
    ("bob 9:05 p.m logout", ["-k", "2"], "bob 9:05:00 pm logout", None),
    ("bob 9:05 P.M. logout", ["-k", "2"], "bob 9:05:00 pm logout", None),
    ("bob 9:05 AM. logout", ["-k", "2"], "bob 9:05:00 am logout", None),
    ("bob 9:05 pmx logout", ["-k", "2"], "bob 9:05:00 am pmx logout", None),
    ("09:00:55 p", ["-k", "1"], " p", 'field 1: unreadable time "09:00:55 p" (a lone a or p after the time)'),
    ("12:30 A. x", ["-k", "1"], " A. x", 'field 1: unreadable time "12:30 A." (a lone a or p after the time)'),
    ("1:30 a", ["-k", "1"], " a", 'field 1: unreadable time "1:30 a" (a lone a or p after the time)'),
    ("09:00:55 p", ["-k", "1", "--keep"], "09:00:55 p", "(a lone a or p after the time)"),
    ("21:00:55 a b", ["-k", "1"], "9:00:55 pm a b", None),
    ("0:30 p. x", ["-k", "1"], "12:30:00 am p. x", None),
    ("9:05 p x", ["-k", "1", "--reading=program"], "9:05:00 pm x", None),
    ("9:05 em x", ["-k", "1"], "9:05:00 am em x", None),
    ("9:05 em x", ["-k", "1", "--locale", "sv"], "9:05:00 pm x", None),
]


class WordsAfterTime(unittest.TestCase):
    def test_word_table_split_at_a_blank_and_at_runs(self):
        for line, options, expected, message in WORDS_AFTER_TIME:
            for delimiter in (" ", "blanks"):
                with self.subTest(line=line, options=options, delimiter=delimiter):
                    done = run(["-f", "7", "-d", delimiter, *options], line.encode() + b"\n")
                    self.assertEqual(done.stdout.decode(), expected + "\n")
                    if message is None:
                        self.assertEqual((done.stderr, done.returncode), (b"", 0))
                    else:
                        self.assertIn(message, done.stderr.decode())
                        self.assertEqual(done.returncode, 1)

    def test_profile_counts_a_time_refused_for_its_letter(self):
        done = run(["--profile", "-d", "blanks", "-k", "2"], b"x 09:00:55 p\nx 9:05 pm\nx 9:05 P\n")
        rows = [re.split(r"\s{2,}", line.strip()) for line in done.stdout.decode().splitlines()]
        self.assertEqual(rows[1:], [["unreadable: a lone a or p after the time", "2", "66.7%", "1"],
                                    ["H:MM pm", "1", "33.3%", "2"]])
        self.assertEqual((done.stderr, done.returncode), (b"", 0))

    def test_required_results(self):
        done = run(["-d", " ", "-k", "2"], b"bob 9:05 pm. logout\n")
        self.assertEqual((done.stdout, done.returncode), (b"bob 21:05:00 logout\n", 0))
        done = run(["-d", " ", "-k", "1"], b"09:00:55 p\n")
        self.assertEqual((done.stdout, done.returncode), (b" p\n", 1))
        self.assertIn(b"a lone a or p after the time", done.stderr)
        done = run(["-d", " ", "-k", "1"], b"21:00:55 a b\n")
        self.assertEqual((done.stdout, done.stderr, done.returncode), (b"21:00:55 a b\n", b"", 0))


def awk_fields(lines, number):
    """NF and field number of each line, as awk splits it by default."""
    done = subprocess.run(["awk", "-v", f"k={number}", '{ print NF "\t" $k }'], input="\n".join(lines) + "\n",
                          capture_output=True, text=True, check=True, timeout=60)
    return [(int(nf), field) for nf, field in (row.split("\t", 1) for row in done.stdout.split("\n")[:-1])]


class SplitAtBlanks(unittest.TestCase):
    def test_fields_are_the_ones_awk_finds(self):
        rng = random.Random(44)

        def blanks():
            return "".join(rng.choice(" \t") for _ in range(rng.randrange(1, 4)))

        lines = []
        for _ in range(500):
            times = [f"{rng.randrange(13, 24)}:{rng.randrange(60):02}" for _ in range(rng.randrange(6))]
            edges = [blanks() if rng.random() < 0.4 else "" for _ in range(2)]
            lines.append(edges[0] + "".join(t + blanks() for t in times[:-1]) + "".join(times[-1:]) + edges[1])
        for number in range(1, 6):
            with self.subTest(field=number):
                done = run(["-f", "3M", "-d", "blanks", "-k", str(number)], ("\n".join(lines) + "\n").encode())
                expected, missing = [], 0
                for line, (nf, field) in zip(lines, awk_fields(lines, number)):
                    runs = list(re.finditer(r"[^ \t]+", line))
                    self.assertEqual(len(runs), nf)
                    if nf < number:
                        missing += 1
                        expected.append(line)
                        continue
                    self.assertEqual(runs[number - 1].group(), field)
                    start, end = runs[number - 1].span()
                    expected.append(line[:start] + field + ":00" + line[end:])
                self.assertGreater(missing, 0)
                self.assertEqual(done.stdout.decode().split("\n")[:-1], expected)
                closing = f"0 of {len(lines) - missing} times unreadable; {missing} records without a chosen field\n"
                self.assertTrue(done.stderr.decode().endswith(closing), done.stderr[-200:])


class FieldLists(unittest.TestCase):
    """Field lists as cut takes them: the fields converted are those cut
    chooses from the same list, in lines split at blanks, TSV and CSV."""

    LISTS = ["2-4,7", "3-", "-2", "2,3-4", "4-4", "1-3,2-5", "6-,2"]

    def test_ranges_convert_the_fields_cut_chooses(self):
        rng = random.Random(46)
        records = []
        for _ in range(80):
            times = [f"{rng.randrange(13, 24)}:{rng.randrange(60):02}" for _ in range(rng.randrange(1, 9))]
            quoted = [rng.random() < 0.3 for _ in times]
            records.append((times, quoted))
        numbers = "\t".join(str(n) for n in range(1, 12)) + "\n"
        for field_list in self.LISTS:
            picked = subprocess.run(["cut", "-f", field_list], input=numbers.encode(), capture_output=True, check=True)
            chosen = {int(n) for n in picked.stdout.split()}
            # A record must hold the first field of each item.
            required = [int(item.split("-")[0] or 1) for item in field_list.split(",")]
            missing = sum(1 for times, _ in records if max(required) > len(times))
            for mode, args, delimiter in (("lines", ["-d", " "], " "), ("tsv", [], "\t"), ("csv", ["--csv"], ",")):
                with self.subTest(field_list=field_list, mode=mode):
                    text = "".join(delimiter.join(f'"{t}"' if q and mode == "csv" else t for t, q in zip(times, quoted))
                                   + "\n" for times, quoted in records)
                    done = run(["-f", "3M", "-k", field_list, *args], text.encode())
                    expected = [[t + ":00" if n in chosen else t for n, t in enumerate(times, 1)] for times, _ in records]
                    lines = done.stdout.decode().splitlines()
                    got = list(csv.reader(lines)) if mode == "csv" else [line.split(delimiter) for line in lines]
                    self.assertEqual(got, expected)
                    self.assertEqual(done.returncode, 1 if missing else 0, done.stderr[-300:])
                    if missing:
                        self.assertIn(f"; {missing} record", done.stderr.decode())

    def test_records_without_the_field_and_no_time_say_so(self):
        done = run(["--csv", "-k", "2"], b"a\t8 pm\nb\t9 pm\n")
        self.assertEqual(done.stdout, b"a\t8 pm\nb\t9 pm\n")
        self.assertTrue(done.stderr.endswith(b"ambrelon-convert: no time to convert; 2 records without a chosen field\n"))
        self.assertEqual(done.returncode, 1)

    def test_zero_and_decreasing_ranges_are_refused_by_name(self):
        for field_list, message in (("0", 'invalid field "0"'), ("2,0-3", 'invalid range "0-3"'), ("4-2", 'decreasing range "4-2"'),
                              ("-", 'invalid range "-"'), ("2-3-4", 'invalid range "2-3-4"')):
            with self.subTest(field_list=field_list):
                done = run(["-k", field_list], b"8 pm\n")
                self.assertEqual(done.returncode, 2)
                self.assertIn(message.encode(), done.stderr)
                self.assertIn(b"Try 'ambrelon-convert --help'", done.stderr)


class Syslog(unittest.TestCase):
    """A log as syslog writes it, the day of the month padded with a blank
    (Jul  1): -d blanks finds the time on every day, and -d ' ' refuses the
    padded days' numbers rather than read them as hours."""

    @classmethod
    def setUpClass(cls):
        rng = random.Random(1031)
        messages = ["sshd[812]: Accepted publickey for bob", "CRON[77]: (root) CMD (run-parts  /etc/cron.hourly)",
                    "kernel: [   12.5] eth0: link up\tfull duplex", "su: session opened at 8 pm", "a p am"]
        cls.records = []  # month, day, hour, minute, second, the rest
        for month in ("Jan", "Jul", "Dec"):
            for day in range(1, 32):
                for _ in range(2):
                    rest = rng.choice(["web1", "db-2", "gateway"]) + " " + rng.choice(messages)
                    cls.records.append((month, day, rng.randrange(24), rng.randrange(60), rng.randrange(60), rest))
        cls.lines = [f"{mo} {d:>2} {h:02}:{m:02}:{s:02} {rest}" for mo, d, h, m, s, rest in cls.records]
        cls.log = ("\n".join(cls.lines) + "\n").encode()

    def twelve_hour(self, hour, minute, second):
        return f"{hour % 12 or 12}:{minute:02}:{second:02} {'pm' if hour >= 12 else 'am'}"

    def test_field_3_is_the_time_on_every_day_as_awk_splits(self):
        times = [f"{h:02}:{m:02}:{s:02}" for _, _, h, m, s, _ in self.records]
        self.assertEqual([field for _, field in awk_fields(self.lines, 3)], times)

    def test_split_at_runs_of_blanks_every_time_is_right(self):
        done = run(["-f", "7", "-d", "blanks", "-k", "3"], self.log)
        expected = [f"{mo} {d:>2} {self.twelve_hour(h, m, s)} {rest}" for mo, d, h, m, s, rest in self.records]
        self.assertEqual(done.stdout.decode().split("\n")[:-1], expected)
        self.assertEqual((done.stderr, done.returncode), (b"", 0))

    def test_split_at_each_blank_no_time_is_wrong(self):
        done = run(["-f", "7", "-d", " ", "-k", "3"], self.log)
        expected, padded = [], []
        for number, (mo, d, h, m, s, rest) in enumerate(self.records, 1):
            if d < 10:
                # Field 3 is the day: refused, and the time after it left as it came.
                padded.append(number)
                expected.append(f"{mo}   {h:02}:{m:02}:{s:02} {rest}")
            else:
                expected.append(f"{mo} {d} {self.twelve_hour(h, m, s)} {rest}")
        self.assertEqual(done.stdout.decode().split("\n")[:-1], expected)
        messages = done.stderr.decode().splitlines()
        named = [int(n) for n in re.findall(r"\(standard input\):(\d+): field 3: unreadable time \"\d\" \(a bare number",
                                            done.stderr.decode())]
        self.assertEqual(named, padded)
        self.assertEqual(messages[-1], f"ambrelon-convert: {len(padded)} of {len(self.records)} times unreadable; "
                                       f"{len(padded)} fields where blanks ran together: see -d blanks")
        self.assertEqual(done.returncode, 1)

    def test_kept_every_line_comes_back_unchanged(self):
        # On the 24-hour clock with seconds a time converts to itself.
        done = run(["-f", "3M", "-d", " ", "-k", "3", "--keep"], self.log)
        self.assertEqual(done.stdout, self.log)
        padded = sum(d < 10 for _, d, _, _, _, _ in self.records)
        self.assertEqual(done.stderr.count(b"(a bare number"), padded)
        self.assertEqual(done.returncode, 1)

    def test_closing_line_points_to_runs_only_where_blanks_ran_together(self):
        # (input, closing line, status), split with -d ' ' -k 2: a number
        # that runs of blanks would number alike gets no pointer.
        for given, closing, status in (
            (b"x  9:05\n", "1 field where blanks ran together: see -d blanks", 0),
            (b"Jul 1 x\n", "1 of 1 times unreadable", 1),
            (b" 14 x\n3p 8 x\n", "2 of 2 times unreadable; 1 field where blanks ran together: see -d blanks", 1),
            (b"a  b\nc  8\n", "2 fields where blanks ran together: see -d blanks", 0),
        ):
            with self.subTest(given=given):
                done = run(["-d", " ", "-k", "2"], given)
                self.assertEqual(done.stderr.decode().splitlines()[-1], f"ambrelon-convert: {closing}")
                self.assertEqual(done.returncode, status)
        # Fields split at runs never need it.
        done = run(["-d", "blanks", "-k", "2"], b"x  9:05\n")
        self.assertEqual((done.stdout, done.stderr, done.returncode), (b"x  09:05:00\n", b"", 0))


class RealExports(unittest.TestCase):
    def test_an_unclosed_quote_is_named_where_it_opened_and_nothing_after_it_is_lost(self):
        text = b'id,start\n1,"8:00 pm"\n2,"9:00 pm\n3,10:00 pm\n4,11 pm\n'
        done = run(["--csv", "--header", "-k", "start"], text)
        self.assertEqual(done.stdout, b'id,start\n1,"20:00:00"\n2,"9:00 pm\n3,10:00 pm\n4,11 pm\n')
        self.assertIn(b"(standard input):3: field 2: an unclosed quote; the rest is copied as it came\n", done.stderr)
        self.assertEqual(done.returncode, 1)

    def test_export_table(self):
        for what, args, given, expected, status in EXPORT_CASES:
            with self.subTest(what):
                done = run(["-f", "3M", *args], given)
                self.assertEqual(done.stdout, expected)
                self.assertEqual(done.returncode, status, done.stderr)

    def test_closing_line_counts_records_without_the_field(self):
        done = run(["--csv", "-k", "2"], b"a,3p\nb\nc,x\nd\n")
        self.assertTrue(done.stderr.endswith(
            b"ambrelon-convert: 1 of 2 times unreadable; 2 records without a chosen field\n"), done.stderr)
        self.assertEqual(done.returncode, 1)

    def test_long_quoted_field_with_line_breaks_is_one_record(self):
        field = (b"x" * 1000 + b"\n") * 2100  # over 2 MiB, over the limit
        given = b'a,8 pm\nb,"' + field + b'",9 pm\r\nc,10 pm\n'
        expected = b"a,20:00:00\nb,\"" + field + b"\",9 pm\r\nc,22:00:00\n"
        done = run(["--csv", "-k", "2"], given)
        self.assertEqual(done.stdout, expected)
        self.assertEqual(done.stderr.count(b"\n"), 2, done.stderr)  # the record, then the count
        self.assertIn(b"(standard input):2: too long: longer than 1048576 bytes; copied as it came", done.stderr)
        # Lines are still counted within it.
        done = run(["--csv", "-k", "2"], given + b"d,8 XYZ\n")
        self.assertIn(b"(standard input):2104: field 2: unreadable time", done.stderr)


# What real data holds, by the safe reading, -f 3M unless the options say
# otherwise: (options, input line, output line, message or None).
REAL_DATA = [
    ([], "08:15:30.5", "08:15:30", None),
    (["--fraction", "3"], "08:15:30,25", "08:15:30.250", None),
    (["--fraction", "3", "-f", "7"], "11:59:59.999 PM", "11:59:59.999 pm", None),
    (["--fraction", "9"], "T08:15:30.123456789", "08:15:30.123456789", None),
    (["--fraction", "3"], "23:59:59.9996", "23:59:59.999", None),
    ([], "08:15.5", "", 'unreadable time "08:15.5" (a fraction not on the seconds)\n'),
    ([], "08:15:30.", "", 'unreadable time "08:15:30." (an empty field)\n'),
    ([], "24:00", "24:00:00", None),
    (["-f", "1m"], "24:00:00.000", "24", None),
    (["-f", "3"], "24:00", "12:00:00 am", None),
    ([], "24:01", "", 'unreadable time "24:01" (out of range)\n'),
    ([], "23:59:60", "", 'unreadable time "23:59:60" (out of range)\n'),
    ([], "T0830", "08:30:00", None),
    ([], "t08:30:00", "08:30:00", None),
    ([], "20:00Z", "", 'unreadable time "20:00Z" (it has a zone: see --zone)\n'),
    (["--zone", "keep"], "20:00Z", "20:00:00Z", None),
    (["--zone", "keep"], "20:00:00+02", "20:00:00+02:00", None),
    (["--zone", "keep", "-f", "6"], "8:00 pm -0530", "8:00 pm -05:30", None),
    (["--zone", "keep"], "20:00 utc", "20:00:00 UTC", None),
    (["--zone", "drop"], "8:00 pm EST", "20:00:00", None),
    (["--zone", "keep"], "20:00 XYZ", "", 'unreadable time "20:00 XYZ" (a word it does not know: "XYZ")\n'),
    ([], "8::30 pm", "", 'unreadable time "8::30 pm" (an empty field)\n'),
    ([], "8:30:", "", 'unreadable time "8:30:" (an empty field)\n'),
    ([], "8: pm", "", 'unreadable time "8: pm" (an empty field)\n'),
    ([], "1:2:3:4", "", 'unreadable time "1:2:3:4" (more than three fields)\n'),
    ([], "8:00 pm in the evening, or so we thought at the time of writing", "",
     'unreadable time "8:00 pm in the evening, or so we thought at the time of writing" '
     '(a word it does not know: "in")\n'),
    ([], "8:00 \u00ff" + "x" * 50, "", '(a word it does not know: "\u00ff' + "x" * 39 + '"...)\n'),
    (["-s", "h"], "8h30", "08:30:00", None),
    (["-s", "H"], "8h30 PM", "20:30:00", None),
    (["-s", "comma", "-f", "%-H.%M"], "8,30 pm", "20.30", None),
    (["-f", "%I:%M %p"], "20:05", "08:05 PM", None),
    (["-f", "%T.%3N", "--zone=KEEP"], "08:15:30.1239Z", "08:15:30.123", None),
    (["-f", "%R %Z", "--zone=keep"], "8 pm EST", "20:00 EST", None),
    ([], "0830", "", 'unreadable time "0830" (compact digits: see --compact)\n'),
    (["--compact"], "0830", "08:30:00", None),
    (["--compact"], "2000", "20:00:00", None),
    (["--compact"], "830p", "20:30:00", None),
    (["--compact"], "0830 pm", "20:30:00", None),
    ([], "13:05 am", "", 'unreadable time "13:05 am" (an hour over 12 with am)\n'),
    ([], "20:00 a.m.", "", 'unreadable time "20:00 a.m." (an hour over 12 with am)\n'),
    (["--exact"], "13:05 am", "13:05:00", None),
    (["--reading=program"], "08:15:30.5", "", 'unreadable time "08:15:30.5"\n'),
]


class RealData(unittest.TestCase):
    def test_real_data_table(self):
        for options, given, expected, message in REAL_DATA:
            with self.subTest(options=options, given=given):
                done = run(options, given.encode() + b"\n")
                self.assertEqual(done.stdout.decode(), expected + "\n")
                if message is None:
                    self.assertEqual((done.stderr, done.returncode), (b"", 0))
                else:
                    self.assertIn(message, done.stderr.decode())
                    self.assertEqual(done.returncode, 1)

    def test_profile(self):
        lines = b"8:00 pm\n9:15 pm\n20:00:00\n\n08:15:30.123\n20:00Z\nsoon\nT0830\n12 noon\n10:00 pm\n"
        done = run(["--profile"], lines)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, b"")
        rows = [re.split(r"\s{2,}", line.strip()) for line in done.stdout.decode().splitlines()]
        self.assertEqual(rows[0], ["form", "count", "share", "first line"])
        self.assertEqual(rows[1:], [
            ["H:MM pm", "2", "20.0%", "1"], ["HH:MM:SS", "1", "10.0%", "3"],
            ["blank", "1", "10.0%", "4"], ["HH:MM:SS.fff", "1", "10.0%", "5"],
            ["unreadable: it has a zone", "1", "10.0%", "6"], ["unreadable: a word it does not know", "1", "10.0%", "7"],
            ["THHMM", "1", "10.0%", "8"], ["HH noon", "1", "10.0%", "9"], ["HH:MM pm", "1", "10.0%", "10"],
        ])
        # Options shape the reading; fields come from -k.
        done = run(["--profile", "--zone", "keep", "--csv", "-k", "2"], b"a,20:00Z\nb,8 pm\nc\n")
        self.assertEqual(done.returncode, 0)
        self.assertIn(b"HH:MMZ", done.stdout)
        self.assertIn(b"H pm", done.stdout)

    def test_bad_new_options(self):
        for args in (["--fraction", "10"], ["--fraction", "x"], ["--zone", "maybe"], ["--zone"]):
            with self.subTest(args=args):
                done = run(args)
                self.assertEqual((done.stdout, done.returncode), (b"", 2))
                self.assertIn(b"Try 'ambrelon-convert --help'", done.stderr)

class ProfileDateOrders(unittest.TestCase):
    """What each order would refuse of a column's numeric dates, written
    by datetime in one order, against strptime reading them in each."""

    ORDERS = (("day first", "%d{0}%m{0}{1}"), ("month first", "%m{0}%d{0}{1}"), ("year first", "%y{0}%m{0}%d"))

    @staticmethod
    def texts(layouts, count, seed):
        import datetime
        rng = random.Random(seed)
        start = datetime.datetime(1969, 1, 1)
        span = (datetime.datetime(2069, 1, 1) - start).total_seconds()
        moments = [start + datetime.timedelta(seconds=rng.randrange(int(span))) for _ in range(count)]
        # Leap days, where a two-digit year's century decides.
        moments += [datetime.datetime(year, 2, 29, 12, 30) for year in range(1972, 2069, 4)]
        return [layouts[rng.randrange(len(layouts))](moment) for moment in moments]

    @classmethod
    def expected(cls, texts):
        import datetime
        counts = {}
        for text in texts:
            date = text.split(" ")[0]
            joint = re.search(r"\D", date).group(0)
            parts = date.split(joint)
            year = "%Y" if len(parts[2]) == 4 else "%y"
            shape = counts.setdefault(re.sub(r"\d", "9", date), {})
            for name, layout in cls.ORDERS:
                if name == "year first" and (len(parts[0]) != 2 or len(parts[2]) != 2):
                    continue
                try:
                    datetime.datetime.strptime(date, layout.format(joint, year))
                    refused = 0
                except ValueError:
                    refused = 1
                shape[name] = shape.get(name, 0) + refused
        return [f"{shape}: " + ", ".join(f"{name} refuses {n}" for name, n in orders.items())
                for shape, orders in counts.items()]

    def profiled(self, args, data):
        with tempfile.NamedTemporaryFile(suffix=".txt") as file:
            file.write(data.encode())
            file.flush()
            done = run(["--profile", *args, file.name])
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        table, _, orders = done.stdout.decode().partition("\n\n")
        return orders.splitlines()

    def test_each_order_refuses_what_strptime_does(self):
        month_first = self.texts([lambda d: f"{d.month}/{d.day}/{d.year} {d:%I:%M %p}",
                                  lambda d: d.strftime("%m/%d/%Y %H:%M:%S"),
                                  lambda d: d.strftime("%m/%d/%y %H:%M")], 3000, 20270104)
        day_first = self.texts([lambda d: d.strftime("%d.%m.%Y %H:%M"),
                                lambda d: f"{d.day}-{d.month}-{d.year} {d:%H:%M}",
                                lambda d: d.strftime("%d/%m/%y %H:%M")], 3000, 20270105)
        # Lines on threads, dates read in no order; CSV fields, dates kept.
        self.assertEqual(self.profiled(["--date", "iso", "-j", "2"], "".join(t + "\n" for t in month_first)),
                         self.expected(month_first))
        records = "".join(f"{n},{t},x\n" for n, t in enumerate(day_first))
        self.assertEqual(self.profiled(["--date", "keep", "--csv", "-k", "2"], records), self.expected(day_first))


class Remembered(unittest.TestCase):
    def test_a_repeated_text_converts_as_it_does_alone(self):
        # Texts alike but for their length, NULs at the end, or bytes past
        # the 8th and the 16th, each converted alone and then many times
        # among the others: a conversion remembered must be the text's own.
        texts = [b"8 pm", b"8 pm\x00", b"8 pm\x00\x00", b"8pm", b"8p", b"8", b"08:15:30", b"08:15:30\x00",
                 b"8:15:30 pm", b"8:15:30 pmx", b"08:15:30 pm", b"12:59:59.123 pm", b"12:59:59.123 pmx",
                 b"12:59:59.1234 pm", b"10:00:00 am\x00\x00\x00\x00\x00", b"", b"x"]
        rng = random.Random(7)
        # Distinct times first, which leave the memo resting for a while
        # and then looking again, among the texts that repeat.
        distinct = [b"%02d:%02d:%02d.%06d" % (i // 3600 % 24, i // 60 % 60, i % 60, i) for i in range(5000)]
        mixed = [rng.choice(texts) for _ in range(80000)]
        for args, record in ((["-f", "7"], b"%s"), (["-f", "7", "--csv", "-k", "2"], b"a,%s,b")):
            with self.subTest(args=args):
                alone = {text: run(args, record % text + b"\n").stdout for text in texts}
                first = run(args, b"".join(record % text + b"\n" for text in distinct)).stdout
                done = run(args, b"".join(record % text + b"\n" for text in distinct + mixed))
                self.assertEqual(done.stdout, first + b"".join(alone[text] for text in mixed))


def random_time_text(rng):
    """Times in the forms people write, and junk that is nearly a time."""
    h, m, s = rng.randrange(30), rng.randrange(70), rng.randrange(70)
    forms = [
        f"{h:02}:{m:02}:{s:02}", f"{h}:{m:02} pm", f"{h}:{m:02} am", f"{h} pm", f"{h}p", f"{h}A",
        f"{h}:{m}", f"{h}::", f" {h}", f"{h}.{m}", f"{h}:{m}:{s}:{m}", f"{h}:{m:02} A.M.", "",
        f"{h}:{m:02}PM", f"-{h}", f"{h}:{m:02} xyz", f"{h:012}:{m}",
    ]
    text = rng.choice(forms)
    if rng.random() < 0.05:
        text = "".join(rng.choice(" :0123456789apmAPM.\t\x00\xff") for _ in range(rng.randrange(12)))
    return text.encode("latin-1")


class SameAsTheRoutine(unittest.TestCase):
    def test_exact_reading_is_the_programs_on_the_benchmark_lines(self):
        rng = random.Random(20261213)
        lines = []
        for i in range(1000000):
            h, h12, m, s = rng.randrange(24), 1 + rng.randrange(12), rng.randrange(60), rng.randrange(60)
            lines.append((f"{h:02}:{m:02}:{s:02}", f"{h12}:{m:02} pm", f"{h12}:{m:02} am", f"{h12} pm", f"{h12}p")[i % 5])
        data = ("\n".join(lines) + "\n").encode()
        converted = run(["--exact"], data).stdout
        reference = subprocess.run([REFERENCE, "3M"], input=data, capture_output=True, timeout=120).stdout
        self.assertEqual(converted, reference)

    def test_large_generated_input(self):
        rng = random.Random(42)
        lines = b"\n".join(random_time_text(rng) for _ in range(200000)) + b"\n"
        for answer in ("3M", "7", "1", "6m", "2.5"):
            with self.subTest(answer=answer):
                converted = run(["--exact", "-f", answer], lines).stdout
                reference = subprocess.run([REFERENCE, answer], input=lines, capture_output=True, timeout=120).stdout
                self.assertEqual(converted.count(b"\n"), lines.count(b"\n"))
                self.assertEqual(converted, reference)


class SharedCases(unittest.TestCase):
    """The cases every face gives alike, with the options as flags."""

    def test_option_cases(self):
        for format, options, items, time, expected in cases.option_cases("filter"):
            args = ["-f", format]
            for name, value in items:
                if name == "compact":
                    args += ["--compact"] if value.lower() in ("1", "true") else []
                else:
                    args.append(f"--{name}={value}")
            with self.subTest(format=format, options=options, time=time):
                done = run(args, time.encode() + b"\n")
                if isinstance(expected, tuple):
                    self.assertEqual((done.stdout, done.returncode), (b"", 2))
                    self.assertTrue(done.stderr.decode().startswith(f"ambrelon-convert: {expected[1]}\n"), done.stderr)
                elif expected is None:
                    self.assertEqual((done.stdout, done.returncode), (b"\n", 1))
                else:
                    self.assertEqual((done.stdout.decode(), done.returncode), (expected + "\n", 0), done.stderr)

    def test_reason_cases(self):
        for time, reason in cases.reason_cases():
            with self.subTest(time=time):
                done = run([], time + b"\n")
                self.assertIn(f"({reason}".encode(), done.stderr)
                profiled = run(["--profile"], time + b"\n")
                self.assertIn(f"unreadable: {reason.split(': ')[0]} ".encode(), profiled.stdout)


if __name__ == "__main__":
    CONVERT = os.path.abspath(sys.argv.pop(1))
    REFERENCE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
