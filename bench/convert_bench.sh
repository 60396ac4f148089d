#!/usr/bin/env bash
# Times ambrelon-convert on a million mixed time texts against GNU date
# (a real time parser) and tr (a byte-streaming floor), and its field mode
# on the same times in a CSV column, in one run; then on a 1 GiB file of
# distinct times with 1 thread and with 2; then the default thread count
# against one thread on files of 8 to 512 MiB, and the threads' gain on a
# quoted CSV file of 512 MiB against its unquoted twin.
#   bash bench/convert_bench.sh [path/to/ambrelon-convert]
set -euo pipefail
shopt -s inherit_errexit
convert=${1:-$(dirname "$0")/../build/native/ambrelon-convert}
# Without the filter, or a tool the runs need, every figure would time a
# failure: stop before the first one, with the status of a wrong call.
if [ ! -x "$convert" ]; then
  echo "convert_bench: no ambrelon-convert at $convert" >&2
  echo "  build it (cmake --preset native && cmake --build --preset native) or name it" >&2
  exit 2
fi
for tool in awk bc date tr; do
  command -v "$tool" >/dev/null || { echo "convert_bench: $tool is not installed" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
exec 3>&2  # for messages from within timed commands, whose stderr is the timer's
input=$work/times.txt

awk -f "$(dirname "$0")/times.awk" > "$input"

# The same times as the second of three CSV columns, for field mode.
csv=$work/times.csv
awk '{ printf "%d,%s,note %d\n", NR, $0, NR % 97 }' "$input" > "$csv"

# Runs a command, its output dropped. A status over 1 (1: some texts were
# unreadable) ends the bench: its figure would time a failure.
checked() {
  local status=0
  "$@" > /dev/null 2>&1 || status=$?
  if [ "$status" -gt 1 ]; then
    echo "convert_bench: status $status from $*" >&3
    exit 1
  fi
}

# Wall seconds per run of a command over RUNS runs, as bash's own timer
# measures it (no helper process inside the measurement).
per_run() {
  local runs=$1 total
  shift
  total=$({ TIMEFORMAT=%3R; time for ((i = 0; i < runs; i++)); do checked "$@"; done; } 2>&1)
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
once() { local t; t=$({ TIMEFORMAT=%3R; time checked "$@"; } 2>&1); echo "$t"; }

# The best of 5 wall seconds of the filter with OPTIONS on FILE, for each
# thread count after them in turn (default: none given), the runs
# interleaved, so that a load that comes and goes weighs on each alike.
#   interleaved FILE "OPTIONS" 1 2 default  -> "0.190 0.101 0.102"
interleaved() {
  local file=$1 options=$2 t i j
  shift 2
  local -a best=() threads
  for _ in 1 2 3 4 5; do
    i=0
    for j in "$@"; do
      threads=()
      [ "$j" = default ] || threads=(-j "$j")
      # shellcheck disable=SC2086  # the options are words
      t=$(once "$convert" $options "${threads[@]}" "$file")
      if [ -z "${best[i]:-}" ] || [ "$(echo "$t < ${best[i]}" | bc -l)" = 1 ]; then best[i]=$t; fi
      i=$((i + 1))
    done
  done
  echo "${best[*]}"
}

read -r best1 best2 <<< "$(interleaved "$big" "-f 3M" 1 2)"
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
printf 'distinct 1 GiB:    %s bytes, %s lines\n' "$(stat -c %s "$big")" "$(wc -l < "$big")"
printf 'cat:               %.3f s\n' "$(once cat "$big")"
printf 'tr a-z A-Z:        %.3f s\n' "$(once from_file "$big" tr a-z A-Z)"
printf '1 thread:          %.3f s, peak %s KiB\n' "$best1" "$(peak "$convert" -f 3M -j 1 "$big")"
printf '2 threads:         %.3f s, peak %s KiB\n' "$best2" "$(peak "$convert" -f 3M -j 2 "$big")"
printf '2 threads / 1:     %.2f of the time\n' "$(echo "$best2 / $best1" | bc -l)"

# The default thread count against one thread on the first 8, 16, 64 and
# 512 MiB of the same times (16 bytes a line): never slower, within 5%.
printf 'default threads against -j 1, best of 5, interleaved (at most 1.05x):\n'
for mib in 8 16 64 512; do
  part=$work/times-$mib.txt
  head -n $((mib << 16)) "$big" > "$part"
  read -r alone chosen <<< "$(interleaved "$part" "-f 3M" 1 default)"
  ratio=$(echo "$chosen / $alone" | bc -l)
  verdict=$([ "$(echo "$ratio <= 1.05" | bc -l)" = 1 ] && echo within || echo OVER)
  printf '  %3d MiB:          -j 1 %.3f s, default %.3f s: %.3fx (%s)\n' "$mib" "$alone" "$chosen" "$ratio" "$verdict"
  rm -f "$part"
done
rm -f "$big"

# A CSV file of 512 MiB whose fields are quoted, the second a time, the
# third holding a comma and, every 50th record, a line break; and its
# twin without quotes, commas or line breaks in fields. Record bounds in
# quoted CSV depend on every quote before them: the threads' gain on it
# against the twin's tells what finding them costs.
csv_of() {
  awk -v quoted="$1" -v bytes=$((512 << 20)) 'BEGIN {
    for (i = 0; size < bytes; i++) {
      m = (i * 7919 + 12345) % 86400000000
      t = sprintf("%02d:%02d:%02d.%06d", int(m / 3600000000), int(m / 60000000) % 60, int(m / 1000000) % 60, m % 1000000)
      if (quoted) line = sprintf("%d,\"%s\",\"note, %d%s\"\n", i, t, i % 97, i % 50 ? "" : "\nsecond line")
      else line = sprintf("%d,%s,note %d%s\n", i, t, i % 97, i % 50 ? "" : " second line")
      printf "%s", line
      size += length(line)
    }
  }'
}
quoted=$work/quoted.csv plain=$work/plain.csv
csv_of 1 > "$quoted"
csv_of 0 > "$plain"
read -r q1 q2 qd <<< "$(interleaved "$quoted" "--csv -k 2 -f 3M" 1 2 default)"
read -r p1 p2 pd <<< "$(interleaved "$plain" "--csv -k 2 -f 3M" 1 2 default)"
gain() { echo "$1 / $2 - 1" | bc -l; }
printf 'quoted CSV:        %s bytes: -j 1 %.3f s, -j 2 %.3f s, default %.3f s\n' "$(stat -c %s "$quoted")" "$q1" "$q2" "$qd"
printf 'unquoted twin:     %s bytes: -j 1 %.3f s, -j 2 %.3f s, default %.3f s\n' "$(stat -c %s "$plain")" "$p1" "$p2" "$pd"
printf 'gain of -j 2:      t(-j 1) / t(-j 2) - 1: quoted %.3f, unquoted %.3f\n' "$(gain "$q1" "$q2")" "$(gain "$p1" "$p2")"
printf 'quoted / unquoted: %.2f of the gain (at least 0.9)\n' "$(echo "$(gain "$q1" "$q2") / $(gain "$p1" "$p2")" | bc -l)"
