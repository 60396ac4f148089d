"""Ambrelon from Python against pandas' own time parsing, on the benchmark's
million texts as a pandas Series, and against the filter on the same texts,
as ratios printed in one run.

    PYTHONPATH=build/native/python /usr/bin/python3 bench/python_bench.py [build/native/ambrelon-convert]
"""

import os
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


def main():
    convert = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "native", "ambrelon-convert")
    texts = subprocess.run(["awk", "-f", os.path.join(HERE, "times.awk")], capture_output=True, check=True,
                           text=True).stdout.splitlines()
    series = pd.Series(texts, name="time")

    t_ambrelon = best_of(5, lambda: series.ambrelon.convert("3M"))

    def pandas_way():
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")  # format inference warns on mixed forms
            return pd.to_datetime(series, errors="coerce").dt.strftime("%H:%M:%S")

    t_pandas = best_of(1, pandas_way)

    from dateutil import parser

    sample = texts[:20000]
    t_dateutil = best_of(1, lambda: [parser.parse(text).strftime("%H:%M:%S") for text in sample]) * (
        len(texts) / len(sample))

    with tempfile.NamedTemporaryFile("w", suffix=".txt") as file:
        file.write("\n".join(texts) + "\n")
        file.flush()

        def filter_run():
            with open(file.name, "rb") as given:
                subprocess.run([convert, "-f", "3M"], stdin=given, stdout=subprocess.DEVNULL, check=True)

        t_filter = best_of(5, filter_run)

    print(f"{len(texts)} texts")
    print(f"  s.ambrelon.convert('3M')            {t_ambrelon:8.3f} s")
    print(f"  pd.to_datetime + dt.strftime        {t_pandas:8.3f} s   {t_pandas / t_ambrelon:6.1f}x ambrelon")
    print(f"  dateutil per element (from 20,000)  {t_dateutil:8.3f} s   {t_dateutil / t_ambrelon:6.1f}x ambrelon")
    print(f"  ambrelon-convert on the same texts  {t_filter:8.3f} s   ambrelon is {t_ambrelon / t_filter:4.2f}x it")


if __name__ == "__main__":
    main()
