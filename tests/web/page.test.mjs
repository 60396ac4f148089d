// The page in headless Chromium (Debian's, driven by puppeteer-core): a
// CSV file opened, its columns' forms and the preview shown, converted in
// the worker and downloaded, byte for byte what ambrelon-convert writes
// with the options the page chose; no request after the page has loaded;
// names for every control and a run by keyboard alone; a phone's width;
// 240 MB with the heap flat, and a cancelled run; and the program's corner
// against the program.
// Paths: AMBRELON_PAGE (the built page), AMBRELON_CONVERT (the filter),
// AMBRELON_PROGRAM (the Linux program), AMBRELON_SCREENSHOTS (a folder).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { closeSync, mkdirSync, mkdtempSync, openSync, readFileSync, readdirSync, rmSync, writeFileSync, writeSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import puppeteer from 'puppeteer-core';

const pagePath = process.env.AMBRELON_PAGE;
const filter = process.env.AMBRELON_CONVERT;
const work = mkdtempSync(join(tmpdir(), 'ambrelon-page-'));
let browser;

before(async () => {
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: join(work, 'profile'),
    // As root, Chromium runs only without its sandbox.
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
});

after(async () => {
  const child = browser?.process();
  await browser?.close();
  if (child && child.exitCode === null) child.kill('SIGKILL');
  rmSync(work, { recursive: true, force: true });
});

// A page opened on the built file, with every request it makes recorded
// and downloads saved to a folder of its own.
async function openPage() {
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(pathToFileURL(pagePath).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Ready'));
  const downloads = mkdtempSync(join(work, 'downloads-'));
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  requests.length = 0;
  return { page, requests, downloads };
}

async function downloaded(folder, name) {
  for (let tries = 0; tries < 100; ++tries) {
    if (readdirSync(folder).includes(name)) return readFileSync(join(folder, name));
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`no download ${name}`);
}

const kFixtures = {
  'bom-crlf.csv': '\ufeffid,start,note\r\n1,8:00 pm,ok\r\n2,"9:15 am","two\r\nlines"\r\n3,8 XYZ,bad\r\n4,12 pm,\r\n',
  'quoted.csv': 'when,what\n"20:05",a\n"8:05 p.m.","b, c"\n"nope","d ""e"""\n"6:30",f',
  'lines.txt': '8:00 pm\n20:05\n오후 8:05\n8 XYZ\n\n12 am\n',
  'semicolons.csv': 'id;start\r\n1;8:00 pm\r\n2;"9;15"\r\n3;9:15 pm\r\n',
};

for (const [name, text] of Object.entries(kFixtures)) {
  test(`the page converts ${name} as the filter does`, async () => {
    const file = join(work, name);
    writeFileSync(file, text);
    const { page, requests, downloads } = await openPage();
    await (await page.$('#file')).uploadFile(file);
    await page.waitForFunction(() => document.getElementById('convert').disabled === false);
    const chosen = await page.evaluate(() => ({
      syntax: document.getElementById('syntax').value,
      header: document.getElementById('header').checked,
      fields: [...document.querySelectorAll('#columns input:checked')].map((box) => box.value),
      bars: document.querySelectorAll('#columns-list .chart li').length,
      delimiter: document.getElementById('delimiter').value,
      rows: document.querySelectorAll('#preview-table tbody tr').length,
      unreadable: document.querySelectorAll('#preview-table td.unreadable').length,
    }));
    const args = ['-j', '1'];
    if (chosen.syntax !== 'lines') {
      assert.ok(chosen.bars > 0, 'the columns are charted');
      assert.deepEqual(chosen.fields, [name === 'quoted.csv' ? '1' : '2'], 'the time column is chosen');
      assert.equal(chosen.header, true, 'the header is found');
      args.push('--csv', '--header', `--field=${chosen.fields.join(',')}`);
      assert.equal(chosen.delimiter, name === 'semicolons.csv' ? ';' : '', 'the delimiter is found');
      if (chosen.delimiter) args.push(`--delimiter=${chosen.delimiter}`);
    }
    assert.ok(chosen.rows > 0 && chosen.unreadable > 0, 'the preview shows rows and marks unreadable cells');

    await page.click('#convert');
    await page.waitForFunction(() => !document.getElementById('download').hidden);
    await page.click('#download');
    const expected = spawnSync(filter, [...args, file]);
    assert.deepEqual(await downloaded(downloads, `converted-${name}`), expected.stdout);
    await page.click('#problems');
    const problems = (await downloaded(downloads, 'unreadable.csv')).toString();
    assert.match(problems, /^line,field,text,reason\r\n/);
    assert.equal(problems.trim().split('\r\n').length - 1, expected.stderr.toString().split('\n').length - 2);
    assert.equal(await page.$eval('#progress', (bar) => bar.value), 1);
    assert.deepEqual(requests.filter((url) => !url.startsWith('blob:') && !url.startsWith('data:')), []);
    await page.close();
  });
}

test('the page finds the time of a log split at runs of blanks, as the filter does with -d blanks', async () => {
  // Days padded with a blank, and runs of blanks in the messages.
  const lines = Array.from({ length: 40 }, (_, i) =>
    `Jul ${String(1 + (i % 31)).padStart(2)} ${String(i % 24).padStart(2, '0')}:0${i % 10}:5${i % 6} host${i % 3}  cron[${i}]: job, ${i % 7 === 0 ? 'at 8 XYZ' : 'done'}`);
  lines[5] = 'Jul  6 9:05 p  a lone letter after the time';
  const file = join(work, 'syslog.log');
  writeFileSync(file, lines.map((line) => `${line}\n`).join(''));
  const { page, downloads } = await openPage();
  await (await page.$('#file')).uploadFile(file);
  await page.waitForFunction(() => document.getElementById('convert').disabled === false);
  const chosen = await page.evaluate(() => ({
    syntax: document.getElementById('syntax').value,
    delimiter: document.getElementById('delimiter').value,
    header: document.getElementById('header').checked,
    fields: [...document.querySelectorAll('#columns input:checked')].map((box) => box.value),
    offered: [...document.querySelectorAll('#delimiters option')].map((option) => option.value),
  }));
  const { offered, ...found } = chosen;
  assert.deepEqual(found, { syntax: 'tsv', delimiter: 'blanks', header: false, fields: ['3'] });
  assert.ok(offered.includes('blanks'), 'the delimiter choice offers blanks');
  await page.click('#convert');
  await page.waitForFunction(() => !document.getElementById('download').hidden);
  await page.click('#download');
  const expected = spawnSync(filter, ['-j', '1', '--delimiter=blanks', '--field=3', file]);
  assert.equal(expected.status, 1);
  assert.deepEqual(await downloaded(downloads, 'converted-syslog.log'), expected.stdout);
  await page.click('#problems');
  const problems = (await downloaded(downloads, 'unreadable.csv')).toString();
  assert.match(problems, /\r\n6,3,9:05 p,a lone a or p after the time\r\n/);
  await page.close();
});

test('every control has a name, and the page works by keyboard alone', async () => {
  const { page, downloads } = await openPage();
  const unnamed = [];
  const named = [];
  const walk = (node) => {
    const controls = ['textbox', 'combobox', 'checkbox', 'button', 'spinbutton', 'progressbar', 'link'];
    if (controls.includes(node.role)) (node.name?.trim() ? named : unnamed).push(`${node.role} ${node.name}`);
    for (const child of node.children ?? []) walk(child);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  assert.deepEqual(unnamed, []);
  for (const control of ['textbox or paste text', 'combobox Records', 'button Convert', 'progressbar Progress']) {
    assert.ok(named.includes(control), `${control} among ${named.join('; ')}`);
  }

  // Tab to the text box, type, Tab to Convert and press Enter.
  const tabTo = async (id) => {
    for (let presses = 0; presses < 40; ++presses) {
      if (await page.evaluate((wanted) => document.activeElement?.id === wanted, id)) return;
      await page.keyboard.press('Tab');
    }
    throw new Error(`Tab never reaches #${id}`);
  };
  await tabTo('paste');
  await page.keyboard.type('8:00 pm\n8 XYZ\n');
  await page.waitForFunction(() => document.querySelectorAll('#preview-table tbody tr').length === 2);
  await tabTo('convert');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('download').hidden);
  assert.equal(await page.$eval('#status', (status) => status.textContent), 'Done: 1 unreadable cell.');
  await tabTo('download');
  await page.keyboard.press('Enter');
  assert.equal((await downloaded(downloads, 'converted-pasted.txt')).toString(), '20:00:00\n\n');
  await page.close();
});

test("the page fits a phone's width and a desktop's", async () => {
  const folder = process.env.AMBRELON_SCREENSHOTS;
  const file = join(work, 'shown.csv');
  writeFileSync(file, kFixtures['bom-crlf.csv']);
  const { page } = await openPage();
  await (await page.$('#file')).uploadFile(file);
  await page.waitForFunction(() => document.getElementById('convert').disabled === false);
  for (const [name, width] of [['phone', 375], ['desktop', 1280]]) {
    await page.setViewport({ width, height: 900 });
    // Nothing wider than the screen but the preview, which scrolls alone.
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), name);
    if (folder) {
      mkdirSync(folder, { recursive: true });
      await page.screenshot({ path: join(folder, `${name}.png`), fullPage: true });
    }
  }
  await page.close();
});

test('a file of a few hundred MB converts with the heap bounded, and a run cancels', async () => {
  // 240 MB of times, written a block at a time.
  const file = join(work, 'big.txt');
  const block = Array.from({ length: 1 << 16 }, (_, i) => `${(i % 12) + 1}:${String(i % 60).padStart(2, '0')}:07 pm`).join('\n');
  const fd = openSync(file, 'w');
  let size = 0;
  while (size < 240e6) size += writeSync(fd, `${block}\n`);
  closeSync(fd);
  const { page } = await openPage();
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const heap = async () =>
    (await session.send('Performance.getMetrics')).metrics.find((metric) => metric.name === 'JSHeapUsedSize').value;
  await (await page.$('#file')).uploadFile(file);
  await page.waitForFunction(() => document.getElementById('convert').disabled === false);
  const before = await heap();
  await page.click('#convert');
  const seen = new Set();
  let most = before;
  while (await page.$eval('#download', (link) => link.hidden)) {
    seen.add(await page.$eval('#progress', (bar) => bar.value));
    most = Math.max(most, await heap());
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.ok(seen.size >= 3, `the progress bar moves: ${[...seen].join(', ')}`);
  assert.ok(most - before < 32e6, `the heap grew by ${most - before} bytes`);

  // A second run, cancelled part-way.
  await page.click('#convert');
  await page.waitForFunction(() => document.getElementById('progress').value > 0.1);
  await page.click('#cancel');
  assert.equal(await page.$eval('#status', (status) => status.textContent), 'Cancelled.');
  assert.ok((await page.$eval('#progress', (bar) => bar.value)) < 1);
  assert.equal(await page.$eval('#convert', (button) => button.disabled), false);
  rmSync(file);
  await page.close();
});

test("the program's corner shows the message the program shows", async () => {
  const { page } = await openPage();
  for (const answer of ['3M', '6', '7m', '2.5M', '1', 'x', '']) {
    await page.$eval('#answer', (input, value) => (input.value = value), answer);
    await page.click('#show');
    const shown = await page.$eval('#message', (message) => message.textContent);
    // The Linux program, piped: the message on standard output.
    const program = spawnSync(process.env.AMBRELON_PROGRAM, { input: `${answer}\n` });
    assert.equal(`${shown}\n`, program.stdout.toString(), answer);
  }
  await page.close();
});
