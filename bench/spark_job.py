"""A Spark job through Ambrelon's UDFs: COUNT distinct log times in a CSV
file, converted on a local Spark (local[2]) and checked row for row
against the filter's output on the same file, with both times printed.

    PYTHONPATH=build/native/python PYSPARK_PYTHON=build/python-current/bin/python \\
        build/python-current/bin/python bench/spark_job.py [build/native/ambrelon-convert] [COUNT]
"""

import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    convert = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "native", "ambrelon-convert")
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10_000_000
    os.environ.setdefault("PYSPARK_PYTHON", sys.executable)
    from pyspark.sql import SparkSession
    import pyspark.sql.functions as F

    import ambrelon.spark

    with tempfile.TemporaryDirectory() as work:
        texts = os.path.join(work, "times.csv")
        with open(texts, "w") as out:
            out.write("start\n")
            out.flush()
            subprocess.run([sys.executable, os.path.join(HERE, "distinct_times.py"), "logs", str(count)],
                           stdout=out, check=True)
        start = time.perf_counter()
        filtered = os.path.join(work, "filtered.csv")
        with open(filtered, "wb") as out:
            subprocess.run([convert, "--csv", "--header", "-k", "1", "-f", "3M", texts], stdout=out, check=True)
        t_filter = time.perf_counter() - start

        spark = (SparkSession.builder.master("local[2]").config("spark.driver.bindAddress", "127.0.0.1")
                 .config("spark.driver.host", "127.0.0.1").config("spark.ui.enabled", "false")
                 .config("spark.local.dir", work).config("spark.driver.memory", "4g").getOrCreate())
        spark.sparkContext.setLogLevel("ERROR")
        try:
            start = time.perf_counter()
            frame = spark.read.csv(texts, header=True).withColumn("row", F.monotonically_increasing_id())
            converted = frame.select("row", ambrelon.spark.convert("start", "3M").alias("converted"))
            out = os.path.join(work, "spark")
            converted.orderBy("row").select("converted").write.csv(out, header=False, emptyValue="")
            t_spark = time.perf_counter() - start
        finally:
            spark.stop()
        spark_lines = subprocess.run(f"cat {out}/part-*.csv", shell=True, capture_output=True,
                                     check=True).stdout.splitlines()
        with open(filtered, "rb") as f:
            filter_lines = f.read().splitlines()[1:]
        differ = sum(a != b for a, b in zip(spark_lines, filter_lines)) + abs(len(spark_lines) - len(filter_lines))
        print(f"{count} distinct times: the filter {t_filter:.2f} s on all threads, "
              f"Spark local[2] through ambrelon.spark.convert {t_spark:.2f} s; rows that differ: {differ}")
        if differ:
            sys.exit(1)


if __name__ == "__main__":
    main()
