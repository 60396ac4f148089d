// The package's functions: a table of what each gives, errors as the
// other faces give them, and the stream fed in parts cut anywhere.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { convert, convertMany, parseTime, profile, ConvertStream, AmbrelonError, FilterMessage } from '../index.js';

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
    name: 'AmbrelonError',
    message: 'unreadable time "8 XYZ" (a word it does not know: "XYZ")',
    text: '8 XYZ',
    reason: 'a word it does not know: "XYZ"',
    position: null,
  });
  assert.throws(() => convert('20:00Z', { errors: 'raise' }), { message: /\(it has a zone: see zone=\)$/ });
  assert.throws(() => convertMany(['8:00', 'x'], { errors: 'raise' }), {
    message: /^unreadable time "x" at position 1 /,
    text: 'x',
    position: 1,
  });
  assert.throws(() => convertMany(['8:00', 7], { errors: 'raise' }), {
    name: 'TypeError',
    message: 'the element at position 1 is not a text: a number',
  });
  // Missing values are no error.
  assert.deepEqual(convertMany([null, '', '8:00'], { errors: 'raise' }), [null, null, '08:00:00']);
});

test('options are checked by the shared layer', () => {
  const cases = [
    [{ zone: 'maybe' }, RangeError, 'zone must be refuse, keep, drop or utc, not "maybe"'],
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

test("a NUL in a stream's option is refused, not taken as the value's end", () => {
  // Each is a command line the filter takes once cut at the NUL.
  const cases = [
    { zone: 'keep\0drop' },
    { format: '6\0M' },
    { fields: [2, '3\0'] },
    { csv: true, header: true, fields: 'at\0x' },
    { header: true, names: ['at\0', 'to'], fields: 'at' },
    { fields: 1, delimiter: ';\0' },
  ];
  for (const options of cases) {
    assert.throws(() => new ConvertStream(options), { name: 'RangeError', message: 'the options hold a NUL character' },
      JSON.stringify(options));
  }
});

test('a text of more than 1 MiB is too long, as in every other face', () => {
  const limit = 2 ** 20;
  const ending = (size, blank = ' ') => blank.repeat((size - 4) / new TextEncoder().encode(blank).length) + '8 pm';
  const read = convert('8 pm');
  assert.notEqual(read, null);
  assert.equal(convert(ending(limit)), read, 'a text of 1 MiB reads');
  assert.equal(parseTime(ending(limit)).hour, 20);
  // Counted in UTF-8's bytes: a no-break space is two.
  for (const text of [ending(limit + 1), ending(2 ** 21 + 4), ending(limit + 2, '\u00a0')]) {
    const size = `${text.length} characters`;
    assert.equal(convert(text), null, size);
    assert.equal(convert(text, { errors: 'ignore' }), text, size);
    assert.throws(() => convert(text, { errors: 'raise' }), { name: 'AmbrelonError', message: /^unreadable time ".*\(too long\)$/, text, reason: 'too long' }, size);
    assert.deepEqual(convertMany([text, '8 pm']), [null, read], size);
    assert.equal(parseTime(text), null, size);
    assert.throws(() => parseTime(text, { errors: 'raise' }), /\(too long\)$/, size);
    assert.equal(profile([text])[0].form, 'unreadable: too long', size);
  }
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
  assert.throws(() => parseTime('nope', { errors: 'raise' }), /^AmbrelonError: unreadable time "nope"/);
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
  assert.deepEqual(whole.messages.map(String), [
    'ambrelon-convert: (standard input):4: field 2: unreadable time "8 XYZ" (a word it does not know: "XYZ")',
    'ambrelon-convert: 1 of 3 times unreadable',
  ]);
  assert.deepEqual(whole.messages.map(({ line, field, text, reason }) => ({ line, field, text, reason })), [
    { line: 4, field: 2, text: '8 XYZ', reason: 'a word it does not know: "XYZ"' },
    { line: null, field: null, text: null, reason: '1 of 3 times unreadable' },
  ]);
  for (let cut = 0; cut <= input.length; ++cut) {
    const parts = [input.subarray(0, cut), input.subarray(cut)];
    assert.deepEqual(await streamed(parts, { csv: true, header: true, fields: 'at' }), whole, `cut at ${cut}`);
  }
});

test('every kind of chunk a stream takes gives the same bytes', async () => {
  const text = 'at,note\n"8:00 pm",caf\u00e9\n8 XYZ,x\n';
  const bytes = new TextEncoder().encode(text);
  const options = { csv: true, header: true, fields: 'at' };
  const expected = await streamed([bytes], options);
  const within = new Uint8Array(bytes.length + 8);
  within.set(bytes, 3);
  for (const chunk of [text, bytes.buffer.slice(0), Buffer.from(bytes), within.subarray(3, 3 + bytes.length)]) {
    assert.deepEqual(await streamed([chunk], options), expected, chunk.constructor.name);
  }
});

test('a chunk that is no bytes and no text errors the stream with a TypeError', async () => {
  const chunks = [42, null, undefined, {}, [56, 58, 48, 48], true, new DataView(new ArrayBuffer(4)), new Uint16Array(2)];
  for (const chunk of chunks) {
    const stream = new ConvertStream();
    const writer = stream.writable.getWriter();
    const output = new Response(stream.readable).arrayBuffer();
    await writer.write('8:00 pm\n');
    const what = String(chunk?.constructor?.name ?? chunk);
    const message = /^a chunk must be a Uint8Array, an ArrayBuffer or a string, not /;
    await assert.rejects(writer.write(chunk), { name: 'TypeError', message }, what);
    await assert.rejects(output, { name: 'TypeError' }, what);
    await assert.rejects(writer.closed, { name: 'TypeError' }, what);
    assert.equal(await stream.status, null, what);
  }
});

test('a wrong command line fails the stream at once', async () => {
  assert.throws(() => new ConvertStream({ colour: 'red' }), /^TypeError: unknown option "colour"/);
  await assert.rejects(streamed(['8:00\n'], { zone: 'maybe' }), /ambrelon-convert: /);
});

test("onInvalid says what an unreadable text gives in JavaScript's words, errors in pandas'", () => {
  const cases = [
    [{ onInvalid: 'null' }, null],
    [{ onInvalid: 'keep' }, '8 XYZ'],
    [{ errors: 'coerce' }, null],
    [{ errors: 'ignore' }, '8 XYZ'],
    [{ onInvalid: 'keep', errors: 'ignore' }, '8 XYZ'],
  ];
  for (const [options, expected] of cases) {
    assert.equal(convert('8 XYZ', options), expected, JSON.stringify(options));
    assert.deepEqual(convertMany(['8 pm', '8 XYZ'], options), ['20:00:00', expected], JSON.stringify(options));
  }
  for (const options of [{ onInvalid: 'throw' }, { errors: 'raise' }]) {
    assert.throws(() => convert('8 XYZ', options), AmbrelonError, JSON.stringify(options));
    assert.throws(() => parseTime('8 XYZ', options), AmbrelonError, JSON.stringify(options));
  }
  assert.equal(parseTime(42, { onInvalid: 'keep' }), 42);
  assert.throws(() => convert('8', { onInvalid: 'raise' }), { name: 'RangeError', message: /^onInvalid must be 'null', 'throw' or 'keep'/ });
  assert.throws(() => convert('8', { onInvalid: 'keep', errors: 'raise' }), { name: 'TypeError', message: /disagree/ });
});

test('a string in place of the options is the format', () => {
  for (const [format, expected] of [['6', '8:00 pm'], ['3M', '20:00:00'], ['%H.%M', '20.00']]) {
    assert.equal(convert('8:00 pm', format), expected, format);
    assert.deepEqual(convertMany(['8:00 pm'], format), [expected], format);
    assert.deepEqual(profile(['8:00 pm'], format).map(({ form }) => form), profile(['8:00 pm']).map(({ form }) => form));
  }
  assert.throws(() => convert('8:00 pm', '0'), { name: 'RangeError', message: /^format/ });
});

test('an AmbrelonError is an Error and a RangeError, with its own name', () => {
  const error = new AmbrelonError('unreadable', { text: 'x', reason: 'why', position: 3 });
  assert.ok(error instanceof Error && error instanceof RangeError);
  assert.deepEqual({ ...error }, { name: 'AmbrelonError', text: 'x', reason: 'why', position: 3, line: null, field: null, status: null });
  assert.equal(String(error), 'AmbrelonError: unreadable');
});

test("a filter's message reads as an object and as the line it was", () => {
  const cases = [
    ['ambrelon-convert: (standard input):7: unreadable time "8 \\"x\\"\\t" (a word it does not know: "x")',
      { line: 7, field: 1, text: '8 "x"\t', reason: 'a word it does not know: "x"' }],
    ['ambrelon-convert: (standard input):2: field 3: unreadable time "24:61" (out of range)',
      { line: 2, field: 3, text: '24:61', reason: 'out of range' }],
    // A control character and a byte that is no UTF-8, as the filter shows them.
    ['ambrelon-convert: (standard input):3: unreadable time "8:49\\x01pm\\xa0\\\\" (not valid UTF-8)',
      { line: 3, field: 1, text: '8:49\x01pm\ufffd\\', reason: 'not valid UTF-8' }],
    ['ambrelon-convert: (standard input):9: no field 4', { line: 9, field: 1, text: null, reason: 'no field 4' }],
    ['ambrelon-convert: 2 of 9 times unreadable', { line: null, field: null, text: null, reason: '2 of 9 times unreadable' }],
  ];
  for (const [line, expected] of cases) {
    const message = new FilterMessage(line);
    assert.deepEqual({ ...message, message: undefined }, { ...expected, message: undefined }, line);
    assert.equal(`${message}`, line);
  }
});

test('a stream the filter ends in trouble errors with its message', async () => {
  const stream = new ConvertStream({ header: true, fields: 'Start' });
  const output = new Response(new Blob(['End\n8 pm\n']).stream().pipeThrough(stream)).arrayBuffer();
  await assert.rejects(output, (error) => {
    assert.equal(error.name, 'AmbrelonError');
    assert.equal(error.status, 2);
    assert.match(error.message, /Start/);
    return true;
  });
  assert.equal(await stream.status, 2);
});
