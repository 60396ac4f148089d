// The one instance of the module, for a web page that a bundler makes:
// the module comes inlined (gzipped, in base64), so that vite, webpack or
// esbuild bundle it with no file to place and no configuration.
import { Core } from './core.js';
import { makeApi } from './api.js';
import { packedModule } from './module.inline.js';

async function moduleBytes() {
  const packed = Uint8Array.from(atob(packedModule), (character) => character.charCodeAt(0));
  return new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
}

export const api = makeApi(await Core.load(await moduleBytes()));
