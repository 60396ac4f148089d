#!/usr/bin/env bash
# Instructions a line, counted by valgrind's callgrind, which counts the
# same on every machine: ambrelon-convert on files it makes, each against
# tr a-z A-Z on the same file for scale. First the benchmark's mix (its
# texts repeat, so the run's memo answers most), in line mode and in field
# mode; then distinct texts, none repeated (bench/distinct_times.py):
# English 12-hour times and log times with fractions, each also with
# --fraction 3, a CSV file of three fields with one converted, the general
# forms, other locales' forms against English ones, and ISO timestamps
# against their times alone, with --date iso too, syslog's and ctime's
# timestamps against ISO ones, and US timestamps with --date iso against
# --date keep; the English times with a locale named for
# reading (Korean, English) and for writing; English 12-hour times that
# partly repeat, 100,000 draws from the 86,400 seconds of a day, too many
# distinct for the memo to pay. Last the library's calls in
# bench/core_bench's line mode, less its loop's own: the one-call
# ConvertTime on the texts of its BM_ConvertTime (instructions a call,
# beside its time) and on the distinct English times, against
# TimeConverter::ConvertTo on those.
#   bash bench/instructions.sh [path/to/ambrelon-convert] [--functions]
set -euo pipefail
here=$(dirname "$0")
convert=${1:-$here/../build/native/ambrelon-convert}
core_bench=$(dirname "$convert")/bench/core_bench
# Without the filter or the counter every row would be a blank from a
# failure: stop before the first one, with the status of a wrong call.
if [ ! -x "$convert" ]; then
  echo "instructions: no ambrelon-convert at $convert" >&2
  echo "  build it (cmake --preset native && cmake --build --preset native) or name it" >&2
  exit 2
fi
for tool in valgrind bc awk /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "instructions: $tool is not installed" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions of a whole run with standard input from a file, less those
# of the same run on an empty file (start-up), a line.
count() {
  local input=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" <"$input" >/dev/null 2>"$work/log"
  grep -o 'Collected : [0-9]*' "$work/log" | awk '{print $3}'
}
: > "$work/empty"
per_line() {
  local input=$1
  shift
  local lines full empty
  lines=$(wc -l <"$input")
  full=$(count "$input" "$@")
  empty=$(count "$work/empty" "$@")
  echo "scale=1; ($full - $empty) / $lines" | bc
}

# One row: ambrelon-convert with the options on the file, tr on it, and
# the ratio of the two.
row() {
  local name=$1 input=$2
  shift 2
  local ours theirs
  ours=$(per_line "$input" "$convert" "$@")
  theirs=$(per_line "$input" tr a-z A-Z)
  printf '  %-40s %8s %8s %6sx\n' "$name" "$ours" "$theirs" "$(echo "scale=2; $ours / $theirs" | bc)"
  last=$ours
}

awk -f "$here/times.awk" > "$work/all.txt"
head -n 100000 "$work/all.txt" > "$work/mix.txt"
awk '{ printf "%d,%s,note %d\n", NR, $0, NR % 97 }' "$work/mix.txt" > "$work/mix.csv"
for kind in english logs world timestamps syslog ctime times general; do
  /usr/bin/python3 "$here/distinct_times.py" "$kind" 100000 > "$work/$kind.txt"
done
awk '{ printf "%d,\"%s\",note %d\n", NR, $0, NR % 97 }' "$work/english.txt" > "$work/english.csv"
/usr/bin/python3 -c '
import random
rng = random.Random(20270104)
for s in (rng.randrange(86400) for _ in range(100000)):
    print(f"{s // 3600 % 12 or 12}:{s // 60 % 60:02}:{s % 60:02}", "pm" if s >= 43200 else "am")
' > "$work/drawn.txt"
# US timestamps, M/D/YYYY h:mm AM, as spreadsheets export them.
/usr/bin/python3 -c '
import datetime, random
rng = random.Random(49)
for _ in range(100000):
    t = datetime.datetime(1970, 1, 1) + datetime.timedelta(minutes=rng.randrange(100 * 525960))
    print(f"{t.month}/{t.day}/{t.year} {t.hour % 12 or 12}:{t.minute:02} {t:%p}")
' > "$work/us_dated.txt"
# The same times with Spanish's day periods, as ICU writes them (U+00A0)
# and as they are typed (spaces).
awk '{ sub(/ am$/, " a. m."); sub(/ pm$/, " p. m."); print }' "$work/english.txt" > "$work/spanish_typed.txt"
awk '{ gsub(/ /, "\302\240"); print }' "$work/spanish_typed.txt" > "$work/spanish.txt"

printf '  %-40s %8s %8s %7s\n' "file (options)" "ambrelon" "tr" "ratio"
row "mix (-f 3M)" "$work/mix.txt" -f 3M
mix=$last
row "mix, field mode (--csv -k 2)" "$work/mix.csv" -f 3M --csv -k 2
row "distinct H:MM:SS am/pm" "$work/english.txt" -f 3M
english=$last
row "the same with --fraction 3" "$work/english.txt" -f 3M --fraction 3
english_fraction=$last
row "the same with --locale ko" "$work/english.txt" -f 3M --locale ko
korean=$last
row "the same with --locale en" "$work/english.txt" -f 3M --locale en
in_english=$last
row "the same with --output-locale ko" "$work/english.txt" -f 3M --output-locale ko
row "distinct HH:MM:SS.ffffff" "$work/logs.txt" -f 3M
logs=$last
row "the same with --fraction 3" "$work/logs.txt" -f 3M --fraction 3
logs_fraction=$last
row "distinct CSV (--csv -k 2)" "$work/english.csv" -f 3M --csv -k 2
row "general forms (--zone keep)" "$work/general.txt" -f 3M --zone keep
# Syslog's timestamps, a month's name and a day before each time, against ISO ones.
row "syslog timestamps (--date keep)" "$work/syslog.txt" -f 3M --date keep
syslog=$last
row "other locales' forms" "$work/world.txt" -f 3M
world=$last
row "distinct H:MM:SS p.\u00a0m." "$work/spanish.txt" -f 3M
spanish=$last
row "the same typed with spaces" "$work/spanish_typed.txt" -f 3M
spanish_typed=$last
row "the same with --locale es" "$work/spanish.txt" -f 3M --locale es
spanish_es=$last
row "typed with spaces, --locale es" "$work/spanish_typed.txt" -f 3M --locale es
spanish_typed_es=$last
row "HH:MM:SS" "$work/times.txt" -f 3M
times=$last
row "ISO timestamps (--date keep)" "$work/timestamps.txt" -f 3M --date keep
stamps=$last
row "H:MM:SS am/pm drawn from a day's seconds" "$work/drawn.txt" -f 3M
# ctime's timestamps, a weekday before the date and its year after the time.
row "ctime timestamps (--date keep)" "$work/ctime.txt" -f 3M --date keep
ctime=$last
# Dates read for their meaning against dates copied.
row "ISO timestamps (--date iso)" "$work/timestamps.txt" -f 3M --date iso
stamps_iso=$last
row "M/D/YYYY h:mm AM (--date keep)" "$work/us_dated.txt" -f 3M --date keep
us_keep=$last
row "the same with --date iso --date-order mdy" "$work/us_dated.txt" -f 3M --date iso --date-order mdy
us_iso=$last
ratio() { echo "scale=2; $1 / $2" | bc; }
echo "  --fraction 3 against none: $(ratio "$english_fraction" "$english")x on H:MM:SS am/pm," \
  "$(ratio "$logs_fraction" "$logs")x on HH:MM:SS.ffffff"
echo "  --locale ko against none: $(ratio "$korean" "$english")x, --locale en: $(ratio "$in_english" "$english")x"
echo "  other locales' forms against English: $(ratio "$world" "$english")x"
echo "  Spanish day periods typed with spaces against U+00A0: $(ratio "$spanish_typed" "$spanish")x," \
  "$(ratio "$spanish_typed_es" "$spanish_es")x with --locale es"
echo "  ISO timestamps against their times alone: $(ratio "$stamps" "$times")x"
echo "  syslog timestamps against ISO ones: $(ratio "$syslog" "$stamps")x"
echo "  ctime timestamps against ISO ones: $(ratio "$ctime" "$stamps")x"
echo "  --date iso against --date keep: $(ratio "$stamps_iso" "$stamps")x on ISO timestamps," \
  "$(ratio "$us_iso" "$us_keep")x on M/D/YYYY h:mm AM with --date-order mdy"
echo "  (the mix: $mix a line)"

# The library's calls, a text a line, each line's result written out: the
# instructions a line less those of copying the line alone.
calls() {
  local name=$1 input=$2 mode=$3
  last=$(echo "scale=1; $(per_line "$input" "$core_bench" --each-line="$mode") - \
    $(per_line "$input" "$core_bench" --each-line=copy)" | bc)
  printf '  %-40s %8s\n' "$name" "$last"
}
if [ -x "$core_bench" ]; then
  for _ in $(seq 20000); do printf '00:00:00\n8:00 pm\n8:56 am\n12 pm\n3p\n'; done > "$work/samples.txt"
  printf '  %-40s %8s\n' "library call (texts)" "a call"
  calls "ConvertTime (BM_ConvertTime's)" "$work/samples.txt" one-call
  calls "ConvertTime (distinct H:MM:SS am/pm)" "$work/english.txt" one-call
  one_call=$last
  calls "TimeConverter::ConvertTo (the same)" "$work/english.txt" converter
  echo "  ConvertTime against TimeConverter::ConvertTo: $(ratio "$one_call" "$last")x"
fi
if [ "${2:-}" = "--functions" ]; then
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$convert" -f 3M <"$work/mix.txt" >/dev/null 2>&1
  callgrind_annotate "$work/out" 2>/dev/null | grep -E '^ *[0-9,]+ \(' | head -15
fi
