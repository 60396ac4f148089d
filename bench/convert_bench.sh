#!/usr/bin/env bash
# Times ambrelon-convert on a million mixed time texts against GNU date
# (a real time parser) and tr (a byte-streaming floor), and its field mode
# on the same times in a CSV column, in one run; then on a 1 GiB file of
# distinct times with 1 thread and with 2.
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

# A file of 1 GiB, every line a distinct microsecond of the day (7919 is
# prime to the day's 86,400,000,000 microseconds), on 1 thread and on 2,
# the runs interleaved, best of 5; cat and tr read it for scale. Peak
# memory is the process's own (its heap and stacks: the file is read, not
# mapped), as GNU time reports it.
big=$work/big.txt
awk 'BEGIN {
  for (i = 0; i < 67108864; i++) {
    m = (i * 7919 + 12345) % 86400000000
    printf "%02d:%02d:%02d.%06d\n", int(m / 3600000000), int(m / 60000000) % 60, int(m / 1000000) % 60, m % 1000000
  }
}' > "$big"
once() { local t; t=$({ TIMEFORMAT=%3R; time "$@" > /dev/null 2>&1; } 2>&1); echo "$t"; }
best1="" best2=""
for _ in 1 2 3 4 5; do
  t=$(once "$convert" -f 3M -j 1 "$big")
  if [ -z "$best1" ] || [ "$(echo "$t < $best1" | bc -l)" = 1 ]; then best1=$t; fi
  t=$(once "$convert" -f 3M -j 2 "$big")
  if [ -z "$best2" ] || [ "$(echo "$t < $best2" | bc -l)" = 1 ]; then best2=$t; fi
done
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
printf 'distinct 1 GiB:    %s bytes, %s lines\n' "$(stat -c %s "$big")" "$(wc -l < "$big")"
printf 'cat:               %.3f s\n' "$(once cat "$big")"
printf 'tr a-z A-Z:        %.3f s\n' "$(once from_file "$big" tr a-z A-Z)"
printf '1 thread:          %.3f s, peak %s KiB\n' "$best1" "$(peak "$convert" -f 3M -j 1 "$big")"
printf '2 threads:         %.3f s, peak %s KiB\n' "$best2" "$(peak "$convert" -f 3M -j 2 "$big")"
printf '2 threads / 1:     %.2f of the time\n' "$(echo "$best2 / $best1" | bc -l)"
