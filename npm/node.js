// Ambrelon in Node: everything the package has, and a file converted as
// ambrelon-convert converts it, read straight into the module's memory
// and written straight from it.
//
//   import { convertFileSync } from 'ambrelon/node';
//   convertFileSync('times.csv', 'converted.csv', { csv: true, fields: [2] })   // { status: 0, messages: [] }
import { closeSync, openSync, readSync, writeSync } from 'node:fs';

import { api } from './instance.js';

export * from './index.js';

// input and output: paths, or file descriptors, which are left open. The
// filter's messages go to options.onMessage, or come back in messages,
// with its exit status, each a FilterMessage. Errors reading or writing are thrown, as fs throws
// them, and the run ends there.
export function convertFileSync(input, output, options = {}) {
  const messages = [];
  const opened = [];
  const open = (file, flags) => {
    if (typeof file === 'number') return file;
    const fd = openSync(file, flags);
    opened.push(fd);
    return fd;
  };
  let to = -1;
  // Options first: a command line the filter refuses leaves output alone.
  const run = new api.FilterRun(
    options,
    (bytes) => {
      for (let at = 0; at < bytes.length; ) at += writeSync(to, bytes, at);
    },
    (line) => (options.onMessage ?? ((message) => messages.push(message)))(new api.FilterMessage(line)),
  );
  try {
    const from = open(input, 'r');
    to = open(output, 'w');
    run.fill((into) => readSync(from, into));
    return { status: run.end(), messages };
  } finally {
    run.drop();
    opened.forEach((fd) => closeSync(fd));
  }
}
