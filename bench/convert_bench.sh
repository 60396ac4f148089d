#!/usr/bin/env bash
# Times ambrelon-convert on a million mixed time texts against GNU date
# (a real time parser) and tr (a byte-streaming floor), and its field mode
# on the same times in a CSV column, in one run.
#   bash bench/convert_bench.sh [path/to/ambrelon-convert]
set -euo pipefail
convert=${1:-build/native/ambrelon-convert}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/times.txt

awk -f "$(dirname "$0")/times.awk" > "$input"

# The same times as the second of three CSV columns, for field mode.
csv=$work/times.csv
awk '{ printf "%d,%s,note %d\n", NR, $0, NR % 97 }' "$input" > "$csv"

# Wall seconds per run of a command over RUNS runs, as bash's own timer
# measures it (no helper process inside the measurement).
per_run() {
  local runs=$1 total
  shift
  total=$({ TIMEFORMAT=%3R; time for ((i = 0; i < runs; i++)); do "$@" > /dev/null 2>&1 || true; done; } 2>&1)
  echo "$total / $runs" | bc -l
}

# Runs a command with its standard input from a file.
from_file() { "${@:2}" < "$1"; }

best() {
  local best="" t
  for _ in 1 2 3; do
    t=$(per_run 10 "$@")
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

t_convert=$(best "$convert" -f 3M "$input")
t_fields=$(best "$convert" -f 3M --csv -k 2 "$csv")
t_date=$(per_run 1 date -f "$input" +%H:%M:%S)
t_tr=$(best from_file "$input" tr a-z A-Z)

printf 'lines:             1000000 (%s bytes)\n' "$(stat -c %s "$input")"
printf 'ambrelon-convert:  %.3f s\n' "$t_convert"
printf 'field mode (CSV):  %.3f s\n' "$t_fields"
printf 'date -f:           %.3f s\n' "$t_date"
printf 'tr a-z A-Z:        %.3f s\n' "$t_tr"
printf 'date / convert:    %.1fx faster\n' "$(echo "$t_date / $t_convert" | bc -l)"
printf 'convert / tr:      %.2fx the time of tr\n' "$(echo "$t_convert / $t_tr" | bc -l)"
printf 'fields / lines:    %.2fx the time of line mode\n' "$(echo "$t_fields / $t_convert" | bc -l)"
