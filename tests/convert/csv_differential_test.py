"""ambrelon-convert's field mode against Python's csv module, on random documents.

    python3 csv_differential_test.py PATH/TO/ambrelon-convert [DOCUMENTS]

Each document is built field by field, so the expected output is known byte
for byte: the chosen fields replaced by their conversions, every other byte
as it was. Python's csv module is the independent reader: it must read the
document as the fields it was built from, and the output as the fields
expected, so a record end or a field boundary that ambrelon-convert puts
elsewhere shows as a difference.
"""

import csv
import io
import random
import subprocess
import sys

BOM = b"\xef\xbb\xbf"
NAMES = ["Name", "Start", "End", "Note, free", "2", "Start time", 'Say "hi"', "x"]


def random_time(rng):
    """A time text and what -f 3M makes of it ("" for unreadable or blank)."""
    h, m, s = rng.randrange(24), rng.randrange(60), rng.randrange(60)
    h12 = h % 12 or 12
    suffix = "pm" if h >= 12 else "am"
    return rng.choice([
        (f"{h:02}:{m:02}:{s:02}", f"{h:02}:{m:02}:{s:02}"),
        (f"{h12}:{m:02} {suffix}", f"{h:02}:{m:02}:00"),
        (f"{h12} {suffix.upper()}", f"{h:02}:00:00"),
        (f"{h12}{suffix[0]}", f"{h:02}:00:00"),
        (f"  {h12}:{m:02}:{s:02} {suffix}  ", f"{h:02}:{m:02}:{s:02}"),
        ("noon", "12:00:00"),
        ("soon", ""), ("8 XYZ", ""), ("25:00", ""), (f"{h}:{m + 60}", ""),
        ("", ""), ("   ", ""),
    ])


def random_text(rng, delimiter):
    alphabet = ["a", "b", " ", delimiter, '"', "\n", "\r\n", "é", "1", ":"]
    return "".join(rng.choice(alphabet) for _ in range(rng.randrange(8)))


def encode(content, delimiter, rng):
    """The field as it stands in the record: quoted when it must be, and
    sometimes when it need not."""
    must = any(c in content for c in (delimiter, '"', "\n", "\r"))
    if must or rng.random() < 0.25:
        return '"' + content.replace('"', '""') + '"', True
    return content, False


def random_document(rng, large=False):
    delimiter = rng.choice([",", ",", ";", "\t"])
    columns = rng.randrange(1, 8)
    several = columns > 1 and rng.random() < 0.4
    chosen = sorted(rng.sample(range(columns), rng.randint(2, min(3, columns)) if several else 1))
    header = rng.random() < 0.5
    records = rng.randrange(20000, 40000) if large else rng.randrange(0, 12)
    source, expected, rows, output_rows = [], [], [], []

    def add(fields, contents, outputs, end):
        source.append(delimiter.join(raw for raw, _ in fields) + end)
        expected.append(delimiter.join(outputs) + end)
        rows.append(contents)
        if delimiter.join(outputs):  # the csv module gives an empty line as no fields
            output_rows.append([o[1:-1].replace('""', '"') if q else o for o, (_, q) in zip(outputs, fields)])

    names = rng.sample(NAMES, columns) if header else []
    ends = rng.choice([["\n"], ["\r\n"], ["\n", "\r\n"]])
    if header:
        fields = [encode(name, delimiter, rng) for name in names]
        add(fields, names, [raw for raw, _ in fields], rng.choice(ends))
    for _ in range(records):
        width = columns if rng.random() < 0.85 else rng.randrange(1, columns + 1)
        contents, outputs, fields = [], [], []
        for column in range(width):
            if column in chosen:
                text, converted = random_time(rng)
                raw, quoted = encode(text, delimiter, rng)
                out = '"' + converted + '"' if quoted else converted
            else:
                text = random_text(rng, delimiter)
                raw, quoted = encode(text, delimiter, rng)
                out = raw
            contents.append(text)
            fields.append((raw, quoted))
            outputs.append(out)
        if width == 1 and contents[0] == "" and not fields[0][1]:
            continue  # an empty line is no record to Python's csv
        add(fields, contents, outputs, rng.choice(ends))
    if source and rng.random() < 0.3:  # no final line end
        last_end = "\r\n" if source[-1].endswith("\r\n") else "\n"
        source[-1] = source[-1][: -len(last_end)]
        expected[-1] = expected[-1][: -len(last_end)]
    mark = BOM if rng.random() < 0.3 else b""
    options = ["--csv", "-d", delimiter]
    if header:
        options += ["--header"] + [item for column in chosen for item in ("--name", names[column])]
    else:
        options += ["-k", ",".join(str(column + 1) for column in chosen)]
    return (options, mark + "".join(source).encode(), mark + "".join(expected).encode(), rows, output_rows,
            delimiter)


def read_csv(data, delimiter):
    text = data.decode("utf-8-sig")
    return [row for row in csv.reader(io.StringIO(text, newline=""), delimiter=delimiter) if row]


def main():
    convert = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    rng = random.Random(20261213)
    differences = 0
    for n in range(count):
        options, given, expected, rows, output_rows, delimiter = random_document(rng, large=n % 100 == 99)
        # The generator itself must agree with the csv module.
        assert read_csv(given, delimiter) == rows, (n, given[:200])
        done = subprocess.run([convert, "-f", "3M", *options], input=given, capture_output=True, timeout=60)
        same_bytes = done.stdout == expected
        same_fields = read_csv(done.stdout, delimiter) == output_rows if same_bytes else False
        if not (same_bytes and same_fields) or done.returncode not in (0, 1):
            differences += 1
            if differences <= 3:
                print(f"document {n}: options {options}\n  input    {given[:300]!r}\n"
                      f"  expected {expected[:300]!r}\n  got      {done.stdout[:300]!r}\n"
                      f"  stderr   {done.stderr[:300]!r}")
    print(f"{count} documents, {differences} differences")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
