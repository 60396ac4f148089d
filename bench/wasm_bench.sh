#!/usr/bin/env bash
# The npm package's converter (WebAssembly in Node) against the native
# filter with one thread, in one run, on a million distinct log times:
# each the best of five, interleaved. Node's own start-up is not counted:
# the package is loaded once, and each round converts the file from memory
# through ConvertStream; the first round, which compiles the module's hot
# code, is shown apart. The filter's time is its process's, from Node.
# Then the page's weight, gzipped, as a static host sends it.
#   bash bench/wasm_bench.sh   (after the native and wasm presets are built)
set -euo pipefail
cd "$(dirname "$0")/.."
convert=build/native/ambrelon-convert
package=$PWD/build/wasm/npm
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 bench/distinct_times.py logs 1000000 > "$work/logs.txt"

node --input-type=module -e "
  import { readFileSync } from 'node:fs';
  import { spawnSync } from 'node:child_process';
  const { ConvertStream } = await import('$package/index.js');
  const data = readFileSync('$work/logs.txt');
  async function wasm() {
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
  // The filter as a process of its own, writing nowhere, as the shell runs it.
  function native() {
    const start = performance.now();
    spawnSync('$convert', ['-f', '3M', '-j', '1', '$work/logs.txt'], { stdio: 'ignore' });
    return performance.now() - start;
  }
  const first = await wasm();
  let bestWasm = Infinity, bestNative = Infinity;
  for (let round = 0; round < 5; ++round) {
    bestNative = Math.min(bestNative, native());
    bestWasm = Math.min(bestWasm, await wasm());
  }
  console.log('lines:                 1000000 distinct (HH:MM:SS.ffffff)');
  console.log('native, -j 1:          ' + bestNative.toFixed(1) + ' ms');
  console.log('WebAssembly in Node:   ' + bestWasm.toFixed(1) + ' ms (first round ' + first.toFixed(1) + ' ms)');
  console.log('WebAssembly / native:  ' + (bestWasm / bestNative).toFixed(2) + 'x');
"
echo "the page, gzipped:      $(gzip -9 -c build/wasm/web/index.html | wc -c) bytes (build/wasm/web/index.html)"
