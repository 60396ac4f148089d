// The page's conversion, in a Web Worker: the file read a slice at a time
// (FileReaderSync, so memory does not grow with it), each slice given to
// the filter, and after each slice its output, the rows of the list of
// unreadable cells and the progress sent on, with the first few hundred
// cells to show and the messages that are about no line. A file not in
// UTF-8, or whose lines end at CR alone, is turned to UTF-8 and LF for the
// filter and its output back (encodings.js); a converted text its
// encoding cannot hold ends the run, named. The page ends a run by
// ending the worker.
const kSlice = 1 << 20;

let api = null;

self.onmessage = async (event) => {
  const { wasm, file, options, encoding, swap } = event.data;
  if (api === null) api = makeApi(await Core.load(wasm));
  let output = [];
  let messages = [];
  let shown = 0;
  const send = (more) => {
    const joined = Core.join(output);
    const problems = problemsOf(messages);
    const rows = problemRows(problems);
    const show = problems.slice(0, Math.max(0, kShownProblems - shown));
    shown += show.length;
    const notes = messages.filter((line) => !line.startsWith('ambrelon-convert: (standard input):'));
    self.postMessage({ output: joined.buffer, rows: rows.buffer, count: problems.length, show, notes, ...more }, [
      joined.buffer,
      rows.buffer,
    ]);
    output = [];
    messages = [];
  };
  const into = toUtf8(encoding, swap);
  const back = fromUtf8(encoding, swap);
  let run;
  try {
    run = new api.FilterRun(options, (bytes) => output.push(back.take(bytes).slice()), (line) => messages.push(line));
  } catch (error) {
    if (error.status === undefined) throw error;
    messages = error.messages;
    send({ done: true, status: error.status });
    return;
  }
  const reader = new FileReaderSync();
  try {
    for (let at = 0; at < file.size; at += kSlice) {
      run.take(into.take(new Uint8Array(reader.readAsArrayBuffer(file.slice(at, at + kSlice)))));
      send({ progress: Math.min(1, (at + kSlice) / file.size) });
    }
    run.take(into.end());
    send({ done: true, status: run.end() });
  } catch (error) {
    if (!(error instanceof Unencodable || error instanceof Undecodable)) throw error;
    output = [];
    const unencodable = error instanceof Unencodable ? { character: error.character, line: error.line } : null;
    send({ done: true, status: 2, unencodable, undecodable: error instanceof Undecodable });
  }
};
