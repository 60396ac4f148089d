// What the package's tests share: the native filter they compare with,
// the cases every face's tests read, and a seeded generator.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const filter =
  process.env.AMBRELON_CONVERT ?? fileURLToPath(new URL('../../../native/ambrelon-convert', import.meta.url));
const folder = process.env.AMBRELON_CASES ?? fileURLToPath(new URL('../../../../tests/faces/', import.meta.url));

// The rows of a case file of tests/faces, each split at its tabs.
export function rows(name) {
  return readFileSync(join(folder, name), 'utf8')
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => line.split('\t'));
}

// A small seeded generator (mulberry32), so that a failure repeats.
export function random(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return { below: (n) => Math.floor(next() * n), pick: (items) => items[Math.floor(next() * items.length)] };
}
