// The package's files that are made from its sources, when it is packed
// (npm's prepack, in the folder that holds ambrelon.wasm):
//   index.cjs, node.cjs, instance.cjs   require('ambrelon'), its ES modules made CommonJS
//   index.d.cts, node.d.cts             their declarations, for TypeScript's CommonJS
//   module.inline.js                    the module gzipped in base64, for bundlers of web pages
//
//   node assemble.mjs
// The sources' imports and exports are the few forms below, one a line;
// any other is refused, so that a new one is not made CommonJS wrong.
import { readFileSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

const here = (name) => new URL(name, import.meta.url);
const read = (name) => readFileSync(here(name), 'utf8');
const made = (name) => `// Made by assemble.mjs from the package's ${name}: edit that instead.\n`;

// A source's lines as CommonJS: its imports made requires (of the .cjs
// beside it, or dropped where library holds them), and the names it
// exports, to list in module.exports.
function commonJs(name, library = []) {
  const exported = [];
  const lines = read(name).split('\n').map((line) => {
    let found;
    if ((found = /^import \{ ([\w, ]+) \} from '(.+)';$/.exec(line))) {
      const [, names, from] = found;
      if (library.includes(from)) return '';
      return `const { ${names} } = require('${from.replace(/^(\.\/.*)\.js$/, '$1.cjs')}');`;
    }
    if ((found = /^export \* from '\.\/(\w+)\.js';$/.exec(line))) {
      return `Object.assign(module.exports, require('./${found[1]}.cjs'));`;
    }
    if ((found = /^export const \{ ([\w, ]+) \} = (\w+);$/.exec(line))) {
      exported.push(...found[1].split(', '));
      return line.replace(/^export /, '');
    }
    if ((found = /^export (?:async )?(?:function|class|const) (\w+)/.exec(line))) {
      exported.push(found[1]);
      return line.replace(/^export /, '');
    }
    if (/^(import|export)\b/.test(line) || /\bimport\.meta\b|\bawait import\(/.test(line)) {
      throw new Error(`${name}: no CommonJS for: ${line}`);
    }
    return line;
  });
  return { text: lines.join('\n'), exported };
}

const exportsOf = (names) => `Object.assign(module.exports, { ${names.join(', ')} });\n`;

// The library, and its one instance, loaded at once from beside the file.
const libraryFiles = ['./wasi.js', './core.js', './api.js'];
const library = libraryFiles.map((file) => commonJs(file, libraryFiles));
writeFileSync(here('instance.cjs'), [
  made('wasi.js, core.js and api.js'),
  "'use strict';",
  "const { readFileSync } = require('node:fs');",
  "const { join } = require('node:path');",
  ...library.map(({ text }) => text),
  "const api = makeApi(Core.loadSync(readFileSync(join(__dirname, 'ambrelon.wasm'))));",
  exportsOf(['api']),
].join('\n'));

for (const name of ['index', 'node']) {
  const { text, exported } = commonJs(`./${name}.js`);
  const source = text.replace("require('#instance')", "require('./instance.cjs')");
  writeFileSync(here(`${name}.cjs`), `${made(`${name}.js`)}'use strict';\n${source}\n${exportsOf(exported)}`);
  const types = read(`${name}.d.ts`).replaceAll("from './index.js'", "from './index.cjs'");
  writeFileSync(here(`${name}.d.cts`), `${made(`${name}.d.ts`)}${types}`);
}

const packed = gzipSync(readFileSync(here('ambrelon.wasm')), { level: 9 }).toString('base64');
writeFileSync(here('module.inline.js'), `${made('ambrelon.wasm')}export const packedModule = '${packed}';\n`);
