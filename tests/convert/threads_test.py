"""ambrelon-convert on threads: a regular file cut into pieces, converted at
once and written in order, gives the bytes, messages and status one
thread gives, with records whose quoted line breaks straddle the cuts.

    python3 threads_test.py PATH/TO/ambrelon-convert
"""

import os
import random
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import convert_test  # noqa: E402  its texts of times and near-times

CONVERT = None


def run(args):
    return subprocess.run([CONVERT, *args], capture_output=True, timeout=600)

def threaded_files(directory, rng):
    """A line file, a TSV file and a CSV file, each over 12 MiB, with
    unreadable times, CR LF ends and, in CSV, a byte-order mark, a header
    and quoted fields with line breaks over most of its bytes. Returns the
    paths and, for the CSV, the offsets of every MiB that fall inside a
    quoted field holding a line break."""
    lines, tsv, csv_file = (os.path.join(directory, name) for name in ("times.txt", "log.tsv", "export.csv"))
    with open(lines, "wb") as f:
        for i in range(2000000):
            f.write(convert_test.random_time_text(rng) if i % 11 else b"nonsense %d" % i)
            f.write(b"\r\n" if i % 7 == 0 else b"\n")
    with open(tsv, "wb") as f:
        for i in range(600000):
            f.write(b"%d\t%s\tnote %d\n" % (i, convert_test.random_time_text(rng), i) if i % 13 else b"%d\n" % i)
    inside = []
    with open(csv_file, "wb") as f:
        f.write(b"\xef\xbb\xbfid,when,note\r\n")
        mark = 1 << 20
        for i in range(150000):
            when = convert_test.random_time_text(rng)
            head = b'%d,"%s",' % (i, when) if i % 2 else b"%d,%s," % (i, when)
            note = b'"' + b"\n".join(b'line %d of ""%d""' % (k, i) for k in range(6)) + b'"'
            start = f.tell() + len(head)
            f.write(head + note + b"\r\n")
            while mark < f.tell():
                if start < mark < start + len(note) - 1:
                    inside.append(mark)
                mark += 1 << 20
        size = f.tell()
    return lines, tsv, csv_file, inside, size >> 20


class Threads(unittest.TestCase):
    def test_threads_write_what_one_thread_writes(self):
        rng = random.Random(30)
        with tempfile.TemporaryDirectory() as directory:
            lines, tsv, csv_file, inside, mebibytes = threaded_files(directory, rng)
            # The fixture's point: the record boundaries after most MiB
            # marks lie past line breaks inside quotes.
            self.assertGreater(len(inside), mebibytes // 2)
            runs = [
                (["-f", "7", "--fraction", "3"], lines),
                (["-k", "2,3", "--keep"], tsv),
                # Split at runs of blanks, and at each blank with the
                # closing line's count of fields where blanks ran together.
                (["-d", "blanks", "-k", "2,3"], tsv),
                (["-d", " ", "-k", "2"], tsv),
                (["--csv", "--header", "-k", "when", "-f", "6"], csv_file),
                (["--csv", "-k", "2,3", "--keep"], csv_file),
            ]
            alone = []
            for args, path in runs:
                self.assertGreater(os.path.getsize(path), 12 << 20)
                one = run(["-j", "1", *args, path])
                alone.append(one)
                self.assertEqual(one.returncode, 1, one.stderr[-300:])
                for threads in ("2", "4"):
                    with self.subTest(args=args, threads=threads):
                        many = run(["-j", threads, *args, path])
                        self.assertEqual(many.stdout, one.stdout)
                        self.assertEqual(many.stderr, one.stderr)
                        self.assertEqual(many.returncode, one.returncode)
            # By default a file this large takes every processor.
            self.assertEqual(run(runs[0][0] + [lines]).stdout, alone[0].stdout)

    def test_output_longer_than_its_piece(self):
        # Each 3-byte line becomes 19 bytes: a piece's output outgrows the
        # memory held for it and must grow with nothing lost.
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "short.txt")
            with open(path, "w") as f:
                f.write("8p\n" * 3000000)
            args = ["-f", "3M", "--fraction", "9", path]
            one = run(["-j", "1", *args])
            self.assertEqual(one.stdout, b"20:00:00.000000000\n" * 3000000)
            self.assertEqual(run(["-j", "2", *args]).stdout, one.stdout)

    def test_header_without_a_chosen_name_writes_nothing_on_threads(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "export.csv")
            with open(path, "w") as f:
                f.write("a,b\n" + "1,8 pm\n" * 3000000)
            done = run(["-j", "2", "--csv", "--header", "-k", "when", path])
            self.assertEqual(done.stdout, b"")
            self.assertIn(b'no field "when" in the header', done.stderr)
            self.assertEqual(done.returncode, 2)


if __name__ == "__main__":
    CONVERT = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
