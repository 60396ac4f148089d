// convertMany's way for many texts, a part of lines at a time with each
// result a number into the distinct ones, against convert's one text at a time:
// the same result for every text, with every option of the shared cases,
// every way an unreadable text may go, and texts no line holds as one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { inspect, isDeepStrictEqual } from 'node:util';

import { convert, convertMany } from '../index.js';
import { filter, random, rows } from './support.js';


// Texts of every kind: the shared cases' times and reasons' texts, and
// those the filter reads apart from a column or that no line holds.
const caseTexts = [
  ...rows('option_cases.tsv').map(([, , , time]) => time),
  ...rows('reason_cases.tsv').map(([time]) => time).filter((time) => !/\\x/i.test(time)),
];
const awkward = [
  '', ' ', '\t', '\u00a0', '\ufeff8 pm', '8 pm\r', '\r8 pm', '8\npm', '8 pm\n', '8:00\0', '\0', '\r\n',
  '오후 8:05', '٨:٠٥ م', '\ud800 8 pm', '8 pm \udfff', 'x'.repeat(300), `${' '.repeat(1 << 19)}8 pm`,
  null, undefined, 42, true, {}, 8n,
];

// count texts drawn from the kinds above, enough that the filter's way is taken.
function mixed(seed, count) {
  const { below } = random(seed);
  const all = [...caseTexts, ...awkward];
  return Array.from({ length: count }, () => all[below(all.length)]);
}

// What convert gives a text, or the error it throws, as convertMany would
// give it at position.
function one(value, options, position) {
  try {
    return { value: convert(value, options) };
  } catch (error) {
    return { error: error.message.replace(/^(unreadable time .*?)( \(|$)/, `$1 at position ${position}$2`), name: error.name };
  }
}

const optionSets = [
  {},
  { format: '6' },
  { format: '%I:%M:%S %p', zone: 'keep', date: 'keep' },
  { format: '7', fraction: 3, compact: true },
  { locale: 'da', separator: '.' },
  { outputLocale: 'ko', format: '6' },
  { reading: 'program' },
  { zone: 'drop', date: 'drop' },
  // LDML's letters; results longer than the module looks up, each its own.
  { format: 'h:mm a' },
  { format: "hh:mm:ss.SSS a 'at' xxx", zone: 'keep' },
];

test('convertMany gives each text what convert gives it, however it goes', () => {
  const texts = mixed(7, 3000);
  for (const options of optionSets) {
    for (const onInvalid of ['null', 'keep']) {
      const given = { ...options, onInvalid };
      const many = convertMany(texts, given);
      assert.equal(many.length, texts.length);
      texts.forEach((text, i) => {
        const expected = convert(text, given);
        if (!isDeepStrictEqual(many[i], expected)) {
          assert.fail(`${inspect(text, { maxStringLength: 40 })} with ${JSON.stringify(given)}: ${inspect(many[i])}, not ${inspect(expected)}`);
        }
      });
    }
  }
});

test('convertMany throws for the first unreadable text, as convert would', () => {
  for (const seed of [1, 2, 3]) {
    const texts = mixed(seed, 1000);
    const first = texts.findIndex((text) => one(text, { onInvalid: 'throw' }, 0).error !== undefined);
    assert.ok(first >= 0);
    const expected = one(texts[first], { onInvalid: 'throw' }, first);
    assert.throws(() => convertMany(texts, { onInvalid: 'throw' }), { name: expected.name, message: expected.error, position: first });
  }
});

test('convertMany keeps the order across the parts its texts go in, as the native filter writes them', () => {
  // More than a part of input and of output, with texts of every size.
  const { below } = random(11);
  const texts = Array.from({ length: 300000 }, (_, i) => (i % 1000 === 0 ? '8 XYZ' : `${1 + below(12)}:${String(below(60)).padStart(2, '0')} ${below(2) ? 'pm' : 'am'}${' '.repeat(below(3))}`));
  const many = convertMany(texts, { format: '%H:%M' });
  // The native filter's lines, an empty one for an unreadable text.
  const native = spawnSync(filter, ['-f', '%H:%M', '-j', '1'], { input: `${texts.join('\n')}\n`, encoding: 'utf8', maxBuffer: 1 << 26 });
  const expected = native.stdout.split('\n').slice(0, -1).map((line) => (line === '' ? null : line));
  assert.equal(expected.length, texts.length);
  const differ = many.findIndex((value, i) => value !== expected[i]);
  assert.equal(differ, -1, `at ${differ}: ${many[differ]}, not ${expected[differ]}`);
  assert.equal(many.filter((value) => value === null).length, 300);
});
