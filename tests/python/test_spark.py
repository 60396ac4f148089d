"""Spark: the UDFs over a DataFrame read from CSV by a local Spark of the
test's own give the filter's results and the Python calls' values.

    AMBRELON_CONVERT=build/native/ambrelon-convert PYTHONPATH=build/native/python \\
        build/python-current/bin/python -m pytest tests/python/test_spark.py
"""

import csv
import datetime
import os
import subprocess
import sys

import pytest

pytest.importorskip("pyspark")
pytest.importorskip("pyarrow")

import ambrelon  # noqa: E402
import pandas as pd  # noqa: E402
from test_arrow import column  # noqa: E402

CONVERT = os.environ.get("AMBRELON_CONVERT")


@pytest.fixture(scope="module")
def spark(tmp_path_factory):
    from pyspark import SparkContext
    from pyspark.sql import SparkSession

    work = tmp_path_factory.mktemp("spark")
    # The executors' Python is this one, which finds the package as it does.
    os.environ["PYSPARK_PYTHON"] = sys.executable
    session = (SparkSession.builder.master("local[2]").appName("ambrelon-tests")
               .config("spark.driver.bindAddress", "127.0.0.1").config("spark.driver.host", "127.0.0.1")
               .config("spark.ui.enabled", "false").config("spark.local.dir", str(work))
               .config("spark.sql.warehouse.dir", str(work / "warehouse"))
               .config("spark.sql.shuffle.partitions", "2").getOrCreate())
    session.sparkContext.setLogLevel("ERROR")
    process = SparkContext._gateway.proc
    yield session
    session.stop()
    SparkContext._gateway.shutdown()
    # The JVM this test started, by its pid, if it outlived the gateway.
    if process.poll() is None:
        process.terminate()
        process.wait(timeout=30)


@pytest.mark.skipif(CONVERT is None, reason="AMBRELON_CONVERT names the filter")
def test_a_csv_dataframe_is_the_filter(spark, tmp_path):
    import ambrelon.spark
    texts = [t for t in column(100000, seed=11) if t is not None]
    path = tmp_path / "times.csv"
    with open(path, "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f)
        writer.writerow(["id", "start"])
        writer.writerows(enumerate(texts))
    frame = spark.read.csv(str(path), header=True, ignoreLeadingWhiteSpace=False, ignoreTrailingWhiteSpace=False)
    rows = (frame.select(frame.id.cast("int").alias("id"),
                         ambrelon.spark.convert("start", "7", fraction=3).alias("converted"),
                         ambrelon.spark.to_time("start").alias("time"),
                         ambrelon.spark.why("start").alias("why"))
            .orderBy("id").collect())
    done = subprocess.run([CONVERT, "--csv", "-k", "2", "-f", "7", "--fraction", "3", str(path)],
                          capture_output=True, timeout=120)
    written = list(csv.reader(done.stdout.decode().splitlines()))[1:]
    # Spark's CSV reader gives an empty field as null.
    assert [r.converted for r in rows] == [w[1] or None for w in written]
    assert [r.time for r in rows] == ambrelon.to_time(texts)
    # A reason exactly where a text that is not blank has no time.
    read = ambrelon.to_timedelta(texts)
    assert [r.why is None for r in rows] == [t.strip() == "" or not pd.isna(d) for t, d in zip(texts, read)]
    assert {r.why for r in rows if r.why and "word" in r.why} >= {'a word it does not know: "XYZ"'}


def test_options_are_checked_on_the_driver(spark):
    import ambrelon.spark
    with pytest.raises(ValueError, match='zone must be refuse, keep, drop or utc, not "maybe"'):
        ambrelon.spark.convert("start", zone="maybe")
    frame = spark.createDataFrame([("8 pm",), ("24:00",), (None,)], ["start"])
    assert frame.select(ambrelon.spark.to_timedelta("start").alias("d")).collect() == [
        (datetime.timedelta(hours=20),), (datetime.timedelta(hours=24),), (None,)]
    with pytest.raises(Exception, match="unreadable time"):
        spark.createDataFrame([("soon",)], ["start"]).select(
            ambrelon.spark.convert("start", errors="raise")).collect()
