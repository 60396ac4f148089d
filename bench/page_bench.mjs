// The page converting a big CSV file in headless Chromium against the
// native filter on one thread, in one run: each the best of its rounds,
// interleaved, the page's first round after loading shown apart (it runs
// while the module's hot code may still be compiling).
//   node bench/page_bench.mjs PAGE FILTER FILE WORKERS ROUNDS
// Run by bench/page_bench.sh, which makes the file; puppeteer-core comes
// from tests/web (npm ci there). CHROMIUM_FLAGS adds flags to Chromium's
// (to try --js-flags=--no-wasm-dynamic-tiering, say).
import { spawnSync } from 'node:child_process';
import { statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [pagePath, filter, file, workers, rounds] = process.argv.slice(2);
const require = createRequire(join(dirname(fileURLToPath(import.meta.url)), '..', 'tests', 'web', 'package.json'));
const { default: puppeteer } = await import(pathToFileURL(require.resolve('puppeteer-core')).href);

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), ...(process.env.CHROMIUM_FLAGS?.split(' ').filter(Boolean) ?? [])],
});
const page = await browser.newPage();
await page.goto(`${pathToFileURL(pagePath).href}?workers=${workers}`, { waitUntil: 'load' });
await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Ready'));
await (await page.$('#file')).uploadFile(file);
await page.waitForFunction(() => document.getElementById('convert').disabled === false, { timeout: 0 });
const chosen = await page.evaluate(() => ({
  syntax: document.getElementById('syntax').value,
  header: document.getElementById('header').checked,
  fields: [...document.querySelectorAll('#columns input:checked')].map((box) => box.value),
}));
if (chosen.syntax !== 'csv' || !chosen.header || chosen.fields.join() !== '2') throw new Error(JSON.stringify(chosen));

async function pageRound() {
  const start = performance.now();
  await page.click('#convert');
  await page.waitForFunction(() => !document.getElementById('download').hidden, { timeout: 0, polling: 20 });
  const took = performance.now() - start;
  const status = await page.$eval('#status', (shown) => shown.textContent);
  if (!status.startsWith('Done')) throw new Error(status);
  return took;
}

function nativeRound() {
  const start = performance.now();
  const run = spawnSync(filter, ['-j', '1', '--csv', '--header', '--field=2', '--keep', file], { stdio: 'ignore' });
  if (run.status > 1) throw new Error(`ambrelon-convert: status ${run.status}`);
  return performance.now() - start;
}

const first = await pageRound();
let bestPage = Infinity;
let bestNative = Infinity;
for (let round = 0; round < Number(rounds); ++round) {
  bestNative = Math.min(bestNative, nativeRound());
  bestPage = Math.min(bestPage, await pageRound());
}
await browser.close();
const mb = (statSync(file).size / 1e6).toFixed(0);
console.log([
  `file:                    ${mb} MB of CSV, its second column converted`,
  `ambrelon-convert -j 1:   ${bestNative.toFixed(0)} ms`,
  `the page, ${workers} workers:     ${bestPage.toFixed(0)} ms (first round after loading ${first.toFixed(0)} ms)`,
  `page / native:           ${(bestPage / bestNative).toFixed(2)}x (first round ${(first / bestNative).toFixed(2)}x)`,
].join('\n'));
