// The page in headless Chromium (Debian's, driven by puppeteer-core): a
// CSV file opened, its columns' forms and the preview shown, converted in
// the workers and downloaded, byte for byte what ambrelon-convert writes
// with the options the page chose; no request after the page has loaded;
// headers found by names against values; unreadable fields kept unless
// emptying is chosen; a new file or option clearing the last results; a
// refused option named beside it; names for every control and a run by
// keyboard alone; a phone's width; 240 MB with the heap flat, and a
// cancelled run; 256 MB of unreadable cells with the heap under 64 MB;
// the program's corner against the program; files in UTF-16, Windows-1252
// and Latin-1 or with lines at CR alone back in their own bytes, and a
// text their encoding cannot hold named; the list of unreadable cells
// read by Python's csv module; the format by example; a dropped fraction
// said; hidden things hidden and placeholders whole; a column that fails
// for one reason offered the option that reads it, and converted with it
// in one click; a locale by its name; Convert and the preview's first row
// on a laptop's first screen; a file cut into many pieces for several
// workers converted as one thread converts it.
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
// The page's JavaScript heap: used() reads the bytes in use, collect()
// collects its garbage.
async function heapMeter(page) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  return {
    used: async () =>
      (await session.send('Performance.getMetrics')).metrics.find((metric) => metric.name === 'JSHeapUsedSize').value,
    collect: () => session.send('HeapProfiler.collectGarbage'),
  };
}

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
      // Unreadable fields are left as they were unless asked.
      args.push('--csv', '--header', `--field=${chosen.fields.join(',')}`, '--keep');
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
  const expected = spawnSync(filter, ['-j', '1', '--delimiter=blanks', '--field=3', '--keep', file]);
  assert.equal(expected.status, 1);
  assert.deepEqual(await downloaded(downloads, 'converted-syslog.log'), expected.stdout);
  await page.click('#problems');
  const problems = (await downloaded(downloads, 'unreadable.csv')).toString();
  assert.match(problems, /\r\n6,3,9:05 p,a lone a or p after the time\r\n/);
  await page.close();
});

// A page with the file opened and its choices made.
async function opened(name, text) {
  const file = join(work, name);
  writeFileSync(file, text);
  const opened = await openPage();
  await (await opened.page.$('#file')).uploadFile(file);
  await opened.page.waitForFunction((shown) => document.getElementById('input-name').textContent.startsWith(shown), {}, name);
  return { ...opened, file };
}

// Exactly these columns ticked, by clicks.
async function chooseColumns(page, columns) {
  for (const box of await page.$$('#columns input')) {
    const [value, checked] = await box.evaluate((input) => [input.value, input.checked]);
    if (checked !== columns.includes(value)) await box.click();
  }
}

async function convertAndDownload(page, downloads, name) {
  await page.click('#convert');
  await page.waitForFunction(() => !document.getElementById('download').hidden);
  await page.click('#download');
  return downloaded(downloads, `converted-${name}`);
}

test('a header is found where the values below do not read yet: a Danish export, a column of timestamps', async () => {
  const danish = ['Navn;Dato;Start;Slut;Beløb', 'Hansen;03-01-2024;20.05;21.30;125,50', 'Jensen;04-01-2024;8.15;16.00;99,00',
    'Nielsen;05-01-2024;12.30;x;10,00', 'Berg;06-01-2024;7.45;;0,50'].join('\r\n') + '\r\n';
  const stamps = ['id,created,note', '1,2024-03-01 20:05:00,ok', '2,2024-03-02 08:15:30,"a, b"', '3,2024-03-03 7:05 pm,x',
    '4,2024-03-04 noon,y'].join('\n') + '\n';
  // Each file, the columns ticked and the options set on the page, and the filter's arguments for them.
  const cases = [
    ['danish.csv', danish, ['3', '4'], async (page) => (await page.click('#options summary'), await page.type('#locale', 'da')),
      ['--delimiter=;', '--field=3,4', '--locale=da']],
    ['stamps.csv', stamps, ['2'], async (page) => page.select('#date', 'drop'), ['--field=2', '--date=drop']],
    // Without the options, every time unreadable, and kept.
    ['stamps.csv', stamps, ['2'], async () => {}, ['--field=2']],
  ];
  for (const [name, text, columns, choose, args] of cases) {
    const { page, downloads, file } = await opened(name, text);
    assert.equal(await page.$eval('#header', (box) => box.checked), true, `${name}: the header is found`);
    await chooseColumns(page, columns);
    await choose(page);
    const output = await convertAndDownload(page, downloads, name);
    const expected = spawnSync(filter, ['-j', '1', '--csv', '--header', '--keep', ...args, file]);
    assert.deepEqual(output, expected.stdout, `${name} ${args.join(' ')}`);
    assert.equal(output.toString().split(/\r?\n/)[0], text.split(/\r?\n/)[0], `${name}: the names kept`);
    await page.close();
  }
  // A file of records alike has no header.
  const { page } = await opened('plain.csv', stamps.split('\n').slice(1).join('\n'));
  assert.equal(await page.$eval('#header', (box) => box.checked), false);
  await page.close();
});

test('an unreadable field is left as it was unless emptying is chosen, a visible choice', async () => {
  const text = kFixtures['bom-crlf.csv'];
  const { page, downloads, file } = await opened('choice.csv', text);
  const choices = await page.evaluate(() => ['keep', 'empty'].map((id) => {
    const radio = document.getElementById(id);
    return { checked: radio.checked, visible: radio.checkVisibility(), label: radio.labels[0].textContent.trim() };
  }));
  assert.deepEqual(choices.map((choice) => [choice.checked, choice.visible]), [[true, true], [false, true]]);
  assert.equal(choices[0].label, 'Leave an unreadable field as it was');
  const args = ['-j', '1', '--csv', '--header', '--field=2', file];
  assert.deepEqual(await convertAndDownload(page, downloads, 'choice.csv'), spawnSync(filter, [...args, '--keep']).stdout);
  await page.click('#empty');
  rmSync(join(downloads, 'converted-choice.csv'));
  const emptied = await convertAndDownload(page, downloads, 'choice.csv');
  assert.deepEqual(emptied, spawnSync(filter, args).stdout);
  // The filter keeps fields, not lines: for lines the choice is off, and says so.
  await page.select('#syntax', 'lines');
  assert.deepEqual(await page.evaluate(() => [document.getElementById('keep').disabled,
    document.getElementById('unreadable-lines').checkVisibility()]), [true, true]);
  await page.close();
});

test("a new file or a changed option clears the last run's results", async () => {
  const { page, downloads } = await opened('first.csv', kFixtures['bom-crlf.csv']);
  const results = () => page.evaluate(() => ({
    links: ['download', 'problems'].filter((id) => !document.getElementById(id).hidden || document.getElementById(id).href),
    shown: document.querySelectorAll('#problems-shown tbody tr').length,
    status: document.getElementById('status').textContent,
    progress: document.getElementById('progress').value,
  }));
  const cleared = { links: [], shown: 0, progress: 0 };
  await convertAndDownload(page, downloads, 'first.csv');
  const done = await results();
  assert.deepEqual(done.links, ['download', 'problems']);
  assert.ok(done.shown > 0 && done.status.startsWith('Done'), JSON.stringify(done));

  await page.click('#format', { count: 3 });
  await page.keyboard.type('%H');
  const { status, ...after } = await results();
  assert.deepEqual(after, cleared, 'after a changed option');
  assert.ok(!status.startsWith('Done'), status);

  await page.click('#format', { count: 3 });
  await page.keyboard.type('3M');
  await convertAndDownload(page, downloads, 'first.csv');
  const second = join(work, 'second.csv');
  writeFileSync(second, kFixtures['quoted.csv']);
  await (await page.$('#file')).uploadFile(second);
  await page.waitForFunction(() => document.getElementById('input-name').textContent.startsWith('second.csv'));
  const { status: reopened, ...fresh } = await results();
  assert.deepEqual(fresh, cleared, 'after a new file');
  assert.ok(!reopened.startsWith("Done"), reopened);
  assert.deepEqual(await convertAndDownload(page, downloads, 'second.csv'),
    spawnSync(filter, ['-j', '1', '--csv', '--header', '--field=1', '--keep', second]).stdout);
  await page.close();
});

test('a refused option turns Convert off and says why beside the option', async () => {
  const { page } = await opened('refused.csv', kFixtures['quoted.csv']);
  // What the filter says of the same command line, without its name.
  const says = (...args) => spawnSync(filter, ['--csv', '--header', '--field=1', '--keep', ...args], { input: '' })
    .stderr.toString().split('\n')[0].replace(/^ambrelon-convert: /, '');
  const state = () => page.evaluate(() => ({
    convert: document.getElementById('convert').disabled,
    notes: Object.fromEntries([...document.querySelectorAll('.refusal')].filter((note) => note.textContent)
      .map((note) => [note.id, { text: note.textContent, visible: note.checkVisibility() }])),
  }));
  const set = async (id, value) => {
    await page.$eval(`#${id}`, (input, text) => {
      input.value = text;
      input.dispatchEvent(new Event('input', { bubbles: true }));
    }, value);
  };
  assert.deepEqual(await state(), { convert: false, notes: {} });
  const cases = [
    ['format', '%Q', ['--format=%Q']],
    ['locale', 'xx', ['--locale=xx']],  // among the reading options, folded away until now
    ['delimiter', 'ab', ['--delimiter=ab']],
  ];
  for (const [id, value, args] of cases) {
    await set(id, value);
    assert.deepEqual(await state(), { convert: true, notes: { [`${id}-refusal`]: { text: says(...args), visible: true } } }, id);
    await set(id, '');
    assert.deepEqual(await state(), { convert: false, notes: {} }, `${id} set right`);
  }
  // Of two options that cannot go together, the later one is named.
  await set('format', '%H:%M');
  await set('fraction', '3');
  assert.deepEqual(await state(), {
    convert: true,
    notes: { 'fraction-refusal': { text: says('--format=%H:%M', '--fraction=3'), visible: true } },
  });
  await page.close();
});

test('the locale boxes offer every locale the filter lists, each by its English name', async () => {
  const { page } = await opened('locales.csv', kFixtures['quoted.csv']);
  const offered = await page.evaluate(() => ({
    boxes: ['locale', 'outputLocale'].map((id) => document.getElementById(id).getAttribute('list')),
    choices: [...document.querySelectorAll('#locales option')].map((option) => `${option.value}\t${option.label}`),
  }));
  const listed = spawnSync(filter, ['--list-locales']).stdout.toString().split('\n').filter(Boolean);
  assert.deepEqual(offered.boxes, ['locales', 'locales']);
  assert.deepEqual(offered.choices, listed);
  assert.ok(offered.choices.includes('ko\tKorean'));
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
  const { used: heap } = await heapMeter(page);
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

test('256 MB whose every cell is unreadable converts with the heaps under 64 MB, the first cells shown', async () => {
  const file = join(work, 'notes.csv');
  const fd = openSync(file, 'w');
  let size = writeSync(fd, 'id,note\n');
  for (let block = 0; size < 256e6; ++block) {
    const rows = Array.from({ length: 1 << 14 }, (_, i) =>
      `${(block << 14) + i},not a time: note ${i} of the day, written out at length as notes are, to fill a row of a file\n`);
    size += writeSync(fd, rows.join(''));
  }
  closeSync(fd);
  // The filter's count of unreadable times, from its closing line.
  const closing = spawnSync('sh', ['-c', '"$0" -j 1 --csv --header --field=2 --keep "$1" 2>&1 >/dev/null | tail -n 1',
    filter, file]);
  const count = Number(/: (\d+) of \d+ times unreadable$/.exec(closing.stdout.toString().trim())[1]);
  assert.ok(count > 2e6, `${count} unreadable`);

  const { page } = await openPage();
  const { used: heap, collect } = await heapMeter(page);
  await (await page.$('#file')).uploadFile(file);
  await page.waitForFunction(() => document.getElementById('input-name').textContent.startsWith('notes.csv'));
  await chooseColumns(page, ['2']);
  // The workers' heaps too: their messages are read a slice at a time.
  const workerHeap = async () => Math.max(0, ...await Promise.all(page.workers().map(async (worker) =>
    (await worker.client.send('Runtime.getHeapUsage').catch(() => ({ usedSize: 0 }))).usedSize)));
  const started = Date.now();
  await page.click('#convert');
  let most = 0;
  let mostInWorker = 0;
  while (await page.$eval('#download', (link) => link.hidden)) {
    most = Math.max(most, await heap());
    mostInWorker = Math.max(mostInWorker, await workerHeap());
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await collect();
  const after = await heap();
  const mib = (bytes) => `${(bytes / 2 ** 20).toFixed(1)} MiB`;
  console.log(`${count} unreadable cells in ${Date.now() - started} ms; the page's heap ${mib(most)} at most while`,
    `converting, ${mib(after)} after; a worker's ${mib(mostInWorker)} at most`);
  assert.ok(most < 64 * 2 ** 20, `the heap reached ${most} bytes`);
  assert.ok(mostInWorker > 0 && mostInWorker < 64 * 2 ** 20, `a worker's heap reached ${mostInWorker} bytes`);
  assert.ok(after < 64 * 2 ** 20, `the heap holds ${after} bytes after`);
  assert.equal(await page.$eval('#status', (status) => status.textContent), `Done: ${count} unreadable cells.`);
  const shown = await page.$$eval('#problems-shown tbody tr', (rows) => rows.map((row) => row.cells[0].textContent));
  assert.ok(shown.length >= 100 && shown.length <= 500, `${shown.length} shown`);
  assert.deepEqual(shown, shown.map((_, i) => String(i + 2)), 'the first lines, in order');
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

// bytes re-encoded by Debian's Python: from one of its codecs to another.
function recoded(bytes, from, to) {
  const script = 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode(sys.argv[1]).encode(sys.argv[2]))';
  const run = spawnSync('/usr/bin/python3', ['-c', script, from, to], { input: bytes, maxBuffer: 1 << 28 });
  assert.equal(run.status, 0, run.stderr.toString());
  return run.stdout;
}

const swapped = (bytes) => Buffer.from(bytes.map((byte) => (byte === 13 ? 10 : byte === 10 ? 13 : byte)));

test('a file not in UTF-8, or with lines at CR alone, converts and comes back in its own encoding, byte for byte', async () => {
  const danish = 'Navn;Tid;Bemærkning\r\nÅse;8:49\u00a0pm;på €\r\nBø;9:15 am;x\r\n;8 XYZ;ø\r\n';
  const unicodeText = '\ufeffName\tStart\r\nAnn\t8:00 pm\r\nBo\t9:15 a.m.\r\nCy\t8 XYZ\r\nDa\t오후 8:05\r\n';
  // Each file: its text, its encoding as Python names it, the encoding
  // the page finds or is given, the lines ending at CR alone, and the
  // filter's arguments for the UTF-8 with LF it stands for.
  // Every character of the upper half, in a field copied as it came.
  const upper = Array.from({ length: 128 }, (_, i) => 0x80 + i);
  const latin1 = String.fromCharCode(...upper);
  const cp1252 = recoded(Buffer.from(upper.filter((byte) => ![0x81, 0x8d, 0x8f, 0x90, 0x9d].includes(byte))), 'cp1252',
    'utf-8').toString();  // without the bytes Python's cp1252 leaves undefined
  const cases = [
    ['latin1.csv', danish.replace('€', latin1), 'latin-1', 'latin1', false, ['--csv', '--header', '--field=2', '--delimiter=;', '--keep']],
    ['cp1252.csv', danish.replace('€', cp1252), 'cp1252', 'windows-1252', false, ['--csv', '--header', '--field=2', '--delimiter=;', '--keep']],
    ['unicode-le.txt', unicodeText, 'utf-16-le', 'utf-16le', false, ['--header', '--field=2', '--keep']],
    ['unicode-be.txt', unicodeText, 'utf-16-be', 'utf-16be', false, ['--header', '--field=2', '--keep']],
    ['cr.txt', '8:00 pm\r8 XYZ\r20:05\r\r', 'utf-8', 'utf-8', true, []],
    ['cr-latin1.txt', '8:49\u00a0pm\r8 XYZ\rå\r', 'latin-1', 'latin1', true, []],
    // Some MB, read and written in parts that end inside characters.
    ['big-le.txt', '\ufeff' + Array.from({ length: 60000 }, (_, i) =>
      `${i % 3 ? '오후 ' : ''}${(i % 12) + 1}:${String(i % 60).padStart(2, '0')}\t😀 ${i}\r\n`).join(''),
    'utf-16-le', 'utf-16le', false, ['--field=1', '--keep']],
  ];
  for (const [name, text, codec, encoding, crOnly, args] of cases) {
    const bytes = recoded(Buffer.from(text), 'utf-8', codec);
    const { page, downloads, file } = await opened(name, bytes);
    const found = await page.evaluate(() => [document.getElementById('encoding').value,
      document.getElementById('input-name').textContent]);
    // Latin-1 is a choice; a file not in UTF-8 is read as Windows-1252 until it is made.
    const detected = encoding === 'latin1' ? 'windows-1252' : encoding;
    assert.equal(found[0], detected, `${name}: ${found[1]}`);
    assert.equal(found[1].includes('CR alone'), crOnly, found[1]);
    if (encoding !== detected) {
      await page.select('#encoding', encoding);
      await page.waitForFunction((label) => document.getElementById('input-name').textContent.includes(label), {},
        'Latin-1');
    }
    const output = await convertAndDownload(page, downloads, name);
    const utf8 = recoded(bytes, codec, 'utf-8');
    const expected = spawnSync(filter, ['-j', '1', ...args], { input: crOnly ? swapped(utf8) : utf8,
      maxBuffer: 1 << 28 });
    const back = recoded(crOnly ? swapped(expected.stdout) : expected.stdout, 'utf-8', codec);
    assert.deepEqual(output, back, name);
    assert.notDeepEqual(output, bytes, `${name}: something was converted`);
    await page.click('#problems');
    const listed = (await downloaded(downloads, 'unreadable.csv')).toString().split('\r\n').slice(1, -1);
    assert.equal(listed.length, expected.stderr.toString().split('\n').filter((line) => / unreadable time /.test(line)).length,
      `${name}: the unreadable cells listed`);
    rmSync(file);
    await page.close();
  }
});

test("a converted text the file's encoding cannot hold is named, not replaced, as is a file not in its encoding", async () => {
  const bytes = Buffer.from('8:05 pm\n9:15 am\n', 'latin1');
  const { page } = await opened('korean.txt', Buffer.concat([Buffer.from([0xe5, 0x0a]), bytes]));
  await page.select('#encoding', 'latin1');
  await page.waitForFunction(() => document.getElementById('input-name').textContent.includes('Latin-1'));
  await page.click('#options summary');
  await page.type('#outputLocale', 'ko');
  await page.select('#form', '6');
  await page.click('#convert');
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Not converted'));
  const status = await page.$eval('#status', (shown) => shown.textContent);
  const korean = spawnSync(filter, ['--format=6', '--output-locale=ko'], { input: '8:05 pm\n' }).stdout.toString();
  const word = /\p{Script=Hangul}+/u.exec(korean)[0];
  assert.ok(status.includes(`line 2 would hold "${word[0]}"`) && status.includes('Latin-1'), status);
  assert.equal(await page.$eval('#download', (link) => link.hidden), true);
  await page.close();
  // A UTF-16 file that ends in half a character is said to be no UTF-16, and not converted.
  const half = await opened('half.txt', Buffer.concat([Buffer.from('\ufeff8:05 pm\n', 'utf16le'), Buffer.of(0x41)]));
  await half.page.click('#convert');
  await half.page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Not converted'));
  assert.equal(await half.page.$eval('#status', (shown) => shown.textContent),
    'Not converted: half.txt is not all UTF-16 LE. Choose its encoding.');
  assert.equal(await half.page.$eval('#download', (link) => link.hidden), true);
  await half.page.close();
});

test('the list of unreadable cells holds each text as it came', async () => {
  // Lines whose texts hold a byte that is not UTF-8, a backslash, a quote,
  // a comma, a tab and a control character.
  const texts = [Buffer.from('8:49\xa0pm', 'latin1'), Buffer.from('8\\x y"z'), Buffer.from('8 q, r'),
    Buffer.from('8\tq'), Buffer.from('8\x01q'), Buffer.from('오후 8 XYZ')];
  const { page, downloads } = await opened('cells.txt', Buffer.concat(texts.flatMap((text) => [text, Buffer.from('\n')])));
  // Read as UTF-8, its first line is not.
  await page.select('#encoding', 'utf-8');
  await page.waitForFunction(() => document.getElementById('input-name').textContent.includes('UTF-8'));
  await convertAndDownload(page, downloads, 'cells.txt');
  await page.click('#problems');
  const list = await downloaded(downloads, 'unreadable.csv');
  // Python's csv module reads the list; each text's bytes as they came.
  const script = [
    'import csv, io, json, sys',
    'rows = list(csv.reader(io.TextIOWrapper(sys.stdin.buffer, "utf-8", "surrogateescape", newline=""), strict=True))',
    'print(json.dumps([[r[0], r[1], r[2].encode("utf-8", "surrogateescape").hex()] for r in rows[1:]]))',
  ].join('\n');
  const read = spawnSync('/usr/bin/python3', ['-c', script], { input: list });
  assert.equal(read.status, 0, read.stderr.toString());
  assert.deepEqual(JSON.parse(read.stdout), texts.map((text, i) => [String(i + 1), '1', text.toString('hex')]));
  await page.close();
});

test('the format by example: the common forms as they write, a custom pattern, an example, and no half-read answer', async () => {
  const { page, downloads } = await opened('forms.txt', '8:05:30 pm\n9:15 am\n');
  const forms = await page.$$eval('#form option', (options) => options.map((option) => [option.value, option.textContent]));
  assert.ok(forms.length > 4 && forms.at(-1)[0] === '', JSON.stringify(forms));
  assert.equal(await page.$eval('#form', (select) => select.selectedOptions[0].textContent), '20:05:00 - 24-hour with seconds');
  // Each form's label opens with what the filter writes of 20:05:00 with it.
  for (const [format, label] of forms.slice(0, -1)) {
    const writes = spawnSync(filter, [`--format=${format}`], { input: '20:05:00\n' }).stdout.toString().trim();
    assert.ok(label.startsWith(`${writes} - `), `${format}: ${label}`);
  }
  const example = async () => page.$eval('#format-example', (shown) => shown.textContent);
  const cases = [['6', '8:05 pm - 12-hour'], ['%I:%M %p', '08:05 PM - 12-hour in capitals, hours of two digits'],
    ['3M', '20:05:00 - 24-hour with seconds']];
  for (const [format, label] of cases) {
    const value = await page.$$eval('#form option', (options, wanted) =>
      options.find((option) => option.textContent === wanted).value, label);
    await page.select('#form', value);
    assert.equal(await page.$eval('#format', (box) => box.value), format);
    const args = ['-j', '1', `--format=${format}`];
    const written = spawnSync(filter, args, { input: '8:05:30.25 pm\n' }).stdout.toString().trim();
    assert.equal(await example(), `For example, 8:05:30.25 pm is written ${written}`);
    const name = 'forms.txt';
    rmSync(join(downloads, `converted-${name}`), { force: true });
    assert.deepEqual(await convertAndDownload(page, downloads, name), spawnSync(filter, [...args, '-'],
      { input: '8:05:30 pm\n9:15 am\n' }).stdout, label);
  }
  // A pattern typed in the box: the list says custom, or the form it is.
  const type = async (text) => {
    await page.click('#format', { count: 3 });
    await page.keyboard.type(text);
    return page.evaluate(() => [document.getElementById('form').value, document.getElementById('convert').disabled,
      document.getElementById('format-refusal').textContent]);
  };
  assert.deepEqual(await type('2M'), ['2M', false, '']);
  assert.deepEqual(await type('%H.%M'), ['', false, '']);
  // An answer the program's rule reads only in part is refused: 24-hour would be the answer 24, a 12-hour clock.
  for (const answer of ['24-hour', '3 hours']) {
    const [form, disabled, why] = await type(answer);
    assert.deepEqual([form, disabled], ['', true], answer);
    assert.ok(why.includes(`"${answer}"`), why);
    assert.equal(await example(), '');
  }
  for (const answer of ['3 m', '2.5M']) assert.deepEqual((await type(answer)).slice(1), [false, ''], answer);
  await page.close();
});

test('a fraction of a second the format drops is said after the run', async () => {
  const { page, downloads } = await opened('fractions.txt', '9:00\n8:05:07.25 pm\n');
  await convertAndDownload(page, downloads, 'fractions.txt');
  const status = await page.$eval('#status', (shown) => shown.textContent);
  assert.match(status, /drops fractions of a second .*\(line 2: 8:05:07\.25 pm\)/);
  // With their digits written, nothing is dropped.
  await page.click('#options summary');
  await page.type('#fraction', '2');
  rmSync(join(downloads, 'converted-fractions.txt'));
  assert.deepEqual(await convertAndDownload(page, downloads, 'fractions.txt'),
    spawnSync(filter, ['--fraction=2'], { input: '9:00\n8:05:07.25 pm\n' }).stdout);
  assert.equal(await page.$eval('#status', (shown) => shown.textContent), 'Done: 0 unreadable cells.');
  await page.close();
});

test('what is hidden is not shown, and each placeholder shows whole', async () => {
  const { page } = await openPage();
  const shown = await page.$$eval('[hidden]', (elements) => elements.filter((element) => element.checkVisibility())
    .map((element) => element.id || element.tagName));
  assert.deepEqual(shown, []);
  const cut = await page.$$eval('input[placeholder]', (inputs) => inputs.flatMap((input) => {
    const style = getComputedStyle(input);
    const context = document.createElement('canvas').getContext('2d');
    context.font = style.font;
    // A box with a list of choices keeps room for the mark that opens it.
    const mark = input.list ? parseFloat(style.fontSize) * 1.5 : 0;
    const room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - mark;
    return context.measureText(input.placeholder).width <= room ? [] : [`${input.id}: ${room}`];
  }));
  assert.deepEqual(cut, []);
  await page.close();
});

const kDanish = ['Navn;Dato;Start;Slut;Beløb', 'Hansen;03-01-2024;20.05;21.30;125,50', 'Jensen;04-01-2024;8.15;16.00;99,00',
  'Nielsen;05-01-2024;12.30;x;10,00', 'Berg;06-01-2024;7.45;;0,50'].join('\r\n') + '\r\n';

// What the filter says of one text, and its reason.
function filterReads(text, args = []) {
  const run = spawnSync(filter, args, { input: `${text}\n` });
  const reason = /\(([^()]*)\)$/.exec(run.stderr.toString().split('\n')[0])?.[1] ?? null;
  return { written: run.stdout.toString().trim(), reason };
}

test('a column whose texts fail for one reason is offered the option that reads them, shown first, applied in one click', async () => {
  const englishName = (tag) => spawnSync(filter, ['--list-locales']).stdout.toString().split('\n')
    .find((line) => line.startsWith(`${tag}\t`)).split('\t')[1];
  // Each file, a failing text in it, the button that fixes it, the columns then ticked and the filter's arguments.
  const cases = [
    ['danish.csv', kDanish, '20.05', `Read as ${englishName('da')} writes times`, ['3', '4'],
      ['--csv', '--header', '--keep', '--delimiter=;', '--field=3,4', '--locale=da']],
    ['dots.txt', '20.05\n8.15\n7.45\n', '20.05', 'Read "." as the separator between a time\'s fields', null,
      ['--separator=.']],
    ['zones.csv', 'id,at\n1,20:00Z\n2,8:00 pm +02:00\n3,9:15 UTC\n', '20:00Z', 'Keep the zone of each time', ['2'],
      ['--csv', '--header', '--keep', '--field=2', '--zone=keep']],
    ['dates.csv', 'id,at\n1,2024-03-01 20:05\n2,2024-03-02 8:15 pm\n', '2024-03-01 20:05', 'Keep the date before each time',
      ['2'], ['--csv', '--header', '--keep', '--field=2', '--date=keep']],
  ];
  for (const [name, text, failing, label, columns, args] of cases) {
    const { page, downloads, file } = await opened(name, text);
    await page.waitForSelector('#fixes .fix');
    const offer = await page.$eval('#fixes .fix', (box) => ({
      said: box.querySelector('p').textContent,
      buttons: [...box.querySelectorAll('button')].map((button) => button.textContent),
      shows: [...box.querySelectorAll('.shows')].map((shown) => shown.textContent),
    }));
    // The reason is the filter's, its hint to a command-line flag aside.
    const { reason } = filterReads(failing);
    assert.ok(offer.said.includes(reason.replace(/: see --\w+$/, '')), `${name}: ${offer.said}`);
    assert.equal(offer.buttons[0], label, `${name}: ${offer.buttons.join('; ')}`);
    // Previewed before it is applied: the failing text as the fix writes it.
    assert.ok(offer.shows[0].includes(`${failing} \u2192 ${filterReads(failing, args.slice(-1)).written}`), offer.shows[0]);
    const unreadableBars = () => page.$$eval('#columns-list .chart li.unreadable-form', (bars) => bars.length);
    const before = await unreadableBars();
    await page.click('#fixes .fix button');
    await page.waitForFunction(() => document.querySelector('#fixes .fix') === null);
    if (columns) {
      assert.deepEqual(await page.$$eval('#columns input:checked', (boxes) => boxes.map((box) => box.value)), columns, name);
      assert.ok(await unreadableBars() < before, `${name}: the charts read with the fix`);
    }
    const output = await convertAndDownload(page, downloads, name);
    assert.deepEqual(output, spawnSync(filter, ['-j', '1', ...args, file]).stdout, name);
    await page.close();
  }
  // Among the Danish offer's choices, every locale by its name, and Finnish, which reads 20.05 too, apart.
  const { page } = await opened('danish.csv', kDanish);
  await page.waitForSelector('#fixes .fix select');
  const groups = await page.$$eval('#fixes .fix select optgroup', (found) => found.map((group) =>
    [...group.querySelectorAll('option')].map((option) => option.textContent)));
  const listed = spawnSync(filter, ['--list-locales']).stdout.toString().trim().split('\n');
  assert.equal(groups[0].length + groups[1].length, listed.length);
  assert.ok(groups[0].includes(`${englishName('fi')} (fi)`), groups[0].join(', '));
  await page.select('#fixes .fix select', 'fi');
  assert.ok((await page.$$eval('#fixes .fix .shows', (shown) => shown[1].textContent)).includes('20.05 \u2192 20:05:00'));
  await page.close();
});

test('the locale box takes a locale by its English name', async () => {
  const { page, downloads, file } = await opened('danish.csv', kDanish);
  await chooseColumns(page, ['3', '4']);
  await page.click('#options summary');
  await page.type('#locale', 'Danish');
  assert.equal(await page.$eval('#convert', (button) => button.disabled), false);
  assert.deepEqual(await convertAndDownload(page, downloads, 'danish.csv'), spawnSync(filter,
    ['-j', '1', '--csv', '--header', '--keep', '--delimiter=;', '--field=3,4', '--locale=da', file]).stdout);
  await page.close();
});

test('at 1280x900 Convert and the first row of the preview are on the first screen; screenshots kept', async () => {
  const folder = process.env.AMBRELON_SCREENSHOTS;
  const { page } = await opened('danish.csv', kDanish);
  await chooseColumns(page, ['3', '4']);
  await page.waitForSelector('#fixes .fix');
  for (const [name, width] of [['fixes-phone', 375], ['fixes-desktop', 1280]]) {
    await page.setViewport({ width, height: 900 });
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), name);
    if (folder) {
      mkdirSync(folder, { recursive: true });
      await page.screenshot({ path: join(folder, `${name}.png`), fullPage: true });
    }
  }
  const bottoms = await page.evaluate(() => {
    window.scrollTo(0, 0);
    return [document.getElementById('convert'), document.querySelector('#preview-table tbody tr')]
      .map((element) => element.getBoundingClientRect().bottom);
  });
  assert.ok(bottoms.every((bottom) => bottom > 0 && bottom <= 900), bottoms.join(', '));
  await page.close();
});

test('a file cut into many pieces for several workers converts byte for byte as one thread does, its cells listed in order', async () => {
  // Pieces of 4 KiB at least, on three workers, over files of some 100 KiB:
  // quoted fields that hold line breaks, delimiters and quotes, some long
  // enough to hold a piece's target, so that a guessed start is made sure of
  // and the piece converted again; a byte-order mark and CR LF; a text
  // that is a mark's bytes after a line end; a last line without its end.
  const forms = ['8:00 pm', '20:05', '8 XYZ', '9.15', '오후 8:05', '', '7:05:30.25 am', 'nope'];
  const rows = Array.from({ length: 3000 }, (_, i) => {
    const note = i % 97 === 5 ? `"${Array.from({ length: 400 }, (_, j) => `line ${j}, "q"`).join('\r\n').replaceAll('"q"', '""q""')}"`
      : i % 7 === 0 ? `"a, b\r\nc ""${i}"""` : `n${i}`;
    return `${i},${forms[i % forms.length]},${note}`;
  });
  const csv = `\ufeffid,start,note\r\n${rows.join('\r\n')}\r\n`;
  const lines = Array.from({ length: 20000 }, (_, i) => (i === 777 ? '\ufeff9:00' : forms[i % forms.length])).join('\n');
  const latin1 = Buffer.from(Array.from({ length: 8000 }, (_, i) => `${i};"${forms[i % 3]}";æ${'ø'.repeat(i % 5)}`)
    .join('\n'), 'latin1');
  const cases = [
    ['pieces.csv', Buffer.from(csv), ['--csv', '--header', '--field=2', '--keep']],
    ['pieces.txt', Buffer.from(lines), []],
    ['pieces-latin1.csv', latin1, ['--csv', '--field=2', '--delimiter=;', '--keep'], 'latin1'],
  ];
  for (const [name, bytes, args, encoding] of cases) {
    const file = join(work, name);
    writeFileSync(file, bytes);
    const page = await browser.newPage();
    await page.goto(`${pathToFileURL(pagePath).href}?workers=3&piece=4096`, { waitUntil: 'load' });
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Ready'));
    const downloads = mkdtempSync(join(work, 'downloads-'));
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await (await page.$('#file')).uploadFile(file);
    await page.waitForFunction(() => document.getElementById('input-name').textContent !== '');
    if (encoding) {
      await page.select('#encoding', encoding);
      await page.waitForFunction(() => document.getElementById('input-name').textContent.includes('Latin-1'));
    }
    if (name.endsWith('.csv')) await chooseColumns(page, ['2']);
    const output = await convertAndDownload(page, downloads, name);
    const input = encoding ? recoded(bytes, 'latin-1', 'utf-8') : bytes;
    const expected = spawnSync(filter, ['-j', '1', ...args], { input, maxBuffer: 1 << 26 });
    assert.deepEqual(output, encoding ? recoded(expected.stdout, 'utf-8', 'latin-1') : expected.stdout, name);
    const summary = await page.$eval('#summary', (shown) => shown.textContent);
    const pieces = Number(/(\d+) pieces on 3 workers/.exec(summary)?.[1]);
    assert.ok(pieces > 10, summary);
    // As many lines as Python counts, and the cells the filter names, in its order, read by Python's csv module.
    const count = spawnSync('/usr/bin/python3', ['-c',
      'import sys; d = sys.stdin.buffer.read(); print(d.count(b"\\n") + (len(d) > 0 and not d.endswith(b"\\n")))'],
    { input: bytes }).stdout.toString().trim();
    assert.ok(summary.startsWith(`${count} lines in `), `${summary}: ${count}`);
    await page.click('#problems');
    const list = await downloaded(downloads, 'unreadable.csv');
    const read = spawnSync('/usr/bin/python3', ['-c', [
      'import csv, io, json, sys',
      'rows = list(csv.reader(io.TextIOWrapper(sys.stdin.buffer, "utf-8", newline="")))',
      'print(json.dumps([r[:2] for r in rows[1:]]))'].join('\n')], { input: list });
    const named = expected.stderr.toString().split('\n').map((line) => /\):(\d+): (?:field (\d+): )?unreadable time /.exec(line))
      .filter(Boolean).map((found) => [found[1], found[2] ?? '1']);
    assert.ok(named.length > 100, `${name}: ${named.length}`);
    assert.deepEqual(JSON.parse(read.stdout), named, name);
    const shown = await page.$$eval('#problems-shown tbody tr', (found) => found.map((row) => [row.cells[0].textContent,
      row.cells[1].textContent]));
    assert.deepEqual(shown, named.slice(0, shown.length), `${name}: the cells shown`);
    await page.close();
  }
});
