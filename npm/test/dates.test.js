// Dates read for their meaning: parseDateTime's fields against those
// JavaScript's own Date gives for the same instant, an order taken only
// where it is certain, and a zone's offset moved across midnight.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { convert, parseDateTime } from '../index.js';
import { random } from './support.js';

const pad = (n, width = 2) => String(n).padStart(width, '0');

// A random instant a test writes out and reads back, 1970 to 2068, the
// same each run.
function* instants(count, seed) {
  const { below } = random(seed);
  for (let i = 0; i < count; ++i) yield new Date(Date.UTC(1970, 0, 1) + below(99 * 365.25 * 86400000));
}

function fieldsOf(date, offsetMinutes = null) {
  return {
    year: date.getUTCFullYear(), month: date.getUTCMonth() + 1, day: date.getUTCDate(), hour: date.getUTCHours(),
    minute: date.getUTCMinutes(), second: date.getUTCSeconds(), nanosecond: date.getUTCMilliseconds() * 1000000,
    offsetMinutes,
  };
}

test('parseDateTime gives the fields Date gives, in every order made certain', () => {
  const layouts = [
    [(d) => d.toISOString().replace('Z', ''), {}],
    [(d) => `${d.getUTCMonth() + 1}/${d.getUTCDate()}/${d.getUTCFullYear()} ${d.toISOString().slice(11, 23)}`,
      { dateOrder: 'mdy' }],
    [(d) => `${pad(d.getUTCDate())}.${pad(d.getUTCMonth() + 1)}.${d.getUTCFullYear()} ${d.toISOString().slice(11, 23)}`,
      { dateOrder: 'dmy' }],
    [(d) => `${d.getUTCDate()}/${d.getUTCMonth() + 1}/${d.getUTCFullYear()} ${d.toISOString().slice(11, 23)}`,
      { locale: 'en_GB' }],
    [(d) => d.toUTCString().replace(' GMT', '').replace(/:\d\d$/, (s) => `${s}.${pad(d.getUTCMilliseconds(), 3)}`),
      {}],
  ];
  for (const [write, options] of layouts) {
    for (const instant of instants(300, 7)) {
      const text = write(instant);
      assert.deepEqual(parseDateTime(text, { ...options, onInvalid: 'throw' }), fieldsOf(instant), text);
    }
  }
});

test('an offset read is kept, or with zone utc the instant Date names, across month and year ends', () => {
  for (const instant of instants(300, 11)) {
    for (const offset of [-570, -300, 0, 60, 345, 840]) {
      const local = new Date(instant.getTime() + offset * 60000);
      const sign = offset < 0 ? '-' : '+';
      const zone = `${sign}${pad(Math.floor(Math.abs(offset) / 60))}:${pad(Math.abs(offset) % 60)}`;
      const text = local.toISOString().replace('Z', zone);
      assert.deepEqual(parseDateTime(text, { zone: 'keep' }), fieldsOf(local, offset), text);
      assert.deepEqual(parseDateTime(text, { zone: 'utc' }), fieldsOf(instant, 0), text);
    }
  }
  assert.equal(convert('2024-03-01 01:30+02:00', { date: 'iso', zone: 'utc' }), '2024-02-29 23:30:00Z');
});

test('what no order, year or calendar makes certain is refused with its reason', () => {
  const refused = [
    ['3/1/2024 8:00 PM', {}, 'the order of the date is uncertain: see dateOrder='],
    ['Jun 14 15:16:01', {}, 'a date without its year: see year'],
    ['2023-02-29 10:00', {}, "a day past the month's end"],
    ['Sat, 1 Mar 2024 8:00', {}, 'a weekday that contradicts the date'],
    ['8:00 pm', {}, 'a time without a date'],
    ['2024-03-01 01:30 ET', { zone: 'keep' }, 'a zone with no fixed offset'],
  ];
  for (const [text, options, reason] of refused) {
    assert.equal(parseDateTime(text, options), null, text);
    assert.throws(() => parseDateTime(text, { ...options, onInvalid: 'throw' }), (error) => {
      assert.ok(error.reason.startsWith(reason), `${text}: ${error.reason}`);
      return true;
    });
    assert.equal(parseDateTime(text, { ...options, onInvalid: 'keep' }), text);
  }
  assert.deepEqual(parseDateTime('Jun 14 15:16:01', { year: 2023 }), fieldsOf(new Date(Date.UTC(2023, 5, 14, 15, 16, 1))));
  assert.deepEqual(parseDateTime('3/1/2024 8:00 PM', { dateOrder: 'dmy' }),
    fieldsOf(new Date(Date.UTC(2024, 0, 3, 20))));
  assert.equal(parseDateTime('  '), null);
  assert.equal(parseDateTime(null), null);
  assert.throws(() => parseDateTime(7, { onInvalid: 'throw' }), TypeError);
  assert.throws(() => parseDateTime('3/1/2024', { dateOrder: 'myd' }), RangeError);
  assert.throws(() => parseDateTime(['2024-03-01 08:00']), TypeError);
});
