#!/usr/bin/env bash
# Instructions a line, counted by valgrind's callgrind, which counts the
# same on every machine: ambrelon-convert in line mode and in field mode
# (the time as the second of three CSV columns) on the first 100,000
# lines of the benchmark's mix, and tr on the same lines for scale; then
# on distinct texts, none repeated, in English and as other locales write
# them with no locale named, and as ISO timestamps against their times
# alone (bench/distinct_times.py).
#   bash bench/instructions.sh [path/to/ambrelon-convert] [--functions]
set -euo pipefail
convert=${1:-build/native/ambrelon-convert}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lines=100000
awk -f "$(dirname "$0")/times.awk" > "$work/all.txt"
head -n "$lines" "$work/all.txt" > "$work/times.txt"
awk '{ printf "%d,%s,note %d\n", NR, $0, NR % 97 }' "$work/times.txt" > "$work/times.csv"

# Instructions of a whole run with standard input from a file; runs on
# an empty file give start-up, which is not counted against the lines.
count() {
  local input=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" <"$input" >/dev/null 2>"$work/log"
  grep -o 'Collected : [0-9]*' "$work/log" | awk '{print $3}'
}
: > "$work/empty"
per_line() { echo "scale=1; ($1 - $2) / $lines" | bc; }

empty_run=$(count "$work/empty" "$convert" -f 3M)
line_mode=$(count "$work/times.txt" "$convert" -f 3M)
field_mode=$(count "$work/times.csv" "$convert" -f 3M --csv -k 2)
tr_empty=$(count "$work/empty" tr a-z A-Z)
tr_run=$(count "$work/times.txt" tr a-z A-Z)

line=$(per_line "$line_mode" "$empty_run")
field=$(per_line "$field_mode" "$empty_run")
echo "instructions a line, $lines lines of the benchmark's mix:"
echo "  line mode (-f 3M)          $line"
echo "  field mode (--csv -k 2)    $field   ($(echo "scale=3; $field / $line" | bc)x line mode)"
echo "  tr a-z A-Z                 $(per_line "$tr_run" "$tr_empty")"
distinct=86400
/usr/bin/python3 "$(dirname "$0")/distinct_times.py" english "$distinct" > "$work/english.txt"
/usr/bin/python3 "$(dirname "$0")/distinct_times.py" world "$distinct" > "$work/world.txt"
english=$(echo "scale=1; ($(count "$work/english.txt" "$convert" -f 3M) - $empty_run) / $distinct" | bc)
world=$(echo "scale=1; ($(count "$work/world.txt" "$convert" -f 3M) - $empty_run) / $distinct" | bc)
echo "instructions a line, $distinct distinct texts:"
echo "  English 12-hour            $english"
echo "  other locales' forms       $world   ($(echo "scale=2; $world / $english" | bc)x English)"
/usr/bin/python3 "$(dirname "$0")/distinct_times.py" timestamps "$distinct" > "$work/timestamps.txt"
/usr/bin/python3 "$(dirname "$0")/distinct_times.py" times "$distinct" > "$work/plain_times.txt"
stamps=$(echo "scale=1; ($(count "$work/timestamps.txt" "$convert" -f 3M --date keep) - $empty_run) / $distinct" | bc)
plain=$(echo "scale=1; ($(count "$work/plain_times.txt" "$convert" -f 3M) - $empty_run) / $distinct" | bc)
echo "  HH:MM:SS                   $plain"
echo "  ISO timestamps (--date keep) $stamps   ($(echo "scale=2; $stamps / $plain" | bc)x the times alone)"
if [ "${2:-}" = "--functions" ]; then
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$convert" -f 3M <"$work/times.txt" >/dev/null 2>&1
  callgrind_annotate "$work/out" 2>/dev/null | grep -E '^ *[0-9,]+ \(' | head -15
fi
