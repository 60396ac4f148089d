// The package's functions over a loaded Core: options read by the layer
// every face shares, errors as pandas has them (coerce, raise, ignore),
// and the filter itself as a stream.
import { Core, decoder, encoder } from './core.js';

// Use numbers, as the shared layer has them.
const kText = 0;
const kZoned = 2;

// The options every face takes, by their JavaScript names.
const kOptionNames = {
  format: 'format',
  reading: 'reading',
  separator: 'separator',
  zone: 'zone',
  date: 'date',
  compact: 'compact',
  fraction: 'fraction',
  locale: 'locale',
  outputLocale: 'output_locale',
  errors: 'errors',
};

// Input goes into the module a part of this size at a time.
const kPart = 1 << 20;

// The filter's options for a stream, by their JavaScript names: the
// flags, and those that take a value.
const kFilterFlags = { compact: '--compact', profile: '--profile', csv: '--csv', header: '--header', keep: '--keep' };
const kFilterValues = {
  format: '--format',
  separator: '--separator',
  reading: '--reading',
  fraction: '--fraction',
  zone: '--zone',
  date: '--date',
  locale: '--locale',
  outputLocale: '--output-locale',
  delimiter: '--delimiter',
};

// An option's value as the module takes it: a text, which the module ends
// at a NUL, so one inside would cut it (and, in a column's options, part
// it into other options).
function wordOf(name, value) {
  if (typeof value === 'string') {
    if (value.includes('\0')) throw new RangeError('the options hold a NUL character');
    return value;
  }
  if (name === 'format') throw new TypeError(`format must be a string, not ${typeof value}`);
  if (typeof value === 'boolean') return value ? 'true' : 'false';
  if (Number.isInteger(value)) return String(value);
  throw new TypeError(`${name} must be a string, an integer or a boolean, not ${typeof value}`);
}

// What a value is, for a message: "a number", "an array", "a DataView".
function describe(value) {
  if (value === null || value === undefined) return String(value);
  if (Array.isArray(value)) return 'an array';
  const kind = typeof value === 'object' ? value.constructor?.name ?? 'object' : typeof value;
  return `${/^[aeiou]/i.test(kind) ? 'an' : 'a'} ${kind === 'Object' ? 'object' : kind}`;
}

export function makeApi(core) {
  const exports = core.exports;
  // A run that is never ended (a stream dropped half-read) gives its
  // session back when the collector takes it.
  const sessions = new FinalizationRegistry((session) => exports.ambrelon_filter_drop(session));
  // Columns by their options, reused: each keeps what its texts taught it.
  const columns = new Map();

  function columnFor(use, options) {
    if (options === null || typeof options !== 'object') throw new TypeError('options must be an object');
    const pairs = [];
    for (const [name, value] of Object.entries(options)) {
      if (value === undefined || value === null) continue;
      const word = kOptionNames[name];
      if (word === undefined) {
        throw new TypeError(`unknown option "${name}"; options are ${Object.keys(kOptionNames).join(', ')}`);
      }
      pairs.push(word, wordOf(name, value));
    }
    const key = `${use}\0${pairs.join('\0')}`;
    let column = columns.get(key);
    if (column === undefined) {
      const text = encoder.encode(pairs.map((item) => `${item}\0`).join(''));
      const pointer = core.copyIn(text);
      column = exports.ambrelon_column_new(use, pointer, text.length);
      exports.ambrelon_free(pointer);
      const error = core.text(exports.ambrelon_column_error(column));
      if (error !== '') {
        exports.ambrelon_column_free(column);
        throw new RangeError(error);
      }
      if (columns.size >= 16) {
        const [oldest, oldestColumn] = columns.entries().next().value;
        exports.ambrelon_column_free(oldestColumn);
        columns.delete(oldest);
      }
      columns.set(key, column);
    }
    return column;
  }

  // Each result of a column call: { status, bytes } in order.
  function* results(column) {
    const size = exports.ambrelon_column_out_size(column);
    const out = core.bytes(exports.ambrelon_column_out(column), size).slice();
    const data = new DataView(out.buffer);
    for (let at = 0; at < size; ) {
      const status = out[at];
      const length = data.getUint32(at + 1, true);
      yield { status, bytes: out.subarray(at + 5, at + 5 + length) };
      at += 5 + length;
    }
  }

  // The values of a call: its texts, and where each value stands among
  // them (-1 for missing, -2 for no text).
  function textsOf(values) {
    const texts = [];
    const places = values.map((value) => {
      if (value === null || value === undefined) return -1;
      if (typeof value !== 'string') return -2;
      texts.push(value);
      return texts.length - 1;
    });
    return { texts, places };
  }

  function unreadable(bytes, where) {
    const text = decoder.decode(bytes);
    const cut = text.indexOf('\0');
    return new RangeError(`unreadable time ${text.slice(0, cut)}${where} (${text.slice(cut + 1)})`);
  }

  function noText(value, where) {
    return new TypeError(`the element${where} is not a text: ${describe(value)}`);
  }

  function convertValues(values, options, alone) {
    const errors = options.errors ?? 'coerce';
    const column = columnFor(kText, { format: '3M', ...options });
    const { texts, places } = textsOf(values);
    const converted = [];
    core.withTexts(texts, (pointer, ends, count) => {
      exports.ambrelon_column_convert(column, pointer, ends, count);
      for (const { status, bytes } of results(column)) converted.push({ status, bytes });
    });
    return values.map((value, position) => {
      const where = alone ? '' : ` at position ${position}`;
      const place = places[position];
      if (place === -1) return null;
      if (place === -2) {
        if (errors === 'raise') throw noText(value, where);
        return errors === 'ignore' ? value : null;
      }
      const { status, bytes } = converted[place];
      if (status === 0) return decoder.decode(bytes);
      if (status === 1) return null;
      if (errors === 'raise') throw unreadable(bytes, where);
      return errors === 'ignore' ? value : null;
    });
  }

  function convert(text, options = {}) {
    if (Array.isArray(text)) throw new TypeError('convert takes one value, not an array: use convertMany');
    return convertValues([text], options, true)[0];
  }

  function convertMany(texts, options = {}) {
    if (!Array.isArray(texts)) throw new TypeError(`convertMany takes an array, not ${describe(texts)}`);
    return convertValues(texts, options, false);
  }

  function parseTime(text, options = {}) {
    if (Array.isArray(text)) throw new TypeError('parseTime takes one value, not an array');
    const errors = options.errors ?? 'coerce';
    const column = columnFor(kZoned, options);
    if (text === null || text === undefined) return null;
    if (typeof text !== 'string') {
      if (errors === 'raise') throw noText(text, '');
      return errors === 'ignore' ? text : null;
    }
    let parsed = null;
    core.withTexts([text], (pointer, ends, count) => {
      exports.ambrelon_column_read(column, pointer, ends, count);
      const size = exports.ambrelon_column_out_size(column);
      const out = core.bytes(exports.ambrelon_column_out(column), size).slice();
      const data = new DataView(out.buffer);
      if (out[0] === 0) {
        const nanoseconds = data.getBigUint64(1, true);
        const offset = data.getInt32(9, true);
        const second = nanoseconds / 1000000000n;
        parsed = {
          hour: Number(second / 3600n),
          minute: Number((second / 60n) % 60n),
          second: Number(second % 60n),
          nanosecond: Number(nanoseconds % 1000000000n),
          offset: offset === -2147483648 ? null : offset,
        };
      } else if (out[0] === 2) {
        if (errors === 'raise') throw unreadable(out.subarray(5, 5 + data.getUint32(1, true)), '');
        if (errors === 'ignore') parsed = text;
      }
    });
    return parsed;
  }

  // The forms a column's texts are written in, commonest first: each with
  // its count, its share of the texts and the position of its first.
  function profile(texts, options = {}) {
    if (!Array.isArray(texts)) throw new TypeError(`profile takes an array, not ${describe(texts)}`);
    const column = columnFor(kText, { ...options, errors: undefined });
    const shown = texts.map((value, position) => {
      if (value === null || value === undefined) return '';
      if (typeof value !== 'string') throw noText(value, ` at position ${position}`);
      return value;
    });
    const forms = new Map();
    core.withTexts(shown, (pointer, ends, count) => {
      exports.ambrelon_column_forms(column, pointer, ends, count);
      let position = 0;
      for (const { bytes } of results(column)) {
        const form = decoder.decode(bytes);
        const seen = forms.get(form);
        if (seen === undefined) forms.set(form, { form, count: 1, share: 0, first: position });
        else ++seen.count;
        ++position;
      }
    });
    const rows = [...forms.values()].sort((a, b) => b.count - a.count || a.first - b.first);
    for (const row of rows) row.share = row.count / texts.length;
    return rows;
  }

  // The filter's arguments for a stream's options.
  function filterArguments(options) {
    const args = ['ambrelon-convert'];
    for (const [name, value] of Object.entries(options)) {
      if (value === undefined || value === null || value === false) continue;
      if (name === 'onMessage') continue;
      if (name in kFilterFlags) {
        if (value !== true) throw new TypeError(`${name} must be a boolean`);
        args.push(kFilterFlags[name]);
      } else if (name in kFilterValues) {
        args.push(`${kFilterValues[name]}=${wordOf(name, value)}`);
      } else if (name === 'fields') {
        const list = Array.isArray(value) ? value : [value];
        args.push(`--field=${list.map((field) => wordOf('fields', field)).join(',')}`);
      } else if (name === 'names') {
        for (const field of Array.isArray(value) ? value : [value]) args.push(`--name=${wordOf('names', field)}`);
      } else {
        const known = [...Object.keys(kFilterFlags), ...Object.keys(kFilterValues), 'fields', 'names', 'onMessage'];
        throw new TypeError(`unknown option "${name}"; options are ${known.join(', ')}`);
      }
    }
    // Everything comes as standard input, on this one thread.
    args.push('--threads=1', '-');
    return args;
  }

  // One run of the filter: its arguments read at once, then input in
  // parts, then its exit status. Its output goes to output(bytes), a view
  // valid until output returns, and each line of its messages to
  // message(line), as the calls that make them run. A command line that
  // ends the run at once throws, with the filter's messages and its status.
  class FilterRun {
    constructor(options, output, message) {
      const args = filterArguments(options);
      let early = [];  // the messages of a command line that ends the run
      let pending = '';
      const messages = new TextDecoder();
      this.sink = (fd, bytes) => {
        if (fd === 1) return output(bytes);
        pending += messages.decode(bytes, { stream: true });
        for (let cut; (cut = pending.indexOf('\n')) >= 0; pending = pending.slice(cut + 1)) {
          early?.push(pending.slice(0, cut));
          message(pending.slice(0, cut));
        }
      };
      const statusPointer = exports.ambrelon_alloc(4);
      this.session = core.withSink(this.sink, () =>
        core.withArguments(args, (argc, argv) => exports.ambrelon_filter_new(argc, argv, statusPointer)),
      );
      const status = new DataView(exports.memory.buffer).getInt32(statusPointer, true);
      exports.ambrelon_free(statusPointer);
      if (this.session === 0) {
        throw Object.assign(new RangeError(early.join('\n') || `ambrelon-convert: exit status ${status}`), {
          status,
          messages: early,
        });
      }
      early = null;
      sessions.register(this, this.session, this);
    }

    take(bytes) {
      let at = 0;
      this.fill((into) => {
        const part = bytes.subarray(at, at + into.length);
        into.set(part);
        at += part.length;
        return part.length;
      });
    }

    // Input that read(into) writes straight into the module's memory, a
    // part at a time, giving how many bytes it wrote: 0 once it has none.
    fill(read) {
      const pointer = exports.ambrelon_alloc(kPart);
      try {
        for (let size; (size = read(core.bytes(pointer, kPart))) > 0; ) {
          core.withSink(this.sink, () => exports.ambrelon_filter_take(this.session, pointer, size));
        }
      } finally {
        exports.ambrelon_free(pointer);
      }
    }

    end() {
      const session = this.session;
      this.session = 0;  // ended, even when the sink throws
      sessions.unregister(this);
      return core.withSink(this.sink, () => exports.ambrelon_filter_end(session));
    }

    drop() {
      if (this.session === 0) return;
      sessions.unregister(this);
      exports.ambrelon_filter_drop(this.session);
      this.session = 0;
    }
  }

  // A stream's chunk as bytes: a string is written as UTF-8.
  function bytesOf(chunk) {
    if (typeof chunk === 'string') return encoder.encode(chunk);
    if (chunk instanceof Uint8Array) return chunk;
    if (chunk instanceof ArrayBuffer) return new Uint8Array(chunk);
    throw new TypeError(`a chunk must be a Uint8Array, an ArrayBuffer or a string, not ${describe(chunk)}`);
  }

  // ambrelon-convert as a TransformStream of bytes: the same output for
  // the same bytes and options. Messages (the filter's standard error)
  // go to options.onMessage, or are kept in messages; status settles with
  // the filter's exit status once the input has ended.
  class ConvertStream extends TransformStream {
    constructor(options = {}) {
      const messages = [];
      const message = options.onMessage ?? ((line) => messages.push(line));
      let settle;
      const status = new Promise((resolve) => {
        settle = resolve;
      });
      let run = null;
      super({
        start(controller) {
          try {
            run = new FilterRun(options, (bytes) => controller.enqueue(bytes.slice()), message);
          } catch (error) {
            settle(error.status ?? null);
            throw error;
          }
        },
        transform(chunk) {
          try {
            run.take(bytesOf(chunk));
          } catch (error) {
            // The stream errors, and neither flush nor cancel follows.
            run.drop();
            settle(null);
            throw error;
          }
        },
        flush() {
          settle(run.end());
        },
        cancel() {
          run?.drop();
          settle(null);
        },
      });
      this.messages = messages;
      this.status = status;
    }
  }

  // The filter on bytes held whole, at once: its output, messages and
  // status (for a preview; ConvertStream for a file).
  function runFilter(bytes, options = {}) {
    const output = [];
    const messages = [];
    try {
      const run = new FilterRun(options, (part) => output.push(part.slice()), (line) => messages.push(line));
      run.take(bytes);
      return { output: Core.join(output), messages, status: run.end() };
    } catch (error) {
      if (error.status === undefined) throw error;
      return { output: new Uint8Array(0), messages: error.messages, status: error.status };
    }
  }

  // bytes read as the filter reads records: each of the first limit
  // records with the line it starts on, where it ends in bytes (its line
  // end included) and its fields' texts. csv: whether they are CSV;
  // delimiter: between fields ("\n" for lines, which it never splits), or
  // "blanks" for fields split at runs of blanks and tabs, in any case as
  // the filter takes it.
  function records(bytes, { csv, delimiter }, limit) {
    const blanks = delimiter.toLowerCase() === 'blanks';
    const pointer = core.copyIn(bytes);
    const byte = blanks ? 0x20 : encoder.encode(delimiter)[0];
    const list = exports.ambrelon_records_new(pointer, bytes.length, csv ? 1 : 0, byte, blanks ? 1 : 0, limit);
    exports.ambrelon_free(pointer);
    const out = core.bytes(exports.ambrelon_records_out(list), exports.ambrelon_records_out_size(list)).slice();
    exports.ambrelon_records_free(list);
    const data = new DataView(out.buffer);
    const found = [];
    for (let at = 0; at < out.length; ) {
      const [line, end, count] = [0, 4, 8].map((offset) => data.getUint32(at + offset, true));
      at += 12;
      const fields = [];
      for (let i = 0; i < count; ++i) {
        const size = data.getUint32(at, true);
        fields.push(decoder.decode(out.subarray(at + 4, at + 4 + size)));
        at += 4 + size;
      }
      found.push({ line, fields, end });
    }
    return found;
  }

  // The locales that locale and outputLocale take, as the filter's
  // --list-locales lists them: each tag (BCP 47) and its English name.
  let localeList = null;
  function locales() {
    if (localeList === null) {
      let listed = '';
      const text = new TextDecoder();
      const statusPointer = exports.ambrelon_alloc(4);
      const args = ['ambrelon-convert', '--list-locales'];
      core.withSink(
        (fd, part) => (listed += fd === 1 ? text.decode(part, { stream: true }) : ''),
        () => core.withArguments(args, (argc, argv) => exports.ambrelon_filter_new(argc, argv, statusPointer)),
      );
      exports.ambrelon_free(statusPointer);
      const lines = listed.split('\n').filter((line) => line !== '');
      localeList = Object.freeze(lines.map((line) => {
        const tab = line.indexOf('\t');
        return Object.freeze({ tag: line.slice(0, tab), name: line.slice(tab + 1) });
      }));
    }
    return localeList;
  }

  // The Ambrelon program's own run with this answer at its prompt: the
  // message it shows, its lines parted by CR LF.
  function programMessage(answer) {
    const bytes = encoder.encode(answer);
    const pointer = core.copyIn(bytes);
    let message = '';
    const text = new TextDecoder();
    core.withSink(
      (fd, part) => (message += fd === 1 ? text.decode(part, { stream: true }) : ''),
      () => exports.ambrelon_program_run(pointer, bytes.length),
    );
    exports.ambrelon_free(pointer);
    return message;
  }

  return {
    convert, convertMany, parseTime, profile, locales, ConvertStream, FilterRun, runFilter, records, programMessage,
  };
}
