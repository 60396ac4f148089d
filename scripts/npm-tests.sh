#!/usr/bin/env bash
# The npm package's tests in Node (node --test), from the package the wasm
# preset assembles (and packs, which makes its CommonJS files), against the
# native filter; its declarations under tsc --strict; the package bundled
# into web pages, in Chromium; then the package's stream on the
# benchmark's million lines, byte for byte what the filter writes. The
# tests read the cases every face shares from tests/faces; the collector is
# theirs to call (--expose-gc), to see that streams left unfinished give
# their memory back. Needs the native and the wasm presets built.
set -euo pipefail
cd "$(dirname "$0")/.."
export AMBRELON_CONVERT=$PWD/build/native/ambrelon-convert
export AMBRELON_CASES=$PWD/tests/faces
package=$PWD/build/wasm/npm
(cd "$package" && node --expose-gc --test test/*.test.js)
# The declarations, as a TypeScript user meets them: from ES modules, and
# from CommonJS (require's own declarations, found by the package's name).
(cd "$package" && tsc --noEmit --strict --target es2022 --module es2022 --moduleResolution node --lib es2022,dom \
  test/typed.ts)
(cd "$package" && tsc --noEmit --strict --target es2022 --module node16 --moduleResolution node16 --lib es2022,dom \
  test/typed.cts)

# The package in web pages that vite, webpack and esbuild bundle with no
# configuration, run in headless Chromium: the bundlers as the committed
# lock file pins them, the package as the build packed it.
(cd tests/bundlers && npm ci --no-audit --no-fund --loglevel=error)
rm -rf tests/bundlers/node_modules/ambrelon
mkdir tests/bundlers/node_modules/ambrelon
tar -xzf build/wasm/ambrelon-*.tgz -C tests/bundlers/node_modules/ambrelon --strip-components=1
node --test tests/bundlers/

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -f bench/times.awk > "$work/times.txt"
awk '{ printf "%d,\"%s\",x\n", NR, $0 }' "$work/times.txt" > "$work/times.csv"
# The file through ConvertStream with the options given as JSON.
stream() {
  node --input-type=module -e "
    import { createReadStream } from 'node:fs';
    import { Readable, Writable } from 'node:stream';
    const { ConvertStream } = await import('$package/index.js');
    const stream = new ConvertStream({ ...JSON.parse(process.argv[1]), onMessage() {} });
    await Readable.toWeb(createReadStream(process.argv[2])).pipeThrough(stream).pipeTo(Writable.toWeb(process.stdout));
  " "$@"
}
failed=0
while read -r file options args; do
  "$AMBRELON_CONVERT" $args "$work/$file" > "$work/native" 2>/dev/null || true
  stream "$options" "$work/$file" > "$work/wasm"
  if cmp -s "$work/native" "$work/wasm"; then
    echo "same as the filter: $file $args"
  else
    echo "differs from the filter: $file $args"
    failed=1
  fi
done <<'CASES'
times.txt {"format":"3M"} -f 3M
times.txt {"format":"7","reading":"program"} -f 7 --exact
times.csv {"csv":true,"fields":2,"format":"6"} --csv -k 2 -f 6
CASES
exit "$failed"
