#!/usr/bin/env bash
# The page on a CSV file of about 1 GB in headless Chromium, with two Web
# Workers, against ambrelon-convert -j 1 on the same file, in one run
# (bench/page_bench.mjs), a distinct microsecond of the day on each row,
# where the filter's memo cannot help, as the second column: of three
# (wide: id, a 24-hour time, a note; the filter copies most bytes) or of
# two (dense: id, a 12-hour time; most bytes are converted).
#   bash bench/page_bench.sh [MB [WORKERS [ROUNDS [wide|dense]]]]
# after the native and wasm presets are built and tests/web has its
# packages (npm ci there, as scripts/page-tests.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1000}
workers=${2:-2}
rounds=${3:-3}
shape=${4:-wide}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v bytes=$((size * 1000000)) -v shape="$shape" 'BEGIN {
  print shape == "dense" ? "id,time" : "id,time,note"
  for (i = 0; written < bytes; i++) {
    m = (i * 7919 + 12345) % 86400000000
    if (shape == "dense") {
      row = sprintf("%d,%d:%02d:%02d.%06d %s", i % 1000, int(m / 3600000000) % 12 + 1, int(m / 60000000) % 60,
                    int(m / 1000000) % 60, m % 1000000, m < 43200000000 ? "am" : "pm")
    } else {
      row = sprintf("%d,%02d:%02d:%02d.%06d,note %d", i, int(m / 3600000000), int(m / 60000000) % 60,
                    int(m / 1000000) % 60, m % 1000000, i % 97)
    }
    print row
    written += length(row) + 1
  }
}' > "$work/big.csv"
node bench/page_bench.mjs build/wasm/web/index.html build/native/ambrelon-convert "$work/big.csv" "$workers" "$rounds"
