#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60) from its starting corpus.
# A crash or a failed property fails the run and leaves the input that
# caused it in the log, as hex.
#   bash scripts/fuzz.sh [SECONDS]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j"$(nproc)" >/dev/null || exit 1

failed=0
for target in number time answer text api records locale filter; do
  work=build/fuzz/run-$target
  rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts"
  cp fuzz/corpus/$target/* "$work/corpus/"
  dict=()
  [ -f fuzz/dict/$target.dict ] && dict=(-dict=fuzz/dict/$target.dict)
  log=$work/fuzz.log
  build/fuzz/fuzz/fuzz_$target "$work/corpus" "${dict[@]}" -max_total_time="$seconds" \
    -artifact_prefix="$work/artifacts/" -print_final_stats=1 >"$log" 2>&1
  status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$target: ${runs:-?} executions, no failure"
  else
    failed=$((failed + 1))
    echo "fuzz_$target: FAILED after ${runs:-?} executions"
    grep -E 'property failed|ERROR: |runtime error|SUMMARY' "$log" | head -20
    for artifact in "$work"/artifacts/*; do
      [ -f "$artifact" ] && { echo "reproducer $artifact:"; od -A d -t x1 "$artifact" | head -20; }
    done
  fi
done
[ "$failed" -eq 0 ]
