#!/usr/bin/env bash
# convertMany (the npm package, WebAssembly in Node) on the million mixed
# times of bench/times.awk, held as an array of strings, against the native
# filter with one thread on the same times as a file, and against date-fns
# (as bench/npm_bench/package-lock.json pins it), which reads them with the
# four forms they come in tried in turn: in one run, each side in a Node
# of its own, so that its peak resident memory is its own. The filter's
# time is its whole process's, best of five; convertMany's the best of
# five rounds after a first, shown apart; date-fns' one round.
#   bash bench/npm_bench.sh   (after the native and wasm presets are built)
set -euo pipefail
cd "$(dirname "$0")/.."
convert=build/native/ambrelon-convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -f bench/times.awk > "$work/times.txt"
(cd bench/npm_bench && npm ci --no-audit --no-fund --loglevel=error)

native=
for _ in 1 2 3 4 5; do
  start=$EPOCHREALTIME
  "$convert" -f 3M -j 1 "$work/times.txt" > "$work/native.txt"
  took=$(echo "($EPOCHREALTIME - $start) * 1000" | bc -l)
  if [ -z "$native" ] || [ "$(echo "$took < $native" | bc -l)" = 1 ]; then native=$took; fi
done
node bench/npm_bench.mjs ambrelon "$work/times.txt" 6 > "$work/ambrelon.json"
node bench/npm_bench.mjs date-fns "$work/times.txt" 1 > "$work/date-fns.json"

node --input-type=module -e "
  import { readFileSync } from 'node:fs';
  const [native, ambrelonFile, dateFnsFile, lines] = process.argv.slice(1);
  const ambrelon = JSON.parse(readFileSync(ambrelonFile, 'utf8'));
  const dateFns = JSON.parse(readFileSync(dateFnsFile, 'utf8'));
  const count = Number(lines);
  const best = Math.min(...ambrelon.times.slice(1));
  const perText = (ms) => ((ms * 1e6) / count).toFixed(1) + ' ns a text';
  const mb = (bytes) => (bytes / 1e6).toFixed(0) + ' MB';
  console.log([
    'texts:                    ' + count + ' (bench/times.awk), ' + ambrelon.read + ' read by convertMany, ' + dateFns.read + ' by date-fns',
    'native filter, -j 1:      ' + Number(native).toFixed(1) + ' ms, ' + perText(Number(native)),
    'convertMany:              ' + best.toFixed(1) + ' ms, ' + perText(best) + ' (first round ' + ambrelon.times[0].toFixed(1) + ' ms), peak ' + mb(ambrelon.firstRss) + ' resident after one round, ' + mb(ambrelon.maxRss) + ' after all',
    'date-fns parse, format:   ' + dateFns.times[0].toFixed(1) + ' ms, ' + perText(dateFns.times[0]) + ', peak ' + mb(dateFns.firstRss) + ' resident',
    'convertMany / native:     ' + (best / Number(native)).toFixed(2) + 'x',
    'date-fns / convertMany:   ' + (dateFns.times[0] / best).toFixed(1) + 'x',
  ].join('\n'));
" "$native" "$work/ambrelon.json" "$work/date-fns.json" "$(wc -l < "$work/times.txt")"
