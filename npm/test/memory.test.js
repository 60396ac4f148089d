// The module's memory, on an instance of its own: a stream's session is
// given back when the stream ends, errors or is cancelled, and when the
// collector takes a stream left half-read (run under node --expose-gc);
// and every call works once the memory has passed 2 GiB, where an address
// no longer fits a signed 32-bit number.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

import { Core } from '../core.js';
import { makeApi } from '../api.js';
import * as shared from '../index.js';
import { api as sharedApi } from '../instance.js';

const kMiB = 2 ** 20;

async function ownInstance() {
  const core = await Core.load(readFileSync(new URL('../ambrelon.wasm', import.meta.url)));
  return { core, api: makeApi(core), size: () => core.exports.memory.buffer.byteLength };
}

const input = () => new TextEncoder().encode('at,note\n"8:00 pm",x\n8 XYZ,y\n'.repeat(200));
const options = { csv: true, header: true, fields: 'at', onMessage() {} };

// Each way a stream's run may stop, to its end.
const endings = {
  async ended(api) {
    const stream = new api.ConvertStream(options);
    await new Response(new Blob([input()]).stream().pipeThrough(stream)).arrayBuffer();
    return stream;
  },
  async 'errored by a chunk'(api) {
    const stream = new api.ConvertStream(options);
    const writer = stream.writable.getWriter();
    stream.readable.pipeTo(new WritableStream()).catch(() => {});
    await writer.write(input());
    await writer.write(7).catch(() => {});
    return stream;
  },
  async 'errored by its onMessage'(api) {
    const stream = new api.ConvertStream({ ...options, onMessage() { throw new Error('no room'); } });
    await new Blob([input()]).stream().pipeThrough(stream).pipeTo(new WritableStream()).catch(() => {});
    return stream;
  },
  async 'cancelled by its reader'(api) {
    const stream = new api.ConvertStream(options);
    const writer = stream.writable.getWriter();
    const reader = stream.readable.getReader();
    writer.write(input());
    await reader.read();
    await reader.cancel();
    return stream;
  },
  async 'aborted by its writer'(api) {
    const stream = new api.ConvertStream(options);
    const writer = stream.writable.getWriter();
    const written = writer.write(input());
    await writer.abort(new Error('gone'));
    await assert.rejects(written, /gone/);
    return stream;
  },
};

test('a stream that ends, errors or is cancelled gives its session back at once', async () => {
  const { api, size } = await ownInstance();
  for (const [name, ending] of Object.entries(endings)) {
    const before = size();
    // Every stream held, so that the collector frees none: left held,
    // 300 sessions would take some 500 MiB.
    const held = [];
    for (let i = 0; i < 300; ++i) held.push(await ending(api));
    assert.ok(size() - before < 64 * kMiB, `${name}: the memory grew by ${(size() - before) / kMiB} MiB`);
    assert.equal(await held[0].status, name === 'ended' ? 1 : null, name);
  }
});

test('5,000 streams left half-read are given back when collected', async () => {
  assert.equal(typeof globalThis.gc, 'function', 'run under node --expose-gc');
  const { api, size } = await ownInstance();
  const before = size();
  // Batches of 10, some 18 MiB of sessions, each collected before the next.
  for (let batch = 0; batch < 500; ++batch) {
    for (let i = 0; i < 10; ++i) {
      const stream = new api.ConvertStream(options);
      stream.writable.getWriter().write(input());
      await stream.readable.getReader().read();
    }
    globalThis.gc();
    // The registry's callbacks run in a task of their own.
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
  assert.ok(size() - before < 64 * kMiB, `the memory grew by ${(size() - before) / kMiB} MiB`);
  assert.equal(api.convert('8:00 pm'), shared.convert('8:00 pm'));
});

test('every call works once the memory has passed 2 GiB', async () => {
  const { core, api, size } = await ownInstance();
  const { memory, ambrelon_alloc: alloc } = core.exports;
  memory.grow((2 ** 31 - size()) / 65536 + 16);
  // Every free block below 2 GiB taken, by sizes down to the smallest, so
  // that everything the calls allocate lies above.
  for (const block of [kMiB, 4096, 16]) {
    for (let address = 0; address < 2 ** 31; address = alloc(block)) {
      assert.ok(address >= 0, `an address read as signed: ${address}`);
    }
  }
  assert.ok(alloc(16) >= 2 ** 31, 'the allocator gives addresses past 2 GiB');

  // Each call against the shared instance, whose memory is small.
  const texts = ['8:00 pm', '8 XYZ', null, '오후 8:05', '20:00 +05:30'];
  // Enough texts for convertMany's way for many, too.
  const many = Array.from({ length: 300 }, (_, i) => texts[i % texts.length]);
  for (const format of ['3M', '6', '%I:%M %p']) {
    assert.deepEqual(api.convertMany(texts, { format, zone: 'keep' }), shared.convertMany(texts, { format, zone: 'keep' }));
    assert.deepEqual(api.convertMany(many, { format, zone: 'keep' }), shared.convertMany(many, { format, zone: 'keep' }));
  }
  assert.throws(() => api.convert('8 XYZ', { errors: 'raise' }), { message: /^unreadable time "8 XYZ"/ });
  assert.throws(() => api.convert('8:00', { zone: 'maybe' }), RangeError);
  const zoned = '20:05:30.5 +01:00';
  assert.deepEqual(api.parseTime(zoned, { zone: 'keep' }), shared.parseTime(zoned, { zone: 'keep' }));
  assert.deepEqual(api.profile(texts), shared.profile(texts));
  const bytes = input();
  assert.deepEqual(api.runFilter(bytes, options), sharedApi.runFilter(bytes, options));
  const delimiters = { csv: true, delimiter: ',' };
  assert.deepEqual(api.records(bytes, delimiters, 50), sharedApi.records(bytes, delimiters, 50));
  assert.equal(api.programMessage('3M'), sharedApi.programMessage('3M'));
  const streamed = async (from) => {
    const stream = new from.ConvertStream(options);
    const output = await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer();
    return { output: new Uint8Array(output), status: await stream.status };
  };
  assert.deepEqual(await streamed(api), await streamed(shared));
  assert.ok(size() > 2 ** 31);
});
