// The package's functions over a loaded Core: options read by the layer
// every face shares, an unreadable text as onInvalid says (null, throw,
// keep; or errors as pandas has them: coerce, raise, ignore), and the
// filter itself as a stream.
import { Core, decoder, encoder } from './core.js';

// A text that is no time, with errors raise (onInvalid throw), or a
// stream the filter ended with trouble. A RangeError, as it was before it
// had a name of its own.
export class AmbrelonError extends RangeError {
  constructor(message, { text = null, reason = null, position = null, line = null, field = null, status = null } = {}) {
    super(message);
    this.name = 'AmbrelonError';
    Object.assign(this, { text, reason, position, line, field, status });
  }
}

// JavaScript's words for what an unreadable text gives, and pandas'
// (the shared layer's errors), each to the other's.
const kOnInvalid = { null: 'coerce', throw: 'raise', keep: 'ignore' };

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
  dateOrder: 'date_order',
  year: 'year',
  compact: 'compact',
  fraction: 'fraction',
  locale: 'locale',
  outputLocale: 'output_locale',
  errors: 'errors',
};

// A call's options with onInvalid given as errors, the shared layer's
// name, and a string taken as the format: convert('8 pm', '6').
function callOptions(options) {
  if (typeof options === 'string') return { format: options };
  if (options === null || typeof options !== 'object' || !('onInvalid' in options)) return options;
  const { onInvalid, ...rest } = options;
  if (onInvalid === undefined || onInvalid === null) return rest;
  if (!Object.hasOwn(kOnInvalid, onInvalid)) {
    throw new RangeError(`onInvalid must be 'null', 'throw' or 'keep', not ${JSON.stringify(onInvalid)}`);
  }
  if (rest.errors !== undefined && rest.errors !== null && rest.errors !== kOnInvalid[onInvalid]) {
    throw new TypeError(`onInvalid '${onInvalid}' and errors '${rest.errors}' disagree: give one`);
  }
  return { ...rest, errors: kOnInvalid[onInvalid] };
}

// A text as the filter quotes it (\" \\ \t, and \xHH for a control
// character or a byte that is not UTF-8) back as it came: its text, and
// its bytes where one is not UTF-8 (else null), the text then showing
// U+FFFD for it.
function unquoted(quoted) {
  if (!quoted.includes('\\')) return { text: quoted, bytes: null };
  if (!/\\x[89a-f]/.test(quoted)) {
    const text = quoted.replace(/\\x([0-9a-f]{2})|\\(.)/gs,
      (_, hex, escaped) => (hex ? String.fromCharCode(parseInt(hex, 16)) : escaped === 't' ? '\t' : escaped));
    return { text, bytes: null };
  }
  const parts = [];
  for (const [, hex, escaped, plain] of quoted.matchAll(/\\x([0-9a-f]{2})|\\(.)|([^\\]+)/gs)) {
    if (hex) parts.push(Uint8Array.of(parseInt(hex, 16)));
    else if (escaped) parts.push(Uint8Array.of(escaped === 't' ? 9 : escaped.charCodeAt(0)));
    else parts.push(encoder.encode(plain));
  }
  const bytes = Core.join(parts);
  return { text: decoder.decode(bytes), bytes };
}

// A line of the filter's messages as an object: the line and field it is
// about (null for a message about the whole run), the text it could not
// read (null for other trouble) and why, with the line itself as message
// and as its text, so that String(message) is what the filter wrote.
const kAbout = /^ambrelon-convert: \(standard input\):(\d+): (?:field (\d+): )?(.*)$/;
const kUnreadableTime = /^unreadable time "((?:[^"\\]|\\.)*)"(?:\.\.\.)? \((.*)\)$/;

export class FilterMessage {
  constructor(message) {
    const about = kAbout.exec(message);
    const rest = about ? about[3] : message.replace(/^ambrelon-convert: /, '');
    const time = about ? kUnreadableTime.exec(rest) : null;
    this.line = about ? Number(about[1]) : null;
    this.field = about?.[2] ? Number(about[2]) : about ? 1 : null;
    this.text = time ? unquoted(time[1]).text : null;
    this.reason = time ? time[2] : rest;
    this.message = message;
  }

  toString() {
    return this.message;
  }
}

// Input goes into the module a part of this size at a time.
const kPart = 1 << 20;
// The room after a part of convertMany's texts that the module reads
// whole words from.
const kPadding = 64;

// convertMany gives fewer texts than this to the column one at a time:
// its way for many costs more to start than it saves on them.
const kManyTexts = 256;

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
  dateOrder: '--date-order',
  year: '--year',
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

// convertMany's texts from cursor.next on into a part, one a line, as
// many as it holds: the size written, cursor.next past them. Those the
// column answers one at a time go to rest, null and undefined to missing;
// each leaves an empty line.
function copyTexts(values, cursor, into, missing, rest) {
  const first = cursor.next;
  let at = 0;
  let next = first;
  for (; next < values.length; ++next) {
    const value = values[next];
    const text = typeof value === 'string';
    // Room for the text at three bytes a unit, as UTF-8 needs at most, or
    // the next part; a text no part holds is not given.
    if (into.length - at < (text ? 3 * value.length + 1 : 1)) {
      if (next > first) break;
      rest.push(next);
      into[at++] = 10;
      continue;
    }
    if (!text) {
      (value === null || value === undefined ? missing : rest).push(next);
      into[at++] = 10;
      continue;
    }
    // ASCII from 11 on copied as it is, in one compare a unit; the rest (a
    // line end, other control characters, and all that is not ASCII) left
    // to the encoder.
    let size = 0;
    for (const length = value.length; size < length; ++size) {
      const code = value.charCodeAt(size);
      if ((code - 11) >>> 0 > 0x7f - 11) break;
      into[at + size] = code;
    }
    if (size === value.length) at += size;
    else if (value.indexOf('\n', size) < 0) at += encoder.encodeInto(value, into.subarray(at)).written;
    else rest.push(next);
    into[at++] = 10;
  }
  cursor.next = next;
  return at;
}

// The strings of the results new in a part: their bytes, and where each
// ends in them.
function addStrings(strings, bytes, ends) {
  const decoded = decoder.decode(bytes);
  // Bytes and units agree where every byte is one character.
  const ascii = decoded.length === bytes.length;
  for (let k = 0, begin = 0; k < ends.length; begin = ends[k++]) {
    strings.push(ascii ? decoded.slice(begin, ends[k]) : decoder.decode(bytes.subarray(begin, ends[k])));
  }
}

// A part's results from their ids, from first on; with errors raise, an
// unreadable text's position goes to rest, for its error.
function placeResults(results, first, ids, strings, values, errors, rest) {
  for (let i = 0; i < ids.length; ++i) {
    const id = ids[i];
    if (id >= 2) results[first + i] = strings[id - 2];
    else if (id === 0) results[first + i] = null;
    else if (errors === 'raise') rest.push(first + i);
    else results[first + i] = errors === 'ignore' ? values[first + i] : null;
  }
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

  // An unreadable text's error: the module gives its quoted form, a NUL
  // and why; text is the value itself, position its place among many.
  function unreadable(bytes, text, position) {
    const given = decoder.decode(bytes);
    const cut = given.indexOf('\0');
    const reason = given.slice(cut + 1);
    const where = position === null ? '' : ` at position ${position}`;
    return new AmbrelonError(`unreadable time ${given.slice(0, cut)}${where} (${reason})`, { text, reason, position });
  }

  function noText(value, position) {
    const where = position === null ? '' : ` at position ${position}`;
    return Object.assign(new TypeError(`the element${where} is not a text: ${describe(value)}`), { position });
  }

  // values through the column, each as errors says: positions[i] is the
  // place of values[i] among the call's (null for a call of one).
  function columnValues(values, column, errors, positions) {
    const { texts, places } = textsOf(values);
    const converted = [];
    core.withTexts(texts, (pointer, ends, count) => {
      exports.ambrelon_column_convert(column, pointer, ends, count);
      for (const { status, bytes } of results(column)) converted.push({ status, bytes });
    });
    return values.map((value, i) => {
      const place = places[i];
      if (place === -1) return null;
      if (place === -2) {
        if (errors === 'raise') throw noText(value, positions?.[i] ?? null);
        return errors === 'ignore' ? value : null;
      }
      const { status, bytes } = converted[place];
      if (status === 0) return decoder.decode(bytes);
      if (status === 1) return null;
      if (errors === 'raise') throw unreadable(bytes, value, positions?.[i] ?? null);
      return errors === 'ignore' ? value : null;
    });
  }

  function convertValues(values, given, alone) {
    const options = callOptions(given);
    const errors = options.errors ?? 'coerce';
    const column = columnFor(kText, { format: '3M', ...options });
    if (values.length < kManyTexts) return columnValues(values, column, errors, alone ? null : values.map((_, i) => i));
    const { results, rest } = manyValues(values, column, errors);
    const answered = columnValues(rest.map((i) => values[i]), column, errors, rest);
    rest.forEach((i, k) => (results[i] = answered[k]));
    return results;
  }

  // convertMany's way for many texts: a part of the module's memory at a
  // time filled with them, one a line, and each result a number into the
  // call's distinct results, each made a string once; the column's own
  // conversion, so the same results as one at a time. The results, and
  // the positions left for the column to answer one at a time, in order:
  // a value that is no text (null and undefined aside), a text with a
  // line end or one no part holds, and with errors raise an unreadable
  // text, for its error.
  function manyValues(values, column, errors) {
    const results = new Array(values.length);
    const rest = [];
    const missing = [];  // null and undefined, whatever an empty line gives
    const strings = [];  // the call's distinct results so far, by id less 2
    const part = exports.ambrelon_alloc(kPart + kPadding);
    exports.ambrelon_column_many_begin(column);
    try {
      const cursor = { next: 0 };
      while (cursor.next < values.length) {
        const first = cursor.next;
        const size = copyTexts(values, cursor, core.bytes(part, kPart), missing, rest);
        const count = cursor.next - first;
        const headerAt = exports.ambrelon_column_many_convert(column, part, size, count);
        const [idsAt, bytesAt, bytesSize, endsAt, fresh] = new Uint32Array(exports.memory.buffer, headerAt, 5);
        if (fresh > 0) {
          addStrings(strings, core.bytes(bytesAt, bytesSize), new Uint32Array(exports.memory.buffer, endsAt, fresh));
        }
        const ids = new Uint32Array(exports.memory.buffer, idsAt, count);
        placeResults(results, first, ids, strings, values, errors, rest);
      }
    } finally {
      exports.ambrelon_column_many_end(column);
      exports.ambrelon_free(part);
    }
    for (const i of missing) results[i] = null;
    return { results, rest: rest.sort((a, b) => a - b) };
  }

  function convert(text, options = {}) {
    if (Array.isArray(text)) throw new TypeError('convert takes one value, not an array: use convertMany');
    return convertValues([text], options, true)[0];
  }

  function convertMany(texts, options = {}) {
    if (!Array.isArray(texts)) throw new TypeError(`convertMany takes an array, not ${describe(texts)}`);
    return convertValues(texts, options, false);
  }

  // One value read by the column's read, its fields by fieldsOf from the
  // result's bytes; null, or as errors says, where there are none.
  function readOne(text, column, errors, read, fieldsOf) {
    if (text === null || text === undefined) return null;
    if (typeof text !== 'string') {
      if (errors === 'raise') throw noText(text, null);
      return errors === 'ignore' ? text : null;
    }
    let parsed = null;
    core.withTexts([text], (pointer, ends, count) => {
      read(column, pointer, ends, count);
      const size = exports.ambrelon_column_out_size(column);
      const out = core.bytes(exports.ambrelon_column_out(column), size).slice();
      const data = new DataView(out.buffer);
      if (out[0] === 0) {
        parsed = fieldsOf(out, data);
      } else if (out[0] === 2) {
        if (errors === 'raise') throw unreadable(out.subarray(5, 5 + data.getUint32(1, true)), text, null);
        if (errors === 'ignore') parsed = text;
      }
    });
    return parsed;
  }

  // The time of day in nanoseconds and the zone's offset in minutes, at
  // a result's byte at.
  function timeAt(data, at) {
    const nanoseconds = data.getBigUint64(at, true);
    const offset = data.getInt32(at + 8, true);
    const second = nanoseconds / 1000000000n;
    return {
      hour: Number(second / 3600n),
      minute: Number((second / 60n) % 60n),
      second: Number(second % 60n),
      nanosecond: Number(nanoseconds % 1000000000n),
      offset: offset === -2147483648 ? null : offset,
    };
  }

  function parseTime(text, given = {}) {
    if (Array.isArray(text)) throw new TypeError('parseTime takes one value, not an array');
    const options = callOptions(given);
    const column = columnFor(kZoned, options);
    return readOne(text, column, options.errors ?? 'coerce', exports.ambrelon_column_read,
      (out, data) => timeAt(data, 1));
  }

  // A date and the time after it, the date read for its meaning: its
  // fields, and the zone's offset in minutes or null.
  function parseDateTime(text, given = {}) {
    if (Array.isArray(text)) throw new TypeError('parseDateTime takes one value, not an array');
    const options = callOptions(given);
    const column = columnFor(kZoned, { date: 'iso', ...options });
    return readOne(text, column, options.errors ?? 'coerce', exports.ambrelon_column_read_dated,
      (out, data) => {
        const { offset, ...time } = timeAt(data, 7);
        return { year: data.getUint32(1, true), month: out[5], day: out[6], ...time, offsetMinutes: offset };
      });
  }

  // The forms a column's texts are written in, commonest first: each with
  // its count, its share of the texts and the position of its first.
  function profile(texts, options = {}) {
    if (!Array.isArray(texts)) throw new TypeError(`profile takes an array, not ${describe(texts)}`);
    const column = columnFor(kText, { ...callOptions(options), errors: undefined });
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
  // the same bytes and options. Messages (the filter's standard error,
  // each a FilterMessage) go to options.onMessage, or are kept in
  // messages; status settles with the filter's exit status once the input
  // has ended, and a run the filter ends in trouble (status 2: a header
  // without a chosen name) errors the stream with its messages.
  class ConvertStream extends TransformStream {
    constructor(options = {}) {
      const messages = [];
      const given = options.onMessage ?? ((message) => messages.push(message));
      // The messages about no unreadable time, for the error of a run in trouble.
      const notes = [];
      const message = (line) => {
        const parsed = new FilterMessage(line);
        if (parsed.text === null && notes.length < 16) notes.push(parsed);
        given(parsed);
      };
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
          const ended = run.end();
          settle(ended);
          if (ended === 2) {
            const why = notes.map((note) => note.reason).join('\n') || `exit status ${ended}`;
            throw new AmbrelonError(why, { reason: why, line: notes[0]?.line ?? null, status: ended });
          }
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
    convert, convertMany, parseTime, parseDateTime, profile, locales, ConvertStream, AmbrelonError, FilterMessage,
    FilterRun, runFilter, records, programMessage,
  };
}
