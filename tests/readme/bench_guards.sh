#!/usr/bin/env bash
# The benchmarks with nothing to measure: each stops before its first
# figure, with a message naming the binary it looked for and status 2, both
# where no build exists (their default path, in a copy of bench/ alone) and
# where the binary named is missing.
#   bench_guards.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/bench" "$work/bench"
cd "$work"  # nowhere near a build
failures=0

expect_refusal() {  # WHAT SCRIPT [ARGUMENT]
  local what=$1 status=0
  shift
  bash "$@" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 2 ] || [ -s "$work/out" ] || ! grep -q "no ambrelon-convert at" "$work/err"; then
    echo "$what: status $status, output '$(cat "$work/out")', message '$(cat "$work/err")'"
    failures=$((failures + 1))
  else
    echo "$what: refused, status 2: $(head -1 "$work/err")"
  fi
}

for script in convert_bench.sh instructions.sh; do
  expect_refusal "$script with no build" "$work/bench/$script"
  expect_refusal "$script with a missing binary" "$work/bench/$script" "$work/no/ambrelon-convert"
done
[ "$failures" -eq 0 ]
