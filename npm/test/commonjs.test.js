// The package as CommonJS code requires it, in a Node of its own: the
// same functions, giving what the ES module gives, with the module loaded
// at once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

import * as esm from '../index.js';
import * as esmNode from '../node.js';

const folder = fileURLToPath(new URL('..', import.meta.url));

// What a script gives, run as CommonJS in the package's folder, so that
// require('ambrelon') finds the package by its own name.
function required(script) {
  return JSON.parse(execFileSync(process.execPath, ['-e', script], { cwd: folder, encoding: 'utf8' }));
}

test("require('ambrelon') gives what import gives", () => {
  const texts = ['8 pm', '12:30 am', '8 XYZ', '', null, '오후 8:05', ...Array.from({ length: 300 }, (_, i) => `${i % 12 + 1}p`)];
  const got = required(`
    const ambrelon = require('ambrelon');
    const texts = ${JSON.stringify(texts)};
    let thrown = null;
    try { ambrelon.convert('8 XYZ', { onInvalid: 'throw' }); } catch (error) {
      thrown = { name: error.name, reason: error.reason, isError: error instanceof ambrelon.AmbrelonError && error instanceof Error };
    }
    console.log(JSON.stringify({
      names: Object.keys(ambrelon).sort(),
      many: ambrelon.convertMany(texts, '6'),
      parsed: ambrelon.parseTime('20:05:30.5'),
      forms: ambrelon.profile(texts),
      locales: ambrelon.locales().length,
      thrown,
      node: Object.keys(require('ambrelon/node')).sort(),
    }));
  `);
  assert.deepEqual(got.names, Object.keys(esm).sort());
  assert.deepEqual(got.node, Object.keys(esmNode).sort());
  assert.deepEqual(got.many, esm.convertMany(texts, '6'));
  assert.deepEqual(got.parsed, esm.parseTime('20:05:30.5'));
  assert.deepEqual(got.forms, esm.profile(texts));
  assert.equal(got.locales, esm.locales().length);
  assert.deepEqual(got.thrown, { name: 'AmbrelonError', reason: 'a word it does not know: "XYZ"', isError: true });
});

test("require('ambrelon/node') converts a file, with the stream", () => {
  const got = required(`
    const { convertFileSync, ConvertStream } = require('ambrelon/node');
    const { mkdtempSync, readFileSync, writeFileSync, rmSync } = require('node:fs');
    const { join } = require('node:path');
    const folder = mkdtempSync(join(require('node:os').tmpdir(), 'ambrelon-'));
    writeFileSync(join(folder, 'in.txt'), '8 pm\\n8 XYZ\\n');
    const run = convertFileSync(join(folder, 'in.txt'), join(folder, 'out.txt'));
    const written = readFileSync(join(folder, 'out.txt'), 'utf8');
    rmSync(folder, { recursive: true });
    const stream = new ConvertStream({ format: '6' });
    new Response(new Blob(['20:05\\n']).stream().pipeThrough(stream)).text().then((text) =>
      console.log(JSON.stringify({ status: run.status, reasons: run.messages.map((m) => m.reason), written, text })));
  `);
  assert.deepEqual(got, {
    status: 1,
    reasons: ['a word it does not know: "XYZ"', '1 of 2 times unreadable'],
    written: '20:00:00\n\n',
    text: '8:05 pm\n',
  });
});
