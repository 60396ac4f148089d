"""Tests of ambrelon-convert through the real executable.

    python3 convert_test.py PATH/TO/ambrelon-convert PATH/TO/reference_lines
"""

import os
import random
import subprocess
import sys
import tempfile
import unittest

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
    ("", " am\n pm\n am\n pm\n pm\n"),
    ("M", "\n\n\n\n\n"),
    ("2.5", "12:00 am\n08:00 pm\n08:56 am\n12:00 pm\n03:00 pm\n"),
    ("-1m", "\n\n\n\n\n"),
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

    def test_code_that_writes_nothing_is_no_error(self):
        done = run(["-f", "0m"], SAMPLES)
        self.assertEqual((done.stdout, done.stderr, done.returncode), (b"\n" * 5, b"", 0))
        # An unreadable time is still reported under such a code.
        done = run(["-f", "4m"], b"8:00\n8:60\n")
        self.assertEqual((done.stdout, done.returncode), (b"\n\n", 1))
        self.assertIn(b":2: unreadable", done.stderr)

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
        done = run(["-f", "3M"], b"8:00 pm\r\n8:00\x00pm\n" + long_valid + b"\n\r\n" + b"3p")
        self.assertEqual(done.stdout, b"20:00:00\n\n20:00:00\n00:00:00\n15:00:00\n")
        self.assertIn(b':2: unreadable time "8:00\\x00pm"', done.stderr)
        self.assertEqual(done.returncode, 1)

    def test_wrong_usage(self):
        for args in (["--frobnicate"], ["-x"], ["-f"]):
            with self.subTest(args=args):
                done = run(args)
                self.assertEqual(done.returncode, 2)
                self.assertIn(b"Usage: ambrelon-convert", done.stderr)
                self.assertEqual(done.stdout, b"")

    def test_help_and_version(self):
        self.assertIn(b"Usage: ambrelon-convert", run(["--help"]).stdout)
        self.assertTrue(run(["--version"]).stdout.startswith(b"ambrelon-convert "))

    def test_closed_output_ends_quietly(self):
        with tempfile.NamedTemporaryFile() as f:
            f.write(SAMPLES * 200000)
            f.flush()
            done = subprocess.run(f"'{CONVERT}' '{f.name}' | head -n 1", shell=True, capture_output=True, timeout=60)
        self.assertEqual(done.stdout, b"00:00:00\n")
        self.assertEqual(done.stderr, b"")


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
    def test_large_generated_input(self):
        rng = random.Random(42)
        lines = b"\n".join(random_time_text(rng) for _ in range(200000)) + b"\n"
        for answer in ("3M", "7", "1", "6m", "0", "2.5"):
            with self.subTest(answer=answer):
                converted = run(["-f", answer], lines).stdout
                reference = subprocess.run([REFERENCE, answer], input=lines, capture_output=True, timeout=120).stdout
                self.assertEqual(converted.count(b"\n"), lines.count(b"\n"))
                self.assertEqual(converted, reference)


if __name__ == "__main__":
    CONVERT = os.path.abspath(sys.argv.pop(1))
    REFERENCE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
