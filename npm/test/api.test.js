// The package's functions: a table of what each gives, errors as the
// other faces give them, and the stream fed in parts cut anywhere.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { convert, convertMany, parseTime, profile, ConvertStream } from '../index.js';

test('convert gives what every face gives', () => {
  const cases = [
    ['8:00 pm', {}, '20:00:00'],
    ['8:00 pm', { format: '6' }, '8:00 pm'],
    ['11:59:59.999 PM', { format: '7', fraction: 3 }, '11:59:59.999 pm'],
    ['20:00 +05:30', { zone: 'keep' }, '20:00:00+05:30'],
    ['3/1/2024 8:00 PM', { date: 'keep' }, '3/1/2024 20:00:00'],
    ['8:00 pm', { format: '%H:%M' }, '20:00'],
    ['오후 8:05', {}, '20:05:00'],
    ['٨:٠٥ م', { format: '6M' }, '20:05'],
    ['20:05', { format: '6', outputLocale: 'ko' }, '오후 8:05'],
    ['20.05', { locale: 'da' }, '20:05:00'],
    ['0830', { compact: true }, '08:30:00'],
    ['8 XYZ', {}, null],
    ['8 XYZ', { errors: 'ignore' }, '8 XYZ'],
    ['8 XYZ', { reading: 'program' }, '08:00:00'],
    ['', {}, null],
    [null, {}, null],
    [undefined, {}, null],
    [42, {}, null],
    [42, { errors: 'ignore' }, 42],
  ];
  for (const [text, options, expected] of cases) assert.equal(convert(text, options), expected, `${text}`);
});

test('errors: raise names the text and why, as Python does', () => {
  assert.throws(() => convert('8 XYZ', { errors: 'raise' }), {
    name: 'RangeError',
    message: 'unreadable time "8 XYZ" (a word it does not know: "XYZ")',
  });
  assert.throws(() => convert('20:00Z', { errors: 'raise' }), { message: /\(it has a zone: see zone=\)$/ });
  assert.throws(() => convertMany(['8:00', 'x'], { errors: 'raise' }), { message: /^unreadable time "x" at position 1 / });
  assert.throws(() => convertMany(['8:00', 7], { errors: 'raise' }), {
    name: 'TypeError',
    message: 'the element at position 1 is not a text: a number',
  });
  // Missing values are no error.
  assert.deepEqual(convertMany([null, '', '8:00'], { errors: 'raise' }), [null, null, '08:00:00']);
});

test('options are checked by the shared layer', () => {
  const cases = [
    [{ zone: 'maybe' }, RangeError, 'zone must be refuse, keep or drop, not "maybe"'],
    [{ fraction: 10 }, RangeError, /^fraction must be 0 to 9/],
    [{ format: 3 }, TypeError, 'format must be a string, not number'],
    [{ colour: 'red' }, TypeError, /^unknown option "colour"/],
    [{ errors: 'sometimes' }, RangeError, /^errors must be/],
    [{ format: '%H:%M', fraction: 3 }, RangeError, /^fraction cannot go with a pattern/],
    // Not read as zone=keep, date=keep.
    [{ zone: 'keep\0date\0keep' }, RangeError, 'the options hold a NUL character'],
  ];
  for (const [options, type, message] of cases) {
    assert.throws(() => convert('8:00', options), { name: type.name, message }, JSON.stringify(options));
  }
  assert.throws(() => convert(['8:00']), /use convertMany/);
});

test('parseTime gives the fields, the fraction and the zone', () => {
  assert.deepEqual(parseTime('20:05:30.5'), { hour: 20, minute: 5, second: 30, nanosecond: 500000000, offset: null });
  assert.deepEqual(parseTime('8:00 pm +05:30', { zone: 'keep' }), {
    hour: 20,
    minute: 0,
    second: 0,
    nanosecond: 0,
    offset: 330,
  });
  assert.equal(parseTime('24:00').hour, 24);
  assert.equal(parseTime('nope'), null);
  assert.throws(() => parseTime('nope', { errors: 'raise' }), /^RangeError: unreadable time "nope"/);
});

test('profile counts forms, commonest first', () => {
  assert.deepEqual(profile(['8:00 pm', '20:00', '9:15 pm', null, '8 XYZ']), [
    { form: 'H:MM pm', count: 2, share: 0.4, first: 0 },
    { form: 'HH:MM', count: 1, share: 0.2, first: 1 },
    { form: 'blank', count: 1, share: 0.2, first: 3 },
    { form: 'unreadable: a word it does not know', count: 1, share: 0.2, first: 4 },
  ]);
});

// The stream's output, its messages and its status, for input in parts.
async function streamed(parts, options) {
  const stream = new ConvertStream(options);
  const input = new ReadableStream({
    start(controller) {
      for (const part of parts) controller.enqueue(part);
      controller.close();
    },
  });
  const output = new Uint8Array(await new Response(input.pipeThrough(stream)).arrayBuffer());
  const text = new TextDecoder('utf-8', { ignoreBOM: true }).decode(output);
  return { output: text, messages: stream.messages, status: await stream.status };
}

test('the stream gives the same bytes however its input is cut', async () => {
  const input = new TextEncoder().encode('\ufeffid,at,note\r\n1,"8:00 pm","two\nlines"\r\n2,8 XYZ,x\r\n3,"9:30 pm",y');
  const whole = await streamed([input], { csv: true, header: true, fields: 'at' });
  assert.equal(whole.output, '\ufeffid,at,note\r\n1,"20:00:00","two\nlines"\r\n2,,x\r\n3,"21:30:00",y');
  assert.equal(whole.status, 1);
  assert.deepEqual(whole.messages, [
    'ambrelon-convert: (standard input):4: field 2: unreadable time "8 XYZ" (a word it does not know: "XYZ")',
    'ambrelon-convert: 1 of 3 times unreadable',
  ]);
  for (let cut = 0; cut <= input.length; ++cut) {
    const parts = [input.subarray(0, cut), input.subarray(cut)];
    assert.deepEqual(await streamed(parts, { csv: true, header: true, fields: 'at' }), whole, `cut at ${cut}`);
  }
});

test('a wrong command line fails the stream at once', async () => {
  assert.throws(() => new ConvertStream({ colour: 'red' }), /^TypeError: unknown option "colour"/);
  await assert.rejects(streamed(['8:00\n'], { zone: 'maybe' }), /ambrelon-convert: /);
});
