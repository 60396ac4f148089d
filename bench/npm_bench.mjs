// One side of bench/npm_bench.sh, in a Node of its own so that its peak
// resident memory is its own: the file's lines converted to HH:MM:SS,
// each round timed, as JSON, with the peak resident memory after the
// first round and after all.
//   node bench/npm_bench.mjs ambrelon|date-fns TIMES_FILE ROUNDS
// ambrelon is convertMany on the lines as an array of strings; date-fns
// is its parse with the forms the lines come in, tried in turn (it reads
// one form a call), and format.
import { readFileSync } from 'node:fs';

const [which, file, rounds = '5'] = process.argv.slice(2);
const texts = readFileSync(file, 'utf8').split('\n');
texts.pop();

async function converter() {
  if (which === 'ambrelon') {
    const { convertMany } = await import('../build/wasm/npm/index.js');
    return (all) => convertMany(all);
  }
  const { format, isValid, parse } = await import('./npm_bench/node_modules/date-fns/index.js');
  const forms = ['HH:mm:ss', 'h:mm a', 'h a', 'haaaaa'];
  const day = new Date(2026, 0, 1);
  const one = (text) => {
    for (const form of forms) {
      const date = parse(text, form, day);
      if (isValid(date)) return format(date, 'HH:mm:ss');
    }
    return null;
  };
  return (all) => all.map(one);
}

const convert = await converter();
const times = [];
let results = null;
let firstRss = 0;
for (let round = 0; round < Number(rounds); ++round) {
  results = null;
  const start = performance.now();
  results = convert(texts);
  times.push(performance.now() - start);
  if (round === 0) firstRss = process.resourceUsage().maxRSS * 1024;
}
const read = results.filter((result) => result !== null).length;
console.log(JSON.stringify({ times, read, results: results.slice(0, 5), firstRss, maxRss: process.resourceUsage().maxRSS * 1024 }));
