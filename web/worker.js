// One of the page's Web Workers: it loads the module when the page does,
// warms its hot code with a conversion of its own, then converts the
// pieces of a file the page gives it, as the filter's -j converts a
// piece on a thread. A piece starts a record; its bytes are read as a
// stream (the browser reads ahead while the module converts), turned to
// UTF-8 with LF where the file is not (encodings.js), given to the
// filter a part at a time, and its output, back in the file's encoding,
// sent on as it comes. Its lines are numbered from 1: the unreadable cells
// it finds are held, compactly, until the page says how many lines the
// pieces before it hold, then sent as rows of the list, with the first few
// hundred to show.
//
//   page -> worker: { type: 'load', wasm }
//                   { type: 'piece', run, index, attempt, file, target, syntax, options, encoding, swap }
//                   { type: 'lines', run, index, attempt, before }
//   worker -> page: { type: 'ready' }
//                   { type: 'output', run, index, attempt, blob, read }
//                   { type: 'done', run, index, attempt, lines, end, status, notes, unencodable, undecodable }
//                   { type: 'problems', run, index, attempt, rows, count, show }
//                   { type: 'error', run, message }
// A converted text the file's encoding cannot hold, or bytes not of it,
// end the piece, named. The page ends a run by ending its workers.
const kInputPart = 1 << 20;
// Output goes to the page once this much input has been converted.
const kSend = 4 << 20;

let api = null;
let core = null;
// The pieces whose unreadable cells wait for their first line, by index.
const held = new Map();
let queue = Promise.resolve();

self.onmessage = ({ data }) => {
  // One message at a time, each after the one before, warm-up first.
  // Trouble that no piece should meet ends the run, said.
  queue = queue.then(() => (data.type === 'load' ? load(data.wasm) : data.type === 'piece' ? convertPiece(data)
    : sendProblems(data))).catch((error) => self.postMessage({ type: 'error', run: data.run, message: String(error) }));
};

// Times of many forms, for the warm-up: lines and a CSV column.
function warmText() {
  const two = (n) => String(n).padStart(2, '0');
  const forms = (i) => [`${i % 24}:${two(i % 60)}:07.${i % 1000}`, `${(i % 12) + 1}:05 pm`, `0${i % 10}:1${i % 10} AM`,
    `오후 ${(i % 12) + 1}:30`, `${i % 24}.${two(i % 60)}`, 'x',
    `${(i % 12) + 1}:${two(i % 60)}:07.${String(i % 1000).padStart(6, '0')} ${i % 2 ? 'am' : 'pm'}`][i % 7];
  const lines = Array.from({ length: 20000 }, (_, i) => forms(i)).join('\n');
  const csv = Array.from({ length: 20000 }, (_, i) => `${i},"${forms(i)}",note`).join('\r\n');
  return { lines: encoder.encode(lines), csv: encoder.encode(csv) };
}

// The module, and its hot loop run until the engine has compiled it
// optimised, so that the first file converts as fast as later ones.
async function load(wasm) {
  core = await Core.load(wasm);
  api = makeApi(core);
  const { lines, csv } = warmText();
  for (let round = 0; round < 8; ++round) {
    api.runFilter(lines, {});
    api.runFilter(csv, { csv: true, fields: [2], keep: true });
  }
  self.postMessage({ type: 'ready' });
}

// Bytes or numbers appended, in a buffer that doubles as it fills: out
// of the worker's heap, however many cells a piece holds.
class Growing {
  constructor(Type) {
    this.items = new Type(1 << 12);
    this.size = 0;
  }

  room(more) {
    if (this.size + more <= this.items.length) return;
    const grown = new this.items.constructor(Math.max(2 * this.items.length, this.size + more));
    grown.set(this.items.subarray(0, this.size));
    this.items = grown;
  }

  push(...values) {
    this.room(values.length);
    for (const value of values) this.items[this.size++] = value;
  }

  append(bytes) {
    this.room(bytes.length);
    this.items.set(bytes, this.size);
    this.size += bytes.length;
  }
}

// A piece's unreadable cells, until its first line is known: each one's
// line within the piece, and its row of the list from the comma after
// the line on, in bytes; and the first few hundred to show.
class HeldProblems {
  constructor() {
    this.lines = new Growing(Uint32Array);
    this.tails = new Growing(Uint8Array);
    this.ends = new Growing(Uint32Array);
    this.show = [];
    this.notes = [];
  }

  take(messages) {
    for (const problem of problemsOf(messages)) {
      this.lines.push(problem.line);
      this.tails.append(problemRows([{ ...problem, line: '' }]));
      this.ends.push(this.tails.size);
      if (this.show.length < kShownProblems) this.show.push(problem);
    }
    // Messages about no line, but for the closing count, which each piece gives of its own.
    for (const line of messages) {
      if (!line.startsWith('ambrelon-convert: (standard input):')) this.notes.push(line);
    }
  }

  get count() {
    return this.lines.size;
  }

  // The rows, their lines counted on from before.
  rows(before) {
    const out = new Growing(Uint8Array);
    out.room(this.tails.size + 11 * this.count);
    for (let i = 0, from = 0; i < this.count; from = this.ends.items[i++]) {
      const digits = String(this.lines.items[i] + before);
      for (let d = 0; d < digits.length; ++d) out.items[out.size++] = digits.charCodeAt(d);
      out.append(this.tails.items.subarray(from, this.ends.items[i]));
    }
    return out.items.slice(0, out.size);
  }
}

// A piece: its file the rest of the page's from the piece's start, a
// record's; it ends past the first record end at or after target (or
// at the file's end), as its scan of quotes finds it, which the page
// is told.
function convertPiece({ run, index, attempt, file, target, syntax, options, encoding, swap }) {
  const problems = new HeldProblems();
  held.set(`${run}:${index}:${attempt}`, problems);
  // Output gathered in one buffer used again, each time it fills made a
  // Blob here, where the copy costs the page's thread nothing: one copy
  // of each write the filter makes, and no memory new for each.
  let output = [];
  const gathered = new Uint8Array(kSend);
  let kept = 0;
  const flush = () => {
    if (kept > 0) output.push(new Blob([gathered.subarray(0, kept)]));
    kept = 0;
  };
  const keep = (bytes) => {
    if (kept + bytes.length > gathered.length) flush();
    if (bytes.length > gathered.length) {
      output.push(new Blob([bytes]));
    } else {
      gathered.set(bytes, kept);
      kept += bytes.length;
    }
  };
  let messages = [];
  let unsent = 0;
  const send = () => {
    problems.take(messages);
    messages = [];
    flush();
    const blob = output.length > 1 ? new Blob(output) : output.length === 1 ? output[0] : null;
    self.postMessage({ type: 'output', run, index, attempt, blob, read: unsent });
    output = [];
    unsent = 0;
  };
  const into = toUtf8(encoding, swap);
  const back = fromUtf8(encoding, swap);
  const done = (more) => {
    send();
    self.postMessage({ type: 'done', run, index, attempt, notes: problems.notes, ...more });
  };
  let filter;
  try {
    filter = new api.FilterRun(options, (bytes) => keep(back.take(bytes)), (line) => messages.push(line));
  } catch (error) {
    if (error.status === undefined) throw error;
    messages = error.messages;
    return done({ status: error.status, lines: 0, end: file.size });
  }
  // The last byte given to the filter, whose lines end at LF.
  let last = 10;
  // Input as read, in UTF-8, held until a part's worth has come, then
  // copied once, straight into the module's memory; and the file's bytes
  // it came from.
  let waiting = [];
  let waitingSize = 0;
  let given = 0;
  const take = () => {
    filter.fill((memory) => {
      let size = 0;
      while (size < memory.length && waiting.length > 0) {
        const bytes = waiting[0];
        const room = Math.min(memory.length - size, bytes.length);
        memory.set(room === bytes.length ? bytes : bytes.subarray(0, room), size);
        size += room;
        if (room === bytes.length) waiting.shift();
        else waiting[0] = bytes.subarray(room);
      }
      return size;
    });
    waiting = [];
    waitingSize = 0;
    unsent += given;
    given = 0;
    if (unsent >= kSend) send();
  };
  const give = (bytes) => {
    const converted = into.take(bytes);
    if (converted.length > 0) {
      last = converted[converted.length - 1];
      waiting.push(converted);
      waitingSize += converted.length;
    }
    given += bytes.length;
    if (waitingSize >= kInputPart) take();
  };
  const scan = new QuoteScan(syntax ?? { csv: false, newline: -1 });
  const reader = file.stream().getReader();
  const finish = async () => {
    let read = 0;
    let end = -1;
    try {
      // The next read asked for before this one is converted.
      let next = reader.read();
      for (;;) {
        const { done: ended, value } = await next;
        if (ended) break;
        const from = Math.max(0, target - read);
        let use = value.length;
        if (from >= value.length) {
          scan.pass(value, 0, value.length);
        } else {
          scan.pass(value, 0, from);
          const found = pastMarks(value, scan.endAfter(value, from), scan);
          if (found >= 0) use = found;
        }
        if (use < value.length) {
          end = read + use;
          reader.cancel();
        } else {
          next = reader.read();
        }
        give(use < value.length ? value.subarray(0, use) : value);
        read += use;
        if (end >= 0) break;
      }
      take();
      const rest = into.end();
      if (rest.length > 0) last = rest[rest.length - 1];
      filter.take(rest);
      // Its lines: those the filter counted, and a last one without a line end.
      const lines = core.exports.ambrelon_filter_line(filter.session) - 1;
      const status = filter.end();
      done({ status, lines: lines + (last === 10 ? 0 : 1), end: end >= 0 ? end : read });
    } catch (error) {
      if (!(error instanceof Unencodable || error instanceof Undecodable)) throw error;
      filter.drop();
      output = [];
      const unencodable = error instanceof Unencodable ? { character: error.character, line: error.line } : null;
      done({ status: 2, lines: 0, end: file.size, unencodable, undecodable: error instanceof Undecodable });
    }
  };
  return finish();
}

// A piece's cells, with its first line, or forgotten (before -1): the
// piece is converted again from another start.
function sendProblems({ run, index, attempt, before }) {
  const key = `${run}:${index}:${attempt}`;
  const problems = held.get(key);
  held.delete(key);
  if (before < 0) return;
  const rows = problems.rows(before);
  const show = problems.show.map((problem) => ({ ...problem, line: problem.line + before }));
  self.postMessage({ type: 'problems', run, index, attempt, rows: rows.buffer, count: problems.count, show },
    [rows.buffer]);
}
