#!/usr/bin/env bash
# The npm package's converter (WebAssembly in Node) against the native
# filter with one thread, in one run, on a million distinct log times:
# each the best of five, interleaved. Both convert the file to /dev/null:
# the filter as a process, the package with convertFileSync, which reads
# the file into the module's memory and writes from it. Node's own
# start-up is not counted: the package is loaded once, and its first
# round, which compiles the module's hot code, is shown apart. The
# filter's time is its process's, from this shell: a fork of Node's own
# large process would leave each page Node then writes to fault once
# more, a cost of the measuring, not of either converter.
# Then ConvertStream on the file held in memory, whose output is new
# memory for each block it gives, and the page's weight, gzipped, as a
# static host sends it.
#   bash bench/wasm_bench.sh   (after the native and wasm presets are built)
set -euo pipefail
cd "$(dirname "$0")/.."
convert=build/native/ambrelon-convert
package=$PWD/build/wasm/npm
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 bench/distinct_times.py logs 1000000 > "$work/logs.txt"

# Node asks for a round of the filter with a line "native" and waits,
# blocked, for its start and end; any other line it writes is the result.
coproc NODE {
  node --input-type=module -e "
    import { readFileSync, readSync, writeSync } from 'node:fs';
    const { ConvertStream, convertFileSync } = await import('$package/node.js');
    function wasm() {
      const start = performance.now();
      convertFileSync('$work/logs.txt', '/dev/null', { format: '3M' });
      return performance.now() - start;
    }
    const data = readFileSync('$work/logs.txt');
    async function stream() {
      const start = performance.now();
      const stream = new ConvertStream({ format: '3M', onMessage() {} });
      const writer = stream.writable.getWriter();
      const reader = stream.readable.getReader();
      const drained = (async () => { while (!(await reader.read()).done); })();
      for (let at = 0; at < data.length; at += 1 << 20) await writer.write(data.subarray(at, at + (1 << 20)));
      await writer.close();
      await drained;
      return performance.now() - start;
    }
    const answer = Buffer.alloc(64);
    function native() {
      writeSync(1, 'native\n');
      const [start, end] = answer.toString('latin1', 0, readSync(0, answer)).trim().split(' ').map(Number);
      return (end - start) * 1000;
    }
    const first = wasm();
    let bestWasm = Infinity, bestNative = Infinity, bestStream = Infinity;
    for (let round = 0; round < 5; ++round) {
      bestNative = Math.min(bestNative, native());
      bestWasm = Math.min(bestWasm, wasm());
    }
    for (let round = 0; round < 5; ++round) bestStream = Math.min(bestStream, await stream());
    writeSync(1, [
      'lines:                 1000000 distinct (HH:MM:SS.ffffff)',
      'native, -j 1:          ' + bestNative.toFixed(1) + ' ms',
      'WebAssembly in Node:   ' + bestWasm.toFixed(1) + ' ms (first round ' + first.toFixed(1) + ' ms)',
      'WebAssembly / native:  ' + (bestWasm / bestNative).toFixed(2) + 'x',
      'ConvertStream:         ' + bestStream.toFixed(1) + ' ms, from memory',
    ].join('\n') + '\n');
  "
}
node=$NODE_PID
while IFS= read -r line <&"${NODE[0]}"; do
  if [[ $line == native ]]; then
    start=$EPOCHREALTIME
    "$convert" -f 3M -j 1 "$work/logs.txt" > /dev/null
    echo "$start $EPOCHREALTIME" >&"${NODE[1]}"
  else
    echo "$line"
  fi
done
wait "$node"
echo "the page, gzipped:      $(gzip -9 -c build/wasm/web/index.html | wc -c) bytes (build/wasm/web/index.html)"
