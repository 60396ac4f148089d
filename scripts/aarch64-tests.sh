#!/usr/bin/env bash
# The 64-bit ARM build under qemu-user: its unit tests, and ambrelon-convert
# on the benchmark's million lines, byte for byte what the x86 build writes.
# Needs the native and the linux-aarch64 presets built.
set -euo pipefail
cd "$(dirname "$0")/.."

ctest --preset linux-aarch64

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -f bench/times.awk > "$work/times.txt"
# Some lines the exact reading and the number reader take other roads on.
printf '0000000008:30\n99999999999\n 8:00 pm\n12:30\n\n8 XYZ\n' >> "$work/times.txt"
awk '{ printf "%d,%s,x\n", NR, $0 }' "$work/times.txt" > "$work/times.csv"

native=build/native/ambrelon-convert
arm=(qemu-aarch64 -L /usr/aarch64-linux-gnu build/linux-aarch64/ambrelon-convert)
failed=0
for args in "-f 3M" "-f 7 --exact" "-f 2.5000000000000001m" "--csv -k 2 -f 6"; do
  input=$work/times.txt
  [[ $args == *--csv* ]] && input=$work/times.csv
  # shellcheck disable=SC2086
  "$native" $args "$input" > "$work/x86.out" 2> "$work/x86.err" || true
  # shellcheck disable=SC2086
  "${arm[@]}" $args "$input" > "$work/arm.out" 2> "$work/arm.err" || true
  if cmp -s "$work/x86.out" "$work/arm.out" && cmp -s "$work/x86.err" "$work/arm.err"; then
    echo "ambrelon-convert $args: aarch64 output identical ($(wc -l < "$work/arm.out") lines)"
  else
    echo "ambrelon-convert $args: aarch64 output differs"
    failed=1
  fi
done
exit "$failed"
