"""Ambrelon from Python against pandas' own time parsing, each on texts it
reads: the benchmark's million texts of mixed forms, and as many of one form
that pandas reads with format=; and against the filter on the same texts, as
ratios printed in one run. Where pyarrow is installed, Arrow columns too: 10
million distinct log times as an Arrow array against the same texts as a
list and against the filter on one thread, and Polars' and DuckDB's own
parsing of them with the right format.

    PYTHONPATH=build/native/python build/python-current/bin/python bench/python_bench.py \
        [build/native/ambrelon-convert] [COUNT]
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


def filter_seconds(convert, texts, *options):
    """The filter's best time over the texts as a file of lines."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as file:
        file.write("\n".join(texts) + "\n")
        file.flush()

        def filter_run():
            with open(file.name, "rb") as given:
                subprocess.run([convert, *options], stdin=given, stdout=subprocess.DEVNULL, check=True)

        return best_of(RUNS, filter_run)


def arrow_columns(convert, count):
    """Arrow in, Arrow out, on count distinct times of the form HH:MM:SS.ffffff."""
    import pyarrow as pa

    texts = subprocess.run([sys.executable, os.path.join(HERE, "distinct_times.py"), "logs", str(count)],
                           capture_output=True, check=True, text=True).stdout.splitlines()
    array = pa.array(texts, pa.string())
    print(f"{len(texts)} distinct times HH:MM:SS.ffffff, best of {RUNS} runs each")
    t_arrow = best_of(RUNS, lambda: ambrelon.convert_many(array, "3M"))
    t_list = best_of(RUNS, lambda: ambrelon.convert_many(texts, "3M"))
    print(f"  convert_many(pyarrow array)          {t_arrow:8.3f} s   {1e9 * t_arrow / len(texts):6.1f} ns a text")
    print(f"  convert_many(list)                   {t_list:8.3f} s   {t_list / t_arrow:6.1f}x the Arrow array")
    t_filter = filter_seconds(convert, texts, "-j", "1", "-f", "3M")
    print(f"  ambrelon-convert -j 1                {t_filter:8.3f} s   the Arrow array is {t_arrow / t_filter:4.2f}x it")
    try:
        import polars as pl
    except ImportError:
        pl = None
    if pl is not None:
        series = pl.Series("t", texts)
        t_mine = best_of(RUNS, lambda: ambrelon.convert_many(series, "3M"))
        t_polars = best_of(RUNS, lambda: series.str.to_time("%H:%M:%S%.f").dt.to_string("%H:%M:%S"))
        print(f"  Polars Series through ambrelon       {t_mine:8.3f} s")
        print(f"  Polars str.to_time + to_string       {t_polars:8.3f} s   {t_polars / t_mine:6.2f}x ambrelon "
              f"(Polars on all threads, ambrelon on one)")
    try:
        import duckdb
    except ImportError:
        duckdb = None
    if duckdb is not None:
        table = pa.table({"t": array})
        connection = duckdb.connect()
        connection.register("times", table)
        query = "select strftime(strptime(t, '%H:%M:%S.%f'), '%H:%M:%S') from times"
        t_duckdb = best_of(RUNS, lambda: connection.sql(query).to_arrow_table())
        print(f"  DuckDB strptime + strftime           {t_duckdb:8.3f} s   {t_duckdb / t_arrow:6.2f}x ambrelon "
              f"(DuckDB on all threads)")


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

    t_filter = filter_seconds(convert, texts, "-f", "3M")
    t_mix = best_of(RUNS, lambda: ambrelon.convert_many(mix, "3M"))
    print(f"  ambrelon-convert on the mix         {t_filter:8.3f} s   ambrelon is {t_mix / t_filter:4.2f}x it")

    try:
        import pyarrow  # noqa: F401
    except ImportError:
        return
    arrow_columns(convert, int(sys.argv[2]) if len(sys.argv) > 2 else 10_000_000)


if __name__ == "__main__":
    main()
