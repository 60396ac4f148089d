// The page's conversion, in a Web Worker: the file read a slice at a time
// (FileReaderSync, so memory does not grow with it), each slice given to
// the filter, its output sent on in blocks with the progress, and its
// messages as they come. The page ends a run by ending the worker.
const kSlice = 1 << 20;
const kBlock = 4 << 20;

let core = null;
let api = null;

self.onmessage = async (event) => {
  const { wasm, file, options } = event.data;
  if (core === null) {
    core = await Core.load(wasm);
    api = makeApi(core);
  }
  const exports = core.exports;
  const decoder = new TextDecoder();
  let block = [];
  let blockSize = 0;
  let errors = '';
  const send = () => {
    if (blockSize === 0) return;
    const joined = new Uint8Array(blockSize);
    block.reduce((at, part) => (joined.set(part, at), at + part.length), 0);
    self.postMessage({ output: joined.buffer }, [joined.buffer]);
    block = [];
    blockSize = 0;
  };
  const sink = (fd, bytes) => {
    if (fd === 1) {
      block.push(bytes);
      blockSize += bytes.length;
      if (blockSize >= kBlock) send();
      return;
    }
    errors += decoder.decode(bytes, { stream: true });
    const cut = errors.lastIndexOf('\n');
    if (cut >= 0) {
      self.postMessage({ messages: errors.slice(0, cut).split('\n') });
      errors = errors.slice(cut + 1);
    }
  };
  const args = api.filterArguments(options);
  const status = core.withSink(sink, () => {
    const statusPointer = exports.ambrelon_alloc(4);
    const session = core.withArguments(args, (argc, argv) => exports.ambrelon_filter_new(argc, argv, statusPointer));
    const early = new DataView(exports.memory.buffer).getInt32(statusPointer, true);
    exports.ambrelon_free(statusPointer);
    if (session === 0) return early;
    const reader = new FileReaderSync();
    const slice = exports.ambrelon_alloc(kSlice);
    for (let at = 0; at < file.size; at += kSlice) {
      const bytes = new Uint8Array(reader.readAsArrayBuffer(file.slice(at, at + kSlice)));
      core.bytes(slice, bytes.length).set(bytes);
      exports.ambrelon_filter_take(session, slice, bytes.length);
      self.postMessage({ progress: Math.min(1, (at + bytes.length) / file.size) });
    }
    exports.ambrelon_free(slice);
    return exports.ambrelon_filter_end(session);
  });
  send();
  self.postMessage({ done: true, status });
};
