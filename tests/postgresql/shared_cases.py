"""The option cases and reasons every face shares, through psql.

    shared_cases.py PSQL [ARGUMENT]...   (run as root: psql runs as postgres)
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "faces"))
import cases  # noqa: E402

PSQL = ["runuser", "-u", "postgres", "--", *sys.argv[1:], "-At", "-v", "VERBOSITY=terse"]


def literal(text):
    return "'" + text.replace("'", "''") + "'"


def query(sql):
    done = subprocess.run([*PSQL, "-c", sql], capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode().rstrip("\n"), done.stderr.decode()


failures = []
for format, options, items, time, expected in cases.option_cases("sql"):
    if "\0" in options:
        continue  # PostgreSQL's text holds no NUL: the case cannot arise
    status, out, err = query(f"SELECT coalesce(ambrelon_convert({literal(time)}, {literal(format)}, "
                             f"{literal(options)}), '<NULL>')")
    if isinstance(expected, tuple):
        got = err.strip().removeprefix("ERROR:  ") if status != 0 else f"no error, {out!r}"
        if got != expected[1]:
            failures.append((format, options, time, expected[1], got))
    elif out != (expected if expected is not None else "<NULL>") or status != 0:
        failures.append((format, options, time, expected, out or err))

# A date read for its meaning gives the timestamp the same cases convert
# to: ambrelon_timestamp on the clock written (in UTC under zone=utc).
for format, options, items, time, expected in cases.option_cases("sql"):
    converted_whole = isinstance(expected, str) and re.fullmatch(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\dZ?", expected)
    if format != "3M" or "date=iso" not in options or not (converted_whole or expected is None):
        continue
    status, out, err = query(f"SELECT coalesce(to_char(ambrelon_timestamp({literal(time)}, {literal(options)}), "
                             f"'YYYY-MM-DD HH24:MI:SS'), '<NULL>')")
    if status != 0 or out != (expected.removesuffix("Z") if expected else "<NULL>"):
        failures.append(("ambrelon_timestamp", options, time, expected, out or err))

for time, reason in cases.reason_cases():
    if b"\xff" in time:
        continue  # a text in a UTF-8 database is UTF-8: the case cannot arise
    status, out, err = query(f"SELECT ambrelon_why({literal(time.decode())})")
    if status != 0 or not out.startswith(reason):
        failures.append((time, reason, out or err))

for failure in failures:
    print("differs:", failure)
sys.exit(1 if failures else 0)
