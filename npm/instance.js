// The one instance of the module that every entry point shares, loaded
// from beside this file: from disk in Node, by fetch elsewhere.
import { Core } from './core.js';
import { makeApi } from './api.js';

async function moduleBytes() {
  const url = new URL('./ambrelon.wasm', import.meta.url);
  if (url.protocol === 'file:' && typeof process !== 'undefined' && process.versions?.node) {
    const { readFile } = await import('node:fs/promises');
    return readFile(url);
  }
  const response = await fetch(url);
  return response.arrayBuffer();
}

export const api = makeApi(await Core.load(await moduleBytes()));
