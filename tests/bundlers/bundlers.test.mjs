// The npm package in web pages that bundlers make with no configuration:
// a small app (app/) that imports it by name, built by vite, webpack and
// esbuild as each is run bare, and served by vite's dev server, each
// opened in headless Chromium, where it must convert what the package
// converts in Node. The package is the one in node_modules/ambrelon
// (scripts/npm-tests.sh unpacks the built tarball there).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';
import { createServer as viteServer } from 'vite';

import { convert, convertMany, profile } from 'ambrelon';

import { texts } from './app/src/texts.js';

const here = fileURLToPath(new URL('.', import.meta.url));
// Inside this folder, so that the app finds the package and the bundlers in node_modules.
const built = join(here, 'built');
const profileFolder = join(tmpdir(), `ambrelon-bundlers-${process.pid}`);
let browser;

before(async () => {
  rmSync(built, { recursive: true, force: true });
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: profileFolder,
    // As root, Chromium runs only without its sandbox.
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
});

after(async () => {
  const child = browser?.process();
  await browser?.close();
  if (child && child.exitCode === null) child.kill('SIGKILL');
  rmSync(profileFolder, { recursive: true, force: true });
  rmSync(built, { recursive: true, force: true });
});

// What the app shows, computed by the package in Node.
const expected = {
  one: convert('8 pm', '6'),
  many: convertMany(texts),
  forms: profile(texts).map(({ form, count }) => [form, count]),
  reason: 'a word it does not know: "XYZ"',
};

// A copy of the app to build, in its own folder.
function appCopy(name) {
  const folder = join(built, name);
  mkdirSync(folder, { recursive: true });
  cpSync(join(here, 'app'), folder, { recursive: true });
  return folder;
}

// A bundler's command, run bare in folder, as its users run it.
function run(folder, command, ...args) {
  const done = spawnSync(join(here, 'node_modules', '.bin', command), args, { cwd: folder, encoding: 'utf8' });
  assert.equal(done.status, 0, `${command} ${args.join(' ')}:\n${done.stdout}\n${done.stderr}`);
}

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm' };

// folder served over HTTP on a port of its own, until stop().
async function serve(folder) {
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    try {
      const body = readFileSync(join(folder, path.endsWith('/') ? `${path}index.html` : path));
      response.writeHead(200, { 'content-type': kTypes[extname(path)] ?? 'text/html' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

// The app at url, in Chromium: what it shows once done, with its page's errors.
async function shown(url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  try {
    await page.goto(url);
    await page.waitForSelector('#result[data-done]', { timeout: 20000 });
    return { shown: JSON.parse(await page.$eval('#result', (element) => element.textContent)), errors };
  } finally {
    await page.close();
  }
}

async function check(folder, name) {
  const server = await serve(folder);
  try {
    assert.deepEqual(await shown(server.url), { shown: expected, errors: [] }, name);
  } finally {
    await server.stop();
  }
}

// A page for a bundle that writes no page of its own.
function pageFor(folder, script) {
  const page = readFileSync(join(folder, 'index.html'), 'utf8').replace('/src/index.js', script);
  writeFileSync(join(folder, 'dist', 'index.html'), page);
}

test('vite build', async () => {
  const folder = appCopy('vite');
  run(folder, 'vite', 'build', '--logLevel', 'error');
  await check(join(folder, 'dist'), 'vite build');
});

test("vite's dev server", async () => {
  const folder = appCopy('vite-dev');
  const server = await viteServer({ root: folder, logLevel: 'error', server: { port: 0, host: '127.0.0.1' } });
  await server.listen();
  try {
    assert.deepEqual(await shown(server.resolvedUrls.local[0]), { shown: expected, errors: [] });
  } finally {
    await server.close();
  }
});

test('webpack', async () => {
  // Its defaults: src/index.js to dist/main.js.
  const folder = appCopy('webpack');
  run(folder, 'webpack', '--no-stats');
  pageFor(folder, 'main.js');
  await check(join(folder, 'dist'), 'webpack');
});

test('esbuild', async () => {
  // An ES module, as the package's top-level await needs.
  const folder = appCopy('esbuild');
  run(folder, 'esbuild', 'src/index.js', '--bundle', '--format=esm', '--outdir=dist', '--log-level=error');
  pageFor(folder, 'index.js');
  await check(join(folder, 'dist'), 'esbuild');
});
