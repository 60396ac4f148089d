// The cases every face shares, option_cases.tsv and reason_cases.tsv (in
// AMBRELON_CASES, else the source tree's tests/faces), through the
// package as its users call it: options by their JavaScript names and
// values, errors as the package throws them.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { convert, profile, ConvertStream } from '../index.js';
import { rows } from './support.js';

// An option as a user of the package writes it: outputLocale for
// output_locale, a number of digits as a number, compact as a boolean
// where it is one; any other value as its text.
function optionOf(item) {
  const cut = item.indexOf('=');
  const [name, value] = [item.slice(0, cut), item.slice(cut + 1)];
  const key = name.replace(/_([a-z])/g, (_, letter) => letter.toUpperCase());
  if (key === 'fraction' && /^[0-9]+$/.test(value)) return [key, Number(value)];
  if (key === 'compact' && ['0', '1', 'false', 'true'].includes(value)) return [key, value === '1' || value === 'true'];
  return [key, value];
}

// A case's message with each option in braces as the package's users
// write it: {zone=keep} is {zone: 'keep'}, {output_locale} outputLocale.
function inPackage(message) {
  return message.replace(/\{(\w+)(?:=([^}]*))?\}/g, (_, name, value) => {
    const key = name.replace(/_([a-z])/g, (__, letter) => letter.toUpperCase());
    return value === undefined ? key : `{${key}: '${value}'}`;
  });
}

// "*" is every face; "tp" the faces that take an option's value as text.
const optionCases = rows('option_cases.tsv').filter(([faces]) => faces === '*' || faces === 'tp');

test('the shared option cases, through convert', () => {
  assert.ok(optionCases.length > 40);
  for (const [, format, options, time, expected] of optionCases) {
    const given = { format, ...Object.fromEntries(options === '' ? [] : options.split(',').map(optionOf)) };
    const what = `${JSON.stringify(time)} with ${JSON.stringify(given)}`;
    if (expected.startsWith('error: ')) {
      const message = inPackage(expected.slice('error: '.length));
      assert.throws(() => convert(time, given), { name: 'RangeError', message }, what);
    } else {
      assert.equal(convert(time, given), expected === 'NULL' ? null : expected, what);
    }
  }
});

// A case's text as bytes: \xHH is a byte that may be no UTF-8.
function bytesOf(time) {
  const parts = time.split(/\\x([0-9a-f]{2})/i);
  const bytes = parts.flatMap((part, i) => (i % 2 ? [parseInt(part, 16)] : [...new TextEncoder().encode(part)]));
  return new Uint8Array(bytes);
}

async function streamMessages(bytes) {
  const stream = new ConvertStream();
  const writer = stream.writable.getWriter();
  writer.write(bytes);
  writer.close();
  await new Response(stream.readable).arrayBuffer();
  return { messages: stream.messages, status: await stream.status };
}

test('the shared reasons, through convert, profile and the stream', async () => {
  const reasonCases = rows('reason_cases.tsv');
  assert.ok(reasonCases.length > 10);
  for (const [time, reason] of reasonCases) {
    const bytes = bytesOf(time);
    // A string holds only Unicode: bytes that are no UTF-8 come only as bytes, to the stream.
    if (!/\\x/i.test(time)) {
      assert.throws(() => convert(time, { errors: 'raise' }), (error) => {
        assert.equal(error.name, 'AmbrelonError', time);
        assert.ok(error instanceof RangeError, time);
        assert.equal(error.text, time);
        assert.ok(error.reason.startsWith(reason), `${error.reason} for ${time}`);
        assert.ok(error.message.startsWith('unreadable time ') && error.message.includes(`(${reason}`), error.message);
        return true;
      });
      assert.ok(profile([time])[0].form.startsWith(`unreadable: ${reason.split(': ')[0]}`), time);
    }
    const { messages, status } = await streamMessages(new Uint8Array([...bytes, 0x0a]));
    assert.equal(status, 1, time);
    const about = messages.find((message) => message.line === 1);
    assert.ok(about?.reason.startsWith(reason) && String(about).includes(`(${reason}`), `${time}: ${messages.join(' | ')}`);
    assert.equal(about.field, 1, time);
  }
});
