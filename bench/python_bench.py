"""Ambrelon from Python against pandas' own time parsing, each on texts it
reads: the benchmark's million texts of mixed forms, and as many of one form
that pandas reads with format=; and against the filter on the same texts, as
ratios printed in one run.

    PYTHONPATH=build/native/python /usr/bin/python3 bench/python_bench.py [build/native/ambrelon-convert]
"""

import os
import random
import subprocess
import sys
import tempfile
import time
import warnings

import pandas as pd

import ambrelon

HERE = os.path.dirname(os.path.abspath(__file__))


def best_of(runs, call):
    """The fastest of several runs, in seconds: the least disturbed one."""
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        call()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


# Every tool gets the same number of runs, and its best counts.
RUNS = 3


def main():
    convert = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "native", "ambrelon-convert")
    texts = subprocess.run(["awk", "-f", os.path.join(HERE, "times.awk")], capture_output=True, check=True,
                           text=True).stdout.splitlines()
    mix = pd.Series(texts, name="time")
    # One form pandas reads with a format, as many texts: like with like.
    rng = random.Random(20261214)
    one_form = pd.Series([f"{rng.randrange(1, 13):02}:{rng.randrange(60):02} {rng.choice(['AM', 'PM'])}"
                          for _ in range(len(texts))], name="time")

    def pandas_mix():
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")  # format inference warns on mixed forms
            return pd.to_datetime(mix, errors="coerce").dt.strftime("%H:%M:%S")

    def pandas_one_form():
        return pd.to_datetime(one_form, format="%I:%M %p", errors="coerce").dt.strftime("%H:%M:%S")

    print(f"{len(texts)} texts, best of {RUNS} runs each")
    for name, column, pandas_way in (("the benchmark's mix", mix, pandas_mix),
                                     ("one form, %I:%M %p", one_form, pandas_one_form)):
        t_ambrelon = best_of(RUNS, lambda: ambrelon.convert_many(column, "3M"))
        t_pandas = best_of(RUNS, pandas_way)
        print(f"  {name}")
        print(f"    ambrelon.convert_many(s, '3M')      {t_ambrelon:8.3f} s")
        print(f"    pd.to_datetime + dt.strftime        {t_pandas:8.3f} s   {t_pandas / t_ambrelon:6.1f}x ambrelon")

    t_to_time = best_of(RUNS, lambda: ambrelon.to_time(mix))
    t_to_timedelta = best_of(RUNS, lambda: ambrelon.to_timedelta(mix))
    print(f"  ambrelon.to_time on the mix         {t_to_time:8.3f} s   {t_to_time / t_to_timedelta:6.2f}x to_timedelta")

    from dateutil import parser

    sample = texts[:20000]
    t_sample = best_of(RUNS, lambda: ambrelon.convert_many(sample, "3M"))
    t_dateutil = best_of(RUNS, lambda: [parser.parse(text).strftime("%H:%M:%S") for text in sample])
    print(f"  dateutil per element, 20,000 texts  {t_dateutil:8.3f} s   {t_dateutil / t_sample:6.1f}x ambrelon")

    with tempfile.NamedTemporaryFile("w", suffix=".txt") as file:
        file.write("\n".join(texts) + "\n")
        file.flush()

        def filter_run():
            with open(file.name, "rb") as given:
                subprocess.run([convert, "-f", "3M"], stdin=given, stdout=subprocess.DEVNULL, check=True)

        t_filter = best_of(RUNS, filter_run)
    t_mix = best_of(RUNS, lambda: ambrelon.convert_many(mix, "3M"))
    print(f"  ambrelon-convert on the mix         {t_filter:8.3f} s   ambrelon is {t_mix / t_filter:4.2f}x it")


if __name__ == "__main__":
    main()
