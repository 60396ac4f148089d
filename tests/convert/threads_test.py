"""ambrelon-convert on threads: a regular file cut into pieces, converted at
once and written in order, gives the bytes, messages and status one
thread gives, with records whose quoted line breaks straddle the cuts,
records around the length limit, quotes that no count of them can pair,
a descriptor that stands past a header and a file that changes while it
is read; its memory stays bounded.

    python3 threads_test.py PATH/TO/ambrelon-convert [--sanitized]

With --sanitized (a build with sanitizers) fewer random files are
converted, and memory is not measured.
"""

import bisect
import csv
import io
import os
import random
import resource
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import convert_test  # noqa: E402  its texts of times and near-times

CONVERT = None
SANITIZED = False

LIMIT = 1 << 20  # a record's text longer than this is too long
MARK = b"\xef\xbb\xbf"


def run(args, **kwargs):
    return subprocess.run([CONVERT, *args], capture_output=True, timeout=600, **kwargs)


def in_pieces_of(size):
    """The environment that has threads cut pieces of about size bytes."""
    return dict(os.environ, AMBRELON_CONVERT_PIECE_SIZE=str(size))


def through_pipe(args, data, part_sizes, env=None):
    """The filter on data written to a pipe in parts of these sizes, in turn."""
    process = subprocess.Popen([CONVERT, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, env=env)
    read = {}
    readers = [threading.Thread(target=lambda name=name: read.__setitem__(name, getattr(process, name).read()))
               for name in ("stdout", "stderr")]
    for reader in readers:
        reader.start()
    at, turn = 0, 0
    while at < len(data):
        size = part_sizes[turn % len(part_sizes)]
        process.stdin.write(data[at:at + size])
        process.stdin.flush()
        at, turn = at + size, turn + 1
    process.stdin.close()
    for reader in readers:
        reader.join()
    process.stdout.close()
    process.stderr.close()
    process.wait(timeout=600)
    return subprocess.CompletedProcess(args, process.returncode, read["stdout"], read["stderr"])


def random_field(rng, kind):
    """A CSV field of a time or a note, quoted or not, at times with line
    breaks and doubled quotes inside its quotes; elsewhere as it is."""
    text = convert_test.random_time_text(rng) if rng.random() < 0.6 else b"note %d" % rng.randrange(100)
    if kind != "csv" or rng.random() < 0.5:
        return text
    if rng.random() < 0.5:
        text += b'\r\nsaid ""%d""\n' % rng.randrange(100)
    return b'"' + text + b'"'


def long_record(kind, length):
    """A record whose text is length bytes: in CSV, a quoted note over line
    breaks."""
    if kind == "lines":
        return b"8" * length
    head = b"1%s8 pm%s" % ((b",",) * 2 if kind == "csv" else (b"\t",) * 2)
    if kind == "csv":
        body = length - len(head) - 2
        return head + b'"' + (b"x" * 999 + b"\n") * (body // 1000) + b"y" * (body % 1000) + b'"'
    return head + b"z" * (length - len(head))


# How each kind of file is converted.
ARGS = {
    "lines": [["-f", "7"], ["-f", "3M", "--fraction", "3"]],
    "tsv": [["-k", "2"], ["-k", "1,2", "--keep"]],
    "csv": [["--csv", "-k", "2"], ["--csv", "--header", "-k", "when", "--keep"]],
}


def random_file(rng):
    """A random line, TSV or CSV file, the options it is converted with,
    and the length of its long record's text, if it has one: CR LF ends
    here and there, a byte-order mark at times, a record of 0.9 to 1.5 MiB
    or one at the limit now and then, and a last record without an end."""
    kind = rng.choice(sorted(ARGS))
    args = rng.choice(ARGS[kind])
    parts = [MARK] if rng.random() < 0.25 else []
    if "--header" in args:
        parts.append(b"id,when,note\r\n")
    records = rng.randrange(1, 400)
    long_at = rng.randrange(records) if rng.random() < 0.3 else -1
    length = None
    for i in range(records):
        if i == long_at:
            length = rng.choice([LIMIT - 1, LIMIT, LIMIT + 1, rng.randrange(LIMIT * 9 // 10, LIMIT * 3 // 2)])
            parts.append(long_record(kind, length))
        elif kind == "lines":
            parts.append(convert_test.random_time_text(rng))
        else:
            delimiter = b"," if kind == "csv" else b"\t"
            parts.append(delimiter.join(random_field(rng, kind) for _ in range(rng.randrange(1, 4))))
        if i + 1 < records or rng.random() < 0.8:
            parts.append(b"\r\n" if rng.random() < 0.3 else b"\n")
    return args, b"".join(parts), length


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
            # By default a file this large takes a thread for each 8 MiB it holds.
            self.assertEqual(run(runs[0][0] + [lines]).stdout, alone[0].stdout)

    def test_output_longer_than_its_piece(self):
        # Each 3-byte line becomes 19 bytes: a piece's output fills memory
        # after memory, each handed on as it fills, with nothing lost.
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


class OneThreadsBytes(unittest.TestCase):
    def test_random_files_however_cut(self):
        # Each file from a descriptor on 1 thread and on 4 in small pieces,
        # and through a pipe in parts: the same bytes, messages and status.
        rng = random.Random(45)
        sides_of_the_limit = set()
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "input")
            for number in range(40 if SANITIZED else 300):
                args, data, length = random_file(rng)
                with open(path, "wb") as f:
                    f.write(data)
                env = in_pieces_of(rng.choice([100, 1000, 4096, 65536]))
                parts = [rng.choice([1, 7, 100, 4096, 65536, 300000]) for _ in range(5)]
                with open(path, "rb") as f:
                    one = run(["-j", "1", *args], stdin=f)
                with open(path, "rb") as f:
                    many = run(["-j", "4", *args], stdin=f, env=env)
                piped = through_pipe(["-j", "4", *args], data, parts, env)
                for name, other in (("threads", many), ("pipe", piped)):
                    with self.subTest(file=number, args=args, way=name):
                        self.assertEqual(other.stdout, one.stdout)
                        self.assertEqual(other.stderr, one.stderr)
                        self.assertEqual(other.returncode, one.returncode)
                if length is not None:
                    self.assertEqual(b"longer than 1048576" in one.stderr, length > LIMIT)
                    sides_of_the_limit.add(length > LIMIT)
        # The fixture's point: long records on both sides of the limit.
        self.assertEqual(sides_of_the_limit, {False, True})

    def test_the_length_limit_counts_the_text_alone(self):
        # A record of up to 1048576 bytes, its line end not counted,
        # converts; one byte more is too long, however it is read.
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "long")
            for args in ([], ["-k", "2"]):
                for length in (LIMIT - 1, LIMIT, LIMIT + 1):
                    for end in (b"\n", b"\r\n", b""):
                        record = long_record("tsv" if args else "lines", length)
                        filler = b"1\t8 pm\n" if args else b"8 pm\n"
                        # A record without an end is the last.
                        data = filler * 50000 + record + end + (filler if end else b"")
                        with open(path, "wb") as f:
                            f.write(data)
                        ways = [run(["-j", "1", *args, path]), run(["-j", "4", *args, path], env=in_pieces_of(4096)),
                                through_pipe(args, data, [4096]), through_pipe(args, data, [1 << 16, 1000])]
                        with self.subTest(args=args, length=length, end=end):
                            self.assertEqual(b"longer than 1048576" in ways[0].stderr, length > LIMIT)
                            for other in ways[1:]:
                                self.assertEqual(other.stdout, ways[0].stdout)
                                self.assertEqual(other.stderr.replace(b"(standard input)", path.encode()),
                                                 ways[0].stderr)

    def test_a_descriptor_that_stands_past_a_header(self):
        # As a shell that has read the header leaves it: the threads start
        # where it stands, and leave it at the end, as one thread does.
        rng = random.Random(4)
        with tempfile.TemporaryDirectory() as directory:
            path, body_path = os.path.join(directory, "export.csv"), os.path.join(directory, "body.csv")
            body = b"".join(b"%d,%s\n" % (i, convert_test.random_time_text(rng)) for i in range(20000))
            header = b"id,when\n"
            with open(path, "wb") as f:
                f.write(header + body)
            with open(body_path, "wb") as f:
                f.write(body)
            expected = run(["-j", "1", "--csv", "-k", "2", body_path])
            fd = os.open(path, os.O_RDONLY)
            try:
                for threads in ("1", "4"):
                    with self.subTest(threads=threads):
                        os.lseek(fd, len(header), os.SEEK_SET)
                        done = run(["-j", threads, "--csv", "-k", "2"], stdin=fd, env=in_pieces_of(4096))
                        self.assertEqual(done.stdout, expected.stdout)
                        self.assertEqual(done.stderr.replace(b"(standard input)", body_path.encode()), expected.stderr)
                        self.assertEqual(os.lseek(fd, 0, os.SEEK_CUR), len(header) + len(body))
            finally:
                os.close(fd)

    def test_a_file_that_changes_while_threads_read_it(self):
        # The run is held by a slow reader of its output while the file
        # changes: it ends with a message, status 2 and output that is
        # what one thread writes of the file as it was, up to a point.
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "times.txt")
            original = b"".join(b"%d:%02d pm\n" % (1 + i % 12, i % 60) for i in range(1000000))
            for change in ("truncated and appended", "appended"):
                with open(path, "wb") as f:
                    f.write(original)
                one = run(["-j", "1", path])
                with subprocess.Popen([CONVERT, "-j", "4", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      env=in_pieces_of(1 << 16)) as process:
                    first = process.stdout.read(1 << 16)
                    with open(path, "r+b") as f:
                        if change == "truncated and appended":
                            f.truncate(len(original) // 2)
                        f.seek(0, os.SEEK_END)
                        f.write(b"9 pm\n" * 1000)
                    written = first + process.stdout.read()
                    messages = process.stderr.read()
                    process.wait(timeout=60)
                with self.subTest(change=change):
                    expected = b'ambrelon-convert: cannot read "%s": it changed while being read\n' % path.encode()
                    self.assertEqual(messages, expected)
                    self.assertEqual(process.returncode, 2)
                    self.assertLess(len(written), len(one.stdout))
                    self.assertEqual(written, one.stdout[:len(written)])


def quoted_fields(rng, kind):
    """A CSV file of about 200 KiB whose record bounds hang on its quotes,
    and the spans of its quoted fields that hold line breaks: in "line
    breaks", most bytes lie in such fields; with "odd quotes", quotes
    stand inside unquoted fields and after closing ones, where they are
    bytes like any, so that a stretch's count of quotes tells nothing; "a
    stray quote" opens a field near the start that the next quote closes,
    so that the records after it read otherwise than they were written;
    "one field" is a single quoted field over all the pieces, under the
    length limit, and "one field too long" one over it."""
    parts, spans, at = [], [], 0

    def add(data, quoted_lines=False):
        nonlocal at
        if quoted_lines:
            spans.append((at, at + len(data)))
        parts.append(data)
        at += len(data)

    if kind.startswith("one field"):
        size = LIMIT * 9 // 10 if kind == "one field" else LIMIT * 3 // 2
        add(b"8 pm,")
        body = bytearray(b'"')
        while len(body) < size:
            body += b'line %d, said ""%d""\n' % (len(body), rng.randrange(100))
        add(bytes(body) + b'"', True)
        add(b"\n9 pm,x\n")
        return b"".join(parts), spans
    odd = [b'12" pipe', b'x"', b'"a"b"c', b'"q"" r"s"', b'"""', b'""']
    while at < 200 * 1024:
        when = convert_test.random_time_text(rng)
        add(b'"%s"' % when if rng.random() < 0.5 else when)
        for _ in range(rng.randrange(1, 4)):
            add(b",")
            if kind == "odd quotes" and rng.random() < 0.5:
                add(rng.choice(odd))
            elif rng.random() < 0.7:
                lines = b"\n".join(b'note, ""%d""' % rng.randrange(1000) for _ in range(rng.randrange(2, 12)))
                add(b'"' + lines + (b'\r\n"' if rng.random() < 0.2 else b'"'), True)
            else:
                add(b"note %d" % rng.randrange(1000))
        add(b"\r\n" if rng.random() < 0.2 else b"\n")
        if kind == "a stray quote" and len(parts) in range(40, 45):
            add(b'"stray ')
            kind = "line breaks"
    return b"".join(parts), spans


def csv_records(data):
    """The records Python's csv module reads in data."""
    csv.field_size_limit(1 << 31)
    return sum(1 for _ in csv.reader(io.StringIO(data.decode("latin-1"), newline="")))


class QuotesAcrossPieces(unittest.TestCase):
    def test_record_bounds_in_quoted_csv(self):
        # Each file on 1 thread, on 4 in pieces of a few bytes to a few
        # KiB, and through a pipe: the same bytes, messages and status; and
        # as many records out as Python's csv module reads in.
        rng = random.Random(7)
        kinds = ["line breaks", "odd quotes", "a stray quote", "one field", "one field too long"]
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "quoted.csv")
            for kind in kinds:
                data, spans = quoted_fields(rng, kind)
                with open(path, "wb") as f:
                    f.write(data)
                records = csv_records(data)
                starts = [start for start, _ in spans]
                for args in (["--csv", "-k", "1"], ["--csv", "-k", "1,3", "--keep"]):
                    one = run(["-j", "1", *args, path])
                    with self.subTest(kind=kind, args=args):
                        self.assertEqual(csv_records(one.stdout), records)
                        self.assertEqual(b"longer than 1048576" in one.stderr, kind == "one field too long")
                    for size in (17, 500, 4096):
                        # The fixture's point: most cuts fall inside quotes
                        # that hold line breaks.
                        marks = range(size, len(data), size)
                        before = (bisect.bisect_left(starts, mark) for mark in marks)
                        inside = sum(1 for mark, i in zip(marks, before) if i > 0 and mark < spans[i - 1][1])
                        self.assertGreater(inside, len(marks) // 2, kind)
                        env = in_pieces_of(size)
                        ways = [("threads", run(["-j", "4", *args, path], env=env)),
                                ("pipe", through_pipe(["-j", "4", *args], data, [size, 65536], env))]
                        for way, other in ways:
                            with self.subTest(kind=kind, args=args, size=size, way=way):
                                self.assertEqual(other.stdout, one.stdout)
                                self.assertEqual(other.stderr.replace(b"(standard input)", path.encode()), one.stderr)
                                self.assertEqual(other.returncode, one.returncode)


def peak_kib(args):
    """The exit status, messages and peak resident memory of one run whose
    output goes nowhere. A child counts the memory its parent had when it
    was made: it is made by a fresh interpreter, whose few MiB the figure
    then holds too."""
    script = ("import os, subprocess, sys\n"
              "p = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)\n"
              "messages = p.stderr.read()\n"
              "_, status, usage = os.wait4(p.pid, 0)\n"
              "sys.stderr.buffer.write(messages)\n"
              "print(os.waitstatus_to_exitcode(status), usage.ru_maxrss)\n")
    done = subprocess.run([sys.executable, "-c", script, CONVERT, *args], capture_output=True, timeout=600)
    status, peak = map(int, done.stdout.split())
    return status, done.stderr, peak


class Memory(unittest.TestCase):
    def setUp(self):
        if SANITIZED:
            self.skipTest("memory is not measured under sanitizers")

    def test_resident_memory_stays_flat_on_four_threads(self):
        # Sparse files: a 300 MB CSV file whose quote on line 1 is never
        # closed, and a record of 2 GiB. Every byte is read, in under 24 MiB.
        with tempfile.TemporaryDirectory() as directory:
            unclosed, record = os.path.join(directory, "unclosed.csv"), os.path.join(directory, "record.txt")
            with open(unclosed, "wb") as f:
                f.write(b'1,"8 pm,x\n2,9 pm,y\n')
                f.truncate(300 * 10**6)
            with open(record, "wb") as f:
                f.truncate(2 << 30)
                f.seek(0, os.SEEK_END)
                f.write(b"\n8 pm\n")
            for args in (["--csv", "-k", "2", unclosed], [record], ["-k", "1", record]):
                with self.subTest(args=args):
                    status, messages, peak = peak_kib(["-j", "4", *args])
                    self.assertIn(b":1: ", messages)
                    self.assertIn(b"longer than 1048576 bytes", messages)
                    self.assertEqual(status, 1)
                    self.assertLess(peak, 24 * 1024)

    def test_a_limit_on_address_space(self):
        # Under ulimit -v 100M a 15 MB file converts as on one thread, or
        # ends short of memory with what went before written; never an abort.
        limit = 100 << 20
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "export.csv")
            rng = random.Random(15)
            with open(path, "wb") as f:
                while f.tell() < 15 * 10**6:
                    f.write(b'%d,"%s",x\n' % (rng.randrange(10**6), convert_test.random_time_text(rng)))
            one = run(["-j", "1", "--csv", "-k", "2", path])
            for threads in ("4", "16"):
                with self.subTest(threads=threads):
                    done = run(["-j", threads, "--csv", "-k", "2", path],
                               preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
                    if done.returncode == 2:
                        self.assertIn(b": out of memory\n", done.stderr)
                        self.assertEqual(done.stdout, one.stdout[:len(done.stdout)])
                    else:
                        self.assertEqual(done.stdout, one.stdout)
                        self.assertEqual(done.stderr, one.stderr)
                        self.assertEqual(done.returncode, one.returncode)


if __name__ == "__main__":
    CONVERT = os.path.abspath(sys.argv.pop(1))
    if "--sanitized" in sys.argv:
        sys.argv.remove("--sanitized")
        SANITIZED = True
    unittest.main(verbosity=2)
