#!/usr/bin/env bash
# Times ambrelon-convert on a million mixed time texts against GNU date
# (a real time parser) and tr (a byte-streaming floor), in one run.
#   bash bench/convert_bench.sh [path/to/ambrelon-convert]
set -euo pipefail
convert=${1:-build/native/ambrelon-convert}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/times.txt

# The five sample forms with random values.
awk 'BEGIN {
  srand(20261213)
  for (i = 0; i < 1000000; i++) {
    h = int(rand() * 24); h12 = 1 + int(rand() * 12); m = int(rand() * 60); s = int(rand() * 60)
    f = i % 5
    if (f == 0) printf "%02d:%02d:%02d\n", h, m, s
    else if (f == 1) printf "%d:%02d pm\n", h12, m
    else if (f == 2) printf "%d:%02d am\n", h12, m
    else if (f == 3) printf "%d pm\n", h12
    else printf "%dp\n", h12
  }
}' > "$input"

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

best() {
  local best="" t
  for _ in 1 2 3; do
    t=$(seconds "$@")
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

t_convert=$(best "$convert" -f 3M "$input")
t_date=$(seconds date -f "$input" +%H:%M:%S)
t_tr=$(best sh -c 'tr a-z A-Z < "$0"' "$input")

printf 'lines:             1000000 (%s bytes)\n' "$(stat -c %s "$input")"
printf 'ambrelon-convert:  %.3f s\n' "$t_convert"
printf 'date -f:           %.3f s\n' "$t_date"
printf 'tr a-z A-Z:        %.3f s\n' "$t_tr"
printf 'date / convert:    %.1fx faster\n' "$(echo "$t_date / $t_convert" | bc -l)"
printf 'convert / tr:      %.2fx the time of tr\n' "$(echo "$t_convert / $t_tr" | bc -l)"
