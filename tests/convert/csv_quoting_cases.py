"""Python's csv module quoting times, as a C++ table for the filter's tests:
for each delimiter and time text, the field csv.writer writes for it with
minimal quoting, and with every field quoted.

    /usr/bin/python3 tests/convert/csv_quoting_cases.py > csv_quoting_cases.inc
"""

import csv
import io

# Times as the formats write them, and a pattern that makes each text:
# "" for the formats' own.
TIMES = [
    ("", "20:00:00"),
    ("", "8:00 pm"),
    ("", "8:00:00 PM"),
    ("", "20:00:00.500"),
    ("", "20:00:00+05:30"),
    ("", "2024-01-02 20:00:00"),
    ("%Hh%M", "20h00"),
    ("%H;%M", "20;00"),
    ("%H|%M|%S", "20|00|00"),
    ("%H/%M", "20/00"),
]
DELIMITERS = [",", " ", ";", ":", ".", "p", "\t", "|", "h", "0", "/"]


def written(text, delimiter, quoting):
    out = io.StringIO()
    csv.writer(out, delimiter=delimiter, quoting=quoting, lineterminator="\n").writerow([text])
    return out.getvalue()[:-1]


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t") + '"'


for pattern, text in TIMES:
    for delimiter in DELIMITERS:
        print(f"{{{c_string(delimiter)}[0], {c_string(pattern)}, {c_string(text)}, "
              f"{c_string(written(text, delimiter, csv.QUOTE_MINIMAL))}, "
              f"{c_string(written(text, delimiter, csv.QUOTE_ALL))}}},")
