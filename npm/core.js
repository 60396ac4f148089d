// The WebAssembly module and its exports, with the copying of texts in
// and results out that every caller needs. One instance serves every
// call: calls into it are synchronous, so each one's output goes to the
// sink it sets.
import { wasiImports } from './wasi.js';

// For texts whole: a decoder of a stream of parts keeps its own state.
export const encoder = new TextEncoder();
export const decoder = new TextDecoder();

// The exports, each function's result read as unsigned: every one gives
// an address, a size or an exit status, and WebAssembly hands a 32-bit
// result to JavaScript as signed, so an address past 2 GiB would come
// negative.
function unsignedResults(exports) {
  const read = {};
  for (const [name, value] of Object.entries(exports)) {
    read[name] = typeof value !== 'function' ? value : (...args) => {
      const result = value(...args);
      return typeof result === 'number' ? result >>> 0 : result;
    };
  }
  return read;
}

export class Core {
  // bytes: the module, ambrelon.wasm.
  static async load(bytes) {
    const { imports, ready } = Core.#wiring();
    return ready((await WebAssembly.instantiate(bytes, imports)).instance);
  }

  // The same at once, for require(): Node compiles a module of any size so
  // (a browser's main thread, only a small one).
  static loadSync(bytes) {
    const { imports, ready } = Core.#wiring();
    return ready(new WebAssembly.Instance(new WebAssembly.Module(bytes), imports));
  }

  // The imports of an instance to come, and what makes it a Core once made.
  static #wiring() {
    let instance = null;
    let sink = () => {};
    const imports = { wasi_snapshot_preview1: wasiImports(() => instance.exports.memory, () => sink) };
    const ready = (made) => {
      instance = made;
      instance.exports._initialize();
      const core = new Core(unsignedResults(instance.exports));
      core.setSink = (next) => {
        const before = sink;
        sink = next;
        return before;
      };
      return core;
    };
    return { imports, ready };
  }

  constructor(exports) {
    this.exports = exports;
  }

  // Parts of bytes as one.
  static join(parts) {
    const joined = new Uint8Array(parts.reduce((size, part) => size + part.length, 0));
    parts.reduce((at, part) => (joined.set(part, at), at + part.length), 0);
    return joined;
  }

  bytes(pointer, size) {
    return new Uint8Array(this.exports.memory.buffer, pointer, size);
  }

  // The NUL-ended text at pointer.
  text(pointer) {
    const memory = new Uint8Array(this.exports.memory.buffer);
    return decoder.decode(memory.subarray(pointer, memory.indexOf(0, pointer)));
  }

  // Copies data (bytes) into the module's memory: its address, to free.
  copyIn(data) {
    const pointer = this.exports.ambrelon_alloc(data.length);
    this.bytes(pointer, data.length).set(data);
    return pointer;
  }

  // Runs call(...) with output to sink(fd, bytes): its result. bytes is a
  // view of the module's memory, valid until sink returns. An error the
  // sink throws is thrown when the call has returned, with the output after
  // it dropped: thrown through the module's frames, it would leave the
  // module's own stack where the throw began.
  withSink(sink, call) {
    let failure = null;
    const before = this.setSink((fd, bytes) => {
      if (failure !== null) return;
      try {
        sink(fd, bytes);
      } catch (error) {
        failure = { error };
      }
    });
    try {
      const result = call();
      if (failure !== null) throw failure.error;
      return result;
    } finally {
      this.setSink(before);
    }
  }

  // texts as one buffer and the offsets where each ends, in the module's
  // memory: call(texts, ends, count), then both freed.
  withTexts(texts, call) {
    const encoded = texts.map((text) => encoder.encode(text));
    const size = encoded.reduce((sum, bytes) => sum + bytes.length, 0);
    const joined = new Uint8Array(size);
    const ends = new Uint32Array(texts.length);
    let at = 0;
    encoded.forEach((bytes, i) => {
      joined.set(bytes, at);
      at += bytes.length;
      ends[i] = at;
    });
    const textsPointer = this.copyIn(joined);
    const endsPointer = this.copyIn(new Uint8Array(ends.buffer));
    try {
      return call(textsPointer, endsPointer, texts.length);
    } finally {
      this.exports.ambrelon_free(textsPointer);
      this.exports.ambrelon_free(endsPointer);
    }
  }

  // argv as the C entry points take it: pointers to NUL-ended texts.
  withArguments(args, call) {
    const pointers = args.map((arg) => this.copyIn(encoder.encode(`${arg}\0`)));
    const array = this.copyIn(new Uint8Array(new Uint32Array(pointers).buffer));
    try {
      return call(args.length, array);
    } finally {
      pointers.forEach((pointer) => this.exports.ambrelon_free(pointer));
      this.exports.ambrelon_free(array);
    }
  }
}
