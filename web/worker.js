// The page's conversion, in a Web Worker: the file read a slice at a time
// (FileReaderSync, so memory does not grow with it), each slice given to
// the filter, and after each slice its output, messages and the progress
// sent on. The page ends a run by ending the worker.
const kSlice = 1 << 20;

let api = null;

self.onmessage = async (event) => {
  const { wasm, file, options } = event.data;
  if (api === null) api = makeApi(await Core.load(wasm));
  let output = [];
  let messages = [];
  const send = (more) => {
    const joined = Core.join(output);
    self.postMessage({ output: joined.buffer, messages, ...more }, [joined.buffer]);
    output = [];
    messages = [];
  };
  let run;
  try {
    run = new api.FilterRun(options, (bytes) => output.push(bytes.slice()), (line) => messages.push(line));
  } catch (error) {
    if (error.status === undefined) throw error;
    send({ done: true, status: error.status });
    return;
  }
  const reader = new FileReaderSync();
  for (let at = 0; at < file.size; at += kSlice) {
    run.take(new Uint8Array(reader.readAsArrayBuffer(file.slice(at, at + kSlice))));
    send({ progress: Math.min(1, (at + kSlice) / file.size) });
  }
  send({ done: true, status: run.end() });
};
