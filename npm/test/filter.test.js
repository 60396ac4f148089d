// The package against the native filter, ambrelon-convert (its path in
// AMBRELON_CONVERT): on random inputs, the stream, fed in random parts,
// and convertFileSync write the same bytes, messages and status as the
// filter with the same options, and convertMany gives the filter's line
// for each text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { convertMany, locales, ConvertStream } from '../index.js';
import { api } from '../instance.js';
import { convertFileSync } from '../node.js';
import { filter, random } from './support.js';

const kTimes = [
  '8:00 pm', '20:00', '08:15:30.123456', '12:00 AM', '24:00', '8 XYZ', '', ' ', '오후 8:05:07', '٨:٠٥ م',
  '下午3:21', '२०:०५', '8:05 p.\u00a0m.', '8:05\u202fPM', '20:00Z', '20:00 +05:30', '3/1/2024 8:00 PM', '0830',
  '13:05 am', '8::30', 'T0830', '11:59:59,5 pm', 'noon', 'x'.repeat(40), '\u00e9t\u00e9', '\t8:00',
];
const kOthers = ['id', 'a note', 'x,y', 'say "hi"', 'two\nlines', '', '42', 'caf\u00e9'];

// A field as CSV writes it: quoted when it must be, or at random.
function csvField(text, generator) {
  const must = /[",\r\n]/.test(text);
  if (!must && generator.below(3) !== 0) return text;
  return `"${text.replaceAll('"', '""')}"`;
}

// A log record split at runs of blanks: a day padded with a blank, a
// time and the words after it, between runs of blanks and tabs.
const kAfterTimes = ['pm', 'P.M.', 'pm.', 'p', 'a.', 'host', 'em', ''];
function logRecord(generator) {
  const blanks = () => Array.from({ length: 1 + generator.below(3) }, () => generator.pick([' ', ' ', '\t'])).join('');
  const words = ['Jul', String(1 + generator.below(31)), generator.pick(kTimes).replace(/[\t\r\n]/g, ' '),
    generator.pick(kAfterTimes), generator.pick(kOthers).replace(/[\t\r\n]/g, ' ')];
  const edge = () => (generator.below(4) === 0 ? blanks() : '');
  return edge() + words.map((word) => word + blanks()).join('').trimEnd() + edge();
}

function randomInput(generator, kind) {
  const records = [];
  const count = generator.below(12);
  for (let i = 0; i < count; ++i) {
    if (kind === 'lines') {
      records.push(generator.pick(kTimes).replaceAll('\n', ' '));
    } else if (kind === 'log') {
      records.push(logRecord(generator));
    } else {
      const fields = [generator.pick(kOthers), generator.pick(kTimes), generator.pick(kOthers)];
      const width = 1 + generator.below(3);
      if (kind === 'csv') records.push(fields.slice(0, width).map((field) => csvField(field, generator)).join(','));
      else records.push(fields.slice(0, width).map((field) => field.replace(/[\t\r\n]/g, ' ')).join('\t'));
    }
  }
  const ends = ['\n', '\r\n'];
  let text = records.map((record) => record + generator.pick(ends)).join('');
  if (generator.below(4) === 0 && text.length > 0) text = text.slice(0, -1);  // no end on the last record
  const bytes = new TextEncoder().encode(text);
  if (generator.below(5) !== 0) return bytes;
  const marked = new Uint8Array(bytes.length + 3);
  marked.set([0xef, 0xbb, 0xbf]);
  marked.set(bytes, 3);
  return marked;
}

// The stream's options and the filter's arguments for them.
const kCases = [
  ['lines', {}, []],
  ['lines', { format: '6' }, ['-f', '6']],
  ['lines', { format: '%H:%M', zone: 'keep' }, ['--format=%H:%M', '--zone=keep']],
  ['lines', { fraction: 3, date: 'drop' }, ['--fraction=3', '--date=drop']],
  ['lines', { reading: 'program' }, ['--reading=program']],
  ['lines', { profile: true }, ['--profile']],
  ['csv', { csv: true, fields: 2 }, ['--csv', '-k', '2']],
  ['csv', { csv: true, fields: [2, 3], keep: true }, ['--csv', '-k', '2,3', '--keep']],
  ['csv', { csv: true, header: true, fields: 2, outputLocale: 'ko', format: '6' }, ['--csv', '--header', '-k', '2', '--output-locale=ko', '-f', '6']],
  ['tsv', { fields: 2 }, ['-k', '2']],
  ['tsv', { fields: 2, compact: true, format: '2M' }, ['-k', '2', '--compact', '-f', '2M']],
  ['csv', { csv: true, fields: 2, profile: true }, ['--csv', '-k', '2', '--profile']],
  ['log', { fields: 3, delimiter: 'blanks', format: '7' }, ['-k', '3', '--delimiter=blanks', '-f', '7']],
  ['log', { fields: [2, 3], delimiter: ' ' }, ['-k', '2,3', '--delimiter= ']],
  ['csv', { csv: true, fields: ['2-3', 5] }, ['--csv', '-k', '2-3,5']],
  ['tsv', { fields: '2-' }, ['-k', '2-']],
  ['log', { fields: '-2', delimiter: 'blanks' }, ['-k', '-2', '--delimiter=blanks']],
  ['lines', { profile: true, date: 'iso' }, ['--profile', '--date=iso']],
];

async function throughStream(input, options, generator) {
  const stream = new ConvertStream(options);
  const parts = [];
  for (let at = 0; at < input.length; ) {
    const size = generator.below(4) === 0 ? 0 : 1 + generator.below(input.length);
    parts.push(input.subarray(at, at + size));
    at += size;
  }
  const source = new ReadableStream({
    start(controller) {
      for (const part of parts) controller.enqueue(part);
      controller.close();
    },
  });
  const output = Buffer.from(await new Response(source.pipeThrough(stream)).arrayBuffer());
  return { output, messages: stream.messages.map(String), status: await stream.status };
}

function throughFilter(input, args) {
  const run = spawnSync(filter, [...args, '-j', '1'], { input });
  assert.equal(run.error, undefined, `${filter}: ${run.error}`);
  const messages = run.stderr.toString().split('\n');
  messages.pop();
  return { output: run.stdout, messages, status: run.status };
}

test('locales() lists what the filter lists with --list-locales', () => {
  const listed = spawnSync(filter, ['--list-locales']).stdout.toString().split('\n').filter(Boolean);
  assert.ok(listed.length > 800);
  assert.deepEqual(locales().map(({ tag, name }) => `${tag}\t${name}`), listed);
  assert.equal(locales().find(({ tag }) => tag === 'ko').name, 'Korean');
  assert.throws(() => { locales()[0].tag = 'xx'; }, TypeError);
});

test('the stream writes what the filter writes', async () => {
  const generator = random(20261215);
  for (let round = 0; round < 300; ++round) {
    const [kind, options, args] = kCases[round % kCases.length];
    const input = randomInput(generator, kind);
    const expected = throughFilter(input, args);
    const got = await throughStream(input, options, generator);
    assert.deepEqual(got, expected, `${JSON.stringify(options)} on ${JSON.stringify(Buffer.from(input).toString())}`);
  }
});

test('convertFileSync writes what the filter writes, and throws what fs throws', (t) => {
  const folder = mkdtempSync(join(tmpdir(), 'ambrelon-'));
  t.after(() => rmSync(folder, { recursive: true }));
  const [input, output] = [join(folder, 'input'), join(folder, 'output')];
  const generator = random(1215);
  for (let round = 0; round < 120; ++round) {
    const [kind, options, args] = kCases[round % kCases.length];
    const bytes = randomInput(generator, kind);
    writeFileSync(input, bytes);
    const expected = throughFilter(bytes, args);
    const { status, messages } = convertFileSync(input, output, options);
    assert.deepEqual({ output: readFileSync(output), messages: messages.map(String), status }, expected, `${JSON.stringify(options)}`);
  }
  // A write that fails part-way ends the run between the module's calls:
  // thrown through them, each failure would leave the module's stack
  // deeper, until it ran into the module's memory.
  writeFileSync(input, '8:00 pm\n'.repeat(100000));
  for (let round = 0; round < 500; ++round) assert.throws(() => convertFileSync(input, '/dev/full'), { code: 'ENOSPC' });
  assert.throws(() => convertFileSync(join(folder, 'none'), output), { code: 'ENOENT' });
  writeFileSync(output, 'kept');
  assert.throws(() => convertFileSync(input, output, { zone: 'maybe' }), { name: 'RangeError', status: 2 });
  assert.equal(readFileSync(output, 'utf8'), 'kept');
  assert.deepEqual(convertFileSync(input, output, { format: '6' }), { status: 0, messages: [] });
  assert.equal(readFileSync(output, 'utf8'), '8:00 pm\n'.repeat(100000));
});

test('convertMany gives the line the filter writes for each text', () => {
  const generator = random(7);
  for (const format of ['3M', '6', '7', '%I:%M %p']) {
    const texts = Array.from({ length: 500 }, () => {
      const text = generator.pick(kTimes).replace(/[\r\n]/g, ' ');
      return generator.below(5) === 0 ? text.slice(0, generator.below(text.length + 1)) : text;
    });
    const expected = throughFilter(new TextEncoder().encode(texts.map((text) => `${text}\n`).join('')), [`--format=${format}`]);
    const lines = expected.output.toString().split('\n');
    lines.pop();
    assert.deepEqual(convertMany(texts, { format }).map((text) => text ?? ''), lines, format);
  }
});

test('records split at blanks as the filter splits them with -d blanks', () => {
  const generator = random(44);
  const lines = Array.from({ length: 300 }, () => logRecord(generator));
  const bytes = new TextEncoder().encode(lines.map((line) => `${line}\n`).join(''));
  for (const delimiter of ['blanks', 'BLANKS']) {
    const found = api.records(bytes, { csv: false, delimiter }, lines.length);
    // As awk splits a record by default: blanks at its ends belong to no field.
    assert.deepEqual(found.map((record) => record.fields), lines.map((line) => line.split(/[ \t]+/).filter((field) => field !== '')));
  }
});
